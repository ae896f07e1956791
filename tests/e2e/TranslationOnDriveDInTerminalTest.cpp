// Another translation on another data drive, through the built program in a pseudo-terminal: the King James
// text on drive C (the working directory), the World English Bible imported from its SWORD module on drive D.
// F2 switches to drive D, and a word search finds its verses in the WEB's book files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ConfigFile.h"
#include "e2e/TerminalSteps.h"
#include "harness/ChildProcess.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "harness/RealText.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(TranslationOnDriveD, F2ThenAWordSearchFindsTheVersesOfTheWeb) {
  const fs::path web = fs::path(SCROLLDESK_SWORD_TEXT) / "engWEB2015eb";
  if (!fs::is_regular_file(web / "BOOK43")) GTEST_SKIP() << "the SWORD module engWEB2015eb is not installed";
  ScratchDirectory directory;
  if (!PutRealTextInto(directory.path())) GTEST_SKIP() << "the bible program is not installed";
  Settings settings;
  settings.searchDisplay = 1;  // no page pauses: straight to the result screen
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  ScopedEnvironment driveD("SCROLLDESK_DRIVE_D", web.string());

  PtySession session(SCROLLDESK_BINARY, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.press(Keys().press(dos::F2));  // the next data drive, D
  ASSERT_TRUE(StartWordSearch(session, "43", "only born"));  // the WEB's words; the King James has "only begotten"
  ASSERT_TRUE(session.waitForText(25, 2, "Found 4 Scripture's with only born/Only born")) << session.rowText(25);

  const std::string results = ReadWhole(directory.path() / "{PRNSYS}.FIL");
  EXPECT_NE(results.find("03:16 For God so loved the world, that he gave his only born Son,"),
            std::string::npos)
      << results;
  EXPECT_NE(results.find("03:18 He who believes in him is not judged."), std::string::npos) << results;
  session.send(" ");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
}

// The Reina-Valera on drive D: "Jesús" typed on the UTF-8 terminal finds the verses the batch search finds in
// the imported text, and shows as it was typed; the Search menu and the result window name the translation.
TEST(TranslationOnDriveD, AWordWithAnAccentTypedOnTheTerminalFindsItsVerses) {
  const fs::path rv = fs::path(SCROLLDESK_SWORD_TEXT) / "spaRV1909eb";
  if (!fs::is_regular_file(rv / "BOOK43")) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  if (ReadWhole(rv / "BOOK01").find("\xC3\xB3") == std::string::npos)
    GTEST_SKIP() << "the import of spaRV1909eb is in the code page, not UTF-8";
  const ProcessRun batch = RunBinary({"--search", "1-66", "Jes\xC3\xBAs", "--drive-dir", rv.string()});
  const std::size_t total = batch.out.rfind("Total Count: ");
  ASSERT_NE(total, std::string::npos) << batch.err;
  const std::string count = batch.out.substr(total + 13, batch.out.find('\r', total) - total - 13);
  ScratchDirectory directory;
  Settings settings;
  settings.searchDisplay = 1;
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  ScopedEnvironment driveD("SCROLLDESK_DRIVE_D", rv.string());

  PtySession session(SCROLLDESK_BINARY, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.send("\x1bOQ");  // F2: drive D
  ASSERT_TRUE(session.waitForText(8, 5, " Search on Drive: D>RV1909")) << session.rowText(8);
  ASSERT_TRUE(StartWordSearch(session, "1-66", "Jes\xC3\xBAs"));
  ASSERT_TRUE(session.waitForText(25, 2, "Found " + count + " Scripture's with jes\xC3\xBAs/Jes\xC3\xBAs"))
      << session.rowText(25);
  EXPECT_TRUE(session.waitForText(2, 2, "[D>RV1909]")) << session.rowText(2);
  session.send(" ");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
}

// The Reina-Valera on drive D, on a real terminal: the chapter-and-verse form lists its books in Spanish and
// takes "Jn", and the result screen names the book "Juan" and shows the verse with its accents.
TEST(TranslationOnDriveD, TheFormAndTheResultsOfTheReinaValeraAreInSpanish) {
  const fs::path rv = fs::path(SCROLLDESK_SWORD_TEXT) / "spaRV1909eb";
  if (!fs::is_regular_file(rv / "BOOK43")) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  ScratchDirectory directory;
  if (!PutRealTextInto(directory.path())) GTEST_SKIP() << "the bible program is not installed";
  Settings settings;
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  ScopedEnvironment driveD("SCROLLDESK_DRIVE_D", rv.string());

  PtySession session(SCROLLDESK_BINARY, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.press(Keys().press(dos::F2));
  ASSERT_TRUE(session.waitForText(8, 5, " Search on Drive: D>RV1909")) << session.rowText(8);
  session.press(Keys().press(dos::F9));
  ASSERT_TRUE(session.waitForText(4, 9, "01-G\u00E9nesis")) << session.rowText(4);
  EXPECT_TRUE(session.waitForText(5, 9, "02-\u00C9xodo")) << session.rowText(5);
  session.send("Jn\r3\r16\r");  // taken in order: the request, then Ctrl-End
  session.press(Keys().press(dos::CtrlEnd));
  ASSERT_TRUE(session.waitForText(3, 2, " Juan---")) << session.rowText(3);
  EXPECT_TRUE(session.waitForText(4, 4, "03:16 Porque de tal manera am\u00F3 Dios al mundo")) << session.rowText(4);
  session.send(" ");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
}

}  // namespace
}  // namespace sd::test

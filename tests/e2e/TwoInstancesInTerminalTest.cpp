// Two instances of the built program in one desk, each in a pseudo-terminal of its own: the editor's save
// over a document the other instance saved since asks first, and settings saved by both end up in SEARCH.CFG
// side by side.
#include <gtest/gtest.h>

#include "common/ConfigFile.h"
#include "e2e/TerminalSteps.h"
#include "editor/ChangedOnDisk.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;

Settings QuietSettings() {
  Settings settings;
  settings.sound = 0;
  return settings;
}


// Appends the letter to line 1 and opens the save prompt with the document's name, accepted.
void ChangeAndStartSaving(PtySession& session, char letter) {
  session.press(Keys().press(dos::End).type(std::string(1, letter)));
  ASSERT_TRUE(session.waitForText(3, 2, std::string("base") + letter));
  session.press(Keys().press(dos::F10));
  ASSERT_TRUE(session.waitForText(1, 1, "Save Filename:"));
  session.send("\r");
}

bool FileHolds(const char* name, const std::string& bytes) {
  return std::filesystem::exists(name) && ReadFile(name) == bytes;
}

TEST(TwoInstancesInTerminal, TheSecondSaveOfOneDocumentAsksBeforeOverwritingTheFirst) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(QuietSettings()));
  WriteFile("DOC2.TXT", "base\r\n");
  PtySession a(Binary, {}, directory.path().string());
  PtySession b(Binary, {}, directory.path().string());
  ASSERT_TRUE(LoadInTheEditor(a, "DOC2.TXT", "base")) << a.rowText(1);
  ASSERT_TRUE(LoadInTheEditor(b, "DOC2.TXT", "base")) << b.rowText(1);

  ChangeAndStartSaving(a, 'A');
  ASSERT_TRUE(a.waitForText(9, 24, "Overlay existing file?  Y/N"));  // its own file, unchanged since loaded
  a.send("y");
  ASSERT_TRUE(a.waitFor([] { return FileHolds("DOC2.TXT", "baseA\r\n"); }));

  ChangeAndStartSaving(b, 'B');
  ASSERT_TRUE(b.waitForText(1, 1, ChangedOnDiskQuestion)) << b.rowText(1);
  b.send("n");
  ASSERT_TRUE(b.waitFor([&] { return b.rowText(1).find("Row") != std::string::npos; })) << b.rowText(1);
  EXPECT_EQ(ReadFile("DOC2.TXT"), "baseA\r\n");  // A's change kept
  EXPECT_EQ(b.text(3, 2, 5), "baseB");           // and B's document

  b.press(Keys().press(dos::F10));
  ASSERT_TRUE(b.waitForText(1, 1, "Save Filename:"));
  b.send("\r");
  ASSERT_TRUE(b.waitForText(1, 1, ChangedOnDiskQuestion)) << b.rowText(1);
  b.send("y");
  ASSERT_TRUE(b.waitFor([] { return FileHolds("DOC2.TXT", "baseB\r\n"); }));

  LeaveTheEditorAndTheProgram(a);
  LeaveTheEditorAndTheProgram(b);
}

TEST(TwoInstancesInTerminal, SettingsSavedByBothInstancesAreBothKept) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(QuietSettings()));
  PtySession a(Binary, {"X"}, directory.path().string());
  PtySession b(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(a.waitForText(3, 5, " Word/Phrase Search "));
  ASSERT_TRUE(b.waitForText(3, 5, " Word/Phrase Search "));

  // A: Options, Color Screen 1 (the ready-made scheme 2).
  a.send("o");
  ASSERT_TRUE(a.waitForText(4, 29, " Color Screen 1 "));
  a.press(Keys().press(dos::Down));
  a.send("\r");
  Settings expected = QuietSettings();
  expected.colours = BuiltInScheme(2);
  ASSERT_TRUE(a.waitFor([&] { return FileHolds("SEARCH.CFG", FormatConfig(expected)); }));

  // B, which read the file before A saved: Start-Up Options, case search UPPER CASE, sound off, printer LPT2.
  b.send("o");
  ASSERT_TRUE(b.waitForText(13, 29, " Start-Up Options "));
  b.press(Keys().press(dos::Up));
  b.send("\r");
  ASSERT_TRUE(b.waitForText(13, 11, "Choose your default case search:"));
  b.send("2\r\r2\r0\rLPT2\r");
  expected.caseMode = CaseUpper;
  expected.sound = 2;
  expected.printerPort = "LPT2";
  EXPECT_TRUE(b.waitFor([&] { return FileHolds("SEARCH.CFG", FormatConfig(expected)); })) << ReadFile("SEARCH.CFG");

  a.press(Keys().press(dos::AltF1));
  EXPECT_EQ(a.waitForExit(), 0);
  b.press(Keys().press(dos::AltF1));
  EXPECT_EQ(b.waitForExit(), 0);
}

}  // namespace
}  // namespace sd::test

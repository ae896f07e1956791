// The program's own copies beside a saved file: only its own leftovers are removed, the notes name the recovery
// copies that crashes left, and the old bytes find a place or the rewrite does not start.
#include "services/RecoveryCopies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "services/Failure.h"
#include "services/ServiceTestSupport.h"
#include "services/FileReplacing.h"
#include "services/FileServices.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// A scratch desk whose state directory lies inside it, so nothing of a test reaches the real one.
class RecoveryCopiesTest : public ::testing::Test {
 protected:
  RecoveryCopiesTest() {
    fs::create_directory(desk.path() / "state");
    fs::create_directory(stateDirectory);
    fs::permissions(stateDirectory, fs::perms::owner_all);
  }
  ~RecoveryCopiesTest() override { StopInjectingFaults(); }
  ScratchDirectory desk;
  const fs::path stateDirectory = desk.path() / "state" / "scroll-desk";
  ScopedEnvironment stateVariable{"XDG_STATE_HOME", (desk.path() / "state").string()};
};

TEST_F(RecoveryCopiesTest, OnlyTheProgramsOwnTemporaryCopiesOfTheFileAreRemoved) {
  struct Entry {
    std::string name;
    std::function<void(const std::string&)> make;
    bool removed;
  };
  const auto file = [](const std::string& name) { WriteFile(name, "x"); };
  const std::vector<Entry> entries{
      {".a.txt.scroll-desk-temp-Ab12Cd", file, true},
      {".a.txt.scroll-desk-temp-Ab12C", file, false},       // not the six characters of a unique name
      {".a.txt.scroll-desk-temp-Ab12Cd.bak", file, false},  // another name
      {".b.txt.scroll-desk-temp-Ab12Cd", file, false},      // another file's
      {".a.txt.scroll-desk-old-Ab12Cd", file, false},       // a recovery copy
      {".a.txt.Ab12Cd", file, false},                       // not recognisably the program's
      {".a.txt.scroll-desk-temp-Dir123", [](const std::string& name) { fs::create_directory(name); }, false},
      {".a.txt.scroll-desk-temp-Link12", [](const std::string& name) { fs::create_symlink("a.txt", name); }, false},
      {".a.txt.scroll-desk-temp-Their1",
       [](const std::string& name) {
         WriteFile(name, "x");
         if (geteuid() == 0) {
           EXPECT_EQ(lchown(name.c_str(), 12345, 12345), 0);
         }
       },
       geteuid() != 0},  // someone else's; only root can make one for the test
  };
  WriteFile("a.txt", "the file");
  for (const Entry& entry : entries) entry.make(entry.name);
  RemoveLeftTemporaryCopies(desk.path().string(), "a.txt");
  for (const Entry& entry : entries)
    EXPECT_EQ(fs::exists(fs::symlink_status(entry.name)), !entry.removed) << entry.name;
  EXPECT_EQ(ReadFile("a.txt"), "the file");
}

TEST_F(RecoveryCopiesTest, TheNotesNameTheCopiesThatCrashesLeft) {
  const std::string place = desk.path().string();
  const KeptOldBytes kept = KeepOldBytes({place}, "letter.txt", "the old letter");
  ASSERT_FALSE(kept.note.empty());
  EXPECT_EQ(ParentOf(kept.copy), place);
  EXPECT_EQ(ReadFile(kept.copy), "the old letter");
  EXPECT_EQ(RecoveryCopiesLeft(), std::vector<std::string>{kept.copy});

  // A note whose copy is gone (restored by the user), one that names no copy of the program's, and one of
  // someone else's: the first two are removed, the third left alone, none named.
  const KeptOldBytes restored = KeepOldBytes({place}, "other.txt", "old");
  fs::rename(restored.copy, "other.txt");
  WriteFile("plain.txt", "not a copy");
  fs::create_symlink(desk.path() / "plain.txt", ".scroll-desk-recovery-Plain1");
  fs::create_symlink(kept.copy, stateDirectory / ".scroll-desk-recovery-Their1");
  if (geteuid() == 0) {
    ASSERT_EQ(lchown((stateDirectory / ".scroll-desk-recovery-Their1").c_str(), 12345, 12345), 0);
  }
  EXPECT_EQ(RecoveryCopiesLeft(), std::vector<std::string>{kept.copy});
  EXPECT_FALSE(fs::exists(fs::symlink_status(restored.note)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(".scroll-desk-recovery-Plain1")));
  if (geteuid() == 0) {
    EXPECT_TRUE(fs::is_symlink(stateDirectory / ".scroll-desk-recovery-Their1"));
  }

  DiscardOldBytes(kept);
  EXPECT_TRUE(RecoveryCopiesLeft().empty());
  EXPECT_EQ(NamesIn("."), (std::vector<std::string>{"other.txt", "plain.txt", "state"}));
}

// A place that takes no file sends the copy to the next; with none, the failure is raised and nothing is left.
TEST_F(RecoveryCopiesTest, TheOldBytesGoToTheFirstPlaceThatTakesThem) {
  const std::string missing = (desk.path() / "missing").string();
  const KeptOldBytes kept = KeepOldBytes({missing, stateDirectory.string()}, "a.txt", "old");
  EXPECT_EQ(ParentOf(kept.copy), stateDirectory.string());
  EXPECT_EQ(ReadFile(kept.copy), "old");
  DiscardOldBytes(kept);

  int failure = 0;
  try {
    KeepOldBytes({missing}, "a.txt", "old");
  } catch (const Failure& raised) {
    failure = raised.number();
  }
  EXPECT_EQ(failure, FileNotFound);
  EXPECT_EQ(NamesIn("."), std::vector<std::string>{"state"});
  EXPECT_TRUE(NamesIn(stateDirectory).empty());
}

// The new bytes are written but cut short at the truncation, and the old ones cannot be put back: the file
// holds neither, so the copy of the old bytes stays, named for the next start.
TEST_F(RecoveryCopiesTest, ARewriteThatCannotBePutBackKeepsTheCopyForTheUser) {
  WriteFile("doc.txt", "the old text, longer than the new");
  fs::create_hard_link("doc.txt", "link.txt");
  StartCountingCalls();
  ArmFault(SystemCall::Truncate, 1, EIO);
  ArmFault(SystemCall::Write, 3, EIO, true);  // the copy's write and the file's go through; putting back fails
  int failure = 0;
  try {
    ReplaceFile(ReplaceTargetFor("doc.txt"), "new");
  } catch (const Failure& raised) {
    failure = raised.number();
  }
  StopInjectingFaults();
  EXPECT_EQ(failure, DeviceIoError);
  const std::vector<std::string> copies = RecoveryCopiesLeft();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), "the old text, longer than the new");
}

// Copies that cannot go beside the file go to the desk, else the state directory; the shared temporary
// directory is never among the places.
TEST_F(RecoveryCopiesTest, ThePlacesAreBesideTheFileTheDeskAndTheStateDirectory) {
  const ScopedEnvironment shared("TMPDIR", (desk.path() / "state").string());
  EXPECT_EQ(RecoveryPlaces("/elsewhere/a.txt"),
            (std::vector<std::string>{"/elsewhere", desk.path().string(), stateDirectory.string()}));
  EXPECT_EQ(RecoveryPlaces(desk.path() / "a.txt"),
            (std::vector<std::string>{desk.path().string(), stateDirectory.string()}));
}

// The state directory is made when first needed, 0700, with the directories above it; one that is a link, or
// that another user owns or may write, is not used: nothing is put there and nothing there is named.
TEST_F(RecoveryCopiesTest, OnlyAPrivateStateDirectoryIsUsed) {
  const fs::path home = desk.path() / "home";
  fs::create_directory(home);
  const ScopedEnvironment homeVariable("HOME", home.string());
  const ScopedEnvironment unset("XDG_STATE_HOME", std::nullopt);
  const fs::path made = home / ".local/state/scroll-desk";
  EXPECT_EQ(RecoveryPlaces("/elsewhere/a.txt").back(), made.string());
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(home / ".local").permissions() & fs::perms::all, fs::perms::owner_all);

  struct Unsafe {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Unsafe> unsafe{
      {"a link to a directory",
       [&] {
         fs::create_directory("elsewhere");
         fs::create_directory_symlink(desk.path() / "elsewhere", made);
       }},
      {"a directory others may write", [&] { fs::create_directory(made); fs::permissions(made, fs::perms::all); }},
      {"a directory of another user",
       [&] {
         fs::create_directory(made);
         fs::permissions(made, fs::perms::owner_all);
         if (geteuid() == 0) {
           ASSERT_EQ(lchown(made.c_str(), 12345, 12345), 0);
         }
       }},
  };
  for (const Unsafe& c : unsafe) {
    if (std::string(c.what) == "a directory of another user" && geteuid() != 0) continue;  // takes root
    fs::remove_all(made);
    fs::remove_all("elsewhere");
    c.make();
    // A note left there before (by whoever made the directory) is not named either.
    const KeptOldBytes kept = KeepOldBytes({desk.path().string()}, "b.txt", "old");
    fs::rename(kept.note, made / fs::path(kept.note).filename());
    EXPECT_TRUE(RecoveryCopiesLeft().empty()) << c.what;
    EXPECT_EQ(RecoveryPlaces("/elsewhere/a.txt"),
              (std::vector<std::string>{"/elsewhere", desk.path().string()}))
        << c.what;
    DiscardOldBytes({kept.copy, {}});
    fs::remove(made / fs::path(kept.note).filename());
  }
}

// An unsaved document's copy lies beside its file, else in the desk; one without a file is kept in the desk
// under a name of its own. Each is named by a note, as an unsaved document.
TEST_F(RecoveryCopiesTest, AnUnsavedDocumentIsKeptBesideItsFileElseInTheDesk) {
  fs::create_directory("notes");
  const std::string deskPath = desk.path().string();
  const struct {
    std::string path;
    std::string directory, prefix;
  } cases[] = {
      {deskPath + "/notes/LETTER.TXT", deskPath + "/notes", ".LETTER.TXT.scroll-desk-unsaved-"},
      {deskPath + "/gone/LETTER.TXT", deskPath, ".LETTER.TXT.scroll-desk-unsaved-"},  // no such directory
      {"", deskPath, ".UNNAMED.TXT.scroll-desk-unsaved-"},
  };
  std::vector<std::string> kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const KeptOldBytes copy = KeepUnsavedDocument(c.path, "the text\r\n");
    EXPECT_EQ(fs::path(copy.copy).parent_path(), c.directory);
    EXPECT_TRUE(fs::path(copy.copy).filename().string().starts_with(c.prefix)) << copy.copy;
    EXPECT_EQ(ReadFile(copy.copy), "the text\r\n");
    EXPECT_FALSE(copy.note.empty());
    EXPECT_EQ(KindOfRecoveryCopy(copy.copy), RecoveryCopyKind::UnsavedDocument);
    kept.push_back(copy.copy);
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(RecoveryCopiesLeft(), kept);
  EXPECT_EQ(KindOfRecoveryCopy(KeepOldBytes({deskPath}, "LETTER.TXT", "old").copy), RecoveryCopyKind::OldBytes);
}

}  // namespace
}  // namespace sd::test

// Another user's links and files at the program's own names. In a desk of mode 2775 shared by two users
// through a group, the "attacker" puts a symbolic link to the victim's own file (a stand-in for ~/.bashrc), a
// hard link to it, or a file of the attacker's own at a name the program writes; the victim then runs what
// writes that name. The victim's file stays byte for byte as it was, and a refusal says why in words; the
// victim's own link (a dotfiles setup) keeps working.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/BookTable.h"
#include "editor/SaveDocument.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "search/ChapterVerse.h"
#include "search/SearchState.h"
#include "search/WorkFile.h"
#include "services/Failure.h"
#include "services/Printer.h"
#include "services/RecoveryCopies.h"
#include "services/ServiceTestSupport.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// Numbers no account of this system has (checked before use): the two users and the group of their desk.
constexpr uid_t Victim = 64101;
constexpr uid_t Attacker = 64102;
constexpr gid_t DeskGroup = 64100;

const std::string VictimsBytes = "# the victim's own shell start-up\nexport PATH=$HOME/bin:$PATH\n";
const std::string AttackersBytes = "the attacker's own file\n";

// Why the test cannot run here; empty when it can.
std::string WhyNotTwoUsers() {
  if (geteuid() != 0) return "making two users and their group takes root";
  if (getpwuid(Victim) || getpwuid(Attacker) || getgrgid(DeskGroup))
    return "the numbers " + std::to_string(Victim) + ", " + std::to_string(Attacker) + " and " +
           std::to_string(DeskGroup) + " belong to accounts here";
  return {};
}

// Root becomes the user, in the desk's group, for a scope; the saved user stays root, so root comes back.
class BecomeUser {
 public:
  explicit BecomeUser(uid_t user) {
    const gid_t groups[] = {DeskGroup};
    if (setgroups(1, groups) != 0 || setegid(DeskGroup) != 0 || seteuid(user) != 0) std::abort();
  }
  ~BecomeUser() {
    if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(0, nullptr) != 0) std::abort();
  }
  BecomeUser(const BecomeUser&) = delete;
  BecomeUser& operator=(const BecomeUser&) = delete;
};

// What stands at the program's name before the victim's operation.
enum class Planted {
  AttackersLinkToVictimsFile,
  HardLinkToVictimsFile,
  AttackersOwnFile,
  VictimsLinkToAttackersFile,
  VictimsLinkToVictimsFile,  // the dotfiles setup
};

// What the victim's operation then does.
enum class Outcome {
  Refused,   // raises with words, writes nothing
  Replaced,  // a new file of the victim's at the name; whatever stood there is untouched
  Followed,  // the victim's own link is followed: the victim's linked file holds the new bytes
};

struct Case {
  const char* name;  // the file of fixed name
  const char* operation;
  std::function<void(ProgramHarness&)> run;
  Planted planted;
  Outcome outcome;
  const char* words;  // part of the refusal's detail
};

void SaveConfiguration(ProgramHarness&) {
  Settings settings;
  SaveSettings(settings);
}

void ChapterAndVerse(ProgramHarness& harness) {
  LoadBookTable(harness.program.state.store, harness.program.state.books);
  harness.terminal.type("\x1b");  // leaves the form once it is open
  StartChapterVerseSearch(harness.program.state, harness.program.state.search, harness.program.state.saveTargetName);
}

void Print(ProgramHarness&) {
  PrinterOutput printer("LPT1");
  printer.writeLine("Genesis 1:1");
  printer.close();
}

void WriteWorkFile(ProgramHarness&) {
  WorkFileSink sink(WorkFileName);
  sink.writeLine("Search String: love");
  sink.endResults();
}

std::string WordsOf(const std::function<void()>& work, int& number) {
  number = 0;
  try {
    work();
  } catch (const Failure& failure) {
    number = failure.number();
    return failure.detail();
  }
  return {};
}

// The desk of mode 2775 that the victim owns and the attacker's group may write, and the victim's home beside
// it, as the working directory.
class SharedDesk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = WhyNotTwoUsers(); !why.empty()) GTEST_SKIP() << why;
    std::string pattern = (fs::temp_directory_path() / "home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    ASSERT_EQ(chmod(home.c_str(), 0755), 0);  // the desk's links lead here
    WriteFile(home / ".bashrc", VictimsBytes);
    WriteFile(home / "attackers-file", AttackersBytes);
    ASSERT_EQ(chown(home.c_str(), Victim, Victim), 0);
    ASSERT_EQ(chown((home / ".bashrc").c_str(), Victim, Victim), 0);
    ASSERT_EQ(chown((home / "attackers-file").c_str(), Attacker, DeskGroup), 0);
    ASSERT_EQ(chmod((home / "attackers-file").c_str(), 0666), 0);  // writable: only its owner refuses it
    ASSERT_EQ(chown(desk.c_str(), Victim, DeskGroup), 0);
    ASSERT_EQ(chmod(desk.c_str(), 02775), 0);
    // The way down to the desk, for the two users.
    for (fs::path up = desk.parent_path(); up != up.root_path(); up = up.parent_path()) {
      struct stat info;
      ASSERT_EQ(stat(up.c_str(), &info), 0);
      if ((info.st_mode & S_IXOTH) == 0) {
        ASSERT_EQ(chmod(up.c_str(), (info.st_mode & 07777) | S_IXOTH), 0);
      }
    }
  }
  void TearDown() override {
    std::error_code ignored;
    if (!home.empty()) fs::remove_all(home, ignored);
  }

  void Plant(const std::string& name, Planted planted) {
    const fs::path at = desk / name;
    switch (planted) {
      case Planted::AttackersLinkToVictimsFile:
        fs::create_symlink(home / ".bashrc", at);
        ASSERT_EQ(lchown(at.c_str(), Attacker, DeskGroup), 0);
        break;
      case Planted::HardLinkToVictimsFile:
        fs::create_hard_link(home / ".bashrc", at);
        break;
      case Planted::AttackersOwnFile:
        WriteFile(at, AttackersBytes);
        ASSERT_EQ(chown(at.c_str(), Attacker, DeskGroup), 0);
        ASSERT_EQ(chmod(at.c_str(), 0664), 0);
        break;
      case Planted::VictimsLinkToAttackersFile:
        fs::create_symlink(home / "attackers-file", at);
        ASSERT_EQ(lchown(at.c_str(), Victim, DeskGroup), 0);
        break;
      case Planted::VictimsLinkToVictimsFile:
        // The victim keeps the file among the dotfiles; this one starts empty.
        WriteFile(home / "kept", "");
        ASSERT_EQ(chown((home / "kept").c_str(), Victim, Victim), 0);
        fs::create_symlink(home / "kept", at);
        ASSERT_EQ(lchown(at.c_str(), Victim, DeskGroup), 0);
        break;
    }
  }

  ProgramHarness harness;
  const fs::path desk = harness.directory.path();
  fs::path home;
  // The state directory is the default one in the victim's home.
  const ScopedEnvironment stateVariable{"XDG_STATE_HOME", std::nullopt};
  const ScopedEnvironment printerVariable{"SCROLLDESK_PRN_LPT1", std::nullopt};
};

class PlantedLinks : public SharedDesk, public ::testing::WithParamInterface<Case> {};

TEST_P(PlantedLinks, NeverWriteTheVictimsFileAndSayWhy) {
  const Case& c = GetParam();
  const ScopedEnvironment homeVariable("HOME", home.string());
  Plant(c.name, c.planted);
  const fs::path at = desk / c.name;
  int number = 0;
  std::string words;
  {
    const BecomeUser victim(Victim);
    words = WordsOf([&] { c.run(harness); }, number);
  }
  EXPECT_EQ(ReadFile(home / ".bashrc"), VictimsBytes) << "the victim's file was written";
  EXPECT_EQ(ReadFile(home / "attackers-file"), AttackersBytes) << "the attacker's file was written";
  switch (c.outcome) {
    case Outcome::Refused:
      EXPECT_EQ(number, PermissionDenied);
      EXPECT_NE(words.find(c.words), std::string::npos) << "the refusal says: \"" << words << "\"";
      EXPECT_NE(words.find(c.name), std::string::npos) << words;
      break;
    case Outcome::Replaced: {
      EXPECT_EQ(number, 0) << words;
      struct stat info;
      ASSERT_EQ(lstat(at.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
      EXPECT_EQ(info.st_uid, Victim);
      EXPECT_EQ(info.st_nlink, 1u);
      EXPECT_NE(ReadFile(at), VictimsBytes);
      break;
    }
    case Outcome::Followed:
      EXPECT_EQ(number, 0) << words;
      EXPECT_TRUE(fs::is_symlink(at)) << "the victim's own link stays";
      EXPECT_FALSE(ReadFile(home / "kept").empty()) << "the victim's own linked file holds the new bytes";
      break;
  }
}

const auto Replace = Outcome::Replaced;
const auto Refuse = Outcome::Refused;
const Case Cases[] = {
    {"SEARCH.CFG", "start-up writing the settings", SaveConfiguration, Planted::AttackersLinkToVictimsFile, Refuse,
     "is a link of another user: not followed"},
    {"SEARCH.CFG", "start-up writing the settings", SaveConfiguration, Planted::HardLinkToVictimsFile, Replace, ""},
    {"SEARCH.CFG", "start-up writing the settings", SaveConfiguration, Planted::AttackersOwnFile, Replace, ""},
    {"SEARCH.CFG", "start-up writing the settings", SaveConfiguration, Planted::VictimsLinkToAttackersFile, Refuse,
     "leads to a file of another user: not written"},
    {"SEARCH.CFG", "start-up writing the settings", SaveConfiguration, Planted::VictimsLinkToVictimsFile,
     Outcome::Followed, ""},
    {"TEMP.BIB", "a chapter-and-verse lookup", ChapterAndVerse, Planted::AttackersLinkToVictimsFile, Refuse,
     "is a link of another user: not followed"},
    {"TEMP.BIB", "a chapter-and-verse lookup", ChapterAndVerse, Planted::HardLinkToVictimsFile, Replace, ""},
    {"TEMP.BIB", "a chapter-and-verse lookup", ChapterAndVerse, Planted::AttackersOwnFile, Replace, ""},
    {"TEMP.BIB", "a chapter-and-verse lookup", ChapterAndVerse, Planted::VictimsLinkToAttackersFile, Refuse,
     "leads to a file of another user: not written"},
    {"LPT1.PRN", "printing", Print, Planted::AttackersLinkToVictimsFile, Refuse,
     "is a link of another user: not followed"},
    {"LPT1.PRN", "printing", Print, Planted::HardLinkToVictimsFile, Refuse, "has further hard links: not written"},
    {"LPT1.PRN", "printing", Print, Planted::AttackersOwnFile, Refuse, "is a file of another user: not written"},
    {"LPT1.PRN", "printing", Print, Planted::VictimsLinkToAttackersFile, Refuse,
     "leads to a file of another user: not written"},
    {"LPT1.PRN", "printing", Print, Planted::VictimsLinkToVictimsFile, Outcome::Followed, ""},
    {"{PRNSYS}.FIL", "a search writing the work file", WriteWorkFile, Planted::AttackersLinkToVictimsFile, Refuse,
     "is a link of another user: not followed"},
    {"{PRNSYS}.FIL", "a search writing the work file", WriteWorkFile, Planted::HardLinkToVictimsFile, Replace, ""},
    {"{PRNSYS}.FIL", "a search writing the work file", WriteWorkFile, Planted::AttackersOwnFile, Replace, ""},
    {"{PRNSYS}.FIL", "a search writing the work file", WriteWorkFile, Planted::VictimsLinkToAttackersFile, Refuse,
     "leads to a file of another user: not written"},
    {"{PRNSYS}.FIL", "a search writing the work file", WriteWorkFile, Planted::VictimsLinkToVictimsFile,
     Outcome::Followed, ""},
};


std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* const planted[] = {"AttackersLink", "HardLink", "AttackersFile", "OwnLinkToAttackersFile",
                                        "OwnLinkToOwnFile"};
  std::string name;
  for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_" + planted[static_cast<int>(info.param.planted)];
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name << " by " << c.operation; }

INSTANTIATE_TEST_SUITE_P(OwnFiles, PlantedLinks, ::testing::ValuesIn(Cases), CaseName);

// Root, who may write any file, follows no other user's link either: each operation of the table run by root,
// with the attacker's link to a file of root's at the name.
TEST_F(SharedDesk, RootFollowsNoOtherUsersLinkEither) {
  const ScopedEnvironment homeVariable("HOME", home.string());
  const fs::path rootsFile = home / "roots-file";
  for (const Case& c : Cases) {
    if (c.planted != Planted::AttackersLinkToVictimsFile) continue;
    WriteFile(rootsFile, VictimsBytes);
    fs::create_symlink(rootsFile, desk / c.name);
    ASSERT_EQ(lchown((desk / c.name).c_str(), Attacker, DeskGroup), 0);
    int number = 0;
    const std::string words = WordsOf([&] { c.run(harness); }, number);
    EXPECT_EQ(number, PermissionDenied) << c.name;
    EXPECT_NE(words.find("is a link of another user: not followed"), std::string::npos) << c.name << ": " << words;
    EXPECT_EQ(ReadFile(rootsFile), VictimsBytes) << c.name;
    fs::remove(desk / c.name);
  }
}

// What the attacker does while the victim's save runs: as soon as the save's recovery copy appears under its
// unique name, links to the victim's file take every name its note could have in the desk and the temporary
// directory, and the name the copy is to be renamed to. What the save then does is seen at each later call.
struct Race {
  fs::path desk, temporary, victimsFile, stateDirectory;
  std::vector<std::string> uniquesSeen;
  bool noteInStateDirectory = false;
};
Race* Running = nullptr;

constexpr std::string_view CopyPrefix = ".DOC.TXT.scroll-desk-temp-";
constexpr int NoteNamesPerCopy = 10;  // the names a note of one copy is tried under

void PlantAs(const fs::path& at, const fs::path& target) {
  std::error_code ignored;
  fs::create_symlink(target, at, ignored);
  (void)lchown(at.c_str(), Attacker, DeskGroup);
}

void PlantAtTheCopysNames(std::size_t) {
  Race& race = *Running;
  if (seteuid(0) != 0) std::abort();
  for (const std::string& name : NamesIn(race.desk)) {
    if (!name.starts_with(CopyPrefix) || name.size() != CopyPrefix.size() + 6) continue;
    const std::string unique = name.substr(CopyPrefix.size());
    if (std::find(race.uniquesSeen.begin(), race.uniquesSeen.end(), unique) != race.uniquesSeen.end()) continue;
    race.uniquesSeen.push_back(unique);
    for (const fs::path& place : {race.desk, race.temporary})
      for (int attempt = 0; attempt < NoteNamesPerCopy; ++attempt)
        PlantAs(place / (".scroll-desk-recovery-" + unique + (attempt == 0 ? "" : "-" + std::to_string(attempt))),
                race.victimsFile);
    PlantAs(race.desk / (".DOC.TXT.scroll-desk-old-" + unique), race.victimsFile);
  }
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(race.stateDirectory, ignored)) {
    struct stat info;
    if (lstat(entry.path().c_str(), &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid == Victim &&
        entry.path().filename().string().starts_with(".scroll-desk-recovery-"))
      race.noteInStateDirectory = true;
  }
  if (seteuid(Victim) != 0) std::abort();
}

// A save written in place (the document has a second hard link) keeps the old bytes in a recovery copy with a
// note. With every name of the note in the desk taken, the note goes to the victim's own state directory, made
// 0700; never to the temporary directory, and nothing is written through the planted links.
TEST_F(SharedDesk, ARecoveryNoteIsMadeWhereNobodyElseCanTakeItsName) {
  const ScopedEnvironment homeVariable("HOME", home.string());
  const fs::path temporary = fs::temp_directory_path();
  WriteFile(desk / "DOC.TXT", "the old text\r\n");
  fs::create_hard_link(desk / "DOC.TXT", desk / "LINK.TXT");
  ASSERT_EQ(chown((desk / "DOC.TXT").c_str(), Victim, DeskGroup), 0);
  Race race{desk, temporary, home / ".bashrc", home / ".local/state/scroll-desk", {}, false};
  Running = &race;
  int number = 0;
  std::string words;
  std::vector<std::string> left;
  {
    const BecomeUser victim(Victim);
    StartCountingCalls();
    Faults.beforeCall = PlantAtTheCopysNames;
    words = WordsOf([] { SaveDocumentAs("DOC.TXT", "the new text\r\n"); }, number);
    StopInjectingFaults();
    left = RecoveryCopiesLeft();
  }
  Running = nullptr;
  EXPECT_EQ(number, 0) << words;
  EXPECT_EQ(race.uniquesSeen.size(), 1u) << "the save made no recovery copy in the desk";
  EXPECT_TRUE(race.noteInStateDirectory) << "the copy's note was not in the state directory";
  EXPECT_EQ(ReadFile(desk / "LINK.TXT"), "the new text\r\n");
  EXPECT_EQ(ReadFile(home / ".bashrc"), VictimsBytes) << "the victim's file was written";
  EXPECT_TRUE(left.empty());
  struct stat state;
  ASSERT_EQ(lstat(race.stateDirectory.c_str(), &state), 0);
  EXPECT_TRUE(S_ISDIR(state.st_mode));
  EXPECT_EQ(state.st_uid, Victim);
  EXPECT_EQ(state.st_mode & 0777, 0700u);
  for (const fs::path& place : {desk, temporary})
    for (const auto& entry : fs::directory_iterator(place)) {
      struct stat info;
      ASSERT_EQ(lstat(entry.path().c_str(), &info), 0);
      EXPECT_FALSE(info.st_uid == Victim && entry.path().filename().string().starts_with(".scroll-desk"))
          << "left: " << entry.path();
    }
}

}  // namespace
}  // namespace sd::test

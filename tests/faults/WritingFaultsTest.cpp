// Every place that writes, run through the whole program with one of its system calls failing: each open,
// write, sync, truncate, close and rename it makes in turn, with a full disk, a failing device and a refused
// permission. Whatever fails, the user is told (the window of that failure) or the write is complete; what
// was on disk before is still there byte for byte; no temporary file is left; and the program goes on: the
// keys after the failure reach the menus or the editor and quit it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/BookTable.h"
#include "common/ConfigFile.h"
#include "console/Keys.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "search/SearchFixtures.h"
#include "services/Failure.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

constexpr SystemCall Kinds[] = {SystemCall::Open, SystemCall::Write, SystemCall::Close,        SystemCall::Rename,
                                SystemCall::Sync, SystemCall::Truncate, SystemCall::SyncDirectory};
constexpr int Errors[] = {ENOSPC, EIO, EACCES};

const char* KindName(SystemCall kind) {
  static const char* const names[] = {"open", "write", "close", "rename", "sync", "truncate", "sync-directory"};
  return names[static_cast<int>(kind)];
}

// How a place tells the user that writing failed.
enum class FailureShown {
  Trap,        // the shell's trap: "Error # N" over the screen, then the program starts afresh
  DiskError,   // File-Save's "DISK ERROR!  TRY AGAIN."
  EditorWindow,  // the editor's own window "Error # N", then editing goes on
};

// The steps that make a clean write durable, required of its calls: a fault table only fails calls that a
// clean run makes, so a sync left out would pass it unnoticed.
enum class Durable {
  NotRequired,  // TEMP.BIB and printouts are written again when needed
  Replaced,     // a copy synced before the rename that puts it in place, and the directory synced after it
  InPlace,      // a recovery copy of the old bytes synced and renamed into place, its name synced, before the
                // file is written; the file synced after its last write and truncation
  Appended,     // the appended bytes synced
};

struct Fault {
  SystemCall kind;
  int nth;
  int error;
  bool lasting = false;  // every later call of the kind fails as well, to the end of the run
};

struct WritingPlace {
  std::string name;
  std::function<void()> setUp;  // the files in the scratch directory before the program starts
  std::vector<Key> lead;        // the keys up to the one that starts the writing
  std::vector<Key> trigger;     // the keys during which the calls are counted and one of them fails
  FailureShown shown;
  std::string written;              // the file the place writes; complete unless a failure was shown
  std::vector<std::string> kept;    // files that a shown failure leaves exactly as they were
  bool editor = false;              // the document on screen must be as it was after the failure
  bool fromStart = false;           // the writing is the program's start-up (lead and trigger empty)
  Durable durable = Durable::NotRequired;
};

std::vector<Key> Typed(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key(1, c));
  return keys;
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Key> Extended(int code) { return {ExtendedKey(code)}; }

std::string Row(const Screen& screen, int row) { return ScreenHarness::RowOf(screen, row); }

// The failure window on the screen, if any: its message row.
std::optional<std::string> FailureWindow(const Screen& screen) {
  for (int row : {9, 12}) {
    const std::string text = Row(screen, row);
    if (text.find("Error # ") != std::string::npos || text.find("DISK ERROR!") != std::string::npos ||
        text.find("Cannot find file") != std::string::npos || text.find("Printer Not Ready") != std::string::npos)
      return text;
  }
  return std::nullopt;
}
bool InEditor(const Screen& screen) { return Row(screen, 1).find(" Col") != std::string::npos; }
bool AskingToQuit(const Screen& screen) {
  return Row(screen, 9).find("Do you want to quit? (Y/N)") != std::string::npos ||
         Row(screen, 9).find("EXIT SCROLL-DESK EDITOR?") != std::string::npos;
}
bool ResultScreen(const Screen& screen) { return Row(screen, 1).find("SEARCH IS COMPLETED") != std::string::npos; }

// The document's rows of the editor screen.
std::vector<std::string> DocumentRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 3; row <= 24; ++row) rows.push_back(Row(screen, row));
  return rows;
}

// A terminal whose keys are chosen at each wait by what the program shows.
class DrivenTerminal : public MemoryTerminal {
 public:
  using MemoryTerminal::MemoryTerminal;
  std::function<void()> beforeWait;
  Key readKey(int timeoutMs) override {
    if (timeoutMs != 0 && scriptEmpty() && beforeWait) beforeWait();
    return MemoryTerminal::readKey(timeoutMs);
  }
};

struct Outcome {
  std::optional<std::string> window;  // the failure window shown by the writing, if any
  std::array<int, static_cast<std::size_t>(SystemCall::KindCount)> calls{};
  std::vector<SystemCall> sequence;  // the calls of the writing in the order made
  std::vector<std::string> documentAfter;  // the editor's document once the writing is over
  bool quit = false;  // the keys after the writing ended the program: its quit question, or a start-up
                      // that cannot write gives up
  std::map<std::string, std::string> files;  // every file in the directory afterwards, with its bytes
};

std::map<std::string, std::string> FilesIn(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    files[entry.path().filename().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<not a file>";
  return files;
}

// Runs the program from its main screen through the place's keys, with the fault armed as the trigger
// starts, and then leaves it by the way the screen offers: a key for a window, Esc and Y to quit.
Outcome RunPlace(const WritingPlace& place, const std::optional<Fault>& fault,
                 std::map<std::string, std::string>* before = nullptr) {
  ProgramHarness harness;
  DrivenTerminal terminal{harness.clock};
  AttachConsole(&terminal, &harness.clock);
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", (harness.directory.path() / "LPT1.PRN").string());
  ScopedEnvironment quiet("SCROLLDESK_QUIET", "1");
  place.setUp();
  if (before) *before = FilesIn(harness.directory.path());

  Outcome outcome;
  enum class Phase { Lead, Trigger, Leaving } phase = Phase::Lead;
  std::size_t next = 0;
  int leavingSteps = 0;
  const auto endWriting = [&](const Screen& screen) {
    for (SystemCall kind : Kinds) outcome.calls[static_cast<std::size_t>(kind)] = CallsMade(kind);
    outcome.sequence = CallSequence();
    if (!fault || !fault->lasting) StopInjectingFaults();
    outcome.window = FailureWindow(screen);
    phase = Phase::Leaving;
  };
  const auto startWriting = [&] {
    phase = Phase::Trigger;
    next = 0;
    StartCountingCalls();
    if (fault) ArmFault(fault->kind, fault->nth, fault->error, fault->lasting);
  };
  if (place.fromStart) startWriting();
  terminal.beforeWait = [&] {
    const Screen& screen = terminal.presented;
    if (phase == Phase::Lead) {
      if (next < place.lead.size()) return terminal.press(place.lead[next++]);
      startWriting();
    }
    if (phase == Phase::Trigger) {
      if (next < place.trigger.size() && (next == 0 || !FailureWindow(screen)))
        return terminal.press(place.trigger[next++]);
      endWriting(screen);
    }
    if (++leavingSteps > 12) throw std::runtime_error("the program does not come back to its menus");
    if (place.editor && InEditor(screen) && !FailureWindow(screen) && outcome.documentAfter.empty())
      outcome.documentAfter = DocumentRows(screen);
    if (AskingToQuit(screen)) return terminal.type("y");
    if (FailureWindow(screen) || ResultScreen(screen)) return terminal.type(" ");
    terminal.type("\x1b");
  };
  try {
    harness.Run("X");
    // Leaving the editor goes to the main screen; the program ends only at its own quit question.
    outcome.quit = phase == Phase::Leaving && terminal.scriptEmpty();
  } catch (const std::runtime_error&) {
    // The script ran dry, or the program never came back: not quit.
  }
  StopInjectingFaults();
  AttachConsole(nullptr, nullptr);
  outcome.files = FilesIn(harness.directory.path());
  return outcome;
}

std::string Describe(const WritingPlace& place, const Fault& fault) {
  return place.name + ": " + KindName(fault.kind) + " #" + std::to_string(fault.nth) +
         (fault.lasting ? " and every later one fail" : " fails") + " with " + std::to_string(fault.error);
}

// The window a failure of `error` shows at the place.
bool ShowsFailure(const WritingPlace& place, const std::string& window, int error) {
  const std::string number = "Error #  " + std::to_string(FailureForErrno(error)) + ": " + FailureMeaning(FailureForErrno(error));
  switch (place.shown) {
    case FailureShown::Trap:
      return window.find("          " + number) != std::string::npos;
    case FailureShown::DiskError:
      return window.find("DISK ERROR!  TRY AGAIN.") != std::string::npos;
    case FailureShown::EditorWindow:
      return window.find("  " + number) != std::string::npos;
  }
  return false;
}

// Where the last call of the kinds stands in the sequence, or -1.
int LastOf(const std::vector<SystemCall>& sequence, std::initializer_list<SystemCall> kinds) {
  for (int i = static_cast<int>(sequence.size()) - 1; i >= 0; --i)
    if (std::find(kinds.begin(), kinds.end(), sequence[i]) != kinds.end()) return i;
  return -1;
}

bool Between(const std::vector<SystemCall>& sequence, SystemCall kind, int after, int before) {
  return std::find(sequence.begin() + after + 1, sequence.begin() + before, kind) != sequence.begin() + before;
}

std::string Sequence(const std::vector<SystemCall>& sequence) {
  std::string names;
  for (SystemCall kind : sequence) names += std::string(names.empty() ? "" : " ") + KindName(kind);
  return names;
}

void CheckDurable(const WritingPlace& place, const std::vector<SystemCall>& sequence) {
  const int end = static_cast<int>(sequence.size());
  const int lastWrite = LastOf(sequence, {SystemCall::Write, SystemCall::Truncate});
  const int lastRename = LastOf(sequence, {SystemCall::Rename});
  const std::string calls = place.name + ": " + Sequence(sequence);
  switch (place.durable) {
    case Durable::NotRequired:
      return;
    case Durable::Replaced:
      ASSERT_GE(lastWrite, 0) << calls;
      ASSERT_GT(lastRename, lastWrite) << calls;
      EXPECT_TRUE(Between(sequence, SystemCall::Sync, lastWrite, lastRename)) << calls << ": the copy is renamed unsynced";
      EXPECT_TRUE(Between(sequence, SystemCall::SyncDirectory, lastRename, end)) << calls << ": the directory is not synced";
      return;
    case Durable::InPlace: {
      // The copy's rename is the last one; the file's first write comes after it.
      const int firstWrite = static_cast<int>(std::find(sequence.begin(), sequence.end(), SystemCall::Write) -
                                              sequence.begin());
      ASSERT_GT(lastRename, firstWrite) << calls << ": no recovery copy";
      const int fileWrite = static_cast<int>(
          std::find(sequence.begin() + lastRename, sequence.end(), SystemCall::Write) - sequence.begin());
      EXPECT_TRUE(Between(sequence, SystemCall::Sync, firstWrite, lastRename)) << calls << ": the copy is renamed unsynced";
      EXPECT_TRUE(Between(sequence, SystemCall::SyncDirectory, lastRename, fileWrite))
          << calls << ": the copy's name is not synced";
      EXPECT_TRUE(Between(sequence, SystemCall::Sync, lastWrite, end)) << calls << ": the last write is not synced";
      return;
    }
    case Durable::Appended:
      ASSERT_GE(lastWrite, 0) << calls;
      EXPECT_TRUE(Between(sequence, SystemCall::Sync, lastWrite, end)) << calls << ": the last write is not synced";
      return;
  }
}

void CheckEveryFault(const WritingPlace& place) {
  const Outcome clean = RunPlace(place, std::nullopt);
  ASSERT_TRUE(clean.quit) << place.name << ": the place does not run through without a fault";
  ASSERT_FALSE(clean.window) << place.name << ": " << *clean.window;
  ASSERT_TRUE(clean.files.count(place.written)) << place.name;
  const std::string complete = clean.files.at(place.written);
  int callsMade = 0;
  for (int calls : clean.calls) callsMade += calls;
  ASSERT_GT(callsMade, 0) << place.name << ": the keys never reach the writing";
  CheckDurable(place, clean.sequence);
  int failuresShown = 0;
  for (SystemCall kind : Kinds) {
    for (int nth = 1; nth <= clean.calls[static_cast<std::size_t>(kind)]; ++nth) {
      // A full disk or a refusing directory stays so: opens and writes are also failed for good.
      for (const bool lasting : {false, true}) {
      if (lasting && kind != SystemCall::Open && kind != SystemCall::Write) continue;
      for (int error : Errors) {
        const Fault fault{kind, nth, error, lasting};
        const std::string what = Describe(place, fault);
        std::map<std::string, std::string> before;
        const Outcome run = RunPlace(place, fault, &before);
        EXPECT_TRUE(run.quit) << what << ": the program did not go on to its quit question";
        if (run.window) {
          ++failuresShown;
          EXPECT_TRUE(ShowsFailure(place, *run.window, error)) << what << ": shows " << *run.window;
          for (const std::string& name : place.kept) {
            EXPECT_EQ(run.files.count(name), before.count(name)) << what << ": " << name;
            if (before.count(name) && run.files.count(name)) {
              EXPECT_EQ(run.files.at(name), before.at(name)) << what << ": " << name << " changed";
            }
          }
        } else {
          // No window: the writing must have succeeded in full.
          ASSERT_TRUE(run.files.count(place.written)) << what << ": " << place.written << " missing, nothing shown";
          EXPECT_EQ(run.files.at(place.written), complete) << what << ": incomplete, and nothing shown";
        }
        if (place.editor) {
          EXPECT_EQ(run.documentAfter, clean.documentAfter) << what << ": the document changed";
        }
        // Nothing besides what the run without a fault leaves behind (and what was there before).
        for (const auto& [name, bytes] : run.files)
          EXPECT_TRUE(clean.files.count(name) || before.count(name)) << what << ": left " << name;
      }
      }
    }
  }
  EXPECT_GT(failuresShown, 0) << place.name << ": no fault was ever shown";
}

// Fixtures.
const std::string OldBytes = "the old file\r\nkept byte for byte\r\n";
const std::string WorkLines = "Search String: love Love\r\nGenesis-----\r\n29:20 And Jacob served\r\n";

void WriteSettingsWithSound(int sound) {
  Settings settings;
  settings.searchDisplay = 1;  // no page pauses while searching
  settings.sound = sound;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
}
void WriteSettings() { WriteSettingsWithSound(0); }
void WriteBooks(int matchingVerses) {
  std::vector<std::string> genesis;
  for (int verse = 1; verse <= matchingVerses; ++verse)
    genesis.push_back(VerseLine((verse - 1) / 100 + 1, (verse - 1) % 100 + 1, "love"));
  WriteBook(1, genesis);
  for (int book = 2; book <= BookCount; ++book) WriteBook(book, {VerseLine(1, 1, "nothing here")});
}
void WithWorkFile() {
  WriteSettings();
  WriteFile("{PRNSYS}.FIL", WorkLines);
}

const Key Esc = "\x1b", Enter = "\r";

std::vector<WritingPlace> ShellPlaces() {
  return {
      // Enough verses that the work file is written in three flushes; the previous results stay whole.
      {"work file",
       [] {
         WithWorkFile();
         WriteBooks(4000);
       },
       Extended(dos::F10) + Typed("1\rlove"), {Enter}, FailureShown::Trap, "{PRNSYS}.FIL", {"SEARCH.CFG", "{PRNSYS}.FIL"},
       false, false, Durable::Replaced},
      {"TEMP.BIB and the lookup", [] { WriteSettings(); WriteBooks(10); }, {},
       Extended(dos::F9) + Typed("01\r1\r5\r") + Extended(dos::CtrlEnd), FailureShown::Trap, "TEMP.BIB",
       {"SEARCH.CFG"}},
      // Sound on: the dialog's sound field takes only 1 or 2.
      {"SEARCH.CFG by the start-up options", [] { WriteSettingsWithSound(1); },
       Typed("o") + Extended(dos::Up) + Typed("\r"),
       Typed("\r\r\r\r\r"), FailureShown::Trap, "SEARCH.CFG", {"SEARCH.CFG"}, false, false, Durable::Replaced},
      {"SEARCH.CFG by the colour menu", WriteSettings, Typed("o\r") + Extended(dos::F1), {Esc}, FailureShown::Trap,
       "SEARCH.CFG", {"SEARCH.CFG"}, false, false, Durable::Replaced},
      {"SEARCH.CFG by the port toggle", WriteSettings, Typed("p") + Extended(dos::Up), {Enter}, FailureShown::Trap,
       "SEARCH.CFG", {"SEARCH.CFG"}, false, false, Durable::Replaced},
      {"File-Save over a file",
       [] {
         WithWorkFile();
         WriteFile("saved.txt", OldBytes);
       },
       Typed("f\rsaved.txt"), {Enter}, FailureShown::DiskError, "saved.txt", {"saved.txt", "{PRNSYS}.FIL"}, false,
       false, Durable::Replaced},
      {"File-Save to a new file", WithWorkFile, Typed("f\rnew.txt"), {Enter}, FailureShown::DiskError, "new.txt",
       {"new.txt", "{PRNSYS}.FIL"}, false, false, Durable::Replaced},
      {"File-Save over a file with a second link",
       [] {
         WithWorkFile();
         WriteFile("saved.txt", OldBytes);
         std::filesystem::create_hard_link("saved.txt", "link.txt");
       },
       Typed("f\rsaved.txt"), {Enter}, FailureShown::DiskError, "saved.txt",
       {"saved.txt", "link.txt", "{PRNSYS}.FIL"}, false, false, Durable::InPlace},
      {"Merge File-Save",
       [] {
         WithWorkFile();
         WriteFile("merged.txt", OldBytes);
       },
       Typed("f") + Extended(dos::Down) + Typed("\rmerged.txt"), {Enter}, FailureShown::Trap, "merged.txt",
       {"merged.txt", "{PRNSYS}.FIL"}, false, false, Durable::Appended},
      {"printing the results", WithWorkFile, Typed("p"), {Enter}, FailureShown::Trap, "LPT1.PRN", {"{PRNSYS}.FIL"}},
      {"a form feed", WriteSettings, Typed("p") + Extended(dos::Down) + Extended(dos::Down), {Enter},
       FailureShown::Trap, "LPT1.PRN", {"SEARCH.CFG"}},
      {"SEARCH.CFG by a colour scheme", WriteSettings, Typed("o") + Extended(dos::Down), {Enter},
       FailureShown::Trap, "SEARCH.CFG", {"SEARCH.CFG"}, false, false, Durable::Replaced},
      // The program starting afresh after the failure writes the file again.
      {"SEARCH.CFG made at start-up", [] {}, {}, {}, FailureShown::Trap, "SEARCH.CFG", {}, false, true,
       Durable::Replaced},
      {"SEARCH.CFG cut short, rewritten at start-up", [] { WriteFile("SEARCH.CFG", "7\r\n"); }, {}, {},
       FailureShown::Trap, "SEARCH.CFG", {}, false, true, Durable::Replaced},
      {"printing the order form",
       [] {
         WithWorkFile();
         WriteFile("ORDER.FRM", "ORDER FORM\r\nName:\r\n");
       },
       Typed("p") + Extended(dos::Down), {Enter}, FailureShown::Trap, "LPT1.PRN", {"{PRNSYS}.FIL", "ORDER.FRM"}},
  };
}

// The editor on an empty document (F3 from the menus) with two lines typed.
const std::vector<Key> EditorWithText =
    Extended(dos::F3) + Typed("first line") + std::vector<Key>{Enter} + Typed("second line");

std::vector<WritingPlace> EditorPlaces() {
  const auto withOld = [] {
    WriteSettings();
    WriteFile("doc.txt", OldBytes);
  };
  std::vector<WritingPlace> places{
      {"editor Save over a file", withOld, EditorWithText + Extended(dos::F10) + Typed("doc.txt\r"), Typed("y"),
       FailureShown::EditorWindow, "doc.txt", {"doc.txt"}, true, false, Durable::Replaced},
      {"editor Save as a new file", WriteSettings, EditorWithText + Extended(dos::F10) + Typed("new.txt"), {Enter},
       FailureShown::EditorWindow, "new.txt", {"new.txt"}, true, false, Durable::Replaced},
      {"editor Save over a file with a second link",
       [=] {
         withOld();
         std::filesystem::create_hard_link("doc.txt", "link.txt");
       },
       EditorWithText + Extended(dos::F10) + Typed("doc.txt\r"), Typed("y"), FailureShown::EditorWindow, "doc.txt",
       {"doc.txt", "link.txt"}, true, false, Durable::InPlace},
      {"editor print", WriteSettings, EditorWithText, Extended(dos::F5), FailureShown::EditorWindow,
       "LPT1.PRN", {}, true},
      {"block print", WriteSettings, EditorWithText + Extended(dos::AltB) + Extended(dos::Up),
       Extended(dos::AltP), FailureShown::EditorWindow, "LPT1.PRN", {}, true},
  };
  return places;
}

void PrintTo(const WritingPlace& place, std::ostream* out) { *out << place.name; }

class WritingFaults : public ::testing::TestWithParam<WritingPlace> {};

TEST_P(WritingFaults, EveryFailedCallIsShownAndLosesNothing) { CheckEveryFault(GetParam()); }

std::string PlaceName(const ::testing::TestParamInfo<WritingPlace>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shell, WritingFaults, ::testing::ValuesIn(ShellPlaces()), PlaceName);
INSTANTIATE_TEST_SUITE_P(Editor, WritingFaults, ::testing::ValuesIn(EditorPlaces()), PlaceName);

}  // namespace
}  // namespace sd::test

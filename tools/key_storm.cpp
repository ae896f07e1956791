// key-storm: starts the built program in a real pseudo-terminal and sends it a seeded, reproducible storm of
// keys drawn from a weighted mix for the screen on show (title screen, search program, editor, questions), with
// resizes now and then. It fails, naming the seed, the key count reached and the last keys, when the program
// crashes or ends with a status other than a quit's, a sanitizer reports on its standard error (a leak report at
// an end included), the screen stops answering or spins, or its memory keeps growing. A quit restarts the
// program. Before the storm, starts on terminals the program cannot drive must be refused cleanly.
//
//   key-storm --program PATH [--keys N] [--seed S] [--dir DIR] [--text DIR] [--data DIR]
//             [--answer-seconds S] [--rss-growth-mb M] [--probe-every N]
//
// DIR (default: a new directory under $TMPDIR) receives the desk (desk/: the 66 book files, the data files, a
// 4000-line document, harmless companion programs) and the program's standard error and printer files. The
// book files are those of --text (or SCROLLDESK_TEST_TEXT), else small ones written here. Every probe (each
// --probe-every keys) waits until the program is idle, resizes the window and expects a redraw within
// --answer-seconds, and samples VmRSS. The keys depend on the seed and on the screens the program shows.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "harness/PtySession.h"
#include "key_storm_keys.h"

namespace sd::tools {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

constexpr int EscDelayMs = 25;
// Output that has paused this long is the whole answer to the keys before; Ctrl-C and Ctrl-Z wait for it.
constexpr int QuietMs = 100;
constexpr char CtrlC = 3, CtrlZ = 26;
constexpr int BigDocumentLines = 4000;
constexpr const char* BigDocumentName = "BIG.TXT";
const std::vector<std::string> CompanionNames{"SUBJECT.EXE", "SUBBLD.EXE", "WB.EXE"};
const std::vector<std::string> DataFileNames{"MIRACLE.DAT", "PARABLE.DAT", "ORDER.FRM"};
// Files the program itself keeps in the desk between runs.
const std::vector<std::string> WorkFileNames{"SEARCH.CFG", "{PRNSYS}.FIL", "TEMP.BIB"};

struct Options {
  std::uint64_t keys = 100000;
  std::uint64_t seed = 1;
  std::string program;
  fs::path dir;
  fs::path text;
  fs::path data = fs::path(SCROLLDESK_SOURCE_DIR) / "data";
  int answerSeconds = 10;
  int rssGrowthMb = 96;
  std::uint64_t probeEvery = 400;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "key-storm: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: key-storm --program PATH [--keys N] [--seed S] [--dir DIR] [--text DIR] [--data DIR]\n"
               "                 [--answer-seconds S] [--rss-growth-mb M] [--probe-every N]\n");
  std::exit(2);
}

std::uint64_t Number(const std::string& option, const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text == '\0' || *end != '\0' || *text == '-') Usage("not a number for " + option + ": " + text);
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Usage("missing value for " + option);
    const char* value = argv[++i];
    if (option == "--keys") options.keys = Number(option, value);
    else if (option == "--seed") options.seed = Number(option, value);
    else if (option == "--program") options.program = value;
    else if (option == "--dir") options.dir = value;
    else if (option == "--text") options.text = value;
    else if (option == "--data") options.data = value;
    else if (option == "--answer-seconds") options.answerSeconds = static_cast<int>(Number(option, value));
    else if (option == "--rss-growth-mb") options.rssGrowthMb = static_cast<int>(Number(option, value));
    else if (option == "--probe-every") options.probeEvery = std::max<std::uint64_t>(1, Number(option, value));
    else Usage("unknown option " + option);
  }
  if (options.program.empty()) Usage("--program is required");
  if (::access(options.program.c_str(), X_OK) != 0) Usage("cannot run " + options.program);
  options.program = fs::absolute(options.program).string();
  return options;
}

// ---- The desk ------------------------------------------------------------------------------------------------

void WriteBytes(const fs::path& path, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.close();
  fs::permissions(path, static_cast<fs::perms>(mode));
}

bool HoldsAllBooks(const fs::path& directory) {
  std::error_code error;
  return !directory.empty() && fs::is_regular_file(directory / "BOOK01", error) &&
         fs::is_regular_file(directory / "BOOK66", error);
}

std::string BookName(int book) {
  char name[8];
  std::snprintf(name, sizeof name, "BOOK%02d", book);
  return name;
}

// A few chapters per book with the words the storm searches for, when the real text is not at hand.
std::string SmallBook(int book) {
  static const char* const verses[] = {
      "In the beginning was the Word, and the love of God was with them.",
      "Not one jot or tittle shall pass, saith the LORD of hosts.",
      "For by grace are ye saved through faith; and hope maketh not ashamed, because the lovingkindness of "
      "the LORD endureth for ever and ever, and his mercy is upon all them that fear him.",
      "And they went forth, and came again with joy."};
  std::string text;
  for (int chapter = 1; chapter <= 3; ++chapter)
    for (int verse = 1; verse <= 4 + book % 3; ++verse) {
      char reference[32];  // room for any two numbers, though these have two digits each
      std::snprintf(reference, sizeof reference, "%02d:%02d ", chapter, verse);
      text += reference;
      text += verses[(chapter + verse + book) % 4];
      text += "\r\n";
    }
  return text;
}

std::string BigDocument() {
  std::string text;
  for (int line = 1; line <= BigDocumentLines; ++line) {
    text += "Line " + std::to_string(line) + " of the long document: love, grace and the jot of the law";
    text += "\r\n";
  }
  return text;
}

class Desk {
 public:
  Desk(fs::path dir, const Options& options) : dir_(std::move(dir)), desk_(dir_ / "desk") {
    fs::create_directories(desk_);
    const bool realText = HoldsAllBooks(options.text);
    fs::remove(CompanionLog());
    fs::remove(ErrorFile());
    for (int book = 1; book <= 66; ++book) {
      const fs::path target = desk_ / BookName(book);
      fs::remove(target);
      if (realText) {
        std::error_code error;
        fs::create_hard_link(options.text / BookName(book), target, error);
        if (error) fs::copy_file(options.text / BookName(book), target);
      } else {
        WriteBytes(target, SmallBook(book));
      }
      keep_.insert(BookName(book));
    }
    textKind_ = realText ? "the real text" : "small book files";
    for (const std::string& name : DataFileNames) {
      std::error_code error;
      fs::copy_file(options.data / name, desk_ / name, fs::copy_options::overwrite_existing, error);
      if (error) throw std::runtime_error("cannot copy " + (options.data / name).string() + ": " + error.message());
      keep_.insert(name);
    }
    // The companion programs note that they ran and end at once, deaf to the keys of a storm that reach them
    // before it sees that they run.
    const std::string companion =
        "#!/bin/sh\ntrap '' INT QUIT TSTP\necho ran >> '" + CompanionLog().string() + "'\nexit 0\n";
    for (const std::string& name : CompanionNames) {
      WriteBytes(desk_ / name, companion, 0755);
      keep_.insert(name);
    }
    for (const std::string& name : WorkFileNames) keep_.insert(name);
    keep_.insert(BigDocumentName);
  }

  // Before every start: the document whole again, the settings known, files the last run typed names for gone,
  // the printer files emptied, so nothing fills up however long the storm runs.
  void refresh() {
    for (const auto& entry : fs::directory_iterator(desk_)) {
      if (keep_.count(entry.path().filename().string())) continue;
      std::error_code ignored;
      fs::remove_all(entry.path(), ignored);
    }
    WriteBytes(desk_ / BigDocumentName, BigDocument());
    Settings settings;
    settings.sound = 0;
    settings.searchDisplay = 0;
    WriteBytes(desk_ / ConfigFileName, FormatConfig(settings));
    WriteBytes(Printer(1), "");
    WriteBytes(Printer(2), "");
  }

  fs::path Printer(int port) const { return dir_ / ("lpt" + std::to_string(port) + ".prn"); }
  fs::path CompanionLog() const { return dir_ / "companions.log"; }
  fs::path ErrorFile() const { return dir_ / "stderr.log"; }
  const fs::path& desk() const { return desk_; }
  const std::string& textKind() const { return textKind_; }

 private:
  fs::path dir_;
  fs::path desk_;
  std::set<std::string> keep_;
  std::string textKind_;
};

// ---- Watching the process ------------------------------------------------------------------------------------

long RssKilobytes(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// User and system CPU time of the process, in clock ticks.
long CpuTicks(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::atol(field.c_str());
    if (index == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return utime + stime;
}

const char* const SanitizerMarks[] = {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer"};

// The first sanitizer report in the file, or empty.
std::string SanitizerReport(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* mark : SanitizerMarks) {
    const size_t at = all.find(mark);
    if (at != std::string::npos) {
      const size_t from = all.rfind("\n=", at) == std::string::npos ? (at > 400 ? at - 400 : 0) : all.rfind("\n=", at);
      return all.substr(from, 6000);
    }
  }
  return "";
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) out += "\\e";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += static_cast<char>(c);
  }
  return out;
}

// ---- The storm -----------------------------------------------------------------------------------------------

class StormFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Storm {
 public:
  Storm(const Options& options, Desk& desk) : options_(options), desk_(desk), random_(options.seed) {}

  int run() {
    const auto started = SteadyClock::now();
    try {
      refusedStarts();
      start();
      while (sent_ < options_.keys) {
        if (session_->ended()) restartAfterExit();
        sendOne();
        if (sent_ >= nextProbe_) probe();
      }
      finish();
    } catch (const StormFailure& failure) {
      report(failure.what());
      return 1;
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    std::printf("key-storm: %llu keys, seed %llu, %s: no fault in %.1f s; %llu starts (%llu quits, %llu companion "
                "runs), %d resizes, peak VmRSS %ld kB\n",
                static_cast<unsigned long long>(sent_), static_cast<unsigned long long>(options_.seed),
                desk_.textKind().c_str(), seconds, static_cast<unsigned long long>(starts_),
                static_cast<unsigned long long>(quits_), static_cast<unsigned long long>(companionRuns()), resizes_,
                peakRss_);
    return 0;
  }

 private:
  milliseconds answerDeadline() const { return std::chrono::seconds(options_.answerSeconds); }

  void start() {
    desk_.refresh();
    session_.reset();
    session_ = std::make_unique<sd::test::PtySession>(options_.program, std::vector<std::string>{},
                                                       desk_.desk().string(), desk_.ErrorFile().string(),
                                                       "xterm-256color", 25, 80);
    ++starts_;
    keysAtStart_ = sent_;
    rssSamples_.clear();
    // The first screen must come.
    if (!session_->waitFor([&] { return screenOf() != Shown::Nothing; }, answerDeadline()) && !session_->ended())
      throw StormFailure("no first screen within " + std::to_string(options_.answerSeconds) + " s of the start");
  }

  // Starts on terminals the program cannot drive (no such description, an empty TERM) end at once with status 1
  // and leave nothing for the sanitizers to report, whatever the failed set-up allocated.
  void refusedStarts() {
    for (const std::string term : {"no-such-terminal", ""}) {
      remember("start with TERM=" + term);
      sd::test::PtySession refused(options_.program, {}, desk_.desk().string(), desk_.ErrorFile().string(), term,
                                   25, 80);
      const int status = refused.waitForExit(answerDeadline());
      checkSanitizer();
      if (status != 1)
        throw StormFailure("a start with TERM=" + term + (status < 0 ? " did not end" : " ended with status " +
                                                                                           std::to_string(status)) +
                           "; it is refused with status 1");
    }
  }

  std::uint64_t companionRuns() const {
    std::ifstream in(desk_.CompanionLog());
    std::uint64_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }

  // An end with status 0 is a quit (or a companion program that ran in the program's place); anything else fails.
  void restartAfterExit() {
    checkSanitizer();
    const int status = session_->waitStatus();
    if (WIFSIGNALED(status))
      throw StormFailure("the program was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                         strsignal(WTERMSIG(status)) + ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw StormFailure("the program ended with status " + std::to_string(WEXITSTATUS(status)));
    ++quits_;
    start();
  }

  void checkSanitizer() {
    const std::string report = SanitizerReport(desk_.ErrorFile());
    if (!report.empty()) throw StormFailure("a sanitizer reported:\n" + report);
  }

  // ---- What is on screen

  enum class Shown { Nothing, Title, Search, Editor, Question, Loading };

  Shown screenOf() const {
    if (session_->rowText(15).find("Loading Program") != std::string::npos) return Shown::Loading;
    const std::string row2 = session_->rowText(2);
    const std::string row9 = session_->rowText(9);
    if (row9.find("(Y/N)") != std::string::npos) return Shown::Question;
    if (row2.find("Scroll-Desk Editor") != std::string::npos) return Shown::Editor;
    if (session_->text(6, 19, 11) == "SCROLL-DESK" && session_->text(4, 40, 5) == "Date:") return Shown::Title;
    for (int row = 1; row <= 25; ++row)
      if (session_->rowText(row).find_first_not_of(' ') != std::string::npos) return Shown::Search;
    return Shown::Nothing;
  }

  const std::vector<StormKey>& keysFor(Shown shown) const {
    switch (shown) {
      case Shown::Title: return TitleKeys;
      case Shown::Editor: return EditorKeys;
      case Shown::Question: return QuestionKeys;
      default: return SearchKeys;
    }
  }

  // A key of the screen's own table two times in three, else one every screen gets.
  const StormKey& draw() {
    const Shown shown = screenOf();
    const std::vector<StormKey>& own = keysFor(shown);
    const bool common = shown != Shown::Question && std::uniform_int_distribution<int>(0, 2)(random_) == 0;
    const std::vector<StormKey>& table = common ? CommonKeys : own;
    int total = 0;
    for (const StormKey& key : table) total += key.weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    for (const StormKey& key : table) {
      pick -= key.weight;
      if (pick < 0) return key;
    }
    return table.front();
  }

  std::string randomTyping() {
    static const std::string alphabet =
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:!?'\"()-*|&[]{}<>=+_#$%^@`~";
    std::string text;
    const int length = std::uniform_int_distribution<int>(1, 6)(random_);
    for (int i = 0; i < length; ++i)
      text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random_)];
    return text;
  }

  template <typename T>
  const T& oneOf(const std::vector<T>& items) {
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random_)];
  }

  void sendOne() {
    // A companion program runs in the program's place: keys now would go to it (Ctrl-C would interrupt it), so
    // the storm waits until it has ended, or the notice is gone because it could not start.
    if (screenOf() == Shown::Loading) {
      if (!session_->waitFor([&] { return screenOf() != Shown::Loading; }, answerDeadline()) && !session_->ended())
        throw StormFailure("the companion program's notice stays for " + std::to_string(options_.answerSeconds) +
                           " s");
      return;
    }
    // About six resizes in a storm of any length, beside the probes' own.
    if (std::uniform_int_distribution<std::uint64_t>(0, options_.keys / 6)(random_) == 0) {
      resize();
      return;
    }
    const StormKey& key = draw();
    switch (key.kind) {
      case KeyKind::Bytes: type(std::string(key.name), std::string(key.bytes)); break;
      case KeyKind::LoneEsc: loneEsc(); break;
      case KeyKind::Typing: { const std::string text = randomTyping(); type(text, text); break; }
      case KeyKind::Word: { const std::string word(oneOf(ShortWords)); type(word, word); break; }
      case KeyKind::HighByte: {
        static const std::vector<std::string> high{"\xc3\xa9", "\xe2\x82\xac", "\xff", "\x80", "\xc3", "\xf0\x9f\x98\x80"};
        const std::string& bytes = oneOf(high);
        type("high " + Printable(bytes), bytes);
        break;
      }
      case KeyKind::ControlByte: {
        const char c = static_cast<char>(std::uniform_int_distribution<int>(1, 26)(random_));
        // Ctrl-C and Ctrl-Z raise signals while the terminal is in its ordinary mode, as it is from the moment
        // the program hands it to a companion program until that program has set itself up: such a key waits
        // until the program has answered the keys before it, and goes to no companion program.
        if (c == CtrlC || c == CtrlZ) {
          settle();
          if (screenOf() == Shown::Loading || session_->ended()) break;
        }
        type("Ctrl-" + std::string(1, static_cast<char>('@' + c)), std::string(1, c));
        break;
      }
      case KeyKind::WordSearch: wordSearch(); break;
      case KeyKind::LoadBigDocument: loadBigDocument(); break;
      case KeyKind::Resize: resize(); break;
      case KeyKind::AnswerYes: type("y", std::uniform_int_distribution<int>(0, 1)(random_) ? "y" : "Y"); break;
      case KeyKind::AnswerNo: type("n", "n"); break;
    }
  }

  void remember(const std::string& name) {
    lastKeys_.push_back(name);
    if (lastKeys_.size() > 40) lastKeys_.pop_front();
  }

  // One key: sent as the program takes it, then what it answers at once is read.
  void type(const std::string& name, const std::string& bytes) {
    if (session_->ended()) return;
    remember(name);
    ++sent_;
    if (!session_->sendWithin(bytes, answerDeadline()) && !session_->ended())
      throw StormFailure("the program took no keys for " + std::to_string(options_.answerSeconds) + " s");
    session_->readFor(milliseconds(1));
    if (session_->output().size() > (1u << 20)) session_->forgetOutput();
  }

  // Reads output until the program has been quiet for a while (or the deadline for an answer has passed).
  void settle() {
    const auto giveUp = SteadyClock::now() + answerDeadline();
    while (!session_->ended() && SteadyClock::now() < giveUp && session_->readFor(milliseconds(QuietMs))) {
    }
  }

  // Reads output until the time has passed: nothing may follow a lone Esc within the escape delay.
  void readUntil(SteadyClock::time_point end) {
    for (auto now = SteadyClock::now(); now < end && !session_->ended(); now = SteadyClock::now())
      session_->readFor(std::chrono::duration_cast<milliseconds>(end - now) + milliseconds(1));
  }

  void loneEsc() {
    type("Esc", "\x1b");
    readUntil(SteadyClock::now() + milliseconds(EscDelayMs * 2 + 10));
  }

  // Waits a little for a prompt: until it shows, or the output has paused after the key's answer, or there has
  // been no answer for a moment. The storm goes on either way.
  bool awaitText(int row, int column, std::string_view text) {
    const auto shows = [&] { return session_->text(row, column, static_cast<int>(text.size())).starts_with(text); };
    const auto giveUp = SteadyClock::now() + milliseconds(500);
    bool answered = false;
    while (!shows() && !session_->ended() && SteadyClock::now() < giveUp) {
      if (!session_->readFor(milliseconds(answered ? 20 : 25))) break;
      answered = true;
    }
    return shows();
  }

  void wordSearch() {
    type("F10", "\x1b[21~");
    if (!awaitText(1, 2, "Enter number of book(s) you wish to search:")) return;
    const std::string books(oneOf(SmallBookFields));
    type(books + " Enter", books + "\r");
    if (!awaitText(1, 2, "Enter Search String:")) return;
    const std::string word(oneOf(ShortWords));
    type(word + " Enter", word + "\r");
  }

  void loadBigDocument() {
    type("F8", "\x1b[19~");
    if (!awaitText(1, 1, "Load Filename:")) return;
    type(std::string(BigDocumentName) + " Enter", std::string(BigDocumentName) + "\r");
  }

  // A new size and back; one time in three the first is too small and shows the size notice.
  void resize() {
    ++resizes_;
    const bool tooSmall = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
    const int rows = tooSmall ? 20 : 30, columns = tooSmall ? 70 : 100;
    remember("resize " + std::to_string(columns) + "x" + std::to_string(rows));
    session_->resize(rows, columns);
    expectAnswer("resize to " + std::to_string(columns) + "x" + std::to_string(rows));
    remember("resize 80x25");
    session_->resize(25, 80);
    expectAnswer("resize back to 80x25");
  }

  // After a resize the program redraws: some output must come within the deadline.
  void expectAnswer(const std::string& what) {
    if (session_->ended()) return;
    if (!session_->readFor(answerDeadline()) && !session_->ended())
      throw StormFailure("no answer within " + std::to_string(options_.answerSeconds) + " s to the " + what);
  }

  // ---- The regular look at the program: does it answer, does it spin, does its memory grow

  void probe() {
    nextProbe_ = sent_ + options_.probeEvery;
    checkSanitizer();
    if (session_->ended()) return;
    waitUntilIdle();
    if (session_->ended()) return;
    // A size change must be answered by a redraw wherever the program is.
    remember("probe 81x25");
    session_->resize(25, 81);
    expectAnswer("probe resize to 81x25");
    session_->resize(25, 80);
    expectAnswer("probe resize back to 80x25");
    sampleMemory();
  }

  // Waits until the output has stopped for a moment and the program does not burn CPU meanwhile. A program that
  // neither writes nor waits for some seconds on end is spinning.
  void waitUntilIdle() {
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const auto giveUp = SteadyClock::now() + answerDeadline() * 2;
    auto busySince = SteadyClock::now();
    while (!session_->ended()) {
      const long before = CpuTicks(session_->pid());
      const auto windowStart = SteadyClock::now();
      const bool wrote = session_->readFor(milliseconds(100));
      if (wrote) {
        readUntil(SteadyClock::now() + milliseconds(50));
      } else {
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - windowStart).count();
        const double cpu = static_cast<double>(CpuTicks(session_->pid()) - before) / ticksPerSecond;
        if (cpu < seconds * 0.8) return;
        if (SteadyClock::now() - busySince > answerDeadline())
          throw StormFailure("the program spins: " + std::to_string(options_.answerSeconds) +
                             " s at full CPU without writing to the screen");
        continue;
      }
      busySince = SteadyClock::now();
      if (SteadyClock::now() > giveUp)
        throw StormFailure("the program never stops writing to the screen (" +
                           std::to_string(options_.answerSeconds * 2) + " s)");
    }
  }

  // After a warm-up of 2000 keys in this run of the program: fail when each of the last six samples is at least
  // the one before and the newest lies beyond the bound over the first.
  void sampleMemory() {
    const long rss = RssKilobytes(session_->pid());
    if (rss <= 0) return;
    peakRss_ = std::max(peakRss_, rss);
    if (sent_ - keysAtStart_ < 2000) return;
    if (rssBaseline_.first != starts_) rssBaseline_ = {starts_, rss};
    rssSamples_.push_back(rss);
    if (rssSamples_.size() > 6) rssSamples_.erase(rssSamples_.begin());
    const long bound = rssBaseline_.second + static_cast<long>(options_.rssGrowthMb) * 1024;
    bool steady = rssSamples_.size() == 6;
    for (size_t i = 1; i < rssSamples_.size(); ++i) steady = steady && rssSamples_[i] >= rssSamples_[i - 1];
    if (steady && rss > bound)
      throw StormFailure("memory keeps growing: VmRSS " + std::to_string(rssBaseline_.second) + " kB after the "
                         "warm-up, now " + std::to_string(rss) + " kB");
  }

  // The end of the storm: out of any prompt with Esc, then Alt-F1, which quits at once from the menus and the
  // editor; the quit must be clean, the leak check at the exit included. A program that cannot be brought to
  // quit this way is ended by a hang-up, as a closed window ends it.
  void finish() {
    if (session_->ended()) restartAfterExit();
    for (int attempt = 0; attempt < 6 && !session_->ended(); ++attempt) {
      loneEsc();
      if (screenOf() == Shown::Question) type("n", "n");
      type("Alt-F1", "\x1b[1;3P");
      session_->waitForExit(milliseconds(1000));
    }
    if (!session_->ended()) {
      remember("hang-up");
      ::kill(session_->pid(), SIGHUP);
      if (session_->waitForExit(answerDeadline()) < 0) throw StormFailure("the program does not end on a hang-up");
    }
    checkSanitizer();
    const int status = session_->waitStatus();
    const bool hungUp = WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP;
    if (WIFSIGNALED(status) && !hungUp)
      throw StormFailure("the program was killed by signal " + std::to_string(WTERMSIG(status)) + " at the end");
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && !lastKeys_.empty() && lastKeys_.back() != "hang-up")
      throw StormFailure("the program ended with status " + std::to_string(WEXITSTATUS(status)) + " at the end");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++quits_;
  }

  void report(const std::string& reason) {
    std::fprintf(stderr, "key-storm: FAILED: %s\n", reason.c_str());
    std::fprintf(stderr, "  seed %llu, key %llu of %llu, program start %llu (%llu quits before)\n",
                 static_cast<unsigned long long>(options_.seed), static_cast<unsigned long long>(sent_),
                 static_cast<unsigned long long>(options_.keys), static_cast<unsigned long long>(starts_),
                 static_cast<unsigned long long>(quits_));
    std::fprintf(stderr, "  last keys:");
    for (const std::string& key : lastKeys_) std::fprintf(stderr, " [%s]", Printable(key).c_str());
    std::fprintf(stderr, "\n  screen:\n");
    if (session_)
      for (int row = 1; row <= 25; ++row) std::fprintf(stderr, "  |%s|\n", session_->rowText(row).c_str());
    std::fprintf(stderr, "  reproduce: key-storm --program %s --keys %llu --seed %llu\n", options_.program.c_str(),
                 static_cast<unsigned long long>(options_.keys), static_cast<unsigned long long>(options_.seed));
  }

  const Options& options_;
  Desk& desk_;
  std::mt19937_64 random_;
  std::unique_ptr<sd::test::PtySession> session_;
  std::uint64_t sent_ = 0;
  std::uint64_t nextProbe_ = 0;
  std::uint64_t starts_ = 0;
  std::uint64_t quits_ = 0;
  std::uint64_t keysAtStart_ = 0;
  int resizes_ = 0;
  long peakRss_ = 0;
  std::pair<std::uint64_t, long> rssBaseline_{0, 0};
  std::vector<long> rssSamples_;
  std::deque<std::string> lastKeys_;
};

fs::path MakeRunDirectory(const Options& options) {
  if (!options.dir.empty()) {
    fs::create_directories(options.dir);
    return fs::absolute(options.dir);
  }
  std::string pattern = (fs::temp_directory_path() / "key-storm-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a directory under " + pattern);
  return pattern;
}

void SetEnvironment(const Desk& desk) {
  // Harmless stand-ins for the command interpreter and the printers; a short escape delay the storm keeps to.
  ::setenv("SHELL", "/bin/true", 1);
  ::setenv("SCROLLDESK_PRN_LPT1", desk.Printer(1).c_str(), 1);
  ::setenv("SCROLLDESK_PRN_LPT2", desk.Printer(2).c_str(), 1);
  ::setenv("ESCDELAY", std::to_string(EscDelayMs).c_str(), 1);
  ::setenv("SCROLLDESK_QUIET", "1", 1);
  for (char letter = 'A'; letter <= 'Z'; ++letter) ::unsetenv(("SCROLLDESK_DRIVE_" + std::string(1, letter)).c_str());
  // A small quarantine, so the sanitizer's own keeping of freed memory does not pass for growth; and the leak
  // check at every end of the program, whatever the caller's options say.
  const char* asan = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS",
           (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=16:detect_leaks=1").c_str(),
           1);
}

}  // namespace
}  // namespace sd::tools

int main(int argc, char** argv) {
  using namespace sd::tools;
  Options options = ParseOptions(argc, argv);
  if (options.text.empty())
    if (const char* text = std::getenv("SCROLLDESK_TEST_TEXT")) options.text = text;
  try {
    Desk desk(MakeRunDirectory(options), options);
    SetEnvironment(desk);
    std::signal(SIGPIPE, SIG_IGN);
    Storm storm(options, desk);
    return storm.run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "key-storm: %s\n", error.what());
    return 2;
  }
}

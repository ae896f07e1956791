// The batch search: reading its arguments as the two prompts read them, and running the scan without a screen.
//
// Books outside 1-66 and a first book after the last are refused with the rule the book prompt uses on screen,
// before anything is read: a script learns of its mistake from the exit status instead of getting a partial or
// empty answer. All book files are looked for before the first is read, so a missing one leaves nothing on
// standard output (a file that is there but cannot be read is reported when the scan reaches it).
#include "search/BatchSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "console/Cp437.h"
#include "console/FieldCharacters.h"
#include "console/Utf8.h"
#include "common/BookTable.h"
#include "search/DriveBookNames.h"
#include "search/ScanEngine.h"
#include "search/WorkFile.h"
#include "services/Failure.h"
#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr std::size_t OutputBufferBytes = 1 << 20;

std::optional<int> CaseModeFrom(const std::string& text) {
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return text[0] - '0';
  return std::nullopt;
}

// Where drive C's book files are looked for, for messages.
std::string DataDirectoryText(const std::string& driveDirectory) {
  if (!driveDirectory.empty()) return driveDirectory;
  const std::optional<std::string> directory = DriveDirectory('C');
  std::error_code error;
  if (directory && !directory->empty()) return std::filesystem::absolute(*directory, error).string();
  return std::filesystem::current_path(error).string();
}

// Standard output as the sink, telling a failed write apart from a failed read of a book.
class OutputSink : public StreamSink {
 public:
  using StreamSink::StreamSink;
  void writeLine(std::string_view line) override {
    guarded([&] { StreamSink::writeLine(line); });
  }
  void endFlush() override {
    guarded([&] { StreamSink::endFlush(); });
  }
  bool failed = false;

 private:
  template <typename Write>
  void guarded(Write write) {
    try {
      write();
    } catch (const Failure&) {
      failed = true;
      throw;
    }
  }
};

// A failure for a message on standard error: its words, and the system's own text where a call failed and the
// words do not say it already ("disk full (No space left on device)").
std::string WordsWithSystemText(const Failure& failure) {
  std::string words = FailureInWords(failure);
  if (failure.error() == 0) return words;
  const std::string system = std::strerror(failure.error());
  if (words.find(system) == std::string::npos) words += " (" + system + ")";
  return words;
}

}  // namespace

std::string SearchStringRefusal(std::string_view text) {
  const auto refused = [](const std::string& shown, const char* why, bool control = false) {
    return std::string("the search string holds ") + (control ? "the control character " : "") + "\"" + shown +
           "\", which the search field does not take (" + why + ")";
  };
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (!FieldTakesCharacter(byte)) {
        const bool control = byte < 0x20 || byte == 0x7F;
        return refused(control ? VisibleText(text.substr(at, 1)) : std::string(1, text[at]),
                       "it takes letters, digits and signs, not \"~\" or control characters", control);
      }
      ++at;
      continue;
    }
    const Utf8Character character = DecodeUtf8(text.substr(at));
    if (character.status != Utf8Character::Status::Valid) {
      const std::size_t length = character.status == Utf8Character::Status::Incomplete ? text.size() - at : character.length;
      return refused(VisibleText(text.substr(at, length)), "it is not UTF-8");
    }
    if (character.codePoint < 0xA0) return refused(VisibleText(text.substr(at, character.length)), "it is a control character", true);
    at += character.length;
  }
  return {};
}

int CharacterCount(std::string_view utf8) {
  int count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string VisibleText(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string shown;
  auto escape = [&](unsigned char byte) {
    shown += "\\x";
    shown += Hex[byte >> 4];
    shown += Hex[byte & 15];
  };
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F)
        escape(byte);
      else
        shown += static_cast<char>(byte);
      ++at;
      continue;
    }
    const Utf8Character character = DecodeUtf8(text.substr(at));
    if (character.status == Utf8Character::Status::Valid && character.codePoint >= 0xA0) {
      shown.append(text.substr(at, character.length));
      at += character.length;
      continue;
    }
    // A C1 control (U+0080-U+009F) or a byte that is not UTF-8: each byte escaped.
    const std::size_t length = character.status == Utf8Character::Status::Valid ? character.length : 1;
    for (std::size_t i = 0; i < length; ++i) escape(static_cast<unsigned char>(text[at + i]));
    at += length;
  }
  return shown;
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  BatchOptions options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.rfind("--", 0) != 0) {
      options.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help") {
      options.help = true;
      return options;
    }
    if (argument == "--whole-words") {
      options.matching.wholeWords = true;
      continue;
    }
    // "--name value" or "--name=value".
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (name != "--case" && name != "--drive-dir" && name != "--compare" && name != "--accents") {
      options.error = "unknown option " + argument;
      return options;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      options.error = name + " needs a value";
      return options;
    }
    if (name == "--case") {
      const std::optional<int> mode = CaseModeFrom(value);
      if (!mode) {
        options.error = "--case takes 1 (Case Sensitive), 2 (UPPER CASE), 3 (lower case) or 4 (Mixed Case), not \"" +
                        value + "\"";
        return options;
      }
      options.caseMode = *mode;
    } else if (name == "--accents") {
      if (value != "ignore" && value != "keep") {
        options.error = "--accents takes ignore (jesus finds Jesús) or keep (the default), not \"" + value + "\"";
        return options;
      }
      options.matching.accentsIgnored = value == "ignore";
    } else {
      if (value.empty()) {
        options.error = name + " needs a directory";
        return options;
      }
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(value, error);
      (name == "--drive-dir" ? options.driveDirectory : options.compareDirectory) =
          error ? value : absolute.lexically_normal().string();
    }
  }
  return options;
}

BatchArguments ParseBatchArguments(const std::vector<std::string>& arguments) {
  BatchArguments result;
  BatchOptions options = ParseBatchOptions(arguments);
  result.help = options.help;
  if (options.help) return result;
  if (!options.error.empty()) {
    result.error = options.error;
    return result;
  }
  BatchRequest request;
  request.caseMode = options.caseMode;
  request.driveDirectory = options.driveDirectory;
  request.compareDirectory = options.compareDirectory;
  const std::vector<std::string>& positional = options.positional;

  if (positional.size() < 2) {
    result.error = positional.empty() ? "--search needs the books and the search string"
                                      : "--search needs a search string after the books";
    return result;
  }
  if (positional.size() > 2) {
    result.error = "unexpected argument \"" + positional[2] + "\" (a search string with spaces needs quotes)";
    return result;
  }

  const std::string& booksText = positional[0];
  if (booksText.find_first_not_of(' ') == std::string::npos) {
    result.error = "no books given";
    return result;
  }
  request.books = ParseBookField(booksText);
  if (std::string problem = BookSelectionProblem(booksText, request.books); !problem.empty()) {
    result.error = problem;
    return result;
  }

  if (std::string refusal = SearchStringRefusal(positional[1]); !refusal.empty()) {
    result.error = refusal;
    return result;
  }
  // The string as the search takes it: UTF-8 in normal form C, as the book files hold their text.
  const std::string searchString = NormalisedNfc(positional[1]);
  if (searchString.empty()) {
    result.error = "the search string is empty";
    return result;
  }
  if (const int characters = CharacterCount(searchString); characters > SearchStringMaxLength) {
    result.error = "the search string has " + std::to_string(characters) + " characters; at most " +
                   std::to_string(SearchStringMaxLength) + " fit the search field";
    return result;
  }
  request.searchString = searchString;
  request.matching = options.matching;
  request.patterns = PreparePatterns(request.searchString, request.caseMode, request.matching.accentsIgnored);
  if (!SearchStringUsable(request.patterns, request.searchString)) {
    result.error = "the search string \"" + positional[1] +
                   "\" has nothing to look for (an alternative that is empty or only word-boundary marks)";
    return result;
  }
  result.request = std::move(request);
  return result;
}

int RunBatchScan(const BatchPlaces& places, int caseMode, const SearchMatching& matching, const std::vector<int>& books,
                 std::FILE* out, std::FILE* err, const std::function<void(ScanContext&)>& scan) {
  const std::string& driveDirectory = places.driveDirectory;
  const std::string dataDirectory = DataDirectoryText(driveDirectory);
  // For messages: a directory name can hold any byte.
  const std::string directory = VisibleText(dataDirectory);
  if (!driveDirectory.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(driveDirectory, error)) {
      std::fprintf(err, "scroll-desk: the book directory %s does not exist or is not a directory\n", directory.c_str());
      return BatchBookFileMissing;
    }
    // Drive C stands for the directory, as SCROLLDESK_DRIVE_C would make it.
    ::setenv("SCROLLDESK_DRIVE_C", driveDirectory.c_str(), 1);
  }

  Settings settings;
  settings.caseMode = caseMode;
  settings.matching = matching;
  settings.searchDisplay = 1;
  settings.dataDrive = "C:";
  if (!places.compareDirectory.empty()) {
    // Named as the book files of a drive are: the directory and the file's name.
    settings.compareDrive = places.compareDirectory;
    if (settings.compareDrive.back() != '/') settings.compareDrive += '/';
    std::error_code error;
    if (!std::filesystem::is_directory(places.compareDirectory, error) || !DriveHoldsBookFiles(settings.compareDrive)) {
      std::fprintf(err, "scroll-desk: the compare directory %s does not exist or holds no book files\n",
                   VisibleText(places.compareDirectory).c_str());
      return BatchBookFileMissing;
    }
  }

  FarStringStore store;
  BookTable bookTable;
  LoadBookTable(store, bookTable);
  // Every book file is looked for before the first is read, so a missing one leaves nothing on the output.
  const BooksPresent present = BooksPresentOnDrive(dataDirectory, settings.dataDrive);
  for (const int book : books) {
    if (present[book]) continue;
    std::fprintf(err, "scroll-desk: the book file BOOK%s (%s) is not in %s\n", BookNumberText(book).c_str(),
                 ShortNameOn(BookNamesOnDrive(settings.dataDrive), store, bookTable, book).c_str(), directory.c_str());
    return BatchBookFileMissing;
  }

  SearchState search;
  OutputSink sink(out);
  NullScanView view;
  std::optional<CompareText> compare = CompareTextFor(settings);
  ScanContext context{search, store, bookTable, settings, sink, view, compare ? &*compare : nullptr};
  // The book table and the results are the store's owners: every flush hands the written lines back.
  store.SetLiveHandleMarker([&](LiveHandles& live) {
    MarkLiveHandles(live, bookTable);
    MarkLiveHandles(live, search);
  });
  try {
    scan(context);
  } catch (const Failure& failure) {
    const std::string words = WordsWithSystemText(failure);
    if (sink.failed) {
      std::fprintf(err, "scroll-desk: cannot write the results to standard output: %s\n", words.c_str());
    } else if (failure.number() == FileNotFound || failure.number() == PathNotFound) {
      // It was in the directory a moment ago: gone since, or not readable.
      std::fprintf(err, "scroll-desk: the book file BOOK%s in %s cannot be opened\n",
                   BookNumberText(search.CurrentBook).c_str(), directory.c_str());
    } else {
      std::fprintf(err, "scroll-desk: cannot read the book file BOOK%s in %s: %s\n",
                   BookNumberText(search.CurrentBook).c_str(), directory.c_str(), words.c_str());
    }
    return BatchBookFileMissing;
  }
  return BatchDone;
}

int RunBatchSearch(const BatchRequest& request, std::FILE* out, std::FILE* err) {
  std::vector<int> books;
  for (int book = request.books.firstBook; book <= request.books.lastBook; book += std::max(1, request.books.bookStep))
    books.push_back(book);
  return RunBatchScan({request.driveDirectory, request.compareDirectory}, request.caseMode, request.matching, books,
                      out, err,
                      [&](ScanContext& context) {
    SearchState& search = context.search;
    search.FirstBook = request.books.firstBook;
    search.LastBook = request.books.lastBook;
    search.BookStep = request.books.bookStep;
    search.Pattern1 = request.patterns.pattern1;
    search.Pattern2 = request.patterns.pattern2;
    StartResults(search, VerseLookup::Off);
    // Without keys the scan can neither be aborted nor leave early: the books were checked before.
    if (ScanBooks(context) != ScanEnd::BackToMainScreen) FlushResults(context);
  });
}

int BatchCommand(const std::string& error, bool help, const std::string& usage, const std::function<int()>& run) {
  if (help) {
    std::fputs(usage.c_str(), stdout);
    return BatchDone;
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), usage.c_str());
    return BatchBadArguments;
  }
  // Whole flushes go out in one write; the stream is still flushed at the end of every flush.
  std::setvbuf(stdout, nullptr, _IOFBF, OutputBufferBytes);
  return run();
}

int BatchSearchCommand(const std::vector<std::string>& arguments, const std::string& usage) {
  const BatchArguments parsed = ParseBatchArguments(arguments);
  const std::string error = parsed.request ? "" : "scroll-desk: " + VisibleText(parsed.error) + "\n";
  return BatchCommand(error, parsed.help, usage, [&] { return RunBatchSearch(*parsed.request, stdout, stderr); });
}

}  // namespace sd

#include "sword_module.h"

#include <localemgr.h>
#include <swlocale.h>
#include <markupfiltmgr.h>
#include <swfilter.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>

#include "added_words.h"
#include "common/BookTable.h"
#include "search/TranslationRecord.h"
#include "tool_files.h"
#include "verse_text.h"

namespace sd::tools {
namespace {

// The OSIS names of the book table's 66 books, in its order.
constexpr std::array<const char*, BookCount> kOsisNames = {
    "Gen",   "Exod",  "Lev",   "Num",    "Deut",   "Josh",  "Judg", "Ruth", "1Sam",  "2Sam",  "1Kgs",
    "2Kgs",  "1Chr",  "2Chr",  "Ezra",   "Neh",    "Esth",  "Job",  "Ps",   "Prov",  "Eccl",  "Song",
    "Isa",   "Jer",   "Lam",   "Ezek",   "Dan",    "Hos",   "Joel", "Amos", "Obad",  "Jonah", "Mic",
    "Nah",   "Hab",   "Zeph",  "Hag",    "Zech",   "Mal",   "Matt", "Mark", "Luke",  "John",  "Acts",
    "Rom",   "1Cor",  "2Cor",  "Gal",    "Eph",    "Phil",  "Col",  "1Thess", "2Thess", "1Tim", "2Tim",
    "Titus", "Phlm",  "Heb",   "Jas",    "1Pet",   "2Pet",  "1John", "2John", "3John", "Jude", "Rev"};

constexpr int kPsalms = 19;

using System = sword::VersificationMgr::System;

class MarkupRepair;

// The library with plain-text rendering and every global option (Strong's numbers, footnotes, headings,
// cross-references, red letters, ...) off, and the module asked for, its entries repaired as they are read.
struct OpenModule {
  std::unique_ptr<MarkupRepair> repair;  // outlives the manager, whose module holds it
  std::unique_ptr<sword::SWMgr> manager;
  sword::SWModule* module = nullptr;
  sword::VerseKey* key = nullptr;  // the module's own key: moved in place, never copied per verse
  const System* system = nullptr;
};

std::string ConfigEntry(sword::SWModule& module, const char* name) {
  const char* value = module.getConfigEntry(name);
  return value ? value : "";
}

std::string InstalledBibles(sword::SWMgr& manager) {
  std::string names;
  for (const auto& [name, module] : manager.getModules())
    if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0)
      names += (names.empty() ? "" : ", ") + std::string(name.c_str());
  return names.empty() ? "none" : names;
}

OpenModule Open(const std::string& moduleName);

// The versification's book of a book-table number, or nullptr when it has none.
const sword::VersificationMgr::Book* SystemBook(const System& system, int number, int* index = nullptr) {
  const int found = system.getBookNumberByOSISName(kOsisNames[number - 1]);  // counts from 1
  if (found < 1) return nullptr;
  if (index) *index = found - 1;
  return system.getBook(found - 1);
}

// Shows the module's verse by position in its versification.
void SetVerse(OpenModule& open, int systemIndex, int chapter, int verse) {
  const int oldTestamentBooks = open.system->getBMAX()[0];
  const bool oldTestament = systemIndex < oldTestamentBooks;
  open.key->setTestament(oldTestament ? 1 : 2);
  open.key->setBook(static_cast<char>(oldTestament ? systemIndex + 1 : systemIndex - oldTestamentBooks + 1));
  open.key->setChapter(chapter);
  open.key->setVerse(verse);
}

// The end of the tag that begins at `at` ('<'), or npos.
size_t TagEnd(std::string_view raw, size_t at) { return raw.find('>', at); }

bool HasVisibleText(std::string_view raw) {
  bool inTag = false;
  for (char c : raw) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag && c != ' ' && c != '\n' && c != '\r' && c != '\t') return true;
  }
  return false;
}

// Whatever follows the book's closing division belongs to no verse (a glossary after the last book). Returns
// the length of the entry up to that division's end; the whole entry when it holds none.
size_t EndOfBook(std::string_view raw) {
  for (size_t at = raw.find("<div"); at != std::string_view::npos; at = raw.find("<div", at + 1)) {
    const size_t end = TagEnd(raw, at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = raw.substr(at, end - at);
    if (tag.find("type=\"book\"") != std::string_view::npos && tag.find("eID=") != std::string_view::npos)
      return end + 1;
  }
  return raw.size();
}

// A lemma list such as "strong:H0398 H3899" names its later numbers without the prefix; the library's
// Strong's filter then keeps them and they show as "<H3899>". Every number gets the first one's prefix.
// True when a later number of the list lacks the "prefix:" the first one has.
bool LacksPrefixes(std::string_view value) {
  const size_t colon = value.find(':');
  if (colon == std::string_view::npos || value.find(' ') < colon) return false;
  for (size_t space = value.find(' '); space != std::string_view::npos; space = value.find(' ', space + 1)) {
    const size_t next = value.find_first_not_of(' ', space);
    if (next == std::string_view::npos) return false;
    const size_t end = std::min(value.find(' ', next), value.size());
    if (value.substr(next, end - next).find(':') == std::string_view::npos) return true;
  }
  return false;
}

std::string PrefixEveryLemma(std::string raw) {
  constexpr std::string_view kAttribute = "lemma=\"";
  for (size_t at = raw.find(kAttribute); at != std::string::npos; at = raw.find(kAttribute, at + 1)) {
    const size_t begin = at + kAttribute.size();
    const size_t end = raw.find('"', begin);
    if (end == std::string::npos) break;
    if (!LacksPrefixes(std::string_view(raw).substr(begin, end - begin))) continue;
    const std::string value = raw.substr(begin, end - begin);
    const std::string prefix = value.substr(0, value.find(':') + 1);
    std::string fixed;
    size_t pos = 0;
    while (pos <= value.size()) {
      size_t space = value.find(' ', pos);
      if (space == std::string::npos) space = value.size();
      const std::string token = value.substr(pos, space - pos);
      if (!token.empty()) {
        if (!fixed.empty()) fixed += ' ';
        fixed += token.find(':') == std::string::npos ? prefix + token : token;
      }
      pos = space + 1;
    }
    raw.replace(begin, end - begin, fixed);
  }
  return raw;
}

bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A word, or a quotation that opens, begins at `at`: letters and digits, any letter beyond ASCII, “ and ‘.
bool StartsWord(std::string_view raw, size_t at) {
  if (at >= raw.size()) return false;
  const unsigned char c = static_cast<unsigned char>(raw[at]);
  if (std::isalnum(c)) return true;
  if (c >= 0xC3 && c < 0xE0) return true;  // a Latin letter with an accent
  return raw.substr(at, 3) == "\u201C" || raw.substr(at, 3) == "\u2018";
}

// A footnote placed between two words often has no space on either side ("God<note>...</note>created"); with
// the note taken out the two words would run together. A space goes after such a note.
std::string SpaceAfterNotesBetweenWords(std::string raw) {
  for (size_t at = raw.find("<note"); at != std::string::npos; at = raw.find("<note", at + 1)) {
    size_t close = raw.find("</note>", at);
    if (close == std::string::npos) break;
    close += std::strlen("</note>");
    size_t before = at;  // the visible character before the note, over tags
    while (before > 0 && raw[before - 1] == '>') {
      const size_t open = raw.rfind('<', before - 1);
      if (open == std::string::npos) break;
      before = open;
    }
    size_t after = close;  // the visible character after it
    while (after < raw.size() && raw[after] == '<') {
      const size_t end = raw.find('>', after);
      if (end == std::string::npos) break;
      after = end + 1;
    }
    if (before > 0 && !IsWhite(raw[before - 1]) && StartsWord(raw, after)) raw.insert(close, " ");
    at = close;
  }
  return raw;
}

// Repairs each entry as the library reads it, before its own filters run, so they strip the markup whole:
// the text after the book's end is cut off, lemma lists get their prefixes, notes between words a space, and
// added words a space where they touch a word.
class MarkupRepair : public sword::SWFilter {
 public:
  explicit MarkupRepair(AddedWordRules rules) : rules_(rules) {}
  char processText(sword::SWBuf& text, const sword::SWKey*, const sword::SWModule*) override {
    std::string raw(text.c_str(), text.length());
    const size_t bookEnd = EndOfBook(raw);
    cutBytes_ = raw.size() - bookEnd;
    cutHadText_ = cutBytes_ > 0 && HasVisibleText(std::string_view(raw).substr(bookEnd));
    raw.resize(bookEnd);
    raw = SpaceAfterNotesBetweenWords(PrefixEveryLemma(std::move(raw)));
    const long spacedBefore = addedWordsSpaced_;
    raw = SpaceAddedWords(std::move(raw), addedWordsSpaced_, rules_);
    if (addedWordsSpaced_ > spacedBefore) ++versesWithAddedWordsSpaced_;
    addedWordsTouching_ += AddedWordsTouchingWords(raw, rules_);
    text = raw.c_str();
    return 0;
  }
  // Bytes of text cut off after the book's end in the last entry read, when they held any text.
  size_t CutText() const { return cutHadText_ ? cutBytes_ : 0; }
  // What the repair of added words did in all the entries read: "" when the module marks none that touch.
  std::string AddedWordsReport() const {
    if (addedWordsSpaced_ == 0 && addedWordsTouching_ == 0) return "";
    return "a space put where a word the module marks as added (transChange) touched a word: " +
           std::to_string(addedWordsSpaced_) + " spaces in " + std::to_string(versesWithAddedWordsSpaced_) +
           " verses; boundaries where a letter still touches a letter: " + std::to_string(addedWordsTouching_);
  }

 private:
  AddedWordRules rules_;
  size_t cutBytes_ = 0;
  bool cutHadText_ = false;
  long addedWordsSpaced_ = 0;
  long versesWithAddedWordsSpaced_ = 0;
  long addedWordsTouching_ = 0;
};

std::string Reference(int number, int chapter, int verse) {
  return ShortName(BookDisplayNames[number - 1]) + " " + std::to_string(chapter) + ":" + std::to_string(verse);
}

// The book files hold two- or three-digit chapter and verse numbers, three-digit chapters only in Psalms.
bool FitsTheBookFiles(int number, int chapter, int verse) {
  return verse < 1000 && (chapter < 100 || (number == kPsalms && chapter < 1000));
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsWhite(c); });
}

// The book of an OSIS name among the 66, or 0.
int BookOfOsisName(std::string_view osis) {
  for (int number = 1; number <= BookCount; ++number)
    if (osis == kOsisNames[number - 1]) return number;
  return 0;
}

// The abbreviations a language's locale gives the 66 books. The library adds its English ones to every locale;
// they are left out of any other language's, so that a prefix of that language's names is not taken as an
// English abbreviation ("ES" for Esther, where Spanish has Esdras and Ester).
std::vector<BookAbbreviation> LocaleAbbreviations(const std::string& language) {
  std::vector<BookAbbreviation> abbreviations;
  if (language.empty()) return abbreviations;
  sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
  sword::SWLocale* locale = locales->getLocale(language.c_str());
  if (!locale) return abbreviations;
  sword::SWLocale* english = language.starts_with("en") ? nullptr : locales->getLocale("en_US");
  std::vector<std::pair<std::string, std::string>> englishOnes;
  if (english) {
    int count = 0;
    const sword::abbrev* list = english->getBookAbbrevs(&count);
    for (int i = 0; i < count; ++i) englishOnes.emplace_back(list[i].ab, list[i].osis);
  }
  int count = 0;
  const sword::abbrev* list = locale->getBookAbbrevs(&count);
  for (int i = 0; i < count; ++i) {
    const int book = BookOfOsisName(list[i].osis);
    if (!book) continue;
    if (std::find(englishOnes.begin(), englishOnes.end(), std::pair<std::string, std::string>(list[i].ab, list[i].osis)) !=
        englishOnes.end())
      continue;
    abbreviations.push_back({book, Nfc(list[i].ab)});
  }
  return abbreviations;
}

ModuleText Describe(OpenModule& open, const std::string& moduleName) {
  ModuleText text;
  text.name = moduleName;
  for (char c : ConfigEntry(*open.module, "Abbreviation"))
    if (std::isalnum(static_cast<unsigned char>(c))) text.shortName += c;
  if (text.shortName.empty())
    for (char c : moduleName)
      if (std::isalnum(static_cast<unsigned char>(c))) text.shortName += c;
  text.version = ConfigEntry(*open.module, "Version");
  if (text.version.empty()) text.version = "unknown";
  text.versification = open.system->getName();
  // The book names readers of the module's language use, from the library's locale of that language (the
  // versification's English names where the locale has none).
  text.language = ConfigEntry(*open.module, "Lang");
  sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
  for (int number = 1; number <= BookCount; ++number) {
    const sword::VersificationMgr::Book* book = SystemBook(*open.system, number);
    const std::string english = book ? book->getLongName() : ShortName(BookDisplayNames[number - 1]);
    text.bookNames.push_back(
        Nfc(text.language.empty() ? english : locales->translate(english.c_str(), text.language.c_str())));
  }
  text.abbreviations = LocaleAbbreviations(text.language);
  return text;
}

}  // namespace

namespace {

OpenModule Open(const std::string& moduleName) {
  OpenModule open;
  open.manager = std::make_unique<sword::SWMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
  for (const sword::SWBuf& option : open.manager->getGlobalOptions())
    open.manager->setGlobalOption(option.c_str(), "Off");
  open.module = open.manager->getModule(moduleName.c_str());
  if (!open.module || std::strcmp(open.module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
    throw ToolError("no SWORD Bible module named " + moduleName + " is installed (installed: " +
                    InstalledBibles(*open.manager) + "); Debian packages sword-text-* hold modules");
  open.repair = std::make_unique<MarkupRepair>(AddedWordRulesOf(ConfigEntry(*open.module, "Lang")));
  open.module->addRawFilter(open.repair.get());
  open.key = dynamic_cast<sword::VerseKey*>(open.module->getKey());
  if (!open.key) throw ToolError(moduleName + " is not organised by verses");
  open.system = sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
      open.key->getVersificationSystem());
  if (!open.system) throw ToolError(moduleName + ": unknown versification " + open.key->getVersificationSystem());
  return open;
}

}  // namespace

const char* OsisBookName(int number) { return kOsisNames.at(number - 1); }

std::string NamesRecord(const ModuleText& module) {
  TranslationNames names{module.shortName, module.language, {}, module.abbreviations};
  VerseText cleaner;  // its own: what the names need is no part of the verses' report
  for (const std::string& name : module.bookNames) names.bookNames.push_back(cleaner.Clean(name));
  return FormatTranslationNames(names);
}

ModuleText DescribeModule(const std::string& moduleName) {
  OpenModule open = Open(moduleName);
  return Describe(open, moduleName);
}

std::vector<long> VersificationVerseCounts(const std::string& moduleName) {
  OpenModule open = Open(moduleName);
  std::vector<long> counts;
  for (int number = 1; number <= BookCount; ++number) {
    const sword::VersificationMgr::Book* book = SystemBook(*open.system, number);
    long verses = 0;
    if (book)
      for (int chapter = 1; chapter <= book->getChapterMax(); ++chapter) verses += book->getVerseMax(chapter);
    counts.push_back(verses);
  }
  return counts;
}

ModuleText ReadModule(const std::string& moduleName) {
  OpenModule open = Open(moduleName);
  ModuleText text = Describe(open, moduleName);

  for (int index = 0; index < open.system->getBookCount(); ++index) {
    const sword::VersificationMgr::Book* book = open.system->getBook(index);
    if (std::find_if(kOsisNames.begin(), kOsisNames.end(), [&](const char* name) {
          return std::strcmp(name, book->getOSISName()) == 0;
        }) == kOsisNames.end())
      text.leftOut.push_back(std::string(book->getLongName()) + " (" + book->getOSISName() +
                             "): not one of the 66 books");
  }

  for (int number = 1; number <= BookCount; ++number) {
    int index = 0;
    const sword::VersificationMgr::Book* book = SystemBook(*open.system, number, &index);
    const std::string name = ShortName(BookDisplayNames[number - 1]);
    if (!book) throw ToolError(moduleName + ": its versification " + text.versification + " has no " + name);
    ModuleBook& out = text.books.emplace_back(ModuleBook{number, {}});
    for (int chapter = 1; chapter <= book->getChapterMax(); ++chapter) {
      for (int verse = 1; verse <= book->getVerseMax(chapter); ++verse) {
        const std::string where = Reference(number, chapter, verse);
        SetVerse(open, index, chapter, verse);
        std::string plain = open.module->renderText().c_str();
        if (const size_t cut = open.repair->CutText())
          text.leftOut.push_back(where + ": the text after the end of the book (" + std::to_string(cut) +
                                 " bytes of the module) left out");
        if (IsBlank(plain)) {
          text.leftOut.push_back(where + ": no text in the module, no line written");
          continue;
        }
        if (!FitsTheBookFiles(number, chapter, verse)) {
          text.leftOut.push_back(where + ": a reference the book files cannot hold, left out");
          continue;
        }
        out.verses.push_back(ModuleVerse{chapter, verse, std::move(plain)});
      }
    }
    if (out.verses.empty())
      throw ToolError(moduleName + " has no text for " + name + "; the book files need all 66 books");
  }
  if (std::string report = open.repair->AddedWordsReport(); !report.empty()) text.repaired.push_back(report);
  return text;
}

}  // namespace sd::tools

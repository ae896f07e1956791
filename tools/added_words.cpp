#include "added_words.h"

#include <algorithm>
#include <vector>

#include "console/Utf8.h"

namespace sd::tools {
namespace {

constexpr std::string_view kOpening = "<transChange";
constexpr std::string_view kClosing = "</transChange>";
constexpr std::string_view kNote = "<note";
constexpr std::string_view kNoteEnd = "</note>";

// A letter of the text: an ASCII letter, or a letter beyond ASCII (Latin with its accents, Greek, Cyrillic ...;
// the signs × and ÷ are none).
bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000;
}

// The first character a reader sees at or after `at`: tags are passed over, notes (which the plain rendering
// leaves out) too. 0 when there is none.
char32_t VisibleAfter(std::string_view raw, size_t at) {
  while (at < raw.size()) {
    if (raw.substr(at, kNote.size()) == kNote) {
      const size_t end = raw.find(kNoteEnd, at);
      if (end == std::string_view::npos) return 0;
      at = end + kNoteEnd.size();
    } else if (raw[at] == '<') {
      const size_t end = raw.find('>', at);
      if (end == std::string_view::npos) return 0;
      at = end + 1;
    } else {
      const Utf8Character character = DecodeUtf8(raw.substr(at));
      return character.status == Utf8Character::Status::Valid ? character.codePoint : 0;
    }
  }
  return 0;
}

// The last character a reader sees before `at`, passing over tags and notes the same way.
char32_t VisibleBefore(std::string_view raw, size_t at) {
  while (at > 0) {
    if (raw[at - 1] == '>') {
      const size_t open = raw.rfind('<', at - 1);
      if (open == std::string_view::npos) return 0;
      if (raw.substr(open, kNoteEnd.size()) == kNoteEnd) {
        const size_t note = raw.rfind(kNote, open);
        if (note == std::string_view::npos) return 0;
        at = note;
      } else {
        at = open;
      }
      continue;
    }
    size_t start = at - 1;  // back to the first byte of the UTF-8 character
    while (start > 0 && (static_cast<unsigned char>(raw[start]) & 0xC0) == 0x80) --start;
    const Utf8Character character = DecodeUtf8(raw.substr(start, at - start));
    return character.status == Utf8Character::Status::Valid ? character.codePoint : 0;
  }
  return 0;
}

bool LettersMeet(std::string_view raw, size_t at) { return IsLetter(VisibleBefore(raw, at)) && IsLetter(VisibleAfter(raw, at)); }

// The Spanish object pronouns that follow a verb as part of it (dadme, sácalo, díjole, dánoslo, condenaros).
constexpr std::string_view kPronouns[] = {"me", "te", "se", "lo", "la", "le", "los", "las", "les", "nos", "os"};

// Words a pronoun stands after as a word of its own, before its verb ("no lo hizo", "y la declaró", "os lo
// hubiera dicho", "Jehová los acose"): the words that are no verbs among those the Reina-Valera puts an added
// pronoun behind, and the like. Behind any other word an added pronoun is an enclitic.
constexpr std::string_view kWordsBeforeAPronoun[] = {
    "no",    "y",     "e",     "ni",    "o",   "u",    "que",   "como",  "cuando", "cuanto", "cu\xC3\xA1nto",
    "si",    "ya",    "pues",  "porque", "quien", "mas", "me",   "te",    "se",     "nos",    "os",
    "le",    "les",   "lo",    "la",    "los", "las",  "yo",    "\xC3\xA9l", "ella", "ellos", "ellas",
    "dios",  "jehov\xC3\xA1", "josu\xC3\xA9", "gentes"};

// The word that ends right before `at` (a run of letters, tags passed over), in lower case where it is ASCII.
std::string WordBefore(std::string_view raw, size_t at) {
  std::string word;
  while (at > 0) {
    if (raw[at - 1] == '>') {
      const size_t open = raw.rfind('<', at - 1);
      if (open == std::string_view::npos) break;
      at = open;
      continue;
    }
    size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(raw[start]) & 0xC0) == 0x80) --start;
    const Utf8Character character = DecodeUtf8(raw.substr(start, at - start));
    if (character.status != Utf8Character::Status::Valid || !IsLetter(character.codePoint)) break;
    std::string piece(raw.substr(start, at - start));
    if (piece.size() == 1 && piece[0] >= 'A' && piece[0] <= 'Z') piece[0] = static_cast<char>(piece[0] + 32);
    word.insert(0, piece);
    at = start;
  }
  return word;
}

// An added pronoun right behind a verb, at the boundary before the opening tag at `at`: an enclitic.
bool EncliticAt(std::string_view raw, size_t at, AddedWordRules rules) {
  if (rules != AddedWordRules::Spanish || raw.substr(at, kOpening.size()) != kOpening) return false;
  const size_t contentStart = raw.find('>', at);
  const size_t contentEnd = raw.find(kClosing, at);
  if (contentStart == std::string_view::npos || contentEnd == std::string_view::npos || contentEnd < contentStart)
    return false;
  const std::string_view content = raw.substr(contentStart + 1, contentEnd - contentStart - 1);
  if (std::find(std::begin(kPronouns), std::end(kPronouns), content) == std::end(kPronouns)) return false;
  const std::string before = WordBefore(raw, at);
  return std::find(std::begin(kWordsBeforeAPronoun), std::end(kWordsBeforeAPronoun), before) ==
         std::end(kWordsBeforeAPronoun);
}

bool NeedsSpace(std::string_view raw, size_t at, AddedWordRules rules) {
  return LettersMeet(raw, at) && !EncliticAt(raw, at, rules);
}

// The boundaries of added words, in order: before every opening tag and after every closing one (a closing tag
// right before an opening one is one boundary).
std::vector<size_t> Boundaries(std::string_view raw) {
  std::vector<size_t> places;
  for (size_t at = raw.find(kOpening); at != std::string_view::npos; at = raw.find(kOpening, at + 1)) {
    const size_t next = at + kOpening.size();
    if (next < raw.size() && (raw[next] == ' ' || raw[next] == '>' || raw[next] == '/')) places.push_back(at);
  }
  for (size_t at = raw.find(kClosing); at != std::string_view::npos; at = raw.find(kClosing, at + 1))
    places.push_back(at + kClosing.size());
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

}  // namespace

AddedWordRules AddedWordRulesOf(std::string_view languageCode) {
  return languageCode == "es" ? AddedWordRules::Spanish : AddedWordRules::Plain;
}

std::string SpaceAddedWords(std::string raw, long& spaced, AddedWordRules rules) {
  std::string spacedRaw;
  size_t copied = 0;
  for (const size_t place : Boundaries(raw)) {
    if (!NeedsSpace(raw, place, rules)) continue;
    spacedRaw.append(raw, copied, place - copied).push_back(' ');
    copied = place;
    ++spaced;
  }
  if (spacedRaw.empty()) return raw;
  return spacedRaw.append(raw, copied, std::string::npos);
}

long AddedWordsTouchingWords(std::string_view raw, AddedWordRules rules) {
  long touching = 0;
  for (const size_t place : Boundaries(raw)) touching += NeedsSpace(raw, place, rules) ? 1 : 0;
  return touching;
}

}  // namespace sd::tools

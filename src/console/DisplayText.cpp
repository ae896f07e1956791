// Display width and NFC, from the Unicode character data of ICU.
#include "console/DisplayText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <string>

#include "console/Cp437.h"
#include "console/Utf8.h"

namespace sd {
namespace {

// Below U+0300 every character begins a normalisation segment and none combines with one before it.
constexpr char32_t FirstComposingCharacter = 0x300;
constexpr char32_t Delete = 0x7F;

// Variation selectors ask for text or emoji presentation, and terminals disagree on the width that gives a
// character; the cell keeps the character alone.
bool IsVariationSelector(char32_t c) { return c >= 0xFE00 && c <= 0xFE0F; }

const icu::Normalizer2* Nfc() {
  static const icu::Normalizer2* nfc = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? instance : nullptr;  // without ICU's data the text is shown as it came
  }();
  return nfc;
}

enum class Kind { Own, Mark, Format };

struct Classified {
  Kind kind;
  char32_t shown;  // for Own: what the cell shows
  int columns;
};

Classified Classify(char32_t c) {
  if (c < 0x20 || c == Delete) return {Kind::Own, Cp437Glyph(static_cast<std::uint8_t>(c)), 1};
  if (c < Delete) return {Kind::Own, c, 1};
  // C1 controls, unassigned characters, separators; C0 and DEL are the code page's above.
  if (!IsTypedCharacter(c)) return {Kind::Own, ReplacementCharacter, 1};
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
      return {Kind::Mark, c, 0};
    case U_FORMAT_CHAR:
      return {Kind::Format, c, 0};
    default:
      break;
  }
  const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return {Kind::Own, c, width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1};
}

// Groups the code points of normalised text into display characters.
class Grouping {
 public:
  explicit Grouping(std::vector<DisplayCharacter>& out) : out_(out) {}

  void add(char32_t c) {
    const Classified classified = Classify(c);
    if (classified.kind == Kind::Own || out_.empty()) {
      // With nothing before it to join, a mark is drawn on a dotted circle and a format character replaced.
      char32_t shown = classified.shown;
      if (classified.kind != Kind::Own) shown = classified.kind == Kind::Mark ? DottedCircle : ReplacementCharacter;
      out_.push_back({shown, {}, classified.kind == Kind::Own ? classified.columns : 1});
      marks_ = 0;
    }
    // Marks beyond the room of a cell, outside the Basic Multilingual Plane, or presentation selectors are
    // not drawn; the character they belong to still is.
    if (classified.kind == Kind::Mark && !IsVariationSelector(c) && c <= 0xFFFF && marks_ < MarksPerCell)
      out_.back().marks[marks_++] = static_cast<char16_t>(c);
  }

 private:
  std::vector<DisplayCharacter>& out_;
  int marks_ = 0;
};

}  // namespace

std::vector<DisplayCharacter> DisplayCharacters(std::string_view utf8) {
  std::vector<DisplayCharacter> characters;
  characters.reserve(utf8.size());
  Grouping grouping(characters);
  const icu::Normalizer2* nfc = Nfc();
  // One normalisation segment: a character that begins one and those that may combine with it. Plain text
  // flushes each character alone and never reaches ICU.
  std::u32string segment;
  bool segmentComposes = false;
  auto flush = [&] {
    icu::UnicodeString normal;
    UErrorCode status = U_ZERO_ERROR;
    if (segmentComposes && nfc != nullptr) {
      const icu::UnicodeString text = icu::UnicodeString::fromUTF32(
          reinterpret_cast<const UChar32*>(segment.data()), static_cast<int32_t>(segment.size()));
      normal = nfc->normalize(text, status);
    }
    if (segmentComposes && nfc != nullptr && U_SUCCESS(status)) {
      for (int32_t i = 0; i < normal.length(); i = normal.moveIndex32(i, 1))
        grouping.add(static_cast<char32_t>(normal.char32At(i)));
    } else {
      for (const char32_t c : segment) grouping.add(c);
    }
    segment.clear();
    segmentComposes = false;
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character decoded = DecodeUtf8(utf8.substr(at));
    char32_t c = ReplacementCharacter;
    if (decoded.status == Utf8Character::Status::Valid) c = decoded.codePoint;
    // A character cut off by the end of the text is one replacement for all its bytes.
    at += decoded.status == Utf8Character::Status::Incomplete ? utf8.size() - at : decoded.length;
    if (c < FirstComposingCharacter || nfc == nullptr || nfc->hasBoundaryBefore(static_cast<UChar32>(c))) flush();
    segment.push_back(c);
    if (c >= FirstComposingCharacter) segmentComposes = true;
  }
  flush();
  return characters;
}

int CodePointColumns(char32_t c) {
  const Classified classified = Classify(c);
  return classified.kind == Kind::Own ? classified.columns : 0;
}

bool IsTypedCharacter(char32_t c) {
  if (c < 0x20 || c == Delete) return false;
  if (c < Delete) return true;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UNASSIGNED:
    case U_CONTROL_CHAR:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return c <= 0x10FFFF;
  }
}

bool JoinsCharacterBefore(char32_t c) {
  if (c < Delete || !IsTypedCharacter(c)) return false;
  const Kind kind = Classify(c).kind;
  return kind == Kind::Mark || kind == Kind::Format;
}

std::string NfcText(std::string_view utf8) {
  const icu::Normalizer2* nfc = Nfc();
  // Only whole UTF-8 is normalised: ICU would turn broken bytes into U+FFFD, and they are not this text's to change.
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character decoded = DecodeUtf8(utf8.substr(at));
    if (decoded.status != Utf8Character::Status::Valid) return std::string(utf8);
    at += decoded.length;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  if (nfc == nullptr || nfc->isNormalized(text, status) || U_FAILURE(status)) return std::string(utf8);
  const icu::UnicodeString normal = nfc->normalize(text, status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  normal.toUTF8String(out);
  return out;
}

int DisplayColumns(std::string_view utf8) {
  int columns = 0;
  for (const DisplayCharacter& character : DisplayCharacters(utf8)) columns += character.columns;
  return columns;
}

}  // namespace sd

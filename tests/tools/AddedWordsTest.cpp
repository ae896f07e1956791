// Added words of a module's markup (OSIS transChange) kept apart from the words they touch, on the entries of
// the Reina-Valera where they ran together and on the markup around them.
#include "tools/added_words.h"

#include <gtest/gtest.h>

#include <string>

namespace sd::tools {
namespace {

// The entry as a reader sees it: tags and notes left out, as the library's plain rendering leaves them out.
std::string Visible(const std::string& raw) {
  std::string text;
  for (size_t at = 0; at < raw.size();) {
    if (raw.compare(at, 5, "<note") == 0) {
      at = raw.find("</note>", at) + 7;
    } else if (raw[at] == '<') {
      at = raw.find('>', at) + 1;
    } else {
      text += raw[at++];
    }
  }
  return text;
}

TEST(AddedWords, ASpaceGoesWhereALetterWouldTouchALetterButEncliticsStayJoined) {
  const std::string added = "<transChange type=\"added\">";
  const struct {
    std::string raw;
    std::string visible;  // after the repair
    long spaces;
    AddedWordRules rules = AddedWordRules::Plain;
  } cases[] = {
      // Genesis 2:12, Revelation 1:4, Psalm 136:1 of the Reina-Valera, as the module holds them.
      {"<w lemma=\"strong:H8033\">hay all\xC3\xAD</w>" + added + "tambi\xC3\xA9n</transChange><w lemma=\"strong:H0916\">"
       "bdelio</w> <w>y piedra</w>",
       "hay all\xC3\xAD tambi\xC3\xA9n bdelio y piedra", 2},
      {"<w lemma=\"strong:G5485\">Gracia</w>" + added + "sea</transChange><w lemma=\"strong:G5213\">con vosotros</w>,",
       "Gracia sea con vosotros,", 2},
      {"<w>para siempre</w>" + added + "es</transChange><w>su misericordia</w>.",
       "para siempre es su misericordia.", 2},
      // Only the side that touches a letter: punctuation and spaces stand already.
      {"<w>con su vida</w>, " + added + "que es</transChange><w>su sangre</w>", "con su vida, que es su sangre", 1},
      {"<w>and</w> " + added + "was</transChange> <w>good</w>", "and was good", 0},
      {"(" + added + "\xC3\x89l</transChange>)", "(\xC3\x89l)", 0},
      // A note between the word and the added one is left out by the rendering: the letters still meet.
      {"word<note type=\"x\">1</note>" + added + "more</transChange>", "word more", 1},
      // Digits are no letters; an added word next to another is one boundary.
      {"3" + added + "x</transChange>" + added + "y</transChange>z", "3x y z", 2},
      {"no added words here", "no added words here", 0},
      // Spanish: an added pronoun behind a verb is its enclitic; behind a word that is no verb it is a word.
      {"<w>Dad</w>" + added + "me</transChange> de entre vosotros", "Dadme de entre vosotros", 0,
       AddedWordRules::Spanish},
      {"<w>s\xC3\xA1" "ca</w>" + added + "lo</transChange> <w>de</w>", "s\xC3\xA1" "calo de", 0, AddedWordRules::Spanish},
      {"<w>y d\xC3\xADjo</w>" + added + "le</transChange><w>Dios</w>:", "y d\xC3\xADjole Dios:", 1,
       AddedWordRules::Spanish},
      {"<w>Y no</w>" + added + "lo</transChange><w>hizo saber</w>", "Y no lo hizo saber", 2, AddedWordRules::Spanish},
      {"<w>Josu\xC3\xA9</w>" + added + "los</transChange> circuncid\xC3\xB3", "Josu\xC3\xA9 los circuncid\xC3\xB3", 1,
       AddedWordRules::Spanish},
      {"<w>hay all\xC3\xAD</w>" + added + "tambi\xC3\xA9n</transChange><w>bdelio</w>", "hay all\xC3\xAD tambi\xC3\xA9n bdelio", 2,
       AddedWordRules::Spanish},
      {"<w>Dad</w>" + added + "me</transChange> more", "Dad me more", 1},  // no enclitics outside Spanish
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(AddedWordsTouchingWords(c.raw, c.rules), c.spaces);
    long spaced = 0;
    const std::string repaired = SpaceAddedWords(c.raw, spaced, c.rules);
    EXPECT_EQ(spaced, c.spaces);
    EXPECT_EQ(Visible(repaired), c.visible);
    EXPECT_EQ(AddedWordsTouchingWords(repaired, c.rules), 0);
  }
}

}  // namespace
}  // namespace sd::tools

// Words a translation marks as added (OSIS <transChange>, the words a translator supplied) often stand right
// against their neighbours in the module's markup, with no space between the tags: "allí<transChange
// type="added">también</transChange>bdelio". With the markup stripped the words would run together. At such a
// boundary a letter never touches a letter: a space goes where the printed text has one. The one exception is
// Spanish: an added object pronoun right behind a verb is the verb's enclitic ("Dad<transChange>me</transChange>"
// is "Dadme", "sáca" and "lo" are "sácalo") and stays joined to it.
#pragma once

#include <string>
#include <string_view>

namespace sd::tools {

// How the added words of a module's language join their neighbours.
enum class AddedWordRules { Plain, Spanish };
AddedWordRules AddedWordRulesOf(std::string_view languageCode);

// The raw entry with a space at every boundary of an added word where a letter would touch a letter, but where
// an enclitic joins its verb; `spaced` is increased by the number of spaces put in.
std::string SpaceAddedWords(std::string raw, long& spaced, AddedWordRules rules = AddedWordRules::Plain);

// The boundaries of added words in a raw entry where a letter touches a letter once the markup is stripped,
// enclitics joined to their verbs not counted.
long AddedWordsTouchingWords(std::string_view raw, AddedWordRules rules = AddedWordRules::Plain);

}  // namespace sd::tools

// "SEARCH.CFG": two CR LF lines in print zones of 14 columns (the colour scheme and the external command;
// case mode, sound, search display and the printer port), written by one routine and read as free-format
// list input.
#pragma once

#include <string>
#include <string_view>

#include "common/Settings.h"

namespace sd {

inline constexpr const char* ConfigFileName = "SEARCH.CFG";

// The file keeps its texts (the external command, the printer port) in code page 437, and the program in
// UTF-8: a character the code page lacks cannot be stored, and the fields for those texts refuse it.
bool ConfigTextTakes(char32_t c);

// The file's bytes for these settings.
std::string FormatConfig(const StoredSettings& settings);

// "SEARCH.CFG" in the working directory (whatever drive C stands for), under the case of its name that exists
// there ("search.cfg"), else as "SEARCH.CFG". It is read from and written to this one place.
std::string ConfigFilePath();

// Writes the file. Once this run has read or saved it, the file is read again first and only the settings
// this run changed since are replaced in it (another instance's choices stay); a missing or short file is
// written complete with this run's settings. The old file is replaced only by a complete new one, so a full
// disk leaves it as it was; a failure raises its failure number. The settings remember what was saved.
void SaveSettings(Settings& settings);

// Reads the settings from file bytes into `settings`, field by field in file order, the texts turned into UTF-8. Running out of data (or a
// line ending where its text should stand) raises failure 62 with the fields read so far kept. Returns false
// when a value had to be replaced by its default (not a number, out of range, an over-long text), so the caller
// rewrites the file.
bool ParseConfig(std::string_view bytes, StoredSettings& settings);

// Reads the file with ParseConfig, rewriting it when a value was replaced, and remembers the settings read.
// Returns false, reading nothing, when there is no regular file of the name that can be opened for reading
// (the first run).
bool ReadConfigFile(Settings& settings);

// "SEARCH.OPT", beside "SEARCH.CFG": how the searches compare beyond the case mode, which the DOS file has no
// place for. Lines of "name value" ending in CR LF: "accents keep" or "accents ignore", "whole-words off" or
// "whole-words on". A missing file, an unknown line or value is the default (both off).
inline constexpr const char* SearchOptionsFileName = "SEARCH.OPT";
std::string FormatSearchOptions(const SearchMatching& matching);
SearchMatching ParseSearchOptions(std::string_view bytes);
std::string SearchOptionsFilePath();
// Reads the file into the settings (nothing changes when it is missing).
void ReadSearchOptionsFile(Settings& settings);
// Sets one option in the settings and saves it: the file is read again and only that option replaced, so the
// other one stays as another instance may have saved it.
void SaveSearchOption(Settings& settings, bool SearchMatching::*option, bool value);

}  // namespace sd

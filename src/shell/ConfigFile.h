// "SEARCH.CFG": two CR LF lines in print zones of 14 columns (the colour scheme and the external command;
// case mode, sound, search display and the printer port), written by one routine and read as free-format
// list input.
#pragma once

#include <string>
#include <string_view>

#include "shell/Settings.h"

namespace sd {

inline constexpr const char* ConfigFileName = "SEARCH.CFG";

// The file's bytes for these settings.
std::string FormatConfig(const Settings& settings);

// Writes "SEARCH.CFG" in the working directory. The old file is replaced only by a complete new one; a
// failure raises its failure number.
void SaveSettings(const Settings& settings);

// Reads the settings from file bytes into `settings`, field by field in file order. Running out of data
// raises failure 62 with the fields read so far kept. Returns false when a value had to be replaced by its
// default (not a number, out of range, an over-long text), so the caller rewrites the file.
bool ParseConfig(std::string_view bytes, Settings& settings);

// Reads "SEARCH.CFG" from the working directory with ParseConfig, rewriting it when a value was replaced.
void ReadConfigFile(Settings& settings);

}  // namespace sd

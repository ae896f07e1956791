// The settings of a run: the colour scheme and its roles, the four ready-made schemes, and the options kept
// in "SEARCH.CFG" or chosen in the menus.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace sd {

struct ColourScheme {
  int MenuFg = 7;
  int MenuBg = 0;
  int Window1Fg = 15;
  int Window1Bg = 0;
  int Window2Fg = 2;
  int Window2Bg = 0;
  int FirstLetterFg = 10;
  int PatternFg = 8;
  int PatternBg = 0;
  int PatternChar = 219;

  static constexpr int FieldCount = 10;
  // The fields in their stored order, for the configuration file and the colour menu.
  int& field(int index);
  int field(int index) const;
  bool operator==(const ColourScheme&) const = default;
};

// Schemes 1-4 ("Mono Screen", "Color Screen 1", "Color Screen 2", "Color Screen 3"); index 0 is scheme 1.
extern const std::array<ColourScheme, 4> BuiltInSchemes;
const ColourScheme& BuiltInScheme(int schemeNumber);

enum CaseMode : int { CaseSensitive = 1, CaseUpper = 2, CaseLower = 3, CaseMixed = 4 };

// The settings "SEARCH.CFG" keeps.
struct StoredSettings {
  ColourScheme colours = BuiltInSchemes[0];
  std::string externalCommand = "Custom";
  int caseMode = CaseMixed;
  int sound = 1;          // 1 on; 0 (menu toggle) or 2 (start-up dialog) off
  int searchDisplay = 0;  // 0 on, 1 off
  std::string printerPort = "LPT1";
  bool operator==(const StoredSettings&) const = default;
};

// How a search compares beyond its case mode, kept in a settings file of its own beside "SEARCH.CFG". Both off:
// the searches as they always were.
struct SearchMatching {
  bool accentsIgnored = false;  // letters match whatever accents they carry (jesus finds Jesús)
  bool wholeWords = false;      // a "*" at either end of an alternative also matches a sign, the verse's start and end
  bool operator==(const SearchMatching&) const = default;
};

struct Settings : StoredSettings {
  SearchMatching matching;
  int schemeNumber = 1;
  std::string dataDrive = "C:";
  int dataDriveLetter = 'C';
  // The drive ("E:") whose verse of the same reference follows every verse a search finds; in a batch search
  // the directory ("/path/") of its book files. Empty: no compare, the results as they always were.
  std::string compareDrive;
  std::string currentDrive = "C:";
  std::string startFlag;
  // The stored settings as this run last read or saved them; none before the file was read. A save writes only
  // those that differ from these (the ones this run changed) and keeps the file's others, which another
  // instance in the same desk may have saved meanwhile.
  std::optional<StoredSettings> asReadOrSaved;

  bool soundOn() const { return sound == 1; }
};

}  // namespace sd

// Small SWORD modules the tests build themselves with the SWORD tools (imp2vs, Debian package libsword-utils),
// in scripts the installed modules lack, and their import with the built importer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"

namespace sd::test {

struct FixtureVerse {
  int book;  // 1-66
  int chapter;
  int verse;
  std::string text;  // UTF-8
};

struct FixtureModule {
  std::string name;          // the module's name: "grcFixture"
  std::string abbreviation;  // its short name: "GRC"
  std::string language;      // its language code: "grc", "ru", "zh_CN"
  std::vector<FixtureVerse> verses;
  std::string filler;  // verse 1:1 of every book the verses leave out: the importer needs all 66
};

// A Greek, a Russian and a Chinese module of a few verses in a few books.
FixtureModule GreekFixture();
FixtureModule RussianFixture();
FixtureModule ChineseFixture();

// Builds the module into the SWORD library directory `library` (mods.d/ and modules/, created when missing;
// the system's locales linked in). nullopt when it is built, else why not (imp2vs missing, or its message).
std::optional<std::string> BuildSwordModule(const FixtureModule& module, const std::filesystem::path& library);

// The module built into `root`/sword and imported into `root`/ABBREVIATION, the directory returned; nullopt with
// `why` set when it cannot be built here. An import that fails fails the test.
std::optional<std::filesystem::path> ImportedFixture(const FixtureModule& module, const std::filesystem::path& root,
                                                     std::string& why);

// Runs the built importer on the module of the library, into `directory`.
ProcessRun ImportFromLibrary(const std::string& moduleName, const std::filesystem::path& library,
                             const std::filesystem::path& directory);

}  // namespace sd::test

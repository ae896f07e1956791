// Building small SWORD modules with imp2vs.
#include "harness/SwordModules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "common/BookTable.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {

namespace fs = std::filesystem;

namespace {

// Turns the verses of a fixture into a SWORD module and then into an imported text. A verse list
// becomes an import file and a configuration file in a library directory, imp2vs builds the
// module's data from them, and the importer is run with SWORD_PATH set to that library. The
// module's name ties the steps together: it is the section name, the data directory and the
// importer's argument. This path is where the system's locales are linked from.
constexpr const char* SystemLocales = "/usr/share/sword/locales.d";

// DataPath is relative to the library's root and has to name the directory BuildSwordModule gives
// imp2vs: for grcFixture both are modules/texts/rawtext/grcFixture.
std::string ConfFor(const FixtureModule& module) {
  return "[" + module.name + "]\nDataPath=./modules/texts/rawtext/" + module.name +
         "/\nModDrv=RawText\nSourceType=Plain\nEncoding=UTF-8\nVersification=KJV\nLang=" + module.language +
         "\nAbbreviation=" + module.abbreviation + "\nDescription=" + module.name + " test fixture\nVersion=1.0\n";
}

}  // namespace

// θεός, Θεός and ΘΕΟΣ (one word in three cases, with its final ς), and λόγος.
FixtureModule GreekFixture() {
  return {"grcFixture", "GRCFIX", "grc",
          {{43, 1, 1, "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2, \u03BA\u03B1\u1F76 "
                      "\u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2 \u1F26\u03BD \u03C0\u03C1\u1F78\u03C2 \u03C4\u1F78\u03BD "
                      "\u03B8\u03B5\u03CC\u03BD, \u03BA\u03B1\u1F76 \u03B8\u03B5\u1F78\u03C2 \u1F26\u03BD \u1F41 "
                      "\u03BB\u03CC\u03B3\u03BF\u03C2."},
           {43, 3, 16, "\u039F\u1F55\u03C4\u03C9\u03C2 \u03B3\u1F70\u03C1 \u1F20\u03B3\u03AC\u03C0\u03B7\u03C3\u03B5\u03BD "
                       "\u1F41 \u0398\u03B5\u03CC\u03C2 \u03C4\u1F78\u03BD \u03BA\u03CC\u03C3\u03BC\u03BF\u03BD."},
           {62, 4, 8, "\u1F41 \u0398\u0395\u039F\u03A3 \u1F00\u03B3\u03AC\u03C0\u03B7 \u1F10\u03C3\u03C4\u03AF\u03BD."},
           {1, 1, 1, "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F10\u03C0\u03BF\u03AF\u03B7\u03C3\u03B5\u03BD \u1F41 "
                     "\u03B8\u03B5\u03CC\u03C2 \u03C4\u1F78\u03BD \u03BF\u1F50\u03C1\u03B1\u03BD\u1F78\u03BD."}},
          "\u03BB\u03CC\u03B3\u03BF\u03C2"};
}

// Only Genesis and John have verses here, so the other 64 books each get the filler as their 1:1.
FixtureModule RussianFixture() {
  return {"rusFixture", "RUSFIX", "ru",
          {{1, 1, 1, "\u0412 \u043D\u0430\u0447\u0430\u043B\u0435 \u0441\u043E\u0442\u0432\u043E\u0440\u0438\u043B "
                     "\u0411\u043E\u0433 \u043D\u0435\u0431\u043E \u0438 \u0437\u0435\u043C\u043B\u044E."},
           {43, 3, 16, "\u0418\u0431\u043E \u0442\u0430\u043A \u0432\u043E\u0437\u043B\u044E\u0431\u0438\u043B "
                       "\u0411\u043E\u0433 \u043C\u0438\u0440."}},
          "\u0421\u043B\u043E\u0432\u043E"};
}

// The filler is a word that John 1:1 below also holds, three times, so it stands in 65 of the 66
// books.
FixtureModule ChineseFixture() {
  // John 3:16 is longer than a line of the result screen: it wraps by display width.
  return {"chiFixture", "CHIFIX", "zh_CN",
          {{1, 1, 1, "\u8D77\u521D\uFF0C\u795E\u521B\u9020\u5929\u5730\u3002"},
           {43, 1, 1, "\u592A\u521D\u6709\u9053\uFF0C\u9053\u4E0E\u795E\u540C\u5728\uFF0C\u9053\u5C31\u662F\u795E\u3002"},
           {43, 3, 16, "\u795E\u7231\u4E16\u4EBA\uFF0C\u751A\u81F3\u5C06\u4ED6\u7684\u72EC\u751F\u5B50\u8D50\u7ED9\u4ED6\u4EEC\uFF0C"
                       "\u53EB\u4E00\u5207\u4FE1\u4ED6\u7684\uFF0C\u4E0D\u81F3\u706D\u4EA1\uFF0C\u53CD\u5F97\u6C38\u751F\u3002"
                       "\u795E\u7231\u4E16\u4EBA\uFF0C\u751A\u81F3\u5C06\u4ED6\u7684\u72EC\u751F\u5B50\u8D50\u7ED9\u4ED6\u4EEC\u3002"}},
          "\u9053"};
}

std::optional<std::string> BuildSwordModule(const FixtureModule& module, const fs::path& library) {
  std::error_code error;
  fs::create_directories(library / "mods.d", error);
  const fs::path data = library / "modules" / "texts" / "rawtext" / module.name;
  fs::create_directories(data, error);
  if (error) return "cannot create " + data.string() + ": " + error.message();
  // Linked once: a second module built into the same library finds the link in place. A failure to
  // link is not reported, and the build goes on without the locales.
  if (!fs::exists(library / "locales.d") && fs::is_directory(SystemLocales))
    fs::create_directory_symlink(SystemLocales, library / "locales.d", error);
  // The import file: "$$$Book C:V" and the verse's text, the filler for every book the verses leave out.
  std::string imp;
  // Going by book number puts the file in book order however the fixture lists its verses: the
  // Greek one names Genesis last, yet it is written first. Within a book the fixture's own order
  // stays.
  for (int book = 1; book <= BookCount; ++book) {
    bool given = false;
    for (const FixtureVerse& verse : module.verses) {
      if (verse.book != book) continue;
      imp += "$$$" + ShortName(BookDisplayNames[book - 1]) + " " + std::to_string(verse.chapter) + ":" +
             std::to_string(verse.verse) + "\n" + verse.text + "\n";
      given = true;
    }
    // One verse anywhere in a book is enough to keep the filler out: the Russian John has 3:16 and
    // no 1:1.
    if (!given) imp += "$$$" + ShortName(BookDisplayNames[book - 1]) + " 1:1\n" + module.filler + "\n";
  }
  const fs::path impFile = library / (module.name + ".imp");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before imp2vs reads it. A named stream would have to be closed first.
  std::ofstream(impFile, std::ios::binary) << imp;
  std::ofstream(library / "mods.d" / (module.name + ".conf"), std::ios::binary) << ConfFor(module);
  // With the error output merged in, run.out carries what imp2vs complained of into the message
  // below.
  const ProcessRun run = RunProcess("imp2vs", {impFile.string(), "-o", data.string()}, {.mergeErrors = true});
  if (run.status == 127) return std::string("imp2vs is not installed (Debian package libsword-utils)");
  if (run.status != 0) return "imp2vs failed: " + run.out;
  return std::nullopt;
}

// Fixtures can share a root: they meet in one library, but each has its own data, configuration
// file and import directory, such as GRCFIX. `why` is left untouched on success.
std::optional<fs::path> ImportedFixture(const FixtureModule& module, const fs::path& root, std::string& why) {
  const fs::path library = root / "sword";
  if (const std::optional<std::string> failed = BuildSwordModule(module, library)) {
    why = *failed;
    return std::nullopt;
  }
  const fs::path directory = root / module.abbreviation;
  const ProcessRun run = ImportFromLibrary(module.name, library, directory);
  // This check does not end the function: after a failed import the test is marked failed, but the
  // caller still gets the directory and may find it incomplete.
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  return directory;
}

ProcessRun ImportFromLibrary(const std::string& moduleName, const fs::path& library, const fs::path& directory) {
  // The guard outlives the call in the return statement, so the variable is set for the whole run
  // and put back only afterwards.
  const ScopedEnvironment swordPath("SWORD_PATH", library.string());
  return RunProcess(SCROLLDESK_IMPORTER, {"--sword", moduleName, directory.string()});
}

}  // namespace sd::test

// The folders of src/ are layers, lowest first: services, console, common, then search and editor side by
// side, and shell on top. A file includes its own folder and the folders below it, never one above, and
// search/ and editor/ never include each other; src/main.cpp, the program's entry, may include anything.
// The check reads every include line of the source tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/Harness.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string_view folder;
  int level;
};
constexpr Layer Layers[] = {{"services", 0}, {"console", 1}, {"common", 2}, {"search", 3}, {"editor", 3}, {"shell", 4}};

std::optional<int> LevelOf(const std::string& folder) {
  for (const Layer& layer : Layers)
    if (layer.folder == folder) return layer.level;
  return std::nullopt;
}

// The folder of a path inside src/, or empty for a file of src/ itself.
std::string FolderOf(const fs::path& insideSource) {
  const auto first = insideSource.begin();
  return std::next(first) == insideSource.end() ? std::string() : first->string();
}

// The file an include names, as a path inside src/: beside the including file first, then from src/ (the
// include directory). Nullopt when it is neither, as for a system header.
std::optional<fs::path> Resolve(const fs::path& source, const fs::path& including, const std::string& target) {
  for (const fs::path& base : {including.parent_path(), source}) {
    const fs::path candidate = (base / target).lexically_normal();
    const fs::path inside = candidate.lexically_relative(source);
    if (!inside.empty() && *inside.begin() != ".." && fs::is_regular_file(candidate)) return inside;
  }
  return std::nullopt;
}

struct IncludeLine {
  bool quoted;         // "name" rather than <name>
  std::string target;  // the name between the quotes or brackets
};

// The include a line of source holds: "#include", blanks allowed around the "#", then the name.
std::optional<IncludeLine> IncludeIn(std::string_view line) {
  const auto skipBlanks = [&line] { line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size())); };
  skipBlanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skipBlanks();
  if (line.empty() || (line[0] != '"' && line[0] != '<')) return std::nullopt;
  const char close = line[0] == '"' ? '"' : '>';
  const std::size_t end = line.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return IncludeLine{close == '"', std::string(line.substr(1, end - 1))};
}

// Every include of a file of src/ that breaks the layering, as "file:line: what".
std::vector<std::string> LayeringFaults(const fs::path& source) {
  std::vector<std::string> faults;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    const fs::path file = entry.path().lexically_relative(source);
    const std::string folder = FolderOf(file);
    if (folder.empty()) continue;  // main.cpp
    const std::optional<int> level = LevelOf(folder);
    if (!level) {
      faults.push_back(file.string() + ": the folder " + folder + " has no layer");
      continue;
    }
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::optional<IncludeLine> include = IncludeIn(line);
      if (!include) continue;
      const std::string where = file.string() + ":" + std::to_string(number) + ": includes " + include->target;
      const std::optional<fs::path> target = Resolve(source, entry.path(), include->target);
      if (!target) {
        if (include->quoted) faults.push_back(where + ", which is not in src/");
        continue;
      }
      const std::string targetFolder = FolderOf(*target);
      if (targetFolder == folder) continue;
      const std::optional<int> targetLevel = targetFolder.empty() ? std::nullopt : LevelOf(targetFolder);
      if (!targetLevel || *targetLevel > *level)
        faults.push_back(where + ", above " + folder + "/");
      else if (*targetLevel == *level)
        faults.push_back(where + ": " + folder + "/ and " + targetFolder + "/ never include each other");
    }
  }
  std::sort(faults.begin(), faults.end());
  return faults;
}

std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

TEST(SourceLayers, NoFileIncludesAFolderAboveItsOwn) {
  const std::vector<std::string> faults = LayeringFaults(fs::path(SCROLLDESK_SOURCE_DIR) / "src");
  EXPECT_TRUE(faults.empty()) << Listed(faults);
}

// The check itself, on a small tree: which includes it lets pass and which it reports.
TEST(SourceLayers, TheCheckTellsEachKindOfWrongInclude) {
  const struct {
    const char* file;
    const char* include;
    bool fault;
  } cases[] = {
      {"console/A.cpp", "#include \"services/Base.h\"", false},
      {"console/A.cpp", "#include \"console/Same.h\"", false},
      {"console/A.cpp", "#include \"Same.h\"", false},
      {"shell/A.cpp", "#include \"editor/Side.h\"", false},
      {"shell/A.cpp", "  #  include <search/Other.h>", false},
      {"editor/A.cpp", "#include <vector>", false},
      {"main.cpp", "#include \"shell/Top.h\"", false},
      {"services/A.cpp", "#include \"console/Same.h\"", true},
      {"console/A.h", "#include \"common/Above.h\"", true},
      {"common/A.cpp", "#include \"shell/Top.h\"", true},
      {"search/A.cpp", "#include \"editor/Side.h\"", true},
      {"editor/A.cpp", "#include <search/Other.h>", true},
      {"console/A.cpp", "#include \"../shell/Top.h\"", true},
      {"console/A.cpp", "#include \"harness/Harness.h\"", true},
      {"console/A.cpp", "#include \"main.cpp\"", true},
      {"widgets/A.cpp", "#include \"services/Base.h\"", true},
  };
  const char* const headers[] = {"services/Base.h", "console/Same.h", "common/Above.h", "search/Other.h",
                                 "editor/Side.h",   "shell/Top.h",    "main.cpp"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.include);
    ScratchDirectory directory;
    for (const char* header : headers) {
      fs::create_directories(fs::path(header).parent_path().empty() ? "." : fs::path(header).parent_path());
      WriteFile(header, "// a header\n");
    }
    if (const fs::path parent = fs::path(c.file).parent_path(); !parent.empty()) fs::create_directories(parent);
    WriteFile(c.file, std::string("// a file\n") + c.include + "\n");
    const std::vector<std::string> faults = LayeringFaults(directory.path());
    EXPECT_EQ(!faults.empty(), c.fault) << Listed(faults);
  }
}

}  // namespace
}  // namespace sd::test

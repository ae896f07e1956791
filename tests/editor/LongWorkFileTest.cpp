// A work file longer than the editor's 4000 lines, made by a real search ("LORD" over 1-66, case sensitive:
// 5,621 verses in 15,198 lines, each fitting the field): it loads its first 4000 lines, pages from end to
// end, finds its last line, and saves back as exactly the file, the lines not loaded written back behind.
#include <cstdio>
#include <cstdlib>

#include "editor/EditorFixture.h"
#include "editor/LineField.h"
#include "harness/RealText.h"
#include "search/BatchRuns.h"
#include "search/BatchSearch.h"

namespace sd::test {
namespace {

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

TEST_F(EditorTest, AWorkFileOfMoreThan4000LinesLoadsPagesFindsAndSavesWhole) {
  if (!PutRealTextInto(harness.directory.path())) GTEST_SKIP() << "the real text is not available";
  const BatchArguments arguments = ParseBatchArguments({"1-66", "LORD", "--case", "1"});
  ASSERT_TRUE(arguments.request) << arguments.error;
  const auto [status, workFile] =
      Captured([&](std::FILE* out) { return RunBatchSearch(*arguments.request, out, stderr); });
  ASSERT_EQ(status, BatchDone);
  WriteFile("LORD.TXT", workFile);
  const std::vector<std::string> lines = CrLfLines(workFile);
  ASSERT_GT(lines.size(), 4000u);
  for (const std::string& line : lines) ASSERT_LE(line.size(), 78u) << "every line fits the field: " << line;

  harness.terminal.recordScreensAtKeys = true;
  Document({});
  Run(Keys().press(dos::F8).type("LORD.TXT\r"));
  ASSERT_EQ(editor.EndLine, 4001);

  Run(Keys().press(dos::CtrlPgDn));
  EXPECT_EQ(editor.CurrentLine, 4001 - 22);
  EXPECT_EQ(ShownText(24, 2, static_cast<int>(lines[3999].size())), lines[3999]);  // line 4000 on row 24
  Run(Keys().press(dos::CtrlPgUp));
  EXPECT_EQ(editor.CurrentLine, 1);
  EXPECT_EQ(ShownText(3, 2, static_cast<int>(lines[0].size())), lines[0]);

  // Find the last line: it comes to row 3; line 4000 has no line after it, so editing goes on at the match.
  const std::string last = lines[3999].substr(0, 60);
  Run(Keys().press(dos::F2).type(last + "\r"));
  EXPECT_EQ(editor.CurrentLine, 4000);
  EXPECT_EQ(ShownText(3, 2, static_cast<int>(lines[3999].size())), lines[3999]);

  Run(Keys().press(dos::F10).press(ClearFieldKey).type("COPY.TXT\r"));
  EXPECT_EQ(ReadFile("COPY.TXT"), workFile);
}

}  // namespace
}  // namespace sd::test

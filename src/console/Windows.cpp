// Framed windows with titles and shadows, whole-screen snapshots and rectangle scrolling, written straight
// into the screen model's cells (no cursor movement, current colours untouched).
#include "console/Windows.h"

#include <algorithm>
#include <array>

#include "console/Console.h"

namespace sd {

namespace {

struct FrameCharacters {
  std::uint8_t topLeft, top, topRight, side, bottomLeft, bottom, bottomRight;
};

// One entry per FrameStyle, in its order.
constexpr std::array<FrameCharacters, 5> FrameTable{{
    {' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {218, 196, 191, 179, 192, 196, 217},
    {201, 205, 187, 186, 200, 205, 188},
    {214, 196, 183, 186, 211, 196, 189},
    {213, 205, 184, 179, 212, 205, 190},
}};

const FrameCharacters& FrameFor(FrameStyle style) {
  return FrameTable[std::min(static_cast<std::size_t>(style), FrameTable.size() - 1)];
}

void PutLine(Screen& screen, int row, int column, const std::string& cells, std::uint8_t attr) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    screen.put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(cells[i]), attr);
}

void PutShadow(Screen& screen, int row, int column, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) screen.put(row, column + i, ' ', attr);
}

}  // namespace

void DrawWindow(const Rectangle& interior, const WindowStyle& style, std::string_view title) {
  Screen& screen = TheScreen();
  const auto [left, top, right, bottom] = interior;
  const int width = right - left + 1;
  if (width < 0) return;
  const FrameCharacters& frame = FrameFor(style.frame);
  const std::uint8_t attr = MakeAttribute(style.foreground, style.background);

  std::string topLine(width + 2, static_cast<char>(frame.top));
  topLine.front() = static_cast<char>(frame.topLeft);
  topLine.back() = static_cast<char>(frame.topRight);
  std::string middleLine(width + 2, ' ');
  middleLine.front() = middleLine.back() = static_cast<char>(frame.side);
  std::string bottomLine(width + 2, static_cast<char>(frame.bottom));
  bottomLine.front() = static_cast<char>(frame.bottomLeft);
  bottomLine.back() = static_cast<char>(frame.bottomRight);

  // A title is shown whole, right after the top-left corner, or not at all.
  if (!title.empty() && static_cast<int>(title.size()) + 2 < width)
    topLine.replace(1, title.size() + 2, "[" + std::string(title) + "]");

  const bool shadow = style.options == WindowOptions::Shadowed;
  const std::uint8_t shadowAttr = MakeAttribute(style.foreground & 15, 0);
  PutLine(screen, top - 1, left - 1, topLine, attr);
  for (int row = top; row <= bottom + 1; ++row) {
    if (shadow) PutShadow(screen, row, left - 3, 2, shadowAttr);
    PutLine(screen, row, left - 1, row <= bottom ? middleLine : bottomLine, attr);
  }
  if (shadow) PutShadow(screen, bottom + 2, left - 3, width + 2, shadowAttr);
}

void SaveScreen(ScreenBuffer& buffer) { buffer = TheScreen().image; }

void RestoreScreen(const ScreenBuffer& buffer) { TheScreen().image = buffer; }

namespace {

// Moves the rows of the rectangle by `lines`, up or down, filling freed rows with blanks in the attribute the
// rectangle's top-left cell had before; a count of 0 (or more than its height) blanks the whole rectangle.
void ScrollRectangle(int left, int top, int right, int bottom, int lines, bool up) {
  Screen& screen = TheScreen();
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, ScreenColumns);
  bottom = std::min(bottom, ScreenRows);
  if (left > right || top > bottom) return;
  const std::uint8_t fill = screen.attribute(top, left);
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  auto copyRow = [&](int from, int to) { screen.copyCells(from, to, left, right); };
  auto blankRow = [&](int row) {
    for (int column = left; column <= right; ++column) screen.put(row, column, ' ', fill);
  };
  if (up) {
    for (int row = top; row + lines <= bottom; ++row) copyRow(row + lines, row);
    for (int row = bottom - lines + 1; row <= bottom; ++row) blankRow(row);
  } else {
    for (int row = bottom; row - lines >= top; --row) copyRow(row - lines, row);
    for (int row = top; row < top + lines; ++row) blankRow(row);
  }
}

}  // namespace

void ScrollUp(const Rectangle& area, int lines) {
  ScrollRectangle(area.left, area.top, area.right, area.bottom, lines, true);
}

void ScrollDown(const Rectangle& area, int lines) {
  ScrollRectangle(area.left, area.top, area.right, area.bottom, lines, false);
}

}  // namespace sd

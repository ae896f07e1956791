// The 80x25 text screen model: 2000 cells of (character, attribute), the current colours and the cursor.
// Every drawing routine writes here; terminal back ends only present it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "console/Cp437.h"

namespace sd {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int ScreenCells = ScreenRows * ScreenColumns;

// Where a cell stands in its character: a character of its own, or the left or right half of one of double
// width (CJK, most emoji), which always take two neighbouring cells of a row.
enum class CellHalf : std::uint8_t { Whole, Left, Right };

// The combining marks drawn on a cell's character, in order; unused places hold 0. Marks of the Basic
// Multilingual Plane only and at most three (Hebrew points and accents need three; ncurses takes four):
// room of a fixed size keeps a snapshot a plain copy.
constexpr int MarksPerCell = 3;
using CellMarks = std::array<char16_t, MarksPerCell>;

// One cell: a Unicode character (its code page glyph, for the code page writes) with its marks, and the
// text-mode attribute. The right half of a wide character holds no character of its own (0) and no marks.
struct Cell {
  char32_t character = U' ';
  CellMarks marks{};
  std::uint8_t attribute = 7;
  CellHalf half = CellHalf::Whole;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 12, "a snapshot of the screen stays 24 KB");
static_assert(std::has_unique_object_representations_v<Cell>, "cells that compare equal have equal bytes");

// A snapshot of the screen, row by row from (1, 1). Two snapshots are equal when every cell shows the same
// character, marks and colours.
using ScreenBuffer = std::array<Cell, ScreenCells>;

// A buffer of 2000 blank cells (space, attribute 7), the content of a freshly created snapshot.
ScreenBuffer BlankScreenBuffer();

struct Cursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  int firstScanLine = 6;  // cursor shape as the scan lines of the character cell (0-7 block, 6-7 line)
  int lastScanLine = 7;
};

struct Screen {
  ScreenBuffer image = BlankScreenBuffer();
  int foreground = 7;  // current colours for text writes; foreground 16-31 blinks
  int background = 0;
  Cursor cursor;

  static bool Inside(int row, int column) {
    return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns;
  }
  static int Index(int row, int column) { return (row - 1) * ScreenColumns + (column - 1); }
  const Cell& cell(int row, int column) const { return image[Index(row, column)]; }
  char32_t character(int row, int column) const { return cell(row, column).character; }
  std::uint8_t attribute(int row, int column) const { return cell(row, column).attribute; }

  // Writes one cell of code page text: the byte's glyph (printable ASCII is its own, without a look-up).
  // Cells outside the screen do not exist and are dropped, here and in every write below.
  void put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    putNarrow(row, column, ch >= 0x20 && ch < 0x7F ? char32_t{ch} : Cp437Glyph(ch), {}, attr);
  }
  // Writes a character one cell wide. Overwriting either half of a wide character clears its other half to a
  // space in its colours.
  void putNarrow(int row, int column, char32_t character, const CellMarks& marks, std::uint8_t attr) {
    if (!Inside(row, column)) return;
    Cell& cell = image[Index(row, column)];
    if (cell.half != CellHalf::Whole) clearOtherHalf(row, column);
    cell = Cell{character, marks, attr, CellHalf::Whole};
  }
  // Writes a character two cells wide at (row, column) and (row, column + 1). Where one of the two is off the
  // screen, the one on it becomes a space: a wide character is never shown in half.
  void putWide(int row, int column, char32_t character, const CellMarks& marks, std::uint8_t attr);
  // Copies the cells of columns left to right of one row to another row; a wide character cut by either
  // side of the range becomes spaces, where it was copied and where it was overwritten.
  void copyCells(int fromRow, int toRow, int left, int right);

 private:
  void clearOtherHalf(int row, int column);
};

// The characters of `length` cells from (row, column) as UTF-8 text, each with its marks; the right half of a
// wide character adds nothing, its left half gives the character.
std::string ScreenTextUtf8(const Screen& screen, int row, int column, int length);

// Added to a foreground colour (0-15), makes the text blink.
constexpr int BlinkingForeground = 16;

// The text-mode attribute byte: foreground mod 16 in bits 0-3, background mod 8 in bits 4-6, bit 7 (blink)
// when the foreground is 16 or more.
constexpr std::uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                   ((foreground & BlinkingForeground) ? 0x80 : 0));
}
constexpr int AttributeForeground(std::uint8_t attr) { return attr & 15; }
constexpr int AttributeBackground(std::uint8_t attr) { return (attr >> 4) & 7; }
constexpr bool AttributeBlinks(std::uint8_t attr) { return (attr & 0x80) != 0; }

}  // namespace sd

// The screen model's cells: wide characters kept whole, and rows read back as UTF-8 text.
#include "console/Screen.h"

#include "console/Utf8.h"

namespace sd {

ScreenBuffer BlankScreenBuffer() { return ScreenBuffer{}; }

void Screen::clearOtherHalf(int row, int column) {
  const CellHalf half = cell(row, column).half;
  const int other = half == CellHalf::Left ? column + 1 : column - 1;
  const CellHalf otherHalf = half == CellHalf::Left ? CellHalf::Right : CellHalf::Left;
  if (half == CellHalf::Whole || !Inside(row, other)) return;
  Cell& partner = image[Index(row, other)];
  if (partner.half == otherHalf) partner = Cell{U' ', {}, partner.attribute, CellHalf::Whole};
}

void Screen::putWide(int row, int column, char32_t character, const CellMarks& marks, std::uint8_t attr) {
  if (!Inside(row, column) || !Inside(row, column + 1)) {
    putNarrow(row, column, U' ', {}, attr);
    putNarrow(row, column + 1, U' ', {}, attr);
    return;
  }
  Cell& left = image[Index(row, column)];
  Cell& right = image[Index(row, column + 1)];
  // The old halves that stay outside the two cells: the left half of one ending here, the right half of one
  // beginning in the second cell.
  if (left.half == CellHalf::Right) clearOtherHalf(row, column);
  if (right.half == CellHalf::Left) clearOtherHalf(row, column + 1);
  left = Cell{character, marks, attr, CellHalf::Left};
  right = Cell{0, {}, attr, CellHalf::Right};
}

void Screen::copyCells(int fromRow, int toRow, int left, int right) {
  if (left < 1) left = 1;
  if (right > ScreenColumns) right = ScreenColumns;
  if (left > right || !Inside(fromRow, left) || !Inside(toRow, left)) return;
  auto blank = [&](int column) {
    Cell& cell = image[Index(toRow, column)];
    cell = Cell{U' ', {}, cell.attribute, CellHalf::Whole};
  };
  // Halves outside the range whose other halves the copy overwrites.
  const bool cutLeft = left > 1 && cell(toRow, left - 1).half == CellHalf::Left;
  const bool cutRight = right < ScreenColumns && cell(toRow, right + 1).half == CellHalf::Right;
  for (int column = left; column <= right; ++column) image[Index(toRow, column)] = image[Index(fromRow, column)];
  if (cutLeft) blank(left - 1);
  if (cutRight) blank(right + 1);
  // Halves copied without their other halves.
  if (cell(toRow, left).half == CellHalf::Right) blank(left);
  if (cell(toRow, right).half == CellHalf::Left) blank(right);
}

std::string ScreenTextUtf8(const Screen& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length && Screen::Inside(row, column + i); ++i) {
    const Cell& cell = screen.cell(row, column + i);
    if (cell.half == CellHalf::Right) continue;
    AppendUtf8(text, cell.character);
    for (const char16_t mark : cell.marks) {
      if (mark == 0) break;
      AppendUtf8(text, mark);
    }
  }
  return text;
}

}  // namespace sd

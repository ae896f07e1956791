// The 80x25 text screen model: 4000 bytes of (character, attribute) cells, the current colours and the
// cursor. Every drawing routine writes here; terminal back ends only present it.
#pragma once

#include <array>
#include <cstdint>

namespace sd {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int ScreenBytes = ScreenRows * ScreenColumns * 2;

// A snapshot of the screen memory image, row by row from (1, 1), character then attribute.
using ScreenBuffer = std::array<std::uint8_t, ScreenBytes>;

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
  static int Offset(int row, int column) { return ((row - 1) * ScreenColumns + (column - 1)) * 2; }
  std::uint8_t character(int row, int column) const { return image[Offset(row, column)]; }
  std::uint8_t attribute(int row, int column) const { return image[Offset(row, column) + 1]; }
  // Writes one cell; cells outside the screen do not exist and are dropped.
  void put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    if (!Inside(row, column)) return;
    image[Offset(row, column)] = ch;
    image[Offset(row, column) + 1] = attr;
  }
};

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

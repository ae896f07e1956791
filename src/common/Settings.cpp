// The ready-made colour schemes and field access by stored position.
#include "common/Settings.h"

namespace sd {

//                                         Menu    Window1  Window2  First Pattern
const std::array<ColourScheme, 4> BuiltInSchemes{{
    {7, 0, 15, 0, 2, 0, 10, 8, 0, 219},     // 1 " Mono Screen "
    {15, 4, 14, 1, 15, 1, 14, 8, 4, 219},   // 2 " Color Screen 1 "
    {1, 11, 0, 3, 15, 3, 15, 1, 12, 177},   // 3 " Color Screen 2 "
    {0, 15, 15, 10, 0, 10, 4, 8, 4, 219},   // 4 " Color Screen 3 "
}};

const ColourScheme& BuiltInScheme(int schemeNumber) {
  return BuiltInSchemes[(schemeNumber >= 1 && schemeNumber <= 4) ? schemeNumber - 1 : 0];
}

int& ColourScheme::field(int index) {
  int* fields[FieldCount] = {&MenuFg,   &MenuBg,        &Window1Fg, &Window1Bg, &Window2Fg,
                             &Window2Bg, &FirstLetterFg, &PatternFg, &PatternBg, &PatternChar};
  return *fields[index];
}

int ColourScheme::field(int index) const { return const_cast<ColourScheme*>(this)->field(index); }

}  // namespace sd

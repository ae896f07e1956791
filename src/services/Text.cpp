// Numbers as the program writes them.
#include "services/Text.h"

namespace sd {

std::string FormatNumber(long number) {
  // The magnitude as unsigned, so the most negative number has digits too.
  const unsigned long bits = static_cast<unsigned long>(number);
  const unsigned long magnitude = number < 0 ? 0UL - bits : bits;
  return (number < 0 ? "-" : " ") + std::to_string(magnitude);
}

}  // namespace sd

// What the processor the program runs on can do, asked once.
#pragma once

namespace sd {

// Whether the processor has AVX2 (the 32-byte vector instructions the scan's inner loops use where it has).
inline bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
#else
  return false;
#endif
}

}  // namespace sd

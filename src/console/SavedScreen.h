// The screen under a window: saved when the guard is made and put back when it goes, on every way out of the
// scope, so a window can never be left on the screen by an early return.
#pragma once

#include "console/Console.h"

namespace sd {

class SavedScreen {
 public:
  // Saves into a buffer of its own.
  SavedScreen() : buffer_(own_) { SaveScreen(buffer_); }
  // Saves into a named buffer, where the program later reads that buffer itself.
  explicit SavedScreen(ScreenBuffer& buffer) : buffer_(buffer) { SaveScreen(buffer_); }
  ~SavedScreen() {
    if (armed_) RestoreScreen(buffer_);
  }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

  // Puts the screen back now; the guard then has nothing left to do.
  void restore() {
    if (armed_) RestoreScreen(buffer_);
    armed_ = false;
  }
  // Leaves the screen as it now is when the guard goes.
  void keep() { armed_ = false; }

 private:
  ScreenBuffer own_{};
  ScreenBuffer& buffer_;
  bool armed_ = true;
};

}  // namespace sd

// What a scan shows and asks while it runs: the screen of the search program draws found verses page by page
// and lets the user end the search with Esc; a batch search shows nothing and is never ended early.
#pragma once

#include <string_view>

#include "services/Failure.h"

namespace sd {

class ScanView {
 public:
  virtual ~ScanView() = default;

  // May the scan go on? Asked at every book start and before every verse of a walked chunk, so it must be
  // cheap. False ends the search with what was found so far.
  virtual bool mayGoOn() = 0;
  // The book's file is not there: true to look for it again, false to end the search with what was found.
  virtual bool bookMissing(std::string_view shortName) = 0;
  // A book's scan begins, its header line taken into the result table; `headerShown` is false where a lookup
  // goes on in the book of its previous request. False: the user ended the search.
  virtual bool bookStarted(std::string_view header, std::string_view shortName, bool headerShown) = 0;
  // A display line of a found verse is about to be taken into the result table.
  virtual void resultLineComing() = 0;
  // The display line was taken; `first` and `last` of its verse. False: the user ended the search.
  virtual bool resultLine(std::string_view line, bool first, bool last) = 0;
  // The found verse is complete and kept. False: the user ended the search.
  virtual bool verseKept() = 0;
  // The result table is being written out, and has been.
  virtual void savingStarted() = 0;
  virtual void savingEnded() = 0;
};

// The view of a scan without a screen: nothing shown, nobody to ask, so a missing book is a failure.
class NullScanView final : public ScanView {
 public:
  bool mayGoOn() override { return true; }
  bool bookMissing(std::string_view) override { Raise(FileNotFound); }
  bool bookStarted(std::string_view, std::string_view, bool) override { return true; }
  void resultLineComing() override {}
  bool resultLine(std::string_view, bool, bool) override { return true; }
  bool verseKept() override { return true; }
  void savingStarted() override {}
  void savingEnded() override {}
};

}  // namespace sd

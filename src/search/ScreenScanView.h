// The scan on the search program's screen: found verses page by page in the result window (unless the search
// display is off), the status lines, the page pause, the not-found window, and Esc to end the search.
#pragma once

#include <string_view>

#include "common/Settings.h"
#include "common/SharedState.h"
#include "console/Screen.h"
#include "search/ScanView.h"
#include "search/SearchState.h"

namespace sd {

class ScreenScanView final : public ScanView {
 public:
  // The display position and the pending clear of the result window live in `search`; the not-found window
  // keeps the screen under it in the shared part's first snapshot.
  ScreenScanView(SharedState& shared, SearchState& search);

  bool mayGoOn() override;
  bool bookMissing(std::string_view shortName) override;
  bool bookStarted(std::string_view header, std::string_view shortName, bool headerShown) override;
  void resultLineComing() override;
  bool resultLine(std::string_view line, bool first, bool last) override;
  bool verseKept() override;
  void savingStarted() override;
  void savingEnded() override;

 private:
  void clearIfPending();
  bool pause();
  void showLine(std::string_view line, bool first);

  const Settings& settings_;
  const ColourScheme& colours_;
  ScreenBuffer& underWindow_;
  SearchState& search_;
  const bool displayOn_;
};

}  // namespace sd

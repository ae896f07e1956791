// The editor's fixed windows: the help index of its key bindings (F1), and the lists of the miracles and the
// parables shown while their reference files load.
#pragma once

#include "console/Screen.h"
#include "common/Settings.h"

namespace sd {

// Shows the help index over the screen, saved into `screenBuffer` and restored from it, until a key is
// pressed. Returns the new LastKey: the extended code of that key, 0 for a one-character key, so that the
// edit loop acts on an extended key at once.
int HelpIndex(const ColourScheme& colours, ScreenBuffer& screenBuffer);

// Draw only: the caller saves the screen, waits and restores. Both leave the colours at MenuFg on MenuBg.
void MiraclesWindow(const ColourScheme& colours);
void ParablesWindow(const ColourScheme& colours);

}  // namespace sd

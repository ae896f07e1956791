// The directory browser: the ordinary files of a drive and directory, listed in a scrolling window, and the
// one chosen loaded into the document (appended after a document of two lines or more).
#pragma once

#include <string>
#include <vector>

#include "editor/EditorCommands.h"

namespace sd {

// Alt-D asks for the pattern first; Ctrl-F1 (LastKey 94) lists the last pattern's directory at once.
CommandResult DirectoryBrowser(SharedState& shared, EditorState& editor);

// Loads the chosen file as the document's new name: appended after a document of two lines or more, else in
// its place. When it cannot be read (it went away meanwhile, say) a window says so and the document stays as
// it was, under its old name.
void LoadChosenFile(SharedState& shared, EditorState& editor, const std::string& name);

// The names of the ordinary files the pattern matches, as the file system has them, sorted by character
// codes; at most the first 300 found.
std::vector<std::string> ListFiles(const std::string& pattern);

// The drive and directory part of a pattern: up to its last "\" or "/", else a leading drive ("D:"), else "".
std::string BrowserPathOf(const std::string& pattern);

}  // namespace sd

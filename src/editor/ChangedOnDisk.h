// Another instance in the same desk (or any other program) may write the document's file while it is being
// edited: a save over it asks first, so that the other change is not lost without a word.
#pragma once

#include <string_view>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

constexpr std::string_view ChangedOnDiskQuestion = "FILE CHANGED ON DISK SINCE IT WAS LOADED. OVERWRITE? (Y/N)";

// True when the named file is the document's file and is no longer as it was loaded or last saved (its size,
// modification time, inode or device differ). A file deleted since, another file, or a document of no file is
// not changed.
bool ChangedSinceLoaded(const EditorState& editor, std::string_view name);

// True when the name stands for the document's file (the one loaded or last saved), changed since or not.
bool IsDocumentsFile(const EditorState& editor, std::string_view name);

// The question on the prompt row until a key; the row comes back as it was. True for Y or y.
bool OverwriteOfChangeConfirmed(const SharedState& shared);

// After a save under the name: the file as saved is the document's file.
void RememberSavedFile(EditorState& editor, std::string_view name);

}  // namespace sd

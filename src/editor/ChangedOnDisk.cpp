// The document's file compared with what is on disk, and the question before overwriting a change.
#include "editor/ChangedOnDisk.h"

#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/EditorScreen.h"
#include "services/FileServices.h"

namespace sd {

namespace {

constexpr int PromptRow = 1;

// The file the name stands for now, looked at where a save would write it.
std::optional<FileIdentity> IdentityNamed(std::string_view name) {
  const std::optional<std::string> path = ResolveExisting(name);
  return path ? CurrentIdentity(*path) : std::nullopt;
}

}  // namespace

bool ChangedSinceLoaded(const EditorState& editor, std::string_view name) {
  if (!editor.loadedFile) return false;
  const std::optional<FileIdentity> now = IdentityNamed(name);
  return now && now->path == editor.loadedFile->path && !SameFileUnchanged(*editor.loadedFile, *now);
}

bool IsDocumentsFile(const EditorState& editor, std::string_view name) {
  if (!editor.loadedFile) return false;
  const std::optional<FileIdentity> now = IdentityNamed(name);
  return now && now->path == editor.loadedFile->path;
}

bool OverwriteOfChangeConfirmed(const SharedState& shared) {
  const ColourScheme& c = shared.settings.colours;
  const SavedScreen under;
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  WriteAt(PromptRow, 1, ChangedOnDiskQuestion, c.MenuFg, c.MenuBg);
  const Key answer = WaitKey();
  SetColours(c.MenuFg, c.MenuBg);
  return answer == "Y" || answer == "y";
}

void RememberSavedFile(EditorState& editor, std::string_view name) { editor.loadedFile = IdentityNamed(name); }

}  // namespace sd

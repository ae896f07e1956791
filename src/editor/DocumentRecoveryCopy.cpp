// The recovery copy of an unsaved document.
#include "editor/DocumentRecoveryCopy.h"

#include "editor/FileCommands.h"
#include "editor/SaveDocument.h"
#include "services/Failure.h"
#include "services/FileReplacing.h"
#include "services/RecoveryCopies.h"

namespace sd {

namespace {

// Where the document's file is or would be made; empty when it has no name or the name leads nowhere.
std::string DocumentPath(const std::string& name) {
  if (IsNoName(name)) return {};
  try {
    return ReplaceTargetFor(name).path;
  } catch (const Failure&) {
    return {};
  }
}

}  // namespace

std::string KeepDocumentForRecovery(const SharedState& shared, const EditorState& editor) {
  if (!editor.unsavedChanges) return {};
  return KeepUnsavedDocument(DocumentPath(editor.DocumentName), DocumentBytes(shared, editor)).copy;
}

}  // namespace sd

// The document's lines: reading and storing them through the text store, and opening or closing a line's
// slot. Only handles move; no slot beyond line 4000 is ever read or written.
#pragma once

#include <string>
#include <string_view>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// The text of line n; empty for a slot without text and for any n outside 1 to 4000.
std::string LineText(const SharedState& shared, const EditorState& editor, int line);

// Stores the text under a fresh handle and puts it into line n's slot at once, so the store's compaction
// always sees it (n in 1 to 4000).
void StoreLine(SharedState& shared, EditorState& editor, int line, std::string_view text);

// Opens an empty line at `line`: it and every line below move down one slot and EndLine grows by one.
// Refused (false, nothing moved) when a line in use would be pushed past line 4000.
bool OpenLine(SharedState& shared, EditorState& editor, int line);

// Removes `line`: the lines below move up one slot, an empty slot comes in at line 4000, and EndLine drops
// by one. The removed text stays in the store until a compaction takes it back.
void RemoveLine(EditorState& editor, int line);

}  // namespace sd

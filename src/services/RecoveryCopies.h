// The program's own files beside a file it saves, each recognisable by its name, so that only they are ever
// removed and never another program's:
// - ".NAME.scroll-desk-temp-XXXXXX", a copy still being written. It is renamed or removed when its save is
//   over; one that a killed save left is removed at the next save of the file.
// - ".NAME.scroll-desk-old-XXXXXX", the old bytes of a file rewritten in place, kept until the new bytes are
//   durable. A note in the desk (else the user's own state directory), a symbolic link
//   ".scroll-desk-recovery-XXXXXX" to the copy, lets the next start of the program find a copy that a crash left
//   and say where it is.
// The state directory is ${XDG_STATE_HOME:-$HOME/.local/state}/scroll-desk, made 0700 when first needed and
// used only while it is a directory of the user's own that nobody else may write. A shared temporary directory
// is never used: another user could take the names there first. Copies and notes are made under names nobody
// has taken (mkostemp, symlink), so nothing is ever written through a link someone put in their place.
// - ".NAME.scroll-desk-unsaved-XXXXXX", an editor document with unsaved changes as its save would have written
//   it, kept when the program was ended (a hang-up, SIGTERM, a terminal that went away); named by a note too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sd {

// The pattern (for mkostemp) of a temporary copy of the file named `base` in the directory.
std::string TemporaryCopyPattern(const std::string& directory, const std::string& base);
// Whether `name` is a temporary copy of the file named `base` (".BOOK01.scroll-desk-temp-a1B2c3" of "BOOK01").
bool IsTemporaryCopyOf(std::string_view name, const std::string& base);
// Removes the temporary copies of the file named `base` that earlier saves left in the directory: regular
// files of this user under exactly that name, nothing else.
void RemoveLeftTemporaryCopies(const std::string& directory, const std::string& base);

// Where the old bytes of the file at `path` (absolute) can be kept, in the order tried: beside it, in the desk
// (the working directory), in the state directory.
std::vector<std::string> RecoveryPlaces(const std::string& path);

struct KeptOldBytes {
  std::string copy;  // the recovery copy, absolute
  std::string note;  // the note that names it; empty when none could be made
};

// Writes the old bytes of the file named `base` as a durable recovery copy in the first of the places that
// takes one, with its note. The copy appears whole under its name or not at all. Raises the failure of the last
// place tried when none takes it.
KeptOldBytes KeepOldBytes(const std::vector<std::string>& places, const std::string& base, std::string_view old);
// Removes the copy and its note: the file holds whole bytes again.
void DiscardOldBytes(const KeptOldBytes& kept);

// Writes the bytes of an unsaved document as a durable recovery copy with its note: beside its file at `path`
// (absolute), else in the places the old bytes go. A document without a file (an empty path) is kept in the
// desk, else the note's other place, as UNNAMED.TXT. Raises the failure of the last place tried when none
// takes it.
KeptOldBytes KeepUnsavedDocument(const std::string& path, std::string_view bytes);

enum class RecoveryCopyKind { OldBytes, UnsavedDocument };
// What a copy that RecoveryCopiesLeft names holds, told by its name.
RecoveryCopyKind KindOfRecoveryCopy(const std::string& copy);

// The recovery copies that crashes left, found by their notes in the desk and the state directory, in name
// order. A note whose copy is gone (the user restored or removed it) is removed.
std::vector<std::string> RecoveryCopiesLeft();

}  // namespace sd

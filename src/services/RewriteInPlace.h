// Rewriting an existing file where it lies, for the cases where a complete copy cannot be renamed over it (a
// file with further hard links, a directory that takes no new file): its old bytes are read first and kept in a
// recovery copy (RecoveryCopies.h) until the new ones are durable, so a kill at any step leaves the old file
// whole, the new one whole, or the old bytes in a copy that the next start names; and they are put back when
// the new ones do not all arrive, so a failure leaves the file as it was.
#pragma once

#include <time.h>

#include <string>
#include <string_view>

namespace sd {

// Writes `bytes` over the regular file at `path` (absolute), truncated to them and made durable; with
// `modified`, the file gets that modification time. Raises the failure of the step that failed, after putting
// the old bytes back (also when the failing step was the close); when no recovery copy can be made, before
// touching the file.
void RewriteInPlace(const std::string& path, std::string_view bytes, const timespec* modified = nullptr);

}  // namespace sd

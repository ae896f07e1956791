// The failure numbers for errno values of file and device operations, kept as one table.
#include "services/Failure.h"

#include <cerrno>
#include <cstring>

namespace sd {
namespace {

struct ErrnoFailure {
  int error;
  int failure;
};

// Several errno values share one failure number, so the number alone cannot be turned back into
// its cause: ENOSPC, EDQUOT and EFBIG all become DiskFull.
constexpr ErrnoFailure ErrnoFailures[] = {
    {ENOENT, FileNotFound},
    {ENOTDIR, PathNotFound},
    {ELOOP, PathNotFound},
    {ENAMETOOLONG, BadFileName},
    {ENOSPC, DiskFull},
    {EDQUOT, DiskFull},
    {EFBIG, DiskFull},
    {EACCES, PermissionDenied},
    {EPERM, PermissionDenied},
    {EROFS, PermissionDenied},
    {EMFILE, TooManyFiles},
    {ENFILE, TooManyFiles},
    {EIO, DeviceIoError},
    {EPIPE, DeviceIoError},
    {ENXIO, DeviceUnavailable},
    {ENODEV, DeviceUnavailable},
    {ETIMEDOUT, DeviceTimeout},
    {EBADF, BadFileNameOrNumber},
    {ENOMEM, OutOfMemory},
    {EISDIR, PathFileAccessError},
    {EBUSY, PathFileAccessError},
    {ETXTBSY, PathFileAccessError},
    {EEXIST, PathFileAccessError},
};

struct NumberMeaning {
  int number;
  const char* meaning;
};

constexpr NumberMeaning Meanings[] = {
    {5, "an argument out of range"},
    {6, "arithmetic overflow"},
    {7, "out of memory"},
    {9, "index out of range"},
    {14, "out of text space"},
    {24, "device time-out"},
    {25, "device fault"},
    {27, "printer out of paper"},
    {52, "bad file name or number"},
    {53, "file not found"},
    {54, "bad file mode"},
    {55, "file already open"},
    {57, "device input/output error"},
    {61, "disk full"},
    {62, "input past end of file"},
    {64, "bad file name"},
    {67, "too many files"},
    {68, "device unavailable"},
    {70, "permission denied"},
    {71, "disk not ready"},
    {72, "disk media error"},
    {75, "path or file access error"},
    {76, "path not found"},
};

}  // namespace

// A number without an entry gives an empty string, not null, so FailureInWords can build a
// std::string from the result.
const char* FailureMeaning(int number) {
  for (const NumberMeaning& entry : Meanings)
    if (entry.number == number) return entry.meaning;
  return "";
}

// The failure's own detail comes before any system text: number 53 with the detail "x" reads "file
// not found: x".
std::string FailureInWords(const Failure& failure) {
  std::string words = FailureMeaning(failure.number());
  std::string more = failure.detail();
  // The system's text only where the number was not made from the errno, so it says something the meaning
  // does not; a full disk that is really the file size limit says so.
  if (more.empty() && failure.error() != 0 && FailureForErrno(failure.error()) != failure.number())
    more = std::strerror(failure.error());
  // EFBIG raised through the table matches its number, so the test above adds nothing and this
  // line supplies the cause.
  if (more.empty() && failure.error() == EFBIG) more = "the file size limit was reached";
  if (more.empty()) return words;
  return words.empty() ? more : words + ": " + more;
}

int FailureForErrno(int error) {
  for (const ErrnoFailure& entry : ErrnoFailures)
    if (entry.error == error) return entry.failure;
  // An errno outside the table, 0 included, ends here.
  return PathFileAccessError;
}

// The errno travels with the number, which lets FailureInWords tell EFBIG from ENOSPC later.
void RaiseErrno(int error) { throw Failure(FailureForErrno(error), error); }

// An errno of 0 means the call named no cause, as can happen in StreamSink, which clears errno
// before it writes; it is raised as DeviceIoError through EIO.
void RaiseFailedCall(int error) { RaiseErrno(error != 0 ? error : EIO); }

// Here 0 counts as ENOSPC, since a write that stops short need not set errno, and is raised as
// DiskFull.
void RaiseWriteFailure(int error) { RaiseErrno(error != 0 ? error : ENOSPC); }

}  // namespace sd

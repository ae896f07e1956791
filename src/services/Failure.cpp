// The failure numbers for errno values of file and device operations, kept as one table.
#include "services/Failure.h"

#include <cerrno>

namespace sd {
namespace {

// Turns the errno of a failed system call into a failure number by scanning one table for the
// first match, and throws it as a Failure that also keeps the errno. The raisers that accept errno
// 0 put a substitute in its place, then go through RaiseErrno.
struct ErrnoFailure {
  int error;
  int failure;
};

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

}  // namespace

int FailureForErrno(int error) {
  for (const ErrnoFailure& entry : ErrnoFailures)
    if (entry.error == error) return entry.failure;
  // An errno missing from the table, such as EINVAL, still gets a number: 75.
  return PathFileAccessError;
}

void RaiseErrno(int error) { throw Failure(FailureForErrno(error), error); }

void RaiseFailedCall(int error) { RaiseErrno(error != 0 ? error : EIO); }

// Errno 0 becomes ENOSPC and so failure 61, where RaiseFailedCall would make it EIO and 57.
void RaiseWriteFailure(int error) { RaiseErrno(error != 0 ? error : ENOSPC); }

}  // namespace sd

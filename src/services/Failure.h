// Failures are exceptions carrying the system's failure number; the active error trap shows and handles them.
#pragma once

#include <stdexcept>
#include <string>

namespace sd {

// Failure numbers the program raises or tests.
enum FailureNumber : int {
  ArgumentOutOfRange = 5,
  OutOfMemory = 7,
  DeviceTimeout = 24,
  DeviceFault = 25,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEnd = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

class Failure : public std::runtime_error {
 public:
  // `error`: the errno of the system call that failed, where one did (0 otherwise), for messages in words.
  explicit Failure(int number, int error = 0)
      : std::runtime_error("failure " + std::to_string(number)), number_(number), error_(error) {}
  int number() const { return number_; }
  int error() const { return error_; }

 private:
  int number_;
  int error_;
};

[[noreturn]] inline void Raise(int number) { throw Failure(number); }

// The failure number for an errno value of a file or device operation.
int FailureForErrno(int error);
// Raises the failure for errno.
[[noreturn]] void RaiseErrno(int error);
// Raises the failure of a call that failed, given the errno it left: 0 (no reason given) counts as EIO.
[[noreturn]] void RaiseFailedCall(int error);
// Raises the failure of a write, given errno as the write left it after errno was cleared before it: 0 means
// the write fell short without a reason, which is a full disk.
[[noreturn]] void RaiseWriteFailure(int error);

}  // namespace sd

// Failures are exceptions carrying the system's failure number; the active error trap shows and handles them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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
  // `detail`: what happened, in words beyond the number's meaning, where the raiser knows more ("SEARCH.CFG is
  // a link of another user"); empty otherwise.
  explicit Failure(int number, int error = 0, std::string detail = {})
      : std::runtime_error("failure " + std::to_string(number)), number_(number), error_(error),
        detail_(std::move(detail)) {}
  int number() const { return number_; }
  int error() const { return error_; }
  const std::string& detail() const { return detail_; }

 private:
  int number_;
  int error_;
  std::string detail_;
};

[[noreturn]] inline void Raise(int number) { throw Failure(number); }
// Raises a failure with words saying what happened.
[[noreturn]] inline void Raise(int number, std::string detail) { throw Failure(number, 0, std::move(detail)); }

// What a failure number means, in the system's own words ("disk full"); empty for a number without a meaning.
const char* FailureMeaning(int number);
// The failure in words for a message: its meaning, then the detail when it has one, else the system's text for
// its errno when that says more ("disk full", "permission denied: SEARCH.CFG is a link of another user").
std::string FailureInWords(const Failure& failure);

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

// The POSIX host's one table from errno to the failure codes of
// files/failure_codes.h, for the other POSIX code that reaches the disk.
// Built only where the POSIX host is.
#pragma once

namespace files {

// An errno value's failure code; kIoDevice for any the table lacks.
int CodeForErrno(int error_number);

}  // namespace files

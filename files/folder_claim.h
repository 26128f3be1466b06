// One copy of the quiz per folder. Two copies in one folder would share one
// result record: the second registration would empty the first pupil's
// record, and each would show the other's result. So a copy claims its
// folder before it touches any file there, and a copy that finds the folder
// claimed ends.
//
// The claim is the host's claim (files/host.h) on the file kClaimName in
// the current folder, held for the copy's whole life and let go by the
// system when the copy ends, also when it crashes or is killed. It holds
// between two copies on one computer, and between computers sharing the
// folder where the file system honours locks (POSIX) or sharing modes
// (Windows). It does not hold where it cannot: on a file system without
// locks (an NFS mount with "nolock"), or where the claim file cannot be
// opened for writing (a folder the pupil may not write to, a claim file
// left by another user account without write access for this one); there
// the copy runs unclaimed, as if no other copy could be running.
#pragma once

#include <optional>
#include <string_view>

#include "files/host.h"
#include "text/cp1251.h"

namespace files {

// Hidden on both systems: a leading point on POSIX, the hidden attribute
// on Windows. The POSIX host leaves it in the folder, empty; the Windows
// host removes it when the copy ends.
inline constexpr std::string_view kClaimName = ".quiz-lock";

inline constexpr std::string_view kAlreadyRunningMessage = "Тест уже запущен в этой папке."_cp1251;

class FolderClaim {
 public:
  // Claims the current folder. Raises FileError with kAlreadyRunningMessage
  // and code 32 when another copy holds it; any other failure leaves the
  // folder unclaimed and raises nothing.
  explicit FolderClaim(Host& host = SystemHost());
  ~FolderClaim();
  FolderClaim(const FolderClaim&) = delete;
  FolderClaim& operator=(const FolderClaim&) = delete;

  // False when the claim could not be taken for a reason other than another
  // copy, and the copy runs unclaimed.
  bool Holds() const { return claimed_.has_value(); }

 private:
  Host& host_;
  std::optional<Host::Handle> claimed_;
};

}  // namespace files

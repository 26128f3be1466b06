/*
 * Ties the host's claim on one file to an object's lifetime: the constructor takes it, the
 * destructor gives it back.
 */
#include "files/folder_claim.h"

#include <string>

#include "files/failure_codes.h"
#include "files/text_file.h"

namespace files {

FolderClaim::FolderClaim(Host& host) : host_(host) {
  Host::Handle claimed{};
  int failure = host_.Claim(kClaimName, claimed);
  if (failure == code::kSharingViolation) {
    throw FileError(std::string(kAlreadyRunningMessage), failure);
  }
  // Other failures leave claimed_ empty, so the destructor closes nothing.
  if (failure == 0) claimed_ = claimed;
}

FolderClaim::~FolderClaim() {
  if (claimed_) host_.Close(*claimed_, false);
}

}  // namespace files

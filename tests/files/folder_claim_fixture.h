// What the claim tests of every platform share.
#pragma once

#include <string>

#include "files/folder_claim.h"
#include "files/text_file.h"

namespace folder_claim_tests {

struct Refusal {
  std::string message;
  int code = 0;
};

// What a claim of the current folder raises; code 0 when it is granted (and
// let go again at once).
inline Refusal RefusalOfAClaim() {
  try {
    files::FolderClaim claim;
    return {};
  } catch (const files::FileError& error) {
    return {error.what(), error.Code()};
  }
}

}  // namespace folder_claim_tests

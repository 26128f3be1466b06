// One copy per folder, on real files through the system's host. The cases
// that need another process or the system's own view of the claim file are
// in text_file_posix_test.cpp and text_file_windows_test.cpp.
#include "files/folder_claim.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "folder_claim_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using folder_claim_tests::RefusalOfAClaim;
using testing_support::TempFolder;

TEST(FolderClaim, ASecondCopyInTheFolderIsRefusedUntilTheFirstEnds) {
  TempFolder folder;
  std::optional<files::FolderClaim> first;
  first.emplace();
  EXPECT_TRUE(first->Holds());
  auto refusal = RefusalOfAClaim();
  EXPECT_EQ(refusal.message, files::kAlreadyRunningMessage);
  EXPECT_EQ(refusal.code, 32);
  // The refusal took nothing from the first copy's claim.
  EXPECT_EQ(RefusalOfAClaim().code, 32);
  {
    TempFolder another;
    files::FolderClaim there;
    EXPECT_TRUE(there.Holds()) << "a copy in another folder runs beside the first";
  }
  first.reset();
  files::FolderClaim after;
  EXPECT_TRUE(after.Holds());
}

TEST(FolderClaim, AClaimFileThatCannotBeOpenedLeavesTheCopyUnclaimedAndRunning) {
  TempFolder folder;
  std::filesystem::create_directory(std::string(files::kClaimName));
  std::optional<files::FolderClaim> claim;
  EXPECT_NO_THROW(claim.emplace());
  EXPECT_FALSE(claim->Holds());
}

}  // namespace

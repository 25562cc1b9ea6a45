#include <gtest/gtest.h>

#include <thread>

#include "platform/commdlg/commdlg_api.h"

namespace {

TEST(CommDlgError, EachThreadKeepsItsOwnValue) {
  plat::SetCommDlgExtendedError(FNERR_BUFFERTOOSMALL);
  DWORD seen_by_other = 1;
  std::thread other([&] {
    seen_by_other = CommDlgExtendedError();
    plat::SetCommDlgExtendedError(CDERR_STRUCTSIZE);
  });
  other.join();
  EXPECT_EQ(seen_by_other, 0u);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  plat::SetCommDlgExtendedError(0);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <thread>

#include "platform/commdlg/commdlg_api.h"
#include "platform/system/win_module.h"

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

TEST(CommDlgNames, TracesNameTheExplorerNotifications) {
  struct Case {
    const char* name;
    UINT code;
  };
  for (const Case& c :
       {Case{"CDN_INITDONE", CDN_INITDONE}, Case{"CDN_FOLDERCHANGE", CDN_FOLDERCHANGE},
        Case{"CDN_FILEOK", CDN_FILEOK}, Case{"CDN_TYPECHANGE", CDN_TYPECHANGE}}) {
    int64_t value = 0;
    ASSERT_TRUE(plat::FindWinConstant(c.name, &value)) << c.name;
    EXPECT_EQ(static_cast<UINT>(value), c.code) << c.name;
  }
  EXPECT_EQ(CDN_FILEOK, 0u - 606u);
  EXPECT_EQ(CDM_GETSPEC, 0x0464u);
  EXPECT_EQ(OPENFILENAME_SIZE_VERSION_400W, 136u);
}

TEST(CommDlgNames, TheFileDialogIsFoundUnderUser32) {
  HMODULE user32 = GetModuleHandleW(u"user32.dll");
  struct Case {
    const char* name;
    void* function;
  };
  for (const Case& c :
       {Case{"GetOpenFileNameW", reinterpret_cast<void*>(&GetOpenFileNameW)},
        Case{"GetSaveFileNameW", reinterpret_cast<void*>(&GetSaveFileNameW)},
        Case{"CommDlgExtendedError", reinterpret_cast<void*>(&CommDlgExtendedError)}}) {
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user32, c.name)), c.function) << c.name;
  }
}

}  // namespace

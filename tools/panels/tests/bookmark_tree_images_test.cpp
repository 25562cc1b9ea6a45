// The bookmark tree's images: the tree gets its image list, and with it
// its row height, when the outline is read, and the pictures themselves
// when it is first drawn; they are then those of the panel's strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"

namespace bookmark_tree_images_test {
namespace {

// The list as it was made in one go: the strip's pictures, black as the mask.
HIMAGELIST StripList() {
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_BookmarkResData());
  if (!pack) return nullptr;
  HBITMAP strip = pack->LoadBitmap(static_cast<UINT>(kBmTreeImages));
  pack->Release();
  if (!strip) return nullptr;
  HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 0, 7);
  ::ImageList_AddMasked(list, strip, RGB(0, 0, 0));
  ::DeleteObject(strip);
  return list;
}

// Each image drawn transparently over grey, side by side.
std::vector<uint32_t> Drawn(HIMAGELIST list) {
  const int count = ::ImageList_GetImageCount(list);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 16 * count;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP target = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!target || !bits) return {};
  auto* pixels = static_cast<uint32_t*>(bits);
  std::vector<uint32_t> out(static_cast<size_t>(16) * 16 * count, 0x808080);
  std::memcpy(pixels, out.data(), out.size() * sizeof(uint32_t));
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, target);
  for (int i = 0; i < count; ++i) ::ImageList_Draw(list, i, dc, 16 * i, 0, ILD_TRANSPARENT);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  std::memcpy(out.data(), pixels, out.size() * sizeof(uint32_t));
  ::DeleteObject(target);
  return out;
}

HIMAGELIST TreeList(CBMTreeView& view) {
  return reinterpret_cast<HIMAGELIST>(view.GetTree()->SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
}

struct Fixture {
  Fixture() {
    plat::RegisterSystemControls();
    parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 400,
                               nullptr, nullptr, nullptr, nullptr);
  }
  ~Fixture() { ::DestroyWindow(parent); }
  plat::test::UiSession ui;
  HWND parent = nullptr;
};

TEST(BookmarkTreeImages, TheFirstDrawFillsTheListTheRowsWereLaidOutWith) {
  Fixture f;
  HIMAGELIST expected = StripList();
  ASSERT_TRUE(expected);
  ASSERT_GT(::ImageList_GetImageCount(expected), 0);
  // Shown by a paint, or drawn straight into another surface.
  for (const bool by_paint : {true, false}) {
    SCOPED_TRACE(by_paint ? "paint" : "WM_PRINTCLIENT");
    CBMTreeView view(nullptr);
    ASSERT_TRUE(view.CreateIn(f.parent));
    const LRESULT bare_height = view.GetTree()->SendMessage(TVM_GETITEMHEIGHT);
    view.LoadImages();
    HIMAGELIST list = TreeList(view);
    ASSERT_TRUE(list);
    int cx = 0, cy = 0;
    ASSERT_TRUE(::ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    const LRESULT height = view.GetTree()->SendMessage(TVM_GETITEMHEIGHT);
    EXPECT_GE(height, bare_height);
    // Out of sight, nothing is read.
    f.ui.RunUntilIdle();
    EXPECT_EQ(::ImageList_GetImageCount(list), 0);
    if (by_paint) {
      // A collapsed panel shows its tree at no width: still nothing read.
      ::MoveWindow(view.m_hWnd, 0, 0, 0, 400, FALSE);
      ::ShowWindow(view.m_hWnd, SW_SHOW);
      f.ui.RunUntilIdle();
      EXPECT_EQ(::ImageList_GetImageCount(list), 0);
      ::MoveWindow(view.m_hWnd, 0, 0, 300, 400, TRUE);
      f.ui.RunUntilIdle();
    } else {
      HDC dc = ::CreateCompatibleDC(nullptr);
      view.GetTree()->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0x4);
      ::DeleteDC(dc);
    }
    EXPECT_EQ(TreeList(view), list);
    EXPECT_EQ(view.GetTree()->SendMessage(TVM_GETITEMHEIGHT), height);
    ASSERT_EQ(::ImageList_GetImageCount(list), ::ImageList_GetImageCount(expected));
    EXPECT_EQ(Drawn(list), Drawn(expected));
    // Later draws and loads add nothing.
    view.LoadImages();
    view.FillImages();
    view.GetTree()->InvalidateRect(nullptr, FALSE);
    f.ui.RunUntilIdle();
    EXPECT_EQ(::ImageList_GetImageCount(list), ::ImageList_GetImageCount(expected));
    view.DestroyWindow();
  }
  ::ImageList_Destroy(expected);
}

}  // namespace
}  // namespace bookmark_tree_images_test

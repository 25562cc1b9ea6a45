// The console's completion pop-up and its list: the coloured kind square,
// the selected fill, and the selection handed to the console's input.
#include <gtest/gtest.h>

#include "platform/framework/fw_wnd.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "scripting/module/cjs_completionlist.h"
#include "scripting/module/cjs_completionpopup.h"

namespace completionpopup_test {

struct Fixture {
  Fixture() {
    top = ui.CreateTopLevel(u"Console", DefWindowProcW, RECT{0, 0, 400, 300});
    owner.SubclassWindow(top);
    input = ::CreateWindowExW(
        0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, top,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(CJS_CompletionPopup::kOwnerInputId)), nullptr,
        nullptr);
    EXPECT_TRUE(popup.Create(&owner));
    CJS_CompletionList& list = popup.List();
    list.AddItem(u"alert", 2);
    list.AddItem(u"viewerType", 3);
    list.AddItem(-1, u"app", 0);
    popup.Show(SW_SHOWNOACTIVATE);
    ui.RunUntilIdle();
  }
  ~Fixture() {
    popup.DestroyWindow();
    owner.DestroyWindow();
    ui.RunUntilIdle();
  }
  int ReturnsPosted() {
    int count = 0;
    for (const auto& entry : ui.Trace(input))
      if (entry.kind == plat::DeliveryEvent::kPost && entry.message == WM_KEYDOWN &&
          entry.wParam == VK_RETURN)
        ++count;
    return count;
  }
  POINT ItemPoint(int index) {
    RECT r{};
    popup.List().GetItemRect(index, &r);
    return POINT{r.left + 40, (r.top + r.bottom) / 2};
  }

  plat::test::UiSession ui;
  HWND top = nullptr;
  FwWnd owner;
  HWND input = nullptr;
  CJS_CompletionPopup popup;
};

TEST(CompletionPopup, ItemsShowTheirKindSquareAndTheSelectedFill) {
  Fixture f;
  CJS_CompletionList& list = f.popup.List();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCurSel(), 0);
  RECT first{};
  RECT second{};
  list.GetItemRect(0, &first);
  list.GetItemRect(1, &second);
  // Item 0 (kind 2, selected): the square in 0x0000FF two pixels wide, the
  // fill (0, 51, 113) and white text.
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, POINT{first.left + 6, first.top + 6}), COLORREF{0x0000FF});
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, POINT{first.left + 7, first.top + 8}), COLORREF{0x0000FF});
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, POINT{first.right - 3, first.top + 1}), RGB(0, 51, 113));
  bool white_text = false;
  for (int x = first.left + 17; x < first.left + 60; ++x)
    for (int y = first.top; y < first.bottom; ++y)
      if (f.ui.Pixel(list.m_hWnd, POINT{x, y}) == RGB(255, 255, 255)) white_text = true;
  EXPECT_TRUE(white_text);
  // Item 1 (kind 3): its own colour on white.
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, POINT{second.left + 6, second.top + 6}), COLORREF{0x00C0C0});
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, POINT{second.right - 3, second.top + 1}), RGB(255, 255, 255));
  CKL_WideString text;
  int32_t kind = -1;
  ASSERT_TRUE(list.GetItem(2, text, kind));
  EXPECT_EQ(text, CKL_WideString(u"app"));
  EXPECT_EQ(kind, 0);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.GetItem(0, text, kind));
}

TEST(CompletionPopup, ASelectionChangePostsReturnToTheInputUnlessSuppressed) {
  Fixture f;
  f.ui.ClearTrace();
  f.ui.Click(f.popup.List().m_hWnd, f.ItemPoint(1));
  EXPECT_EQ(f.popup.List().GetCurSel(), 1);
  EXPECT_EQ(f.ReturnsPosted(), 1);
  f.popup.SetSelectionSuppressed(true);
  f.ui.ClearTrace();
  f.ui.Click(f.popup.List().m_hWnd, f.ItemPoint(2));
  EXPECT_EQ(f.popup.List().GetCurSel(), 2);
  EXPECT_EQ(f.ReturnsPosted(), 0);
}

}  // namespace completionpopup_test

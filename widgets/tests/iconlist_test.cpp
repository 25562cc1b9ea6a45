// The icon list over the test host: scroll bar shown as the rows need it,
// selection by mouse, keys and calls with and without notification,
// scrolling to rows, the wheel, the outside scroll control's operations
// and the drawing of rows.
#include <gtest/gtest.h>

#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_iconlist.h"
#include "widgets/cpwl_label.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_icons.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

class RecordingSelection : public IPWL_IconListNotify {
 public:
  void OnSelectChanged(KL_INT32 index) override { changes.push_back(index); }
  std::vector<KL_INT32> changes;
};

class IconListTest : public font_test::FontSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.Init(&host_)); }
  void TearDown() override {
    if (list_ && list_->IsValid()) list_->Destroy();
    delete list_;
  }

  // Rows of icons first..first+count-1 in a 120 x 100 list with a scroll bar.
  void Make(KL_INT32 count, KL_INT32 first_icon, KL_DWORD style = PWL_STYLE_VSCROLL) {
    list_ = new CPWL_IconList(count);
    CPWL_CreateParam param =
        pwl_test::WidgetParam(CKL_FloatRect(0, 120, 0, 100), &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BACKGROUND | style;
    param.background_color = CPWL_Color(PWL_COLORTYPE_GRAY, 1);
    param.font_size = 9;
    list_->Create(param);
    for (KL_INT32 i = 0; i < count; ++i) {
      list_->SetItemIcon(i, first_icon + i);
      list_->SetItemText(i, u"Icon");
    }
    list_->SetNotify(&selection_);
  }
  CPWL_IconList_Content* Content() { return list_->GetContent(); }
  // The centre of a row in the content's coordinates, as it is shown now.
  CKL_PointF RowCentre(KL_INT32 index) {
    CPWL_Wnd* row = Content()->GetItem(index);
    const CKL_FloatRect r = row->ChildToParent(row->GetWindowRect());
    return CKL_PointF{(r.left + r.right) / 2, (r.bottom + r.top) / 2};
  }
  // The same point in the list's coordinates.
  CKL_PointF InList(const CKL_PointF& p) { return Content()->ChildToParent(p); }
  bool RowShown(KL_INT32 index) {
    CPWL_Wnd* row = Content()->GetItem(index);
    const CKL_FloatRect r = row->ChildToParent(row->GetWindowRect());
    const CKL_FloatRect p = Content()->GetClientRect();
    return r.bottom >= p.bottom - 0.01f && r.top <= p.top + 0.01f;
  }

  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  RecordingSelection selection_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
  CPWL_IconList* list_ = nullptr;
};

TEST_F(IconListTest, ScrollBarOnlyWhenTheRowsDoNotFit) {
  Make(15, 0);
  CPWL_ScrollBar* bar = list_->GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetTransparency(), 255);
  EXPECT_FALSE(bar->HasFlag(PWL_STYLE_AUTOTRANSPARENT));
  // 15 rows of 20 with 14 gaps of 4.
  EXPECT_EQ(list_->GetContentHeight(), 356);
  EXPECT_EQ(Content()->GetWindowRect().right, 120 - 12);
  EXPECT_EQ(
      Content()->GetItem(0)->GetWindowRect().top - Content()->GetItem(0)->GetWindowRect().bottom,
      20);
  list_->Destroy();
  delete list_;

  Make(4, 15);
  bar = list_->GetVScrollBar();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(list_->GetContentHeight(), 92);
  EXPECT_EQ(Content()->GetScrollPos().x, 0);
  EXPECT_EQ(Content()->GetScrollPos().y, 0);
  EXPECT_EQ(Content()->GetWindowRect().right, 120);
  // The wheel does nothing on rows that fit.
  EXPECT_FALSE(list_->OnMouseWheel(-120, CKL_PointF{10, 10}));
  EXPECT_EQ(Content()->GetScrollPos().y, 0);
}

TEST_F(IconListTest, SelectionByCallsWithAndWithoutNotification) {
  Make(4, 15);
  EXPECT_EQ(list_->GetSelect(), -1);
  list_->SetSelect(2);
  list_->SetSelect(2);   // the current row: no second report
  list_->SetSelect(-1);  // deselects silently
  EXPECT_EQ(list_->GetSelect(), -1);
  EXPECT_FALSE(Content()->GetItem(2)->IsSelected());
  list_->EnableNotify(false);
  list_->SetSelect(3);
  EXPECT_TRUE(Content()->GetItem(3)->IsSelected());
  list_->EnableNotify(true);
  list_->SetSelect(1);
  EXPECT_EQ(selection_.changes, (std::vector<KL_INT32>{2, 1}));
  EXPECT_FALSE(Content()->GetItem(3)->IsSelected());
  // Selected rows have white labels, the others black.
  EXPECT_EQ(Content()->GetItem(1)->GetLabel()->GetTextColor().c1, 1.0f);
  EXPECT_EQ(Content()->GetItem(3)->GetLabel()->GetTextColor().c1, 0.0f);
  // Rows that do not exist.
  EXPECT_TRUE(list_->GetItemText(4).IsEmpty());
  EXPECT_TRUE(list_->GetItemText(-1).IsEmpty());
  EXPECT_EQ(Content()->GetItem(7), nullptr);
  list_->SetItemText(9, u"nowhere");
  EXPECT_EQ(list_->GetItemText(0), CKL_WideString(u"Icon"));
}

TEST_F(IconListTest, SelectionByMouseAndKeys) {
  Make(4, 15);
  EXPECT_TRUE(list_->OnLButtonDown(InList(RowCentre(1))));
  EXPECT_TRUE(Content()->IsFocused());
  EXPECT_EQ(list_->GetSelect(), 1);
  // Dragging with the button held selects the row under the pointer, above
  // the first row row 0 and below the last row the last.
  list_->OnMouseMove(InList(RowCentre(2)));
  list_->OnMouseMove(InList(CKL_PointF{30, 1000}));
  list_->OnMouseMove(InList(CKL_PointF{30, -1000}));
  list_->OnLButtonUp(InList(CKL_PointF{30, -1000}));
  EXPECT_EQ(list_->GetSelect(), 3);
  list_->OnMouseMove(InList(RowCentre(0)));  // released: no selection
  EXPECT_EQ(list_->GetSelect(), 3);
  EXPECT_EQ(Content()->FindItemIndex(CKL_PointF{30, 1000}), 0);
  EXPECT_EQ(Content()->FindItemIndex(CKL_PointF{30, -1000}), 3);

  EXPECT_TRUE(list_->OnKeyDown(0x28));  // down at the last row: nothing
  EXPECT_EQ(list_->GetSelect(), 3);
  EXPECT_TRUE(list_->OnKeyDown(0x26));
  EXPECT_TRUE(list_->OnKeyDown(0x26));
  EXPECT_EQ(list_->GetSelect(), 1);
  EXPECT_FALSE(list_->OnKeyDown(0x41));
  EXPECT_EQ(selection_.changes, (std::vector<KL_INT32>{1, 2, 0, 3, 2, 1}));

  list_->SetSelect(-1);
  selection_.changes.clear();
  EXPECT_TRUE(list_->OnKeyDown(0x26));  // up without selection: handled, nothing
  EXPECT_EQ(list_->GetSelect(), -1);
  EXPECT_TRUE(list_->OnKeyDown(0x28));  // down without selection: row 0
  EXPECT_EQ(list_->GetSelect(), 0);
  EXPECT_EQ(selection_.changes, (std::vector<KL_INT32>{0}));
}

TEST_F(IconListTest, ScrollingToRowsByKeysCallsAndWheel) {
  Make(15, 0);
  CPWL_ScrollBar* bar = list_->GetVScrollBar();
  list_->SetFocus();
  EXPECT_TRUE(Content()->IsFocused());
  EXPECT_FALSE(RowShown(14));
  list_->ScrollToItem(14);
  EXPECT_TRUE(RowShown(14));
  // The last row's bottom sits on the bottom edge; the bar follows.
  EXPECT_NEAR(RowCentre(14).y - 10, Content()->GetClientRect().bottom, 0.01);
  EXPECT_NEAR(bar->GetScrollData().position, -Content()->GetScrollPos().y, 0.01);
  EXPECT_NEAR(list_->GetScrollOffset(), 356 - 100, 0.01);
  // A shown row scrolls nothing; a row above scrolls it to the top.
  list_->ScrollToItem(13);
  EXPECT_NEAR(list_->GetScrollOffset(), 256, 0.01);
  list_->ScrollToItem(0);
  EXPECT_EQ(list_->GetScrollOffset(), 0);
  list_->ScrollToItem(15);  // no such row
  EXPECT_EQ(list_->GetScrollOffset(), 0);

  // Walking down with the arrow keys keeps the selection in view.
  for (int i = 0; i < 15; ++i) list_->OnKeyDown(0x28);
  EXPECT_EQ(list_->GetSelect(), 14);
  EXPECT_TRUE(RowShown(14));

  // The wheel: 30 units a turn whatever the delta, limited to the content.
  list_->SetScrollOffset(0);
  EXPECT_TRUE(list_->OnMouseWheel(-1, CKL_PointF{10, 10}));
  EXPECT_NEAR(list_->GetScrollOffset(), 30, 0.01);
  EXPECT_NEAR(bar->GetScrollData().position, 30, 0.01);
  EXPECT_TRUE(list_->OnMouseWheel(-3000, CKL_PointF{10, 10}));
  EXPECT_NEAR(list_->GetScrollOffset(), 60, 0.01);
  EXPECT_TRUE(list_->OnMouseWheel(120, CKL_PointF{10, 10}));
  EXPECT_TRUE(list_->OnMouseWheel(120, CKL_PointF{10, 10}));
  EXPECT_FALSE(list_->OnMouseWheel(120, CKL_PointF{10, 10}));
  EXPECT_EQ(list_->GetScrollOffset(), 0);

  // The scroll bar's own movement scrolls the rows.
  KL_FLOAT y = -100;
  list_->OnNotify(bar, PWL_NOTIFY_SCROLLWINDOW, 1, reinterpret_cast<KL_INTPTR>(&y));
  EXPECT_EQ(list_->GetScrollOffset(), 100);
  EXPECT_EQ(list_->GetScrollLineStep(), 20);
}

TEST_F(IconListTest, RowsDrawSelectionAndIcons) {
  Make(4, 15, 0);
  list_->SetIconFillColor(CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0));
  list_->SetSelect(1);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(120, 100, KL_DIB_Rgb32, 0, nullptr));
  auto draw = [&] {
    device.FillRect(KL_RECT{0, 0, 120, 100}, 0xFFFFFFFF);
    const CKL_Matrix matrix(1, 0, 0, -1, 0, 100);
    list_->DrawAppearance(&device, &matrix);
  };
  auto pixel = [&](const CKL_PointF& p) {
    return device.GetBitmap()->GetPixel(static_cast<int>(p.x), 100 - static_cast<int>(p.y)) &
           0xFFFFFF;
  };
  auto count_in_icon_box = [&](KL_INT32 row, KL_UINT32 rgb) {
    const CKL_PointF c = RowCentre(row);
    int n = 0;
    for (int x = 10; x < 30; ++x) {
      for (int y = static_cast<int>(c.y) - 9; y <= static_cast<int>(c.y) + 9; ++y)
        n += (device.GetBitmap()->GetPixel(x, 100 - y) & 0xFFFFFF) == rgb;
    }
    return n;
  };
  draw();
  // Gray selection without the focus; the icons filled red.
  EXPECT_EQ(pixel(CKL_PointF{35, RowCentre(1).y}), 0xBFBFBFu);
  EXPECT_EQ(pixel(CKL_PointF{35, RowCentre(0).y}), 0xFFFFFFu);
  EXPECT_GT(count_in_icon_box(0, 0xFF0000), 10);

  list_->SetFocus();
  draw();
  EXPECT_EQ(pixel(CKL_PointF{35, RowCentre(1).y}), 0x003371u);

  // A disabled list fills its icons gray 0.5.
  list_->EnableWindow(false);
  draw();
  EXPECT_EQ(count_in_icon_box(0, 0xFF0000), 0);
  EXPECT_GT(count_in_icon_box(0, 0x7F7F7F) + count_in_icon_box(0, 0x808080), 10);
}

}  // namespace

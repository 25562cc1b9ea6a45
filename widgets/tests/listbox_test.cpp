// The list box over the test host, real fonts and a recording set of
// filler hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_listbox.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_edittext.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

// Records each report as "before <text> <keydown>" and "after"; may exit.
class RecordingHooks : public CPWL_FillerHooks {
 public:
  void PlaceDropDown(void*, KL_FLOAT, KL_FLOAT, KL_INT32&, KL_FLOAT&) override {}
  void BeforeChange(bool is_edit, void* data, KL_INT32, CKL_WideString& change, CKL_WideString&,
                    KL_INT32 sel_start, KL_INT32 sel_end, bool key_down, bool&,
                    bool& exit) override {
    EXPECT_FALSE(is_edit);
    EXPECT_EQ(data, expected_data);
    EXPECT_EQ(sel_start, 0);
    EXPECT_EQ(sel_end, change.GetLength());
    log.push_back("before " + std::string(static_cast<const char*>(change.UTF8Encode())) +
                  (key_down ? " key" : " mouse"));
    exit = exit_in_before;
  }
  void AfterChange(bool, void*, bool&) override { log.push_back("after"); }
  void BeforeDropDownOpens(void*, bool&) override {}
  void AfterDropDownOpened(void*, bool&) override {}

  std::vector<std::string> log;
  void* expected_data = nullptr;
  bool exit_in_before = false;
};

class ListBoxTest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fonts_.Init(&host_));
    hooks_.expected_data = &data_;
  }
  void TearDown() override {
    if (list_.IsValid()) list_.Destroy();
  }
  void Make(KL_DWORD style, const CKL_FloatRect& rect = CKL_FloatRect(0, 100, 0, 60)) {
    CPWL_CreateParam param = pwl_test::WidgetParam(rect, &host_, &provider_, fonts_, &window_);
    param.attached_data = &data_;
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | style;
    param.font_size = 12;
    param.text_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    list_.Create(param);
    list_.SetFillerHooks(&hooks_);
  }
  void AddItems(std::initializer_list<const char16_t*> items) {
    for (const char16_t* item : items) list_.AddItem(item);
  }
  CKL_PointF ItemCentre(KL_INT32 index) {
    const CKL_FloatRect r = list_.GetEngine()->GetItemRect(index);
    return CKL_PointF(r.left + 5, (r.bottom + r.top) / 2);
  }

  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  RecordingHooks hooks_;
  int window_ = 0;
  int data_ = 0;
  pwl_test::WidgetFonts fonts_;
  CPWL_ListBox list_;
};

TEST_F(ListBoxTest, KeysMoveAndReportTheSelection) {
  Make(0);
  AddItems({u"apple", u"banana", u"cherry"});
  list_.Select(0);
  EXPECT_EQ(list_.GetClassName(), "CPWL_ListBox");
  EXPECT_TRUE(list_.OnKeyDown(0x28));  // Down
  EXPECT_EQ(list_.GetSelectedIndex(), 1);
  EXPECT_TRUE(list_.OnKeyDown(0x23));  // End
  EXPECT_EQ(list_.GetSelectedIndex(), 2);
  EXPECT_FALSE(list_.OnKeyDown(0x41));  // not a list key
  EXPECT_TRUE(list_.OnChar('a'));
  EXPECT_EQ(list_.GetSelectedIndex(), 0);
  const std::vector<std::string> expected = {
      "before banana key", "after", "before cherry key", "after", "before apple key", "after"};
  EXPECT_EQ(hooks_.log, expected);
}

TEST_F(ListBoxTest, ExitInBeforeChangeSkipsAfterChange) {
  Make(0);
  AddItems({u"one", u"two"});
  hooks_.exit_in_before = true;
  list_.OnKeyDown(0x28);
  // Down from no selection selects the first item.
  EXPECT_EQ(hooks_.log, std::vector<std::string>{"before one key"});
}

TEST_F(ListBoxTest, NoHooksNoReport) {
  Make(0);
  list_.SetFillerHooks(nullptr);
  AddItems({u"one", u"two"});
  EXPECT_TRUE(list_.OnKeyDown(0x28));
  EXPECT_TRUE(hooks_.log.empty());
}

TEST_F(ListBoxTest, HoverSelectsOnlyWithoutCapture) {
  Make(PWL_LISTBOX_HOVERSEL);
  AddItems({u"one", u"two", u"three"});
  list_.OnMouseMove(ItemCentre(1));
  EXPECT_EQ(list_.GetSelectedIndex(), 1);
  // A press captures: moving then drags the selection through the engine,
  // not by hover, and the release reports it once.
  list_.OnLButtonDown(ItemCentre(1));
  EXPECT_TRUE(list_.IsCaptureMouse());
  list_.OnMouseMove(ItemCentre(2));
  list_.OnLButtonUp(ItemCentre(2));
  EXPECT_FALSE(list_.IsCaptureMouse());
  EXPECT_EQ(list_.GetSelectedIndex(), 2);
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"before three mouse", "after"}));
}

TEST_F(ListBoxTest, WheelMovesTheSelection) {
  Make(0);
  AddItems({u"one", u"two", u"three"});
  list_.Select(1);
  EXPECT_TRUE(list_.OnMouseWheel(-120, CKL_PointF(5, 5)));
  EXPECT_EQ(list_.GetSelectedIndex(), 2);
  EXPECT_TRUE(list_.OnMouseWheel(120, CKL_PointF(5, 5)));
  EXPECT_EQ(list_.GetSelectedIndex(), 1);
}

TEST_F(ListBoxTest, HintTextOnlyForItemsWiderThanTheList) {
  Make(0, CKL_FloatRect(0, 60, 0, 60));
  AddItems({u"short", u"a very long item that does not fit"});
  EXPECT_EQ(list_.GetTextAtPoint(ItemCentre(0)), CKL_WideString());
  EXPECT_EQ(list_.GetTextAtPoint(ItemCentre(1)),
            CKL_WideString(u"a very long item that does not fit"));
}

TEST_F(ListBoxTest, ScrollBarShownWhenItemsOverflow) {
  Make(PWL_STYLE_VSCROLL, CKL_FloatRect(0, 100, 0, 30));
  CPWL_ScrollBar* bar = list_.GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  AddItems({u"one"});
  EXPECT_FALSE(bar->IsVisible());
  AddItems({u"two", u"three", u"four", u"five"});
  EXPECT_TRUE(bar->IsVisible());
}

TEST_F(ListBoxTest, SelectedItemDrawnWhiteOnBlueAndOpaque) {
  Make(0, CKL_FloatRect(0, 100, 0, 60));
  AddItems({u"HHHH", u"HHHH"});
  list_.Select(1);
  list_.SetTransparency(60);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(100, 60, KL_DIB_Rgb32, 0, nullptr));
  device.FillRect(KL_RECT{0, 0, 100, 60}, 0xFFFFFFFF);
  const CKL_Matrix matrix(1, 0, 0, -1, 0, 60);
  list_.DrawAppearance(&device, &matrix);
  const CKL_PointF c0 = ItemCentre(0);
  const CKL_PointF c1 = ItemCentre(1);
  int blue = 0, black = 0;
  for (int x = 0; x < 100; ++x) {
    const KL_UINT32 in_selected = device.GetBitmap()->GetPixel(x, 60 - static_cast<int>(c1.y));
    blue += (in_selected & 0xFFFFFF) == (PWL_SELECTION_ARGB & 0xFFFFFF);
    const KL_UINT32 in_plain = device.GetBitmap()->GetPixel(x, 60 - static_cast<int>(c0.y));
    black += ((in_plain >> 8) & 0xFF) < 40;
  }
  EXPECT_GT(blue, 50);
  // Text stays black although the widget is faint (alpha 60 would give
  // a light grey).
  EXPECT_GT(black, 0);
}

}  // namespace

// The combo box over the test host and filler hooks that place the
// drop-down where the test says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_combobox.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

class PlacingHooks : public CPWL_FillerHooks {
 public:
  void PlaceDropDown(void*, KL_FLOAT min_height, KL_FLOAT max_height, KL_INT32& above,
                     KL_FLOAT& height) override {
    asked_min = min_height;
    asked_max = max_height;
    above = open_above;
    height = give_height;
  }
  void BeforeChange(bool, void*, KL_INT32, CKL_WideString&, CKL_WideString&, KL_INT32, KL_INT32,
                    bool, bool&, bool&) override {
    log.push_back("change");
  }
  void AfterChange(bool, void*, bool&) override {}
  void BeforeDropDownOpens(void*, bool&) override { log.push_back("before open"); }
  void AfterDropDownOpened(void*, bool&) override { log.push_back("after open"); }

  KL_FLOAT asked_min = -1;
  KL_FLOAT asked_max = -1;
  KL_INT32 open_above = 0;
  KL_FLOAT give_height = 60;
  std::vector<std::string> log;
};

class ComboBoxTest : public font_test::FontSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.Init(&host_)); }
  void TearDown() override {
    if (combo_.IsValid()) combo_.Destroy();
  }
  void Make(KL_DWORD style, std::initializer_list<const char16_t*> items,
            const CKL_FloatRect& rect = CKL_FloatRect(0, 100, 100, 120)) {
    CPWL_CreateParam param = pwl_test::WidgetParam(rect, &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | style;
    param.font_size = 10;
    combo_.Create(param);
    combo_.SetFillerHooks(&hooks_);
    for (const char16_t* item : items) combo_.AddItem(item);
  }
  std::u16string Text() {
    const CKL_WideString text = combo_.GetText();
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }

  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  PlacingHooks hooks_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
  CPWL_ComboBox combo_;
};

TEST_F(ComboBoxTest, ChildrenAndClosedLayout) {
  Make(0, {u"a"});
  EXPECT_EQ(combo_.GetClassName(), "CPWL_ComboBox");
  EXPECT_EQ(combo_.GetButton()->GetClassName(), "CPWL_Wnd");
  EXPECT_EQ(combo_.GetList()->GetClassName(), "CPWL_ListBox");
  const CKL_FloatRect button = combo_.GetButton()->GetWindowRect();
  EXPECT_FLOAT_EQ(button.right - button.left, 13);
  EXPECT_FLOAT_EQ(combo_.GetEdit()->GetWindowRect().right, button.left - 1);
  EXPECT_FALSE(combo_.GetList()->IsVisible());
  EXPECT_TRUE(combo_.GetEdit()->IsReadOnly());
  // A box narrower than the button keeps the button's width and draws no
  // arrow in a button 6 units wide.
  CKL_PointF corners[3];
  EXPECT_TRUE(combo_.GetButton()->GetArrow(corners));
  combo_.Destroy();
  CPWL_ComboBox narrow;
  CPWL_CreateParam param = combo_.GetCreateParam();
  param.rect = CKL_FloatRect(0, 6, 0, 20);
  param.style &= ~PWL_STYLE_BORDER;
  narrow.Create(param);
  const CKL_FloatRect small = narrow.GetButton()->GetWindowRect();
  EXPECT_FLOAT_EQ(small.right - small.left, 6);
  EXPECT_FALSE(narrow.GetButton()->GetArrow(corners));
  narrow.Destroy();
}

TEST_F(ComboBoxTest, DropButtonOpensAndClosesWithTheFillersHeight) {
  Make(0, {u"one", u"two"});
  combo_.GetButton()->OnLButtonDown(CKL_PointF(95, 110));
  combo_.GetButton()->OnLButtonUp(CKL_PointF(95, 110));
  ASSERT_TRUE(combo_.IsDropDownOpen());
  EXPECT_FLOAT_EQ(hooks_.asked_min, 0);  // three items or fewer
  EXPECT_GT(hooks_.asked_max, 0);
  EXPECT_FLOAT_EQ(combo_.GetWindowRect().bottom, 40);
  EXPECT_TRUE(combo_.GetList()->IsVisible());
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"before open", "after open"}));
  combo_.GetButton()->OnLButtonDown(CKL_PointF(95, 110));
  EXPECT_FALSE(combo_.IsDropDownOpen());
  EXPECT_FLOAT_EQ(combo_.GetWindowRect().bottom, 100);
  EXPECT_FALSE(combo_.GetList()->IsVisible());
}

TEST_F(ComboBoxTest, MinimumHeightForLongerLists) {
  Make(0, {u"one", u"two", u"three", u"four"});
  combo_.SetDropDownOpen(true);
  const KL_FLOAT first = combo_.GetList()->GetFirstItemHeight();
  EXPECT_NEAR(hooks_.asked_min, 2 * 1 + 3 * first, 0.001);
}

TEST_F(ComboBoxTest, NeverOpensEmptyOrWithoutHooks) {
  Make(0, {});
  combo_.SetDropDownOpen(true);
  EXPECT_FALSE(combo_.IsDropDownOpen());
  combo_.Destroy();
  CPWL_ComboBox other;
  CPWL_CreateParam param = combo_.GetCreateParam();
  other.Create(param);
  other.AddItem(u"x");
  other.SetDropDownOpen(true);
  EXPECT_FALSE(other.IsDropDownOpen());
  other.Destroy();
}

TEST_F(ComboBoxTest, ReleaseInsideTheListTakesTheItem) {
  Make(PWL_COMBOBOX_EDITABLE, {u"one", u"two", u"three"});
  combo_.SetDropDownOpen(true);
  ASSERT_TRUE(combo_.IsDropDownOpen());
  CPWL_ComboBoxList* list = combo_.GetList();
  const CKL_FloatRect item = list->GetEngine()->GetItemRect(1);
  const CKL_PointF point(item.left + 5, (item.bottom + item.top) / 2);
  list->OnLButtonDown(point);
  list->OnLButtonUp(point);
  EXPECT_EQ(Text(), u"two");
  EXPECT_EQ(combo_.GetChosenIndex(), 1);
  EXPECT_FALSE(combo_.IsDropDownOpen());
}

TEST_F(ComboBoxTest, ArrowKeysAtTheEndsChangeNothing) {
  Make(0, {u"one", u"two"});
  combo_.ChooseIndex(0);
  EXPECT_EQ(Text(), u"one");
  hooks_.log.clear();
  EXPECT_TRUE(combo_.OnKeyDown(0x26));  // Up on the first
  EXPECT_TRUE(hooks_.log.empty());
  EXPECT_TRUE(combo_.OnKeyDown(0x28));  // Down
  EXPECT_EQ(Text(), u"two");
  EXPECT_EQ(hooks_.log, (std::vector<std::string>{"before open", "after open", "change"}));
  hooks_.log.clear();
  EXPECT_TRUE(combo_.OnKeyDown(0x28));  // Down on the last
  EXPECT_TRUE(hooks_.log.empty());
  EXPECT_FALSE(combo_.IsDropDownOpen());
}

TEST_F(ComboBoxTest, TypingInAFixedListSelectsByFirstLetter) {
  Make(0, {u"apple", u"banana", u"blueberry"});
  EXPECT_TRUE(combo_.OnChar('b'));
  EXPECT_EQ(Text(), u"banana");
  EXPECT_TRUE(combo_.OnChar('b'));
  EXPECT_EQ(Text(), u"blueberry");
  EXPECT_FALSE(combo_.IsDropDownOpen());
}

TEST_F(ComboBoxTest, HintTextOfAWideItem) {
  Make(0, {u"short", u"an item far wider than the whole combo box"});
  combo_.SetDropDownOpen(true);
  CPWL_ComboBoxList* list = combo_.GetList();
  const CKL_FloatRect item = list->GetEngine()->GetItemRect(1);
  const CKL_PointF on_wide(item.left + 5, (item.bottom + item.top) / 2);
  EXPECT_EQ(combo_.GetTextAtPoint(on_wide),
            CKL_WideString(u"an item far wider than the whole combo box"));
  EXPECT_EQ(combo_.GetTextAtPoint(CKL_PointF(5, 110)), CKL_WideString());
}

}  // namespace

// The list engine over a fixed-width font provider (every item 10 high at
// size 10), with a recording owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_listengine.h"
#include "widgets/tests/edit_test_util.h"

namespace {

class RecordingListNotify : public CPWL_ListNotify {
 public:
  void SetScrollInfoX(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT) override {
    ++scroll_info_x;
  }
  void SetScrollInfoY(KL_FLOAT, KL_FLOAT, KL_FLOAT content_bottom, KL_FLOAT content_top,
                      KL_FLOAT small_step, KL_FLOAT) override {
    ++scroll_info_y;
    last_content_height = content_top - content_bottom;
    last_small_step = small_step;
  }
  void SetScrollPosX(KL_FLOAT) override { ++scroll_pos_x; }
  void SetScrollPosY(KL_FLOAT y) override { scroll_y.push_back(y); }
  void InvalidateRect(const CKL_FloatRect& rect) override { invalidated.push_back(rect); }

  int scroll_info_x = 0;
  int scroll_info_y = 0;
  int scroll_pos_x = 0;
  KL_FLOAT last_content_height = 0;
  KL_FLOAT last_small_step = 0;
  std::vector<KL_FLOAT> scroll_y;
  std::vector<CKL_FloatRect> invalidated;
};

struct ListDeleter {
  void operator()(CPWL_ListEngine* engine) const { PWL_DeleteListEngine(engine); }
};
using ListPtr = std::unique_ptr<CPWL_ListEngine, ListDeleter>;

CKL_PointF Center(const CKL_FloatRect& rect) {
  return CKL_PointF{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class ListEngineTest : public ::testing::Test {
 protected:
  // Items measured by the fixed layout provider instead of fonts.
  ListPtr Make(const std::vector<std::u16string>& items, bool multiple = false,
               KL_FLOAT height = 100) {
    ListPtr list(PWL_NewListEngine());
    list->SetNotify(&notify_);
    list->SetFontSize(10);
    list->SetMultiSelect(multiple);
    for (const std::u16string& text : items) {
      list->AddItem(CKL_WideString(text.data(), static_cast<int>(text.size())));
      list->GetItemEngine(list->GetCount() - 1)->SetLayoutProvider(&fixed_);
      list->GetItemEngine(list->GetCount() - 1)->Paint();
    }
    list->SetLayoutRect(CKL_FloatRect(0, 100, 0, height));
    return list;
  }

  pwl_test::FixedProvider fixed_;
  RecordingListNotify notify_;
};

TEST_F(ListEngineTest, FindByFirstChar) {
  ListPtr list = Make({u"apple", u"Banana", u"cherry", u"berry"});
  EXPECT_EQ(list->FindByFirstChar(2, 'b'), 3);
  EXPECT_EQ(list->FindByFirstChar(3, 'b'), 1) << "wraps to the start";
  EXPECT_EQ(list->FindByFirstChar(-1, 'A'), 0);
  ListPtr two = Make({u"apple", u"cherry"});
  EXPECT_EQ(two->FindByFirstChar(0, 'z'), 0);
  // Only a-z fold: an accented small letter does not find its capital.
  ListPtr accented = Make({u"x", u"\u00c9clair"});
  EXPECT_EQ(accented->FindByFirstChar(0, 0xE9), 0);
  EXPECT_EQ(accented->FindByFirstChar(0, 0xC9), 1);
  EXPECT_FALSE(accented->OnChar(0xE9, false, false));
  EXPECT_TRUE(accented->OnChar(0xC9, false, false));
  EXPECT_EQ(accented->GetSelectedIndex(), 1);
}

TEST_F(ListEngineTest, GeometryAndPoints) {
  ListPtr empty = Make({});
  EXPECT_FLOAT_EQ(empty->GetFirstItemHeight(), 1.0f);
  EXPECT_EQ(empty->GetItemEngine(0), nullptr);
  ListPtr list = Make({u"a", u"b", u"c"});
  ASSERT_FLOAT_EQ(list->GetFirstItemHeight(), 10);
  const CKL_FloatRect second = list->GetItemRect(1);
  EXPECT_FLOAT_EQ(second.top, 90);
  EXPECT_FLOAT_EQ(second.bottom, 80);
  EXPECT_FLOAT_EQ(list->GetContentRect().bottom, 70);
  EXPECT_FLOAT_EQ(notify_.last_content_height, 30);
  EXPECT_EQ(list->GetIndexAtPoint({5, 95}), 0);
  EXPECT_EQ(list->GetIndexAtPoint({5, 85}), 1);
  EXPECT_EQ(list->GetIndexAtPoint({5, 150}), 0) << "above the list";
  EXPECT_EQ(list->GetIndexAtPoint({5, 10}), 2) << "below the list";
  EXPECT_EQ(list->GetFirstVisible(), 0);
}

TEST_F(ListEngineTest, SingleSelectionByKeys) {
  ListPtr list = Make({u"a", u"b", u"c"});
  list->MoveLeft(false, false);
  EXPECT_EQ(list->GetSelectedIndex(), 0);
  EXPECT_TRUE(list->IsIndexSelected(0));
  list->MoveDown(false, false);
  EXPECT_EQ(list->GetSelectedIndex(), 1);
  EXPECT_FALSE(list->IsIndexSelected(0));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(list->GetText())), u"b");
  list->MoveEnd(false, false);
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  list->MoveDown(false, false);
  EXPECT_EQ(list->GetSelectedIndex(), 2) << "past the end nothing changes";
  EXPECT_EQ(list->GetFirstSelectedIndex(), 2);
}

TEST_F(ListEngineTest, ShiftClickKeepsTheAnchorAndCtrlDragDeselects) {
  ListPtr list = Make({u"a", u"b", u"c", u"d", u"e"}, true);
  auto selected = [&] {
    std::string marks;
    for (int i = 0; i < list->GetCount(); ++i) marks += list->IsIndexSelected(i) ? 'x' : '.';
    return marks;
  };
  list->OnMouseDown(Center(list->GetItemRect(1)), false, false);
  list->OnMouseDown(Center(list->GetItemRect(3)), true, false);
  EXPECT_EQ(selected(), ".xxx.");
  list->OnMouseDown(Center(list->GetItemRect(2)), true, false);
  EXPECT_EQ(selected(), ".xx..") << "the anchor stayed at b";
  EXPECT_EQ(list->GetCaret(), 2);
  // Ctrl-click on a selected item deselects it; dragging on deselects.
  list->OnMouseDown(Center(list->GetItemRect(2)), false, true);
  EXPECT_EQ(selected(), ".x...");
  list->OnMouseMove(Center(list->GetItemRect(1)), false, true);
  EXPECT_EQ(selected(), ".....");
  // Ctrl-click on an unselected item selects, and a ctrl-drag adds.
  list->OnMouseDown(Center(list->GetItemRect(3)), false, true);
  list->OnMouseMove(Center(list->GetItemRect(4)), false, true);
  EXPECT_EQ(selected(), "...xx");
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(list->GetText())), u"e");
}

TEST_F(ListEngineTest, OptionsSelectedOneByOneAreClearedByAPlainClick) {
  ListPtr list = Make({u"a", u"b", u"c", u"d", u"e"}, true);
  auto selected = [&] {
    std::string marks;
    for (int i = 0; i < list->GetCount(); ++i) marks += list->IsIndexSelected(i) ? 'x' : '.';
    return marks;
  };
  for (int i : {0, 1, 3, 4, 3}) list->Select(i);
  EXPECT_EQ(selected(), "xx.xx");
  list->OnMouseDown(Center(list->GetItemRect(2)), false, false);
  EXPECT_EQ(selected(), "..x..");
  list->OnMouseDown(Center(list->GetItemRect(4)), false, true);
  list->Select(0);
  EXPECT_EQ(selected(), "x.x.x");
  list->OnMouseDown(Center(list->GetItemRect(4)), false, true);
  EXPECT_EQ(selected(), "x.x..") << "ctrl-click deselects an option selected before";
  list->OnMouseDown(Center(list->GetItemRect(3)), true, false);
  EXPECT_EQ(selected(), "...xx") << "shift-click from the anchor at e";
}

TEST_F(ListEngineTest, ScrollIntoViewOfATallItem) {
  ListPtr list = Make({u"a", u"b", u"c", u"d", u"e", u"f"}, false, 25);
  // Item 3 lies wholly below the 25-high window: its bottom meets the
  // window's bottom.
  list->Select(3);
  list->ScrollIntoView(3);
  EXPECT_FLOAT_EQ(list->GetItemRect(3).bottom, 0);
  notify_.scroll_y.clear();
  list->ScrollIntoView(3);
  EXPECT_TRUE(notify_.scroll_y.empty()) << "a visible item does not scroll";

  // An item taller than the window (10 in 5) scrolls only when exactly one
  // edge is outside: item 1 lies wholly below, is scrolled up until its
  // bottom meets the window's bottom, and then stays.
  ListPtr tall = Make({u"a", u"b", u"c"}, false, 5);
  notify_.scroll_y.clear();
  tall->ScrollIntoView(1);
  ASSERT_EQ(notify_.scroll_y.size(), 1u);
  EXPECT_FLOAT_EQ(tall->GetItemRect(1).bottom, 0);
  EXPECT_FLOAT_EQ(tall->GetItemRect(1).top, 10);
  tall->ScrollIntoView(1);
  EXPECT_EQ(notify_.scroll_y.size(), 1u);
  tall->SetScrollPos({0, -7.5f});  // both edges of item 1 outside
  ASSERT_FLOAT_EQ(tall->GetItemRect(1).top, 7.5f);
  notify_.scroll_y.clear();
  tall->ScrollIntoView(1);
  EXPECT_TRUE(notify_.scroll_y.empty());
}

TEST_F(ListEngineTest, ScrollPositionIsClamped) {
  ListPtr list = Make({u"a", u"b", u"c", u"d"}, false, 20);
  list->SetScrollPos({0, -100});
  ASSERT_FALSE(notify_.scroll_y.empty());
  EXPECT_FLOAT_EQ(notify_.scroll_y.back(), -20 + 20) << "content bottom plus the height";
  list->SetScrollPos({0, 500});
  EXPECT_FLOAT_EQ(notify_.scroll_y.back(), 20);
  list->SetFirstVisible(2);
  EXPECT_EQ(list->GetFirstVisible(), 2);
}

TEST_F(ListEngineTest, RemoveAllKeepsIndicesButReadsNoItem) {
  ListPtr list = Make({u"a", u"b"});
  list->Select(1);
  list->RemoveAll();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetSelectedIndex(), 1);
  EXPECT_TRUE(list->GetText().IsEmpty());
  EXPECT_FALSE(list->IsIndexSelected(1));
  list->MoveUp(false, false);
  list->Select(0);
  EXPECT_FALSE(list->OnChar('a', false, false));
}

}  // namespace

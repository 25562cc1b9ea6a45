// The XFA list box: its fixed styles, the owner's margins around the items,
// selection changes reported to the owner, and the bar that exists only for
// the focused list.
#include "xfa/widgets/xfa/cxfa_ywllistbox.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_refptr.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/tests/xfa_owner_fake.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace xfa_listbox_test {

struct List {
  explicit List(int items, KL_UINT32 styles_ex = 0, CXFA_YWLMargin margin = {}) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    owner.margin = margin;
    box = CKL_RefPtr<CXFA_YWLListBox>::Adopt(new CXFA_YWLListBox());
    EXPECT_EQ(box->GetStyles(), 0x800u);
    box->GetProperties()->rect = {0, 0, 100, 60};
    box->ModifyStylesEx(styles_ex, 0);
    box->SetThemeProvider(&theme);
    box->Initialize();
    box->SetOwner(&owner);
    for (int i = 0; i < items; ++i) {
      std::string text = "Item " + std::to_string(i);
      box->AddString(CKL_WideString(std::u16string(text.begin(), text.end()).c_str()), false);
    }
    box->Update();
  }
  ~List() { box->Finalize(); }
  void Focus(bool on) {
    CYWL_MsgSetFocus focus;
    (on ? focus.dest : focus.source) = box.Get();
    box->ProcessMessage(&focus);
  }
  void Press(KL_FLOAT x, KL_FLOAT y, KL_UINT32 flags = 0) {
    CYWL_MsgMouse mouse;
    mouse.command = YWL_MOUSE_LBUTTONDOWN;
    mouse.x = x;
    mouse.y = y;
    mouse.flags = flags;
    box->ProcessMessage(&mouse);
  }
  void Key(KL_UINT32 code) {
    CYWL_MsgKey key;
    key.command = YWL_KEY_DOWN;
    key.key_code = code;
    box->ProcessMessage(&key);
  }
  CKL_RectF ItemRect(int index) {
    CKL_RectF rect;
    IYWL_ListBoxDP* store = box->GetStore();
    store->GetItemRect(box.Get(), store->GetItem(box.Get(), index), rect);
    return rect;
  }
  RecordingOwner owner;
  CYWL_ListBoxThemePart theme;
  CKL_RefPtr<CXFA_YWLListBox> box;
};

TEST(XFAListBoxTest, MarginsInsetTheItems) {
  TestApp app;
  List l(2, 0, {3, 4, 5, 6});
  CKL_RectF first = l.ItemRect(0);
  EXPECT_EQ(first.left, 3);
  EXPECT_EQ(first.top, 4);
  EXPECT_EQ(first.width, 100 - 3 - 5);
  EXPECT_EQ(first.height, 20);
  EXPECT_EQ(l.ItemRect(1).top, 24);
  // Two items and the margins fit: no bar.
  EXPECT_FALSE(l.box->IsVScrollShown());
}

TEST(XFAListBoxTest, BarIsShownAndHitOnlyWhileFocused) {
  TestApp app;
  List l(10);
  ASSERT_TRUE(l.box->IsVScrollShown());
  const CKL_RectF& bar = l.box->GetVScrollBar()->GetProperties()->rect;
  EXPECT_EQ(bar.left, 100 - 17 - 1);
  EXPECT_EQ(bar.top, 1);
  EXPECT_EQ(bar.height, 58);
  EXPECT_FALSE(l.box->IsVScrollBarVisible());
  EXPECT_EQ(l.box->HitTest(95, 30), YWL_HIT_CLIENT);
  l.Focus(true);
  EXPECT_TRUE(l.box->IsVScrollBarVisible());
  EXPECT_EQ(l.box->HitTest(95, 30), YWL_HIT_VSCROLL);
  EXPECT_EQ(l.box->HitTest(20, 30), YWL_HIT_CLIENT);
  EXPECT_EQ(l.box->HitTest(120, 30), YWL_HIT_NONE);
  l.Focus(false);
  EXPECT_EQ(l.box->HitTest(95, 30), YWL_HIT_CLIENT);
}

TEST(XFAListBoxTest, SelectionChangesReachTheOwnerOnce) {
  TestApp app;
  {
    List l(5);
    l.Press(10, 25);
    ASSERT_EQ(l.owner.log.size(), 1u);
    EXPECT_EQ(l.owner.log[0], "select 1");
    l.Key(YWL_VK_DOWN);
    ASSERT_EQ(l.owner.log.size(), 2u);
    EXPECT_EQ(l.owner.log[1], "select 2");
    l.Key(YWL_VK_END);
    EXPECT_EQ(l.owner.log.back(), "select 4");
    // Other keys are not selection moves.
    l.Key(YWL_VK_LEFT);
    EXPECT_EQ(l.owner.log.size(), 3u);
  }
  {
    List l(5, YWL_LISTBOX_MULTISELECT);
    l.Press(10, 5);
    l.Press(10, 65 - 20, YWL_KEYFLAG_CTRL);
    EXPECT_EQ(l.owner.log.back(), "select 0 2");
  }
}

}  // namespace xfa_listbox_test

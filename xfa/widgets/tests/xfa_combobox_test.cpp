// The XFA combo box: popup sizes asked of the owner, the button toggling
// the list, editability carried by the edit part, item moves by key and the
// chosen item reported to the owner.
#include "xfa/widgets/xfa/cxfa_ywlcombobox.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_refptr.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/tests/xfa_owner_fake.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace xfa_combobox_test {

struct Combo {
  explicit Combo(int items, bool editable = true) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    combo = CKL_RefPtr<CXFA_YWLComboBox>::Adopt(new CXFA_YWLComboBox());
    EXPECT_EQ(combo->GetStyles(), 0u);
    EXPECT_EQ(combo->GetStylesEx(), 0u);
    combo->GetProperties()->rect = {10, 20, 120, 22};
    combo->SetThemeProvider(&theme);
    EXPECT_EQ(combo->Initialize(), 0);
    combo->SetOwner(&owner);
    combo->GetEditPart()->SetOwner(&owner);
    combo->ModifyStylesEx(editable ? YWL_COMBOBOX_EDITABLE : 0, 0xFFFFFFFF);
    for (int i = 0; i < items; ++i) {
      std::string text = "Item " + std::to_string(i);
      combo->AddString(CKL_WideString(std::u16string(text.begin(), text.end()).c_str()));
    }
    combo->Update();
  }
  ~Combo() { combo->Finalize(); }
  void Focus(bool on) {
    CYWL_MsgSetFocus focus;
    (on ? focus.dest : focus.source) = combo.Get();
    combo->ProcessMessage(&focus);
  }
  void Press(KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = YWL_MOUSE_LBUTTONDOWN;
    mouse.x = x;
    mouse.y = y;
    combo->ProcessMessage(&mouse);
    mouse.command = YWL_MOUSE_LBUTTONUP;
    combo->ProcessMessage(&mouse);
  }
  void Key(KL_INT32 command, KL_UINT32 code) {
    CYWL_MsgKey key;
    key.command = command;
    key.key_code = code;
    combo->ProcessMessage(&key);
  }
  std::u16string Text() {
    CKL_WideString text;
    combo->GetEditText(text);
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  RecordingOwner owner;
  CYWL_ComboBoxThemePart theme;
  CKL_RefPtr<CXFA_YWLComboBox> combo;
};

TEST(XFAComboBoxTest, PopupHeightsAskedOfTheOwner) {
  TestApp app;
  struct Case {
    int items;
    KL_FLOAT min;
    KL_FLOAT max;
  } cases[] = {{3, 0, 62}, {4, 62, 82}, {10, 62, 202}};
  for (const Case& c : cases) {
    Combo k(c.items);
    k.combo->ShowDropDown(true);
    EXPECT_TRUE(k.combo->IsDropDownShown()) << c.items;
    EXPECT_EQ(k.owner.popup_min, c.min) << c.items;
    EXPECT_EQ(k.owner.popup_max, c.max) << c.items;
    EXPECT_EQ(k.owner.popup_anchor.left, 10);
    EXPECT_EQ(k.owner.popup_anchor.width, 120);
    EXPECT_EQ(k.owner.popup_preset.width, 120);
    ASSERT_GE(k.owner.log.size(), 3u);
    EXPECT_EQ(k.owner.log[0], "preopen");
    EXPECT_EQ(k.owner.log.back(), "postopen");
    // The box with the open list reaches down over the list.
    CKL_RectF box;
    k.combo->GetBBox(box);
    EXPECT_EQ(box.top, 20);
    EXPECT_GT(box.height, 22);
    EXPECT_EQ(static_cast<CXFA_YWLComboList*>(k.combo->GetListPart())->GetItemHeight(), 20);
  }
  // An empty list only hears the pre-open notification.
  Combo empty(0);
  empty.combo->ShowDropDown(true);
  EXPECT_FALSE(empty.combo->IsDropDownShown());
  ASSERT_EQ(empty.owner.log.size(), 1u);
  EXPECT_EQ(empty.owner.log[0], "preopen");
}

TEST(XFAComboBoxTest, ButtonTogglesTheListAndHitCodes) {
  TestApp app;
  Combo k(5);
  const CKL_RectF& button = k.combo->GetButtonRect();
  EXPECT_EQ(button.width, 17);
  EXPECT_EQ(button.left, 120 - 17 - 1);
  EXPECT_EQ(k.combo->HitTest(20, 10), YWL_HIT_EDIT);
  EXPECT_EQ(k.combo->HitTest(110, 10), YWL_HIT_CLIENT);
  k.Press(110, 10);
  EXPECT_TRUE(k.combo->IsDropDownShown());
  k.Press(110, 10);
  EXPECT_FALSE(k.combo->IsDropDownShown());
  k.Press(110, 10);
  EXPECT_TRUE(k.combo->IsDropDownShown());
  // An editable combo opens only from its button.
  k.combo->ShowDropDown(false);
  k.Press(20, 10);
  EXPECT_FALSE(k.combo->IsDropDownShown());
  // Without a button the edit part takes the whole width.
  k.combo->ModifyStylesEx(YWL_XFACOMBO_NOBUTTON, 0);
  k.combo->Update();
  EXPECT_EQ(k.combo->GetButtonRect().width, 0);
  EXPECT_EQ(k.combo->GetEditPart()->GetProperties()->rect.width, 120);
  EXPECT_EQ(k.combo->HitTest(110, 10), YWL_HIT_EDIT);
}

TEST(XFAComboBoxTest, EditabilityIsTheEditPartsReadOnlyBit) {
  TestApp app;
  {
    Combo k(3, false);
    EXPECT_TRUE(k.combo->GetEditPart()->GetStylesEx() & YWL_EDIT_READONLY);
    EXPECT_TRUE(k.combo->GetStylesEx() & YWL_COMBOBOX_EDITABLE);
    k.Focus(true);
    k.Key(YWL_KEY_CHAR, u'x');
    EXPECT_EQ(k.Text(), u"");
  }
  {
    Combo k(3);
    EXPECT_FALSE(k.combo->GetEditPart()->GetStylesEx() & YWL_EDIT_READONLY);
    k.Focus(true);
    EXPECT_TRUE(k.combo->GetEditPart()->GetStates() & YWL_STATE_FOCUSED);
    // "(" is the Down key's code, but as a character it is text.
    k.Key(YWL_KEY_CHAR, u'(');
    EXPECT_EQ(k.Text(), u"(");
    EXPECT_EQ(k.combo->GetCurSel(), -1);
    k.Focus(false);
    EXPECT_FALSE(k.combo->GetEditPart()->GetStates() & YWL_STATE_FOCUSED);
  }
}

TEST(XFAComboBoxTest, KeysMoveTheItemAndTheListReportsAChoice) {
  TestApp app;
  Combo k(3);
  k.Focus(true);
  k.Key(YWL_KEY_DOWN, YWL_VK_DOWN);  // no match: the first item
  EXPECT_EQ(k.Text(), u"Item 0");
  k.Key(YWL_KEY_DOWN, YWL_VK_DOWN);
  k.Key(YWL_KEY_DOWN, YWL_VK_DOWN);
  EXPECT_EQ(k.Text(), u"Item 2");
  k.Key(YWL_KEY_DOWN, YWL_VK_DOWN);  // the end of the list
  EXPECT_EQ(k.Text(), u"Item 2");
  k.Key(YWL_KEY_DOWN, YWL_VK_UP);
  EXPECT_EQ(k.Text(), u"Item 1");
  EXPECT_EQ(k.owner.Count("select"), 0);
  // In the open list Down moves the selection and reports it; Enter closes.
  k.combo->ShowDropDown(true);
  k.Key(YWL_KEY_DOWN, YWL_VK_DOWN);
  EXPECT_EQ(k.owner.log.back(), "select 2");
  EXPECT_EQ(k.Text(), u"Item 2");
  EXPECT_EQ(k.combo->GetCurSel(), 2);
  k.Key(YWL_KEY_DOWN, YWL_VK_RETURN);
  EXPECT_FALSE(k.combo->IsDropDownShown());
  // Losing the focus closes an open list.
  k.combo->ShowDropDown(true);
  k.Focus(false);
  EXPECT_FALSE(k.combo->IsDropDownShown());
}

}  // namespace xfa_combobox_test

// The editable elements of a ribbon bar: the field laid over the element,
// typing with focus and caret in it, Enter sending the command (the target
// reads the typed text), Escape putting back the program's text, a choice
// from the list, the frame's enable state, copies on another host, and the
// bar painting around the field instead of over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_edit.h"
#include "platform/kit/kit_ribbon_panel_menu.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"

namespace kit_ribbon_edit_test {
namespace {

constexpr UINT kGroup = 2403, kFirst = 2213, kBox = 1213, kEdit = 1300;

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// The frame records every command it gets with the text of the box at
// that moment, as a view reading the box would.
class EditFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnBox() { commands.push_back({kBox, box ? TextOf(box) : u"?"}); }
  void OnEdit() { commands.push_back({kEdit, edit ? TextOf(edit) : u"?"}); }
  void OnUpdateBox(FwCmdUI* state) { state->Enable(box_enabled); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) != 0) codes.push_back(HIWORD(wParam));
    return KitFrameWnd::OnCommand(wParam, lParam);
  }
  struct Command {
    UINT id;
    std::u16string text;
  };
  std::vector<Command> commands;
  std::vector<UINT> codes;
  HWND box = nullptr, edit = nullptr;
  BOOL box_enabled = TRUE;
};
constexpr FwCmdEntry kEditFrameCommands[] = {
    FwOnCommand<&EditFrame::OnBox>(kBox),
    FwOnCommand<&EditFrame::OnEdit>(kEdit),
    FwOnUpdate<&EditFrame::OnUpdateBox>(kBox),
};
const FwCmdMap EditFrame::kCommandMap{&KitFrameWnd::kCommandMap, kEditFrameCommands};

class KitRibbonEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    frame = new EditFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 640, 300}));
    app.m_pMainWnd = frame;
    bar = new KitStatusBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame));
    auto* group = new KitRibbonButtonsGroup(kGroup);
    group->AddButton(new KitRibbonButton(kFirst, u"First", -1));
    combo = new KitRibbonComboBox(kBox, 100);
    for (const char16_t* item : {u"1/3", u"2/3", u"3/3"}) combo->AddItem(item);
    combo->SelectItem(0);
    group->AddButton(combo);
    bar->AddElement(group, u"View Navigation");
    edit = new KitRibbonEdit(kEdit, 60, u"abc");
    bar->AddExtendedElement(edit, u"Find");
    frame->RecalcLayout();
    bar->RecalcLayout();
    ui.RunUntilIdle();
    frame->box = combo->GetHwnd();
    frame->edit = edit->GetHwnd();
  }
  void TearDown() override {
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  // A click in the middle of the element's field.
  void ClickInto(const KitRibbonElement& element) {
    const RECT r = element.GetRect();
    ui.Click(bar->m_hWnd, POINT{(r.left + r.right) / 2 - 20, (r.top + r.bottom) / 2});
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  EditFrame* frame = nullptr;
  KitStatusBar* bar = nullptr;
  KitRibbonComboBox* combo = nullptr;
  KitRibbonEdit* edit = nullptr;
};

TEST_F(KitRibbonEditTest, TheFieldLiesOverTheElementAndHidesWithIt) {
  ASSERT_TRUE(frame->box && frame->edit);
  const RECT r = combo->GetRect();
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, KitRibbonEdit::kHeight);
  EXPECT_EQ(r.left, bar->FindElement(kFirst)->GetRect().right);
  RECT box{};
  GetWindowRect(frame->box, &box);
  MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, r.left + 1);
  EXPECT_EQ(box.top, r.top + 1);
  EXPECT_EQ(box.right, r.right - 1);
  EXPECT_EQ(box.bottom, r.bottom - 1);
  EXPECT_TRUE(IsWindowVisible(frame->box));
  EXPECT_EQ(GetDlgCtrlID(frame->box), static_cast<int>(kBox));
  EXPECT_EQ(TextOf(frame->box), u"1/3");
  EXPECT_EQ(combo->GetText(), u"1/3");
  EXPECT_EQ(TextOf(frame->edit), u"abc");

  bar->FindElement(kGroup)->SetVisible(FALSE);
  bar->RecalcLayout();
  EXPECT_FALSE(IsWindowVisible(frame->box));
  bar->FindElement(kGroup)->SetVisible(TRUE);
  bar->RecalcLayout();
  EXPECT_TRUE(IsWindowVisible(frame->box));
}

TEST_F(KitRibbonEditTest, TypingThenEnterSendsTheCommandWithTheTypedText) {
  ClickInto(*combo);
  ASSERT_EQ(GetFocus(), combo->GetEditHwnd());
  // Select everything and type over it, as a user replacing the number.
  SendMessageW(combo->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui.Type(u"12");
  EXPECT_EQ(combo->GetText(), u"12");
  EXPECT_TRUE(combo->IsModified());
  EXPECT_TRUE(frame->commands.empty());
  ui.Key(VK_RETURN);
  ASSERT_EQ(frame->commands.size(), 1u);
  EXPECT_EQ(frame->commands[0].id, kBox);
  EXPECT_EQ(frame->commands[0].text, u"12");
  EXPECT_FALSE(combo->IsModified());
  // The field's own notices (focus, changes) never reach the frame.
  EXPECT_TRUE(frame->codes.empty()) << frame->codes.size();

  // The plain edit behaves the same.
  ClickInto(*edit);
  ASSERT_EQ(GetFocus(), edit->GetEditHwnd());
  SendMessageW(edit->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui.Type(u"xy");
  ui.Key(VK_RETURN);
  ASSERT_EQ(frame->commands.size(), 2u);
  EXPECT_EQ(frame->commands[1].id, kEdit);
  EXPECT_EQ(frame->commands[1].text, u"xy");
  EXPECT_TRUE(frame->codes.empty());
}

TEST_F(KitRibbonEditTest, EscapePutsBackTheProgramsLastText) {
  ClickInto(*combo);
  SendMessageW(combo->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui.Type(u"7");
  ui.Key(VK_BACK);
  ui.Type(u"9");
  EXPECT_EQ(combo->GetText(), u"9");
  // The typed text is no item: nothing stays selected, and the caret
  // stays where the typing left it.
  EXPECT_EQ(SendMessageW(frame->box, CB_GETCURSEL, 0, 0), CB_ERR);
  ui.Type(u"1");
  EXPECT_EQ(TextOf(frame->box), u"91");
  ui.Key(VK_ESCAPE);
  EXPECT_EQ(TextOf(frame->box), u"1/3");
  EXPECT_EQ(combo->GetText(), u"1/3");
  EXPECT_EQ(SendMessageW(frame->box, CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(combo->IsModified());
  EXPECT_TRUE(frame->commands.empty());

  // The program selecting through the box's own messages sets what Escape
  // returns to.
  SendMessageW(frame->box, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(combo->GetText(), u"3/3");
  SendMessageW(combo->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui.Type(u"5");
  ui.Key(VK_ESCAPE);
  EXPECT_EQ(TextOf(frame->box), u"3/3");

  // Escape with nothing typed leaves a text the program set meanwhile.
  combo->SetText(u"2/3");
  ui.Key(VK_ESCAPE);
  EXPECT_EQ(TextOf(frame->box), u"2/3");

  // A committed text is what Escape returns to after it.
  SendMessageW(combo->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui.Type(u"2");
  ui.Key(VK_RETURN);
  ui.Type(u"4");
  ui.Key(VK_ESCAPE);
  EXPECT_EQ(TextOf(frame->box), u"2");
  EXPECT_EQ(frame->commands.size(), 1u);
}

TEST_F(KitRibbonEditTest, SelectingTheSameItemAfterACommandShowsItAgain) {
  // A target that refuses the typed text and selects the current item
  // again, as a view does for a page that is not there.
  ClickInto(*combo);
  SendMessageW(combo->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui.Type(u"42");
  ui.Key(VK_RETURN);
  ASSERT_EQ(frame->commands.size(), 1u);
  if (SendMessageW(frame->box, CB_GETCURSEL, 0, 0) != 0)
    SendMessageW(frame->box, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(TextOf(frame->box), u"1/3");
  EXPECT_EQ(combo->GetText(), u"1/3");
}

TEST_F(KitRibbonEditTest, AChoiceFromTheListSendsTheCommandWithTheItem) {
  ClickInto(*combo);
  // F4 drops the list; Down then Enter chooses the next item.
  ui.Key(VK_F4);
  ASSERT_TRUE(SendMessageW(frame->box, CB_GETDROPPEDSTATE, 0, 0));
  ui.Key(VK_DOWN);
  ui.Key(VK_RETURN);
  EXPECT_FALSE(SendMessageW(frame->box, CB_GETDROPPEDSTATE, 0, 0));
  ASSERT_EQ(frame->commands.size(), 1u);
  EXPECT_EQ(frame->commands[0].text, u"2/3");
  EXPECT_EQ(TextOf(frame->box), u"2/3");

  // Escape closes an open list without a command.
  ui.Key(VK_F4);
  ui.Key(VK_DOWN);
  ui.Key(VK_ESCAPE);
  EXPECT_FALSE(SendMessageW(frame->box, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(frame->commands.size(), 1u);
  EXPECT_EQ(TextOf(frame->box), u"2/3");

  // Down in the closed box shows the next item; Enter commits it.
  ui.Key(VK_DOWN);
  EXPECT_EQ(TextOf(frame->box), u"3/3");
  EXPECT_EQ(frame->commands.size(), 1u);
  ui.Key(VK_RETURN);
  ASSERT_EQ(frame->commands.size(), 2u);
  EXPECT_EQ(frame->commands[1].text, u"3/3");
}

TEST_F(KitRibbonEditTest, ADisabledCommandSendsNothing) {
  frame->box_enabled = FALSE;
  bar->OnUpdateCmdUI(frame, TRUE);
  EXPECT_TRUE(combo->IsDisabled());
  EXPECT_FALSE(IsWindowEnabled(frame->box));
  SetFocus(combo->GetEditHwnd());
  ui.Key(VK_RETURN);
  EXPECT_TRUE(frame->commands.empty());
  frame->box_enabled = TRUE;
  bar->OnUpdateCmdUI(frame, TRUE);
  EXPECT_FALSE(combo->IsDisabled());
  EXPECT_TRUE(IsWindowEnabled(frame->box));
}

TEST_F(KitRibbonEditTest, ACopyOnAnotherHostKeepsItemsTextAndItsOwnField) {
  SendMessageW(frame->box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"added"));
  SendMessageW(frame->box, CB_SETCURSEL, 1, 0);
  std::unique_ptr<KitRibbonElement> copy = combo->CreateCopy();
  auto* copied = FwDynamicDowncast<KitRibbonComboBox>(copy.get());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->GetCount(), 4);
  EXPECT_EQ(copied->GetItem(3), u"added");
  EXPECT_EQ(copied->GetCurSel(), 1);
  EXPECT_EQ(copied->GetText(), u"2/3");
  EXPECT_EQ(copied->GetWidth(), 100);
  EXPECT_EQ(copied->GetHwnd(), nullptr);

  // On a panel of its own the copy makes its own box there.
  auto* panel = new KitRibbonPanelMenu(bar);
  const int before = panel->GetElementCount();
  panel->AddElement(*combo);
  ASSERT_TRUE(panel->Create(frame, 100, 100));
  ui.RunUntilIdle();
  auto* on_panel = FwDynamicDowncast<KitRibbonComboBox>(panel->GetElement(before));
  ASSERT_TRUE(on_panel);
  HWND own = on_panel->GetHwnd();
  ASSERT_TRUE(own);
  EXPECT_NE(own, frame->box);
  EXPECT_EQ(GetParent(own), panel->m_hWnd);
  EXPECT_EQ(TextOf(own), u"2/3");

  // Copied back and forth between live boxes, the items and the text go
  // along (the full-screen popup and the bar keep each other in step).
  SendMessageW(own, CB_RESETCONTENT, 0, 0);
  SendMessageW(own, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"only"));
  SendMessageW(own, CB_SETCURSEL, 0, 0);
  combo->CopyFrom(*on_panel);
  EXPECT_EQ(SendMessageW(frame->box, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(frame->box, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(TextOf(frame->box), u"only");
  EXPECT_EQ(combo->GetText(), u"only");
  panel->DestroyWindow();
  ui.RunUntilIdle();
}

TEST_F(KitRibbonEditTest, TheBarPaintsAroundTheFieldNotOverIt) {
  EXPECT_TRUE(bar->GetStyle() & WS_CLIPCHILDREN);
  InvalidateRect(bar->m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();
  const RECT r = combo->GetRect();
  // The field's face is the edit's window colour, its text dark.
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, POINT{r.left + 60, r.top + 3}), GetSysColor(COLOR_WINDOW));
  bool dark = false;
  for (LONG x = r.left + 2; x < r.left + 30 && !dark; ++x)
    for (LONG y = r.top + 2; y < r.bottom - 2 && !dark; ++y)
      dark = GetRValue(ui.Pixel(bar->m_hWnd, POINT{x, y})) < 100;
  EXPECT_TRUE(dark) << "no text in the field";
}

TEST_F(KitRibbonEditTest, TheFieldGoesWithItsHost) {
  HWND box = frame->box;
  bar->DestroyWindow();
  ui.RunUntilIdle();
  // The bar deleted itself and its elements, which find their box gone.
  EXPECT_FALSE(IsWindow(box));
  bar = nullptr;
  combo = nullptr;
  edit = nullptr;
}

}  // namespace
}  // namespace kit_ribbon_edit_test

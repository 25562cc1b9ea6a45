// Controls and special buttons on kit toolbars: combo boxes (choice from
// the list, typing, Enter), edit boxes, the flat edit option, drop-down
// toolbars, the customise button of an overflowing bar, keyboard
// navigation, the right click passed to the frame, and hidden buttons
// kept in the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kittest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_file.h"
#include "platform/kit/kit_combo_edit.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_workspace.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace kit_toolbar_controls_test {
namespace {

void EnsurePack() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), kittest_pack()); });
}

class ControlsFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnAny() {}
};
constexpr FwCmdEntry kFrameCommands[] = {
    FwOnCommand<&ControlsFrame::OnAny>(ID_KIT_OPEN),
    FwOnCommand<&ControlsFrame::OnAny>(ID_KIT_SAVE),
    FwOnCommand<&ControlsFrame::OnAny>(ID_KIT_PRINT),
    FwOnCommand<&ControlsFrame::OnAny>(ID_KIT_BOLD),
};
const FwCmdMap ControlsFrame::kCommandMap{&KitFrameWnd::kCommandMap, kFrameCommands};

// A combo button of the program's: it records the notifications it gets
// and makes its own edit (the numeric field of the program's zoom box).
class NumericEdit : public KitComboEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using KitComboEdit::KitComboEdit;
};
const FwRuntimeClass NumericEdit::kClass =
    FwRuntimeClassOf<NumericEdit, KitComboEdit>("NumericEdit");

class RecordingCombo : public KitToolbarComboBoxButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using KitToolbarComboBoxButton::KitToolbarComboBoxButton;
  BOOL NotifyCommand(int code) override {
    codes.push_back(code);
    return KitToolbarComboBoxButton::NotifyCommand(code);
  }
  KitComboEdit* CreateEdit(FwWnd* parent, const RECT& rect, DWORD style) override {
    auto edit = std::make_unique<NumericEdit>(*this);
    if (!edit->Create(style | ES_NUMBER, rect, parent, m_nID)) return nullptr;
    return edit.release();
  }
  static inline std::vector<int> codes;
};
const FwRuntimeClass RecordingCombo::kClass =
    FwRuntimeClassOf<RecordingCombo, KitToolbarComboBoxButton>("RecordingCombo");

class KitToolbarControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    EnsurePack();
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    KitToolbarComboBoxButton::SetFlatMode(FALSE);
    RecordingCombo::codes.clear();
    frame = new ControlsFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 700, 400}));
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  }
  void TearDown() override {
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  KitToolbar* Make(UINT resource, UINT id) {
    auto* bar = new KitToolbar;
    bar->m_bAutoDelete = TRUE;
    EXPECT_TRUE(bar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, id));
    EXPECT_TRUE(bar->LoadToolBar(resource));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, kKitDockBarTop);
    return bar;
  }
  void Layout() {
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }
  std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
      if (e.message == WM_COMMAND && e.kind == plat::DeliveryEvent::Kind::kSent)
        out.push_back(LOWORD(e.wParam));
    return out;
  }
  static POINT Center(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  ControlsFrame* frame = nullptr;
};

TEST_F(KitToolbarControlsTest, ComboChoiceAndEditCommitSendTheCommand) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  RecordingCombo list(ID_KIT_SAVE, -1, CBS_DROPDOWNLIST, 120);
  list.AddItem(u"Fit Page");
  list.AddItem(u"Fit Width");
  list.AddItem(u"");
  ASSERT_EQ(file->ReplaceButton(ID_KIT_SAVE, list), 1);
  RecordingCombo editable(ID_KIT_PRINT, -1, CBS_DROPDOWN, 80);
  editable.AddItem(u"100%");
  ASSERT_EQ(file->ReplaceButton(ID_KIT_PRINT, editable), 1);
  Layout();
  auto* combo = static_cast<RecordingCombo*>(file->GetButton(1));
  auto* typed = static_cast<RecordingCombo*>(file->GetButton(3));
  // The width along the bar; the control sits on the button.
  EXPECT_EQ(combo->m_rect.right - combo->m_rect.left, 120);
  ASSERT_NE(combo->GetComboBox(), nullptr);
  RECT field{};
  combo->GetComboBox()->GetWindowRect(&field);
  MapWindowPoints(nullptr, file->m_hWnd, reinterpret_cast<POINT*>(&field), 2);
  EXPECT_EQ(field.left, combo->m_rect.left);
  EXPECT_EQ(field.bottom - field.top, 20);
  EXPECT_EQ(field.top, (23 - 20) / 2);
  EXPECT_EQ(combo->GetEditCtrl(), nullptr);  // a drop-down list has no edit
  ASSERT_NE(typed->GetEditCtrl(), nullptr);
  EXPECT_TRUE(typed->GetEditCtrl()->IsKindOf(&NumericEdit::kClass));
  EXPECT_TRUE(typed->GetEditCtrl()->GetStyle() & ES_NUMBER);

  // A choice from the dropped list: CBN_SELENDOK reaches the button, and
  // then the frame hears the command.
  ui.ClearTrace();
  ui.Click(combo->GetComboBox()->m_hWnd, POINT{60, 8});
  HWND dropped = ui.Find(plat::test::WindowMatch{u"ComboLBox"});
  ASSERT_NE(dropped, nullptr);
  ASSERT_TRUE(IsWindowVisible(dropped));
  const int item_height = static_cast<int>(SendMessageW(dropped, LB_GETITEMHEIGHT, 0, 0));
  ui.Click(dropped, POINT{20, item_height + item_height / 2});
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(combo->GetText(), u"Fit Width");
  ASSERT_FALSE(RecordingCombo::codes.empty());
  EXPECT_EQ(std::count(RecordingCombo::codes.begin(), RecordingCombo::codes.end(), CBN_SELENDOK),
            1);
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_SAVE}));

  // Typing: each change updates the text and sends nothing; Enter commits.
  RecordingCombo::codes.clear();
  ui.ClearTrace();
  ui.Click(typed->GetEditCtrl()->m_hWnd, POINT{5, 5});
  ui.Type(u"42");
  EXPECT_EQ(typed->GetText(), u"42");
  EXPECT_EQ(std::count(RecordingCombo::codes.begin(), RecordingCombo::codes.end(), CBN_EDITCHANGE),
            2);
  EXPECT_EQ(std::count(RecordingCombo::codes.begin(), RecordingCombo::codes.end(), 0), 0);
  EXPECT_TRUE(Commands().empty());
  ui.Key(VK_RETURN);
  EXPECT_EQ(RecordingCombo::codes.back(), 0);
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_PRINT}));
  // Esc puts the committed text back.
  ui.Type(u"7");
  EXPECT_EQ(typed->GetText(), u"427");
  typed->SetText(u"100%");
  EXPECT_EQ(typed->GetCurSel(), 0);
  EXPECT_EQ(GetWindowTextLengthW(typed->GetEditCtrl()->m_hWnd), 4);
  // A choice from an editable combo's list shows in the kit's edit.
  typed->SetText(u"55");
  EXPECT_EQ(typed->GetCurSel(), -1);
  ui.ClearTrace();
  ui.Advance(1000);
  ui.Click(typed->GetComboBox()->m_hWnd, POINT{80 - 6, 8});  // the drop button
  HWND typed_list = nullptr;
  for (HWND w : ui.FindAll(plat::test::WindowMatch{u"ComboLBox"}))
    if (IsWindowVisible(w)) typed_list = w;
  ASSERT_NE(typed_list, nullptr);
  ui.Click(typed_list, POINT{10, item_height / 2});
  EXPECT_EQ(typed->GetText(), u"100%");
  char16_t shown[16] = {};
  GetWindowTextW(typed->GetEditCtrl()->m_hWnd, shown, 16);
  EXPECT_EQ(std::u16string(shown), u"100%");
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_PRINT}));

  // The program's calls: selection by index and text, bad indexes refused,
  // the control following.
  EXPECT_TRUE(combo->SelectItem(u"Fit Page"));
  EXPECT_EQ(combo->GetComboBox()->GetCurSel(), 0);
  EXPECT_FALSE(combo->SelectItem(7));
  EXPECT_FALSE(combo->SelectItem(u"Nothing"));
  EXPECT_EQ(combo->GetCurSel(), 0);
  combo->RemoveAllItems();
  EXPECT_EQ(combo->GetCount(), 0);
  EXPECT_EQ(combo->GetComboBox()->GetCount(), 0);
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_TRUE(combo->GetText().empty());
}

TEST_F(KitToolbarControlsTest, EmptyItemsCannotBeChosenAndVerticalBarsShowPlainButtons) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  KitToolbarComboBoxButton list(ID_KIT_SAVE, -1, CBS_DROPDOWNLIST, 120);
  list.AddItem(u"");
  ASSERT_EQ(file->ReplaceButton(ID_KIT_SAVE, list), 1);
  Layout();
  auto* combo = static_cast<KitToolbarComboBoxButton*>(file->GetButton(1));
  combo->GetComboBox()->SetCurSel(-1);
  EXPECT_FALSE(combo->NotifyCommand(CBN_SELENDOK));  // no selection
  frame->DockControlBar(file, kKitDockBarLeft);
  Layout();
  EXPECT_EQ(combo->m_rect.bottom - combo->m_rect.top, 23);
  EXPECT_FALSE(combo->GetComboBox()->IsWindowVisible());
}

// What a combo's windows show, read from the windows themselves.
struct ComboWindows {
  std::vector<std::u16string> items;
  std::vector<LRESULT> data;
  LRESULT selection = CB_ERR;
  std::u16string edit_text;
  bool shown = false;
  RECT rect{};  // in the bar's client coordinates
  LONG style = 0;
  bool operator==(const ComboWindows& o) const {
    return items == o.items && data == o.data && selection == o.selection &&
           edit_text == o.edit_text && shown == o.shown && EqualRect(&rect, &o.rect) &&
           style == o.style;
  }
};

ComboWindows ReadCombo(KitToolbar* bar, KitToolbarComboBoxButton* button) {
  ComboWindows out;
  FwComboBox* combo = button->GetComboBox();
  if (!combo || !combo->m_hWnd) return out;
  const HWND box = combo->m_hWnd;
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char16_t text[64] = {};
    SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    out.items.emplace_back(text);
    out.data.push_back(SendMessageW(box, CB_GETITEMDATA, i, 0));
  }
  out.selection = SendMessageW(box, CB_GETCURSEL, 0, 0);
  if (KitComboEdit* edit = button->GetEditCtrl()) {
    char16_t text[64] = {};
    GetWindowTextW(edit->m_hWnd, text, 64);
    out.edit_text = text;
  }
  out.shown = IsWindowVisible(box) != FALSE;
  GetWindowRect(box, &out.rect);
  MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&out.rect), 2);
  out.style = GetWindowLongW(box, GWL_STYLE);
  return out;
}

// A combo on a bar kept hidden (a module's bar) makes its windows only when
// the bar is first shown or drawn, or when a caller asks for a control (a
// plug-in's request, a shortcut focusing the field); what they show then
// is what a combo made on a shown bar shows.
TEST_F(KitToolbarControlsTest, AHiddenBarsComboIsMadeWhenFirstNeededAsOnAShownBar) {
  enum class Need { kShownByTheFrame, kDrawn, kComboAsked, kEditAsked };
  const struct {
    const char* name;
    Need need;
  } cases[] = {
      {"shown by the frame (the Toolbars menu, a saved layout)", Need::kShownByTheFrame},
      {"its window shown and drawn", Need::kDrawn},
      {"the combo asked for (a plug-in)", Need::kComboAsked},
      {"the edit asked for (a shortcut)", Need::kEditAsked},
  };
  auto fill = [](KitToolbar* bar) {
    RecordingCombo box(ID_KIT_PRINT, -1, CBS_DROPDOWN, 90);
    box.AddItem(u"Helvetica", 1);
    box.AddItem(u"Courier", 2);
    EXPECT_EQ(bar->ReplaceButton(ID_KIT_PRINT, box), 1);
    auto* placed = static_cast<RecordingCombo*>(bar->GetButton(3));
    placed->AddItem(u"Times", 3);
    placed->SelectItem(1);
    placed->SetText(u"Symbol");
    return placed;
  };
  // The reference: the same combo made on a bar that is shown.
  KitToolbar* shown_bar = Make(IDR_KIT_FILE, 0xE840);
  RecordingCombo* shown = fill(shown_bar);
  EXPECT_TRUE(shown->HasControls());
  Layout();
  const ComboWindows expected = ReadCombo(shown_bar, shown);
  ASSERT_EQ(expected.items.size(), 3u);
  EXPECT_TRUE(expected.shown);
  EXPECT_EQ(expected.edit_text, u"Symbol");
  shown_bar->ShowControlBar(FALSE, FALSE, FALSE);
  Layout();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KitToolbar* bar = Make(IDR_KIT_FILE, 0xE841);
    bar->ShowControlBar(FALSE, FALSE, FALSE);
    Layout();
    RecordingCombo* combo = fill(bar);
    // Items, choice, text, layout and the window query make nothing.
    bar->AdjustLayout();
    Layout();
    EXPECT_EQ(combo->GetHwnd(), nullptr);
    EXPECT_FALSE(combo->HasControls());
    EXPECT_EQ(combo->m_rect.right - combo->m_rect.left, 90);  // the width is there already
    switch (c.need) {
      case Need::kShownByTheFrame:
        bar->ShowControlBar(TRUE, FALSE, FALSE);
        Layout();
        break;
      case Need::kDrawn:
        ShowWindow(bar->m_hWnd, SW_SHOWNA);
        EXPECT_FALSE(combo->HasControls());
        UpdateWindow(bar->m_hWnd);
        break;
      case Need::kComboAsked:
        EXPECT_NE(combo->GetComboBox(), nullptr);
        bar->ShowControlBar(TRUE, FALSE, FALSE);
        Layout();
        break;
      case Need::kEditAsked:
        EXPECT_NE(combo->GetEditCtrl(), nullptr);
        bar->ShowControlBar(TRUE, FALSE, FALSE);
        Layout();
        break;
    }
    EXPECT_TRUE(combo->HasControls());
    const ComboWindows got = ReadCombo(bar, combo);
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(got.items, expected.items);
    EXPECT_EQ(got.edit_text, expected.edit_text);
    EXPECT_TRUE(got.shown);
    EXPECT_TRUE(combo->GetEditCtrl()->IsKindOf(&NumericEdit::kClass));
    // Made once: a later draw or request keeps the same windows.
    const HWND made = combo->GetHwnd();
    RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(combo->GetComboBox()->m_hWnd, made);
    bar->ShowControlBar(FALSE, FALSE, FALSE);
    Layout();
    EXPECT_FALSE(combo->GetComboBox()->IsWindowVisible());
  }
}

TEST_F(KitToolbarControlsTest, EditBoxesAndTheFlatEditOption) {
  struct Case {
    BOOL flat;
    LONG height;
  };
  for (const Case c : {Case{FALSE, 20}, Case{TRUE, 16}}) {
    SCOPED_TRACE(c.flat);
    KitToolbarComboBoxButton::SetFlatMode(c.flat);
    KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
    KitToolbarEditBoxButton box(ID_KIT_OPEN, -1, KitToolbarEditBoxButton::kDefaultStyle, 90);
    ASSERT_EQ(file->ReplaceButton(ID_KIT_OPEN, box), 1);
    Layout();
    auto* edit = static_cast<KitToolbarEditBoxButton*>(file->GetButton(0));
    EXPECT_EQ(edit->GetEditStyle(), 128u);
    EXPECT_EQ(edit->m_rect.right - edit->m_rect.left, 90);
    ASSERT_NE(edit->GetEditBox(), nullptr);
    RECT r{};
    edit->GetEditBox()->GetWindowRect(&r);
    EXPECT_EQ(r.bottom - r.top, c.height);
    EXPECT_TRUE(edit->GetEditBox()->GetStyle() & ES_AUTOHSCROLL);
    ui.ClearTrace();
    ui.Click(edit->GetEditBox()->m_hWnd, POINT{3, 3});
    ui.Type(u"abc");
    EXPECT_EQ(edit->GetContents(), u"abc");
    EXPECT_TRUE(Commands().empty());
    ui.Key(VK_RETURN);
    EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_OPEN}));
    file->DestroyWindow();
    ui.RunUntilIdle();
  }
  KitToolbarComboBoxButton::SetFlatMode(FALSE);
}

TEST_F(KitToolbarControlsTest, DropDownToolbarOpensUnderItsButton) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  auto* drop = new KitDropDownToolbar;
  drop->m_bAutoDelete = TRUE;
  ASSERT_TRUE(drop->CreateEx(frame, 0x800, 0x40002800, RECT{1, 1, 1, 1}, 0xE850));
  ASSERT_TRUE(drop->LoadToolBar(IDR_KIT_EDIT));
  // Its images are its own, not the process's.
  EXPECT_TRUE(drop->IsLocked());
  EXPECT_NE(drop->GetImages(), &KitToolbarImages::Menu());
  // The opener carries a command nobody handles: it still opens.
  KitDropDownToolbarButton opener(u"DropDown", drop);
  opener.m_nID = 32899;
  ASSERT_EQ(file->ReplaceButton(ID_KIT_PRINT, opener), 1);
  Layout();
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();
  EXPECT_FALSE(file->GetButton(3)->IsDisabled());
  auto* button = static_cast<KitDropDownToolbarButton*>(file->GetButton(3));
  EXPECT_EQ(button->m_strText, u"DropDown");

  ui.ClearTrace();
  ASSERT_TRUE(plat::test::ClickKitButton(ui, frame, 32899));
  ASSERT_TRUE(drop->IsDroppedDown());
  EXPECT_TRUE(button->IsDropped());
  RECT popup{}, cell = button->m_rect;
  drop->GetPopup()->GetWindowRect(&popup);
  MapWindowPoints(file->m_hWnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
  EXPECT_EQ(popup.left, cell.left);
  EXPECT_EQ(popup.top, cell.bottom);
  EXPECT_TRUE(Commands().empty());  // opening is not the command
  // A button of the drop-down toolbar commands the frame and closes it.
  const RECT bold = drop->GetButton(0)->m_rect;
  ui.Click(drop->m_hWnd, Center(bold));
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_BOLD}));
  EXPECT_FALSE(drop->IsDroppedDown());
  EXPECT_FALSE(drop->IsWindowVisible());
  EXPECT_EQ(::GetParent(drop->m_hWnd), frame->m_hWnd);
  // Esc closes it too.
  ui.Advance(1000);
  ASSERT_TRUE(plat::test::ClickKitButton(ui, frame, 32899));
  ASSERT_TRUE(drop->IsDroppedDown());
  ui.Key(VK_ESCAPE);
  EXPECT_FALSE(drop->IsDroppedDown());
}

TEST_F(KitToolbarControlsTest, CustomiseButtonAppearsExactlyWhenButtonsOverflow) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  file->EnableCustomizeButton(TRUE, u"ToolBar Options ");
  Layout();
  EXPECT_TRUE(IsRectEmpty(&file->GetCustomizeButtonRect()));
  EXPECT_TRUE(file->GetOverflowButtons().empty());

  // Only 60 px of edge: gripper 6, Open 23, then the customise button
  // (12) at the end; Save, the separator and Print overflow.
  RECT client{};
  frame->GetClientRect(&client);
  frame->SetWindowPos(nullptr, 0, 0, 60 + (700 - client.right), 400, SWP_NOZORDER | SWP_NOMOVE);
  ui.RunUntilIdle();
  RECT bar{};
  file->GetClientRect(&bar);
  ASSERT_EQ(bar.right, 60);
  EXPECT_EQ(file->GetCustomizeButtonRect().left, 48);
  EXPECT_EQ(file->GetCustomizeButtonRect().right, 60);
  EXPECT_EQ(file->GetOverflowButtons(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(IsRectEmpty(&file->GetButton(1)->m_rect));
  EXPECT_EQ(file->GetButton(0)->m_rect.right, 29);

  // Its popup lists the overflow buttons in order (texts from the button,
  // else from the command's string), the separator between them; the
  // choice runs as the button's click.
  file->GetButton(3)->m_strText = u"Print it";
  ui.ClearTrace();
  ui.AnswerMenu(ID_KIT_PRINT);
  ui.Click(file->m_hWnd, Center(file->GetCustomizeButtonRect()));
  ASSERT_EQ(ui.Menus().size(), 1u);
  const std::vector<plat::MenuTreeItem> items = ui.Menus()[0];
  ASSERT_EQ(items.size(), 3u) << plat::test::UiSession::MenuText(items);
  EXPECT_EQ(items[0].item.text, u"Save");
  EXPECT_EQ(items[0].item.id, static_cast<UINT>(ID_KIT_SAVE));
  EXPECT_TRUE(items[1].item.type & MFT_SEPARATOR);
  EXPECT_EQ(items[2].item.text, u"Print it");
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_PRINT}));

  // Its tip is the customise text.
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  EXPECT_EQ(file->OnToolHitTest(Center(file->GetCustomizeButtonRect()), &ti),
            static_cast<INT_PTR>(kKitCustomizeToolId));
  NMTTDISPINFOW info{};
  info.hdr.idFrom = ti.uId;
  info.hdr.code = TTN_NEEDTEXTW;
  LRESULT result = 0;
  ASSERT_TRUE(file->OnNotify(0, reinterpret_cast<LPARAM>(&info), &result));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(std::u16string(info.lpszText), u"ToolBar Options ");

  // Without the customise button nothing is listed.
  file->EnableCustomizeButton(FALSE, nullptr);
  EXPECT_TRUE(file->GetOverflowButtons().empty());
  EXPECT_TRUE(IsRectEmpty(&file->GetCustomizeButtonRect()));
}

TEST_F(KitToolbarControlsTest, KeyboardNavigationOfAFocusedToolbar) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  KitToolbar* edit = Make(IDR_KIT_EDIT, 0xE841);
  Layout();
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();  // idle updates: Locked and Unhandled disabled
  auto* look = new plat::test::KitRecordingLook;
  KitVisualManager::SetInstance(look);
  ::SetFocus(file->m_hWnd);
  ui.RunUntilIdle();
  ui.ClearTrace();
  ui.Key(VK_RIGHT);  // Open -> Save
  ui.Key(VK_RIGHT);  // over the separator -> Print
  ui.Key(VK_RIGHT);  // wraps to Open
  ui.Key(VK_END);    // Print
  ui.Key(VK_RETURN);
  ui.Key(VK_HOME);
  ui.Key(VK_SPACE);
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_PRINT, ID_KIT_OPEN}));
  // On a bar whose other buttons are disabled the highlight stays put.
  ::SetFocus(edit->m_hWnd);
  ui.Key(VK_RIGHT);
  ui.ClearTrace();
  ui.Key(VK_RETURN);
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_KIT_BOLD}));
  ui.Key(VK_ESCAPE);
  EXPECT_EQ(::GetFocus(), frame->m_hWnd);
  // The focused bar painted its highlight as a hot button.
  look->calls.clear();
  ::SetFocus(file->m_hWnd);
  RedrawWindow(file->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_NE(std::find(look->calls.begin(), look->calls.end(), std::to_string(ID_KIT_OPEN) + ":2"),
            look->calls.end());
  KitVisualManager::SetInstance(nullptr);
}

TEST_F(KitToolbarControlsTest, RightClickAsksTheFrame) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  Layout();
  ui.ClearTrace();
  ui.Click(file->m_hWnd, POINT{40, 10}, VK_RBUTTON);
  bool asked = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    if (e.message == WM_CONTEXTMENU && e.wParam == reinterpret_cast<WPARAM>(file->m_hWnd))
      asked = true;
  EXPECT_TRUE(asked);
}

TEST_F(KitToolbarControlsTest, HiddenButtonsKeptUnderTheToolbarsKey) {
  KitWorkspace workspace;
  app.SetRegistryKey(u"Tanvik");
  workspace.SetRegistryBase(u"Windows");
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  const std::vector<std::u16string> names{u"Open", u"Save", u"", u"Print"};
  file->GetButton(1)->m_bVisible = FALSE;
  file->GetButton(3)->m_bVisible = FALSE;
  file->GetButton(2)->m_bVisible = FALSE;  // a separator: never written
  ASSERT_TRUE(file->SaveHiddenButtons(u"File", names));
  const std::string hive = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  EXPECT_NE(hive.find("Windows\\Toolbars\\ToolBarButtons\\File]"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"Save\"=dword:00000000"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"Print\"=dword:00000000"), std::string::npos) << hive;
  EXPECT_EQ(hive.find("\"Open\""), std::string::npos) << hive;

  KitToolbar* again = Make(IDR_KIT_FILE, 0xE841);
  ASSERT_TRUE(again->LoadHiddenButtons(u"File", names));
  EXPECT_TRUE(again->GetButton(0)->m_bVisible);
  EXPECT_FALSE(again->GetButton(1)->m_bVisible);
  EXPECT_FALSE(again->GetButton(3)->m_bVisible);
  EXPECT_FALSE(again->LoadHiddenButtons(u"Missing", names));
  workspace.SetUseRegistry(false);
  EXPECT_FALSE(again->SaveHiddenButtons(u"File", names));
  workspace.CleanUp();
}

}  // namespace
}  // namespace kit_toolbar_controls_test

namespace kit_toolbar_controls_test {
namespace {

// A button class whose schema is a fixed version (no versionable flag).
class FixedSchemaButton : public KitToolbarButton {
 public:
  UINT GetSchema() const override { return 1; }
};

std::vector<BYTE> Record(const std::vector<UINT>& words, const std::u16string& text) {
  std::vector<BYTE> bytes(words.size() * 4 + text.size() * 2);
  memcpy(bytes.data(), words.data(), words.size() * 4);
  memcpy(bytes.data() + words.size() * 4, text.data(), text.size() * 2);
  return bytes;
}

TEST(KitToolbarButtonArchive, SchemasVersionsAndDamagedRecords) {
  KitToolbarButton original(ID_KIT_SAVE, 7, u"Save");
  original.m_nStyle = KitButtonStyle::kChecked;
  original.m_bVisible = FALSE;
  FwMemFile file;
  {
    FwArchive out(&file, FwArchive::store);
    original.Serialize(out);
  }
  ASSERT_EQ(file.GetLength(), 24u + 8u);
  file.Seek(0, FwFile::begin);
  KitToolbarButton copy;
  {
    FwArchive in(&file, FwArchive::load);
    copy.Serialize(in);
  }
  EXPECT_FALSE(copy.IsLoadFailed());
  EXPECT_EQ(copy.GetObjectSchema(), kKitVersionableSchema | 1);
  EXPECT_EQ(copy.m_nID, static_cast<UINT>(ID_KIT_SAVE));
  EXPECT_EQ(copy.m_iImage, 7);
  EXPECT_EQ(copy.m_nStyle, KitButtonStyle::kChecked);
  EXPECT_FALSE(copy.m_bVisible);
  EXPECT_EQ(copy.m_strText, u"Save");

  struct Case {
    const char* name;
    bool fixed_class;
    std::vector<BYTE> bytes;
    bool loads;
  };
  const UINT v2 = kKitVersionableSchema | 2;
  const Case cases[] = {
      {"another version of a versionable class", false, Record({v2, 5, 1, 0, 1, 2}, u"Go"), true},
      {"a fixed class refuses another version", true, Record({2, 5, 1, 0, 1, 2}, u"Go"), false},
      {"a fixed class reads its own", true, Record({1, 5, 1, 0, 1, 2}, u"Go"), true},
      {"a record without the flag for a versionable class", false, Record({2, 5, 1, 0, 1, 0}, u""),
       false},
      {"text longer than the limit", false, Record({v2, 5, 1, 0, 1, 5000}, u"Go"), false},
      {"cut inside the text", false, Record({v2, 5, 1, 0, 1, 4}, u"Go"), false},
      {"cut inside the fields", false, Record({v2, 5, 1}, u""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> bytes = c.bytes;
    FwMemFile source(bytes.data(), static_cast<UINT>(bytes.size()));
    FixedSchemaButton fixed;
    KitToolbarButton plain(ID_KIT_OPEN, 3, u"Open");
    KitToolbarButton& target = c.fixed_class ? fixed : plain;
    target.m_nID = ID_KIT_OPEN;
    {
      FwArchive in(&source, FwArchive::load);
      target.Serialize(in);
    }
    EXPECT_EQ(target.IsLoadFailed(), !c.loads);
    // A refused record changes nothing.
    EXPECT_EQ(target.m_nID, c.loads ? 5u : static_cast<UINT>(ID_KIT_OPEN));
    if (c.loads) {
      EXPECT_EQ(target.m_strText, u"Go");
    }
  }
}

}  // namespace
}  // namespace kit_toolbar_controls_test

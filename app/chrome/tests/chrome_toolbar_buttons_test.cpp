// The program's toolbar window and buttons on a frame: menu buttons that
// drop down through their button objects (split and whole), their busy
// rule and drawing, the right click that asks the frame for the toolbars
// menu, and the combo box buttons with the owner-drawn list and the
// numeric range edit. The object model is a fake of the button events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/ckltoolbarcomboboxbutton.h"
#include "app/chrome/cpdf_toolbarmenubutton.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "app/chrome/toolbars/cfmt_combobox.h"
#include "app/chrome/toolbars/creader_rangeedit.h"
#include "app/chrome/toolbars/ireader_toolbarbuttonevents.h"
#include "platform/controls/controls_api.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_ole.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace chrome_toolbar_buttons_test {
namespace {

using plat::test::UiSession;

constexpr UINT kPlainFirst = 0xE100;  // five plain buttons, one per state
constexpr UINT kSplit = 0xE105;
constexpr UINT kWhole = 0xE106;
constexpr UINT kNumeric = 0xE107;
constexpr UINT kList = 0xE108;
constexpr UINT kTyped = 0xE109;
constexpr UINT kBarId = 0xE840;

// The object model's side: what the buttons asked, and what it answers.
class FakeEvents : public IReader_ToolbarButtonEvents {
 public:
  struct Drop {
    KitToolbar* bar;
    UINT command;
    RECT screen;
  };
  bool OnToolbarDropDown(KitToolbar* bar, UINT command, const RECT& screen) override {
    drops.push_back(Drop{bar, command, screen});
    if (during_drop) {
      std::function<void()> action = std::move(during_drop);
      during_drop = nullptr;
      action();
    }
    return answer;
  }
  bool OnToolbarTextChanged(KitToolbar* bar, UINT command, const std::u16string& text) override {
    (void)command;
    texts.push_back(text);
    return bar != nullptr;
  }
  std::vector<Drop> drops;
  std::vector<std::u16string> texts;
  std::function<void()> during_drop;
  bool answer = true;
};

// Keeps the states the test gives the buttons (the idle update would
// disable every button without a handler) and records toolbar menu
// requests.
class ButtonsFrame : public KitFrameWnd {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (code == CN_UPDATE_COMMAND_UI && id >= kPlainFirst && id <= kTyped) return TRUE;
    return KitFrameWnd::OnCmdMsg(id, code, extra, info);
  }
  void OnContextMenu(FwWnd* wnd, POINT screen) override {
    (void)screen;
    menu_requests.push_back(wnd ? wnd->m_hWnd : nullptr);
  }
  std::vector<HWND> menu_requests;
};

class TestBar : public CPDFToolBar {
 public:
  using KitToolbar::SetHighlighted;
};

// Two 16 x 16 images: a blue square and an orange one.
void EnsureImages() {
  if (KitToolbarImages::Menu().GetCount() >= 2) return;
  std::vector<uint32_t> pixels(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = x < 16 ? 0xFF3060A0u : 0xFFE08020u;
  HBITMAP strip = CreateBitmap(32, 16, 1, 32, pixels.data());
  KitToolbarImages::Menu().AddImage(strip);
  DeleteObject(strip);
}

std::u16string TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

class ToolbarButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    ASSERT_TRUE(FwRegisterControlBarClass());
    Reader_SetChromeHost(nullptr);
    Reader_SetToolbarButtonEvents(&events);
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    KitToolbarComboBoxButton::SetFlatMode(FALSE);
    EnsureImages();
    frame = new ButtonsFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 700, 300}));
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    bar = new TestBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->CreateEx(frame, 0x800, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                              RECT{1, 1, 1, 1}, kBarId));
    const UINT ids[] = {kPlainFirst,     kPlainFirst + 1, kPlainFirst + 2,
                        kPlainFirst + 3, kPlainFirst + 4, 0,
                        kSplit,          kWhole};
    ASSERT_TRUE(bar->SetButtons(ids, 8));
    ASSERT_EQ(bar->ReplaceButton(kSplit, CPDF_ToolBarMenuButton(kSplit, 0, 1)), 1);
    ASSERT_EQ(bar->ReplaceButton(kWhole, CPDF_ToolBarMenuButton(kWhole, 0, 0)), 1);
    for (int i = 0; i < 5; ++i) bar->GetButton(i)->m_iImage = i % 2;
    frame->DockControlBar(bar);
    Layout();
  }
  void TearDown() override {
    Reader_SetToolbarButtonEvents(nullptr);
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  void Layout() {
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }
  CPDF_ToolBarMenuButton* MenuButton(UINT id) {
    return FwDynamicDowncast<CPDF_ToolBarMenuButton>(bar->GetButton(bar->CommandToIndex(id)));
  }
  RECT ScreenRect(const KitToolbarButton& button) {
    RECT r = button.m_rect;
    MapWindowPoints(bar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
      if (e.message == WM_COMMAND && e.kind == plat::DeliveryEvent::Kind::kSent &&
          LOWORD(e.wParam) >= kPlainFirst && LOWORD(e.wParam) <= kTyped)
        out.push_back(LOWORD(e.wParam));
    return out;
  }
  void ClickButton(UINT id, bool on_arrow) {
    const RECT r = bar->GetButton(bar->CommandToIndex(id))->m_rect;
    // Apart in time, so that no two clicks make a double click.
    ui.Advance(1000);
    ui.Click(bar->m_hWnd, POINT{on_arrow ? r.right - 3 : r.left + 3, (r.top + r.bottom) / 2});
    ui.RunUntilIdle();
  }
  // A combo box button in place of the plain button of id.
  CKLToolbarComboBoxButton* PutCombo(UINT at, const CKLToolbarComboBoxButton& combo) {
    EXPECT_EQ(bar->ReplaceButton(at, combo), 1);
    Layout();
    return FwDynamicDowncast<CKLToolbarComboBoxButton>(
        bar->GetButton(bar->CommandToIndex(combo.m_nID)));
  }

  UiSession ui;
  plat::test::TestApp app;
  FakeEvents events;
  ButtonsFrame* frame = nullptr;
  TestBar* bar = nullptr;
};

TEST_F(ToolbarButtonsTest, MenuButtonClicksDropDownOrSendTheCommand) {
  const struct {
    const char* name;
    UINT id;
    bool on_arrow;
    bool answer;  // the button object's answer
    size_t drops;
    std::vector<UINT> commands;
  } kCases[] = {
      {"whole, on its face", kWhole, false, true, 1, {}},
      {"whole, on its arrow", kWhole, true, true, 1, {}},
      {"split, on its face", kSplit, false, true, 0, {kSplit}},
      {"split, on its arrow", kSplit, true, true, 1, {}},
      {"split arrow without a button object", kSplit, true, false, 1, {}},
      {"whole without a button object", kWhole, false, false, 1, {}},
  };
  for (const auto& c : kCases) {
    events.drops.clear();
    events.answer = c.answer;
    ui.ClearTrace();
    ClickButton(c.id, c.on_arrow);
    ASSERT_EQ(events.drops.size(), c.drops) << c.name;
    EXPECT_EQ(Commands(), c.commands) << c.name;
    if (c.drops == 0) continue;
    const FakeEvents::Drop& drop = events.drops[0];
    EXPECT_EQ(drop.command, c.id) << c.name;
    EXPECT_EQ(drop.bar, bar) << c.name;
    const RECT expected = ScreenRect(*MenuButton(c.id));
    EXPECT_TRUE(EqualRect(&drop.screen, &expected)) << c.name;
    EXPECT_FALSE(MenuButton(c.id)->IsBusy()) << c.name;
  }
}

TEST_F(ToolbarButtonsTest, ASecondClickWhileTheDropDownRunsIsIgnored) {
  for (bool split : {false, true}) {
    const UINT id = split ? kSplit : kWhole;
    CPDF_ToolBarMenuButton* button = MenuButton(id);
    bool busy_inside = false;
    events.drops.clear();
    events.during_drop = [&] {
      busy_inside = button->IsBusy() && button->IsDroppedDown();
      // The drop-down is still running (as while a popup it opened
      // tracks): another click on the button, face and arrow.
      ClickButton(id, false);
      ClickButton(id, true);
    };
    ui.ClearTrace();
    ClickButton(id, true);
    EXPECT_TRUE(busy_inside) << split;
    EXPECT_EQ(events.drops.size(), 1u) << split;
    EXPECT_TRUE(Commands().empty()) << split;
    EXPECT_FALSE(button->IsBusy()) << split;
    EXPECT_FALSE(button->IsDroppedDown()) << split;
    EXPECT_TRUE(button->OnClickUp()) << split;  // the click was on the menu part
  }
  ClickButton(kSplit, false);
  EXPECT_FALSE(MenuButton(kSplit)->OnClickUp());
}

TEST_F(ToolbarButtonsTest, ADropDownThatRemovesItsButtonLeavesNothingBehind) {
  // The module takes the button away while its drop-down runs (a plug-in
  // unloading, a toolbar rebuilt): the click must not touch it afterwards.
  const int count = bar->GetCount();
  events.during_drop = [&] { bar->RemoveButton(bar->CommandToIndex(kWhole)); };
  ClickButton(kWhole, false);
  EXPECT_EQ(events.drops.size(), 1u);
  EXPECT_EQ(bar->GetCount(), count - 1);
  EXPECT_EQ(bar->CommandToIndex(kWhole), -1);
  Layout();
}

TEST_F(ToolbarButtonsTest, MenuButtonsCopyTheirSplitAndAlwaysShowTheArrow) {
  CPDF_ToolBarMenuButton source(0xE120, 1, 5, u"Shapes");
  EXPECT_EQ(source.GetSchema(), 0x80000001u);
  const int at = bar->InsertButton(source);
  auto* copy = FwDynamicDowncast<CPDF_ToolBarMenuButton>(bar->GetButton(at));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSplit(), 5);
  EXPECT_EQ(copy->m_strText, u"Shapes");
  EXPECT_FALSE(copy->HasMenu());
  EXPECT_TRUE(copy->m_bDrawDownArrow);
  // Made from its run-time class, a button still draws its arrow once it
  // sits on a bar, whatever was copied into it.
  FwObject* made = CPDF_ToolBarMenuButton::kClass.CreateObject();
  auto* fresh = FwDynamicDowncast<CPDF_ToolBarMenuButton>(made);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsSplit());
  fresh->m_bDrawDownArrow = FALSE;
  fresh->OnChangeParentWnd(bar);
  EXPECT_TRUE(fresh->m_bDrawDownArrow);
  delete made;
}

TEST_F(ToolbarButtonsTest, RightClickAsksTheDockSiteFrameUnlessAPopupIsOpen) {
  const RECT r = bar->GetButton(0)->m_rect;
  const POINT inside{r.left + 3, r.top + 3};
  ui.Click(bar->m_hWnd, inside, VK_RBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(frame->menu_requests, (std::vector<HWND>{bar->m_hWnd}));

  KitPopupMenu open;
  KitPopupMenu::SetActiveMenu(&open);
  ui.Click(bar->m_hWnd, inside, VK_RBUTTON);
  ui.RunUntilIdle();
  KitPopupMenu::SetActiveMenu(nullptr);
  EXPECT_EQ(frame->menu_requests.size(), 1u);

  // In a container's frame the request goes to the in-place frame it
  // serves, and nowhere while it serves none.
  KitOleCntrFrameWnd container;
  ASSERT_TRUE(container.Create(FwDefaultWindowClass(), u"Container", WS_OVERLAPPEDWINDOW,
                               RECT{0, 0, 400, 200}));
  TestBar lent;
  ASSERT_TRUE(lent.CreateEx(&container, 0x800, WS_CHILD | CBRS_TOP, RECT{1, 1, 1, 1}, kBarId + 1));
  EXPECT_EQ(lent.FindMenuFrame(), nullptr);
  KitOleDocIPFrameWnd in_place;
  container.SetInPlaceFrame(&in_place);
  EXPECT_EQ(lent.FindMenuFrame(), static_cast<FwFrameWnd*>(&in_place));
  container.SetInPlaceFrame(nullptr);
  lent.DestroyWindow();
  container.DestroyWindow();
}

// The buttons in each state and the two menu buttons in the plain look:
// pictures against references (written when missing, to be looked at and
// committed), and the split line read from the pixels.
TEST_F(ToolbarButtonsTest, ButtonStatesAndMenuButtonsMatchTheirReferences) {
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
  ASSERT_TRUE(chrome_test::LoadProgramMenuGlyphs());
  // normal, checked, disabled, pressed, highlighted.
  bar->GetButton(1)->m_nStyle |= KitButtonStyle::kChecked;
  bar->GetButton(2)->m_nStyle |= KitButtonStyle::kDisabled;
  bar->GetButton(3)->m_nStyle |= KitButtonStyle::kPressed;
  Layout();
  const std::string data = std::string(CHROME_TEST_DATA) + "/toolbars/";
  auto capture = [&](int highlighted) {
    bar->SetHighlighted(highlighted);
    RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    ui.RunUntilIdle();
    return ui.Capture(bar->m_hWnd, UiSession::kClient);
  };
  const plat::Image states = capture(4);
  ui.ExpectImageNear(states, data + "button_states.png", 8);
  const int split_index = bar->CommandToIndex(kSplit);
  const int whole_index = bar->CommandToIndex(kWhole);
  const plat::Image split = capture(split_index);
  ui.ExpectImageNear(split, data + "menu_split_highlighted.png", 8);
  const plat::Image whole = capture(whole_index);
  ui.ExpectImageNear(whole, data + "menu_whole_highlighted.png", 8);

  // The line stands where the arrow part starts, on the split button only:
  // both buttons have the same face, so apart from the line they match.
  const RECT s = MenuButton(kSplit)->m_rect;
  const RECT w = MenuButton(kWhole)->m_rect;
  ASSERT_EQ(s.right - s.left, w.right - w.left);
  const int line = s.right - s.left - kKitMenuArrowWidth;
  const int y = (s.top + s.bottom) / 2;
  EXPECT_NE(split.At(s.left + line, y), whole.At(w.left + line, y));
  EXPECT_EQ(split.At(s.left + line - 3, y), whole.At(w.left + line - 3, y));
  // The non-split button shows no line at all: its column matches the face
  // beside it.
  EXPECT_EQ(whole.At(w.left + line, y), whole.At(w.left + line - 1, y));
  // Not highlighted, the split button shows none either.
  EXPECT_EQ(states.At(s.left + line, y), states.At(s.left + line - 1, y));

  KitMenuImages::Reset();
  KitVisualManager::SetDefaultManager(nullptr);
}

TEST_F(ToolbarButtonsTest, ComboBoxesAreOwnerDrawnWithTheKindsEdit) {
  const struct {
    const char* name;
    UINT at;
    CKLToolbarComboBoxButton combo;
    bool has_edit;
    bool range_edit;
  } kCases[] = {
      {"list", kPlainFirst, CKLToolbarComboBoxButton(kList, -1, CBS_DROPDOWNLIST, 90), false,
       false},
      {"editable", kPlainFirst + 1, CKLToolbarComboBoxButton(kTyped, -1, CBS_DROPDOWN, 90), true,
       false},
      {"numeric", kPlainFirst + 2, CKLToolbarComboBoxButton(kNumeric, -1, CBS_DROPDOWN, 90, 1),
       true, true},
  };
  for (const auto& c : kCases) {
    CKLToolbarComboBoxButton* combo = PutCombo(c.at, c.combo);
    ASSERT_NE(combo, nullptr) << c.name;
    ASSERT_NE(combo->GetComboBox(), nullptr) << c.name;
    EXPECT_TRUE(combo->GetComboBox()->IsKindOf(&CFMT_ComboBox::kClass)) << c.name;
    EXPECT_EQ(combo->GetComboStyle() & 0x213, (c.combo.GetComboStyle() & 3) | 0x210u) << c.name;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(combo->GetComboBox()->m_hWnd, GWL_STYLE)) & 0x210,
              0x210u)
        << c.name;
    EXPECT_EQ(GetDlgCtrlID(combo->GetComboBox()->m_hWnd), static_cast<int>(c.combo.m_nID))
        << c.name;
    KitComboEdit* edit = combo->GetEditCtrl();
    ASSERT_EQ(edit != nullptr, c.has_edit) << c.name;
    if (!edit) continue;
    auto* range = FwDynamicDowncast<CReader_RangeEdit>(edit);
    ASSERT_EQ(range != nullptr, c.range_edit) << c.name;
    EXPECT_EQ((GetWindowLongW(edit->m_hWnd, GWL_STYLE) & ES_NUMBER) != 0, c.range_edit) << c.name;
    if (!range) continue;
    EXPECT_EQ(range->GetMinimum(), 0.0f);
    EXPECT_EQ(range->GetMaximum(), 10000.0f);
    combo->SetNumericRange(5, 50);
    EXPECT_EQ(range->GetMinimum(), 5.0f);
    EXPECT_EQ(range->GetMaximum(), 50.0f);
    // A module's pair of values is the range, as numbers.
    combo->SetValues(0, 300);
    EXPECT_EQ(range->GetMinimum(), 0.0f);
    EXPECT_EQ(range->GetMaximum(), 300.0f);
  }
  // A button that is not numeric keeps no range.
  CKLToolbarComboBoxButton plain(kTyped, -1, CBS_DROPDOWN, 90);
  plain.SetNumericRange(5, 50);
  EXPECT_EQ(plain.GetMaximum(), 10000.0f);
  // Off a toolbar a notification is nobody's.
  EXPECT_FALSE(plain.NotifyCommand(0));
}

TEST_F(ToolbarButtonsTest, TheRangeEditClampsEachKeyToItsRange) {
  CKLToolbarComboBoxButton* combo =
      PutCombo(kPlainFirst, CKLToolbarComboBoxButton(kNumeric, -1, CBS_DROPDOWN, 90, 1));
  ASSERT_NE(combo, nullptr);
  HWND edit = combo->GetEditCtrl()->m_hWnd;
  const struct {
    float minimum, maximum;
    const char16_t* keys;
    std::vector<std::u16string> after_each;
  } kCases[] = {
      {0, 10000, u"12345", {u"1", u"12", u"123", u"1234", u"10000"}},
      {0, 10000, u"250", {u"2", u"25", u"250"}},
      {10, 400, u"250", {u"10", u"105", u"400"}},
      {0, 99.5f, u"100", {u"1", u"10", u"99"}},
      {0, 10000, u"4a-2", {u"4", u"4", u"4", u"42"}},  // digits only
  };
  for (const auto& c : kCases) {
    combo->SetNumericRange(c.minimum, c.maximum);
    SetWindowTextW(edit, u"");
    ui.Click(edit, POINT{3, 3});
    ASSERT_EQ(GetFocus(), edit);
    std::vector<std::u16string> texts;
    for (const char16_t* key = c.keys; *key; ++key) {
      ui.Type(std::u16string(1, *key));
      texts.push_back(TextOf(edit));
    }
    EXPECT_EQ(texts, c.after_each) << static_cast<int>(c.maximum);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<DWORD>(texts.back().size());
    EXPECT_EQ(start, length);
    EXPECT_EQ(end, length);
  }
  const struct {
    const char* text;
    double number;
  } kNumbers[] = {{"  12", 12}, {"-3.5e1x", -35}, {"+7", 7}, {"abc", 0}, {"", 0}, {".5", 0.5}};
  for (const auto& n : kNumbers)
    EXPECT_EQ(CReader_RangeEdit::ReadNumber(n.text), n.number) << n.text;
}

TEST_F(ToolbarButtonsTest, TheRangeEditReportsChangesOnlyUntilItHadTheFocus) {
  CKLToolbarComboBoxButton* combo =
      PutCombo(kPlainFirst, CKLToolbarComboBoxButton(kNumeric, -1, CBS_DROPDOWN, 90, 1));
  ASSERT_NE(combo, nullptr);
  auto* range = FwDynamicDowncast<CReader_RangeEdit>(combo->GetEditCtrl());
  ASSERT_NE(range, nullptr);
  events.texts.clear();
  SetWindowTextW(range->m_hWnd, u"12");
  EXPECT_EQ(events.texts, (std::vector<std::u16string>{u"12"}));
  ui.Click(range->m_hWnd, POINT{3, 3});
  EXPECT_TRUE(range->HasHadFocus());
  ui.Type(u"3");
  SetWindowTextW(range->m_hWnd, u"34");
  EXPECT_EQ(events.texts.size(), 1u);
  // A new range reports again.
  combo->SetNumericRange(0, 500);
  EXPECT_FALSE(range->HasHadFocus());
  SetWindowTextW(range->m_hWnd, u"56");
  EXPECT_EQ(events.texts.back(), u"56");
  // Enter commits: heard with the text, and the command goes out.
  ui.ClearTrace();
  ui.Key(VK_RETURN);
  EXPECT_EQ(events.texts.back(), u"56");
  EXPECT_EQ(Commands(), (std::vector<UINT>{kNumeric}));
}

TEST_F(ToolbarButtonsTest, AnItemWithoutTextCannotBeChosen) {
  CKLToolbarComboBoxButton list(kList, -1, CBS_DROPDOWNLIST, 120);
  list.AddItem(u"Fit Page");
  list.AddItem(u"");
  list.AddItem(u"Fit Width");
  CKLToolbarComboBoxButton* combo = PutCombo(kPlainFirst, list);
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->SelectItem(0));
  auto choose = [&](int index) {
    ui.Click(combo->GetComboBox()->m_hWnd, POINT{60, 8});
    HWND dropped = ui.Find(plat::test::WindowMatch{u"ComboLBox"});
    ASSERT_NE(dropped, nullptr);
    ASSERT_TRUE(IsWindowVisible(dropped));
    const int height = static_cast<int>(SendMessageW(dropped, LB_GETITEMHEIGHT, 0, 0));
    ui.Click(dropped, POINT{20, index * height + height / 2});
    ui.RunUntilIdle();
  };
  events.texts.clear();
  choose(1);
  EXPECT_EQ(combo->GetLastSelection(), 0);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->GetText(), u"Fit Page");
  EXPECT_EQ(combo->GetComboBox()->GetCurSel(), 0);
  choose(2);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->GetText(), u"Fit Width");
  ASSERT_FALSE(events.texts.empty());
  EXPECT_EQ(events.texts.back(), u"Fit Width");
}

TEST_F(ToolbarButtonsTest, TheOwnerDrawnListDrawsSeparatorsAsLinesAndNeverHighlightsThem) {
  CFMT_ComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | 0x210, RECT{0, 0, 120, 200}, frame, 0xE130));
  chrome_test::Surface surface(120, 20);
  const RECT item{0, 0, 120, 18};
  auto draw = [&](UINT index, UINT state, ULONG_PTR data) {
    surface.Clear();
    DRAWITEMSTRUCT di{ODT_COMBOBOX, 0xE130, index, ODA_DRAWENTIRE, state, box.m_hWnd,
                      surface.dc(), item,   data};
    box.DrawItem(&di);
  };
  draw(0, ODS_SELECTED, 0);
  EXPECT_EQ(surface.At(1, 1), chrome_test::kUnder);  // an empty box draws nothing

  box.AddString(u"One");
  box.AddString(u"");
  box.SetItemData(1, kFmtComboSeparator);
  TEXTMETRICW metrics{};
  GetTextMetricsW(surface.dc(), &metrics);
  const int line_y = metrics.tmHeight / 2;
  const struct {
    const char* name;
    UINT index, state;
    ULONG_PTR data;
    COLORREF back;    // at (1, 1)
    bool line;        // a line across at tmHeight / 2
    COLORREF corner;  // at (0, 0)
  } kCases[] = {
      {"item", 0, 0, 0, kFmtComboItemBack, false, kFmtComboItemBack},
      {"selected item", 0, ODS_SELECTED, 0, GetSysColor(COLOR_HIGHLIGHT), false,
       GetSysColor(COLOR_HIGHLIGHT)},
      {"separator", 1, 0, kFmtComboSeparator, chrome_test::kUnder, true, chrome_test::kUnder},
      {"selected separator", 1, ODS_SELECTED | ODS_FOCUS, kFmtComboSeparator, chrome_test::kUnder,
       true, chrome_test::kUnder},
  };
  for (const auto& c : kCases) {
    draw(c.index, c.state, c.data);
    EXPECT_EQ(surface.At(1, 1), c.back) << c.name;
    EXPECT_EQ(surface.At(0, 0), c.corner) << c.name;
    EXPECT_EQ(surface.At(60, line_y) != chrome_test::kUnder && surface.At(60, line_y) != c.back,
              c.line)
        << c.name;
    if (c.line) {
      EXPECT_EQ(surface.At(1, line_y), chrome_test::kUnder) << c.name;  // from left + 2
      EXPECT_NE(surface.At(2, line_y), chrome_test::kUnder) << c.name;
    }
  }
  // The text starts five pixels in; the focus rectangle marks the edge.
  draw(0, 0, 0);
  bool ink_before = false, ink_after = false;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 18; ++y) ink_before |= surface.At(x, y) != kFmtComboItemBack;
  for (int x = 5; x < 40; ++x)
    for (int y = 0; y < 18; ++y) ink_after |= surface.At(x, y) != kFmtComboItemBack;
  EXPECT_FALSE(ink_before);
  EXPECT_TRUE(ink_after);
  draw(0, ODS_FOCUS, 0);
  EXPECT_NE(surface.At(0, 0), kFmtComboItemBack);
  box.DestroyWindow();
}

}  // namespace
}  // namespace chrome_toolbar_buttons_test

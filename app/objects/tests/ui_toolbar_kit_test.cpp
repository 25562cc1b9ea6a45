// Toolbars in a kit frame: buttons loaded from a toolbar resource, icons in
// the kit's image lists, drop-down, edit, combo and drop-down-toolbar
// buttons, and the operations on a toolbar's kit window.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/ckltoolbarcomboboxbutton.h"
#include "app/chrome/controls/reader_windowtext.h"
#include "app/chrome/cpdf_toolbarmenubutton.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/toolbars/creader_rangeedit.h"
#include "app/core/images/reader_images.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_toolbars.h"
#include "objtest_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_combo_edit.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace ui_toolbar_kit_test {

namespace {

using app_test::Log;
using app_test::Trace;
using Tags = std::vector<std::string>;

using BarsHost = app_test::TabbedFrameHost;

using app_test::RoutingFrame;

struct KitBarsFixture : app_test::UiFixture {
  explicit KitBarsFixture(plat::test::UiSession& session) : ui_session(session) {
    app.SetFrameHost(&bars);
    frame = new RoutingFrame;
    EXPECT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 700, 300}));
    EXPECT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    bars.main_window = frame->m_hWnd;
  }
  ~KitBarsFixture() {
    while (ui().GetToolbarCount() > 0) ui().DestroyToolbar(ui().GetToolbar(0));
    frame->DestroyWindow();
    ui_session.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  // A docked toolbar in the frame, laid out.
  CReader_Toolbar* Docked(const char* name, CReader_ToolbarHandler* handler = nullptr) {
    CReader_Toolbar* t = ui().CreateToolbar(CKL_ByteString(name), CKL_WideString(u"T"), handler, 1);
    EXPECT_TRUE(t->Create(frame, 1));
    ui().DockToolbar(t);
    return t;
  }
  void Layout(CReader_Toolbar* t) {
    t->GetBarWnd()->AdjustLayout();
    frame->RecalcLayout();
    ui_session.RunUntilIdle();
  }
  static std::unique_ptr<CKL_Bitmap> Square(int size, uint32_t argb) {
    auto bitmap = std::make_unique<CKL_Bitmap>();
    EXPECT_TRUE(bitmap->Create(size, size, KL_DIB_Argb));
    for (int y = 0; y < size; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bitmap->GetBuffer() + y * bitmap->GetPitch());
      for (int x = 0; x < size; ++x) row[x] = argb;
    }
    return bitmap;
  }
  CReader_ToolButton* Button(CReader_Toolbar* t, const char* name) {
    CReader_ToolButtonDesc desc;
    desc.name = CKL_ByteString(name);
    desc.normal_icon = normal.get();
    desc.small_icon = small.get();
    desc.large_icon = large.get();
    return t->AddButton(&desc, -1);
  }

  plat::test::UiSession& ui_session;
  BarsHost bars{&app};
  RoutingFrame* frame = nullptr;
  std::unique_ptr<CKL_Bitmap> normal = Square(24, 0xFF2040C0);
  std::unique_ptr<CKL_Bitmap> small = Square(16, 0xFF20C040);
  std::unique_ptr<CKL_Bitmap> large = Square(32, 0x80C02040);
};

struct PackDeleter {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

void RegisterTestResources() {
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), objtest_pack());
    return true;
  }();
  (void)registered;
}

using ReaderToolbarKit = app_test::OnUiSession<KitBarsFixture>;

TEST_F(ReaderToolbarKit, ALoadedToolbarGivesEveryCommandButtonAFreshId) {
  CReader_CompiledResData data(objtest_pack());
  std::unique_ptr<CReader_ResourcePack, PackDeleter> pack(CReader_ResourcePack::Create(&data));
  ASSERT_NE(pack, nullptr);

  CReader_Toolbar* t =
      f.ui().CreateToolbar(CKL_ByteString("Module"), CKL_WideString(u"Module"), nullptr, 1);
  EXPECT_FALSE(t->LoadFromPackage(pack.get(), nullptr, 9999));  // no such toolbar
  // A button added before the window follows the resource's buttons.
  CReader_ToolButton* early = f.Button(t, "Early");
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->GetKitButton(), nullptr);
  ASSERT_TRUE(t->LoadFromPackage(pack.get(), nullptr, IDR_OBJTEST_TOOLBAR));
  ASSERT_EQ(t->GetButtonCount(), 5);
  EXPECT_EQ(t->GetButton(4), early);
  EXPECT_EQ(t->GetBarWnd()->GetButton(4), early->GetKitButton());
  EXPECT_EQ(early->GetKitButton()->m_nID, 46000u);
  struct Expected {
    int32_t button_id, command_id, separator;
  };
  const Expected expected[] = {{ID_OBJTEST_FIRST, 46001, 0},
                               {ID_OBJTEST_SECOND, 46002, 0},
                               {0, 0, 1},
                               {ID_OBJTEST_THIRD, 46003, 0}};
  for (int i = 0; i < 4; ++i) {
    CReader_ToolButton* button = t->GetButton(i);
    EXPECT_EQ(button->GetButtonId(), expected[i].button_id) << i;
    EXPECT_EQ(button->GetCommandId(), expected[i].command_id) << i;
    EXPECT_EQ(button->IsSeparator(), expected[i].separator) << i;
    EXPECT_EQ(button->IsResourceId(), 0) << i;
    ASSERT_NE(button->GetKitButton(), nullptr) << i;
    EXPECT_EQ(button->GetKitButton()->m_nID, static_cast<UINT>(expected[i].command_id)) << i;
  }
  EXPECT_EQ(f.ui().GetToolButtonCount(), 5);
  KitToolbar* bar = t->GetBarWnd();
  EXPECT_EQ(bar->GetParent(), f.frame);
  EXPECT_EQ(bar->GetButtonSize().cx, 22);  // the resource's 16 plus 6
  EXPECT_EQ(bar->GetImageSize().cx, 16);
  EXPECT_FALSE(t->LoadFromPackage(pack.get(), nullptr, IDR_OBJTEST_TOOLBAR));  // has a window

  // A module instance's resources; large-icon mode takes 40 / 32.
  RegisterTestResources();
  f.bars.large = 1;
  CReader_Toolbar* from_module =
      f.ui().CreateToolbar(CKL_ByteString("FromModule"), CKL_WideString(), nullptr, 1);
  ASSERT_TRUE(from_module->LoadFromModule(GetModuleHandleW(nullptr), nullptr, IDR_OBJTEST_TOOLBAR));
  EXPECT_EQ(from_module->GetButton(0)->GetCommandId(), 46004);
  EXPECT_EQ(from_module->GetBarWnd()->GetButtonSize().cx, 40);
  EXPECT_EQ(from_module->GetBarWnd()->GetImageSize().cx, 32);

  // The loaded buttons' ids go back with their toolbar.
  f.ui().DestroyToolbar(t);
  EXPECT_EQ(Reader_FindFreeCommandId(), 46000);
  EXPECT_EQ(from_module->GetButton(0)->GetCommandId(), 46004);
}

TEST_F(ReaderToolbarKit, BuiltInButtonsKeepTheirIdsAndTakeNamesAndLabels) {
  app_test::LanguageDir languages;
  languages.Activate(0);
  RegisterTestResources();
  CReader_Toolbar* t = f.Docked("File");
  ASSERT_TRUE(t->GetHost()->SetButtons({ID_OBJTEST_FIRST, 0, ID_OBJTEST_SECOND}));
  t->BuildButtonsFromKit(true);
  ASSERT_EQ(t->GetButtonCount(), 3);
  EXPECT_EQ(t->GetButton(0)->GetCommandId(), ID_OBJTEST_FIRST);
  EXPECT_EQ(t->GetButton(0)->IsResourceId(), 1);
  EXPECT_EQ(Reader_AllocCommandId(), 46000);  // nothing was allocated

  t->SetButtonNames({CKL_ByteString("Open"), CKL_ByteString("Gap"), CKL_ByteString("Save")});
  EXPECT_EQ(t->GetButton(0)->GetName(), CKL_ByteString("Open"));
  EXPECT_EQ(t->GetButton(1)->GetName(), CKL_ByteString());  // a separator keeps none
  EXPECT_EQ(t->GetButton(2)->GetName(), CKL_ByteString("Save"));
  t->SetButtonLabels({IDS_OBJTEST_GREETING, IDS_OBJTEST_SECOND});
  EXPECT_EQ(t->GetButton(0)->GetLabel(), CKL_WideString(u"Module greeting"));
  EXPECT_EQ(t->GetButton(2)->GetLabel(), CKL_WideString(u"Second block text"));
  EXPECT_EQ(t->GetButton(2)->GetKitButton()->m_strText, u"Second block text");

  // Kit separators without objects, state for every kit button, removal.
  t->InsertKitSeparator(-1);
  EXPECT_EQ(t->GetBarWnd()->GetCount(), 4);
  EXPECT_EQ(t->GetButtonCount(), 3);
  t->SetButtonsState(KitButtonStyle::kDisabled);
  EXPECT_TRUE(t->GetButton(0)->GetKitButton()->IsDisabled());
  EXPECT_TRUE(t->GetButton(1)->GetKitButton()->IsSeparator());
  t->AdjustStyle();
  EXPECT_EQ(t->GetBarWnd()->GetBarStyle() & 0x400034u, 0x400034u);
  CReader_ToolButton* detached = t->GetButton(0);
  t->DetachButtonAt(0);
  EXPECT_EQ(t->GetButtonCount(), 2);
  EXPECT_EQ(f.ui().FindButtonByCommand(ID_OBJTEST_FIRST), detached);  // still registered
  delete detached;
  EXPECT_EQ(f.ui().FindButtonByCommand(ID_OBJTEST_FIRST), nullptr);
  t->RemoveAllButtons();
  EXPECT_EQ(t->GetButtonCount(), 0);
  EXPECT_EQ(f.ui().GetToolButtonCount(), 0);
}

TEST_F(ReaderToolbarKit, SettingButtonsStateDrawsAgainOnlyTheButtonsItChanges) {
  RegisterTestResources();
  CReader_Toolbar* t = f.Docked("File");
  ASSERT_TRUE(t->GetHost()->SetButtons({ID_OBJTEST_FIRST, 0, ID_OBJTEST_SECOND}));
  t->BuildButtonsFromKit(true);
  KitToolbar* bar = t->GetBarWnd();
  ASSERT_TRUE(bar && bar->m_hWnd);
  ::MoveWindow(bar->m_hWnd, 0, 0, 400, 40, FALSE);
  bar->AdjustLayout();
  const RECT first = t->GetButton(0)->GetKitButton()->m_rect;
  const RECT second = t->GetButton(2)->GetKitButton()->m_rect;
  ASSERT_FALSE(IsRectEmpty(&first));
  ASSERT_FALSE(IsRectEmpty(&second));
  // Whether the bar's pending update is exactly `rect` (nothing for an empty one).
  auto pending_is = [&](const RECT& rect) {
    RECT update{};
    if (!GetUpdateRect(bar->m_hWnd, &update, FALSE)) update = RECT{0, 0, 0, 0};
    return EqualRect(&update, &rect) != FALSE;
  };
  ValidateRect(bar->m_hWnd, nullptr);

  t->SetButtonsState(t->GetButton(0)->GetKitButton()->m_nStyle);  // no change
  EXPECT_TRUE(pending_is(RECT{0, 0, 0, 0}));

  t->GetButton(2)->GetKitButton()->m_nStyle = KitButtonStyle::kDisabled;
  t->SetButtonsState(KitButtonStyle::kDisabled);  // the first button and the separator change
  RECT expected{};
  UnionRect(&expected, &first, &t->GetButton(1)->GetKitButton()->m_rect);
  EXPECT_TRUE(pending_is(expected));
  EXPECT_TRUE(t->GetButton(0)->GetKitButton()->IsDisabled());
  EXPECT_TRUE(t->GetButton(1)->GetKitButton()->IsSeparator());
  ValidateRect(bar->m_hWnd, nullptr);

  t->SetButtonsState(0);  // every button changes back
  UnionRect(&expected, &first, &second);
  EXPECT_TRUE(pending_is(expected));
  EXPECT_FALSE(t->GetButton(2)->GetKitButton()->IsDisabled());
}

TEST_F(ReaderToolbarKit, IconsGoToTheToolbarsOwnListAndTheSharedSmallList) {
  // Buttons added before the window is made show in it.
  CReader_Toolbar* late =
      f.ui().CreateToolbar(CKL_ByteString("Late"), CKL_WideString(), nullptr, 1);
  CReader_ToolButton* waiting = f.Button(late, "Waiting");
  ASSERT_TRUE(late->Create(f.frame, 1));
  ASSERT_NE(waiting->GetKitButton(), nullptr);
  EXPECT_EQ(waiting->GetKitButton()->m_nID, static_cast<UINT>(waiting->GetCommandId()));
  // Its image moved into the window's own list.
  KitToolbarImages* late_list = late->GetBarWnd()->GetImages();
  EXPECT_EQ(late_list->GetCount(), 1);
  EXPECT_EQ(waiting->GetKitButton()->m_iImage, 0);

  CReader_Toolbar* t = f.Docked("Icons");
  KitToolbarImages* own = t->GetBarWnd()->GetImages();
  ASSERT_NE(own, nullptr);
  const int own_before = own->GetCount();
  const int small_before = KitToolbarImages::Menu().GetCount();
  CReader_ToolButton* first = f.Button(t, "First");
  CReader_ToolButton* second = f.Button(t, "Second");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetImageIndex(), own_before);
  EXPECT_EQ(second->GetImageIndex(), own_before + 1);
  EXPECT_EQ(second->GetKitButton()->m_iImage, own_before + 1);
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), small_before + 2);

  // SetIcons checks the sizes the mode asks for.
  EXPECT_FALSE(first->SetIcons(f.large.get(), nullptr));
  EXPECT_FALSE(first->SetIcons(f.normal.get(), f.normal.get()));
  EXPECT_TRUE(first->SetIcons(f.normal.get(), nullptr));  // small made from the normal one
  EXPECT_EQ(first->GetImageIndex(), own_before + 2);
  EXPECT_EQ(first->GetKitButton()->m_iImage, own_before + 2);
  const int menu_count = KitToolbarImages::Menu().GetCount();
  EXPECT_EQ(first->GetSmallImageIndex(), menu_count - 1);
  EXPECT_TRUE(first->ReplaceIcons(f.normal.get(), f.small.get()));
  EXPECT_EQ(own->GetCount(), own_before + 3);  // replaced, not added
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), menu_count);
  f.bars.large = 1;
  EXPECT_FALSE(first->ReplaceIcons(f.normal.get(), nullptr));
  EXPECT_TRUE(first->ReplaceIcons(f.large.get(), nullptr));  // scaled to the list

  // The shared lists by size; a 24 px bitmap asked for as small is scaled.
  const int shared_before = KitToolbarImages::Toolbar32().GetCount();
  EXPECT_EQ(second->AddImage(f.large.get(), false, true), shared_before);
  EXPECT_EQ(second->GetImageIndex(), shared_before);
  EXPECT_EQ(second->AddImage(f.normal.get(), true, false), small_before + 3);
  EXPECT_GE(second->AddImageForToolbar(f.normal.get(), false, false), 0);
  CReader_ToolButton loose;
  EXPECT_EQ(loose.AddImageForToolbar(f.normal.get(), false, false), -1);  // no toolbar
  EXPECT_EQ(loose.AddImage(nullptr, false, false), -1);
}

class DropDownHandler : public CReader_ToolbarHandler {
 public:
  void OnDropDown(int32_t id, int32_t same, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) override {
    Log("drop " + std::to_string(id) + "/" + std::to_string(same));
    rect = RECT{left, top, right, bottom};
  }
  int32_t OnClick(int32_t id) override {
    Log("click " + std::to_string(id));
    return 0;
  }
  RECT rect{};
};

TEST_F(ReaderToolbarKit, ADropDownButtonAsksTheHandlerWithTheButtonsScreenRectangle) {
  DropDownHandler handler;
  CReader_Toolbar* t = f.Docked("Drops", &handler);
  CReader_ToolButton* whole = f.Button(t, "Whole");
  CReader_ToolButton* split = f.Button(t, "Split");
  whole->SetLabel(CKL_WideString(u"Whole"));
  whole->MakeMenuButton(CPDF_ToolBarMenuButton::kWholeButton);
  split->SetButtonId(7);  // as for a loaded button: its handler knows it by 7
  split->MakeMenuButton(CPDF_ToolBarMenuButton::kSplitArrow);
  EXPECT_EQ(whole->IsDropDownButton(), 1);
  CReader_ToolButton copy;
  copy.CopyFrom(*whole);
  EXPECT_EQ(copy.IsDropDownButton(), 1);
  EXPECT_EQ(copy.GetKitButton(), nullptr);  // the kit button stays the original's
  auto* kit = dynamic_cast<CPDF_ToolBarMenuButton*>(whole->GetKitButton());
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->m_strText, u"Whole");
  EXPECT_EQ(t->GetBarWnd()->GetButton(0), kit);  // in place of the plain one
  f.Layout(t);
  Trace().clear();

  ASSERT_TRUE(plat::test::ClickKitButton(ui, f.frame, whole->GetCommandId()));
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"drop 46000/46000"}));
  const RECT screen = whole->GetRect();
  EXPECT_TRUE(EqualRect(&handler.rect, &screen));
  RECT client = whole->GetKitButton()->m_rect;
  MapWindowPoints(t->GetBarHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_TRUE(EqualRect(&handler.rect, &client));

  // The split button's face is its command; its arrow drops down.
  Trace().clear();
  const RECT r = split->GetKitButton()->m_rect;
  ui.Click(t->GetBarHandle(), POINT{r.left + 3, (r.top + r.bottom) / 2});
  ui.RunUntilIdle();
  ui.Click(t->GetBarHandle(), POINT{r.right - 3, (r.top + r.bottom) / 2});
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"click 7", "routed 46001", "drop 7/7"}));
}

// A plug-in's buttons take ids that the allocator may also hand out, so two
// buttons of one toolbar can share a command id: turning one into a menu
// button must replace its own kit button, not the first with that id.
TEST_F(ReaderToolbarKit, ButtonsSharingACommandIdEachReplaceTheirOwnKitButton) {
  CReader_Toolbar* t = f.Docked("Shared");
  CReader_ToolButton* first = f.Button(t, "First");
  CReader_ToolButton* second = f.Button(t, "Second");
  ASSERT_NE(second, nullptr);
  second->SetCommandId(first->GetCommandId());
  second->GetKitButton()->m_nID = first->GetKitButton()->m_nID;
  KitToolbarButton* first_kit = first->GetKitButton();

  second->MakeMenuButton(CPDF_ToolBarMenuButton::kSplitArrow);
  EXPECT_EQ(t->GetBarWnd()->GetButton(0), first_kit);
  EXPECT_EQ(first->GetKitButton(), first_kit);
  EXPECT_EQ(dynamic_cast<CPDF_ToolBarMenuButton*>(first_kit), nullptr);
  EXPECT_EQ(t->GetBarWnd()->GetButton(1), second->GetKitButton());
  EXPECT_NE(dynamic_cast<CPDF_ToolBarMenuButton*>(second->GetKitButton()), nullptr);
  first->SetButtonVisible(0);  // its kit button is still alive
  EXPECT_FALSE(first_kit->m_bVisible);
}

// Toolbars built again and again (each reader started in one process, a
// rebuilt module toolbar) must not use up the 46000-49000 range: a button
// gives its identifier back when it goes.
TEST_F(ReaderToolbarKit, RemovedButtonsGiveTheirIdentifiersBack) {
  CReader_Toolbar* t = f.Docked("Again");
  const int32_t first_id = f.Button(t, "Probe")->GetCommandId();
  for (int round = 0; round < 3200; ++round) {
    CReader_ToolButton* button = f.Button(t, "Again and again");
    ASSERT_NE(button, nullptr);
    ASSERT_LE(button->GetCommandId(), 46001) << "round " << round;
    t->RemoveButton(button);
  }
  t->RemoveButton(t->GetButton(0));
  EXPECT_EQ(f.Button(t, "Probe")->GetCommandId(), first_id);
}

// A button object's own callbacks, on a toolbar without a handler: the
// drop-down callback with its client data and the screen rectangle, and
// the text-changed callback with the combo box's text.
struct CallbackLog {
  std::vector<RECT> drops;
  std::vector<std::u16string> texts;
};
int LogDrop(void* data, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  static_cast<CallbackLog*>(data)->drops.push_back(RECT{left, top, right, bottom});
  return 1;
}
void LogText(void* data, const char16_t* text) {
  static_cast<CallbackLog*>(data)->texts.emplace_back(text);
}

TEST_F(ReaderToolbarKit, ButtonCallbacksHearDropDownsAndTextChanges) {
  CReader_Toolbar* t = f.Docked("Callbacks");
  CReader_ToolButton* menu = f.Button(t, "Menu");
  CReader_ToolButton* silent = f.Button(t, "Silent");
  CReader_ToolButton* zoom = f.Button(t, "Zoom");
  CallbackLog log;
  menu->SetClientData(&log, nullptr);
  menu->SetDropDownProc(&LogDrop);
  menu->MakeMenuButton(CPDF_ToolBarMenuButton::kWholeButton);
  silent->MakeMenuButton(CPDF_ToolBarMenuButton::kWholeButton);
  zoom->SetClientData(&log, nullptr);
  zoom->SetTextChangedProc(&LogText);
  zoom->MakeComboBox(90, 1, 0);
  f.Layout(t);

  ASSERT_TRUE(plat::test::ClickKitButton(ui, f.frame, menu->GetCommandId()));
  ui.RunUntilIdle();
  ASSERT_EQ(log.drops.size(), 1u);
  const RECT screen = menu->GetRect();
  EXPECT_TRUE(EqualRect(&log.drops[0], &screen));
  // Without a callback nothing runs, and the click is no command either.
  Trace().clear();
  ui.Advance(1000);
  ASSERT_TRUE(plat::test::ClickKitButton(ui, f.frame, silent->GetCommandId()));
  ui.RunUntilIdle();
  EXPECT_EQ(log.drops.size(), 1u);
  EXPECT_TRUE(Trace().empty());

  HWND edit = zoom->GetEditControl();
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, u"150%");
  ASSERT_FALSE(log.texts.empty());
  EXPECT_EQ(log.texts.back(), u"150%");
}

TEST_F(ReaderToolbarKit, EditAndComboButtonsGiveTheirControlsAndTexts) {
  CReader_Toolbar* t = f.Docked("Fields");
  CReader_ToolButton* edit = f.Button(t, "Find");
  CReader_ToolButton* list = f.Button(t, "Zoom");
  CReader_ToolButton* editable = f.Button(t, "Page");
  EXPECT_EQ(edit->GetEditControl(), nullptr);  // still a plain button
  edit->MakeEditBox(120);
  list->MakeComboBox(90, 0, 5);
  editable->MakeComboBox(90, 2, 6);
  f.Layout(t);

  auto* kit_edit = dynamic_cast<KitToolbarEditBoxButton*>(edit->GetKitButton());
  ASSERT_NE(kit_edit, nullptr);
  EXPECT_EQ(kit_edit->GetWidth(), 120);
  EXPECT_EQ(kit_edit->GetEditStyle(), 128u);
  EXPECT_EQ(edit->IsEditBox(), 1);
  HWND field = edit->GetEditControl();
  ASSERT_NE(field, nullptr);
  SetWindowTextW(field, u"needle");
  EXPECT_EQ(edit->GetEditText(), CKL_WideString(u"needle"));
  edit->FocusEditControl();
  EXPECT_EQ(GetFocus(), field);
  DWORD start = 0, end = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);

  struct Case {
    CReader_ToolButton* button;
    DWORD style;
    int32_t flag;
    intptr_t value;
    bool has_edit;
  };
  for (const Case& c : {Case{list, 3, 0, 5, false}, Case{editable, 2, 1, 6, true}}) {
    auto* combo = dynamic_cast<CKLToolbarComboBoxButton*>(c.button->GetKitButton());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetComboStyle(), c.style | CKLToolbarComboBoxButton::kOwnerDrawStyle);
    EXPECT_EQ(combo->IsNumeric() ? 1 : 0, c.flag);
    EXPECT_EQ(c.button->GetComboValue(), c.value);
    EXPECT_EQ(c.button->IsComboBox(), 1);
    EXPECT_NE(c.button->GetComboControl(), nullptr);
    EXPECT_EQ(c.button->GetEditControl() != nullptr, c.has_edit);
    EXPECT_EQ(c.button->GetEditText(), CKL_WideString());  // combo boxes have no edit text
    c.button->SetComboValues(10, 20);
    EXPECT_EQ(combo->GetFirstValue(), 10);
    EXPECT_EQ(combo->GetSecondValue(), 20);
  }
  editable->SetEditText(CKL_WideString(u"12"));
  EXPECT_EQ(dynamic_cast<KitToolbarComboBoxButton*>(editable->GetKitButton())->GetText(), u"12");
  edit->SetEditText(CKL_WideString(u"ignored"));  // not a combo box
  EXPECT_EQ(edit->GetEditText(), CKL_WideString(u"needle"));
}

// A font box as the Format bar makes it: an editable numeric combo with a
// range, items and a text.
struct FontBox {
  DWORD combo_style = 0;
  int control_id = 0;
  std::u16string edit_text;
  float minimum = 0, maximum = 0;
  LRESULT items = 0;
};

// Button names are unique over all toolbars, so each bar's box has its own.
CReader_ToolButton* MakeFontBox(KitBarsFixture& f, CReader_Toolbar* t, const char* name) {
  CReader_ToolButton* box = f.Button(t, name);
  if (!box) return nullptr;
  box->MakeComboBox(50, 2, 7);
  box->SetComboValues(0, 300);
  auto* kit = dynamic_cast<KitToolbarComboBoxButton*>(box->GetKitButton());
  if (!kit) return nullptr;
  kit->AddItem(u"10", 10);
  kit->AddItem(u"12", 12);
  kit->SelectItem(1);
  box->SetEditText(CKL_WideString(u"12"));
  return box;
}

FontBox ReadFontBox(CReader_ToolButton* box) {
  FontBox out;
  HWND combo = box->GetComboControl();
  if (!combo) return out;
  out.combo_style = static_cast<DWORD>(GetWindowLongW(combo, GWL_STYLE)) & 0x213;
  out.control_id = GetDlgCtrlID(combo);
  out.items = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  auto* kit = dynamic_cast<KitToolbarComboBoxButton*>(box->GetKitButton());
  if (auto* range = FwDynamicDowncast<CReader_RangeEdit>(kit->GetEditCtrl())) {
    out.edit_text = Reader_WindowText(range->m_hWnd);
    out.minimum = range->GetMinimum();
    out.maximum = range->GetMaximum();
  }
  return out;
}

// The Format bar is made hidden at the start; its font boxes make their
// windows at their first use, whichever way that comes, and then hold what
// boxes made on a shown bar hold.
TEST_F(ReaderToolbarKit, AHiddenBarsFontBoxesAreMadeAtTheirFirstUseAsOnAShownBar) {
  enum class Use { kBarShown, kPluginAsksForTheCombo, kShortcutFocusesTheField };
  const struct {
    const char* name;
    const char* box;
    Use use;
  } cases[] = {
      {"the bar shown (Toolbars menu, saved layout)", "SizeA", Use::kBarShown},
      {"a plug-in asks for the combo", "SizeB", Use::kPluginAsksForTheCombo},
      {"a shortcut focuses the field", "SizeC", Use::kShortcutFocusesTheField},
  };
  CReader_Toolbar* shown = f.Docked("Shown");
  CReader_ToolButton* reference = MakeFontBox(f, shown, "ShownSize");
  ASSERT_NE(reference, nullptr);
  f.Layout(shown);
  const FontBox expected = ReadFontBox(reference);
  EXPECT_EQ(expected.combo_style, 0x212u);
  EXPECT_EQ(expected.edit_text, u"12");
  EXPECT_EQ(expected.maximum, 300.0f);
  EXPECT_EQ(expected.items, 2);
  shown->Show(0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_Toolbar* t = f.Docked(c.name);
    t->Show(0, 0);
    f.Layout(t);
    CReader_ToolButton* box = MakeFontBox(f, t, c.box);
    ASSERT_NE(box, nullptr);
    f.Layout(t);
    auto* kit = dynamic_cast<CKLToolbarComboBoxButton*>(box->GetKitButton());
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->HasControls());
    EXPECT_EQ(kit->GetComboStyle(), 2u | CKLToolbarComboBoxButton::kOwnerDrawStyle);
    switch (c.use) {
      case Use::kBarShown:
        t->Show(1, 0);
        f.Layout(t);
        EXPECT_TRUE(kit->HasControls());
        break;
      case Use::kPluginAsksForTheCombo:
        EXPECT_NE(box->GetComboControl(), nullptr);
        break;
      case Use::kShortcutFocusesTheField:
        box->FocusEditControl();
        EXPECT_EQ(GetFocus(), box->GetEditControl());
        break;
    }
    const FontBox got = ReadFontBox(box);
    EXPECT_EQ(got.combo_style, expected.combo_style);
    EXPECT_EQ(got.control_id, box->GetCommandId());
    EXPECT_EQ(got.edit_text, expected.edit_text);
    EXPECT_EQ(got.minimum, expected.minimum);
    EXPECT_EQ(got.maximum, expected.maximum);
    EXPECT_EQ(got.items, expected.items);
    t->Show(0, 0);
  }
}

TEST_F(ReaderToolbarKit, ADropDownToolbarOpensUnderItsButton) {
  CReader_Toolbar* t = f.Docked("Main");
  CReader_Toolbar* shapes =
      f.ui().CreateDropDownToolbar(CKL_ByteString("Shapes"), CKL_WideString(u"Shapes"));
  ASSERT_NE(shapes, nullptr);
  EXPECT_EQ(shapes->IsDropDown(), 1);
  EXPECT_EQ(t->IsDropDown(), 0);
  EXPECT_EQ(f.ui().CreateDropDownToolbar(CKL_ByteString("Shapes"), CKL_WideString()), nullptr);
  ASSERT_TRUE(shapes->Create(f.frame, 1));
  ASSERT_NE(dynamic_cast<KitDropDownToolbar*>(shapes->GetBarWnd()), nullptr);
  f.Button(shapes, "Oval");

  CReader_ToolButton* opener = f.Button(t, "Shapes");
  opener->SetDropDownToolbar(shapes);
  EXPECT_EQ(opener->GetDropDownToolbar(), shapes);
  auto* kit = dynamic_cast<KitDropDownToolbarButton*>(opener->GetKitButton());
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->m_strText, u"DropDown");
  EXPECT_EQ(kit->GetDropDownToolbar(), shapes->GetBarWnd());
  f.Layout(t);
  ASSERT_TRUE(plat::test::ClickKitButton(ui, f.frame, opener->GetCommandId()));
  ui.RunUntilIdle();
  EXPECT_TRUE(kit->IsDropped());
  dynamic_cast<KitDropDownToolbar*>(shapes->GetBarWnd())->ClosePopup();
  ui.RunUntilIdle();
}

TEST_F(ReaderToolbarKit, ExecuteSendsTheCommandToTheMainFrame) {
  CReader_Toolbar* t = f.Docked("Run");
  CReader_ToolButton* button = f.Button(t, "Go");
  button->SetExecuteProc([](void*) {
    Log("executed");
    return 1;
  });
  Trace().clear();
  button->Execute();
  EXPECT_EQ(Trace(), (Tags{"executed", "routed 46000"}));  // sent, not posted
  f.bars.main_window = nullptr;
  EXPECT_EQ(button->Execute(), 0);

  // An owner window takes the kit button's commands instead of the frame.
  static std::vector<WPARAM>* owner_commands = nullptr;
  std::vector<WPARAM> commands;
  owner_commands = &commands;
  HWND owner =
      ui.CreateTopLevel(u"Owner",
                        [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                          if (message == WM_COMMAND) owner_commands->push_back(LOWORD(wParam));
                          return DefWindowProcW(hwnd, message, wParam, lParam);
                        },
                        {0, 500, 100, 600});  // clear of the toolbar
  t->SetOwnerWindow(owner);
  f.Layout(t);
  Trace().clear();
  ASSERT_TRUE(plat::test::ClickKitButton(ui, f.frame, 46000));
  ui.RunUntilIdle();
  EXPECT_EQ(commands, (std::vector<WPARAM>{46000}));
  EXPECT_TRUE(Trace().empty());  // the frame did not see it
  t->SetOwnerWindow(nullptr);    // the frame again
  EXPECT_EQ(dynamic_cast<CPDFToolBar*>(t->GetBarWnd())->GetOwnerWindow(), nullptr);
  DestroyWindow(owner);
  owner_commands = nullptr;

  // A visible bar and a moved one.
  EXPECT_EQ(t->IsVisible(), 1);
  t->Show(0, 0);
  EXPECT_EQ(t->IsVisible(), 0);
  t->Show(1, 0);
  EXPECT_EQ(t->IsVisible(), 1);
  HWND other = ui.CreateTopLevel(u"Other", DefWindowProcW, {0, 0, 200, 100});
  FwWnd holder;
  ASSERT_TRUE(holder.Attach(other));
  EXPECT_TRUE(t->ReparentTo(&holder));
  EXPECT_EQ(GetParent(t->GetBarHandle()), other);
  EXPECT_TRUE(t->ReparentTo(f.frame));
  holder.Detach();
  DestroyWindow(other);
  f.bars.main_window = f.frame->m_hWnd;
}

TEST_F(ReaderToolbarKit, AnotherHostsWindowShowsTheSameButtons) {
  CReader_Toolbar* t = f.Docked("Hosted");
  CReader_ToolButton* button = f.Button(t, "Keep");
  auto* other = new CReader_ToolbarHost;
  ASSERT_TRUE(other->Create(f.frame, 0x800, 0x50402800, CKL_WideString(u"Other"), SIZE{32, 32},
                            SIZE{24, 24}, CKL_WideString(), 59000));
  ASSERT_NE(other->InsertButton(KitToolbarButton(46000, 0), -1), nullptr);
  t->ReplaceHost(other, 1);
  EXPECT_EQ(t->GetHost(), other);
  EXPECT_EQ(button->GetKitButton(), other->FindButton(46000));
  // A host the toolbar does not own outlives it.
  CReader_ToolbarHost kept;
  t->ReplaceHost(&kept, 0);
  EXPECT_EQ(button->GetKitButton(), nullptr);
  f.ui().DestroyToolbar(t);
}

// The colour image index of list shows at its centre, drawn over black.
COLORREF DrawnCentre(KitToolbarImages& list, int index) {
  const SIZE size = list.GetImageSize();
  BITMAPINFO info = plat::TopDown32BitmapInfo(size.cx, size.cy);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  list.Draw(dc, index, POINT{0, 0});
  COLORREF colour = GetPixel(dc, size.cx / 2, size.cy / 2);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  return colour;
}

bool Near(COLORREF a, COLORREF b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
      return false;
  }
  return true;
}

TEST_F(ReaderToolbarKit, PngIconsAndModuleStripsShowOnTheKitButtons) {
  CReader_CompiledResData data(objtest_pack());
  std::unique_ptr<CReader_ResourcePack, PackDeleter> pack(CReader_ResourcePack::Create(&data));
  ASSERT_NE(pack, nullptr);
  std::unique_ptr<CKL_Bitmap> icon16 = Reader_LoadPngPackage(pack.get(), 3510);
  std::unique_ptr<CKL_Bitmap> icon24 = Reader_LoadPngPackage(pack.get(), 3511);
  std::unique_ptr<CKL_Bitmap> icon32 = Reader_LoadPngPackage(pack.get(), 3512);
  ASSERT_TRUE(icon16 && icon24 && icon32);
  CReader_ToolButtonDesc desc;
  desc.normal_icon = icon24.get();
  desc.small_icon = icon16.get();
  desc.large_icon = icon32.get();

  desc.name = CKL_ByteString("Blue");
  CReader_Toolbar* t = f.Docked("Normal");
  CReader_ToolButton* blue = t->AddButton(&desc, -1);
  ASSERT_NE(blue, nullptr);
  KitToolbarImages& own = *t->GetBarWnd()->GetImages();
  EXPECT_EQ(own.GetImageSize().cx, 24);
  EXPECT_TRUE(Near(DrawnCentre(own, blue->GetKitButton()->m_iImage), RGB(0x20, 0x40, 0xC0)));
  EXPECT_TRUE(Near(DrawnCentre(KitToolbarImages::Menu(), KitToolbarImages::Menu().GetCount() - 1),
                   RGB(0x20, 0xC0, 0x40)));

  // Large icons: the half-transparent 32 px image, premultiplied over black.
  f.bars.large = 1;
  desc.name = CKL_ByteString("Red");
  CReader_Toolbar* big = f.Docked("Large");
  CReader_ToolButton* red = big->AddButton(&desc, -1);
  ASSERT_NE(red, nullptr);
  KitToolbarImages& large = *big->GetBarWnd()->GetImages();
  EXPECT_EQ(large.GetImageSize().cx, 32);
  EXPECT_TRUE(Near(DrawnCentre(large, red->GetImageIndex()), RGB(0x60, 0x10, 0x20)));
  f.bars.large = 0;

  // A strip's images by button id, and a module's bitmaps for the command
  // buttons in order.
  RegisterTestResources();
  HMODULE module = GetModuleHandleW(nullptr);
  HBITMAP strip = LoadBitmapW(module, MAKEINTRESOURCEW(3520));
  ASSERT_NE(strip, nullptr);
  desc.name = CKL_ByteString("Second");
  CReader_ToolButton* second = t->AddButton(&desc, -1);
  const uint32_t ids[] = {0, static_cast<uint32_t>(blue->GetButtonId())};
  ASSERT_TRUE(t->SetImagesFromBitmap(strip, ids, 2));
  DeleteObject(strip);
  EXPECT_TRUE(Near(DrawnCentre(own, blue->GetKitButton()->m_iImage), RGB(0xFF, 0xFF, 0x00)));
  const uint32_t bitmaps[] = {3520};
  ASSERT_TRUE(t->SetImagesFromModule(module, bitmaps, nullptr, 1));
  EXPECT_TRUE(Near(DrawnCentre(own, blue->GetImageIndex()), RGB(0x00, 0x00, 0xFF)));
  EXPECT_TRUE(Near(DrawnCentre(own, second->GetKitButton()->m_iImage), RGB(0xFF, 0xFF, 0x00)));
  const uint32_t missing[] = {9999};
  EXPECT_FALSE(t->SetImagesFromModule(module, missing, nullptr, 1));
  EXPECT_FALSE(t->SetImagesFromBitmap(nullptr, ids, 2));
}

}  // namespace

}  // namespace ui_toolbar_kit_test

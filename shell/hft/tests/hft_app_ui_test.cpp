// Plug-in tools, module language files, progress windows, message bars,
// cursors and the dialog theme through their host function entries, over
// the program's UI manager and headless windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/chrome/creader_menudrawhandler.h"
#include "app/chrome/creader_progresswnd.h"
#include "app/hft/hft_counts.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/hft_table_bitmap.h"
#include "app/hft/hft_table_bytestring.h"
#include "app/hft/hft_table_widestring.h"
#include "app/hft/hft_tables.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_toolbars.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_control_bar.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/hft/hft_app_tables.h"

namespace hft_app_ui_test {
namespace {

std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

HWND WindowOf(HFT_Progress progress) {
  return reinterpret_cast<CReader_WindowProgress*>(progress)->GetWindow()->GetSafeHwnd();
}

class HandTool : public CReader_Tool {
 public:
  CKL_ByteString GetName() override { return "Hand"; }
  void Activate(intptr_t) override {}
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
};

// The application with the program's UI manager, an MDI main frame and one
// document frame.
struct UiEntries : app_test::UiManagerInstalled, ::testing::Test {
  UiEntries() : frame_host(&app) {
    Reader_ResetMessageBarButtonCount();
    app.SetFrameHost(&frame_host);
    Reader_SetApp(&app);
    FwRegisterControlBarClass();
    main = new KitMDIFrameWnd;
    EXPECT_TRUE(main->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             RECT{0, 0, 800, 600}));
    main->EnableDocking(CBRS_ALIGN_ANY);
    frame_host.main_window = main->m_hWnd;
    document = new KitMDIChildWnd;
    EXPECT_TRUE(document->CreateChild(FwDefaultWindowClass(), u"Doc",
                                      WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      RECT{0, 0, 500, 400}, main, nullptr));
    document->ActivateFrame();
    session.RunUntilIdle();
  }
  ~UiEntries() {
    if (IsWindow(main->m_hWnd)) main->DestroyWindow();
    session.RunUntilIdle();
    // Buttons' images live in the kit's shared lists, made in this session.
    KitToolbarImages::ReleaseShared();
    Reader_SetApp(nullptr);
    Reader_ResetMessageBarButtonCount();
  }
  plat::test::UiSession session;
  CReader_App app;
  app_test::FakeFrameHost frame_host;
  KitMDIFrameWnd* main = nullptr;
  KitMDIChildWnd* document = nullptr;
};

TEST(HFTUiWithoutApplication, EntriesAnswerNothing) {
  Reader_SetApp(nullptr);
  Reader_PluginToolRecord record{};
  record.size = sizeof record;
  EXPECT_EQ(HFT_Tool_New("Probe", &record), nullptr);
  EXPECT_EQ(HFT_Progress_New(nullptr), nullptr);
  EXPECT_EQ(HFT_MessageBar_New(0, nullptr, 1), nullptr);
  EXPECT_EQ(HFT_WindowUtility_MessageBox(u"t", 0, u"", nullptr, nullptr), 0);
  EXPECT_EQ(HFT_WindowUtility_ThemeDialog(nullptr), 0);
  // Null handles are ignored.
  HFT_Tool_Destroy(nullptr);
  HFT_Localization_Destroy(nullptr);
  HFT_Progress_Destroy(nullptr);
  HFT_MessageBar_Destroy(nullptr);
  EXPECT_EQ(HFT_Progress_SetRange(nullptr, 0, 1), 0);
  EXPECT_EQ(HFT_Progress_IsCancelled(nullptr), 0);
  EXPECT_EQ(HFT_Localization_LoadString(nullptr, 1, nullptr, 0), 0u);
}

TEST(HFTUiTool, ARegisteredNameRefusesAnyCaseButLongNamesAreNotLookedUp) {
  app_test::UiManagerInstalled installed;
  CReader_App app;
  Reader_SetApp(&app);
  HandTool hand;
  ASSERT_EQ(HFT_App_RegisterTool(reinterpret_cast<HFT_Tool>(&hand)), 1);
  Reader_PluginToolRecord record{};
  record.size = sizeof record;
  for (const char* taken : {"Hand", "HAND", "hand"})
    EXPECT_EQ(HFT_Tool_New(taken, &record), nullptr) << taken;
  EXPECT_EQ(HFT_Tool_New(nullptr, &record), nullptr);

  // "Hand Tool" is the Hand tool only for 20/11.
  HFT_Tool long_name = HFT_Tool_New("Hand Tool", &record);
  ASSERT_NE(long_name, nullptr);
  HFT_Tool probe = HFT_Tool_New("Probe", &record);
  ASSERT_NE(probe, nullptr);
  // Made, not registered: 20/11 does not find it until 20/10.
  EXPECT_EQ(HFT_App_FindTool("Probe"), nullptr);
  HFT_ByteString name = HFT_ByteString_New();
  HFT_Tool_GetName(probe, &name);
  EXPECT_STREQ(static_cast<const char*>(*reinterpret_cast<CKL_ByteString*>(name)), "Probe");
  HFT_Tool_GetName(reinterpret_cast<HFT_Tool>(&hand), &name);  // built-in tools too
  EXPECT_STREQ(static_cast<const char*>(*reinterpret_cast<CKL_ByteString*>(name)), "Hand");
  HFT_ByteString_Release(name);
  HFT_Tool_Destroy(long_name);
  HFT_Tool_Destroy(probe);
  Reader_SetApp(nullptr);
}

class HFTUiLocalization : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("hftlang_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::copy_file(HFT_LANG_MODULE, dir_ / "shelf.so",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir_ / "shelflang_zh_cn.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<L><Strings><S id=\"100\" "
           "text=\"模块打开\"/></Strings><Dialogs><D id=\"3300\" text=\"插件\"/></Dialogs></L>\n";
    module_ = LoadLibraryW(CKL_WideString::FromUTF8((dir_ / "shelf.so").c_str()));
    ASSERT_TRUE(module_);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    std::filesystem::remove_all(dir_);
  }
  // 21/6 twice, as the bookstore calls it: the size, then the copy.
  static std::u16string Load(HFT_Localization handle, int32_t id) {
    const uint32_t bytes = HFT_Localization_LoadString(handle, id, nullptr, 0);
    std::u16string text(bytes / 2, u'\0');
    EXPECT_EQ(HFT_Localization_LoadString(handle, id, text.data(), bytes), bytes);
    return text;
  }
  std::filesystem::path dir_;
  HMODULE module_ = nullptr;
};

TEST_F(HFTUiLocalization, TheFileBesideTheModuleByTheLow16BitsElseTheModulesText) {
  HFT_Localization handle = HFT_Localization_New(module_);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(Load(handle, 100), u"Module Open");  // nothing loaded yet
  const struct {
    int32_t language;
    const char16_t* text;
  } cases[] = {
      {49007, u"模块打开"},
      {49011, u"Module Open"},  // English releases the file and loads none
      {0x10000 + 49007, u"模块打开"},
      {49016, u"Module Open"},  // no German file
      {0x10000 + 49007, u"模块打开"},
      {12345, u"Module Open"},  // not a language of the table
  };
  for (const auto& c : cases) {
    HFT_Localization_SetLanguage(handle, c.language);
    EXPECT_EQ(Load(handle, 100), c.text) << c.language;
  }
  HFT_Localization_SetLanguage(handle, 49007);
  EXPECT_EQ(Load(handle, 110), u"Only in the module");  // the file lacks it
  EXPECT_EQ(HFT_Localization_LoadString(handle, 999, nullptr, 0), 0u);
  HFT_Localization_Destroy(handle);
}

TEST_F(HFTUiLocalization, TheCopyHasNoTerminatorAndNeedsABufferOfTheWholeSize) {
  HFT_Localization handle = HFT_Localization_New(module_);
  HFT_Localization_SetLanguage(handle, 49007);
  char16_t buffer[8];
  const struct {
    uint32_t given;
    bool copied;
  } cases[] = {{8, true}, {16, true}, {7, false}, {0, false}};
  for (const auto& c : cases) {
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(HFT_Localization_LoadString(handle, 100, buffer, c.given), 8u) << c.given;
    EXPECT_EQ(std::u16string(buffer, 8), c.copied ? u"模块打开####" : u"########") << c.given;
  }
  HFT_Localization_Destroy(handle);
}

TEST_F(HFTUiLocalization, ADialogTakesTheFilesTextsWithTheModuleAsResources) {
  plat::test::UiSession session;
  HWND dialog = CreateWindowExW(0, FwDefaultWindowClass(), u"Plugin", WS_POPUP, 0, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
  HFT_Localization handle = HFT_Localization_New(module_);
  HFT_Localization_TranslateDialog(handle, dialog, MAKEINTRESOURCEW(3300));
  EXPECT_EQ(WindowText(dialog), u"Plugin");  // no file yet
  HFT_Localization_SetLanguage(handle, 49007);
  const HINSTANCE before = FwGetResourceHandle();
  HFT_Localization_TranslateDialog(handle, dialog, MAKEINTRESOURCEW(3300));
  EXPECT_EQ(WindowText(dialog), u"插件");
  EXPECT_EQ(FwGetResourceHandle(), before);
  HFT_Localization_Destroy(handle);
  DestroyWindow(dialog);
}

TEST_F(UiEntries, ProgressTitleOwnerAndTheEndOfItsWindow) {
  HFT_Progress progress = HFT_Progress_New(nullptr);
  ASSERT_NE(progress, nullptr);
  HWND window = WindowOf(progress);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetWindow(window, GW_OWNER), frame_host.main_window);
  EXPECT_FALSE(IsWindowEnabled(frame_host.main_window));
  EXPECT_EQ(HFT_Progress_SetRange(progress, 0, 200), 1);
  EXPECT_EQ(HFT_Progress_SetPos(progress, 50), 50);
  EXPECT_EQ(WindowText(window), u"Progress [25%]");
  EXPECT_EQ(HFT_Progress_GetPos(progress), 50);
  HFT_Progress_SetText(progress, u"Page 3");
  HFT_Progress_PumpMessages(progress);
  EXPECT_EQ(HFT_Progress_IsCancelled(progress), 0);
  HFT_Progress_Destroy(progress);
  EXPECT_TRUE(IsWindowEnabled(frame_host.main_window));

  // A window the system ended: the entries answer 0 and do nothing.
  progress = HFT_Progress_New(nullptr);
  ASSERT_NE(progress, nullptr);
  DestroyWindow(WindowOf(progress));
  EXPECT_EQ(HFT_Progress_SetRange(progress, 0, 10), 0);
  EXPECT_EQ(HFT_Progress_SetPos(progress, 5), 0);
  EXPECT_EQ(HFT_Progress_GetPos(progress), 0);
  HFT_Progress_SetText(progress, u"x");
  HFT_Progress_PumpMessages(progress);
  HFT_Progress_Destroy(progress);
}

TEST_F(UiEntries, MessageBarsTakeButtonIdsFromOneCounterAndOnlyListedBarsAreFreed) {
  HFT_MessageBar first = HFT_MessageBar_New(0, document->m_hWnd, 2);
  HFT_MessageBar second = HFT_MessageBar_New(12345, document->m_hWnd, 7);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(HFT_MessageBar_New(0, nullptr, 1), nullptr);
  auto* bar = reinterpret_cast<CReader_KitMessageBar*>(first);
  KitCaptionBar* kit = bar->GetKitBar();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->GetKind(), 2);
  EXPECT_TRUE(kit->IsMessageBarMode());  // with its close button
  EXPECT_EQ(reinterpret_cast<CReader_KitMessageBar*>(second)->GetKitBar()->GetKind(), 7);

  HFT_WideString text = HFT_WideString_NewFromText(u"Saved elsewhere", -1);
  HFT_MessageBar_SetText(first, &text, 0);
  EXPECT_EQ(kit->GetText(), u"Saved elsewhere");
  HFT_MessageBar_SetButton(first, &text, 1);
  EXPECT_EQ(kit->GetButtonCommand(), 50001u);
  HFT_MessageBar_SetButton(second, &text, 1);
  HFT_MessageBar_SetButton(first, &text, 1);
  EXPECT_EQ(kit->GetButtonCommand(), 50003u);
  HFT_MessageBar_SetButtonToolTip(first, &text);
  EXPECT_EQ(kit->GetButtonToolTip(), u"Saved elsewhere");
  HFT_MessageBar_EnableButton(first, 0);
  EXPECT_FALSE(kit->IsButtonEnabled());
  HFT_MessageBar_SetButtonPressed(first, 1);
  EXPECT_TRUE(kit->IsButtonPressed());
  HFT_MessageBar_SetValue(first, 7);
  HFT_MessageBar_SetValue2(first, 9);
  EXPECT_EQ(bar->GetValue(), 7);
  EXPECT_EQ(bar->GetValueB(), 9);
  EXPECT_EQ(HFT_MessageBar_Show(first, 1), 1);
  session.RunUntilIdle();
  EXPECT_EQ(HFT_MessageBar_IsVisible(first), IsWindowVisible(document->m_hWnd) ? 1 : 0);
  EXPECT_TRUE(GetWindowLongW(kit->m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(HFT_MessageBar_Show(first, 0), 1);
  session.RunUntilIdle();
  EXPECT_EQ(HFT_MessageBar_IsVisible(first), 0);
  EXPECT_FALSE(GetWindowLongW(kit->m_hWnd, GWL_STYLE) & WS_VISIBLE);
  HFT_WideString_Release(text);

  // Something that is not a bar of the list is left alone.
  int not_a_bar = 0;
  HFT_MessageBar_Destroy(reinterpret_cast<HFT_MessageBar>(&not_a_bar));
  EXPECT_EQ(HFT_MessageBar_Show(reinterpret_cast<HFT_MessageBar>(&not_a_bar), 1), 0);
  HWND kit_window = kit->m_hWnd;
  HFT_MessageBar_Destroy(first);
  EXPECT_FALSE(IsWindow(kit_window));
  HFT_MessageBar_Destroy(first);  // already gone: nothing happens
  EXPECT_EQ(HFT_MessageBar_IsVisible(first), 0);
  HFT_MessageBar_Destroy(second);
}

TEST(HFTUiWindowUtility, SystemCursorsByKindAndTheCurrentCursor) {
  plat::test::UiSession session;
  const LPCWSTR kinds[] = {IDC_ARROW,  IDC_CROSS,    IDC_HELP,   IDC_SIZEALL, IDC_SIZENESW,
                           IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT};
  for (int32_t kind = 0; kind < 10; ++kind) {
    EXPECT_EQ(HFT_WindowUtility_LoadCursor(kind), LoadCursorW(nullptr, kinds[kind])) << kind;
    EXPECT_NE(HFT_WindowUtility_LoadCursor(kind), nullptr) << kind;
  }
  for (int32_t kind : {-1, 10, 32512}) EXPECT_EQ(HFT_WindowUtility_LoadCursor(kind), nullptr);
  void* cross = HFT_WindowUtility_LoadCursor(1);
  void* before = HFT_WindowUtility_SetCursor(cross);
  EXPECT_EQ(HFT_WindowUtility_GetCursor(), cross);
  EXPECT_EQ(HFT_WindowUtility_SetCursor(before), cross);
}

TEST_F(UiEntries, AMessageBoxCopiesTheCheckRecordInAndItsStateBack) {
  plat::RegisterSystemControls();
  HFT_MessageBoxCheck check{u"Do not ask again", 0, 0};
  session.OnModal({.class_name = u"#32770", .caption = u"Asked"},
                  // The box's check box has command id 0.
                  plat::test::Steps({plat::test::CheckButton(0), plat::test::PressButton(IDYES)}));
  EXPECT_EQ(HFT_WindowUtility_MessageBox(u"Keep it?", MB_YESNO, u"Asked", &check, nullptr), IDYES);
  EXPECT_EQ(check.state, 1);
  EXPECT_EQ(std::u16string(check.text), u"Do not ask again");
}

TEST_F(UiEntries, ADialogIsThemedThroughTheHook) {
  HWND dialog = CreateWindowExW(0, FwDefaultWindowClass(), u"Plugin", WS_POPUP, 0, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(HFT_WindowUtility_ThemeDialog(dialog), 1);
  EXPECT_EQ(app.GetUIManager()->GetThemeHook()->Remove(dialog), 1);
  DestroyWindow(dialog);
}

// A host bitmap of 2/x.
struct Picture {
  explicit Picture(int32_t size) {
    bitmap = HFT_Bitmap_New();
    EXPECT_EQ(HFT_Bitmap_Create(bitmap, size, size, KL_DIB_Argb, nullptr, 0), 1);
  }
  ~Picture() { HFT_Bitmap_Release(bitmap); }
  HFT_Bitmap bitmap;
};

int g_enabled = 0;
std::vector<void*> g_executed;
int32_t EnableProc(void* data) {
  g_executed.push_back(data);
  return g_enabled;
}
void ExecuteProc(void* data) { g_executed.push_back(data); }

TEST_F(UiEntries, ToolbarsHaveUniqueNamesAndIdsByPositionAndLeaveNothingWhenRefused) {
  const int32_t before = app.GetUIManager()->GetToolbarCount();
  HFT_Toolbar bar = HFT_Toolbar_New("HFTTest", u"HFT Test");
  ASSERT_NE(bar, nullptr);
  auto* toolbar = reinterpret_cast<CReader_Toolbar*>(bar);
  EXPECT_EQ(toolbar->GetCommandId(), 45051 + before);
  EXPECT_TRUE(IsWindow(static_cast<HWND>(HFT_Toolbar_GetBarWnd(bar))));
  for (const char* taken : {"HFTTest", "hfttest"}) {
    EXPECT_EQ(HFT_Toolbar_New(taken, u"x"), nullptr) << taken;
    EXPECT_EQ(HFT_Toolbar_NewTabbed(taken, u"x"), nullptr) << taken;
  }
  EXPECT_EQ(HFT_Toolbar_New(nullptr, u"x"), nullptr);
  EXPECT_EQ(app.GetUIManager()->GetToolbarCount(), before + 1);
  HFT_Toolbar tabbed = HFT_Toolbar_NewTabbed("HFTTabbed", u"Tabbed");
  ASSERT_NE(tabbed, nullptr);
  EXPECT_EQ(reinterpret_cast<CReader_Toolbar*>(tabbed)->GetCommandId(), 45051 + before + 1);

  HFT_ByteString name = HFT_ByteString_New();
  EXPECT_EQ(HFT_Toolbar_GetName(bar, &name), 1);
  EXPECT_STREQ(static_cast<const char*>(*reinterpret_cast<CKL_ByteString*>(name)), "HFTTest");
  HFT_ByteString_Release(name);
  HFT_WideString title = HFT_WideString_New();
  HFT_Toolbar_SetTitle(bar, u"Probe bar");
  EXPECT_EQ(HFT_Toolbar_GetTitle(bar, &title), 1);
  EXPECT_EQ(std::u16string(*reinterpret_cast<CKL_WideString*>(title)), u"Probe bar");
  HFT_WideString_Release(title);
  EXPECT_EQ(HFT_Toolbar_GetButton(bar, -1), nullptr);
  EXPECT_EQ(HFT_Toolbar_GetButton(bar, 0), nullptr);
  HFT_Toolbar_Destroy(tabbed);
  HFT_Toolbar_Destroy(bar);
  EXPECT_EQ(app.GetUIManager()->GetToolbarCount(), before);

  // Without a main frame nothing is made.
  frame_host.main_window = nullptr;
  EXPECT_EQ(HFT_Toolbar_New("Orphan", u"x"), nullptr);
  EXPECT_EQ(app.GetUIManager()->GetToolbarCount(), before);
  frame_host.main_window = main->m_hWnd;
}

TEST_F(UiEntries, ButtonsTakeFreshIdsImagesOfTheirSizeAndRunOnlyWhenEnabled) {
  Picture big(24), small(16), other(32);
  HFT_ToolButton first = HFT_ToolButton_New("Probe", big.bitmap);
  HFT_ToolButton second = HFT_ToolButton_New("Second", nullptr);
  ASSERT_NE(first, nullptr);
  const int32_t first_id = reinterpret_cast<CReader_ToolButton*>(first)->GetCommandId();
  EXPECT_GE(first_id, 46000);
  EXPECT_EQ(reinterpret_cast<CReader_ToolButton*>(second)->GetCommandId(), first_id + 1);
  EXPECT_EQ(HFT_ToolButton_GetImage(first), big.bitmap);
  EXPECT_EQ(HFT_ToolButton_GetImage(second), nullptr);
  const struct {
    HFT_Bitmap main;
    HFT_Bitmap small;
    KL_BOOL done;
  } images[] = {{small.bitmap, nullptr, 0},    {other.bitmap, nullptr, 0},
                {big.bitmap, nullptr, 1},      {big.bitmap, small.bitmap, 1},
                {big.bitmap, other.bitmap, 0}, {nullptr, nullptr, 0}};
  for (const auto& c : images) EXPECT_EQ(HFT_ToolButton_SetImage(second, c.main, c.small), c.done);

  HFT_Toolbar bar = HFT_Toolbar_New("HFTTest", u"HFT Test");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(HFT_ToolButton_IsVisible(first), 0);  // on no toolbar yet
  EXPECT_EQ(HFT_Toolbar_AddButton(bar, first), 1);
  EXPECT_EQ(HFT_Toolbar_AddButton(bar, first), 0);  // a toolbar holds it already
  EXPECT_EQ(HFT_Toolbar_InsertButton(bar, second, 0), 1);
  EXPECT_EQ(HFT_Toolbar_GetButtonCount(bar), 2);
  EXPECT_EQ(HFT_Toolbar_GetButton(bar, 0), second);
  EXPECT_EQ(HFT_Toolbar_GetButton(bar, 2), nullptr);
  EXPECT_EQ(HFT_Toolbar_FindButton(bar, "Probe"), first);
  EXPECT_EQ(HFT_Toolbar_FindButton(bar, "probe"), nullptr);
  EXPECT_EQ(app.GetUIManager()->FindButtonByCommand(first_id),
            reinterpret_cast<CReader_ToolButton*>(first));
  EXPECT_EQ(HFT_ToolButton_IsVisible(first), 1);
  EXPECT_EQ(HFT_Toolbar_HideButton(bar, first), 1);
  EXPECT_EQ(HFT_ToolButton_IsVisible(first), 0);
  EXPECT_EQ(HFT_Toolbar_ShowButton(bar, first), 1);
  EXPECT_EQ(HFT_ToolButton_IsVisible(first), 1);

  // Execute asks the enable callback with the client data first.
  int data = 0;
  EXPECT_EQ(HFT_ToolButton_SetClientData(first, &data), 1);
  EXPECT_EQ(HFT_ToolButton_GetClientData(first), &data);
  g_executed.clear();
  EXPECT_EQ(HFT_ToolButton_Execute(first), 0);  // no enable callback: nothing sent
  EXPECT_TRUE(g_executed.empty());
  EXPECT_EQ(HFT_ToolButton_SetEnableProc(first, EnableProc), 1);
  EXPECT_EQ(HFT_ToolButton_SetExecuteProc(first, ExecuteProc), 1);
  g_enabled = 0;
  EXPECT_EQ(HFT_ToolButton_Execute(first), 0);
  EXPECT_EQ(g_executed, std::vector<void*>{&data});
  // The command reaches the UI manager's route to the execute callback.
  g_enabled = 1;
  g_executed.clear();
  int routed = 0;
  EXPECT_TRUE(app.GetUIManager()->ExecuteDynamicCommand(first_id, &routed));
  EXPECT_EQ(g_executed, std::vector<void*>{&data});

  // A button with a control window refuses the guarded entries.
  auto* edit = reinterpret_cast<CReader_ToolButton*>(second);
  edit->SetEditBoxFlag(1);
  EXPECT_EQ(HFT_ToolButton_SetLabel(second, u"x"), 0);
  EXPECT_EQ(HFT_ToolButton_SetTooltip(second, u"x"), 0);
  EXPECT_EQ(HFT_ToolButton_SetImage(second, big.bitmap, nullptr), 0);
  EXPECT_EQ(HFT_ToolButton_SetState(second, 1), 0);
  EXPECT_EQ(HFT_ToolButton_SetClientData(second, &data), 0);
  EXPECT_EQ(HFT_ToolButton_SetHandler(second, bar), 0);
  EXPECT_EQ(HFT_ToolButton_SetMenu(second, nullptr), 0);
  EXPECT_EQ(HFT_Toolbar_RemoveButton(bar, second), 0);  // 24/15 skips it too
  edit->SetEditBoxFlag(0);
  EXPECT_EQ(HFT_ToolButton_SetLabel(first, u"Probe it"), 1);
  HFT_WideString label = HFT_WideString_New();
  EXPECT_EQ(HFT_ToolButton_GetLabel(first, &label), 1);
  EXPECT_EQ(std::u16string(*reinterpret_cast<CKL_WideString*>(label)), u"Probe it");
  HFT_WideString_Release(label);

  EXPECT_EQ(HFT_Toolbar_RemoveButton(bar, second), 1);
  EXPECT_EQ(HFT_Toolbar_GetButtonCount(bar), 1);
  EXPECT_EQ(HFT_ToolButton_Destroy(first), 1);  // the toolbar takes it off
  EXPECT_EQ(HFT_Toolbar_GetButtonCount(bar), 0);
  EXPECT_EQ(app.GetUIManager()->FindButtonByCommand(first_id), nullptr);
  // The ids went back: the next button takes the first again.
  HFT_ToolButton again = HFT_ToolButton_New("Again", nullptr);
  EXPECT_EQ(reinterpret_cast<CReader_ToolButton*>(again)->GetCommandId(), first_id);
  EXPECT_EQ(HFT_ToolButton_Destroy(again), 1);
  HFT_Toolbar_Destroy(bar);
}

int32_t MenuProc(void* data) {
  g_executed.push_back(data);
  return g_enabled;
}

HFT_MenuItem NewItem(const char* name, const char16_t* title, int32_t value, KL_BOOL separator,
                     HFT_Menu sub_menu) {
  HFT_MenuItemRecord record{};
  record.size = sizeof record;
  record.name = name;
  record.title = title;
  record.value = value;
  record.separator = separator;
  record.subMenu = sub_menu;
  return HFT_MenuItem_New(&record);
}

TEST_F(UiEntries, MenusClampPositionsGiveIdsByKindAndKeepHostItemsLocked) {
  // The bar with one item of the host's own.
  CReader_MenuBar bar;
  CReader_CommandDesc file_desc;
  file_desc.name = "File";
  file_desc.caption = u"&File";
  CReader_Menu* file_menu = app.GetUIManager()->NewMenu();
  CReader_MenuItem* file = app.GetUIManager()->NewMenuItem(file_desc, file_menu, 1);
  ASSERT_TRUE(bar.AddItem(file, -1, 1));
  auto* bar_handle = reinterpret_cast<HFT_MenuBar>(&bar);
  EXPECT_EQ(HFT_MenuBar_GetCount(bar_handle), 1);

  HFT_Menu menu = HFT_Menu_New();
  HFT_Menu sub = HFT_Menu_New();
  EXPECT_EQ(HFT_Menu_GetOwner(menu), nullptr);
  const struct {
    int32_t position;
    int32_t index;
  } positions[] = {{1000, 1}, {-5, 2}, {0, 0}};
  std::vector<HFT_Menu> menus;
  for (const auto& c : positions) {
    HFT_Menu made = HFT_Menu_New();
    menus.push_back(made);
    ASSERT_EQ(HFT_MenuBar_InsertMenu(bar_handle, made, u"HFTTest", "HFTTest", c.position), 1);
    EXPECT_EQ(HFT_MenuBar_IndexOfMenu(bar_handle, made), c.index) << c.position;
  }
  EXPECT_EQ(HFT_MenuBar_GetMenu(bar_handle, 1), reinterpret_cast<HFT_Menu>(file_menu));
  EXPECT_EQ(HFT_MenuBar_GetMenu(bar_handle, 4), nullptr);
  EXPECT_EQ(HFT_MenuBar_GetMenu(bar_handle, -1), nullptr);
  EXPECT_EQ(HFT_MenuBar_FindMenu(bar_handle, "File"), reinterpret_cast<HFT_Menu>(file_menu));
  EXPECT_EQ(HFT_MenuBar_RemoveMenu(bar_handle, reinterpret_cast<HFT_Menu>(file_menu)), 0);
  for (HFT_Menu made : menus) EXPECT_EQ(HFT_MenuBar_RemoveMenu(bar_handle, made), 1);
  EXPECT_EQ(HFT_MenuBar_GetCount(bar_handle), 1);
  EXPECT_EQ(HFT_MenuBar_RemoveMenu(bar_handle, menus[0]), 0);
  for (HFT_Menu made : menus) HFT_Menu_Destroy(made);  // the plug-in's menus stayed its own

  // Ids by kind: a sub-menu wins over the separator flag.
  HFT_MenuItem run = NewItem("Run", u"&Run", 7, 0, nullptr);
  HFT_MenuItem line = NewItem("", u"", 0, 1, nullptr);
  HFT_MenuItem opens = NewItem("More", u"&More", 0, 1, sub);
  const int32_t run_id = reinterpret_cast<CReader_MenuItem*>(run)->GetCommandId();
  EXPECT_GE(run_id, 46000);
  EXPECT_EQ(reinterpret_cast<CReader_MenuItem*>(line)->GetCommandId(), 0);
  EXPECT_EQ(reinterpret_cast<CReader_MenuItem*>(opens)->GetCommandId(), -1);
  EXPECT_EQ(HFT_MenuItem_IsSeparator(line), 1);
  EXPECT_EQ(HFT_MenuItem_IsSeparator(opens), 0);
  EXPECT_EQ(HFT_MenuItem_GetSubMenu(opens), sub);
  EXPECT_EQ(HFT_Menu_GetOwner(sub), opens);
  EXPECT_EQ(HFT_MenuItem_GetValue(run), 7);
  EXPECT_EQ(HFT_MenuItem_IsLocked(run), 0);

  for (HFT_MenuItem item : {run, line, opens}) EXPECT_EQ(HFT_Menu_InsertItem(menu, item, 99), 1);
  EXPECT_EQ(HFT_Menu_InsertItem(menu, run, 0), 0);  // in the menu already
  EXPECT_EQ(HFT_Menu_GetCount(menu), 3);
  EXPECT_EQ(HFT_Menu_GetItem(menu, 2), opens);
  EXPECT_EQ(HFT_MenuItem_GetMenu(run), menu);
  EXPECT_EQ(HFT_Menu_FindItem(menu, "Run"), run);
  EXPECT_EQ(HFT_Menu_FindItemByCommand(menu, static_cast<uint32_t>(run_id)), run);
  EXPECT_EQ(app.GetUIManager()->IndexOfMenuItem(reinterpret_cast<CReader_MenuItem*>(run)) >= 0,
            true);

  // The callbacks get the user data; the UI manager routes the command.
  int data = 0;
  EXPECT_EQ(HFT_MenuItem_SetUserData(run, &data), 1);
  EXPECT_EQ(HFT_MenuItem_GetUserData(run), &data);
  EXPECT_EQ(HFT_MenuItem_SetExecuteProc(run, MenuProc), 1);
  EXPECT_EQ(HFT_MenuItem_SetComputeEnabledProc(run, MenuProc), 1);
  EXPECT_EQ(HFT_MenuItem_SetComputeMarkedProc(run, MenuProc), 1);
  g_executed.clear();
  g_enabled = 0;
  EXPECT_EQ(HFT_MenuItem_Execute(run), 0);  // asked, not enabled
  EXPECT_EQ(g_executed.size(), 1u);
  g_enabled = 3;
  EXPECT_EQ(HFT_MenuItem_Execute(run), 3);
  EXPECT_EQ(g_executed.size(), 3u);
  EXPECT_EQ(HFT_MenuItem_IsEnabled(run), 3);
  EXPECT_EQ(HFT_MenuItem_IsMarked(run), 3);
  g_executed.clear();
  int routed = 0;
  EXPECT_TRUE(app.GetUIManager()->ExecuteDynamicCommand(run_id, &routed));
  EXPECT_EQ(g_executed, std::vector<void*>{&data});

  HFT_WideString title = HFT_WideString_New();
  EXPECT_EQ(HFT_MenuItem_SetTitle(run, u"&Run it"), 1);
  EXPECT_EQ(HFT_MenuItem_GetTitle(run, &title), 1);
  EXPECT_EQ(std::u16string(*reinterpret_cast<CKL_WideString*>(title)), u"&Run it");
  HFT_WideString_Release(title);
  EXPECT_EQ(HFT_MenuItem_SetShortcut(run, 1, 0, 1, 0x1F4B), 1);
  const Reader_Accelerator shortcut = reinterpret_cast<CReader_MenuItem*>(run)->GetAccelerator();
  EXPECT_EQ(shortcut.ctrl, 1);
  EXPECT_EQ(shortcut.shift, 0);
  EXPECT_EQ(shortcut.alt, 1);
  EXPECT_EQ(shortcut.key, 0x4B);
  Picture icon(16), wrong(24);
  EXPECT_EQ(HFT_MenuItem_SetIcon(run, wrong.bitmap), 0);
  EXPECT_EQ(HFT_MenuItem_SetIcon(run, icon.bitmap), 1);

  // The host's items refuse every change.
  auto* locked = reinterpret_cast<HFT_MenuItem>(file);
  EXPECT_EQ(HFT_MenuItem_IsLocked(locked), 1);
  EXPECT_EQ(HFT_MenuItem_SetTitle(locked, u"x"), 0);
  EXPECT_EQ(HFT_MenuItem_SetTooltip(locked, u"x"), 0);
  EXPECT_EQ(HFT_MenuItem_SetExecuteProc(locked, MenuProc), 0);
  EXPECT_EQ(HFT_MenuItem_SetUserData(locked, &data), 0);
  EXPECT_EQ(HFT_MenuItem_SetShortcut(locked, 1, 1, 1, 1), 0);
  EXPECT_EQ(HFT_MenuItem_SetIcon(locked, icon.bitmap), 0);
  EXPECT_EQ(HFT_MenuItem_SetSubMenu(locked, sub), 0);
  EXPECT_EQ(HFT_MenuItem_GetSubMenu(locked), reinterpret_cast<HFT_Menu>(file_menu));

  // A popup answers the chosen item, or null when dismissed.
  session.AnswerMenu(static_cast<UINT>(run_id));
  EXPECT_EQ(HFT_Menu_TrackPopup(menu, 100, 100), run);
  session.AnswerMenuCancel();
  EXPECT_EQ(HFT_Menu_TrackPopup(menu, 100, 100), nullptr);

  EXPECT_EQ(HFT_Menu_RemoveItem(menu, line), 1);
  EXPECT_EQ(HFT_Menu_GetCount(menu), 2);
  HFT_MenuItem_Destroy(run);  // leaves its menu and frees its command
  EXPECT_EQ(HFT_Menu_GetCount(menu), 1);
  EXPECT_LT(app.GetUIManager()->IndexOfMenuItem(reinterpret_cast<CReader_MenuItem*>(run)), 0);
  HFT_Menu_Destroy(menu);  // with the item that opens sub
  HFT_Menu_Release(sub);
}

struct DrawTrace {
  static void Measure(int32_t command, int32_t* width, int32_t* height) {
    calls.push_back("measure " + std::to_string(command));
    *width = 80;
    *height = 20;
  }
  static int32_t Draw(int32_t command, void*, int32_t, int32_t, int32_t, int32_t) {
    calls.push_back("draw " + std::to_string(command));
    return 1;
  }
  static void Notify(int32_t command) { calls.push_back("notify " + std::to_string(command)); }
  static inline std::vector<std::string> calls;
};

TEST_F(UiEntries, AMenuOwnsTheDrawingAdapterMadeFromItsRecord) {
  HFT_Menu menu = HFT_Menu_New();
  Reader_PluginMenuDrawRecord record{};
  record.size = sizeof record;
  record.measure = DrawTrace::Measure;
  record.draw = DrawTrace::Draw;
  record.notify = DrawTrace::Notify;
  void* adapter = HFT_Menu_SetDrawHandler(menu, &record);
  ASSERT_NE(adapter, nullptr);
  CReader_MenuDrawHandler* handler = reinterpret_cast<CReader_Menu*>(menu)->GetOwnerDrawHandler();
  EXPECT_EQ(static_cast<void*>(handler), adapter);
  int32_t width = 0, height = 0;
  DrawTrace::calls.clear();
  handler->Measure(46001, &width, &height);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(DrawTrace::calls, std::vector<std::string>{"measure 46001"});
  // A second record replaces the first adapter, which the menu frees.
  void* second = HFT_Menu_SetDrawHandler(menu, &record);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(static_cast<void*>(reinterpret_cast<CReader_Menu*>(menu)->GetOwnerDrawHandler()),
            second);
  HFT_Menu_Destroy(menu);
}

TEST(HFTUiTables, TheInterfaceCategoriesComeWithTheApplicationLibrary) {
  std::set<int32_t> categories;
  for (const HFT_GeneratedCount& count : kHFTGeneratedCounts)
    if (std::string(count.library) == "shell_hft") categories.insert(count.category);
  for (int32_t category : {19, 21, 22, 23, 24, 25, 27, 28, 29, 30})
    EXPECT_EQ(categories.count(category), 1u) << category;
  HFT_InstallCoreBuilders();
  HFT_InstallAppBuilders();
  HFT_BuildTables();
  EXPECT_EQ(HFT_GetEntry(19, 0), reinterpret_cast<void*>(&HFT_Tool_New));
  EXPECT_EQ(HFT_GetEntry(30, 4), reinterpret_cast<void*>(&HFT_WindowUtility_ThemeDialog));
  EXPECT_EQ(HFT_GetEntry(30, 5), nullptr);
  HFT_ShutdownTables();
}

}  // namespace
}  // namespace hft_app_ui_test

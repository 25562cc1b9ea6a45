// The UI manager's kit-facing objects on real kit windows: message bars in
// an MDI frame and its document frame, tool boxes and tab windows, the
// status host over the frame's status bar, progress windows and the kit
// callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/creader_progresswnd.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/ctabwnd.h"
#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_object.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_kitcallbacks.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_printsource.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_toolbox.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_control_bar.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_tool_box.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/print/print_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace ui_kitobjects_test {
namespace {

using app_test::Log;
using app_test::Trace;
using app_test::UiFixture;

std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// Frames that log the commands they receive.
class MainFrame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    Log("main command " + std::to_string(LOWORD(wParam)));
    return KitMDIFrameWnd::OnCommand(wParam, lParam);
  }
};

class DocumentFrame : public KitMDIChildWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    Log("document command " + std::to_string(LOWORD(wParam)));
    return KitMDIChildWnd::OnCommand(wParam, lParam);
  }
};

// The frame host's kit side: a status bar with the zoom slider and the
// text pane, the page-number box and an active view of three pages.
class KitFrameHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  KitStatusBar* GetStatusBar() override { return status_bar; }
  HWND GetPageComboBox() override { return page_combo; }
  int32_t GetActiveViewPage() override { return active_page; }
  int32_t GetActiveViewPageCount() override { return page_count; }
  void GoToActiveViewPage(int32_t index) override { Log("go to " + std::to_string(index)); }
  void ReapplyActiveViewZoom() override { Log("zoom again"); }
  bool FindShortcut(uint32_t command, ACCEL* out) override {
    for (const ACCEL& a : shortcuts) {
      if (a.cmd == command) {
        *out = a;
        return true;
      }
    }
    return false;
  }
  int32_t IsTabbedToolbar() override { return tabbed; }
  CReader_MenuBar* GetMenuBar() override { return menu_bar; }
  CReader_Menu* GetStartMenu() override { return start_menu; }
  void RunToolbarButton(CReader_ToolButton* button) override {
    Log("toolbar manager " + std::to_string(button->GetCommandId()));
  }
  int32_t GetViewModeFlag() override { return view_mode; }
  HANDLE GetActiveViewPendingJob() override { return job; }

  KitStatusBar* status_bar = nullptr;
  HWND page_combo = nullptr;
  int32_t active_page = -1;
  int32_t page_count = 0;
  std::vector<ACCEL> shortcuts;
  int32_t tabbed = 0;
  CReader_MenuBar* menu_bar = nullptr;
  CReader_Menu* start_menu = nullptr;
  int32_t view_mode = 0;
  HANDLE job = nullptr;
};

struct KitFixture : app_test::UiManagerInstalled {
  KitFixture() : frame_host(&app) {
    Trace().clear();
    Reader_ResetMessageBarButtonCount();
    app.SetFrameHost(&frame_host);
    Reader_SetApp(&app);
    ui_session.RunUntilIdle();
    FwRegisterControlBarClass();
  }
  ~KitFixture() {
    if (main && IsWindow(main_hwnd)) main->DestroyWindow();
    ui_session.RunUntilIdle();
    // Tool buttons' small images live in the kit's shared list, made in
    // this session.
    KitToolbarImages::ReleaseShared();
    Reader_SetApp(nullptr);
    Reader_ResetMessageBarButtonCount();
  }
  CReader_UIManager& ui() { return *app.GetUIManager(); }

  // An MDI main frame with one document frame.
  void MakeFrames() {
    main = new MainFrame;
    ASSERT_TRUE(main->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             RECT{0, 0, 800, 600}));
    main_hwnd = main->m_hWnd;
    ASSERT_TRUE(main->EnableDocking(CBRS_ALIGN_ANY));
    frame_host.main_window = main_hwnd;
    document = new DocumentFrame;
    ASSERT_TRUE(document->CreateChild(FwDefaultWindowClass(), u"Doc",
                                      WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      RECT{0, 0, 500, 400}, main, nullptr));
    document->ActivateFrame();
    ui_session.RunUntilIdle();
  }

  plat::test::UiSession ui_session;
  CReader_App app;
  KitFrameHost frame_host;
  MainFrame* main = nullptr;
  HWND main_hwnd = nullptr;
  DocumentFrame* document = nullptr;
};

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// --- Message bars ---------------------------------------------------------------

TEST(ReaderMessageBar, ShowsTextAndButtonsAndAsksItsDocumentFrameToHideIt) {
  KitFixture f;
  f.MakeFrames();
  CReader_MessageBar* bar = f.ui().CreateMessageBar(f.document->m_hWnd, 1, 1);
  ASSERT_NE(bar, nullptr);
  auto* own = static_cast<CReader_KitMessageBar*>(bar);
  KitCaptionBar* kit = own->GetKitBar();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(GetParent(kit->m_hWnd), f.document->m_hWnd);
  EXPECT_EQ(kit->GetDlgCtrlID(), 59597);  // no button, no toolbar yet
  EXPECT_TRUE(kit->IsMessageBarMode());
  CKL_WideString close_tip;
  Reader_LoadString(close_tip, 61989);
  EXPECT_EQ(kit->GetCloseButtonToolTip(), std::u16string(close_tip));
  EXPECT_EQ(GetWindowLongW(kit->m_hWnd, GWL_STYLE) & 0x54000000, 0x54000000);

  bar->SetText(CKL_WideString(u"This document has forms."), 0, 0);
  EXPECT_EQ(kit->GetText(), u"This document has forms.");
  bar->AddButton(CKL_WideString(u"Highlight"), 0, 1, 0);
  EXPECT_EQ(own->GetLastButtonCommand(), 50001);
  bar->AddButton(CKL_WideString(u"Submit"), 0, 1, 0);
  EXPECT_EQ(own->GetLastButtonCommand(), 50002);
  EXPECT_EQ(kit->GetButtonCommand(), 50002u);
  EXPECT_EQ(Reader_GetMessageBarButtonCount(), 2);

  // Shown for five seconds in a document frame: the frame is asked to hide
  // it after 5000 ms.
  bar->Show(1, 0, 5);
  EXPECT_TRUE(bar->IsVisible());
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, f.document->m_hWnd, kReaderHideMessageBarMessage,
                           kReaderHideMessageBarMessage, PM_REMOVE));
  EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(bar));
  EXPECT_EQ(msg.lParam, 5000);
  bar->Show(1, 0, 0);  // no time: nothing posted
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, kReaderHideMessageBarMessage,
                            kReaderHideMessageBarMessage, PM_REMOVE));

  // The button's click goes to the document frame.
  f.document->RecalcLayout();
  f.ui_session.RunUntilIdle();
  Trace().clear();
  f.ui_session.Click(kit->m_hWnd, Center(kit->GetButtonRect()));
  f.ui_session.RunUntilIdle();
  EXPECT_EQ(Trace(), std::vector<std::string>{"document command 50002"});

  // Kinds 1-3 show their icons (each checked at an opaque pixel of its
  // own colour), other kinds none.
  static const struct {
    int kind;
    POINT at;  // in the 16 x 16 icon
    COLORREF colour;
  } kKinds[] = {
      // The program's built-in pictures: a blue disc, an amber triangle, a
      // red disc, 24 pixels square.
      {1, {5, 12}, RGB(0x2f, 0x6d, 0xb5)},
      {2, {7, 18}, RGB(0xd0, 0x90, 0x20)},
      {3, {5, 12}, RGB(0xc0, 0x30, 0x30)},
  };
  for (const auto& c : kKinds) {
    SCOPED_TRACE(c.kind);
    bar->SetKind(c.kind);
    EXPECT_EQ(kit->GetKind(), c.kind);
    f.document->RecalcLayout();
    f.ui_session.RunUntilIdle();
    const RECT image = kit->GetImageRect();
    ASSERT_EQ(image.right - image.left, 24);
    EXPECT_EQ(f.ui_session.Pixel(kit->m_hWnd, POINT{image.left + c.at.x, image.top + c.at.y}),
              c.colour);
  }
  // A module's own picture replaces the icon; its opaque pixels show as
  // they are.
  CKL_Bitmap picture;
  ASSERT_TRUE(picture.Create(16, 16, KL_DIB_Argb));
  picture.Clear(0xFF208040);
  bar->SetBitmap(&picture, 0, 0, 0, 0);
  f.document->RecalcLayout();
  f.ui_session.RunUntilIdle();
  const RECT own_image = kit->GetImageRect();
  ASSERT_EQ(own_image.right - own_image.left, 16);
  EXPECT_EQ(f.ui_session.Pixel(kit->m_hWnd, POINT{own_image.left + 8, own_image.top + 8}),
            RGB(0x20, 0x80, 0x40));
  bar->SetKind(4);
  kit->RecalcLayout();
  const RECT no_image = kit->GetImageRect();
  EXPECT_TRUE(IsRectEmpty(&no_image));
  // The pictures come premultiplied: an edge pixel's colour never exceeds
  // its alpha.
  HBITMAP info = Reader_LoadMessageBarImage(1066);
  ASSERT_NE(info, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectW(info, sizeof bm, &bm));
  ASSERT_EQ(bm.bmBitsPixel, 32);
  const auto* px = static_cast<const uint8_t*>(bm.bmBits);
  int partial = 0;
  for (int i = 0; i < 16 * 16; ++i) {
    const uint8_t* p = px + 4 * i;
    EXPECT_LE(std::max({p[0], p[1], p[2]}), p[3]);
    partial += p[3] > 0 && p[3] < 255;
  }
  EXPECT_GT(partial, 0);
  DeleteObject(info);
  EXPECT_EQ(Reader_LoadMessageBarImage(1067), nullptr);

  // A bar of the main frame, which is no document frame: nothing posted.
  CReader_MessageBar* top = f.ui().CreateMessageBar(f.main_hwnd, 2, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(static_cast<CReader_KitMessageBar*>(top)->GetKitBar()->IsMessageBarMode());
  EXPECT_EQ(static_cast<CReader_KitMessageBar*>(top)->GetKitBar()->GetDlgCtrlID(), 59597 - 2);
  top->Show(1, 0, 5);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, kReaderHideMessageBarMessage,
                            kReaderHideMessageBarMessage, PM_REMOVE));

  // A toolbar made after the buttons leaves their ids free.
  CReader_Toolbar* toolbar =
      f.ui().CreateToolbar(CKL_ByteString("Module"), CKL_WideString(u"Module"), nullptr, 1);
  ASSERT_TRUE(toolbar->Create(f.main, 1));
  EXPECT_EQ(toolbar->GetHost()->GetWindow()->GetDlgCtrlID(), 59597 - 2 - 1);

  // Moving a bar to another frame and closing it.
  static_cast<CReader_KitMessageBar*>(top)->AttachToFrame(f.document->m_hWnd);
  EXPECT_EQ(GetParent(static_cast<CReader_KitMessageBar*>(top)->GetKitBar()->m_hWnd),
            f.document->m_hWnd);
  static_cast<CReader_KitMessageBar*>(top)->Close();
  EXPECT_EQ(static_cast<CReader_KitMessageBar*>(top)->GetKitBar(), nullptr);
  top->Show(1, 0, 5);  // a closed bar does nothing
  f.ui().DestroyMessageBar(top);
  f.ui().DestroyMessageBar(bar);
  f.ui().DestroyMessageBar(nullptr);
}

// The bar's pictures decoded ahead on the picture worker are taken by
// their load and hold the pixels of a decode there; ids that are no bar
// picture give the worker nothing.
TEST(ReaderMessageBar, PicturesDecodedAheadAreThePicturesDecodedHere) {
  const auto pixels = [](HBITMAP section) {
    BITMAP bm{};
    if (!section || !GetObjectW(section, sizeof bm, &bm) || !bm.bmBits) return std::string();
    return std::string(static_cast<const char*>(bm.bmBits),
                       static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
  };
  CReader_BuiltinResData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  ASSERT_NE(pack, nullptr);
  for (uint32_t id : {kReaderMessageBarCloseImage, kReaderMessageBarKindImages[0]}) {
    SCOPED_TRACE(id);
    void* entry = pack->FindEntry(id, IReader_ImagePackage::kImageType);
    ASSERT_NE(entry, nullptr);
    std::unique_ptr<CKL_Bitmap> own = Reader_LoadPngMemory(
        static_cast<const KL_BYTE*>(pack->LoadEntry(entry)), pack->GetEntrySize(entry));
    pack->FreeEntry(entry);
    ASSERT_TRUE(own);
    HBITMAP own_section = Reader_CreateDIBSection(own.get());
    Reader_PremultiplyAlpha(own_section, false);
    const std::string expected = pixels(own_section);
    DeleteObject(own_section);
    ASSERT_FALSE(expected.empty());

    const size_t before = Reader_WaitForPngsAhead();
    Reader_DecodeMessageBarImageAhead(id);
    // None when a decode here already keeps the picture.
    EXPECT_LE(Reader_WaitForPngsAhead(), before + 1);
    HBITMAP loaded = Reader_LoadMessageBarImage(id);
    EXPECT_EQ(Reader_WaitForPngsAhead(), before) << "the load took the worker's picture";
    EXPECT_EQ(pixels(loaded), expected);
    DeleteObject(loaded);
  }
  pack->Release();
  const size_t before = Reader_WaitForPngsAhead();
  Reader_DecodeMessageBarImageAhead(1067);
  EXPECT_EQ(Reader_WaitForPngsAhead(), before);
}

TEST(ReaderMessageBar, AButtonsCallbackRunsForItsCommandUntilTheBarEnds) {
  KitFixture f;
  f.MakeFrames();
  CReader_MessageBar* bar = f.ui().CreateMessageBar(f.document->m_hWnd, 0, 0);
  ASSERT_NE(bar, nullptr);
  bar->AddButton(CKL_WideString(u"Highlight Fields"), 1, 0, 0);
  const int32_t command = static_cast<CReader_KitMessageBar*>(bar)->GetLastButtonCommand();
  static int clicks = 0;
  clicks = 0;
  bar->SetButtonCallback([](void* data) { clicks += *static_cast<int*>(data); }, new int(1));
  const auto& commands = f.app.GetPluginTimers().GetCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, command);
  commands[0].callback(commands[0].user_data);
  EXPECT_EQ(clicks, 1);
  delete static_cast<int*>(commands[0].user_data);
  // Ended, the bar takes its entry with it: no command reaches freed data.
  f.ui().DestroyMessageBar(bar);
  EXPECT_TRUE(f.app.GetPluginTimers().GetCommands().empty());
}

// A bar that takes its picture's height while its document frame is still
// hidden (being opened) is given that height at once, as on screen; the
// frame's next layout may only come after it is shown.
TEST(ReaderMessageBar, APictureGrowsTheBarAtOnceWhetherOrNotItsFrameIsShown) {
  for (const bool frame_shown : {true, false}) {
    SCOPED_TRACE(frame_shown ? "shown frame" : "hidden frame");
    KitFixture f;
    f.MakeFrames();
    if (!frame_shown) ShowWindow(f.document->m_hWnd, SW_HIDE);
    CReader_MessageBar* bar = f.ui().CreateMessageBar(f.document->m_hWnd, 1, 1);
    ASSERT_NE(bar, nullptr);
    KitCaptionBar* kit = static_cast<CReader_KitMessageBar*>(bar)->GetKitBar();
    bar->Show(1, 0, 0);
    f.document->RecalcLayout();
    RECT before{};
    GetWindowRect(kit->m_hWnd, &before);
    ASSERT_GT(before.bottom, before.top);
    CKL_Bitmap picture;
    ASSERT_TRUE(picture.Create(16, 64, KL_DIB_Argb));
    picture.Clear(0xFF208040);
    bar->SetBitmap(&picture, 0, 0, 0, 0);
    RECT after{};
    GetWindowRect(kit->m_hWnd, &after);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    EXPECT_EQ(after.bottom - after.top, kit->CalcFixedLayout(TRUE, TRUE).cy);
    f.ui().DestroyMessageBar(bar);
  }
}

TEST(ReaderMessageBar, ABarWhoseFrameWentAwayIsHarmless) {
  KitFixture f;
  f.MakeFrames();
  CReader_MessageBar* bar = f.ui().CreateMessageBar(f.document->m_hWnd, 3, 0);
  ASSERT_NE(bar, nullptr);
  f.document->DestroyWindow();
  f.ui_session.RunUntilIdle();
  bar->SetText(CKL_WideString(u"gone"), 0, 0);
  bar->AddButton(CKL_WideString(u"OK"), 0, 0, 0);
  bar->Show(1, 0, 5);
  EXPECT_EQ(bar->IsVisible(), 0);
  f.ui().DestroyMessageBar(bar);
  EXPECT_EQ(f.ui().CreateMessageBar(nullptr, 1, 0), nullptr);
}

// --- Tool boxes and tab windows -----------------------------------------------------

HBITMAP Strip(int images) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16 * images, 16);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(ReaderToolBox, PagesByKeyDockingRightAndItsMinimumSize) {
  KitFixture f;
  KitDockManager::SetDockingMode(kKitDockModeStandard);
  f.MakeFrames();
  CReader_ToolBox* box = f.ui().NewToolBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->SelectTool(CKL_ByteString("shapes"), 0));  // before Create
  CReader_ToolBoxDesc desc;
  desc.parent = f.main_hwnd;
  desc.title = CKL_WideString(u"Tools");
  desc.id = 0xE870;
  desc.size = SIZE{180, 300};
  ASSERT_TRUE(box->Create(desc));
  auto* own = static_cast<CReader_KitToolBox*>(box);
  KitToolBox* kit = own->GetKitToolBox();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->m_pMiniFrameRTC, &CReader_MultiMiniFrameWnd::kClass);
  EXPECT_EQ(kit->m_dwTabbedStyle, kKitToolBoxTabbedStyle);
  EXPECT_EQ(kit->m_dwControlBarStyle, kKitToolBoxBarStyle);
  SIZE min{};
  kit->GetMinSize(min);
  EXPECT_EQ(min.cx, 100);
  EXPECT_EQ(min.cy, 100);

  box->AddPage({Strip(3), CKL_WideString(u"Shapes"), CKL_ByteString("shapes"), 3, 50500});
  box->AddPage({Strip(2), CKL_WideString(u"Stamps"), CKL_ByteString("stamps"), 2, 50600});
  EXPECT_EQ(kit->GetPageCount(), 2);
  static const struct {
    const char* key;
    int value;
    bool selected;
  } kCases[] = {
      {"stamps", 1, true},   {"shapes", 2, true},
      {"Stamps", 0, false},                         // keys compare byte for byte
      {"stamps ", 0, false},                        // no trailing blank ignored
      {"pens", 0, false},    {"stamps", 5, false},  // no such tool
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(box->SelectTool(CKL_ByteString(c.key), c.value), c.selected);
  }
  EXPECT_EQ(kit->GetSelectedTool(1), 1);  // unchanged by the refusals
  EXPECT_EQ(kit->GetSelectedTool(0), 2);

  box->DockRight();
  box->Show(1, 0, 0);
  f.main->RecalcLayout();
  f.ui_session.RunUntilIdle();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->GetWindowHandle(), kit->m_hWnd);
  RECT client{}, r{};
  f.main->GetClientRect(&client);
  GetWindowRect(kit->m_hWnd, &r);
  MapWindowPoints(nullptr, f.main_hwnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.right, client.right);
  f.ui().DeleteToolBox(box);
  f.ui().DeleteToolBox(nullptr);
}

TEST(ReaderTabWindow, TabsByKeyAndShowAsksTheParentToLayOutAgain) {
  KitFixture f;
  f.MakeFrames();
  CReader_TabWindow* tabs = f.ui().NewTabWindow();
  ASSERT_NE(tabs, nullptr);
  EXPECT_FALSE(tabs->ActivateTab(CKL_ByteString("one")));
  ASSERT_TRUE(tabs->Create(f.document->m_hWnd, 4711, 1, 1));
  CTabWnd* kit = static_cast<CReader_KitTabWindow*>(tabs)->GetTabWnd();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->GetStyle(), 5);
  EXPECT_EQ(kit->GetTabMaxWidth(), 60);
  EXPECT_TRUE(kit->IsActiveTabCloseButton());
  EXPECT_EQ(kit->GetLocation(), KitTabWnd::LOCATION_TOP);
  EXPECT_EQ(GetDlgCtrlID(tabs->GetWindowHandle()), 4711);

  auto page = [&](const char16_t* title) {
    return CreateWindowExW(0, FwDefaultWindowClass(), title, WS_CHILD, 0, 0, 10, 10,
                           tabs->GetWindowHandle(), nullptr, nullptr, nullptr);
  };
  HWND one = page(u"one"), two = page(u"two");
  tabs->AddTab(one, CKL_WideString(u"One"), CKL_ByteString("one"));
  tabs->AddTab(two, CKL_WideString(u"Two"), CKL_ByteString("two"));
  ASSERT_EQ(kit->GetTabsNum(), 2);
  EXPECT_TRUE(kit->IsTabDetachable(1));
  EXPECT_EQ(kit->GetTabIcon(1), UINT(-1));
  EXPECT_EQ(kit->GetActiveTab(), 0);
  EXPECT_TRUE(tabs->ActivateTab(CKL_ByteString("two")));
  EXPECT_EQ(kit->GetActiveTab(), 1);
  EXPECT_FALSE(tabs->ActivateTab(CKL_ByteString("Two")));
  EXPECT_EQ(kit->GetActiveTab(), 1);
  tabs->ShowTab(CKL_ByteString("three"), 0, 1);  // nothing
  EXPECT_TRUE(kit->IsTabVisible(0) && kit->IsTabVisible(1));
  tabs->ShowTab(CKL_ByteString("one"), 0, 1);
  EXPECT_FALSE(kit->IsTabVisible(0));

  f.ui_session.RunUntilIdle();
  EXPECT_EQ(tabs->Show(0), 1);
  EXPECT_FALSE(tabs->IsVisible());
  EXPECT_FALSE(IsWindowVisible(two));
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, f.document->m_hWnd, WM_SIZE, WM_SIZE, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(tabs->Show(1), 1);
  EXPECT_TRUE(tabs->IsVisible());
  EXPECT_TRUE(IsWindowVisible(two));
  f.ui().DeleteTabWindow(tabs);
  f.ui().DeleteTabWindow(nullptr);
}

// --- Status host ----------------------------------------------------------------------

class RecordingHandler : public CReader_NavigationHandler {
 public:
  void Release() override { Log("handler released"); }
  int32_t OnZoomSlider(int32_t position) override {
    Log("slider " + std::to_string(position));
    return 1;
  }
  int32_t OnZoomText(const CKL_WideString&) override { return 0; }
  int32_t GoToFirstPage() override { return Answer("first"); }
  int32_t GoToPreviousPage() override { return Answer("previous"); }
  int32_t GoToNextPage() override { return Answer("next"); }
  int32_t GoToLastPage() override { return Answer("last"); }
  int32_t UpdateFacing(FwCmdUI*) override { return Answer("update facing"); }
  int32_t UpdateNextView(FwCmdUI*) override { return Answer("update next view"); }

 private:
  int32_t Answer(const char* what) {
    Log(what);
    return 1;
  }
};

TEST(ReaderStatusHost, DrivesTheStatusBarAndThePageBoxAndForwardsToItsHandler) {
  KitFixture f;
  f.MakeFrames();
  CReader_StatusHost* host = f.ui().GetStatusHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(f.ui().GetStatusHost(), host);
  EXPECT_EQ(host->GetSliderPos(), -1);  // no status bar yet
  host->SetZoomRange(10, 400);          // nothing to do, no fault

  auto* status = new KitStatusBar;
  status->m_bAutoDelete = TRUE;
  ASSERT_TRUE(status->Create(f.main));
  auto* slider = new KitRibbonSlider(kReaderZoomSliderId, 120);
  status->AddExtendedElement(slider, u"Zoom");
  status->AddElement(new KitStatusBarPane(kReaderStatusTextPaneId, u""), u"Text");
  f.frame_host.status_bar = status;
  plat::RegisterSystemControls();
  f.frame_host.page_combo =
      CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 200, f.main_hwnd,
                      reinterpret_cast<HMENU>(INT_PTR{kReaderPageComboId}), nullptr, nullptr);
  f.frame_host.active_page = 1;
  f.frame_host.page_count = 3;

  host->SetZoomRange(10, 400);
  host->SetSliderPos(150);
  EXPECT_EQ(host->GetSliderPos(), 150);
  EXPECT_EQ(slider->GetRangeMin(), 10);
  EXPECT_EQ(slider->GetRangeMax(), 400);
  host->SetStatusText(CKL_WideString(u"3 annotations"));
  EXPECT_EQ(status->FindElement(kReaderStatusTextPaneId)->GetText(), u"3 annotations");

  host->FillPageList(3);
  HWND combo = f.frame_host.page_combo;
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  std::vector<std::u16string> labels;
  for (int i = 0; i < 3; ++i) {
    char16_t text[32] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    labels.push_back(text);
  }
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"1 / 3", u"2 / 3", u"3 / 3"}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);  // the active view's page
  host->SetCurrentPage(2);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  host->FillPageList(0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);

  // Forwarders: 0 without a handler, the handler's answer with one.
  FwCmdUI state;
  struct Forward {
    const char* name;
    int32_t command;
    bool update;
    int32_t with_handler;
  };
  static const Forward kForwards[] = {
      {"first", kReaderCmdFirstPage, false, 1},
      {"previous", kReaderCmdPreviousPage, false, 1},
      {"next", kReaderCmdNextPage, false, 1},
      {"last", kReaderCmdLastPage, false, 1},
      {"single page update", kReaderCmdSinglePage, true, 0},
      {"facing update", kReaderCmdFacing, true, 1},
      {"next view update", kReaderCmdNextView, true, 1},
      {"other command", 2300 + 50, false, 0},
  };
  for (const Forward& c : kForwards) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.update ? host->ForwardUpdate(c.command, &state) : host->ForwardCommand(c.command),
              0);
  }
  EXPECT_EQ(host->OnZoomSlider(5), 0);
  RecordingHandler handler;
  EXPECT_EQ(host->SetHandler(&handler), 1);
  Trace().clear();
  for (const Forward& c : kForwards) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.update ? host->ForwardUpdate(c.command, &state) : host->ForwardCommand(c.command),
              c.with_handler);
  }
  EXPECT_EQ(host->OnZoomSlider(75), 1);
  EXPECT_EQ(host->OnZoomText(CKL_WideString(u"75%")), 0);  // the handler declined
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "previous", "next", "last", "update facing",
                                               "update next view", "slider 75"}));

  // Resetting: the full range, the view's zoom and pages again, and the
  // handler forgotten without being released.
  host->FillPageList(3);
  SendMessageW(combo, CB_SETCURSEL, 2, 0);  // the user picked the third page
  Trace().clear();
  host->ResetZoomControls();
  EXPECT_EQ(slider->GetRangeMin(), 0);
  EXPECT_EQ(slider->GetRangeMax(), 200);
  EXPECT_EQ(host->GetHandler(), nullptr);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"zoom again", "go to 2"}));
  EXPECT_EQ(host->ForwardCommand(kReaderCmdNextPage), 0);

  f.frame_host.status_bar = nullptr;
}

TEST(ReaderStatusHost, TheManagerEndsTheHostAndReleasesItsHandler) {
  Trace().clear();
  RecordingHandler handler;  // outlives the manager
  {
    UiFixture f;
    f.ui().GetStatusHost()->SetHandler(&handler);
    Trace().clear();
  }
  EXPECT_EQ(Trace(), std::vector<std::string>{"handler released"});
  CReader_StatusHost base;
  EXPECT_EQ(base.GetSliderPos(), -1);
  EXPECT_EQ(base.SetHandler(nullptr), 0);
  EXPECT_EQ(CReader_ViewComboHelper::FormatPageOfCount(0, 1), u"1 / 1");
}

// --- Progress -----------------------------------------------------------------------

TEST(ReaderProgress, PercentagesAreTheNearestIntegerHalvesUp) {
  static const struct {
    int min, max, pos, percent;
  } kCases[] = {
      {0, 3, 1, 33},      {0, 3, 2, 67},   {0, 8, 1, 13},  // 12.5 goes up
      {0, 0, 0, 0},       {5, 5, 9, 0},    {10, 2, 5, 0},  // empty or reversed range
      {0, 200, 1, 1},     {0, 200, 3, 2},  {-10, 10, 0, 50},
      {0, 100, 100, 100}, {0, 3, -1, -33}, {INT32_MIN, INT32_MAX, INT32_MAX, 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " +
                 std::to_string(c.pos));
    EXPECT_EQ(Reader_ProgressPercent(c.min, c.max, c.pos), c.percent);
  }
}

int g_timer_dispatched = 0;
LRESULT TimerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) ++g_timer_dispatched;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(ReaderProgress, TitleOwnerCancelAndPumping) {
  KitFixture f;
  f.MakeFrames();
  // Without a window the main frame owns it.
  CReader_Progress* progress = f.ui().CreateProgress(nullptr, 0);
  ASSERT_NE(progress, nullptr);
  CReader_ProgressWnd* window = static_cast<CReader_WindowProgress*>(progress)->GetWindow();
  HWND hwnd = window->GetSafeHwnd();
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), f.main_hwnd);
  EXPECT_EQ(WindowText(hwnd), u"Progress");
  // The cancel button shows its picture, not a caption.
  EXPECT_EQ(WindowText(window->GetCancelButton()), u"");
  EXPECT_EQ(GetDlgCtrlID(window->GetCancelButton()), kReaderProgressCancelId);
  EXPECT_FALSE(IsWindowEnabled(f.main_hwnd));  // modal to its owner
  EXPECT_TRUE(IsWindowEnabled(hwnd));

  static const struct {
    int min, max, pos;
    const char16_t* title;
  } kTitles[] = {
      {0, 3, 1, u"Progress [33%]"},
      {0, 8, 1, u"Progress [13%]"},
      {0, 0, 0, u"Progress [0%]"},
  };
  for (const auto& c : kTitles) {
    progress->SetRange(c.min, c.max);
    progress->SetPos(c.pos);
    EXPECT_EQ(WindowText(hwnd), c.title);
  }
  progress->SetRange(0, 10);
  EXPECT_EQ(window->GetPos(), 0);
  progress->StepIt();
  progress->StepIt();
  EXPECT_EQ(window->GetPos(), 2);  // the step is 1
  EXPECT_EQ(SendMessageW(window->GetProgressBar(), PBM_GETPOS, 0, 0), 2);
  progress->SetText(CKL_WideString(u"Page 2"));
  EXPECT_EQ(WindowText(GetDlgItem(hwnd, kReaderProgressTextId)), u"Page 2");

  // A queued timer message is dropped, other messages are handled.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = TimerProc;
  wc.lpszClassName = u"ProgressTimerTarget";
  RegisterClassExW(&wc);
  HWND target = CreateWindowExW(0, u"ProgressTimerTarget", u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, nullptr, nullptr);
  g_timer_dispatched = 0;
  PostMessageW(target, WM_TIMER, 1, 0);
  progress->PumpMessages();
  EXPECT_EQ(g_timer_dispatched, 0);
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, target, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(progress->IsCancelled(), 0);

  // Escape typed while the work pumps cancels.
  ASSERT_EQ(GetFocus(), hwnd);  // the pump took the focus
  f.ui_session.InjectKey(VK_ESCAPE, true, u"\x1b");
  f.ui_session.InjectKey(VK_ESCAPE, false);
  progress->PumpMessages();
  EXPECT_EQ(progress->IsCancelled(), 1);
  DestroyWindow(target);

  f.ui().DeleteProgress(progress);
  EXPECT_TRUE(IsWindowEnabled(f.main_hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  f.ui().DeleteProgress(nullptr);
}

TEST(ReaderProgress, AReleaseOverCancelCancelsAndAGivenParentOwnsTheWindow) {
  KitFixture f;
  f.MakeFrames();
  HWND other =
      CreateWindowExW(0, FwDefaultWindowClass(), u"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                      200, 200, nullptr, nullptr, nullptr, nullptr);
  CReader_Progress* progress = f.ui().CreateProgress(other, 0);
  ASSERT_NE(progress, nullptr);
  CReader_ProgressWnd* window = static_cast<CReader_WindowProgress*>(progress)->GetWindow();
  EXPECT_EQ(GetWindow(window->GetSafeHwnd(), GW_OWNER), other);
  EXPECT_FALSE(IsWindowEnabled(other));
  EXPECT_TRUE(IsWindowEnabled(f.main_hwnd));
  PostMessageW(window->GetCancelButton(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  progress->PumpMessages();
  EXPECT_EQ(progress->IsCancelled(), 1);
  progress->Release();
  EXPECT_TRUE(IsWindowEnabled(other));
  DestroyWindow(other);
}

// --- Kit callbacks ----------------------------------------------------------------------

CReader_MenuItem* MakeItem(const char* name, int32_t command_id) {
  auto* item = new CReader_MenuItem;
  item->SetName(CKL_ByteString(name));
  item->SetCommandId(command_id);
  return item;
}

// An item without a command whose owned submenu holds one item.
CReader_MenuItem* MenuOfOne(const char* name, const char* item, int32_t command_id) {
  CReader_MenuItem* opener = MakeItem(name, -1);
  auto* menu = new CReader_Menu;
  opener->SetSubMenu(menu, 1);
  menu->InsertItem(MakeItem(item, command_id), -1, 1);
  return opener;
}

TEST(ReaderKitCallbacks, ShortcutsToolbarNamesModesAndButtonCommands) {
  KitFixture f;
  FwApp program(u"Pagory");
  program.SetRegistryKey(u"Tanvik");
  f.app.GetSettingsStore()->DeleteSection(u"Windows\\Toolbars");
  CReader_KitCallbacks callbacks;
  ACCEL out{1, 2, 3};
  callbacks.GetShortcut(out, 2215);
  EXPECT_EQ(out.fVirt, 0);
  EXPECT_EQ(out.key, 0);
  EXPECT_EQ(out.cmd, 0);  // without main frame
  EXPECT_FALSE(callbacks.IsClassicToolbarPreferred());
  EXPECT_EQ(callbacks.GetMainFrame(), nullptr);

  f.MakeFrames();
  f.frame_host.shortcuts = {ACCEL{FVIRTKEY | FCONTROL, 'N', 2215}};
  callbacks.GetShortcut(out, 2215);
  EXPECT_EQ(out.fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(out.key, 'N');
  EXPECT_EQ(out.cmd, 2215);
  callbacks.GetShortcut(out, 33001);
  EXPECT_EQ(out.cmd, 0);  // no entry

  // Tabbed mode: the start menu's item of the command is found in the menu
  // bar by name, and that command's entry is used.
  CReader_MenuBar bar;
  bar.AddItem(MenuOfOne("View", "NextPage", 2215), -1, 1);
  CReader_Menu start;
  start.InsertItem(MenuOfOne("Go", "NextPage", 33001), -1, 1);
  f.frame_host.menu_bar = &bar;
  f.frame_host.start_menu = &start;
  callbacks.GetShortcut(out, 33001);
  EXPECT_EQ(out.cmd, 0);  // not in tabbed mode
  f.frame_host.tabbed = 1;
  EXPECT_TRUE(callbacks.IsTabbedToolbarMode());
  callbacks.GetShortcut(out, 33001);
  EXPECT_EQ(out.cmd, 2215);
  EXPECT_EQ(out.key, 'N');
  callbacks.GetShortcut(out, 44444);
  EXPECT_EQ(out.cmd, 0);

  EXPECT_EQ(callbacks.GetMainFrame(), static_cast<FwFrameWnd*>(f.main));
  EXPECT_TRUE(callbacks.IsClassicToolbarPreferred());  // "TabbedToolbar" absent: 0
  f.app.GetSettingsStore()->WriteInt(u"Windows\\Toolbars", u"TabbedToolbar", 1);
  EXPECT_FALSE(callbacks.IsClassicToolbarPreferred());
  EXPECT_TRUE(callbacks.UsesBuiltInLanguage());
  EXPECT_FALSE(callbacks.IsAppFlagPairSet());

  // Toolbar names by kit window: the last matching toolbar.
  CReader_Toolbar* a =
      f.ui().CreateToolbar(CKL_ByteString("Format"), CKL_WideString(u"Format"), nullptr, 1);
  CReader_Toolbar* b =
      f.ui().CreateToolbar(CKL_ByteString("Tools"), CKL_WideString(u"Tools"), nullptr, 1);
  ASSERT_TRUE(a->Create(f.main, 1));
  ASSERT_TRUE(b->Create(f.main, 1));
  std::u16string name;
  callbacks.GetToolbarName(name, b->GetHost()->GetWindow()->m_hWnd);
  EXPECT_EQ(name, u"Tools");
  callbacks.GetToolbarName(name, f.main_hwnd);
  EXPECT_EQ(name, u"");

  // A button command skips the "Format" toolbar.
  CKL_Bitmap normal, small;
  ASSERT_TRUE(normal.Create(24, 24, KL_DIB_Argb));
  ASSERT_TRUE(small.Create(16, 16, KL_DIB_Argb));
  CReader_ToolButtonDesc desc;
  desc.normal_icon = &normal;
  desc.small_icon = &small;
  desc.name = CKL_ByteString("Bold");
  CReader_ToolButton* on_format = a->AddButton(&desc, -1);
  ASSERT_NE(on_format, nullptr);
  const int32_t id = on_format->GetCommandId();
  Trace().clear();
  callbacks.OnButtonCommand(static_cast<UINT>(id));
  EXPECT_TRUE(Trace().empty());
  desc.name = CKL_ByteString("Hand");
  CReader_ToolButton* on_tools = b->AddButton(&desc, -1);
  ASSERT_NE(on_tools, nullptr);
  callbacks.OnButtonCommand(static_cast<UINT>(on_tools->GetCommandId()));
  EXPECT_EQ(Trace(), std::vector<std::string>{"toolbar manager " +
                                              std::to_string(on_tools->GetCommandId())});
  f.frame_host.menu_bar = nullptr;
  f.frame_host.start_menu = nullptr;
}

// The awaited job sends to the user-interface thread before it finishes: a
// plain wait would block both sides for good.
TEST(ReaderKitCallbacks, WaitingForTheActiveViewServesTheJobsSends) {
  KitFixture f;
  f.MakeFrames();
  CReader_KitCallbacks callbacks;
  EXPECT_TRUE(callbacks.WaitForActiveView());  // nothing runs
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  f.frame_host.job = done;
  f.frame_host.view_mode = 1;
  EXPECT_TRUE(callbacks.WaitForActiveView());  // the view-mode flag answers at once
  f.frame_host.view_mode = 0;

  std::atomic<LRESULT> answer{0};
  HWND target = f.main_hwnd;
  std::thread job([&] {
    answer = SendMessageW(target, WM_GETTEXTLENGTH, 0, 0);
    SetEvent(done);
  });
  EXPECT_FALSE(callbacks.WaitForActiveView());
  job.join();
  EXPECT_EQ(answer.load(), 4);  // "Main": the send was delivered
  f.frame_host.job = nullptr;
  CloseHandle(done);
}

TEST(ReaderKitCallbacks, TheInstalledTableIsTheProgramsOne) {
  KitHostCallbacks* before = KitHostCallbacks::Get();
  KitHostCallbacks::Set(nullptr);
  Reader_InstallKitCallbacks();
  KitHostCallbacks* installed = KitHostCallbacks::Get();
  EXPECT_NE(dynamic_cast<CReader_KitCallbacks*>(installed), nullptr);
  Reader_InstallKitCallbacks();  // only when none is there
  EXPECT_EQ(KitHostCallbacks::Get(), installed);
  KitHostCallbacks::Set(before);
}

// --- Print source and print glue ---------------------------------------------------

class FakePrintView : public IReader_PrintView {
 public:
  IReader_Document* GetPrintDocument() override { return document; }
  bool GetDocumentPath(CKL_WideString& out) override {
    if (!document) return false;
    out = CKL_WideString(u"/tmp/a.pdf");
    return true;
  }
  int32_t GetCurrentPageIndex() override { return 4; }
  bool GetPageViewRect(int32_t page_index, CKL_FloatRect* rect) override {
    if (page_index != 4) return false;
    *rect = CKL_FloatRect(10, 310, 20, 420);
    return true;
  }
  bool GetLayoutValues(int32_t* first, int32_t* third) override {
    if (!page_window) return false;
    *first = 11;
    *third = 33;
    return true;
  }
  void* GetPageWindowData() override { return page_window ? &page_window : nullptr; }
  IReader_Document* document = nullptr;
  bool page_window = false;
};

class SnapshotDocument : public app_test::FakeDocument {
 public:
  int32_t GetSnapshotRegion(float* l, float* r, float* b, float* t, int32_t* page) override {
    *l = 1;
    *r = 2;
    *b = 3;
    *t = 4;
    *page = 7;
    return 1;
  }
  void* GetXFADocView() override { return this; }
};

class OwnedObject : public CReader_Object {};

TEST(ReaderPrintSource, AnswersFromTheViewTheDocumentAndTheApplication) {
  KitFixture f;
  // Without a view (command-line printing) every answer is empty.
  CReader_ViewPrintSource none(nullptr);
  CKL_FloatRect r(1, 1, 1, 1);
  none.GetPageRect(&r, 0);
  EXPECT_TRUE(r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0);
  EXPECT_EQ(none.HasView(), 0);
  EXPECT_EQ(none.OpenDocumentRef(), nullptr);
  EXPECT_EQ(none.GetCurrentPageIndex(), 0);
  EXPECT_EQ(none.HasSnapshotRegion(), 0);
  EXPECT_EQ(none.GetSnapshotRegion(nullptr, nullptr), 0);
  EXPECT_EQ(none.GetActiveXFAType(), 0);
  CKL_WideString text(u"x");
  none.GetDocumentPath(text);
  EXPECT_TRUE(text.IsEmpty());
  none.GetPrinterName(text);
  EXPECT_TRUE(text.IsEmpty());  // no printer chosen

  FakePrintView view;
  CReader_ViewPrintSource source(&view);
  EXPECT_EQ(source.HasView(), 1);
  EXPECT_EQ(source.OpenDocumentRef(), nullptr);  // no document
  EXPECT_EQ(source.GetLayoutValueA(), 0);        // no page window
  EXPECT_EQ(source.GetPageWindowData(), nullptr);
  source.GetPageRect(&r, 2);  // a page without page view
  EXPECT_TRUE(r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0);
  source.GetPageRect(&r, 4);
  EXPECT_EQ(r.right, 310);
  EXPECT_EQ(source.GetCurrentPageIndex(), 4);

  SnapshotDocument document;
  document.xfa_kind = 2;
  view.document = &document;
  view.page_window = true;
  EXPECT_EQ(source.GetLayoutValueA(), 11);
  EXPECT_EQ(source.GetLayoutValueB(), 33);
  EXPECT_NE(source.GetPageWindowData(), nullptr);
  EXPECT_EQ(source.IsStaticXFA(), 1);
  EXPECT_EQ(source.IsDynamicXFA(), 0);
  EXPECT_EQ(source.GetXFADocView(), &document);
  source.GetDocumentPath(text);
  EXPECT_EQ(text, u"/tmp/a.pdf");
  EXPECT_EQ(source.HasSnapshotRegion(), 1);
  CKL_FloatRect snapshot;
  int32_t page = 0;
  EXPECT_EQ(source.GetSnapshotRegion(&snapshot, &page), 1);
  EXPECT_EQ(snapshot.top, 4);
  EXPECT_EQ(page, 7);
  CReader_DocumentRef* ref = source.OpenDocumentRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetDocument(), &document);
  EXPECT_EQ(ref->GetPDFDocument(), nullptr);
  ref->Release();

  // The active document's kind, and the plug-ins' objects.
  EXPECT_EQ(source.GetActiveXFAType(), 0);
  f.app.AddDocument(&document);
  f.app.SetActiveDocument(&document);
  EXPECT_EQ(source.GetActiveXFAType(), 2);
  document.xfa_kind = 1;
  EXPECT_EQ(source.IsDynamicXFA(), 1);
  EXPECT_EQ(source.GetActiveXFAType(), 1);
  auto* owned = new OwnedObject;
  f.app.AddPluginOwnedObject(owned);
  EXPECT_EQ(source.GetOwnedObjectCount(), 1);
  EXPECT_EQ(source.GetOwnedObject(0), owned);
  EXPECT_EQ(source.GetOwnedObject(1), nullptr);  // outside the list
  EXPECT_EQ(source.GetOwnedObject(-1), nullptr);
  f.app.SetActiveDocument(nullptr);
  f.app.RemoveDocument(&document);
}

HGLOBAL DevNames(const std::u16string& device) {
  const std::u16string driver = u"winspool";
  const size_t header = sizeof(DEVNAMES) / sizeof(char16_t);
  const size_t units = header + driver.size() + 1 + device.size() + 1 + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(char16_t));
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  auto* text = reinterpret_cast<char16_t*>(names);
  names->wDriverOffset = static_cast<WORD>(header);
  std::copy(driver.begin(), driver.end(), text + header);
  names->wDeviceOffset = static_cast<WORD>(header + driver.size() + 1);
  std::copy(device.begin(), device.end(), text + names->wDeviceOffset);
  names->wOutputOffset = static_cast<WORD>(units - 1);
  GlobalUnlock(block);
  return block;
}

HGLOBAL DevMode(const char16_t* device) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
  auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
  std::u16string name(device);
  std::copy(name.begin(), name.end(), reinterpret_cast<char16_t*>(mode->dmDeviceName));
  mode->dmSize = sizeof(DEVMODEW);
  GlobalUnlock(block);
  return block;
}

TEST(ReaderPrintGlue, PrinterSelectionSettingsUnitsAndTheMessageBox) {
  KitFixture f;
  FwApp program(u"Pagory");
  program.SetRegistryKey(u"Tanvik");
  CKL_WideString name;
  EXPECT_TRUE(Reader_PrintGetPrinterName(name).IsEmpty());
  EXPECT_EQ(Reader_PrintLockDevMode(), nullptr);

  // Each selection replaces the previous blocks, which are freed (the
  // sanitizer build reports a leak or a double free).
  Reader_PrintSelectPrinter(DevNames(u"First"), DevMode(u"First"));
  EXPECT_EQ(Reader_PrintGetPrinterName(name), u"First");
  Reader_PrintSelectPrinter(DevNames(u"Second printer"), DevMode(u"Second printer"));
  EXPECT_EQ(Reader_PrintGetPrinterName(name), u"Second printer");
  DEVMODEW* mode = Reader_PrintLockDevMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(mode->dmDeviceName)),
            u"Second printer");
  GlobalUnlock(program.m_hDevMode);
  CReader_ViewPrintSource source(nullptr);
  source.GetPrinterName(name);
  EXPECT_EQ(name, u"Second printer");
  // A device offset outside the block reads nothing.
  HGLOBAL broken = DevNames(u"X");
  static_cast<DEVNAMES*>(GlobalLock(broken))->wDeviceOffset = 0x7FFF;
  GlobalUnlock(broken);
  Reader_PrintSelectPrinter(broken, nullptr);
  EXPECT_TRUE(Reader_PrintGetPrinterName(name).IsEmpty());
  Reader_PrintSelectPrinter(nullptr, nullptr);

  f.app.GetSettingsStore()->WriteInt(u"Print", u"Copies", 3);
  EXPECT_EQ(Reader_PrintGetSetting(u"Print", u"Copies", 1), 3);
  EXPECT_EQ(Reader_PrintGetSetting(u"Print", u"Missing", 9), 9);
  EXPECT_EQ(Reader_PrintGetSettingString(name, u"Print", u"Missing", u"none"), u"none");
  EXPECT_EQ(Reader_PrintGetUnit(), 0);  // no application host: points
  EXPECT_EQ(Reader_PrintGetPreference(), 0);
  EXPECT_EQ(Reader_PrintRemoveTheme(nullptr), 0);

  // The message box is the UI manager's, with the caption given.
  f.MakeFrames();
  std::u16string caption;
  f.ui_session.OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& s, HWND box) {
    caption = WindowText(box);
    plat::test::PressButton(IDCONTINUE)(s, box);
  });
  EXPECT_EQ(Reader_PrintMessageBox(CKL_WideString(u"Paper jam?"), MB_CANCELTRYCONTINUE,
                                   CKL_WideString(u"Print")),
            IDCONTINUE);
  EXPECT_EQ(caption, u"Print");
}

}  // namespace
}  // namespace ui_kitobjects_test

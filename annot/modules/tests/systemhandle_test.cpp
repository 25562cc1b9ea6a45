// The widgets' host services on the headless window system: clipboard
// text, point conversion, popup menus, timers, key states, installed
// fonts and fonts added to a document.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "annot/modules/creader_systemhandle.h"
#include "annot/modules/reader_truetypefamily.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/pdf_test_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/clock.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace systemhandle_test {
namespace {

using plat::test::UiSession;

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class SystemHandleTest : public ::testing::Test {
 protected:
  // Documents make their fonts through the core's page module.
  static void SetUpTestSuite() {
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    if (!modules_) return;
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
    modules_ = nullptr;
  }
  void SetUp() override {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[0] = Reader_CreateSystemHandleModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    handle = Reader_GetSystemHandle(&app);
    ASSERT_NE(handle, nullptr);
    window = ui.CreateTopLevel(u"widgets", PlainProc, RECT{100, 50, 500, 350});
    ASSERT_NE(window, nullptr);
    SetFocus(window);
    ui.RunUntilIdle();
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    app.ReleaseModulesAndPlugins();
    EXPECT_EQ(Reader_GetSystemHandle(&app), nullptr);
    Reader_SetCurrentToolPointer(nullptr);
    ui.RunUntilIdle();
  }
  // The clipboard's CF_UNICODETEXT bytes; empty without that format.
  std::vector<BYTE> UnicodeText() {
    for (const auto& entry : ui.Clipboard())
      if (entry.format == CF_UNICODETEXT) return entry.data;
    return {};
  }

  UiSession ui;
  plat::test::TestApp fwapp;
  CReader_App app;
  CReader_SystemHandle* handle = nullptr;
  HWND window = nullptr;
  static inline CKL_CodecModules* modules_ = nullptr;
};

TEST_F(SystemHandleTest, ClipboardTextRoundTripsAndNullWindowTouchesNothing) {
  ASSERT_TRUE(handle->SetClipboardText(window, CKL_WideString(u"Zoë")));
  const std::vector<BYTE> expected{'Z', 0, 'o', 0, 0xEB, 0, 0, 0};
  EXPECT_EQ(UnicodeText(), expected);
  EXPECT_EQ(handle->GetClipboardText(window), CKL_WideString(u"Zoë"));

  // Null window: nothing read, nothing written.
  EXPECT_TRUE(handle->GetClipboardText(nullptr).IsEmpty());
  EXPECT_FALSE(handle->SetClipboardText(nullptr, CKL_WideString(u"other")));
  EXPECT_EQ(UnicodeText(), expected);

  // An empty text is a single terminating zero.
  ASSERT_TRUE(handle->SetClipboardText(window, CKL_WideString()));
  EXPECT_EQ(UnicodeText(), (std::vector<BYTE>{0, 0}));
  EXPECT_TRUE(handle->GetClipboardText(window).IsEmpty());

  // A clipboard held open elsewhere is busy: nothing changes.
  ASSERT_TRUE(handle->SetClipboardText(window, CKL_WideString(u"kept")));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(handle->SetClipboardText(window, CKL_WideString(u"lost")));
  EXPECT_TRUE(handle->GetClipboardText(window).IsEmpty());
  CloseClipboard();
  EXPECT_EQ(handle->GetClipboardText(window), CKL_WideString(u"kept"));
}

TEST_F(SystemHandleTest, PointsConvertBothWays) {
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  KL_INT32 x = 10, y = 20;
  handle->ClientToScreen(window, x, y);
  EXPECT_EQ(x, origin.x + 10);
  EXPECT_EQ(y, origin.y + 20);
  // The fifth operation goes from screen to client.
  handle->ScreenToClient(window, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(SystemHandleTest, PopupMenuWithSeparatorAndDisabledItem) {
  PWL_MenuHandle menu = handle->CreatePopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(handle->AppendMenuItem(menu, 11, CKL_WideString(u"Copy")));
  EXPECT_TRUE(handle->AppendMenuItem(menu, 0, CKL_WideString(u"ignored")));
  EXPECT_TRUE(handle->AppendMenuItem(menu, 12, CKL_WideString(u"Paste")));
  EXPECT_FALSE(handle->EnableMenuItem(menu, 12, false));  // was enabled
  EXPECT_TRUE(handle->EnableMenuItem(menu, 12, false));   // now greyed
  handle->EnableMenuItem(menu, 12, false);
  auto* hmenu = static_cast<HMENU>(menu);
  ASSERT_EQ(GetMenuItemCount(hmenu), 3);
  EXPECT_TRUE(GetMenuState(hmenu, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuStringW(hmenu, 1, nullptr, 0, MF_BYPOSITION), 0);
  EXPECT_TRUE(GetMenuState(hmenu, 12, MF_BYCOMMAND) & MF_GRAYED);

  ui.AnswerMenu(11);
  EXPECT_EQ(handle->TrackPopupMenu(menu, 150, 100, window), 11);
  ASSERT_FALSE(ui.Menus().empty());
  const std::string text = UiSession::MenuText(ui.Menus().back());
  EXPECT_NE(text.find("Copy"), std::string::npos) << text;
  EXPECT_EQ(text.find("ignored"), std::string::npos) << text;
  ui.AnswerMenuCancel();
  EXPECT_EQ(handle->TrackPopupMenu(menu, 150, 100, window), 0);
  handle->DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(hmenu));
}

std::vector<KL_INT32> g_ticks;
void RecordTick(KL_INT32 id) { g_ticks.push_back(id); }

TEST_F(SystemHandleTest, TimersShareACallbackAndStopApart) {
  g_ticks.clear();
  const KL_INT32 first = handle->SetTimer(100, RecordTick);
  const KL_INT32 second = handle->SetTimer(100, RecordTick);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  ui.Advance(100);
  EXPECT_EQ(std::count(g_ticks.begin(), g_ticks.end(), first), 1);
  EXPECT_EQ(std::count(g_ticks.begin(), g_ticks.end(), second), 1);

  handle->KillTimer(first);
  g_ticks.clear();
  ui.Advance(300);
  EXPECT_EQ(std::count(g_ticks.begin(), g_ticks.end(), first), 0);
  EXPECT_GE(std::count(g_ticks.begin(), g_ticks.end(), second), 2);

  // A tick taken from the queue before its timer stops does nothing.
  g_ticks.clear();
  ui.Clock().Advance(100);
  MSG tick{};
  ASSERT_TRUE(PeekMessageW(&tick, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  ASSERT_EQ(static_cast<KL_INT32>(tick.wParam), second);
  handle->KillTimer(second);
  DispatchMessageW(&tick);
  ui.Advance(300);
  EXPECT_TRUE(g_ticks.empty());
}

TEST_F(SystemHandleTest, KeyStatesAndInsertToggle) {
  EXPECT_FALSE(handle->IsShiftKeyDown());
  EXPECT_FALSE(handle->IsCtrlKeyDown());
  EXPECT_FALSE(handle->IsAltKeyDown());
  const bool before = handle->IsInsertKeyToggled();
  ui.Key(VK_INSERT);
  EXPECT_NE(handle->IsInsertKeyToggled(), before);
  ui.Key(VK_INSERT);
  EXPECT_EQ(handle->IsInsertKeyToggled(), before);
  ui.InjectKey(VK_SHIFT, true);
  ui.RunUntilIdle();
  EXPECT_TRUE(handle->IsShiftKeyDown());
  ui.InjectKey(VK_SHIFT, false);
  ui.RunUntilIdle();
  EXPECT_FALSE(handle->IsShiftKeyDown());
}

TEST_F(SystemHandleTest, CursorKinds) {
  handle->SetCursor(PWL_CURSOR_IBEAM);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
  // Kinds beyond the table, and manager cursors without a manager, keep it.
  for (KL_INT32 kind : {6, 7, 100, -1, 1, 2, 4, 5}) {
    handle->SetCursor(kind);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM)) << kind;
  }
  handle->SetCursor(PWL_CURSOR_ARROW);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

CKL_WideString Decoded(const CKL_ByteString& text) {
  CKL_WideString wide;
  PDF_TextStringToWide(wide, text);
  return wide;
}

TEST_F(SystemHandleTest, NativeFacesByCharset) {
  struct Case {
    KL_BYTE charset;
    const char* must_contain;  // null: any face
  };
  const Case cases[] = {{ANSI_CHARSET, nullptr}, {GB2312_CHARSET, "CJK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    const CKL_ByteString name = handle->GetNativeFaceName(c.charset);
    ASSERT_FALSE(name.IsEmpty());
    const CKL_WideString face = Decoded(name);
    EXPECT_NE(face[0], u'@');
    if (c.must_contain) {
      EXPECT_GE(face.Find(CKL_WideString::FromUTF8(c.must_contain)), 0);
    }
    EXPECT_TRUE(handle->HasNativeFace(c.charset, name));
    EXPECT_TRUE(handle->HasNativeFace(c.charset, CKL_ByteString()));  // any family
  }
  EXPECT_FALSE(handle->HasNativeFace(ANSI_CHARSET, CKL_ByteString("No Such Face 123")));
  // CFF-based OpenType faces count as TrueType: the pinned CJK faces are.
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  ASSERT_TRUE(FindTrueTypeFamily(&query));
  EXPECT_EQ(query.lfCharSet, GB2312_CHARSET);
}

// Native-face answers are kept for the whole process, found and not found,
// until the fonts change: every widget asked the font list again before
// (seconds for a form of many non-Latin fields). The font list is swapped
// for an empty one underneath to see whether it is asked.
TEST_F(SystemHandleTest, NativeFaceAnswersAreKeptUntilTheFontsChange) {
  CReader_SystemHandle::ForgetNativeFaces();
  const CKL_ByteString cjk = handle->GetNativeFaceName(GB2312_CHARSET);
  ASSERT_FALSE(cjk.IsEmpty());
  ASSERT_TRUE(handle->HasNativeFace(ANSI_CHARSET, CKL_ByteString("DejaVu Sans")));
  EXPECT_FALSE(handle->HasNativeFace(ANSI_CHARSET, CKL_ByteString("No Such Face 123")));

  FcConfig* pinned = FcConfigReference(nullptr);
  ASSERT_NE(pinned, nullptr);
  FcConfig* empty = FcConfigCreate();
  ASSERT_TRUE(FcConfigSetCurrent(empty));
  FcConfigDestroy(empty);  // the current config holds it
  // Another handle (another application) gets the same answers.
  CReader_SystemHandle other(nullptr);
  EXPECT_EQ(other.GetNativeFaceName(GB2312_CHARSET), cjk);
  EXPECT_TRUE(other.HasNativeFace(ANSI_CHARSET, CKL_ByteString("DejaVu Sans")));
  EXPECT_FALSE(other.HasNativeFace(ANSI_CHARSET, CKL_ByteString("No Such Face 123")));
  CReader_SystemHandle::ForgetNativeFaces();
  EXPECT_TRUE(other.GetNativeFaceName(GB2312_CHARSET).IsEmpty());
  EXPECT_FALSE(other.HasNativeFace(ANSI_CHARSET, CKL_ByteString("DejaVu Sans")));

  ASSERT_TRUE(FcConfigSetCurrent(pinned));
  FcConfigDestroy(pinned);
  CReader_SystemHandle::ForgetNativeFaces();
  EXPECT_EQ(handle->GetNativeFaceName(GB2312_CHARSET), cjk);
}

TEST_F(SystemHandleTest, SystemFontAddedToDocumentIsSaved) {
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_Dictionary* page = document->InsertNewPage(0);
  ASSERT_NE(page, nullptr);
  page->PutRect("MediaBox", CKL_FloatRect(0, 200, 0, 200));
  EXPECT_EQ(handle->CreatePDFFont(nullptr, CKL_ByteString("Arial"), ANSI_CHARSET), nullptr);
  CPDF_Font* font = handle->CreatePDFFont(document.get(), CKL_ByteString("Arial"), ANSI_CHARSET);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->GetFontDict()->GetObjNum(), 0u);
  CPDF_Dictionary* fonts = CPDF_Dictionary::Create();
  fonts->PutReference("F1", document->GetObjectTable(), font->GetFontDict()->GetObjNum());
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  resources->Put("Font", fonts);
  page->Put("Resources", resources);
  pdftest::TempDir dir;
  const std::string path = dir.Path("font.pdf");
  ASSERT_TRUE(pdftest::Save(document.get(), path));
  int status = 0;
  const std::string listed = pdftest::Shell("pdffonts " + pdftest::Quote(path), &status);
  ASSERT_EQ(status, 0) << listed;
  const std::string base_font(font->GetFontDict()->GetString("BaseFont"));
  ASSERT_FALSE(base_font.empty());
  EXPECT_NE(listed.find(base_font), std::string::npos) << listed;
}

}  // namespace
}  // namespace systemhandle_test

// Operations of the application object's table that reach the language
// service, the frame and the script runtime: decimal separators, opening
// documents, the runtime, document activation and tool history.
#include <unistd.h>

#include <memory>

#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_config_hooks.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tests/app_test_fakes.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_text.h"
#include "platform/testing/ui_session.h"

namespace app_operations_test {

namespace {

using app_test::AppFixture;
using app_test::LanguageDir;
using app_test::Log;
using app_test::Trace;
using Tags = std::vector<std::string>;

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

TEST(AppOperations, LocalizeDecimalSeparatorOnlyForTheDecimalCommaLanguages) {
  AppFixture f;
  LanguageDir languages;
  const struct {
    int language;  // 0: no active translation
    int32_t flag;
    const char16_t* expected;
  } cases[] = {
      {49014, 0, u"1.234,5 / 7,0"}, {49014, 1, u"1.234.5 / 7.0"}, {49016, 0, u"1.234,5 / 7,0"},
      {49016, 1, u"1.234.5 / 7.0"}, {49007, 0, u"1,234.5 / 7.0"}, {0, 0, u"1,234.5 / 7.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    languages.Activate(c.language);
    CKL_WideString text(u"1,234.5 / 7.0");
    f.app.LocalizeDecimalSeparator(text, c.flag);
    EXPECT_EQ(Text(text), c.expected);
    EXPECT_EQ(f.app.IsChineseSimplifiedUI(), c.language == 49007);
    int32_t active = -1, id = 0;
    f.app.GetUILanguage(&active, &id);
    EXPECT_EQ(active, c.language != 0);
    EXPECT_EQ(id, c.language ? c.language : 49001);
    EXPECT_EQ(f.app.GetUILanguageIndex(), id - 49001);
  }
  languages.Activate(49016);
  EXPECT_EQ(Text(f.app.GetUILanguageName()), u"German");
}

struct RecentListener : CReader_AppEventHandler {
  void OnRecentFilesChanged(const char16_t* path) override {
    Log(path ? "recent changed with a path" : "recent changed");
  }
};

TEST(AppOperations, OpenDocumentResolvesThePathAndRemovesAFailedOneFromTheRecentFiles) {
  plat::test::UiSession ui;
  AppFixture f;
  RecentListener listener;
  f.app.RegisterAppEventHandler(&listener);
  char cwd[4096] = {};
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  const std::u16string folder = Text(CKL_WideString::FromUTF8(cwd));
  app_test::FakeDocument opened;

  const struct {
    const char16_t* path;
    int32_t result;
    IReader_Document* document;
    std::u16string resolved;
    bool returned;
    bool removed;
  } cases[] = {
      {u"docs/a.pdf", 1, &opened, folder + u"/docs/a.pdf", true, false},
      {u"/abs/b.pdf", 1, &opened, u"/abs/b.pdf", true, false},
      {u"missing.pdf", 0, nullptr, folder + u"/missing.pdf", false, true},
      {u"/abs/other.pdf", 1, nullptr, u"/abs/other.pdf", false, false},  // no matching document
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(CKL_WideString(c.path).UTF8Encode()));
    f.frame.opened.clear();
    f.host.removed_recent.clear();
    Trace().clear();
    f.frame.open_result = c.result;
    f.frame.open_document = c.document;
    IReader_Document* result = f.app.OpenDocument(c.path, 0, 0, u"");
    EXPECT_EQ(result, c.returned ? c.document : nullptr);
    ASSERT_EQ(f.frame.opened.size(), 1u);
    EXPECT_EQ(f.frame.opened[0], c.resolved);
    EXPECT_EQ(f.host.removed_recent,
              c.removed ? std::vector<std::u16string>{c.resolved} : std::vector<std::u16string>{});
    EXPECT_EQ(Trace(), c.returned ? Tags{} : Tags{"recent changed"});
  }
}

TEST(AppOperations, OpenDocumentStartsAnotherInstanceWhenEmbeddedAndAsked) {
  plat::test::UiSession ui;
  ui.SetShellResult(plat::LaunchKind::kCreateProcess, 0);  // recorded, not run
  AppFixture f;
  RecentListener listener;
  f.app.RegisterAppEventHandler(&listener);
  f.host.embedded = 1;
  EXPECT_EQ(f.app.OpenDocument(u"/docs/a b.pdf", 0, 1, u""), nullptr);
  EXPECT_TRUE(f.frame.opened.empty());
  ASSERT_EQ(ui.ShellCalls().size(), 1u);
  EXPECT_NE(ui.ShellCalls()[0].find("/docs/a b.pdf"), std::string::npos) << ui.ShellCalls()[0];
  EXPECT_TRUE(f.host.removed_recent.empty());
  EXPECT_EQ(Trace(), Tags{"recent changed"});
  // A path with a quote could add arguments: nothing is started.
  EXPECT_EQ(f.app.OpenDocument(u"/docs/x\" --evil", 0, 1, u""), nullptr);
  EXPECT_EQ(ui.ShellCalls().size(), 1u);
  // Without the flag the running program opens it; a password is pending
  // for that open and forgotten after it, even when no document took it.
  // An empty one leaves a pending password alone.
  f.frame.open_document = nullptr;
  std::u16string during_open;
  f.frame.on_open = [&] { during_open = f.host.pending_password; };
  f.app.OpenDocument(u"/docs/c.pdf", 0, 0, u"secret");
  EXPECT_EQ(f.frame.opened.size(), 1u);
  EXPECT_EQ(during_open, u"secret");
  EXPECT_EQ(f.host.pending_password, u"");
  f.host.pending_password = u"from the command line";
  f.app.OpenDocument(u"/docs/c.pdf", 0, 0, u"");
  EXPECT_EQ(during_open, u"from the command line");
  EXPECT_EQ(f.host.pending_password, u"from the command line");
  // The new-instance route opens nothing here, so nothing takes it.
  f.host.pending_password.clear();
  f.app.OpenDocument(u"/docs/d.pdf", 0, 1, u"secret");
  EXPECT_EQ(f.host.pending_password, u"");
}

struct CountingProvider : CReader_ScriptRuntimeProvider {
  CJS_ScriptRuntime* CreateRuntime(IReader_App*, intptr_t, intptr_t) override {
    ++created;
    return reinterpret_cast<CJS_ScriptRuntime*>(&storage);
  }
  void ReleaseRuntime(CJS_ScriptRuntime*) override { ++released; }
  void Release() override {}
  int created = 0;
  int released = 0;
  int storage = 0;
};

TEST(AppOperations, ScriptRuntimeIsMadeOnceAndOnlyWhileScriptingIsOn) {
  AppFixture f;
  CountingProvider provider;
  f.app.SetScriptRuntimeProvider(&provider);
  EXPECT_EQ(f.app.GetScriptRuntimeProvider(), &provider);
  f.host.scripting = 0;
  EXPECT_EQ(f.app.GetScriptRuntime(), nullptr);
  EXPECT_EQ(provider.created, 0);
  f.host.scripting = 1;
  CJS_ScriptRuntime* runtime = f.app.GetScriptRuntime();
  EXPECT_NE(runtime, nullptr);
  EXPECT_EQ(f.app.GetScriptRuntime(), runtime);
  EXPECT_EQ(provider.created, 1);
  f.host.scripting = 0;
  EXPECT_EQ(f.app.GetScriptRuntime(), nullptr);
}

TEST(AppOperations, ADocumentGivesItsRuntimeBackOnlyToTheProviderThatMadeIt) {
  AppFixture f;
  f.host.scripting = 1;
  CountingProvider maker, other;
  f.app.SetScriptRuntimeProvider(&maker);
  auto kept = std::make_unique<CReader_Document>(nullptr);
  auto moved = std::make_unique<CReader_Document>(nullptr);
  ASSERT_NE(kept->GetScriptRuntime(), nullptr);
  ASSERT_NE(moved->GetScriptRuntime(), nullptr);
  EXPECT_EQ(maker.created, 2);
  kept.reset();
  EXPECT_EQ(maker.released, 1);
  // A provider the application has let go may be gone: the runtime is
  // neither handed to it nor to a provider that did not make it.
  f.app.SetScriptRuntimeProvider(&other);
  moved.reset();
  EXPECT_EQ(maker.released, 1);
  EXPECT_EQ(other.released, 0);
}

TEST(AppOperations, ActivatingADocumentKeepsOrReplacesTheCurrentTool) {
  AppFixture f;
  f.app.RegisterBuiltinTools();
  f.frame.RunPosted();
  app_test::RecordingTool keeper("keeper", 1), leaver("leaver", 0);
  f.app.RegisterTool(&keeper);
  f.app.RegisterTool(&leaver);
  app_test::FakeDocument doc;

  f.app.SetCurrentTool(&keeper, 0, 0);
  f.app.SetActiveDocument(&doc);
  EXPECT_EQ(f.app.GetCurrentTool(), &keeper);
  EXPECT_EQ(f.app.GetActiveDocument(), &doc);

  f.app.SetCurrentTool(&leaver, 0, 0);
  f.app.SetActiveDocument(nullptr);  // no document: the tool stays
  EXPECT_EQ(f.app.GetCurrentTool(), &leaver);
  EXPECT_EQ(f.app.GetActiveDocument(), nullptr);
  Trace().clear();
  f.app.SetActiveDocument(&doc);
  EXPECT_EQ(f.app.GetCurrentTool(), f.app.GetHandTool());  // at once, not posted
  EXPECT_TRUE(f.frame.posted.empty());
  EXPECT_EQ(Trace(), Tags{"leaver:deactivate"});

  // A dynamic XFA form switches the text viewer off while it is on.
  app_test::FakeDocument xfa;
  xfa.xfa_kind = 1;
  f.host.text_view_mode = 1;
  Trace().clear();
  f.app.SetActiveDocument(&xfa);
  f.app.StoreActiveDocument(nullptr);  // a null document is not stored
  EXPECT_EQ(f.app.GetActiveDocument(), &xfa);
  EXPECT_EQ(Trace(), Tags{"text viewer off"});
  f.app.ReleaseModulesAndPlugins();
}

TEST(AppOperations, PreviousToolIsTheToolCurrentBeforeTheLastSwitch) {
  AppFixture f;
  f.app.RegisterBuiltinTools();
  f.frame.RunPosted();
  CReader_Tool* hand = f.app.GetHandTool();
  CReader_Tool* zoom = f.app.GetMarqueeZoomTool();
  EXPECT_EQ(f.app.GetPreviousTool(), nullptr);
  f.app.SelectToolByName("MARQUEE ZOOM", 0);
  EXPECT_EQ(f.app.GetCurrentTool(), zoom);
  EXPECT_EQ(f.app.GetPreviousTool(), hand);
  f.app.SelectToolByName("Hand", 0);
  EXPECT_EQ(f.app.GetCurrentTool(), hand);
  EXPECT_EQ(f.app.GetPreviousTool(), zoom);
  f.app.SelectToolByName("Loupe", 0);  // not registered: nothing changes
  EXPECT_EQ(f.app.GetCurrentTool(), hand);

  // The preferences reach the tools through the configuration's hooks.
  const Reader_ConfigHooks& hooks = Reader_GetConfigHooks();
  ASSERT_NE(hooks.select_tool_by_name, nullptr);
  hooks.select_tool_by_name("Marquee Zoom", 1);
  EXPECT_EQ(f.app.GetCurrentTool(), zoom);
  CKL_WideString name;
  ASSERT_TRUE(hooks.current_tool_name(&name));
  EXPECT_EQ(Text(name), u"Marquee Zoom");
  f.app.ReleaseModulesAndPlugins();
}

TEST(AppOperations, OnlyHandOrSelectTextIsRestoredAtStartUp) {
  plat::test::UiSession ui;
  FwApp program(u"Pagory");
  program.SetRegistryKey(u"Tanvik");
  const struct {
    const char16_t* stored;  // null: nothing stored
    const char* current;
  } cases[] = {{nullptr, "Hand"},  {u"Hand", "Hand"}, {u"Select Text", "Select Text"},
               {u"Loupe", "Hand"}, {u"", "Hand"},     {u"select text", "Hand"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    AppFixture f;
    f.app.GetSettingsStore()->DeleteSection(u"Preferences\\General");
    if (c.stored)
      f.app.GetSettingsStore()->WriteString(u"Preferences\\General", u"CurrentTool", c.stored);
    app_test::RecordingTool select("Select Text"), loupe("Loupe");
    f.app.RegisterTool(&select);
    f.app.RegisterTool(&loupe);
    f.app.InitModules();
    f.frame.RunPosted();
    f.app.RestoreStartupTool();
    f.frame.RunPosted();
    ASSERT_NE(f.app.GetCurrentTool(), nullptr);
    EXPECT_EQ(f.app.GetCurrentTool()->GetName(), c.current);
    f.app.ReleaseModulesAndPlugins();
  }
}

std::vector<WPARAM> g_activated;

LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MDIACTIVATE) g_activated.push_back(wparam);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(AppOperations, DocumentsAreFoundActivatedAndReachedThroughTheFrame) {
  plat::test::UiSession ui;
  AppFixture f;
  g_activated.clear();
  HWND client = ui.CreateTopLevel(u"Client", ClientProc, {0, 0, 300, 300});
  HWND child = CreateWindowExW(0, FwDefaultWindowClass(), u"Doc", WS_CHILD | WS_VISIBLE, 0, 0, 100,
                               100, client, nullptr, nullptr, nullptr);
  app_test::FakeDocument one, two;
  one.core = reinterpret_cast<CPDF_Document*>(0x40);
  two.core = reinterpret_cast<CPDF_Document*>(0x80);
  CReader_PageView* page_view = reinterpret_cast<CReader_PageView*>(0x99);
  two.valid_page_view = page_view;

  EXPECT_EQ(f.app.ActivateDocument(&one), 0);  // not open
  f.app.AddDocument(&one);
  f.app.AddDocument(&two);
  EXPECT_EQ(f.app.FindDocumentByCoreDocument(two.core), &two);
  EXPECT_EQ(f.app.FindDocumentByCoreDocument(nullptr), nullptr);
  EXPECT_EQ(f.app.IsValidPageView(page_view), 1);
  EXPECT_EQ(f.app.IsValidPageView(nullptr), 0);

  f.frame.document_frame = child;
  EXPECT_EQ(f.app.ActivateDocument(&two), 1);
  EXPECT_EQ(f.app.GetActiveDocument(), &two);
  EXPECT_EQ(g_activated, std::vector<WPARAM>{reinterpret_cast<WPARAM>(child)});

  EXPECT_EQ(f.app.PostToDocumentFrames(&two, 5, 1), 0);
  EXPECT_EQ(f.app.PostToDocumentFrames(nullptr, 5, 1), 0);
  EXPECT_EQ(Trace(), Tags{"frames 5 posted"});
  DestroyWindow(client);
}

TEST(AppOperations, FrameValuesWithAndWithoutHosts) {
  plat::test::UiSession ui;
  AppFixture f;
  HWND main = ui.CreateTopLevel(u"Main", DefWindowProcW, {0, 0, 100, 100});
  HWND in_place = ui.CreateTopLevel(u"InPlace", DefWindowProcW, {0, 0, 100, 100});
  f.frame.main_window = main;
  EXPECT_EQ(f.app.GetFrameWindowHandle(), main);
  f.frame.in_place_window = in_place;
  EXPECT_EQ(f.app.GetFrameWindowHandle(), in_place);
  EXPECT_EQ(f.app.GetFrameWindowHandle2(), in_place);
  EXPECT_EQ(f.app.IsEmbedded(), 0);  // not an in-place document frame
  EXPECT_EQ(f.app.LogIn(0), 0);
  EXPECT_DOUBLE_EQ(f.app.CallTitleLookup("x"), -1.0);

  f.app.SetFrameHost(nullptr);
  f.app.SetAppHost(nullptr);
  EXPECT_EQ(f.app.GetFrameWindowHandle(), nullptr);
  EXPECT_EQ(f.app.LogIn(1), 0);
  EXPECT_EQ(f.app.SetMainFrameValue(3), 0);
  EXPECT_EQ(f.app.CreateNewDocument(), nullptr);
  EXPECT_EQ(f.app.GetScriptRuntime(), nullptr);
  EXPECT_EQ(f.app.OpenDocument(u"/a.pdf", 0, 0, u""), nullptr);

  LOGFONTW font;
  f.app.GetDefaultGUIFont(&font);
  EXPECT_NE(font.lfFaceName[0], 0);
  EXPECT_FALSE(f.app.GetClientName().IsEmpty());
  EXPECT_TRUE(f.app.GetEmptyName().IsEmpty());
  DestroyWindow(in_place);
  DestroyWindow(main);
}

}  // namespace

}  // namespace app_operations_test

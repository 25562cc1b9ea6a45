// The document operations that follow an open: new documents, page sizes,
// the document's scripts and actions through a recording action handler,
// the catalog's initial view over a recording view, the portfolio cover,
// and the preference defaults the opening relies on.
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/testing/app_test_text.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/ireader_pdfviewhost.h"
#include "app/objects/tests/open_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"

namespace pdfdoc_operations_test {

namespace {

using open_test::Data;
using open_test::OpenEnv;

int Open(CReader_PDFDoc& doc, const std::string& path) {
  const std::u16string wide(path.begin(), path.end());
  return doc.Open(wide.c_str(), 0);
}

// An open document of the application's list, known by its path.
class PathDocument : public IReader_Document {
 public:
  explicit PathDocument(const char16_t* path) : path_(path) {}
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = path_;
    return out;
  }

 private:
  CKL_WideString path_;
};

std::string InfoLine(const std::string& info, const std::string& key) {
  const size_t at = info.find(key + ":");
  if (at == std::string::npos) return "";
  const size_t end = info.find('\n', at);
  std::string value = info.substr(at + key.size() + 1, end - at - key.size() - 1);
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

TEST(PDFDocOperations, NewDocumentIsNumberedAgainstOpenPathsAndSavesCleanly) {
  if (!open_test::HaveTool("qpdf") || !open_test::HaveTool("pdfinfo"))
    GTEST_SKIP() << "qpdf or pdfinfo is missing";
  PathDocument first(u"Untitled");
  PathDocument second(u"untitled1");
  PathDocument ordinary(u"/home/user/Untitled2");
  OpenEnv env;
  env.f.app.AddDocument(&first);
  env.f.app.AddDocument(&second);
  env.f.app.AddDocument(&ordinary);
  CReader_PDFDoc doc;
  ASSERT_EQ(doc.CreateNew(), 1);
  EXPECT_EQ(doc.GetPageCount(), 1);
  EXPECT_EQ(doc.GetPageWidth(0), 612);
  EXPECT_EQ(doc.GetPageHeight(0), 792);
  const std::regex date("D:[0-9]{14}");
  EXPECT_TRUE(std::regex_match(
      std::string(doc.GetPDFDocument()->GetInfo()->GetString("CreationDate")), date));

  pdftest::TempDir dir;
  const std::string path = dir.Path("new.pdf");
  ASSERT_TRUE(pdftest::Save(doc.GetPDFDocument(), path));
  EXPECT_TRUE(pdftest::QpdfCheck(path));
  const std::string info = pdftest::Shell("pdfinfo " + pdftest::Quote(path));
  EXPECT_EQ(InfoLine(info, "Producer"), "Kelst OrvanePDF - Kelst Corporation");
  std::string login = pdftest::Shell("id -un");
  login.erase(login.find_last_not_of("\n") + 1);
  EXPECT_EQ(InfoLine(info, "Author"), login);
  EXPECT_EQ(InfoLine(info, "Title"), "Untitled2");
  EXPECT_EQ(InfoLine(info, "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(InfoLine(info, "Pages"), "1");
  env.f.app.RemoveDocument(&ordinary);
  env.f.app.RemoveDocument(&second);
  env.f.app.RemoveDocument(&first);
}

class SizeProvider : public CReader_DocSourceProvider {
 public:
  int32_t GetPageSize(CReader_Document*, int32_t, float* width, float* height) override {
    *width = 10.5f;
    *height = -3;
    return 1;
  }
};

TEST(PDFDocOperations, PageSizesTakeUserUnitRotationAndTheProvider) {
  OpenEnv env;
  auto doc = env.NewDoc();
  ASSERT_EQ(Open(*doc, Data("userunit.pdf")), 1);
  doc->HandOverToDocumentObject();
  EXPECT_EQ(doc->GetPageWidth(0), 1224);  // 612 x UserUnit 2
  EXPECT_EQ(doc->GetPageHeight(0), 1584);
  EXPECT_EQ(doc->GetPageWidth(1), 842);  // A4 turned a quarter
  EXPECT_EQ(doc->GetPageHeight(1), 595);
  EXPECT_EQ(doc->GetPageWidth(2), 0);  // no such page
  EXPECT_EQ(doc->GetPageHeight(-1), 0);
  SizeProvider provider;
  doc->SetSourceProvider(&provider);
  EXPECT_EQ(doc->GetPageWidth(0), 10.5f);  // the provider's answer, unchanged
  EXPECT_EQ(doc->GetPageHeight(0), -3);
}

// Records what the document asks of the action handler.
class RecordingActions : public IReader_ActionHandler {
 public:
  void Release() override {}
  int32_t DoAction(const CPDF_Action& action, CReader_Document*, CReader_DocView*,
                   int32_t skip_navigation) override {
    calls.push_back("do " + std::string(action.GetDict()->GetString("JS")) + " " +
                    std::to_string(skip_navigation));
    return 1;
  }
  int32_t RunDocJavaScript(const CPDF_Action& action, CKL_WideString name, CReader_Document*,
                           intptr_t) override {
    calls.push_back("js [" + app_test::Utf8(name) + "] " +
                    std::string(action.GetDict()->GetString("JS")));
    return 7;
  }
  int32_t DoBookmarkAction(const CPDF_Bookmark*, const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 0;
  }
  int32_t DoDocumentAction(const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 0;
  }
  int32_t DoScreenAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                         CReader_Annot*) override {
    return 0;
  }
  int32_t DoLinkAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return 0;
  }
  int32_t DoFieldAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                        CPDF_Field*, CReader_FieldEventData*) override {
    return 0;
  }
  int32_t RunFieldJavaScript(const CPDF_Action&, int32_t, CReader_Document*, CPDF_Field*,
                             CReader_FieldEventData*) override {
    return 0;
  }
  std::vector<std::string> calls;
};

// Records what the document asks of the view and its frame.
class RecordingView : public IReader_PDFViewHost {
 public:
  int32_t GetCurrentPageIndex() override { return 4; }
  void GoToPage(int32_t index, CPDF_Array* destination) override {
    calls.push_back("go to " + std::to_string(index) + (destination ? " with destination" : ""));
  }
  void SetDocHidesToolbar(int32_t flag) override {
    calls.push_back("doc hides toolbar " + std::to_string(flag));
  }
  void SetDocHidesMenuBar(int32_t flag) override {
    calls.push_back("doc hides menu bar " + std::to_string(flag));
  }
  void HideMainFrameToolbars() override { calls.push_back("hide toolbars"); }
  void HideMainFrameMenuBar() override { calls.push_back("hide menu bar"); }
  void CenterMainFrame() override { calls.push_back("center"); }
  void ShowNavigationPanel(const CKL_ByteString& name) override {
    calls.push_back("panel " + std::string(name));
  }
  void SetFullScreenRequested() override { calls.push_back("full screen requested"); }
  void PostCommand(uint32_t id) override { calls.push_back("post " + std::to_string(id)); }
  void SetLayoutPosition(int32_t position, bool first_page_right) override {
    calls.push_back("layout " + std::to_string(position) + (first_page_right ? " right" : ""));
  }
  std::vector<std::string> calls;
};

RecordingView* g_active_view = nullptr;

struct ActionEnv : OpenEnv {
  ActionEnv() {
    f.app.SetActionHandler(&actions);
    Reader_SetActiveViewProc([]() -> IReader_PDFViewHost* { return g_active_view; });
    g_active_view = &view;
  }
  ~ActionEnv() {
    g_active_view = nullptr;
    Reader_SetActiveViewProc(nullptr);
    f.app.SetActionHandler(nullptr);
  }
  RecordingActions actions;
  RecordingView view;
};

TEST(PDFDocOperations, DocumentScriptsRunInNameTreeOrder) {
  ActionEnv env;
  auto doc = env.NewDoc();
  ASSERT_EQ(Open(*doc, Data("scripts.pdf")), 1);
  doc->HandOverToDocumentObject();
  doc->RunDocumentScripts();
  EXPECT_EQ(env.actions.calls,
            (std::vector<std::string>{"js [a first] first();", "js [b second] second();",
                                      "js [c third] third();"}));
}

TEST(PDFDocOperations, OpenActionGoesToTheDestinationOrRunsTheAction) {
  struct Case {
    const char* file;
    int32_t flag;
    int32_t result;
    std::vector<std::string> view;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      {"scripts.pdf", 0, 1, {"go to 4 with destination"}, {}},
      {"scripts.pdf", 1, 1, {}, {}},
      {"openaction.pdf", 0, 1, {"go to 4"}, {"do opened(); 0"}},
      {"openaction.pdf", 1, 1, {}, {"do opened(); 1"}},
      {"plain.pdf", 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " flag " + std::to_string(c.flag));
    ActionEnv env;
    auto doc = env.NewDoc();
    ASSERT_EQ(Open(*doc, Data(c.file)), 1);
    doc->HandOverToDocumentObject();
    EXPECT_EQ(doc->RunOpenAction(c.flag), c.result);
    EXPECT_EQ(env.view.calls, c.view);
    EXPECT_EQ(env.actions.calls, c.actions);
  }
}

TEST(PDFDocOperations, DocumentActionsRunFromTheApplicationsDispatch) {
  ActionEnv env;
  auto doc = env.NewDoc();
  ASSERT_EQ(Open(*doc, Data("scripts.pdf")), 1);
  doc->HandOverToDocumentObject();
  EXPECT_EQ(doc->RunDocumentAction(19), 7);  // the handler's answer
  EXPECT_EQ(doc->RunDocumentAction(20), 7);
  EXPECT_EQ(doc->RunDocumentAction(2), 0);  // no such action
  EXPECT_EQ(env.actions.calls,
            (std::vector<std::string>{"js [] willPrint();", "js [] didPrint();"}));

  env.actions.calls.clear();
  CReader_PDFDoc::InstallDocumentActions();
  env.f.app.FireDocumentWillClose(doc->GetDocument());
  env.f.app.FireDocumentWillSave(doc->GetDocument(), 0);
  env.f.app.FireDocumentSaved(doc->GetDocument(), 0);
  doc->SetSkipWillClose(1);
  env.f.app.FireDocumentWillClose(doc->GetDocument());
  EXPECT_EQ(env.actions.calls, (std::vector<std::string>{"js [] willClose();", "js [] willSave();",
                                                         "js [] didSave();"}));
  env.f.app.SetDocumentActionHook(nullptr);

  env.f.app.SetActionHandler(nullptr);
  EXPECT_EQ(doc->RunDocumentAction(16), 0);  // no handler
}

class EmbeddedFrame : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsInPlaceDocFrame() override { return 1; }
};

TEST(PDFDocOperations, InitialViewFollowsTheCatalog) {
  struct Case {
    const char* name;
    // ViewerPreferences entries (true booleans or name values), none when
    // empty.
    std::vector<std::pair<const char*, const char*>> preferences;
    const char* page_mode;
    const char* page_layout;
    int32_t allow_hide;
    bool embedded;
    int32_t skip_page_mode;
    std::vector<std::string> calls;
    int32_t title;
  };
  using P = std::vector<std::pair<const char*, const char*>>;
  const P all = {{"HideToolbar", nullptr}, {"HideMenubar", nullptr},  {"HideWindowUI", nullptr},
                 {"FitWindow", nullptr},   {"CenterWindow", nullptr}, {"DisplayDocTitle", nullptr}};
  const Case cases[] = {
      {"controls hidden when allowed",
       all,
       nullptr,
       nullptr,
       1,
       false,
       0,
       {"doc hides toolbar 1", "hide toolbars", "doc hides menu bar 1", "hide menu bar", "center",
        "doc hides toolbar 0"},
       1},
      {"controls stay when not allowed",
       all,
       nullptr,
       nullptr,
       0,
       false,
       0,
       {"center", "doc hides toolbar 0"},
       1},
      {"outlines",
       {},
       "UseOutlines",
       nullptr,
       1,
       false,
       0,
       {"doc hides toolbar 0", "panel ShowHideBookmarks"},
       0},
      {"attachments",
       {},
       "UseAttachments",
       nullptr,
       1,
       false,
       0,
       {"doc hides toolbar 0", "panel ShowHideFileAttachment"},
       0},
      {"full screen with thumbnails",
       {{"NonFullScreenPageMode", "UseThumbs"}},
       "FullScreen",
       nullptr,
       1,
       false,
       0,
       {"doc hides toolbar 0", "panel ShowHideThumbnails", "full screen requested", "post 2219"},
       0},
      {"full screen embedded",
       {{"NonFullScreenPageMode", "UseThumbs"}},
       "FullScreen",
       nullptr,
       1,
       true,
       0,
       {"doc hides toolbar 0", "panel ShowHideThumbnails"},
       0},
      {"page mode skipped", all, "UseOC", "OneColumn", 0, false, 1, {"center"}, 1},
      {"single page",
       {},
       nullptr,
       "SinglePage",
       1,
       false,
       0,
       {"doc hides toolbar 0", "layout 0"},
       0},
      {"one column", {}, nullptr, "OneColumn", 1, false, 0, {"doc hides toolbar 0", "layout 1"}, 0},
      {"two column left",
       {},
       nullptr,
       "TwoColumnLeft",
       1,
       false,
       0,
       {"doc hides toolbar 0", "layout 3"},
       0},
      {"two column right",
       {},
       nullptr,
       "TwoColumnRight",
       1,
       false,
       0,
       {"doc hides toolbar 0", "layout 3 right"},
       0},
      {"two page left",
       {},
       nullptr,
       "TwoPageLeft",
       1,
       false,
       0,
       {"doc hides toolbar 0", "layout 2"},
       0},
      {"two page right",
       {},
       nullptr,
       "TwoPageRight",
       1,
       false,
       0,
       {"doc hides toolbar 0", "layout 2 right"},
       0},
      {"unknown layout", {}, "UseNone", "Diagonal", 1, false, 0, {"doc hides toolbar 0"}, 0},
  };
  const int32_t saved_allow = Reader_GetPreferences().AllowHideControls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEnv env;
    EmbeddedFrame embedded(&env.f.app);
    if (c.embedded) {
      embedded.in_place_window = reinterpret_cast<HWND>(0x1);
      env.f.app.SetFrameHost(&embedded);
    }
    Reader_GetPreferences().AllowHideControls = c.allow_hide;
    CReader_PDFDoc doc;
    ASSERT_EQ(doc.CreateNew(), 1);
    CPDF_Dictionary* root = doc.GetPDFDocument()->GetRoot();
    if (!c.preferences.empty()) {
      CPDF_Dictionary* preferences = CPDF_Dictionary::Create();
      for (const auto& [key, value] : c.preferences) {
        if (value)
          preferences->PutName(key, value);
        else
          preferences->PutBoolean(key, true);
      }
      root->Put("ViewerPreferences", preferences);
    }
    if (c.page_mode) root->PutName("PageMode", c.page_mode);
    if (c.page_layout) root->PutName("PageLayout", c.page_layout);
    RecordingView view;
    EXPECT_EQ(doc.ApplyInitialView(&view, c.skip_page_mode), 1);
    EXPECT_EQ(view.calls, c.calls);
    EXPECT_EQ(doc.GetDisplayDocTitle(), c.title);
    EXPECT_EQ(doc.ApplyInitialView(nullptr, 0), 0);
    env.f.app.SetFrameHost(&env.f.frame);
  }
  Reader_GetPreferences().AllowHideControls = saved_allow;
}

TEST(PDFDocOperations, ForeignPortfolioGetsTheCoverPage) {
  if (!open_test::HaveTool("pdfinfo") || !open_test::HaveTool("pdftotext"))
    GTEST_SKIP() << "pdfinfo or pdftotext is missing";
  pdftest::TempDir dir;
  struct Case {
    const char* file;
    int32_t foreign;
  };
  for (const Case& c :
       {Case{"portfolio.pdf", 1}, Case{"portfolio_own.pdf", 0}, Case{"plain.pdf", 0}}) {
    SCOPED_TRACE(c.file);
    OpenEnv env;
    auto doc = env.NewDoc();
    ASSERT_EQ(Open(*doc, Data(c.file)), 1);
    doc->HandOverToDocumentObject();
    const int32_t pages = doc->GetPageCount();
    EXPECT_EQ(doc->IsForeignPortfolio(), c.foreign);
    if (!c.foreign) continue;
    doc->InsertPortfolioCover();
    EXPECT_EQ(doc->GetPageCount(), pages);
    EXPECT_EQ(doc->GetDocument()->GetPageCount(), pages);
    EXPECT_EQ(doc->IsForeignPortfolio(), 0);
    const std::string path = dir.Path("cover.pdf");
    ASSERT_TRUE(pdftest::Save(doc->GetPDFDocument(), path));
    const std::string info = pdftest::Shell("pdfinfo -f 1 -l 1 " + pdftest::Quote(path));
    EXPECT_EQ(InfoLine(info, "Page    1 size"), "504 x 360 pts");
    EXPECT_EQ(InfoLine(info, "Producer"), "Kelst Reader - Kelst Corporation");
    EXPECT_EQ(pdftest::PageCount(path), pages);
    EXPECT_EQ(pdftest::PageText(path, 2), "Page 2");  // the rest kept
  }
}

// The preference record as the opening and the views read it: an empty
// settings store keeps every default.
class PreferenceDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    hives_ = plat::SettingsStore::CreateInMemory();
    plat::SettingsStore::SetCurrent(hives_.get());
    app_ = std::make_unique<FwApp>(u"Pagory");
    app_->SetRegistryKey(u"Tanvik");
  }
  void TearDown() override {
    app_.reset();
    plat::SettingsStore::SetCurrent(nullptr);
  }

  struct Row {
    const char* key;
    double value;
    double expected;
  };
  static std::vector<Row> Rows(const CReader_Preferences& p) {
    return {
        {"bFixedSnapShotDpi", double(p.bFixedSnapShotDpi), 0},
        {"nSnapShotDpi", double(p.nSnapShotDpi), 72},
        {"bPrintUseGraphics", double(p.bPrintUseGraphics), 0},
        {"bIsCheckTextLink", double(p.bIsCheckTextLink), 1},
        // The page window's word preference keeps the record's 0.
        {"nGetWord", double(p.nGetWord), 0},
        {"bShowStartPage", double(p.bShowStartPage), 0},
        {"bCertifiePlugins", double(p.bCertifiePlugins), 1},
        {"bShowTabCloseBtn", double(p.bShowTabCloseBtn), 0},
        {"nTabMaxWidth", double(p.nTabMaxWidth), 150},
        {"nMinMode", double(p.nMinMode), 0},
        {"bMenuExclusiveRow", double(p.bMenuExclusiveRow), 1},
        {"bAutoHideStauts", double(p.bAutoHideStauts), 0},
        {"bHandToolSelect", double(p.bHandToolSelect), 1},
        {"bDispGrid", double(p.bDispGrid), 0},
        {"bUseClearType", double(p.bUseClearType), 0},
        {"dbDefScale", p.dbDefScale, 1.0},
        {"nMarginSize", double(p.nMarginSize), 8},
        {"bCustomMargin", double(p.bCustomMargin), 0},
        {"nFacingCount", double(p.nFacingCount), 2},
        {"bCustomFacing", double(p.bCustomFacing), 0},
        {"bLogicalPage", double(p.bLogicalPage), 1},
        {"bActionChangeZoom", double(p.bActionChangeZoom), 0},
        {"nShowMode", double(p.nShowMode), 1},
        {"nZoomToMode", double(p.nZoomToMode), 3},
        {"bLastSession", double(p.bLastSession), 0},
        {"bUseHistoryOpening", double(p.bUseHistoryOpening), 0},
        {"nSaveMaxSize", double(p.nSaveMaxSize), 200},
        {"nRecentlyUseListSize", double(p.nRecentlyUseListSize), 4},
        {"nMsaaMode", double(p.nMsaaMode), 2},
        {"nMsaaPageCount", double(p.nMsaaPageCount), 50},
        {"bMultiInstance", double(p.bMultiInstance), 0},
        {"bPromptCloseTabs", double(p.bPromptCloseTabs), 1},
        {"bPromptClose", double(p.bPromptClose), 1},
        {"bAlertFullScreen", double(p.bAlertFullScreen), 1},
        {"AllowHideControls", double(p.AllowHideControls), 1},
        {"clrDocFore", double(p.clrDocFore), 0},
        {"clrDocBack", double(p.clrDocBack), 0xFFFFFF},
        {"bReplaceColor", double(p.bReplaceColor), 0},
        {"bTwoColor", double(p.bTwoColor), 1},
        {"bCustomColor", double(p.bCustomColor), 0},
        {"nUnit", double(p.nUnit), 1},
        {"nOpenFileMode", double(p.nOpenFileMode), 0},
        {"bReadmodeInBrowser", double(p.bReadmodeInBrowser), 0},
        {"bHideQuickSearchBar", double(p.bHideQuickSearchBar), 1},
        {"bDisabledQuickSearch", double(p.bDisabledQuickSearch), 1},
        {"clrFulScreenBackColor", double(p.clrFulScreenBackColor), 0},
        {"bFulScreenShowBookmark", double(p.bFulScreenShowBookmark), 0},
        {"bFulScreenShowScrollbar", double(p.bFulScreenShowScrollbar), 0},
        {"bFulScreenShowStatusBar", double(p.bFulScreenShowStatusBar), 0},
        {"bFulScreenShowTabBar", double(p.bFulScreenShowTabBar), 0},
        {"bFulScreenShowMenuBar", double(p.bFulScreenShowMenuBar), 0},
        {"bFulScreenShowExitBtn", double(p.bFulScreenShowExitBtn), 0},
        {"bFulScreenSinglePageMode", double(p.bFulScreenSinglePageMode), 1},
        {"bFulScreenShowHandDown", double(p.bFulScreenShowHandDown), 1},
        {"bFulScreenIgnoreTrans", double(p.bFulScreenIgnoreTrans), 0},
        {"bFulScreenNavCtrlDi", double(p.bFulScreenNavCtrlDi), 0},
        {"nChooseLan", double(p.nChooseLan), 0},
        {"bSafeMode", double(p.bSafeMode), 1},
        {"nTextSaveMode", double(p.nTextSaveMode), 0},
        {"nTextWidth", double(p.nTextWidth), 78},
        {"bTextKeepColumn", double(p.bTextKeepColumn), 1},
        {"bTextAutoRotate", double(p.bTextAutoRotate), 1},
        {"bTextAutoWidth", double(p.bTextAutoWidth), 1},
        {"FindInfo bTextAutoWidth", double(p.FindInfo.bMatchCase), 0},
        {"FindInfo bMatchWholeWord", double(p.FindInfo.bMatchWholeWord), 0},
        {"FindInfo bSearchDown", double(p.FindInfo.bSearchDown), 1},
        {"ReplaceInfo bTextAutoWidth", double(p.ReplaceInfo.bMatchCase), 0},
        {"ReplaceInfo bMatchWholeWord", double(p.ReplaceInfo.bMatchWholeWord), 0},
        {"ReplaceInfo bSearchDown", double(p.ReplaceInfo.bSearchDown), 1},
        {"bEnableJS", double(p.bEnableJS), 1},
        {"nAdvertiseId", double(p.nAdvertiseId), 0},
        {"bShowAD", double(p.bShowAD), 0},
        {"nFileSaveType", double(p.nFileSaveType), 0},
        {"nFileSaveWhat", double(p.nFileSaveWhat), 0},
        {"bSeparateMenubar", double(p.bSeparateMenubar), 1},
        {"bShowXFAWarn", double(p.bShowXFAWarn), 1},
        {"bShowWelcomeDlg", double(p.bShowWelcomeDlg), 0},
    };
  }

  std::unique_ptr<plat::SettingsStore> hives_;
  std::unique_ptr<FwApp> app_;
};

TEST_F(PreferenceDefaults, EmptyStoreKeepsEveryDefault) {
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.Load(&store, nullptr);
  for (const Row& row : Rows(prefs)) EXPECT_EQ(row.value, row.expected) << row.key;
  EXPECT_TRUE(prefs.csFileSavePLGEXT.IsEmpty());
  EXPECT_TRUE(prefs.csInitialOpenDir.IsEmpty());
}

TEST_F(PreferenceDefaults, OneStoredValueChangesOnlyItsField) {
  ASSERT_TRUE(hives_->Load(plat::SettingsRoot::kCurrentUser,
                           "[Software]\n[Software\\Tanvik]\n[Software\\Tanvik\\Pagory]\n"
                           "[Software\\Tanvik\\Pagory\\Preferences]\n"
                           "[Software\\Tanvik\\Pagory\\Preferences\\Display]\n"
                           "\"nZoomToMode\"=sz:\"5\"\n"));
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.Load(&store, nullptr);
  for (const Row& row : Rows(prefs)) {
    if (std::string(row.key) == "nZoomToMode")
      EXPECT_EQ(row.value, 5);
    else
      EXPECT_EQ(row.value, row.expected) << row.key;
  }
}

}  // namespace

}  // namespace pdfdoc_operations_test

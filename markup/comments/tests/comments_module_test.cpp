// The comments module: the module and its lookups, its construction and
// teardown, the comment services and routines, the comment hook and the
// visibility records.
#include <memory>
#include <string>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/reader_docstamps.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "gtest/gtest.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_support.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"
#include "pdf/document/cpdf_dictionary.h"
#include "widgets/cpwl_noteitem.h"

namespace comments_test {
namespace comments_module_test {

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

CReader_Module* MakeUndo(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}
CReader_Module* MakeBaseAnnot(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateBaseAnnotModule(instance, app);
}
CReader_Module* MakeComments(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateMarkupAnnotModule(instance, app);
}

// A frame host with a menu bar of six items and, in tabbed mode, a start
// menu of ten.
class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using app_test::FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return tabbed; }
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  CReader_Menu* GetStartMenu() override { return &start; }
  CReader_MenuBar bar;
  CReader_Menu start;
  int32_t tabbed = 0;
};

CReader_MenuItem* PlainItem(CReader_UIManager& ui, const std::string& name) {
  CReader_CommandDesc desc;
  desc.name = name.c_str();
  desc.caption = CKL_WideString::FromUTF8(name.c_str());
  return ui.NewMenuItem(desc, nullptr, 1);
}

class CommentsModuleTest : public ::testing::Test {
 protected:
  void Load(bool tabbed = false, bool comments = true) {
    for (int i = 0; i < 6; ++i)
      host.bar.AddItem(PlainItem(f.ui(), "bar" + std::to_string(i)), -1, 1);
    for (int i = 0; i < 10; ++i)
      host.start.AddItem(PlainItem(f.ui(), "tab" + std::to_string(i)), -1, 1);
    host.tabbed = tabbed;
    f.app.SetFrameHost(&host);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = MakeUndo;
    table[4] = MakeBaseAnnot;
    if (comments) table[21] = MakeComments;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    if (!comments) return;
    module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(&f.app, kMarkupAnnotModuleName);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    f.app.SetActiveDocument(nullptr);
    f.app.ReleaseModulesAndPlugins();
    f.app.SetFrameHost(&f.frame);
  }

  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  CReader_MarkupAnnotModule* module = nullptr;
};

TEST_F(CommentsModuleTest, LookupsAnswerTheServicesOfTheLoadedModule) {
  Load();
  EXPECT_EQ(Reader_GetMarkupAnnotModule(&f.app), static_cast<CReader_CommentServices*>(module));
  EXPECT_EQ(Reader_GetCommentsHost(&f.app), static_cast<IReader_CommentsHost*>(module));
  EXPECT_EQ(Reader_GetCommentListenerList(&f.app),
            static_cast<CReader_CommentListenerList*>(module->GetHook()));
  EXPECT_EQ(module->GetName(), "MarkupAnnot");
  // The hook is the router's group provider; both swatches came from the
  // pack.
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&f.app);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetAnnotGroupProvider(),
            static_cast<CReader_AnnotGroupProvider*>(module->GetHook()));
  EXPECT_NE(module->GetNoColorBitmap(0), nullptr);
  EXPECT_NE(module->GetNoColorBitmap(1), nullptr);
  EXPECT_NE(module->GetNoColorBitmap(0), module->GetNoColorBitmap(1));
}

// A module of that name but of another class is not the comments module.
class OtherModule : public CReader_Module {
 public:
  CKL_ByteString GetName() override { return kMarkupAnnotModuleName; }
  void Release() override { delete this; }
};

TEST(CommentsModuleLookup, AModuleOfAnotherClassAnswersNull) {
  app_test::AppFixture f;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[21] = [](HINSTANCE, CReader_App*) -> CReader_Module* { return new OtherModule; };
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  EXPECT_NE(Reader_FindModule(&f.app, kMarkupAnnotModuleName), nullptr);
  EXPECT_EQ(Reader_GetMarkupAnnotModule(&f.app), nullptr);
  EXPECT_EQ(Reader_GetCommentsHost(&f.app), nullptr);
  EXPECT_EQ(Reader_GetCommentListenerList(&f.app), nullptr);
  EXPECT_EQ(Reader_LoadCommentString(&f.app, 22604), u"Comments");
  f.app.ReleaseModulesAndPlugins();
}

TEST_F(CommentsModuleTest, CommentsMenuIsFoundOrMadeAtItsPosition) {
  Load(/*tabbed=*/true);
  CReader_MenuItem* comments = host.bar.GetItem(4);
  ASSERT_NE(comments, nullptr);
  EXPECT_EQ(comments->GetName(), "Comments");
  EXPECT_EQ(Utf8(comments->GetTitle()), "&Comments");
  ASSERT_NE(comments->GetSubMenu(), nullptr);
  ASSERT_EQ(comments->GetSubMenu()->GetItemCount(), 6);
  CReader_MenuItem* summarize = comments->GetSubMenu()->GetItem(3);
  EXPECT_EQ(summarize->GetName(), "Summarize Comments");
  EXPECT_EQ(Utf8(summarize->GetTitle()), "Summarize &Comments...");
  EXPECT_EQ(Utf8(summarize->GetTooltip()),
            "Help you directly obtain a synopsis of comments associated with the PDF");
  EXPECT_EQ(host.bar.GetItemCount(), 7);
  EXPECT_EQ(module->GetCommentsMenu(), static_cast<IReader_MenuItem*>(comments));
  CReader_MenuItem* management = host.start.GetItem(8);
  ASSERT_NE(management, nullptr);
  EXPECT_EQ(management->GetName(), "CommentsManagement");
  EXPECT_EQ(Utf8(management->GetTitle()), "Comments Mana&gement");
  EXPECT_EQ(host.start.GetItemCount(), 11);
  ASSERT_NE(management->GetSubMenu(), nullptr);
  ASSERT_EQ(management->GetSubMenu()->GetItemCount(), 6);
  EXPECT_EQ(management->GetSubMenu()->GetItem(3)->GetName(), "Summarize Comments");
}

// A summary needs the permission to copy content, or every permission
// above the two lowest bits; never for a dynamic XFA form.
TEST_F(CommentsModuleTest, SummarizeIsEnabledByTheDocumentsPermissions) {
  Load(false);
  CReader_MenuItem* comments = host.bar.FindItem("Comments", false);
  ASSERT_TRUE(comments && comments->GetSubMenu());
  CReader_MenuItem* summarize = comments->GetSubMenu()->FindItemByName("Summarize Comments");
  ASSERT_NE(summarize, nullptr);
  EXPECT_EQ(summarize->ComputeEnabled(), 0);  // no document
  struct PermissionsDocument : app_test::FakeDocument {
    uint32_t GetPermissions() override { return permissions; }
    uint32_t permissions = 0;
  } document;
  f.app.SetActiveDocument(&document);
  const struct {
    uint32_t permissions;
    int32_t xfa;
    int enabled;
  } cases[] = {{0, 0, 0},           {2, 0, 1},           {0xFFFFFFFCu, 0, 1},
               {0xFFFFFFF8u, 0, 0}, {0xFFFFFFFDu, 0, 1}, {2, 1, 0}};
  for (const auto& c : cases) {
    document.permissions = c.permissions;
    document.xfa_kind = c.xfa;
    EXPECT_EQ(summarize->ComputeEnabled(), c.enabled) << std::hex << c.permissions;
  }
  f.app.SetActiveDocument(nullptr);
}

// The entries after the summary issue's: a separator, the export
// sub-menu, import, summary, Hide All and Show All with their texts and
// accelerators; the same under "CommentsManagement" in tabbed mode.
TEST_F(CommentsModuleTest, CommentsMenuHoldsTheEntriesOfTheTable) {
  Load(/*tabbed=*/true);
  for (CReader_MenuItem* parent :
       {host.bar.FindItem("Comments", false), host.start.FindItemByName("CommentsManagement")}) {
    ASSERT_TRUE(parent && parent->GetSubMenu());
    CReader_Menu* menu = parent->GetSubMenu();
    ASSERT_EQ(menu->GetItemCount(), 6);
    EXPECT_TRUE(menu->GetItem(0)->IsSeparator());
    const struct {
      int index;
      const char* name;
      const char* caption;
      const char* tooltip;
    } rows[] = {
        {1, "Export Comments", "&Export Comments Data", ""},
        {2, "Import Comments", "Imp&ort Comments Data ...",
         "Import a FDF and open it directly with Kelst Reader"},
        {3, "Summarize Comments", "Summarize &Comments...",
         "Help you directly obtain a synopsis of comments associated with the PDF"},
        {4, "Hide All Comments", "Hide All Commen&ts", "Hide all comments in the document"},
        {5, "Show All Comments", "Show A&ll Comments", "Show all comments in the document"},
    };
    for (const auto& row : rows) {
      CReader_MenuItem* item = menu->GetItem(row.index);
      ASSERT_NE(item, nullptr) << row.name;
      EXPECT_EQ(item->GetName(), row.name);
      EXPECT_EQ(Utf8(item->GetTitle()), row.caption);
      EXPECT_EQ(Utf8(item->GetTooltip()), row.tooltip);
    }
    CReader_Menu* export_menu = menu->GetItem(1)->GetSubMenu();
    ASSERT_TRUE(export_menu);
    ASSERT_EQ(export_menu->GetItemCount(), 2);
    EXPECT_EQ(Utf8(export_menu->GetItem(0)->GetTitle()), "To &Form Data File (FDF) ...");
    EXPECT_EQ(Utf8(export_menu->GetItem(0)->GetTooltip()), "Export as a FDF");
    EXPECT_EQ(Utf8(export_menu->GetItem(1)->GetTitle()), "To &E-mail Address ...");
    EXPECT_EQ(Utf8(export_menu->GetItem(1)->GetTooltip()), "Export and send in an e-mail");
    const Reader_Accelerator hide = menu->GetItem(4)->GetAccelerator();
    const Reader_Accelerator show = menu->GetItem(5)->GetAccelerator();
    EXPECT_EQ(hide.ctrl, 1);
    EXPECT_EQ(hide.shift, 1);
    EXPECT_EQ(hide.key, '8');
    EXPECT_EQ(show.ctrl, 1);
    EXPECT_EQ(show.shift, 0);
    EXPECT_EQ(show.key, '8');
  }
}

// Import needs the modify-annotations bit, export it or the form bit;
// Hide All only while comments are shown, Show All only while hidden (a
// document without a record counts as hidden); nothing for a dynamic XFA
// form or without a document.
TEST_F(CommentsModuleTest, CommentsEntriesAreEnabledByTheDocument) {
  Load(false);
  CReader_Menu* menu = host.bar.FindItem("Comments", false)->GetSubMenu();
  CReader_MenuItem* import = menu->FindItemByName("Import Comments");
  CReader_MenuItem* to_fdf = menu->FindItemByName("Export To FDF", true);
  CReader_MenuItem* to_mail = menu->FindItemByName("Export To Email", true);
  CReader_MenuItem* hide = menu->FindItemByName("Hide All Comments");
  CReader_MenuItem* show = menu->FindItemByName("Show All Comments");
  ASSERT_TRUE(import && to_fdf && to_mail && hide && show);
  EXPECT_EQ(import->ComputeEnabled() + to_fdf->ComputeEnabled() + hide->ComputeEnabled() +
                show->ComputeEnabled(),
            0);  // no document
  struct PermissionsDocument : app_test::FakeDocument {
    uint32_t CheckPermission(uint32_t mask) override { return permissions & mask; }
    uint32_t permissions = 0;
  } document;
  f.app.SetActiveDocument(&document);
  const struct {
    uint32_t permissions;
    int32_t xfa;
    bool record;
    const char* enabled;  // import, to FDF, to mail, hide, show
  } cases[] = {
      {0x30, 0, true, "11110"}, {0x30, 1, true, "00000"},  {0x10, 0, true, "01110"},
      {0x00, 0, true, "00010"}, {0x20, 0, false, "11101"},
  };
  for (const auto& c : cases) {
    document.permissions = c.permissions;
    document.xfa_kind = c.xfa;
    if (c.record) {
      f.app.FireDocumentOpened(&document);
    } else {
      f.app.FireDocumentWillClose(&document);
    }
    std::string enabled;
    for (CReader_MenuItem* item : {import, to_fdf, to_mail, hide, show})
      enabled += std::to_string(item->ComputeEnabled());
    EXPECT_EQ(enabled, c.enabled) << std::hex << c.permissions << " " << c.xfa;
  }
  // Hide and Show run on the document's record.
  f.app.FireDocumentOpened(&document);
  EXPECT_EQ(hide->Execute(), 1);
  EXPECT_EQ(module->GetVisibilityMgr()->GetShowFlag(&document), 0);
  EXPECT_EQ(hide->ComputeEnabled(), 0);
  EXPECT_EQ(show->ComputeEnabled(), 1);
  EXPECT_EQ(show->Execute(), 1);
  EXPECT_EQ(module->GetVisibilityMgr()->GetShowFlag(&document), 1);
  f.app.FireDocumentWillClose(&document);
  f.app.SetActiveDocument(nullptr);
}

TEST_F(CommentsModuleTest, LanguageChangeRetitlesTheMenus) {
  app_test::LanguageDir languages;
  Load(/*tabbed=*/true);
  CReader_Toolbar* toolbar = module->GetToolbar("Comments");
  ASSERT_NE(toolbar, nullptr);
  languages.Activate(49016,
                     "<Item id=\"22604\" text=\"Kommentarleiste\"/>"
                     "<Item id=\"22580\" text=\"&amp;Kommentare\"/>"
                     "<Item id=\"22717\" text=\"Alle ausblenden\"/>"
                     "<Item id=\"22718\" text=\"Blendet alle aus\"/>"
                     "<Item id=\"22583\" text=\"Als FDF\"/>");
  f.app.FireUILanguageChanged();
  CReader_MenuItem* comments = host.bar.FindItem("Comments", false);
  EXPECT_EQ(Utf8(comments->GetTitle()), "&Kommentare");
  CReader_MenuItem* hide = comments->GetSubMenu()->FindItemByName("Hide All Comments");
  EXPECT_EQ(Utf8(hide->GetTitle()), "Alle ausblenden");
  EXPECT_EQ(Utf8(hide->GetTooltip()), "Blendet alle aus");
  EXPECT_EQ(Utf8(comments->GetSubMenu()->FindItemByName("Export To FDF", true)->GetTitle()),
            "Als FDF");
  CReader_MenuItem* tabbed = host.start.FindItemByName("CommentsManagement")
                                 ->GetSubMenu()
                                 ->FindItemByName("Hide All Comments");
  EXPECT_EQ(Utf8(tabbed->GetTitle()), "Alle ausblenden");
  EXPECT_EQ(Utf8(toolbar->GetTitle()), "Kommentarleiste");
}

TEST(CommentsModuleMenu, AnExistingItemIsNotMadeAgain) {
  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  for (const char* name : {"File", "Comments", "View"})
    host.bar.AddItem(PlainItem(f.ui(), name), -1, 1);
  f.app.SetFrameHost(&host);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[21] = MakeComments;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  EXPECT_EQ(host.bar.GetItemCount(), 3);
  EXPECT_EQ(host.bar.GetItem(1)->GetName(), "Comments");
  EXPECT_EQ(host.start.GetItemCount(), 0);  // not tabbed: no second menu
  f.app.ReleaseModulesAndPlugins();
  f.app.SetFrameHost(&f.frame);
}

TEST_F(CommentsModuleTest, TeardownTakesTheGroupProviderBack) {
  Load(false, /*comments=*/false);
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&f.app);
  ASSERT_NE(manager, nullptr);
  CReader_Module* comments = Reader_CreateMarkupAnnotModule(nullptr, &f.app);
  ASSERT_NE(comments, nullptr);
  EXPECT_NE(manager->GetAnnotGroupProvider(), nullptr);
  // The application forgets its listeners at shutdown before modules go;
  // a module released this early leaves them to the test.
  CReader_CommentVisibilityMgr* visibility =
      static_cast<CReader_MarkupAnnotModule*>(comments)->GetVisibilityMgr();
  ASSERT_NE(visibility, nullptr);
  f.app.UnregisterPageViewListener(visibility->GetPageViewListener());
  f.app.UnregisterAppEventHandler(visibility->GetAppEventHandler());
  f.app.UnregisterDocEventHandler(visibility->GetDocEventHandler());
  comments->Release();  // the comments module goes first; "BaseAnnot" stays
  EXPECT_EQ(manager->GetAnnotGroupProvider(), nullptr);
}

TEST_F(CommentsModuleTest, ToolbarsGetTheirCaptionsOnce) {
  Load();
  CReader_Toolbar* comments = module->GetToolbar("Comments");
  ASSERT_NE(comments, nullptr);
  EXPECT_EQ(Utf8(comments->GetTitle()), "Comments");
  comments->SetTitle(u"Changed");
  EXPECT_EQ(module->GetToolbar("Comments"), comments);
  EXPECT_EQ(Utf8(comments->GetTitle()), "Changed");  // an existing toolbar stays as it is
  CReader_Toolbar* drawing = module->GetToolbar("Drawing");
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(Utf8(drawing->GetTitle()), "Drawing");
  CReader_Toolbar* other = module->CreateToolbar("Other", 3);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Utf8(other->GetTitle()), "");
  EXPECT_EQ(module->CreateToolbar("Other", 3), nullptr);  // the name is taken
}

TEST_F(CommentsModuleTest, DefaultAuthorIsTheLoginName) {
  Load();
  CKL_WideString out = u"x";
  EXPECT_EQ(module->GetDefaultAuthor(out), Reader_LoginName());
  EXPECT_EQ(out, Reader_LoginName());
}

TEST(CommentRoutines, AnnotTypeNames) {
  app_test::AppFixture f;
  const struct {
    const char* subtype;
    const char* name;
  } cases[] = {
      {"Caret", "Insert Text"}, {"Text", "Note"}, {"Ink", "Pencil"},          {"Stamp", "Stamp"},
      {"Redact", "Redact"},     {"Foo", "Foo"},   {"StrikeOut", "Strikeout"},
  };
  for (const auto& c : cases) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Subtype", c.subtype);
    EXPECT_EQ(Utf8(Reader_GetAnnotTypeName(&f.app, dict)), c.name) << c.subtype;
    dict->Release();
  }
  EXPECT_EQ(Utf8(Reader_GetAnnotTypeName(&f.app, nullptr)), "");
}

TEST(CommentRoutines, LoadCommentStringPrefersTheLanguageFile) {
  app_test::LanguageDir languages;
  app_test::AppFixture f;
  EXPECT_EQ(Utf8(Reader_LoadCommentString(&f.app, 22604)), "Comments");
  EXPECT_EQ(Utf8(Reader_LoadCommentString(&f.app, 22599)), "Delete Reply ");
  EXPECT_EQ(Utf8(Reader_LoadCommentString(&f.app, 22501)), "");  // a menu, not a text
  languages.Activate(49016, "<Item id=\"22604\" text=\"Kommentare\"/>");
  EXPECT_EQ(Utf8(Reader_LoadCommentString(&f.app, 22604)), "Kommentare");
  EXPECT_EQ(Utf8(Reader_LoadCommentString(&f.app, 22712)), "Drawing");
  EXPECT_EQ(Utf8(Reader_LoadCommentString(nullptr, 22604)), "");
}

TEST(CommentRoutines, NotInMagnifyTool) {
  app_test::AppFixture f;
  EXPECT_TRUE(Reader_NotInMagnifyTool(&f.app));
  EXPECT_TRUE(Reader_NotInMagnifyTool(nullptr));
  for (const char* name : {"Loupe Tool", "Magnifier Tool", "Hand"}) {
    app_test::RecordingTool tool(name);
    Reader_SetCurrentToolPointer(&tool);
    EXPECT_EQ(Reader_NotInMagnifyTool(&f.app), std::string(name) == "Hand") << name;
    Reader_SetCurrentToolPointer(nullptr);
  }
}

}  // namespace comments_module_test
}  // namespace comments_test

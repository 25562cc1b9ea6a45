// The comments module: the module and its lookups, its construction and
// teardown, the comment services and routines, the comment hook and the
// visibility records.
#include <memory>
#include <string>

#include "annot/comments/hook/creader_commenthook.h"
#include "annot/comments/module/creader_markupannotmodule.h"
#include "annot/comments/services/reader_commentservices.h"
#include "annot/comments/visibility/creader_commentvisibilitymgr.h"
#include "annot/framework/annots/creader_annothandlermgr.h"
#include "annot/framework/modules/creader_baseannotmodule.h"
#include "annot/framework/modules/reader_modulelookup.h"
#include "annot/framework/undo/creader_undomodule.h"
#include "annot/markup/comments/ireader_markupannotmodule.h"
#include "annot/markup/creader_markuppopup.h"
#include "annot/markup/tests/markup_test_support.h"
#include "app/objects/document/reader_docstamps.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "gtest/gtest.h"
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

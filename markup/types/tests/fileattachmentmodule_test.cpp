// The "FileAttachmentAnnot" module over the five-page document of the
// select-text tests: what its construction registers and builds in the
// classic and tabbed layouts, the texts after the menus-built notice, the
// attachment tool's placement, defaults, rotation and refusals, the
// handler's tool, menu and double-click rules, the move step, and the
// removal of the opened-attachments folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/reader_docstamps.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "base/ckl_datetime.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_file.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/types/attachment/creader_attachfiletool.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmenticonpage.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/attachment/creader_fileattachmenthandler.h"
#include "markup/types/attachment/creader_fileattachmentmodule.h"
#include "markup/types/attachment/creader_fileattachmenttool.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/tests/attachments_panel_host.h"
#include "markup/types/tests/textmarkup_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/shell_session.h"
#include "platform/win/win_input.h"

namespace fileattachmentmodule_test {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

// The comments module of the tests: the recording fake with a "Comments"
// menu on the menu bar, a listener list, the "Comments" and "Edit" tabs,
// and the annotations it was asked to keep shown.
class CommentsWithMenu : public markup_test::FakeCommentsModule,
                         public CReader_CommentListenerList {
 public:
  IReader_MenuItem* GetCommentsMenu() override { return menu; }
  CReader_CommentListenerList* GetListenerList() override { return this; }
  int32_t AddListener(CReader_CommentListener* listener) override {
    if (!listener) return 0;
    listeners.push_back(listener);
    return 1;
  }
  void RemoveListener(CReader_CommentListener* listener) override {
    std::erase(listeners, listener);
  }
  void ExemptFromHideAll(CReader_Annot* annot) override { shown.push_back(annot); }

  CReader_MenuItem* menu = nullptr;
  std::vector<CReader_CommentListener*> listeners;
  std::vector<CReader_Annot*> shown;
  static CommentsWithMenu* made;
};
CommentsWithMenu* CommentsWithMenu::made = nullptr;

CReader_Module* MakeComments(HINSTANCE, CReader_App* app) {
  auto* module = new CommentsWithMenu;
  CommentsWithMenu::made = module;
  CReader_UIManager* ui = app->GetUIManager();
  CReader_CommandDesc desc;
  desc.name = "Comments";
  desc.caption = u"&Comments";
  module->menu = ui->NewMenuItem(desc, ui->NewMenu(), 1);
  if (CReader_MenuBar* bar = ui->GetMenuBar())
    if (!bar->AddItem(module->menu, -1, 1)) delete module->menu;
  // The tabs the module's buttons join; "Edit" holds the buttons before
  // its fourteenth place.
  ui->CreateToolbar("Comments", u"Comments", nullptr, 1);
  if (CReader_Toolbar* edit = ui->CreateToolbar("Edit", u"Edit", nullptr, 1)) {
    static CKL_Bitmap* picture = [] {
      auto* bitmap = new CKL_Bitmap;
      if (!bitmap->Create(24, 24, KL_DIB_Argb)) return static_cast<CKL_Bitmap*>(nullptr);
      return bitmap;
    }();
    for (int i = 0; i < 16; ++i) {
      CReader_ToolButtonDesc button;
      button.name = CKL_ByteString(("Edit " + std::to_string(i)).c_str());
      button.normal_icon = picture;
      button.large_icon = picture;
      edit->AddButton(&button, -1);
    }
  }
  return module;
}

CReader_Module* MakeNoComments(HINSTANCE, CReader_App*) { return nullptr; }

// The file dialog's icons come from the process's system image lists,
// made once on first use; made before the session, it does not count them
// as its own.
struct SystemImageLists {
  SystemImageLists() {
    SHFILEINFOW info{};
    for (UINT size : {SHGFI_SMALLICON, 0u})
      SHGetFileInfoW(u"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | size);
  }
};

// A private home first, so the folder of opened attachments is the test's
// own and no other reader of the same user shares it.
class Reader : plat::test::PrivateHome, SystemImageLists, public select_tool_test::Pages {
 public:
  explicit Reader(bool tabbed = false, bool comments = true) {
    if (!ok()) return;
    menu_host.tabbed = tabbed;
    for (const char* name : {"File", "Edit", "View"}) {
      CReader_CommandDesc desc;
      desc.name = name;
      desc.caption = CKL_WideString::FromUTF8(name);
      if (CReader_MenuItem* item =
              f.app.GetUIManager()->NewMenuItem(desc, f.app.GetUIManager()->NewMenu(), 1))
        menu_host.bar.AddItem(item, -1, 1);
    }
    f.app.SetFrameHost(&menu_host);
    Reader_SetApp(&f.app);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[0] = Reader_CreateSystemHandleModule;
    table[1] = Reader_CreatePropertyBoxModule;
    table[2] = Reader_CreateUndoModule;
    table[4] = Reader_CreateBaseAnnotModule;
    table[21] = comments ? MakeComments : MakeNoComments;
    table[22] = Reader_CreateFileAttachmentModule;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    f.app.AddDocument(&document);
    f.app.SetActiveDocument(&document);
  }
  ~Reader() { Close(); }

  // Ends the program's modules as the program does at exit.
  void Close() {
    if (!ok() || closed_) return;
    closed_ = true;
    if (pane_) {
      if (CReader_FileAttachmentModule* attachments = module())
        attachments->GetAttachmentsPanel()->RemovePanelView(document.GetPDFDocument(), pane_);
      ::DestroyWindow(pane_);
      pane_ = nullptr;
    }
    document.ClearSelection(0);
    Reader_SetCurrentToolPointer(nullptr);
    f.app.SetActiveDocument(nullptr);
    for (int32_t page = 0; page < document.GetPageCount(); ++page) {
      CReader_Page* object = document.GetPage(page);
      while (object && object->CountAnnots() > 0)
        if (!object->RemoveAnnot(object->GetAnnot(0))) break;
    }
    f.app.RemoveDocument(&document);
    f.app.ReleaseModulesAndPlugins();
    f.app.SetFrameHost(&f.frame);
    KitToolbarImages::ReleaseShared();
    Reader_SetApp(nullptr);
    CommentsWithMenu::made = nullptr;
  }

  CReader_FileAttachmentModule* module() { return Reader_FindFileAttachmentModule(&f.app); }
  CReader_FileAttachmentTool* tool() { return module() ? module()->GetTool() : nullptr; }
  CReader_FileAttachmentHandler* handler() { return module() ? module()->GetHandler() : nullptr; }
  CReader_Menu* Menu(const char* name) {
    CReader_MenuItem* item = menu_host.bar.FindItem(name, false);
    return item ? item->GetSubMenu() : nullptr;
  }
  CReader_Toolbar* Toolbar(const char* name) {
    return f.app.GetUIManager()->FindToolbar(name, nullptr);
  }
  void Use(const char* name) {
    if (CReader_Tool* chosen = f.app.FindRegisteredTool(name)) menu_host.SwitchTool(chosen, 0);
  }
  std::string MakeFile(const std::string& name, const std::string& data) {
    const std::string path = session.SessionFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
  // The next file dialog chooses path; an empty path cancels it.
  void Answer(const std::string& path) {
    if (path.empty()) {
      plat::test::AnswerFileDialog(session, {});
      return;
    }
    const CKL_WideString wide =
        CKL_WideString::FromUTF8(path.data(), static_cast<int>(path.size()));
    plat::test::AnswerFileDialog(session, {std::u16string(static_cast<const char16_t*>(wide))});
  }
  // A click of the tool at page 0's point (x, y), answering the file
  // dialog with a file of that name; the annotation made, or null.
  CReader_FileAttachmentAnnot* Pin(float x, float y, const std::string& name = "DATA.txt") {
    Answer(MakeFile(name, "pinned bytes"));
    int32_t device_x = 0, device_y = 0;
    view(0)->PageToDevice(x, y, &device_x, &device_y);
    const POINT point{device_x, device_y};
    const int32_t before = document.GetPage(0)->CountAnnots();
    tool()->OnLButtonDown(view(0), MK_LBUTTON, &point);
    tool()->OnLButtonUp(view(0), 0, &point);
    return Newest(before);
  }
  CReader_FileAttachmentAnnot* Newest(int32_t before) {
    CReader_Page* page = document.GetPage(0);
    for (int32_t i = page->CountAnnots() - 1; i >= before; --i)
      if (auto* annot = dynamic_cast<CReader_FileAttachmentAnnot*>(page->GetAnnot(i))) return annot;
    return nullptr;
  }
  CReader_UndoManager* undo() { return Reader_GetUndoManager(&f.app); }
  // The Undo item's text for the document.
  std::string UndoText() { return undo() ? Utf8(undo()->GetUndoMenuText(&document)) : ""; }
  // The folder of opened attachments as a POSIX path.
  fs::path OpenedFolder() {
    std::string path = Utf8(CReader_FileAttachmentModule::GetOpenedFolder());
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
  }

  // The document's attachments list, made, made active and filled.
  CReader_ListPanelView* ShowPanel() {
    CReader_AttachmentsPanel* panel = module() ? module()->GetAttachmentsPanel() : nullptr;
    if (!panel || pane_) return nullptr;
    pane_ = session.CreateTopLevel(u"Pane", DefWindowProcW, RECT{0, 0, 900, 300});
    auto* view = static_cast<CReader_ListPanelView*>(
        panel->CreatePanelView(document.GetPDFDocument(), pane_));
    panel->ActivatePanelView(document.GetPDFDocument(), pane_);
    if (view) view->Refresh();
    return view;
  }
  // The Location cells of the list, in row order.
  static std::vector<std::string> Places(CReader_ListPanelView* view) {
    std::vector<std::string> out;
    for (int32_t i = 0; view && i < view->GetRowCount(); ++i)
      out.push_back(Utf8(view->GetRow(i)->GetCell(4)));
    return out;
  }

  textmarkup_test::MenuFrameHost menu_host{&f.app};

 private:
  bool closed_ = false;
  HWND pane_ = nullptr;
};

std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key) {
  std::vector<float> out;
  CPDF_Array* array = dict ? dict->GetArray(key) : nullptr;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) out.push_back(array->GetNumber(i));
  return out;
}

std::vector<std::string> ButtonNames(CReader_Toolbar* toolbar) {
  std::vector<std::string> out;
  for (int32_t i = 0; toolbar && i < toolbar->GetButtonCount(); ++i)
    out.push_back(std::string(toolbar->GetButton(i)->GetName()));
  return out;
}

int32_t Width(CKL_DIBSource* bitmap) { return bitmap ? bitmap->GetWidth() : 0; }

// -- The module ------------------------------------------------------------------

TEST(FileAttachmentModule, ConstructionRegistersTheHandlerToolsPagePanelAndListeners) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentModule* module = r.module();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(r.f.app.FindRegisteredTool("FileAttachmentAnnot Tool"), module->GetTool());
  EXPECT_EQ(r.f.app.FindRegisteredTool("Attach a File Tool"), module->GetAttachFileTool());
  CReader_PropertyBox* box = Reader_GetPropertyBox(&r.f.app);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FindPage(u"Icon Setting"), module->GetIconPage());
  EXPECT_NE(r.f.app.GetToolCommandId("ShowHideFileAttachment"), 0);
  ASSERT_NE(module->GetAttachmentsPanel(), nullptr);
  EXPECT_EQ(module->GetAttachmentsPanel()->GetNotify(), module->GetAttachmentsNotify());
  EXPECT_EQ(module->GetAttachmentsPanel()->GetDocListener(), module->GetDocListener());
  EXPECT_EQ(Reader_GetAttachmentsNotify(&r.f.app), module->GetAttachmentsNotify());
  ASSERT_NE(module->GetHolder(), nullptr);
  EXPECT_EQ(*module->GetHolder(), module->GetAttachmentsNotify());
  ASSERT_NE(CommentsWithMenu::made, nullptr);
  EXPECT_EQ(CommentsWithMenu::made->listeners.size(), 1u);

  // The handler is the one the page asks for "FileAttachment" objects,
  // and it leaves the holder in their user word.
  CReader_FileAttachmentAnnot* pinned = r.Pin(300, 400);
  ASSERT_NE(pinned, nullptr);
  EXPECT_EQ(pinned->GetUserWord(), reinterpret_cast<intptr_t>(module->GetHolder()));

  // The items: appended to "Comments" and "Edit", each making its tool
  // current, posted.
  CReader_MenuItem* comments = r.Menu("Comments")->FindItemByName("File Attachment");
  CReader_MenuItem* edit = r.Menu("Edit")->FindItemByName("AddFileAttachment");
  ASSERT_NE(comments, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Utf8(comments->GetTitle()), "Attach a File");
  EXPECT_EQ(Utf8(edit->GetTitle()), "Attach a File");
  EXPECT_EQ(Utf8(edit->GetTooltip()), "Click to attach a file to the document");
  EXPECT_EQ(comments->ComputeEnabled(), 1);
  EXPECT_EQ(comments->ComputeMarked(), 0);
  const size_t posted = r.menu_host.posted.size();
  comments->Execute();
  ASSERT_EQ(r.menu_host.posted.size(), posted + 1);
  EXPECT_EQ(r.menu_host.posted.back().first, module->GetTool());
  r.menu_host.RunPosted();
  EXPECT_EQ(comments->ComputeMarked(), 1);
  EXPECT_EQ(edit->ComputeMarked(), 0);
  // Without an active document nothing is offered.
  r.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(comments->ComputeEnabled(), 0);
  EXPECT_EQ(edit->ComputeEnabled(), 0);
}

TEST(FileAttachmentModule, ImagesAndTabButtonsFollowTheToolbarLayout) {
  struct Case {
    bool tabbed;
    int32_t item_width;
    std::vector<std::string> comments_tab;
    bool edit_buttons;
  } cases[] = {
      {false, 24, {}, false},
      {true, 32, {"File Attachment Separator", "File Attachment"}, true},
  };
  for (const Case& c : cases) {
    Reader r(c.tabbed);
    ASSERT_TRUE(r.ok());
    SCOPED_TRACE(c.tabbed ? "tabbed" : "classic");
    EXPECT_EQ(Width(r.Menu("Comments")->FindItemByName("File Attachment")->GetBitmap()),
              c.item_width);
    EXPECT_EQ(Width(r.Menu("Edit")->FindItemByName("AddFileAttachment")->GetBitmap()),
              c.item_width);
    EXPECT_EQ(ButtonNames(r.Toolbar("Comments")), c.comments_tab);
    const std::vector<std::string> edit = ButtonNames(r.Toolbar("Edit"));
    if (!c.edit_buttons) {
      EXPECT_EQ(edit.size(), 16u);
      continue;
    }
    ASSERT_EQ(edit.size(), 18u);
    EXPECT_EQ(edit[14], "AddFileAttachment Separator");
    EXPECT_EQ(edit[15], "AddFileAttachment");
    CReader_ToolButton* button = r.Toolbar("Edit")->FindButtonByName("AddFileAttachment");
    EXPECT_EQ(Utf8(button->GetLabel()), "Attach a &file...");
  }
}

TEST(FileAttachmentModule, TheMenusBuiltNoticeSetsTheItemAndButtonTexts) {
  Reader r(true);
  ASSERT_TRUE(r.ok());
  r.f.app.FireUILanguageChanged();
  CReader_MenuItem* comments = r.Menu("Comments")->FindItemByName("File Attachment");
  CReader_MenuItem* edit = r.Menu("Edit")->FindItemByName("AddFileAttachment");
  EXPECT_EQ(Utf8(comments->GetTitle()), "&Attach a File on Page");
  EXPECT_EQ(Utf8(comments->GetTooltip()),
            "Click the page to pin a file attachment to that place on the page");
  EXPECT_EQ(Utf8(edit->GetTitle()), "Attach a &file...");
  CReader_ToolButton* button = r.Toolbar("Comments")->FindButtonByName("File Attachment");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Utf8(button->GetLabel()), "&Attach a File on Page");
}

TEST(FileAttachmentModule, WithoutTheCommentsModuleOnlyTheEditItemAndTheToolsAreMade) {
  Reader r(false, false);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Menu("Comments"), nullptr);
  EXPECT_NE(r.Menu("Edit")->FindItemByName("AddFileAttachment"), nullptr);
  EXPECT_NE(r.tool(), nullptr);
  EXPECT_NE(r.f.app.FindRegisteredTool("Attach a File Tool"), nullptr);
  EXPECT_NE(r.Pin(100, 100), nullptr);
}

// The comments module's report of an attachment it made reaches the panel.
TEST(FileAttachmentModule, TheCommentsListenerAddsTheAttachmentsRow) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(200, 200);
  ASSERT_NE(annot, nullptr);
  CReader_ListPanelView* view = r.ShowPanel();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Reader::Places(view), std::vector<std::string>{"Page 1"});
  ASSERT_EQ(CommentsWithMenu::made->listeners.size(), 1u);
  CommentsWithMenu::made->listeners[0]->OnAttachmentCreated(annot);
  EXPECT_EQ(view->GetRowCount(), 2);
}

// -- The attachment tool -----------------------------------------------------------

TEST(AttachmentIconRect, TheSquareIsCentredOrHangsAndStaysInsideThePageBox) {
  const CKL_FloatRect box(0, 612, 0, 792);
  struct Case {
    float x, y;
    bool moved;
    CKL_FloatRect want;
  } cases[] = {
      {300, 400, false, {288, 312, 388, 412}}, {300, 400, true, {300, 324, 376, 400}},
      {3, 400, false, {0, 24, 388, 412}},      {609, 400, false, {588, 612, 388, 412}},
      {300, 790, false, {288, 312, 768, 792}}, {300, 5, false, {288, 312, 0, 24}},
      {600, 10, true, {588, 612, 0, 24}},      {1, 791, false, {0, 24, 768, 792}},
  };
  for (const Case& c : cases) {
    const CKL_FloatRect got = Reader_AttachmentIconRect(c.x, c.y, c.moved, box);
    EXPECT_EQ(std::vector<float>({got.left, got.right, got.bottom, got.top}),
              std::vector<float>({c.want.left, c.want.right, c.want.bottom, c.want.top}))
        << c.x << "," << c.y << (c.moved ? " moved" : "");
  }
}

TEST(FileAttachmentTool, AClickNearAnEdgeOrADragPlacesThe24UnitSquareInsideThePage) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* edge = r.Pin(605, 4);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(Numbers(edge->GetAnnotDict(), "Rect"), (std::vector<float>{588, 0, 612, 24}));

  // Press at (100, 700), drag and release elsewhere: the square hangs from
  // the press point.
  r.Answer(r.MakeFile("drag.txt", "x"));
  int32_t x = 0, y = 0, x2 = 0, y2 = 0;
  r.view(0)->PageToDevice(100, 700, &x, &y);
  r.view(0)->PageToDevice(160, 650, &x2, &y2);
  const POINT press{x, y}, release{x2, y2};
  const int32_t before = r.document.GetPage(0)->CountAnnots();
  EXPECT_EQ(r.tool()->OnLButtonDown(r.view(0), MK_LBUTTON, &press), 1);
  EXPECT_EQ(r.tool()->OnMouseMove(r.view(0), MK_LBUTTON, &release), 1);
  EXPECT_NE(r.tool()->GetLoadedCursor(), nullptr);
  EXPECT_EQ(r.tool()->GetTrackRect().right - r.tool()->GetTrackRect().left, x2 - x);
  EXPECT_EQ(r.tool()->OnLButtonUp(r.view(0), 0, &release), 1);
  EXPECT_FALSE(r.tool()->IsPressed());
  CReader_FileAttachmentAnnot* dragged = r.Newest(before);
  ASSERT_NE(dragged, nullptr);
  EXPECT_EQ(Numbers(dragged->GetAnnotDict(), "Rect"), (std::vector<float>{100, 676, 124, 700}));

  // A press outside the page is not the tool's.
  const POINT outside{650, 10};
  EXPECT_EQ(r.tool()->OnLButtonDown(r.view(0), MK_LBUTTON, &outside), 0);
  EXPECT_FALSE(r.tool()->IsPressed());
}

TEST(FileAttachmentTool, EmptySettingsGiveTheDefaultsAndTheAnnotationGetsItsParts) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  EXPECT_EQ(std::string(dict->GetString("Type")), "Annot");
  EXPECT_EQ(dict->GetInteger("F"), 24);
  EXPECT_EQ(Utf8(dict->GetWideText("T")), Utf8(Reader_LoginName()));
  EXPECT_EQ(Utf8(dict->GetWideText("Subj")), "File Attachment");
  EXPECT_EQ(Utf8(dict->GetWideText("Contents")), "DATA.txt");
  EXPECT_EQ(std::string(dict->GetString("Name")), "PushPin");
  EXPECT_EQ(Numbers(dict, "C"), (std::vector<float>{1, 0, 0}));
  int32_t opacity = 0;
  EXPECT_TRUE(annot->GetOpacity(opacity));
  EXPECT_EQ(opacity, 100);
  EXPECT_TRUE(dict->HasKey("CreationDate"));
  EXPECT_TRUE(dict->GetDict("AP") != nullptr);
  // "FS" is a reference to the file specification with the file's bytes.
  CPDF_Object* fs_value = dict->GetRawValue("FS");
  ASSERT_NE(fs_value, nullptr);
  EXPECT_TRUE(fs_value->IsReference());
  CReader_EmbeddedFileSpec spec(dict->GetDict("FS"));
  EXPECT_EQ(Utf8(spec.GetFileName()), "DATA.txt");
  CReader_EmbeddedFileParams params;
  spec.GetParams(params);
  EXPECT_EQ(params.size, 12);
  // Selected, focused, with its popup, its undo step and kept shown.
  EXPECT_EQ(r.document.GetFocusAnnot(), annot);
  EXPECT_TRUE(annot->IsSelected());
  ASSERT_NE(dict->GetDict("Popup"), nullptr);
  EXPECT_NE(r.document.GetPage(0)->FindAnnotByDict(dict->GetDict("Popup")), nullptr);
  ASSERT_NE(r.undo(), nullptr);
  EXPECT_EQ(r.UndoText(), "&Undo Create 'File Attachment'");
  EXPECT_EQ(CommentsWithMenu::made->shown, std::vector<CReader_Annot*>{annot});

  // Undo takes the annotation and its popup away.
  const int32_t count = r.document.GetPage(0)->CountAnnots();
  r.undo()->Undo(&r.document);
  EXPECT_EQ(r.document.GetPage(0)->CountAnnots(), count - 2);
}

TEST(FileAttachmentTool, StoredDefaultsAreUsed) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_SettingsStore* store = r.f.app.GetSettingsStore();
  const char16_t* section = u"Annotation\\FileAttachment";
  store->WriteString(section, u"Author", u"Reviewer");
  store->WriteString(section, u"Name", u"Tag");
  store->WriteInt(section, u"Color", 0x00FF00);
  store->WriteInt(section, u"Opacity", 40);
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  EXPECT_EQ(Utf8(dict->GetWideText("T")), "Reviewer");
  EXPECT_EQ(std::string(dict->GetString("Name")), "Tag");
  EXPECT_EQ(Numbers(dict, "C"), (std::vector<float>{0, 1, 0}));
  // The square stays 24 units whatever the icon.
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{288, 388, 312, 412}));
}

TEST(FileAttachmentTool, RotationIsThePagesRotatePlus90PerViewTurn) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.document.GetPage(0)->GetPageDict()->PutInteger("Rotate", 90);
  r.window->rotation = 1;
  r.Answer(r.MakeFile("turned.txt", "t"));
  ASSERT_TRUE(r.tool()->CreateAttachmentAnnot(r.view(0), 300, 400, false));
  CReader_FileAttachmentAnnot* annot = r.Newest(0);
  ASSERT_NE(annot, nullptr);
  EXPECT_EQ(annot->GetAnnotDict()->GetInteger("Rotate"), 180);
}

TEST(FileAttachmentTool, ACancelledChoiceMakesNoAnnotationAndLeavesTheEmptyObjects) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CPDF_Document* core = r.document.GetPDFDocument();
  const KL_UINT32 last = core->GetObjectTable()->GetLastObjNum();
  r.Answer("");
  EXPECT_FALSE(r.tool()->CreateAttachmentAnnot(r.view(0), 300, 400, false));
  EXPECT_EQ(r.document.GetPage(0)->CountAnnots(), 0);
  // The stream and the file specification prepared for the file.
  EXPECT_EQ(core->GetObjectTable()->GetLastObjNum(), last + 2);
  EXPECT_EQ(r.undo()->CanUndo(&r.document), 0);
}

TEST(FileAttachmentTool, EnabledAndSelectionRules) {
  Reader r;
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.tool()->IsEnabled(), 1);
  r.owner.bits = ~0x20u;
  EXPECT_EQ(r.tool()->IsEnabled(), 0);
  EXPECT_EQ(r.module()->GetAttachFileTool()->IsEnabled(), 1);
  r.owner.bits = ~0x08u;
  EXPECT_EQ(r.module()->GetAttachFileTool()->IsEnabled(), 0);
  r.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(r.tool()->IsEnabled(), 1);
  EXPECT_EQ(r.module()->GetAttachFileTool()->IsEnabled(), 1);
  EXPECT_EQ(r.tool()->GetSelectionHandler(), r.f.app.FindSelectionHandler("Annotation"));
  EXPECT_EQ(r.tool()->GetInputHandler(), r.f.app.FindInputHandler("Annotation"));
}

TEST(AttachFileTool, ActivationAttachesToTheDocumentAfter100MsAndHandsBackToHand) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Answer(r.MakeFile("DATA2.bin.txt", "document bytes"));
  r.Use("Attach a File Tool");
  EXPECT_TRUE(r.module()->GetAttachFileTool()->IsStarted());
  r.session.Advance(50);
  CReader_EmbeddedFiles files(r.document.GetPDFDocument());
  CKL_ArrayTemplate<CPDF_Object*> values;
  EXPECT_FALSE(files.ListValues(values));
  r.session.Advance(100);
  r.menu_host.RunPosted();
  ASSERT_TRUE(files.ListValues(values));
  ASSERT_EQ(values.GetSize(), 1);
  CReader_NameTree tree(files.GetRoot(false));
  CKL_WideStringArray names;
  tree.Enumerate(names, nullptr);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(Utf8(names[0]), "Untitled Object 1");
  EXPECT_EQ(r.f.app.GetCurrentTool(), r.f.app.FindRegisteredTool("Hand"));
  EXPECT_FALSE(r.module()->GetAttachFileTool()->IsStarted());
}

// -- The handler -----------------------------------------------------------------------

TEST(FileAttachmentHandler, ToolsMenuGroupsAndTitle) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  CReader_FileAttachmentHandler* handler = r.handler();
  struct Case {
    const char* tool;
    int32_t handles;
  } cases[] = {{"FileAttachmentAnnot Tool", 1},
               {"Hand", 1},
               {"Annot", 1},
               {"Attach a File Tool", 0},
               {nullptr, 0}};
  for (const Case& c : cases) {
    if (c.tool)
      Reader_SetCurrentToolPointer(r.f.app.FindRegisteredTool(c.tool));
    else
      Reader_SetCurrentToolPointer(nullptr);
    EXPECT_EQ(handler->CanHandle(annot), c.handles) << (c.tool ? c.tool : "no tool");
  }
  EXPECT_EQ(handler->IsSelectable(""), 1);
  EXPECT_EQ(handler->CanResize(""), 0);
  EXPECT_EQ(handler->CanMove(""), 1);
  for (int32_t group = kAnnotMenuProperties; group <= kAnnotMenuSize; ++group)
    EXPECT_EQ(handler->SupportsMenuGroup("FileAttachment ", group), group == kAnnotMenuSize ? 0 : 1)
        << group;
  EXPECT_EQ(Utf8(handler->GetKindTitle("")), "File Attachment Properties");
}

TEST(FileAttachmentHandler, DoubleClickRules) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400, "note.txt");
  ASSERT_NE(annot, nullptr);
  CPDF_Dictionary* spec_dict = annot->GetAnnotDict()->GetDict("FS");
  CReader_EmbeddedFileSpec spec(spec_dict);
  ASSERT_TRUE(CReader_AttachmentFile(&r.f.app, &spec).SetPolicy(u"txt", 1));
  auto launches = [&r] {
    int count = 0;
    for (const std::string& call : r.session.ShellCalls())
      if (call.rfind("shell ", 0) == 0) ++count;
    return count;
  };
  const POINT point{};
  // The right button held: nothing opens.
  EXPECT_EQ(r.handler()->OnLButtonDblClk(r.view(0), annot, MK_LBUTTON | MK_RBUTTON, point), 1);
  EXPECT_FALSE(fs::exists(r.OpenedFolder()));
  EXPECT_EQ(launches(), 0);
  // A text file under the "always" policy goes to the desktop as a copy
  // in the first numbered folder.
  r.handler()->OnLButtonDblClk(r.view(0), annot, MK_LBUTTON, point);
  EXPECT_TRUE(fs::exists(r.OpenedFolder() / "00000" / "note.txt"));
  EXPECT_EQ(launches(), 1);
  EXPECT_EQ(r.handler()->CanDelete(annot), 1);

  // An attachment already open in the viewer is activated and kept out of
  // deletions.
  attachhost::ChildDocument opened;
  r.f.app.AddDocument(&opened);
  r.module()->GetDocListener()->AddOpened(&r.document, &opened, u"/x/a.pdf", spec_dict, 1,
                                          annot->GetAnnotDict(), 0);
  r.handler()->OnLButtonDblClk(r.view(0), annot, MK_LBUTTON, point);
  EXPECT_EQ(r.f.app.GetActiveDocument(), &opened);
  EXPECT_EQ(launches(), 1);
  EXPECT_EQ(r.handler()->CanDelete(annot), 0);
  r.f.app.RemoveDocument(&opened);
  r.f.app.SetActiveDocument(&r.document);

  // Without "FS" nothing happens.
  annot->GetAnnotDict()->Remove("FS");
  r.handler()->OnLButtonDblClk(r.view(0), annot, MK_LBUTTON, point);
  EXPECT_EQ(launches(), 1);
}

TEST(FileAttachmentHandler, AMoveIsOneAttachmentStepThatUndoRestores) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CKL_DateTime old_date;
  old_date.ParsePDFDate(CKL_ByteStringView("D:20200101000000"));
  annot->SetModifiedDate(old_date);
  const std::string old_m(dict->GetString("M"));
  const KL_RECT from = r.handler()->GetViewBBox(r.view(0), annot);
  KL_RECT to = from;
  to.left += 50;
  to.right += 50;
  to.top += 20;
  to.bottom += 20;
  r.handler()->OnMoved(r.view(0), annot, from, to);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{338, 368, 362, 392}));
  EXPECT_NE(std::string(dict->GetString("M")), old_m);
  EXPECT_EQ(r.UndoText(), "&Undo Move 'File Attachment'");
  r.undo()->Undo(&r.document);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{288, 388, 312, 412}));
  EXPECT_EQ(std::string(dict->GetString("M")), old_m);
}

TEST(FileAttachmentHandler, AMoveToAnotherPageFollowsInThePanelAndUndoesBack) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CReader_ListPanelView* view = r.ShowPanel();
  ASSERT_EQ(Reader::Places(view), std::vector<std::string>{"Page 1"});
  const KL_RECT from = r.handler()->GetViewBBox(r.view(0), annot);
  int32_t x = 0, y = 0;
  r.view(1)->PageToDevice(100, 700, &x, &y);
  const KL_RECT to{x - 5, y - 5, x - 5 + (from.right - from.left),
                   y - 5 + (from.bottom - from.top)};
  r.handler()->OnMovedToPage(r.view(0), r.view(1), annot, from, to);
  EXPECT_EQ(r.document.GetPage(1)->FindAnnotByDict(dict), annot);
  EXPECT_EQ(Reader::Places(view), std::vector<std::string>{"Page 2"});
  EXPECT_EQ(r.UndoText(), "&Undo Move 'File Attachment'");
  r.undo()->Undo(&r.document);
  EXPECT_NE(r.document.GetPage(0)->FindAnnotByDict(dict), nullptr);
  EXPECT_EQ(r.document.GetPage(1)->FindAnnotByDict(dict), nullptr);
  EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<float>{288, 388, 312, 412}));
  EXPECT_EQ(Reader::Places(view), std::vector<std::string>{"Page 1"});
}

// A file may give two comments one popup, its "Parent" naming the one that
// owns it. Dragging the other one to another page, and redoing the drag,
// took that popup along, away from its owner; it stays on its page.
TEST(FileAttachmentHandler, AMoveToAnotherPageLeavesAPopupAnotherCommentOwns) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* owner = r.Pin(300, 400);
  CReader_FileAttachmentAnnot* annot = r.Pin(200, 400);
  ASSERT_TRUE(owner && annot && owner->GetPopup(true));
  CPDF_Dictionary* popup = owner->GetPopupDict();
  ASSERT_NE(popup, nullptr);
  annot->DestroyPopup();
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  dict->PutReference("Popup", r.document.GetPDFDocument()->GetObjectTable(), popup->GetObjNum());
  annot->CreatePopupPart(popup);
  CReader_Page* pages[2] = {r.document.GetPage(0), r.document.GetPage(1)};
  const KL_RECT from = r.handler()->GetViewBBox(r.view(0), annot);
  int32_t x = 0, y = 0;
  r.view(1)->PageToDevice(100, 700, &x, &y);
  const KL_RECT to{x - 5, y - 5, x - 5 + (from.right - from.left),
                   y - 5 + (from.bottom - from.top)};
  r.handler()->OnMovedToPage(r.view(0), r.view(1), annot, from, to);
  ASSERT_NE(pages[1]->FindAnnotByDict(dict), nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_NE(pages[0]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(pages[1]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(popup->GetDict("P"), pages[0]->GetPageDict());
    EXPECT_EQ(dict->GetDict("Popup"), popup);
    r.undo()->Undo(&r.document);
    ASSERT_NE(pages[0]->FindAnnotByDict(dict), nullptr);
    EXPECT_NE(pages[0]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(pages[1]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(owner->GetPopupDict(), popup);
    r.undo()->Redo(&r.document);
    ASSERT_NE(pages[1]->FindAnnotByDict(dict), nullptr);
  }
}

TEST(FileAttachmentHandler, APastedAttachmentGetsItsRowAndTheIconUpdateItsPopup) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  CReader_ListPanelView* view = r.ShowPanel();
  std::unique_ptr<CKL_XMLElement> copied(r.handler()->CopyToClipboard(annot));
  ASSERT_NE(copied, nullptr);
  CReader_Annot* pasted = r.handler()->PasteFromClipboard(copied.get(), r.document.GetPage(2),
                                                          CKL_FloatRect(50, 74, 50, 74));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(Reader::Places(view), (std::vector<std::string>{"Page 1", "Page 3"}));
  // The icon update makes the popup part again when it is gone.
  auto* markup = dynamic_cast<CReader_FileAttachmentAnnot*>(pasted);
  ASSERT_NE(markup, nullptr);
  markup->DestroyPopup();
  ASSERT_EQ(markup->GetPopup(false), nullptr);
  r.handler()->UpdatePopupIcon(markup);
  EXPECT_NE(markup->GetPopup(false), nullptr);
}

TEST(FileAttachmentHandler, SetAnnotRectRecordsOneAttachmentStep) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_FileAttachmentAnnot* annot = r.Pin(300, 400);
  ASSERT_NE(annot, nullptr);
  r.handler()->SetAnnotRect(r.view(0), annot, CKL_FloatRect(10, 34, 10, 34), kAnnotRectAlignLeft);
  EXPECT_EQ(Numbers(annot->GetAnnotDict(), "Rect"), (std::vector<float>{10, 10, 34, 34}));
  EXPECT_EQ(r.UndoText(), "&Undo Move 'File Attachment'");
  // One step: the next one back is the creation.
  r.undo()->Undo(&r.document);
  EXPECT_EQ(Numbers(annot->GetAnnotDict(), "Rect"), (std::vector<float>{288, 388, 312, 412}));
  EXPECT_EQ(r.UndoText(), "&Undo Create 'File Attachment'");
}

// -- The folder of opened attachments ------------------------------------------------

TEST(FileAttachmentModule, EndingTheModuleRemovesTheOpenedFolderButNotWhatLinksPointAt) {
  fs::path kept;
  fs::path opened_folder;
  {
    Reader r;
    ASSERT_TRUE(r.ok());
    CReader_FileAttachmentAnnot* annot = r.Pin(300, 400, "open.txt");
    ASSERT_NE(annot, nullptr);
    CReader_EmbeddedFileSpec spec(annot->GetAnnotDict()->GetDict("FS"));
    ASSERT_TRUE(CReader_AttachmentFile(&r.f.app, &spec).SetPolicy(u"txt", 1));
    r.handler()->OnLButtonDblClk(r.view(0), annot, MK_LBUTTON, POINT{});
    opened_folder = r.OpenedFolder();
    ASSERT_TRUE(fs::exists(opened_folder / "00000" / "open.txt"));
    // A folder of the test's own, with a file, reached through links put
    // into the run's copy folder, and a read-only folder inside it.
    kept = fs::path(r.session.SessionFolder()) / "mine";
    fs::create_directories(kept / "deep");
    std::ofstream(kept / "deep" / "keep.txt") << "keep";
    fs::create_directory_symlink(kept, opened_folder / "00000" / "link");
    fs::create_symlink(kept / "deep" / "keep.txt", opened_folder / "00000" / "file-link");
    fs::create_directory(opened_folder / "00000" / "locked");
    std::ofstream(opened_folder / "00000" / "locked" / "x") << "x";
    fs::permissions(opened_folder / "00000" / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec);
    // A path outside the folder is never removed.
    CReader_FileAttachmentModule::RemoveFolderTree(
        CKL_WideString::FromUTF8((kept / "deep").string().c_str()));
    EXPECT_TRUE(fs::exists(kept / "deep" / "keep.txt"));
    CReader_FileAttachmentModule::RemoveFolderTree(CKL_WideString::FromUTF8(
        (opened_folder.string() + "/../" + opened_folder.filename().string() + "x").c_str()));
    r.Close();
    EXPECT_FALSE(fs::exists(fs::symlink_status(opened_folder)));
    EXPECT_TRUE(fs::exists(kept / "deep" / "keep.txt"));
    std::error_code ignored;
    fs::remove_all(kept, ignored);
  }
}

// The temporary folder is bytes: under one whose name is not UTF-8 a copy
// folder is found by its own name and removed, and one outside is kept.
TEST(FileAttachmentModule, CopiesUnderATemporaryFolderNamedInBytesThatAreNotUtf8AreRemoved) {
  pdftest::TempDir temp;
  const std::string tmp = temp.Path("t\xE9");
  ASSERT_TRUE(fs::create_directory(tmp));
  const pdftest::ScopedEnv tmpdir("TMPDIR", tmp);
  const CKL_WideString opened = CReader_FileAttachmentModule::GetOpenedFolder();
  CKL_ByteString bytes;
  ASSERT_TRUE(KL_SystemFileName(opened, &bytes));
  const fs::path copies = fs::path(std::string(bytes)) / "00000";
  ASSERT_EQ(copies.string().rfind(tmp + "/", 0), 0u) << copies;
  fs::create_directories(copies);
  std::ofstream(copies / "a.txt") << "a";
  const fs::path outside = fs::path(tmp) / "mine";
  fs::create_directory(outside);
  CReader_FileAttachmentModule::RemoveFolderTree(KL_WideFileName(
      CKL_ByteStringView(outside.c_str(), static_cast<int>(outside.native().size()))));
  CReader_FileAttachmentModule::RemoveFolderTree(opened + u"00000");
  EXPECT_FALSE(fs::exists(copies));
  EXPECT_TRUE(fs::exists(outside));
}

// Another reader of the same user keeps its opened copies in the same
// folder: ending this one removes only the copy folder it made.
TEST(FileAttachmentModule, EndingTheModuleLeavesAnotherReadersCopies) {
  fs::path opened_folder;
  fs::path other;
  {
    Reader r;
    ASSERT_TRUE(r.ok());
    CReader_FileAttachmentAnnot* annot = r.Pin(300, 400, "mine.txt");
    ASSERT_NE(annot, nullptr);
    CReader_EmbeddedFileSpec spec(annot->GetAnnotDict()->GetDict("FS"));
    ASSERT_TRUE(CReader_AttachmentFile(&r.f.app, &spec).SetPolicy(u"txt", 1));
    opened_folder = r.OpenedFolder();
    // The other reader took the first number before this one opened.
    other = opened_folder / "00000";
    fs::create_directories(other);
    std::ofstream(other / "theirs.txt") << "theirs";
    r.handler()->OnLButtonDblClk(r.view(0), annot, MK_LBUTTON, POINT{});
    ASSERT_TRUE(fs::exists(opened_folder / "00001" / "mine.txt"));
    r.Close();
    EXPECT_FALSE(fs::exists(opened_folder / "00001"));
    EXPECT_TRUE(fs::exists(other / "theirs.txt"));
  }
  std::error_code ignored;
  fs::remove_all(opened_folder, ignored);
}

}  // namespace
}  // namespace fileattachmentmodule_test

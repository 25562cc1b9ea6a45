// The comments probe module: "Tools" > "Comments Probe" (name
// "CommentsProbe") writes to the marker file what the comments module
// answers: the default author, a fixed date's text and the window size of a
// 180 x 120-point popup on the first page of the current document.
// "Tools" > "Popup Probe" (name "PopupProbe") makes a popup window of the
// comments module on the first page of the current view, at (40, 30) with
// 240 x 160 pixels, and shows it.
#include <string>

#include <memory>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_datetime.h"
#include "bench/uimodules/uimodules.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "widgets/cpwl_fontresolver.h"

namespace comments_module {

CReader_App* g_app = nullptr;

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

int WriteCommentsProbe(void*) {
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(g_app);
  if (!services) {
    UiModules_AppendMarker("comments: none");
    return 1;
  }
  CKL_WideString author;
  services->GetDefaultAuthor(author);
  UiModules_AppendMarker(("author: " + Utf8(author)).c_str());
  const CKL_DateTime date(CKL_ByteString("D:20260503140509-05'00'"));
  UiModules_AppendMarker(("date: " + Utf8(Reader_FormatDateTime(g_app, date, true))).c_str());
  IReader_Document* document = g_app->GetActiveDocument();
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetPageView(0) : nullptr;
  KL_RECT rect{};
  services->PopupRectToDevice(page_view, CKL_FloatRect(100, 280, 500, 620), &rect, 1.0f / 72);
  UiModules_AppendMarker(("popup: " + std::to_string(rect.right - rect.left) + "x" +
                          std::to_string(rect.bottom - rect.top))
                             .c_str());
  return 1;
}

std::unique_ptr<CPWL_FontResolver>& PopupFonts() {
  static std::unique_ptr<CPWL_FontResolver> fonts;
  return fonts;
}

int MakeProbePopup(void*) {
  IReader_CommentsHost* host = Reader_GetCommentsHost(g_app);
  IReader_Document* document = g_app->GetActiveDocument();
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetPageView(0) : nullptr;
  if (!host || !page_view) {
    UiModules_AppendMarker("popup probe: none");
    return 1;
  }
  if (!PopupFonts()) {
    PopupFonts() = std::make_unique<CPWL_FontResolver>(Reader_GetSystemHandle(g_app));
    PopupFonts()->Setup(nullptr);
  }
  CReader_PopupWndController* controller =
      host->CreateController(page_view, PopupFonts().get(), nullptr);
  if (!controller) return 1;
  controller->Move(KL_RECT{40, 30, 280, 190});
  controller->Show(1);
  return 1;
}

int ImportComments(void*) { return CReader_CommentFdf(g_app).RunCommand(kCommentCommandImport); }
int ExportComments(void*) { return CReader_CommentFdf(g_app).RunCommand(kCommentCommandExport); }
int MailComments(void*) { return CReader_CommentFdf(g_app).RunCommand(kCommentCommandMail); }

void AddToolsItem(CReader_UIManager* ui, CReader_Menu* tools, const char* name,
                  const char16_t* caption, int (*proc)(void*)) {
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString(name);
  desc.caption = CKL_WideString(caption);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetExecuteProc(proc);
  if (!tools->AddItem(item, -1, 1)) delete item;
}

class CommentsProbeModule : public CReader_Module {
 public:
  explicit CommentsProbeModule(CReader_App* app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    AddToolsItem(ui, tools, "CommentsProbe", u"Comments Probe", WriteCommentsProbe);
    AddToolsItem(ui, tools, "PopupProbe", u"Popup Probe", MakeProbePopup);
    AddToolsItem(ui, tools, "CommentsImport", u"Import Comments", ImportComments);
    AddToolsItem(ui, tools, "CommentsExport", u"Export Comments", ExportComments);
    AddToolsItem(ui, tools, "CommentsMail", u"Mail Comments", MailComments);
  }
  void Release() override {
    g_app = nullptr;
    // The popups' fonts go while the PDF modules still stand: their font
    // document keeps data that only those modules free.
    PopupFonts().reset();
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("CommentsProbe"); }
};

CReader_Module* MakeCommentsProbeModule(HINSTANCE, CReader_App* app) {
  return new CommentsProbeModule(app);
}

}  // namespace comments_module

void UiModules_InstallCommentsModule() {
  Reader_AddTestModuleFactory(comments_module::MakeCommentsProbeModule);
}

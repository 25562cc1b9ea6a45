// The comments probe module: "Tools" > "Comments Probe" (name
// "CommentsProbe") writes to the marker file what the comments module
// answers: the default author, a fixed date's text and the window size of a
// 180 x 120-point popup on the first page of the current document.
#include <string>

#include "annot/markup/comments/creader_commentservices.h"
#include "annot/markup/comments/ireader_markupannotmodule.h"
#include "annot/markup/reader_datetimetext.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_datetime.h"
#include "bench/uimodules/uimodules.h"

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

class CommentsProbeModule : public CReader_Module {
 public:
  explicit CommentsProbeModule(CReader_App* app) {
    g_app = app;
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    CReader_Menu* tools = bar ? bar->GetSubMenuByName(CKL_ByteString("Tools"), false) : nullptr;
    if (!tools) return;
    CReader_CommandDesc desc;
    desc.name = CKL_ByteString("CommentsProbe");
    desc.caption = CKL_WideString(u"Comments Probe");
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) return;
    item->SetExecuteProc(WriteCommentsProbe);
    if (!tools->AddItem(item, -1, 1)) delete item;
  }
  void Release() override {
    g_app = nullptr;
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

// The annotation test module: registers a handler for "Square" that makes
// every square selectable and movable, so that whole-program runs can select
// and drag squares with the "Annot" tool; moves and rectangle changes are
// written to "Rect" with one undo item each. Without the annotation
// framework's router it registers nothing.
#include <memory>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/tests/stub_annot_handler.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace annot_module {

// Puts "Rect" back on undo and forward again on redo.
class RectItem final : public CReader_UndoItem {
 public:
  RectItem(CPDF_Dictionary* dict, const CKL_FloatRect& before, const CKL_FloatRect& after)
      : dict_(dict), before_(before), after_(after) {}
  void Undo() override { dict_->PutRect("Rect", before_); }
  void Redo() override { dict_->PutRect("Rect", after_); }
  CKL_WideString GetCaption() override { return CKL_WideString(u"Rect"); }
  void Release() override { delete this; }

 private:
  CPDF_Dictionary* dict_;
  CKL_FloatRect before_;
  CKL_FloatRect after_;
};

// The quiet answers come from the shared test stub; the square takes every
// button press, is hit on its handle, draws its appearance and writes moves
// and rectangle changes to "Rect".
class SquareHandler final : public annot_test::StubAnnotHandler {
 public:
  explicit SquareHandler(CReader_App* app, const char* type = "Square") : app_(app), type_(type) {}

  CKL_ByteString GetType() override { return CKL_ByteString(type_); }
  CKL_ByteString GetName() override { return CKL_ByteString("Test") + type_ + "Handler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    return core ? new CReader_BaseAnnot(core, page) : nullptr;
  }
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override {
    KL_RECT box;
    if (CPDF_Annotation* core = annot->GetCoreAnnot())
      page_view->PageRectToDevice(core->GetRect(), &box);
    box.Normalize();
    return box;
  }
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override {
    OnDrawInactive(page_view, dc, annot, device, matrix, clip, flags);
  }
  int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnLButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnMouseMove(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnRButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnRButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT&,
               const KL_RECT& moved) override {
    CKL_FloatRect rect(0, 0, 0, 0);
    page_view->DeviceRectToPage(moved.left, moved.top, moved.right, moved.bottom, &rect);
    SetAnnotRect(page_view, annot, rect, 0);
  }
  void SetAnnotRect(CReader_PageView*, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t) override {
    CPDF_Annotation* core = annot->GetCoreAnnot();
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    if (!dict) return;
    const CKL_FloatRect before = core->GetRect();
    dict->PutRect("Rect", rect);
    CReader_Page* page = annot->GetOwnerPage();
    if (page) page->GetDocument()->SetChangeMark();
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_); undo && page)
      undo->AddItem(page->GetDocument(), new RectItem(dict, before, rect), 0);
  }
  // A link offers its properties (the property box with its "Actions" page).
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t group) override {
    return CKL_ByteString(type_) == "Link" && group == kAnnotMenuProperties ? 1 : 0;
  }

 private:
  CReader_App* app_;
  const char* type_;
};

// Registers one selectable handler for an annotation type with the router.
class HandlerModule : public CReader_Module {
 public:
  HandlerModule(CReader_App* app, const char* type, const char* name)
      : handler_(app, type), name_(name) {
    if (CReader_AnnotCapture* router = CReader_AnnotCapture::FromApp(app))
      router->RegisterHandler(&handler_);
  }
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString(name_); }

 private:
  SquareHandler handler_;
  const char* name_;
};

CReader_Module* MakeAnnotModule(HINSTANCE, CReader_App* app) {
  return new HandlerModule(app, "Square", "AnnotProbe");
}

// The same selectable handler for links (uiprobe's --action-modules): the
// "Actions" page edits a selected link.
CReader_Module* MakeLinkModule(HINSTANCE, CReader_App* app) {
  return new HandlerModule(app, "Link", "LinkProbe");
}

}  // namespace annot_module

void UiModules_InstallAnnotHandler() { Reader_AddTestModuleFactory(annot_module::MakeAnnotModule); }
void UiModules_InstallLinkHandler() { Reader_AddTestModuleFactory(annot_module::MakeLinkModule); }

// CReader_RichMediaAnnotHandler: the annotation handler of the subtype
// "RichMedia". Under the RichMedia tool the annotations are in edit mode
// and only selectable; otherwise the view sub-handler draws them and
// answers the mouse. The mode is not stored: it follows the current tool at
// every call.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAANNOTHANDLER_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAANNOTHANDLER_H_

#include <memory>

#include "annot/annots/creader_annothandler.h"

class CReader_App;
class CReader_RichMediaAnnot;
class CReader_RichMediaEditHandler;
class CReader_RichMediaViewHandler;

class CReader_RichMediaAnnotHandler final : public CReader_AnnotHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_RichMediaAnnotHandler(CReader_App* app);
  virtual ~CReader_RichMediaAnnotHandler();

  // Edit mode: the current tool is the RichMedia tool.
  bool IsEditMode() const;
  // Borrowed: valid while the handler lives.
  CReader_RichMediaViewHandler* GetViewHandler() const { return view_.get(); }
  CReader_RichMediaEditHandler* GetEditHandler() const { return edit_.get(); }

  // Under Hand and in edit mode: the router asks before every mouse event,
  // so answering only under Hand would make edit mode unreachable.
  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString& /*kind*/) override { return 0; }
  int32_t CanMove(const CKL_ByteString& /*kind*/) override { return 0; }
  CKL_ByteString GetType() override { return CKL_ByteString("RichMedia"); }
  CKL_ByteString GetName() override { return CKL_ByteString("RichMediaAnnotHandler"); }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  // RichMedia annotations are not deleted through this handler.
  void DeleteAnnot(CReader_Annot* /*annot*/) override {}
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  // Inside the annotation's rectangle in page space, border included.
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnCreated(CReader_Annot* /*annot*/) override {}
  void OnLoaded(CReader_Annot* /*annot*/) override {}
  // The object goes: its players close and nothing keeps pointing at it.
  void OnRelease(CReader_Annot* annot) override;
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                       int32_t delta, const POINT& point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  void OnSelected(CReader_Annot* annot) override;
  void OnDeselected(CReader_Annot* annot) override;
  int32_t OnSetFocus(CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
  void* GetAccessible(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {
    return nullptr;
  }
  // The view sub-handler's activation rules, in either mode.
  void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageViewOpened(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageViewClosed(CReader_PageView* page_view, CReader_Annot* annot) override;
  // Never a drag: in edit mode the annotation is only selected.
  int32_t HitTestHandle(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/,
                        const POINT& /*point*/) override {
    return 0;
  }
  int32_t OnMoving(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                   int32_t) override {
    return 0;
  }
  void OnResizing(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&,
                  const POINT&, int32_t) override {}
  void OnMoved(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResized(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&) override {}
  void OnMoveCancel(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  void OnMovedToPage(CReader_PageView*, CReader_PageView*, CReader_Annot*, const KL_RECT&,
                     const KL_RECT&) override {}
  void SetAnnotRect(CReader_PageView*, CReader_Annot*, const CKL_FloatRect&, int32_t) override {}
  int32_t SupportsMenuGroup(const CKL_ByteString& /*kind*/, int32_t /*group*/) override {
    return 0;
  }
  HMENU GetContextMenu(const CKL_ByteString& /*kind*/) override { return nullptr; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString&, UINT) override {}
  int32_t CanCopy(const CKL_ByteString& /*kind*/) override { return 0; }
  int32_t CanCut(const CKL_ByteString& /*kind*/) override { return 0; }
  int32_t CanPaste(const CKL_ByteString& /*kind*/) override { return 0; }
  // A new element holding the exported annotation, or null on failure.
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override;
  CReader_Annot* PasteFromClipboard(CKL_XMLElement*, CReader_Page*, const CKL_FloatRect&) override {
    return nullptr;
  }
  // Permission to modify annotations (32) or the contents (8).
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& /*kind*/) override { return {}; }

 private:
  CReader_App* app_;
  std::unique_ptr<CReader_RichMediaViewHandler> view_;
  std::unique_ptr<CReader_RichMediaEditHandler> edit_;
};

// Borrowed: the RichMedia object behind an annotation object, or null.
CReader_RichMediaAnnot* RichMedia_AsAnnot(CReader_Annot* annot);

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAANNOTHANDLER_H_

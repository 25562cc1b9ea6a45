// CReader_LinkAnnotHandler: the annotation handler of the subtype "Link".
// It decides which sub-handler takes an event (view mode while no
// link-editing tool is current, edit mode under "Annot" and the two link
// tools), hit-tests links by rectangle or quadrilateral, and deletes,
// copies and pastes them with undo. The mode is not stored: it follows the
// current tool at every call.
#ifndef MEDIA_LINKS_CREADER_LINKANNOTHANDLER_H_
#define MEDIA_LINKS_CREADER_LINKANNOTHANDLER_H_

#include <memory>

#include "annot/annots/creader_annothandler.h"

class CReader_App;
class CReader_LinkAnnot;
class CReader_LinkEditModeHandler;
class CReader_LinkViewModeHandler;

class CReader_LinkAnnotHandler final : public CReader_AnnotHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_LinkAnnotHandler(CReader_App* app);
  virtual ~CReader_LinkAnnotHandler();

  // Edit mode: the current tool is "Annot", "Rectangle Link Tool" or
  // "Quadrilateral Link Tool".
  bool AcceptsTool() const;
  // Borrowed: valid while the handler lives.
  CReader_LinkViewModeHandler* GetViewModeHandler() const { return view_.get(); }
  CReader_LinkEditModeHandler* GetEditModeHandler() const { return edit_.get(); }

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString& kind) override;
  int32_t CanMove(const CKL_ByteString& kind) override;
  CKL_ByteString GetType() override { return CKL_ByteString("Link"); }
  CKL_ByteString GetName() override { return CKL_ByteString("LinkAnnotHandler"); }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  void DeleteAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnWillDelete(CReader_Annot* annot) override;
  void OnRelease(CReader_Annot* /*annot*/) override {}
  void OnMouseEnter(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {}
  void OnMouseExit(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {}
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
  void OnPageVisible(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {}
  void OnPageHidden(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/) override {}
  int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                        const POINT& point) override;
  int32_t OnMoving(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& previous,
                   const KL_RECT& next, int32_t first) override;
  void OnResizing(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                  const POINT& down, const POINT& previous, const POINT& point,
                  int32_t first) override;
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResized(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode, const POINT& down,
                 const POINT& point) override;
  void OnMoveCancel(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/,
                    const KL_RECT& /*rect*/, const KL_RECT& /*moved*/) override {}
  void OnResizeCancel(CReader_PageView* /*page_view*/, CReader_Annot* /*annot*/, int32_t /*mode*/,
                      const POINT& /*down*/, const POINT& /*point*/) override {}
  // Whether the link is a quadrilateral link: the router then draws no
  // outline over its arrow-key resize.
  int32_t OnKeyResizing(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& previous,
                        const KL_RECT& next, intptr_t reserved) override;
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  HMENU GetContextMenu(const CKL_ByteString& /*kind*/) override { return nullptr; }
  void OnMenuCommand(CReader_PageView* /*page_view*/, const CKL_ByteString& /*kind*/,
                     UINT /*command*/) override {}
  int32_t CanCopy(const CKL_ByteString& /*kind*/) override { return 1; }
  int32_t CanCut(const CKL_ByteString& /*kind*/) override { return 1; }
  int32_t CanPaste(const CKL_ByteString& /*kind*/) override { return 1; }
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override;
  CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                    const CKL_FloatRect& rect) override;
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

 private:
  CReader_App* app_;
  std::unique_ptr<CReader_LinkViewModeHandler> view_;
  std::unique_ptr<CReader_LinkEditModeHandler> edit_;
};

// Borrowed: the link object behind an annotation object, or null.
CReader_LinkAnnot* Link_AsLinkAnnot(CReader_Annot* annot);

#endif  // MEDIA_LINKS_CREADER_LINKANNOTHANDLER_H_

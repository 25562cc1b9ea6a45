// CReader_FreeTextAnnotHandler: the handler of "FreeText" annotations. It
// keeps the markup handler base's behaviour and adds the link to in-place
// editing: it owns the three editors (one per intent), registers them as
// selection handlers and hands each event of an annotation to the editor
// of its intent while that editor edits it. Its geometry operations (move,
// move to another page, arrange, set the text box) keep "Rect", "RD", "CL"
// and "M" consistent and record them for undo.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTHANDLER_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTHANDLER_H_

#include <cstdint>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

class CReader_FreeTextAnnot;
class CReader_FreeTextModule;
class CReader_FreeTextSelectHandler;

// The caption kinds of a geometry change.
enum : int32_t {
  kFreeTextGeometryChange = 0,
  kFreeTextGeometryMove = 1,
};

// Whether SetAnnotRect's command code is one of the size commands, which
// are recorded as changes rather than moves.
bool Reader_IsFreeTextSizeCommand(int32_t code);

class CReader_FreeTextAnnotHandler final : public CReader_MarkupHandler {
 public:
  // Borrowed: both outlive the handler. The editors are made and
  // registered here.
  CReader_FreeTextAnnotHandler(CReader_App* app, CReader_FreeTextModule* module);
  ~CReader_FreeTextAnnotHandler() override;

  int32_t CanHandle(CReader_Annot* annot) override;
  // False while the editor of the kind's intent is busy.
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return "FreeText"; }
  CKL_ByteString GetName() override { return "FreeTextAnnotHandler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnCreated(CReader_Annot* annot) override { InitFreeTextAnnot(annot); }
  void OnLoaded(CReader_Annot* annot) override { InitFreeTextAnnot(annot); }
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
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  // The framework's request to begin editing: StartEditing.
  int32_t OnEnterKey(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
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
  void OnMoveCancel(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& rect,
                    const KL_RECT& moved) override;
  void OnResizeCancel(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                      const POINT& down, const POINT& point) override;
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  // Align, centre, distribute and size commands.
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  // The size commands of annotations with a text box inside "Rect": rect
  // is the new text box (SetInnerRect).
  void SetAnnotRectEx(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                      int32_t code) override;
  // No size commands for callouts.
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  // "<intent> Properties", or "Properties" for another kind.
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

  // Begins in-place editing of the annotation; whether it began.
  bool StartEditing(CReader_PageView* page_view, CReader_Annot* annot);

  // The geometry operations, rectangles in page space. Each records one
  // undo step.
  void MoveResize(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                  const CKL_FloatRect& rect);
  void MoveAnnotToPage(CReader_PageView* source, CReader_PageView* target,
                       CReader_FreeTextAnnot* annot, const CKL_FloatRect& rect);
  void SetInnerRect(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                    const CKL_FloatRect& text_box);

  // Borrowed: the editor of the intent code (0 text box, 1 typewriter, 2
  // callout), or null.
  CReader_FreeTextSelectHandler* GetEditor(int32_t intent) const;
  // Borrowed: the editor of the annotation's intent, or null.
  CReader_FreeTextSelectHandler* EditorOf(CReader_Annot* annot) const;

 private:
  void InitFreeTextAnnot(CReader_Annot* annot);
  // The editor of the annotation when it edits that annotation now.
  CReader_FreeTextSelectHandler* EditingEditor(CReader_Annot* annot) const;
  // Ends the document's selection when one of the editors owns it.
  void EndEditorSelection(CReader_Annot* annot);
  // The steps every geometry operation shares around its change.
  struct Change;
  void Finish(Change& change, CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
              int32_t kind);

  CReader_FreeTextModule* module_;
  std::unique_ptr<CReader_FreeTextSelectHandler> editors_[3];
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTHANDLER_H_

// CReader_InkAnnotHandler: the handler of "Ink" annotations. It hit-tests
// their strokes and, on a selected annotation, eight 17 x 17 resize
// handles; moves them on a page, onto another page or to a given
// rectangle; resizes them by scaling their strokes (Shift keeps the aspect
// ratio); merges several selected ink annotations into one; and offers the
// "INK" context menu. Every change is one undo step.
#ifndef MARKUP_DRAWING_HANDLERS_CREADER_INKANNOTHANDLER_H_
#define MARKUP_DRAWING_HANDLERS_CREADER_INKANNOTHANDLER_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

class CReader_InkAnnot;

// The handle (1-8) of the rectangle (x0, y0, x1, y1; y0 above y1) under
// the point: boxes of 17 x 17 pixels around the corners and the middles of
// the sides, tested from 1 to 8; 0 for none.
int32_t Reader_InkHitTestHandle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const POINT& point);

// The tracking rectangle of a resize by `handle` (1-8) of `start` to the
// point, which is clamped into `page` first. With keep_ratio the aspect
// ratio is kept: the smaller ratio for corners, the moved dimension's for
// sides with the other dimension centred. A zero width or height takes the
// other dimension's ratio; a rectangle with both zero is not resized. The
// result is normalised and never leaves the page.
KL_RECT Reader_InkResizeRect(const KL_RECT& start, const KL_RECT& page, int32_t handle, POINT point,
                             bool keep_ratio);

class CReader_InkAnnotHandler : public CReader_MarkupHandler {
 public:
  explicit CReader_InkAnnotHandler(CReader_App* app);
  ~CReader_InkAnnotHandler() override;

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return "Ink"; }
  CKL_ByteString GetName() override { return "InkAnnotHandler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  void DeleteAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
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
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  int32_t OnKeyResizing(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                        intptr_t) override {
    return 1;
  }
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  HMENU GetContextMenu(const CKL_ByteString& kind) override;
  void OnMenuCommand(CReader_PageView* page_view, const CKL_ByteString& kind,
                     UINT command) override;
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;
  // The strokes the paste brought from the copied annotation shifted with
  // its "Rect" so that their centre lands on the centre of the pasted
  // rectangle (page space); no undo step.
  void AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) override;

  // The strokes shifted so that the centre of "Rect" in window pixels goes
  // to the centre of the page rectangle's; no undo step.
  void OffsetToRect(CReader_Annot* annot, const CKL_FloatRect& rect);
  // The hovered handle of the rectangle under the point, with its cursor.
  void TrackHover(const KL_RECT& rect, const POINT& point);
  // The selected ink annotations of the current document joined into its
  // focus annotation as one "Merge" step.
  void Merge();

  int32_t GetHoveredHandle() const { return hovered_; }
  const KL_RECT& GetTrackingRect() const { return tracking_; }

 private:
  bool RubberIsCurrent();
  // The ink moved by a page offset, recorded as one "Move '%s'" step.
  void ShiftWithUndo(CReader_PageView* page_view, CReader_InkAnnot* ink, float dx, float dy);

  int32_t hovered_ = 0;
  KL_RECT tracking_{0, 0, 0, 0};
  KL_RECT start_{0, 0, 0, 0};
  int32_t dragged_ = 0;
  POINT last_hover_{0, 0};
  // The running move: the annotation, the rectangle recorded at its first
  // step and the box of the strokes last drawn.
  CReader_Annot* move_annot_ = nullptr;
  KL_RECT move_start_{0, 0, 0, 0};
  KL_RECT move_box_{0, 0, 0, 0};
  HMENU menu_ = nullptr;
};

#endif  // MARKUP_DRAWING_HANDLERS_CREADER_INKANNOTHANDLER_H_

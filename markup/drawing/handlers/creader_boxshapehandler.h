// The handlers of "Circle" and "Square" annotations over the markup
// handler base: they hit-test the shape's outline (its inside when it is
// filled), draw a selection outline with grips, resize the shape by its
// grips (Shift keeps it a circle or a square), draw the shape as feedback
// while the router moves it, and commit moves and resizes as undo steps.
// Both work on the inner rectangle that "RD" leaves of "Rect", so a cloudy
// border's margin never counts as part of the shape.
//
// The two handlers are one class over a row of their differences.
#ifndef MARKUP_DRAWING_HANDLERS_CREADER_BOXSHAPEHANDLER_H_
#define MARKUP_DRAWING_HANDLERS_CREADER_BOXSHAPEHANDLER_H_

#include <cstdint>

#include "base/ckl_datetime.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

// What tells the ellipse handler from the rectangle handler.
struct Reader_BoxShapeHandlerKind {
  const char* type;
  const char* name;
  const char* tool_name;
  uint32_t subject_id;        // the drawing pack's subject of the tool's shapes
  uint32_t set_rect_caption;  // caption of SetAnnotRect's undo step
  int32_t grip_count;         // 4 or 8
  int32_t grip_before;        // hit box pixels before the grip point
  int32_t grip_after;         // and after it (exclusive)
  bool ellipse;
};

inline constexpr Reader_BoxShapeHandlerKind kReaderEllipseHandlerKind{
    "Circle", "EllipseAnnotHandler", "Ellipse", 24042, 24047, 4, 9, 10, true};
inline constexpr Reader_BoxShapeHandlerKind kReaderRectangleHandlerKind{
    "Square", "RectangleAnnotHandler", "Rectangle", 24041, 24048, 8, 8, 9, false};

// The grip (1 to count) of the rectangle's grips under the point, the
// higher number winning where boxes overlap; 0 for none. Grip points, with
// cx, cy the integer middles: ellipse 1 (L, cy), 2 (cx, B), 3 (R, cy),
// 4 (cx, T); rectangle 1 (L, T), 2 (L, cy), 3 (L, B), 4 (cx, B), 5 (R, B),
// 6 (R, cy), 7 (R, T), 8 (cx, T).
int32_t Reader_BoxShapeGripAt(const Reader_BoxShapeHandlerKind& kind, const KL_RECT& rect,
                              const POINT& point);

// The rectangle a drag of grip (1 to count) of start to the point makes,
// not normalised. With square the shape becomes a circle or a square by
// the handlers' table; a row whose divisor (the start's width or height)
// is 0 lets the dragged sides follow the point as without Shift.
KL_RECT Reader_BoxShapeResizeRect(const Reader_BoxShapeHandlerKind& kind, const KL_RECT& start,
                                  int32_t grip, const POINT& point, bool square);

class CReader_BoxShapeHandler : public CReader_MarkupHandler {
 public:
  // Borrowed: the application outlives the handler.
  CReader_BoxShapeHandler(CReader_App* app, const Reader_BoxShapeHandlerKind& kind);
  ~CReader_BoxShapeHandler() override;

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return kind_.type; }
  CKL_ByteString GetName() override { return kind_.name; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  // grip + 2 for a grip found at the press, else 1 (the router moves).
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
  void OnMoveCancel(CReader_PageView*, CReader_Annot* annot, const KL_RECT&,
                    const KL_RECT&) override {
    ForgetMove(annot);
  }
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  // The feedback of the new rectangle when reserved is 0; answers 1, so the
  // router draws no rectangle of its own.
  int32_t OnKeyResizing(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& previous,
                        const KL_RECT& next, intptr_t reserved) override;
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

  // The grip of the inner window rectangle under the point, with its
  // cursor.
  void UpdateGripHover(const KL_RECT& rect, const POINT& point);
  // The selection outline and grips of a selected shape; color is the
  // annotation's "C".
  virtual void DrawSelection(HDC dc, uint32_t color, const KL_RECT& rect, bool focus) = 0;

  const Reader_BoxShapeHandlerKind& GetKind() const { return kind_; }
  int32_t GetGrip() const { return grip_; }
  const KL_RECT& GetCurrentRect() const { return current_; }
  const KL_RECT& GetStartRect() const { return start_; }

 protected:
  // The inner rectangle of the shape in window pixels, normalised.
  KL_RECT InnerWindowRect(CReader_PageView* page_view, CReader_Annot* annot);

 private:
  // The move record of the annotation dropped.
  void ForgetMove(CReader_Annot* annot);
  CKL_WideString SubjectOf(CReader_MarkupAnnot* annot);
  // The popup steps after a change of place: date, anchor and connector.
  void RefreshPopup(CReader_PageView* page_view, CReader_MarkupAnnot* annot, bool refill);
  // Repaints the union of two window rectangles grown by 5 in every view of
  // the page, and tells them about the annotation.
  void RepaintChange(CReader_PageView* page_view, CReader_MarkupAnnot* annot, const KL_RECT& a,
                     const KL_RECT& b);
  void RecordGeometry(CReader_MarkupAnnot* annot, uint32_t caption, const CKL_FloatRect& rect,
                      bool rect_is_rect, const CKL_DateTime& old_date,
                      const CKL_DateTime& new_date);

  const Reader_BoxShapeHandlerKind& kind_;
  int32_t grip_ = 0;
  KL_RECT current_{0, 0, 0, 0};
  KL_RECT start_{0, 0, 0, 0};
  bool shift_ = false;
};

// The handler "EllipseAnnotHandler" of "Circle" annotations: four grips on
// the middles of the sides.
class CReader_EllipseAnnotHandler final : public CReader_BoxShapeHandler {
 public:
  explicit CReader_EllipseAnnotHandler(CReader_App* app)
      : CReader_BoxShapeHandler(app, kReaderEllipseHandlerKind) {}
  ~CReader_EllipseAnnotHandler() override = default;
  // The ellipse of the rectangle with a 1-pixel pen in the colour XOR
  // 0xAAAAAA, and its four grips filled with that colour for the focus,
  // white otherwise.
  void DrawSelection(HDC dc, uint32_t color, const KL_RECT& rect, bool focus) override;
};

// The handler "RectangleAnnotHandler" of "Square" annotations: eight grips
// on the corners and the middles of the sides.
class CReader_RectangleAnnotHandler final : public CReader_BoxShapeHandler {
 public:
  explicit CReader_RectangleAnnotHandler(CReader_App* app)
      : CReader_BoxShapeHandler(app, kReaderRectangleHandlerKind) {}
  ~CReader_RectangleAnnotHandler() override = default;
  void DrawSelection(HDC dc, uint32_t color, const KL_RECT& rect, bool focus) override;
};

#endif  // MARKUP_DRAWING_HANDLERS_CREADER_BOXSHAPEHANDLER_H_

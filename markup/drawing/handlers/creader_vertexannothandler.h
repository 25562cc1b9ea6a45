// The handlers of "PolyLine" and "Polygon" annotations: which tools may
// act on them, the object that wraps them (by the current tool: a
// perimeter, cloud or area object), hit testing of their segments (and a
// filled polygon's inside), the vertex handles of a selected annotation,
// dragging one vertex, moving the whole annotation on its page or onto
// another, and the align, centre and distribute commands, which translate
// without resizing. Every change is one undo step.
//
// The two members share one design and differ in whether the outline is
// closed and in their names.
#ifndef MARKUP_DRAWING_HANDLERS_CREADER_VERTEXANNOTHANDLER_H_
#define MARKUP_DRAWING_HANDLERS_CREADER_VERTEXANNOTHANDLER_H_

#include <cstdint>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

class CReader_MarkupAnnot;

// The hit tolerance in points of a border `width` points wide (0 or less
// counts as 1) on a screen of `dpi` pixels per inch.
float Reader_VertexHitTolerance(int32_t width, int32_t dpi);
// Whether (x, y) lies within `tolerance` of the chain of vertices (closed
// adds the segment from the last vertex to the first) or, with `filled`,
// inside the closed polygon by the even-odd rule (three vertices at
// least). One vertex: within the tolerance of it. No vertices: false.
bool Reader_HitTestVertexChain(const CKL_ArrayTemplate<CKL_PointF>& vertices, bool closed,
                               bool filled, float x, float y, float tolerance);
// The 0-based neighbours of vertex `index` of `count` (-1 for none): the
// open chain has one at each end, the closed one wraps around.
void Reader_VertexNeighbours(int32_t index, int32_t count, bool closed, int32_t* before,
                             int32_t* after);

class CReader_VertexAnnotHandler : public CReader_MarkupHandler {
 public:
  ~CReader_VertexAnnotHandler() override;

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return subtype_; }
  CKL_ByteString GetName() override { return name_; }
  void ReleaseAnnot(CReader_Annot* annot) override;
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
  // 1 moves the whole annotation; a vertex hit at the press gives its
  // 1-based index + 2.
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
  // No outline while the selection is resized by keys.
  int32_t OnKeyResizing(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                        intptr_t) override {
    return 1;
  }
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  // Translates (never resizes) so that the left and top of "Rect" land on
  // those of rect.
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  // Every group but the "Size" commands.
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

  // The vertices the paste brought from the copied shape shifted with its
  // "Rect" so that its centre lands on the centre of the pasted rectangle
  // (page space); no undo step.
  void AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) override;

  // The vertices shifted by the page offset of the centres of "Rect" and
  // rect in window pixels; no undo step and no repaint.
  void OffsetToRect(CReader_Annot* annot, const CKL_FloatRect& rect);
  // A one-pixel line per segment and a 7 x 7 square at every vertex in
  // colour XOR 0xAAAAAA, the squares filled with it (else white).
  void DrawVertexHandles(HDC dc, CReader_Annot* annot, CReader_PageView* page_view, uint32_t color,
                         bool filled);
  // The 1-based vertex within 8 pixels of the point (the later of two
  // wins), 0 for none, with the move or arrow cursor; with record the drag
  // starts there.
  int32_t HitVertex(CReader_Annot* annot, CReader_PageView* page_view, const POINT& point,
                    bool record);

  bool IsClosed() const { return closed_; }
  int32_t GetHitVertex() const { return hit_vertex_; }
  // Borrowed: the vertices of the running drag (page space).
  const CKL_ArrayTemplate<CKL_PointF>& GetDragVertices() const { return drag_vertices_; }

 protected:
  CReader_VertexAnnotHandler(CReader_App* app, const char* subtype, const char* name,
                             const char* tool, const char* other_tool, uint32_t title, bool closed);
  // Borrowed: the annotation's object when it is one of this handler's.
  CReader_MarkupAnnot* AsVertexAnnot(CReader_Annot* annot) const;

 private:
  // The vertices shifted by a page offset and written, the appearance and
  // "M" renewed, the popup anchored again, the rectangles repainted and a
  // "Move '%s'" step recorded.
  void ShiftWithUndo(CReader_PageView* page_view, CReader_MarkupAnnot* annot, float dx, float dy);
  void RefreshPopup(CReader_PageView* page_view, CReader_MarkupAnnot* annot);
  void RepaintWindowRects(CReader_PageView* page_view, CReader_MarkupAnnot* annot,
                          const KL_RECT& old_rect);
  void ForgetMove(CReader_Annot* annot);

  CKL_ByteString subtype_;
  CKL_ByteString name_;
  CKL_ByteString tool_;
  CKL_ByteString other_tool_;
  uint32_t title_;
  bool closed_;
  int32_t hit_vertex_ = 0;
  POINT drag_start_{0, 0};
  POINT drag_position_{0, 0};
  CReader_Annot* drag_annot_ = nullptr;
  CKL_ArrayTemplate<CKL_PointF> drag_vertices_;
  POINT last_hover_{INT32_MIN, INT32_MIN};
  // The running move: its annotation, the window rectangle it began with,
  // the box of the outline last shown and the last target rectangle.
  struct MoveRecord {
    CReader_Annot* annot = nullptr;
    KL_RECT start{0, 0, 0, 0};
    KL_RECT box{0, 0, 0, 0};
    KL_RECT target{0, 0, 0, 0};
    bool has_box = false;
  };
  MoveRecord move_;
};

class CReader_PolyLineAnnotHandler : public CReader_VertexAnnotHandler {
 public:
  // Borrowed: the application outlives the handler (its module owns both).
  explicit CReader_PolyLineAnnotHandler(CReader_App* app);
  // A perimeter object while "Perimeter" is current, else a polyline.
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
};

class CReader_PolygonAnnotHandler : public CReader_VertexAnnotHandler {
 public:
  explicit CReader_PolygonAnnotHandler(CReader_App* app);
  // A cloud object while "Cloudy" is current, an area object while "Area"
  // is, else a polygon.
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
};

#endif  // MARKUP_DRAWING_HANDLERS_CREADER_VERTEXANNOTHANDLER_H_

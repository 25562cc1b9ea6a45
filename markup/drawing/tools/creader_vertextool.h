// The vertex tools: "PolyLine", "Polygon" and "Cloudy" draw a polyline or
// a polygon by clicking its vertices one after another on a page, with a
// rubber band from the last vertex to the pointer. Shift turns the segment
// to the nearest multiple of 45 degrees, a click outside the page puts the
// vertex on the page border, a double click or the context menu completes
// the shape, Escape drops it; with Ctrl held a drag selects the tool's
// annotations instead of drawing. The cloud tool makes polygons with a
// cloudy border ("IT" /PolygonCloud).
//
// The three tools share one design and differ in a table of traits
// (Reader_VertexToolTraits).
#ifndef MARKUP_DRAWING_TOOLS_CREADER_VERTEXTOOL_H_
#define MARKUP_DRAWING_TOOLS_CREADER_VERTEXTOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_App;
class IReader_Document;

// What one member of the family differs in.
struct Reader_VertexToolTraits {
  const char* name;         // tool name
  const char* subtype;      // annotation subtype made and selected
  const char16_t* section;  // settings section of its defaults
  uint32_t subject;         // string id of the subject and undo name
  int32_t default_border;   // "BorderType" when nothing is stored
  bool polyline;            // open chain with line endings
  bool cloud;               // writes "IT" /PolygonCloud
};

// The Shift snap of q: the segment from last (window pixels of the last
// vertex placed) to q turned to the nearest multiple of 45 degrees about
// base (the last vertex converted to window pixels again), keeping its
// length; q itself when the segment is at most one pixel long.
POINT Reader_SnapVertex45(const POINT& base, const POINT& last, const POINT& q);

// The vertex placed for a click at q outside rect while the last vertex is
// at last: where the segment last-q crosses rect's edge; q itself when
// that crossing has an x or y of 0 (or there is none).
POINT Reader_ClipVertexToPage(const POINT& last, const POINT& q, const RECT& rect);

class CReader_VertexTool : public CReader_Tool {
 public:
  ~CReader_VertexTool() override;
  CReader_VertexTool(const CReader_VertexTool&) = delete;
  CReader_VertexTool& operator=(const CReader_VertexTool&) = delete;

  CKL_ByteString GetName() override { return traits_.name; }
  // Both repaint every open document without its selection and focus;
  // Deactivate then drops the shape.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t KeepOnDocumentSwitch() override { return IsEnabled(); }
  // The drawing flag: while a shape is drawn every page event is the
  // tool's.
  int32_t IsCapturing() override { return drawing_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return drawing_ ? 1 : 0;
  }
  // The preview of the shape being drawn, when its page view belongs to
  // the painted view: 1 when something was drawn.
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;
  // The application's handlers named "Annotation".
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;
  int32_t KeepsCapture() override { return drawing_ ? 1 : 0; }

  // The shape is forgotten without repainting (the cloud tool repaints
  // it first): another document window became active.
  void DropDrawing(intptr_t arg);
  // On deactivation (active 0) the shape is repainted away and dropped.
  void OnAppActivate(int32_t active);
  // A shape on that document is dropped without touching its page view,
  // which may be gone already.
  void ForgetDocument(IReader_Document* document);
  // Ends the shape: with at least three vertices whose box (the last
  // vertex left out) is more than 6 pixels wide or high, the annotation
  // is made; with fewer than three the shape stays open.
  void Complete();
  void RepaintRubberBand();
  // 1 without a current document, else when it is no dynamic XFA form and
  // lets annotations be changed.
  int32_t IsEnabled();

  // For tests and the module.
  const Reader_VertexToolTraits& GetTraits() const { return traits_; }
  bool IsDrawing() const { return drawing_; }
  bool IsMarquee() const { return marquee_; }
  CReader_PageView* GetPageView() const { return page_view_; }
  // Borrowed: page-space points, the fixed vertices then the rubber band.
  const CKL_ArrayTemplate<CKL_PointF>& GetPoints() const { return points_; }
  HMENU GetOpenMenu() const { return open_menu_; }

 protected:
  CReader_VertexTool(CReader_App* app, const Reader_VertexToolTraits& traits);

 private:
  CKL_PointF ToPage(const POINT& point) const;
  POINT ToWindow(const CKL_PointF& point) const;
  bool InsideOwnPage(const POINT& point) const;
  POINT Snap(const POINT& q) const;
  POINT Clip(const POINT& q) const;
  void InsertBeforeRubberBand(const CKL_PointF& point);
  // The window box of the points, or false without any.
  bool WindowBox(int32_t count, KL_RECT* box) const;
  void InvalidatePoints();
  void Reset();
  void RepaintOpenDocuments();
  void EndMarquee();
  void CreateAnnotation(const KL_RECT& box);
  int32_t ShowMenu(const POINT& at);

  CReader_App* app_;
  Reader_VertexToolTraits traits_;
  POINT last_{0, 0};
  POINT current_{0, 0};
  bool drawing_ = false;
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* shape_document_ = nullptr;  // of page_view_, never dereferenced
  CKL_ArrayTemplate<CKL_PointF> points_;
  CKL_PointF last_vertex_{0, 0};
  int32_t point_count_ = 0;
  KL_RECT marquee_rect_{0, 0, 0, 0};
  bool marquee_ = false;
  HMENU open_menu_ = nullptr;
};

class CReader_PolyLineTool : public CReader_VertexTool {
 public:
  // Borrowed: the application outlives the tool (its module owns both).
  explicit CReader_PolyLineTool(CReader_App* app);
};

class CReader_PolygonTool : public CReader_VertexTool {
 public:
  explicit CReader_PolygonTool(CReader_App* app);
};

class CReader_CloudTool : public CReader_VertexTool {
 public:
  explicit CReader_CloudTool(CReader_App* app);
};

#endif  // MARKUP_DRAWING_TOOLS_CREADER_VERTEXTOOL_H_

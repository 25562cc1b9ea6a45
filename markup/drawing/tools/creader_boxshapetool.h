// The Oval and Rectangle tools: a press on a page, a drag and a release
// make a "Circle" or "Square" annotation with the defaults of the tool's
// settings section. While the drag lasts the tool previews the shape in the
// page paint; Shift makes it a circle or a square; Ctrl held at the press
// turns the gesture into a marquee that selects the shapes of the tool's
// subtype under it. The two tools are one class over a row of their
// differences.
#ifndef MARKUP_DRAWING_TOOLS_CREADER_BOXSHAPETOOL_H_
#define MARKUP_DRAWING_TOOLS_CREADER_BOXSHAPETOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_MarkupAnnot;

// What tells the Oval tool from the Rectangle tool.
struct Reader_BoxShapeToolKind {
  const char* tool_name;
  const char* subtype;
  const char16_t* section;
  uint32_t subject_id;  // the drawing pack's subject text, also the caption argument
  bool ellipse;
};

inline constexpr Reader_BoxShapeToolKind kReaderEllipseToolKind{"Ellipse", "Circle",
                                                                kReaderCircleSection, 24042, true};
inline constexpr Reader_BoxShapeToolKind kReaderRectangleToolKind{
    "Rectangle", "Square", kReaderSquareSection, 24041, false};

class CReader_BoxShapeTool : public CReader_Tool {
 public:
  // Borrowed: the application outlives the tool (its module owns both).
  CReader_BoxShapeTool(CReader_App* app, const Reader_BoxShapeToolKind& kind);
  ~CReader_BoxShapeTool() override;
  CReader_BoxShapeTool(const CReader_BoxShapeTool&) = delete;
  CReader_BoxShapeTool& operator=(const CReader_BoxShapeTool&) = delete;

  CKL_ByteString GetName() override { return kind_.tool_name; }
  // Both clear the selection and focus of every open document and repaint
  // its shapes of the tool's subtype and its views.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  // Keys are swallowed while a shape is dragged out.
  int32_t OnKeyDown(uint32_t, uint32_t) override { return dragging_ ? 1 : 0; }
  // 1 without an active document; else 0 for a dynamic XFA form and
  // otherwise whether annotations may be changed.
  int32_t KeepOnDocumentSwitch() override;
  int32_t IsCapturing() override { return dragging_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return dragging_ ? 1 : 0;
  }
  // The preview, drawn once per paint of the view that shows the drag's
  // page view. Answers 1.
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // The end of a gesture: the shape is made (or the marquee selects) and
  // the tool is idle again.
  void CreateAnnot();

  const Reader_BoxShapeToolKind& GetKind() const { return kind_; }
  // A drag on a page of that document is dropped (the document closes);
  // its views are not touched, they may be gone.
  void ForgetDocument(IReader_Document* document);
  bool IsDragging() const { return dragging_; }
  bool IsMarquee() const { return marquee_; }
  const KL_RECT& GetDragRect() const { return drag_rect_; }
  POINT GetEnd() const { return end_; }

 private:
  void ResetOpenDocuments();
  // The new annotation with every default, its popup and its undo step.
  CReader_MarkupAnnot* MakeShape(CReader_PageView* page_view, const CKL_FloatRect& page_rect);

  CReader_App* app_;
  const Reader_BoxShapeToolKind& kind_;
  POINT start_{0, 0};
  POINT end_{0, 0};
  bool dragging_ = false;
  KL_RECT drag_rect_{0, 0, 0, 0};
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* drag_document_ = nullptr;  // of page_view_, never dereferenced
  bool marquee_ = false;
};

// The tool "Ellipse", making "Circle" annotations.
class CReader_EllipseTool final : public CReader_BoxShapeTool {
 public:
  explicit CReader_EllipseTool(CReader_App* app)
      : CReader_BoxShapeTool(app, kReaderEllipseToolKind) {}
};

// The tool "Rectangle", making "Square" annotations.
class CReader_RectangleTool final : public CReader_BoxShapeTool {
 public:
  explicit CReader_RectangleTool(CReader_App* app)
      : CReader_BoxShapeTool(app, kReaderRectangleToolKind) {}
};

#endif  // MARKUP_DRAWING_TOOLS_CREADER_BOXSHAPETOOL_H_

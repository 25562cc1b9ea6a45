// CReader_LineTool and CReader_ArrowTool, the tools "Line" and "Arrow": a
// press on a page, a drag and a release make a Line annotation between the
// two points (the arrow is a Line annotation with the intent "LineArrow"
// and an open arrow at its end by default). Shift snaps the line to steps
// of 45 degrees, the end never leaves the page area, and with Ctrl held at
// the press the drag becomes a marquee that selects the Line annotations it
// meets instead. The styles come from the tool's settings section at every
// creation and every paint.
#ifndef MARKUP_DRAWING_TOOLS_CREADER_LINETOOL_H_
#define MARKUP_DRAWING_TOOLS_CREADER_LINETOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;

// `to` moved so that the vector from `from` points at a multiple of 45
// degrees with the same length, each coordinate truncated towards zero
// (window pixels, y downwards). A vector of at most 1 pixel stays as it is.
POINT Reader_SnapTo45Degrees(const POINT& from, const POINT& to);

class CReader_LineTool : public CReader_Tool {
 public:
  // Borrowed: the application outlives the tool (its module owns both).
  explicit CReader_LineTool(CReader_App* app) : CReader_LineTool(app, false) {}
  ~CReader_LineTool() override = default;
  CReader_LineTool(const CReader_LineTool&) = delete;
  CReader_LineTool& operator=(const CReader_LineTool&) = delete;

  CKL_ByteString GetName() override { return arrow_ ? "Arrow" : "Line"; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t, uint32_t) override { return dragging_ ? 1 : 0; }
  // 1 without an active document; else 0 for a dynamic XFA form and the
  // permission to change annotations otherwise.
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
  // The rubber band of the running drag, when its page view belongs to
  // the painted view.
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // Ends the gesture: creates the line, or selects under the marquee.
  // Answers 0.
  int32_t CreateAnnot();

  // A gesture on a page of that document is dropped (the document
  // closes).
  void ForgetDocument(IReader_Document* document);

  // The settings section of the tool's defaults.
  CKL_WideString GetSection() const;
  bool IsArrow() const { return arrow_; }
  // For tests: the state of the running gesture.
  bool IsDragging() const { return dragging_; }
  bool IsMarquee() const { return marquee_; }
  POINT GetStart() const { return start_; }
  POINT GetEnd() const { return end_; }
  const KL_RECT& GetMarqueeRect() const { return marquee_rect_; }
  CReader_PageView* GetPageView() const { return page_view_; }

 protected:
  CReader_LineTool(CReader_App* app, bool arrow) : app_(app), arrow_(arrow) {}

 private:
  void ResetOpenDocuments();
  void Reset();

  CReader_App* app_;
  const bool arrow_;
  POINT start_{0, 0};
  POINT end_{0, 0};
  bool dragging_ = false;
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* drag_document_ = nullptr;  // of page_view_, never dereferenced
  bool marquee_ = false;
  KL_RECT marquee_rect_{0, 0, 0, 0};
};

class CReader_ArrowTool : public CReader_LineTool {
 public:
  explicit CReader_ArrowTool(CReader_App* app) : CReader_LineTool(app, true) {}
  ~CReader_ArrowTool() override = default;
};

#endif  // MARKUP_DRAWING_TOOLS_CREADER_LINETOOL_H_

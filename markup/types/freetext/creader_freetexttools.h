// The three creation tools of free text annotations. Each turns mouse
// input on an empty part of a page into a new annotation with the module's
// format: the typewriter at the click point, the text box from a dragged
// rectangle (or a default box at a click), the callout from an arrow point
// and a text box point. The new annotation is selected and focused,
// repainted, listed in the Comments panel, announced to the comments
// module, handed to the handler for in-place editing and recorded as one
// undo step.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTTOOLS_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTTOOLS_H_

#include <cstdint>

#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"

class CReader_App;
class CReader_FreeTextAnnot;
class CReader_FreeTextAnnotHandler;
class CReader_FreeTextModule;
class IReader_Document;

// The steps after a tool made an annotation, in their order.
enum : int32_t {
  kFreeTextStepSelect = 1,
  kFreeTextStepRepaint = 2,
  kFreeTextStepPanel = 3,
  kFreeTextStepNotice = 4,
  kFreeTextStepEdit = 5,
  kFreeTextStepUndo = 6,
};

// What ComputeGeometry gives, in device pixels of the page view.
struct CReader_CalloutGeometry {
  KL_RECT box;
  POINT knee;
  POINT end;
};

class CReader_FreeTextTool : public CReader_Tool {
 public:
  // Borrowed: all three outlive the tool (the module owns it).
  CReader_FreeTextTool(CReader_App* app, CReader_FreeTextModule* module,
                       CReader_FreeTextAnnotHandler* handler);
  ~CReader_FreeTextTool() override;
  CReader_FreeTextTool(const CReader_FreeTextTool&) = delete;
  CReader_FreeTextTool& operator=(const CReader_FreeTextTool&) = delete;

  // Reader_IsFreeTextToolEnabled.
  int32_t IsEnabled();
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return IsCapturing();
  }
  int32_t KeepsCapture() override { return IsCapturing(); }
  // The rubber band is the framework's tracking outline.
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  // What the application has under "Annotation": the annotation
  // framework, so that existing annotations keep their mouse input.
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // Runs the common steps first to last (kFreeTextStep...) for the
  // annotation made on the page view.
  void RunCommonSteps(CReader_PageView* page_view, CReader_FreeTextAnnot* annot, int32_t first,
                      int32_t last);

 protected:
  // Whether the point lies in the page view's page rectangle.
  static bool InsidePage(CReader_PageView* page_view, const POINT& point);
  static bool HasFreeTextAt(CReader_PageView* page_view, const POINT& point);
  // Ends the current selection of the page view's document, notifying.
  static void EndSelection(CReader_PageView* page_view);
  // Loads the module's creation cursor once.
  void LoadCursor();
  // Shows the cursor unless it is the current one.
  static void ShowCursor(HCURSOR cursor);
  CReader_FreeTextAnnot* Create(CReader_PageView* page_view, const POINT& point, int32_t intent,
                                const KL_RECT& rect);

  CReader_App* app_;
  CReader_FreeTextModule* module_;
  CReader_FreeTextAnnotHandler* handler_;
  // Owned (DestroyCursor).
  HCURSOR cursor_ = nullptr;
};

class CReader_TypewriterTool final : public CReader_FreeTextTool {
 public:
  using CReader_FreeTextTool::CReader_FreeTextTool;
  CKL_ByteString GetName() override { return "Typewriter"; }
  void Activate(intptr_t arg) override;
  int32_t IsCapturing() override { return creating_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;

 private:
  bool creating_ = false;
};

class CReader_TextboxTool final : public CReader_FreeTextTool {
 public:
  using CReader_FreeTextTool::CReader_FreeTextTool;
  CKL_ByteString GetName() override { return "Textbox"; }
  void Activate(intptr_t arg) override;
  // Forgets the drag, without repainting.
  void Deactivate() override;
  int32_t IsCapturing() override { return dragging_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  // Not handled in every case: the framework finishes its own click.
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  bool IsDragging() const { return dragging_; }

 private:
  // The press point to p, normalised and clipped to the drag's page.
  KL_RECT DragRect(const POINT& p) const;

  bool dragging_ = false;
  POINT press_{};
  POINT last_{};
  CReader_PageView* page_view_ = nullptr;
};

class CReader_CalloutTool final : public CReader_FreeTextTool, public CReader_DocEventHandler {
 public:
  using CReader_FreeTextTool::CReader_FreeTextTool;
  CKL_ByteString GetName() override { return "Callout"; }
  void Activate(intptr_t arg) override;
  // Cancels a placed arrow point.
  void Deactivate() override;
  int32_t IsCapturing() override { return pressed_ ? 1 : 0; }
  // Escape cancels a placed arrow point.
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  // Cancels a placed arrow point; handled then.
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;

  // CReader_DocEventHandler: the document's frame lost the activation.
  void OnDocumentDeactivated(IReader_Document* document) override;
  // The document of a placed arrow point closes: the point is forgotten
  // without touching its views, which may be gone.
  void OnDocumentWillClose(IReader_Document* document) override;

  // The text box, knee and end of a callout from arrow point a to text box
  // point b (device pixels), the box kept inside the page.
  CReader_CalloutGeometry ComputeGeometry(CReader_PageView* page_view, const POINT& a,
                                          const POINT& b);
  // A callout from a to b with common steps 1 to 4; null when none was
  // made.
  CReader_FreeTextAnnot* CreateCallout(CReader_PageView* page_view, const POINT& a, const POINT& b);
  bool IsPressed() const { return pressed_; }

 private:
  void Cancel(bool release_capture);
  // The area the preview from the arrow point to p covers, in device
  // pixels.
  KL_RECT PreviewArea(const POINT& a, const POINT& p);
  POINT PressPoint();

  bool pressed_ = false;
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* press_document_ = nullptr;  // of page_view_, never dereferenced
  CKL_PointF press_page_;
  POINT press_device_{};
  CKL_PointF last_page_;
  bool has_last_ = false;
  bool double_click_ = false;
  // Borrowed from the handler manager.
  HCURSOR arrow_cursor_ = nullptr;
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTTOOLS_H_

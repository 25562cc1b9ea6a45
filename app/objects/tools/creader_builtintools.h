// The tools and input handlers the application object makes itself: the
// Hand tool (the default), the Marquee Zoom tool, and the input handlers
// "TextLink" (web links in page text) and "Annotation&TextLink" (the Hand
// tool's: annotations, else web links).
//
// Here the tools carry their names, their fields with their start values
// and their answers to the queries the application asks; their page
// behaviour (panning, text selection, zooming) comes with the tools' own
// work and answers 0 until then.
#ifndef APP_OBJECTS_TOOLS_CREADER_BUILTINTOOLS_H_
#define APP_OBJECTS_TOOLS_CREADER_BUILTINTOOLS_H_

#include <type_traits>

#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/creader_tool.h"

class CReader_HandTool : public CReader_Tool {
 public:
  CReader_HandTool();
  // Registered by the application with its document listeners.
  CReader_DocEventHandler* GetDocListener() { return &listener_; }
  int32_t IsInTextMode() const { return text_mode_; }

  void Attach(IReader_App* app) override { app_ = app; }
  CKL_ByteString GetName() override;
  void Activate(intptr_t arg) override;
  int32_t Reserved2(intptr_t, intptr_t, intptr_t) override { return 1; }
  int32_t KeepOnDocumentSwitch() override { return 1; }
  int32_t IsCapturing() override { return panning_ || selecting_; }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override;
  int32_t OnHover(CReader_PageView* pv, const POINT* point) override;
  void Deactivate() override;
  int32_t IsPanning() const { return panning_; }
  int32_t GetCursorId() const { return cursor_; }
  // The selection popup's direction for a drag from `down` to `up`.
  static int32_t PopupDirection(const POINT& down, const POINT& up);
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 1; }
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

 private:
  class DocListener : public CReader_DocEventHandler {
   public:
    explicit DocListener(CReader_HandTool* tool) : tool_(tool) {}
    void OnDocumentDeactivated(IReader_Document*) override { tool_->text_mode_ = 0; }

   private:
    CReader_HandTool* tool_;
  };

  DocListener listener_;
  IReader_App* app_ = nullptr;
  POINT down_point_{0, 0};
  POINT last_point_{0, 0};
  int32_t panning_ = 0;
  int32_t text_mode_ = 0;
  int32_t selecting_ = 0;
  // Set by a double click until the next press: the release that ends it
  // keeps the word it selected.
  int32_t double_clicked_ = 0;
  int32_t cursor_ = 0;

  void ShowCursor(int32_t id);
  // 874 in full screen, else `id`.
  int32_t HandCursor(int32_t id);
  int32_t PageTurnClicks();
};

class CReader_MarqueeZoomTool : public CReader_Tool {
 public:
  // The zoom limits, as factors (1.0 = 100 %).
  static constexpr double kMaxZoom = 64.0;
  static constexpr double kMinZoom = 0.0833;

  void Attach(IReader_App* app) override { app_ = app; }
  CKL_ByteString GetName() override;
  void Activate(intptr_t) override { zoom_in_ = 1; }
  // Ctrl inside the active view's window switches to zooming out.
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t OnKeyUp(uint32_t key, uint32_t flags) override;
  int32_t Reserved2(intptr_t, intptr_t, intptr_t) override { return 1; }
  int32_t KeepOnDocumentSwitch() override { return 1; }
  int32_t IsCapturing() override { return dragging_; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  int32_t IsZoomingIn() const { return zoom_in_; }
  // The cursor resource last shown (0 before the first).
  int32_t GetCursorId() const { return cursor_; }

 private:
  void ShowCursor(int32_t id);
  // Sets the limit flags and the cursor from the zoom.
  void UpdateCursor(double zoom);
  // The click or drag that ends at `point`.
  int32_t ZoomStep(CReader_PageView* pv, const POINT& point);
  // Draws the rubber band from the drag start to `corner` in XOR.
  void DrawBand(CReader_PageView* pv, const POINT& corner);

  IReader_App* app_ = nullptr;
  POINT drag_start_{0, 0};
  POINT drag_end_{0, 0};
  int32_t dragging_ = 0;
  int32_t zoom_in_ = 1;
  int32_t at_limit_ = 0;
  int32_t at_maximum_ = 0;
  int32_t at_minimum_ = 0;
  int32_t cursor_ = 0;
};

// "TextLink": the web link that the page view's page window finds in the
// page text under the point; the window opens it at the button-up.
class CReader_TextLinkHandler : public CReader_InputHandler {
 public:
  CKL_ByteString GetName() override;
  void* HitTest(CReader_PageView* pv, int32_t x, int32_t y) override;
  // With an object: the pointing-hand cursor, handled.
  int32_t OnLButtonDown(CReader_PageView*, void* object, uint32_t, const POINT*) override;
  // The page window's answer to opening the link.
  int32_t OnLButtonUp(CReader_PageView* pv, void* object, uint32_t, const POINT*) override;
  int32_t OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, void* object, uint32_t, const POINT*) override;
  int32_t OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, void*, uint32_t, int32_t, const POINT*) override {
    return 0;
  }
  void OnMouseEnter(CReader_PageView*, void*) override {}
  void OnMouseLeave(CReader_PageView*, void*) override {}
};

// "Annotation&TextLink": hit tests through the registered "Annotation"
// handler, then "TextLink"; forwards every other call to "TextLink" for a
// web-link object and to "Annotation" otherwise, answering 0 when that
// handler is not registered. Handlers are looked up on every call.
class CReader_AnnotTextLinkHandler : public CReader_InputHandler {
 public:
  explicit CReader_AnnotTextLinkHandler(IReader_App* app) : app_(app) {}
  CKL_ByteString GetName() override;
  void* HitTest(CReader_PageView* pv, int32_t x, int32_t y) override;
  int32_t OnLButtonDown(CReader_PageView* pv, void* object, uint32_t flags,
                        const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* pv, void* object, uint32_t flags,
                      const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* pv, void* object, uint32_t flags,
                          const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* pv, void* object, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* pv, void* object, uint32_t flags,
                        const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* pv, void* object, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView* pv, void* object, uint32_t flags,
                          const POINT* point) override;
  int32_t OnMouseWheel(CReader_PageView* pv, void* object, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  void OnMouseEnter(CReader_PageView* pv, void* object) override;
  void OnMouseLeave(CReader_PageView* pv, void* object) override;

 private:
  // The handler that takes calls for object, or null.
  CReader_InputHandler* Target(const void* object);
  // Passes an event to Target(object): its answer, or 0 without a target.
  template <typename... Args>
  int32_t Forward(int32_t (CReader_InputHandler::*event)(CReader_PageView*, void*, Args...),
                  CReader_PageView* pv, void* object, std::type_identity_t<Args>... args) {
    CReader_InputHandler* target = Target(object);
    return target ? (target->*event)(pv, object, args...) : 0;
  }

  IReader_App* app_;
};

#endif  // APP_OBJECTS_TOOLS_CREADER_BUILTINTOOLS_H_

// A tool: owns the meaning of page input when no annotation, selection or
// capture claims it. The application keeps the registered tools (it owns
// none but its built-in Hand and Marquee Zoom) and one process-wide current
// tool.
//
// Contract every tool relies on (the main frame's tool switch): switching
// to a tool N while O is current
//   1. when N differs from O and a document is active, clears the active
//      document's selection and hides the registered selection popup;
//   2. sets the current tool to null (so GetCurrentTool answers null during
//      Deactivate);
//   3. when they differ: O->Deactivate(), or without O clears the active
//      document's annotation focus;
//   4. remembers O as the previous tool;
//   5. makes N current;
//   6. when they differ: N->Activate(arg) and OnCurrentToolChanged(O, N) to
//      the application event listeners.
// Selecting the current tool again runs steps 2, 4 and 5 only.
//
// Input routing (the page window): key events reach the tool after the
// page-key pre-handlers and the document's selection handler declined;
// mouse events, while IsCapturing answers 0, go first to the application's
// page input listeners, then the document's capture handler, then the
// object under the point through the tool's input handler, and reach the
// tool only when none of them handled it and a page view lies under the
// point. While IsCapturing answers 1 the tool gets them directly.
//
// Results of the key and mouse operations are "handled" flags. point is the
// page window's client point {x, y}.
#ifndef APP_OBJECTS_TOOLS_CREADER_TOOL_H_
#define APP_OBJECTS_TOOLS_CREADER_TOOL_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "platform/system/win_types.h"

class CReader_Tool {
 public:
  virtual ~CReader_Tool() = default;
  // Right after RegisterTool or RegisterToolWithCommand appended the tool.
  virtual void Attach(IReader_App* /*app*/) {}
  // At shutdown, once per registration, before the tool is forgotten.
  virtual void OnShutdown() {}
  virtual CKL_ByteString GetName() = 0;
  virtual void Activate(intptr_t arg) = 0;
  virtual void Deactivate() {}
  virtual int32_t OnKeyDown(uint32_t /*key*/, uint32_t /*flags*/) { return 0; }
  virtual int32_t OnKeyUp(uint32_t /*key*/, uint32_t /*flags*/) { return 0; }
  virtual int32_t OnChar(uint32_t /*ch*/, uint32_t /*flags*/) { return 0; }
  virtual void OnPageViewLeave(CReader_PageView* /*page_view*/) {}
  // Keeps its place; nothing of the program calls it.
  virtual int32_t Reserved2(intptr_t /*a*/, intptr_t /*b*/, intptr_t /*c*/) { return 0; }
  // Asked when a document becomes active: 0 makes Hand current instead.
  virtual int32_t KeepOnDocumentSwitch() { return 0; }
  virtual int32_t IsCapturing() { return 0; }
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                const POINT* point) = 0;
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) = 0;
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t flags,
                                  const POINT* point) = 0;
  virtual int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) = 0;
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, uint32_t flags,
                                const POINT* point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, uint32_t flags,
                                  const POINT* point) = 0;
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, uint32_t flags, int32_t delta,
                               const POINT* point) = 0;
  virtual int32_t OnHover(CReader_PageView* /*page_view*/, const POINT* /*point*/) { return 0; }
  // reserved is always 0.
  virtual int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                         intptr_t reserved) = 0;
  // Borrowed from the application's lists; null for none.
  virtual CReader_SelectionHandler* GetSelectionHandler() { return nullptr; }
  virtual CReader_InputHandler* GetInputHandler() { return nullptr; }
  // Asked after a button-up: 1 takes the mouse capture again.
  virtual int32_t KeepsCapture() { return 0; }
  // Whether the tool can be made current now; the built-in tools can.
  virtual int32_t IsAvailable() { return 1; }
};

#endif  // APP_OBJECTS_TOOLS_CREADER_TOOL_H_

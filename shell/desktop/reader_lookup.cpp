#include "shell/desktop/reader_lookup.h"

#include <cstring>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_splitter_wnd.h"
#include "platform/framework/fw_view.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"

namespace {

// The kind tests go by the run-time class's name along its base chain, so
// the lookups need none of the document, view and in-place frame headers
// (and answer null for them until those classes are linked in).
constexpr const char kChildFrameClass[] = "CPDFChildFrame";
constexpr const char kViewClass[] = "CPDFView";
constexpr const char kInPlaceFrameClass[] = "CPDFInPlaceFrame";

bool IsKindOfName(const FwObject* object, const char* name) {
  if (!object) return false;
  for (const FwRuntimeClass* c = object->GetRuntimeClass(); c; c = c->base)
    if (c->class_name && std::strcmp(c->class_name, name) == 0) return true;
  return false;
}

FwView* AsPDFView(FwWnd* wnd) {
  return IsKindOfName(wnd, kViewClass) ? static_cast<FwView*>(wnd) : nullptr;
}

FwWnd* ParentOf(FwWnd* wnd) {
  HWND parent = ::GetParent(wnd->GetSafeHwnd());
  return parent ? FwWnd::FromHandle(parent) : nullptr;
}

// The working frame: the in-place frame while the object model holds one,
// else the main frame.
FwFrameWnd* WorkingFrame() {
  if (CReader_App* app = Reader_GetApp())
    if (IReader_FrameHost* host = app->GetFrameHost())
      if (HWND in_place = host->GetInPlaceFrameWindow())
        if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandle(in_place))) return frame;
  return Reader_GetMainFrame();
}

// A document child frame's view: the splitter's first pane when it is a
// view, else the first view among the splitter's (or the frame's) children.
FwView* ViewOfChildFrame(FwFrameWnd* frame) {
  for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    FwWnd* wnd = FwWnd::FromHandle(child);
    if (FwView* view = AsPDFView(wnd)) return view;
    if (auto* splitter = FwDynamicDowncast<FwSplitterWnd>(wnd)) {
      if (FwView* view = AsPDFView(splitter->GetPane(0, 0))) return view;
      for (HWND pane = ::GetWindow(child, GW_CHILD); pane; pane = ::GetWindow(pane, GW_HWNDNEXT))
        if (FwView* view = AsPDFView(FwWnd::FromHandle(pane))) return view;
    }
  }
  return nullptr;
}

}  // namespace

FwFrameWnd* Reader_GetMainFrame() {
  FwApp* app = FwGetApp();
  return app ? FwDynamicDowncast<FwFrameWnd>(app->m_pMainWnd) : nullptr;
}

FwFrameWnd* Reader_GetActiveChildFrame() {
  FwFrameWnd* main = Reader_GetMainFrame();
  if (!main || !main->GetSafeHwnd()) return nullptr;
  FwFrameWnd* active = main->GetActiveFrame();
  return active == main ? nullptr : active;
}

FwDocument* Reader_GetActiveDocument() {
  FwFrameWnd* frame = Reader_GetActiveChildFrame();
  return frame ? frame->GetActiveDocument() : nullptr;
}

FwView* Reader_GetActiveView() {
  FwFrameWnd* working = WorkingFrame();
  if (!working || !working->GetSafeHwnd()) return nullptr;
  FwFrameWnd* active = working->GetActiveFrame();
  if (!active) return nullptr;
  if (IsKindOfName(active, kChildFrameClass)) return ViewOfChildFrame(active);
  if (active->IsKindOf(&FwOleDocIPFrameWnd::kClass)) return Reader_FindPDFViewIn(active);
  return nullptr;
}

FwFrameWnd* Reader_GetActiveInPlaceFrame() {
  FwView* view = Reader_GetActiveView();
  return view ? Reader_GetInPlaceFrameOf(view) : nullptr;
}

FwFrameWnd* Reader_GetInPlaceFrameOf(FwWnd* wnd) {
  if (!wnd) return nullptr;
  FwWnd* parent = ParentOf(wnd);
  return IsKindOfName(parent, kInPlaceFrameClass) ? static_cast<FwFrameWnd*>(parent) : nullptr;
}

FwFrameWnd* Reader_FindChildFrameOf(FwWnd* wnd) {
  for (; wnd; wnd = ParentOf(wnd))
    if (IsKindOfName(wnd, kChildFrameClass)) return static_cast<FwFrameWnd*>(wnd);
  return nullptr;
}

FwView* Reader_FindViewOf(FwWnd* wnd) {
  for (; wnd; wnd = ParentOf(wnd))
    if (FwView* view = AsPDFView(wnd)) return view;
  return nullptr;
}

FwView* Reader_FindPDFViewIn(FwFrameWnd* in_place_frame) {
  if (!in_place_frame) return nullptr;
  for (HWND child = ::GetWindow(in_place_frame->GetSafeHwnd(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (FwView* view = AsPDFView(FwWnd::FromHandle(child))) return view;
  return nullptr;
}

// How any part of the program reaches the main frame, the active child
// frame, document and view, and the in-place frame, whether the program
// runs in its own window or embedded in place in a container.
//
// Each answer is computed from the framework's application object, the
// application object model's frame fields and the window tree at the
// moment of the call; nothing is cached. Every function never fails: a
// missing application, window, frame, document or match gives null. All
// answers are borrowed: valid while the window (or document) lives. UI
// thread only.
#ifndef SHELL_DESKTOP_READER_LOOKUP_H_
#define SHELL_DESKTOP_READER_LOOKUP_H_

class FwWnd;
class FwFrameWnd;
class FwDocument;
class FwView;

// The framework application's main window: the main frame once it exists.
FwFrameWnd* Reader_GetMainFrame();
// The main window's active frame when it is not the main window itself.
FwFrameWnd* Reader_GetActiveChildFrame();
// The document of Reader_GetActiveChildFrame.
FwDocument* Reader_GetActiveDocument();
// The document view of the working frame (the in-place frame while one is
// active, else the main frame): the active document child frame's view, or
// the view inside the in-place frame. Null for a child frame of another
// kind.
FwView* Reader_GetActiveView();
// The parent of Reader_GetActiveView's view when it is the in-place frame.
FwFrameWnd* Reader_GetActiveInPlaceFrame();
// The window's parent when it is the in-place frame.
FwFrameWnd* Reader_GetInPlaceFrameOf(FwWnd* wnd);
// The window itself or its nearest ancestor that is a document child frame.
FwFrameWnd* Reader_FindChildFrameOf(FwWnd* wnd);
// The window itself or its nearest ancestor that is a document view.
FwView* Reader_FindViewOf(FwWnd* wnd);
// The first direct child of the in-place frame, in Z order, that is a
// document view.
FwView* Reader_FindPDFViewIn(FwFrameWnd* in_place_frame);

#endif  // SHELL_DESKTOP_READER_LOOKUP_H_

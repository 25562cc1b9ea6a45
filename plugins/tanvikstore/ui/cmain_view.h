// The bookshelf's main view: the plug-in's object over the host's plug-in
// view window. The host's window keeps its own framework object, so the
// view takes the window over by its procedure: messages reach the view
// first, and what it does not handle goes on to the host's procedure. The
// host's account (10000) and reading-progress (10001) messages arrive here.
// The bookshelf's windows are made once the loop runs after the view is
// attached, or sooner when the view is first painted or one of the host's
// messages needs them: a start that opens a document shows its page first.
#ifndef PLUGINS_TANVIKSTORE_UI_CMAIN_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CMAIN_VIEW_H_

#include <memory>

#include "base/ckl_objectarray.h"
#include "platform/system/win_types.h"

class CTopMenu_View;
class FwModuleState;
class CFrameShow_View;

// From the host, sent: wParam the address of a CKL_WideString with the
// previous user name or 0, lParam -1, 0, 1 or 2.
inline constexpr UINT kStoreAccountChangedMessage = 10000;
// From the host, sent when a PDF document tab closes: wParam and lParam
// the addresses of CKL_WideStrings with the document's path and its
// reading progress, valid during the send.
inline constexpr UINT kStoreReadingProgressMessage = 10001;

class CMain_View {
 public:
  // Makes the view and subclasses the host's window with it. Borrowed: the
  // view is deleted with its window (or by DetachFromHost). Null when the
  // window cannot be subclassed or a view already exists.
  static CMain_View* AttachToHostView(HWND view);
  // The view while one is attached, else null.
  static CMain_View* Current();
  // Unloading: destroys the bookshelf's own windows inside the view, gives
  // the window back to the host's procedure and deletes the view.
  static void DetachFromHost();

  HWND GetSafeHwnd() const { return window_; }
  // The bookshelf's windows, made now if they were not yet.
  CTopMenu_View* TopMenu();
  CFrameShow_View* Frame();

  CMain_View(const CMain_View&) = delete;
  CMain_View& operator=(const CMain_View&) = delete;

 private:
  explicit CMain_View(HWND window);
  ~CMain_View();
  void CreateChildren();
  void EnsureChildren();
  LRESULT PaintWithChildren(WPARAM wParam, LPARAM lParam);
  void LayoutChildren();
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_;
  WNDPROC host_procedure_ = nullptr;
  bool children_made_ = false;
  FwModuleState* children_module_ = nullptr;
  std::unique_ptr<CTopMenu_View> top_menu_;
  std::unique_ptr<CFrameShow_View> frame_;
  // The two texts of 10000 and 10001, valid while the message is handled.
  CKL_WideStringArray parameters_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMAIN_VIEW_H_

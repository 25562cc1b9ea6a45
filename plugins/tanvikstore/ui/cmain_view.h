// The bookshelf's main view: the plug-in's object on the host's plug-in
// view window. It subclasses that window; what it does not handle goes to
// the host's own procedure. The host's account (10000) and reading-progress
// (10001) messages arrive here.
#ifndef PLUGINS_TANVIKSTORE_UI_CMAIN_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CMAIN_VIEW_H_

#include "platform/framework/fw_wnd.h"

// From the host, sent: wParam the address of a CKL_WideString with the
// previous user name or 0, lParam -1, 0, 1 or 2.
inline constexpr UINT kStoreAccountChangedMessage = 10000;
// From the host, sent when a PDF document tab closes: wParam and lParam
// the addresses of CKL_WideStrings with the document's path and its
// reading progress, valid during the send.
inline constexpr UINT kStoreReadingProgressMessage = 10001;

class CMain_View : public FwWnd {
 public:
  // Makes the view and subclasses the host's window with it. Borrowed: the
  // view deletes itself with its window (or at Unload). Null when the
  // window cannot be subclassed.
  static CMain_View* AttachToHostView(HWND view);
  // The view while one is attached, else null.
  static CMain_View* Current();
  // Unloading: destroys the bookshelf's own windows inside the view, gives
  // the window back to the host's procedure and deletes the view.
  static void DetachFromHost();

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;

 private:
  CMain_View() = default;
  ~CMain_View() override;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMAIN_VIEW_H_

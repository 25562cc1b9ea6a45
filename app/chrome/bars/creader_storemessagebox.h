// The store's message box, here in the form the caption bar needs while it
// signs in: a modal box of one text and no buttons that runs on whatever
// thread calls DoModal and ends when message 1124 reaches its window. A
// close request made before the window exists is kept and ends the box as
// soon as it is made, so the caller never has to wait for the window.
#ifndef APP_CHROME_BARS_CREADER_STOREMESSAGEBOX_H_
#define APP_CHROME_BARS_CREADER_STOREMESSAGEBOX_H_

#include <mutex>

#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_types.h"

// Posted to the box's window: it ends.
inline constexpr UINT kReaderStoreBoxCloseMessage = 1124;
// The kind of the sign-in wait box.
inline constexpr int kReaderStoreBoxWait = 6;

class CReader_StoreMessageBox {
 public:
  CReader_StoreMessageBox() = default;
  CReader_StoreMessageBox(const CKL_WideString& text, int kind) : text_(text), kind_(kind) {}
  CReader_StoreMessageBox(const CReader_StoreMessageBox&) = delete;
  CReader_StoreMessageBox& operator=(const CReader_StoreMessageBox&) = delete;

  // A new run of the box (forgets a close request of an earlier run).
  void Reset(const CKL_WideString& text, int kind);
  // Runs the box modally over owner (may be null) on the calling thread;
  // answers IDOK when it was closed, -1 when it could not be made.
  INT_PTR DoModal(HWND owner);
  // Closes the box: posts 1124 to its window, or, before the window
  // exists, marks the run to end at once. Any thread.
  void Close();
  // The window while the box runs, else null.
  HWND GetWindow() const;
  const CKL_WideString& GetText() const { return text_; }
  int GetKind() const { return kind_; }

 private:
  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  CKL_WideString text_;
  int kind_ = 0;
  mutable std::mutex lock_;
  HWND window_ = nullptr;
  bool close_requested_ = false;
};

#endif  // APP_CHROME_BARS_CREADER_STOREMESSAGEBOX_H_

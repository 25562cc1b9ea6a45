// The store's message box: the program's message box for the standard
// button sets (kinds 0-5: OK; OK, Cancel; Abort, Retry, Ignore; Yes, No,
// Cancel; Yes, No; Retry, Cancel), drawn in the store dialogs' skinned
// look with the message centred in its text area, and the sign-in wait box
// (kind 6): no buttons, a small animation, ended by message 1124 from any
// thread. Only the low four bits of the kind count; kinds 7-15 show only
// the close button and answer -1. The box runs on whatever thread calls
// DoModal. A close request made before the window exists is kept and ends
// the box as soon as it is made, so the caller never has to wait for it.
#ifndef APP_CHROME_BARS_CREADER_STOREMESSAGEBOX_H_
#define APP_CHROME_BARS_CREADER_STOREMESSAGEBOX_H_

#include <mutex>

#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_types.h"

// Posted to the box's window: it ends with IDOK whatever its kind.
inline constexpr UINT kReaderStoreBoxCloseMessage = 1124;
// The kind of the sign-in wait box.
inline constexpr int kReaderStoreBoxWait = 6;

class CReader_StoreMessageBox {
 public:
  static constexpr UINT kTemplateId = 1202;
  static constexpr int kTextEdit = 1593;
  static constexpr int kFirstButton = 1590;
  static constexpr int kSecondButton = 1591;
  static constexpr int kThirdButton = 1592;
  static constexpr int kCloseBox = 1513;
  static constexpr UINT kWaitAnimation = 1208;
  static constexpr RECT kTextArea{20, 75, 440, 207};

  CReader_StoreMessageBox() = default;
  CReader_StoreMessageBox(const CKL_WideString& text, int kind) : text_(text), kind_(kind) {}
  CReader_StoreMessageBox(const CReader_StoreMessageBox&) = delete;
  CReader_StoreMessageBox& operator=(const CReader_StoreMessageBox&) = delete;

  // A new run of the box (forgets a close request of an earlier run).
  void Reset(const CKL_WideString& text, int kind);
  // Runs the box modally over owner (may be null) on the calling thread;
  // answers the answer code of the button set, IDOK when closed by 1124,
  // -1 when it could not be made.
  INT_PTR DoModal(HWND owner);
  // Closes the box: posts 1124 to its window, or, before the window
  // exists, marks the run to end at once. Any thread.
  void Close();
  // The window while the box runs, else null.
  HWND GetWindow() const;
  const CKL_WideString& GetText() const { return text_; }
  // The window's text (never drawn: the box has no caption bar); the
  // program's box gives it the program's name, as the system's box has.
  void SetCaption(const CKL_WideString& caption) { caption_ = caption; }
  int GetKind() const { return kind_; }

  // The answer for a button (1590-1592, or 1513 / IDCANCEL for closing)
  // in a box of that kind.
  static INT_PTR ResultFor(int kind, int button);
  // The shown button of a running box's window that answers answer (the
  // first of 1590-1592, else the close button 1513); 0 when none does or
  // the window is not a store box. Lets scripts that know the system box's
  // answers (IDOK, IDCANCEL, IDYES, IDNO ...) press the store box's button.
  static int ButtonForAnswer(HWND window, INT_PTR answer);
  // The text with every line break made CR LF (a bare LF counts as one).
  static CKL_WideString NormaliseLineBreaks(const CKL_WideString& text);

 private:
  friend class CReader_StoreMessageDialog;
  void Attach(HWND window);
  void Detach(HWND window);

  CKL_WideString text_;
  CKL_WideString caption_;
  int kind_ = 0;
  mutable std::mutex lock_;
  HWND window_ = nullptr;
  bool close_requested_ = false;
};

#endif  // APP_CHROME_BARS_CREADER_STOREMESSAGEBOX_H_

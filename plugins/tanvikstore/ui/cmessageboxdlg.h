// The bookshelf's skinned message box: a text and up to three buttons
// chosen by the low 4 bits of the type, answering the system's result
// codes (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No). The
// close button and Esc give the last column; a type beyond 5 shows no
// push buttons and answers -1.
#ifndef PLUGINS_TANVIKSTORE_UI_CMESSAGEBOXDLG_H_
#define PLUGINS_TANVIKSTORE_UI_CMESSAGEBOXDLG_H_

#include <string>

#include "plugins/tanvikstore/ui/store_dialog.h"

// Sent by a worker thread to a window of the UI thread: wParam 0, lParam
// a CStoreMessageBoxRequest valid during the send.
inline constexpr UINT kStoreMessageBoxRequest = 5041;

struct CStoreMessageBoxRequest {
  const char16_t* text = nullptr;
  UINT type = 0;
  int result = -1;
};

class CMessageBoxDlg : public CStoreSkinDialog {
 public:
  static constexpr UINT kTemplate = 1113;
  CMessageBoxDlg(const std::u16string& text, UINT type, FwWnd* parent);
  void SetText(const std::u16string& text) { text_ = text; }
  const std::u16string& Text() const { return text_; }

  // Runs the box over owner on the UI thread; from another thread the
  // owner is sent 5041 and runs it. Without an owner window the text goes
  // to the reader's log and the answer is -1.
  static int RunFromAnyThread(HWND owner, const std::u16string& text, UINT type);
  // The owner's handler of 5041: runs the box and stores its result.
  static LRESULT OnWorkerRequest(HWND owner, LPARAM request);

  // The result of each column for a type (button 0-2, then close), -1
  // where the type has none.
  static int ResultOf(UINT type, int column);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void PaintFace(HDC dc) override;

 private:
  std::u16string text_;
  UINT type_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMESSAGEBOXDLG_H_

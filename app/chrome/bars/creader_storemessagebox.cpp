#include "app/chrome/bars/creader_storemessagebox.h"

#include <string>

#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace creader_storemessagebox {

constexpr WORD kTextId = 1000;

}  // namespace creader_storemessagebox

void CReader_StoreMessageBox::Reset(const CKL_WideString& text, int kind) {
  std::lock_guard<std::mutex> hold(lock_);
  text_ = text;
  kind_ = kind;
  close_requested_ = false;
}

HWND CReader_StoreMessageBox::GetWindow() const {
  std::lock_guard<std::mutex> hold(lock_);
  return window_;
}

void CReader_StoreMessageBox::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  if (window_)
    ::PostMessageW(window_, kReaderStoreBoxCloseMessage, 0, 0);
  else
    close_requested_ = true;
}

INT_PTR CReader_StoreMessageBox::DoModal(HWND owner) {
  const std::u16string text(static_cast<const char16_t*>(text_), text_.GetLength());
  plat::DialogTemplateWriter writer(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_BORDER,
                                    0, 0, 160, 40, u"", u"MS Shell Dlg", 9);
  writer.Item(plat::DialogTemplateWriter::kStatic, text, SS_CENTER,
              creader_storemessagebox::kTextId, 8, 14, 144, 12);
  return ::DialogBoxIndirectParamW(nullptr, writer.Get(), owner, &DialogProc,
                                   reinterpret_cast<LPARAM>(this));
}

INT_PTR CReader_StoreMessageBox::DialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  auto* box = reinterpret_cast<CReader_StoreMessageBox*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<CReader_StoreMessageBox*>(lParam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      std::lock_guard<std::mutex> hold(box->lock_);
      box->window_ = dialog;
      // A close that came first still ends this run.
      if (box->close_requested_) ::PostMessageW(dialog, kReaderStoreBoxCloseMessage, 0, 0);
      return TRUE;
    }
    case kReaderStoreBoxCloseMessage:
      if (box) {
        std::lock_guard<std::mutex> hold(box->lock_);
        box->window_ = nullptr;
        box->close_requested_ = false;
      }
      ::EndDialog(dialog, IDOK);
      return TRUE;
    case WM_COMMAND:
      // No buttons: Escape and Enter do not end the wait.
      return TRUE;
    case WM_DESTROY:
      if (box) {
        std::lock_guard<std::mutex> hold(box->lock_);
        if (box->window_ == dialog) box->window_ = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

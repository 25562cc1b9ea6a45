#include "plugins/tanvikstore/ui/cstorebookitem.h"

#include <filesystem>
#include <system_error>

#include "base/ckl_widestring.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr UINT kBoxOk = 0;
constexpr UINT kBoxOkCancel = 1;
constexpr UINT kBoxYesNo = 4;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;

bool FileExists(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(Store_WideToUtf8(path)), error);
}

}  // namespace

void CStoreBookItemWnd::OnLButtonDblClk(UINT, POINT) {
  if (!book_) return;
  const std::u16string path = book_->GetFilePath();
  if (FileExists(path)) {
    Store_HostOpenDocument(path.c_str(), nullptr);
    return;
  }
  if (CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kMissingBookFile, kBoxYesNo) ==
      kAnswerYes)
    SendDelete();
}

void CStoreBookItemWnd::RequestDelete() {
  if (!book_) return;
  if (Store_IsBookOpen(book_->GetFilePath(), false)) {
    CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kBookBeingRead, kBoxOk);
    return;
  }
  if (CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kConfirmDeleteBook, kBoxOkCancel) !=
      kAnswerCancel)
    SendDelete();
}

void CStoreBookItemWnd::SendDelete() {
  if (!owner_ || !book_) return;
  const CKL_WideString id(book_->GetBookId().c_str());
  SendMessageW(owner_, kStoreContentMessage, kCodeDeleteBook, reinterpret_cast<LPARAM>(&id));
}

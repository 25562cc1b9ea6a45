#include "plugins/tanvikstore/ui/cstorebookitem.h"

#include <filesystem>
#include <system_error>

#include "base/ckl_objectarray.h"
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
constexpr UINT kCommandRename = 4035;
constexpr UINT kCommandDelete = 4036;
constexpr UINT kFirstMove = 5032;
constexpr UINT kLastMove = 15032;

// A menu shows "&&" as one "&"; the names go back as they are.
std::u16string Replace(std::u16string text, std::u16string_view from, std::u16string_view to) {
  for (size_t at = text.find(from); at != std::u16string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool FileExists(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(Store_FilePath(path)), error);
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

void CStoreBookItemWnd::OnContextMenu(FwWnd*, POINT screen) {
  if (!book_ || edit_state_ != 0 || Renaming()) return;
  move_names_ = {store_text::kUnfiled};
  for (const std::u16string& name : CLocalBookShelf::Instance()->GetCategoryNames())
    if (name != store_text::kUnfiled) move_names_.push_back(Replace(name, u"&", u"&&"));
  HMENU menu = CreatePopupMenu();
  HMENU move = CreatePopupMenu();
  for (size_t i = 0; i < move_names_.size() && kFirstMove + i <= kLastMove; ++i)
    AppendMenuW(move, MF_STRING, kFirstMove + i, move_names_[i].c_str());
  if (OffersRename()) AppendMenuW(menu, MF_STRING, kCommandRename, store_text::kMenuRename);
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(move), store_text::kMenuMoveCategory);
  AppendMenuW(menu, MF_STRING, kCommandDelete, store_text::kMenuDeleteBook);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

BOOL CStoreBookItemWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  if (command == kCommandDelete) {
    RequestDelete();
    return TRUE;
  }
  if (command >= kFirstMove && command <= kLastMove) {
    const size_t index = command - kFirstMove;
    if (!book_ || !owner_ || index >= move_names_.size()) return TRUE;
    CKL_WideStringArray move;
    move.Add(CKL_WideString(book_->GetBookId().c_str()));
    move.Add(CKL_WideString(Replace(move_names_[index], u"&&", u"&").c_str()));
    SendMessageW(owner_, kStoreContentMessage, kCodeMoveBook, reinterpret_cast<LPARAM>(&move));
    return TRUE;
  }
  return CStoreWnd::OnCommand(wParam, lParam);
}

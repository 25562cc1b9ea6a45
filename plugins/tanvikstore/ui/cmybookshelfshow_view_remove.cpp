// Books leaving the shelf: the delete commands, the files that go with a
// book, the one retry of a locked ".tvf", and the book's entry of the
// reading-bookmark file that the reader keeps per account.
#include <tinyxml.h>

#include <cstdio>

#include "base/ckl_folderlock.h"
#include "platform/system/utf8_text.h"
#include "plugins/tanvikstore/entry/store_account.h"
#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/entry/store_xml.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr UINT_PTR kRetryTimer = 1000;
constexpr UINT kRetryDelay = 50;
constexpr UINT kBoxOk = 0;
constexpr UINT kBoxOkCancel = 1;
constexpr int kAnswerCancel = 2;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

size_t NameStart(const std::u16string& path) {
  size_t at = path.size();
  while (at > 0 && !IsSeparator(path[at - 1])) --at;
  return at;
}

// The path without the extension of its file name (the dot included).
std::u16string WithoutExtension(const std::u16string& path) {
  const size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos || dot < NameStart(path) ? path : path.substr(0, dot);
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

bool SameNoCase(const std::u16string& a, const std::u16string& b) { return Lower(a) == Lower(b); }

std::u16string SignedInUser() {
  std::u16string user, token;
  if (!Store_GetAccount(user, token)) user.clear();
  return user;
}

}  // namespace

template <class Window>
void CMyBookShelfShow_View::RetireItem(std::vector<std::unique_ptr<Window>>& list, size_t index) {
  std::unique_ptr<Window> window = std::move(list[index]);
  list.erase(list.begin() + static_cast<ptrdiff_t>(index));
  window->SetBook(nullptr);
  window->DestroyWindow();
  if (retired_.empty()) PostMessageW(m_hWnd, kStoreReleaseRetired, 0, 0);
  retired_.push_back(std::move(window));
}

template <class Window>
void CMyBookShelfShow_View::RetireItemOfBook(std::vector<std::unique_ptr<Window>>& list,
                                             const std::u16string& book_id) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->GetBook() && list[i]->GetBook()->GetBookId() == book_id) {
      RetireItem(list, i);
      return;
    }
  }
}

int CMyBookShelfShow_View::DeleteSelectedBooks() {
  const std::vector<CStoreBookItemWnd*> items = ModeItems();
  bool selected = false;
  bool visible = false;
  for (CStoreBookItemWnd* item : items) {
    visible = visible || item->IsWindowVisible();
    selected = selected || item->IsSelected();
  }
  if (!selected) {
    if (visible) CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kChooseBooksToDelete, kBoxOk);
    return 0;
  }
  if (CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kConfirmDeleteSelected, kBoxOkCancel) ==
      kAnswerCancel)
    return 0;
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  for (size_t i = 0; i < ModeItems().size();) {
    CStoreBookItemWnd* item = ModeItems()[i];
    CLocalBookInfo* book = item->GetBook();
    if (!book || !item->IsWindowVisible() || !item->IsSelected()) {
      ++i;
      continue;
    }
    if (Store_IsBookOpen(book->GetFilePath(), false)) {
      CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kBookBeingRead, kBoxOk);
      ++i;
      continue;
    }
    RemoveBookFiles(*book, false);
    const std::u16string id = book->GetBookId();
    if (display_mode_ == 1) {
      RetireItemOfBook(rows_, id);
      shelf->RemoveBook(book);
      RetireItem(thumbs_, i);
    } else {
      RetireItemOfBook(thumbs_, id);
      shelf->RemoveBook(book);
      RetireItem(rows_, i);
    }
  }
  return 1;
}

int CMyBookShelfShow_View::DeleteBook(const std::u16string& book_id) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  CLocalBookInfo* book = shelf->FindBook(book_id);
  // An id the shelf does not hold takes no window away: every book left
  // keeps a pair to be shown in.
  if (!book) return 1;
  RemoveBookFiles(*book, false);
  // No window may keep the record that goes now.
  for (const auto& thumb : thumbs_)
    if (thumb->GetBook() == book) thumb->SetBook(nullptr);
  for (const auto& row : rows_)
    if (row->GetBook() == book) row->SetBook(nullptr);
  shelf->RemoveBook(book);
  if (!thumbs_.empty()) RetireItem(thumbs_, 0);
  if (!rows_.empty()) RetireItem(rows_, 0);
  return 1;
}

void CMyBookShelfShow_View::RemovePurchasedBook(const std::u16string& product_id) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  for (size_t i = 0; i < thumbs_.size();) {
    CLocalBookInfo* book = thumbs_[i]->GetBook();
    if (!book || book->GetProductId() != product_id) {
      ++i;
      continue;
    }
    Store_IsBookOpen(book->GetFilePath(), true);
    RemoveBookFiles(*book, true);
    RetireItemOfBook(rows_, book->GetBookId());
    shelf->RemoveBook(book);
    RetireItem(thumbs_, i);
  }
}

void CMyBookShelfShow_View::RemoveListedPurchases(const std::u16string& list_path) {
  std::vector<std::u16string> ids;
  CLocalBookShelf::Instance()->ReadPurchasedIds(ids, list_path);
  for (const std::u16string& id : ids) RemovePurchasedBook(id);
  // The purchases file is one the shelf model names for an account, in
  // the data folder.
  if (!ids.empty()) Store_DeleteFileInFolder(Store_GetDataFolder(), list_path);
}

void CMyBookShelfShow_View::RemoveBookFiles(const CLocalBookInfo& book, bool keep_bookmark) {
  const std::u16string path = book.GetFilePath();
  if (book.GetProductId().empty()) {
    // A local book's copy and cover live in the import folder; a record
    // naming anything else (a hand-edited shelf file) deletes nothing.
    const std::u16string folder = Store_GetImportFolder();
    Store_DeleteFileInFolder(folder, path);
    Store_DeleteFileInFolder(folder, book.GetCoverPath());
  } else {
    DeleteCompanionFiles(book.GetProductId(), path, book.GetDownloadUser());
  }
  const std::u16string extension = Lower(book.GetExtension());
  if (!keep_bookmark && (extension == u".pdf" || extension == u".tvf"))
    RemoveReadingBookmarks(path);
}

void CMyBookShelfShow_View::DeleteCompanionFiles(const std::u16string& product_id,
                                                 const std::u16string& path,
                                                 const std::u16string& user) {
  const std::u16string folder = Store_GetPurchasedFolder();
  const std::u16string base = WithoutExtension(path);
  static constexpr const char16_t* kSuffixes[] = {u"",     u"_cut.jpg",          u".tvf",
                                                  u".xml", u".download_process", u".fdf"};
  for (const char16_t* suffix : kSuffixes) {
    const std::u16string file = base + suffix;
    if (!Store_PathExists(file)) continue;
    const bool deleted = Store_DeleteFileInFolder(folder, file);
    if (!deleted && std::u16string_view(suffix) == u".tvf" && Store_IsBelowFolder(folder, file)) {
      pending_deletions_.push_back(file);
      SetTimer(kRetryTimer, kRetryDelay);
    }
  }
  // A book downloaded under another extension (".epub") is its own file.
  if (path != base + u".tvf" && path != base) Store_DeleteFileInFolder(folder, path);
  if (!product_id.empty() && !user.empty())
    CLocalBookShelf::Instance()->RemovePurchased(user, product_id);
}

void CMyBookShelfShow_View::OnTimer(UINT_PTR id) {
  if (id != kRetryTimer) {
    CStoreView::OnTimer(id);
    return;
  }
  const std::u16string folder = Store_GetPurchasedFolder();
  for (const std::u16string& path : pending_deletions_) {
    Store_DeleteFileInFolder(folder, path);
    Store_DeleteFileInFolder(folder, WithoutExtension(path) + u".fdf");
  }
  pending_deletions_.clear();
  KillTimer(kRetryTimer);
}

void CMyBookShelfShow_View::RemoveReadingBookmarks(const std::u16string& book_path) {
  const std::u16string user = SignedInUser();
  const std::u16string data = Store_GetDataFolder();
  if (data.empty()) return;
  const std::u16string folder = data + Store_AccountFolderName(user);
  const std::u16string file = folder + u"/bookmark.xml";
  if (!Store_PathExists(file)) return;
  // Held while the file is read, changed and replaced; the reader takes the
  // same lock for its saves, so neither writes back a file from before the
  // other's change.
  const CKL_FolderLock lock(Store_FilePath(folder));
  TiXmlDocument document;
  if (!Store_LoadXmlFile(document, file, TIXML_ENCODING_UTF8)) return;
  TiXmlElement* root = document.RootElement();
  if (!root) return;
  // The reader keys a book by the shown form of its name (each byte that is
  // not UTF-8 as U+FFFD), the one form its file can hold; a file of an
  // earlier reader holds such a byte carried.
  const std::u16string name = WithoutExtension(book_path.substr(NameStart(book_path)));
  const std::u16string key = plat::DisplayFileName(name);
  for (TiXmlElement* book = root->FirstChildElement("Book"); book;
       book = book->NextSiblingElement()) {
    const char* id = book->Attribute("productId");
    if (!id || !SameNoCase(plat::DisplayFileName(Store_Utf8ToWide(id)), key)) continue;
    bool saved = root->RemoveChild(book);
    if (saved) {
      // Replaced whole: a save that stops halfway keeps every other
      // book's bookmarks as they were.
      TiXmlPrinter printer;
      document.Accept(&printer);
      const std::string text(printer.CStr(), printer.Size());
      // A damaged file the parser took leniently may print as one that no
      // longer reads; the reader would then set every book's bookmarks
      // aside, so such a file is left as it was.
      saved = Store_ParsesAsXml(text) && Store_ReplaceFile(file, text);
    }
    if (!saved) {
      std::u16string line;
      Store_FormatWide(line, store_text::kLogBookmarkRemovalFailed, name.c_str(), user.c_str());
      Store_HostLog(line.c_str());
    }
    return;
  }
}

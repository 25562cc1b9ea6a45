// Local books onto the shelf: the picker, the conflicts with books already
// there, the names of the copies, and an entry for each file the import
// worker copied.
#include <algorithm>
#include <set>

#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/ccoverdialog.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmutilfolderfiledlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr int kAnswerReplace = 1;
constexpr int kAnswerNewCopy = 7;
constexpr size_t kPickerBuffer = 1024;
constexpr char16_t kPickerFilter[] =
    u"Document and Folder Select(*.pdf;*.epub;*.txt)|*.pdf;*.epub;*.txt|";

std::u16string WithoutExtension(const std::u16string& path) {
  size_t name = path.size();
  while (name > 0 && path[name - 1] != u'/' && path[name - 1] != u'\\') --name;
  const size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos || dot < name ? path : path.substr(0, dot);
}

std::u16string FileTitle(const std::u16string& path) {
  size_t name = path.size();
  while (name > 0 && path[name - 1] != u'/' && path[name - 1] != u'\\') --name;
  return WithoutExtension(path.substr(name));
}

// Gives the item base + stamp, then "%s_%d" from 1 while the import folder
// holds that name or another item of the batch took it.
void Rename(LocalImportItem& item, const std::u16string& stamp, std::set<std::u16string>& taken) {
  const std::u16string folder = Store_GetImportFolder();
  const std::u16string stem = item.base_name + stamp;
  std::u16string name = stem;
  auto used = [&](const std::u16string& candidate) {
    const std::u16string file = candidate + item.extension;
    return taken.count(file) > 0 || Store_PathExists(folder + file);
  };
  for (int counter = 1; used(name); ++counter)
    Store_FormatWide(name, u"%s_%d", stem.c_str(), counter);
  item.base_name = name;
  item.file_name = name + item.extension;
  taken.insert(item.file_name);
}

}  // namespace

void CMyBookShelfShow_View::AddBooks() {
  // One import at a time: the worker owns the import list until it ends.
  if (Store_IsImporting()) return;
  CMutilFolderFileDlg picker(u"*.*", u"", OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY, kPickerFilter,
                             this, kPickerBuffer);
  if (picker.DoModal() != IDOK) return;
  pending_conflicts_ = Store_PickedItems();
  overwrite_ = 0;
  Store_SetImportTotal(static_cast<int>(pending_conflicts_.size()));
  StartImport();
}

void CMyBookShelfShow_View::ShowProgress() {
  if (!progress_ || !progress_->m_hWnd) return;
  progress_->ShowWindow(SW_SHOW);
  progress_->UpdateWindow();
}

int CMyBookShelfShow_View::StartImport() {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  std::vector<LocalImportItem> batch;
  int conflicts = 0;
  for (size_t i = pending_conflicts_.size(); i-- > 0;) {
    if (shelf->HasSourcePath(pending_conflicts_[i].source_path)) {
      ++conflicts;
      continue;
    }
    batch.push_back(pending_conflicts_[i]);
    pending_conflicts_.erase(pending_conflicts_.begin() + static_cast<ptrdiff_t>(i));
  }
  if (!batch.empty()) {
    // Another book's copy may already have this file name (the same name
    // from another folder): the new copy gets a name of its own instead
    // of taking the other's place.
    const std::u16string folder = Store_GetImportFolder();
    std::set<std::u16string> taken;
    std::u16string stamp;
    for (LocalImportItem& item : batch) {
      if (taken.count(item.file_name) == 0 && !Store_PathExists(folder + item.file_name)) {
        taken.insert(item.file_name);
        continue;
      }
      if (stamp.empty()) Store_FormatTimeStamp(stamp, true);
      Rename(item, stamp, taken);
    }
    ShowProgress();
    StartBatch(batch, false);
  } else if (!pending_conflicts_.empty()) {
    ResolveConflicts();
  }
  return conflicts;
}

void CMyBookShelfShow_View::StartBatch(const std::vector<LocalImportItem>& batch, bool replacing) {
  if (!Store_StartLocalImport(progress_ ? progress_->m_hWnd : nullptr, batch, replacing) &&
      progress_ && progress_->m_hWnd)
    progress_->ShowWindow(SW_HIDE);
}

void CMyBookShelfShow_View::OnBookImported(const std::u16string& source,
                                           const std::u16string& copy) {
  if (overwrite_ == 1) return;
  AddImportedBook(source, copy);
}

void CMyBookShelfShow_View::AddImportedBook(const std::u16string& source,
                                            const std::u16string& copy) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  std::u16string id;
  Store_FormatWide(id, u"%ld", static_cast<long>(shelf->GetBookIdCounter()));
  std::u16string now;
  Store_FormatTimeStamp(now, false);
  const std::u16string title = FileTitle(copy);
  auto record =
      std::make_unique<CLocalBookInfo>(id, title, title, store_text::kUnknown, store_text::kUnknown,
                                       WithoutExtension(copy) + u".jpg", now, u"", u"0",
                                       store_text::kUnfiled, copy, source, u"", u"");
  AddItemWindows(record.get());
  if (shelf->AddBook(record) != 1) {
    for (const auto& thumb : thumbs_)
      if (thumb->GetBook() == record.get()) thumb->SetBook(nullptr);
    for (const auto& row : rows_)
      if (row->GetBook() == record.get()) row->SetBook(nullptr);
  }
  SortItems(sort_mode_);
  HideAllItems();
  RefillItems();
  NotifyPage(kCodeBooksChanged);
}

void CMyBookShelfShow_View::OnImportFinished() {
  if (progress_ && progress_->m_hWnd) progress_->ShowWindow(SW_HIDE);
  if (!pending_conflicts_.empty()) ResolveConflicts();
}

void CMyBookShelfShow_View::ResolveConflicts() {
  overwrite_ = 0;
  while (!pending_conflicts_.empty()) {
    CCoverDialog dialog(this);
    const size_t count = pending_conflicts_.size();
    if (count == 1) {
      dialog.ShowApplyAll(false);
    } else {
      std::u16string text;
      Store_FormatWide(text, store_text::kApplyToNextConflicts, static_cast<int>(count - 1));
      dialog.SetApplyAllText(text);
    }
    dialog.SetBookName(pending_conflicts_.front().file_name);
    const INT_PTR answer = dialog.DoModal();
    std::vector<LocalImportItem> batch;
    if (answer == kAnswerReplace || answer == kAnswerNewCopy) {
      if (dialog.GetApplyAll() == 1) {
        batch.swap(pending_conflicts_);
      } else {
        batch.push_back(pending_conflicts_.front());
        pending_conflicts_.erase(pending_conflicts_.begin());
      }
      if (answer == kAnswerReplace) {
        overwrite_ = 1;
        ShowProgress();
        ImportReplacing(std::move(batch));
      } else {
        ShowProgress();
        ImportWithNewNames(std::move(batch));
      }
      return;
    }
    if (dialog.GetApplyAll() == 1)
      pending_conflicts_.clear();
    else
      pending_conflicts_.erase(pending_conflicts_.begin());
  }
}

void CMyBookShelfShow_View::ImportReplacing(std::vector<LocalImportItem> batch) {
  const std::u16string folder = Store_GetImportFolder();
  std::vector<LocalImportItem> kept;
  for (LocalImportItem& item : batch) {
    const std::u16string copy = folder + item.file_name;
    // The system lets an open file go without complaint; the reader's
    // open copy is left alone as a locked one would be.
    if (Store_IsBookOpen(copy, false)) {
      CMessageBoxDlg::RunFromAnyThread(m_hWnd, store_text::kImportInUse, 0);
      continue;
    }
    Store_DeleteFileInFolder(folder, copy);
    kept.push_back(std::move(item));
  }
  if (kept.empty()) {
    OnImportFinished();
    return;
  }
  StartBatch(kept, true);
}

void CMyBookShelfShow_View::ImportWithNewNames(std::vector<LocalImportItem> batch) {
  std::u16string stamp;
  Store_FormatTimeStamp(stamp, true);
  std::set<std::u16string> taken;
  for (LocalImportItem& item : batch) Rename(item, stamp, taken);
  StartBatch(batch, false);
}

#include "plugins/tanvikstore/shelf/store_shelf.h"

#include <algorithm>
#include <utility>

#include "base/ckl_widestring.h"
#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_util.h"

namespace store_shelf {

std::unique_ptr<CLocalBookShelf>& Slot() {
  static std::unique_ptr<CLocalBookShelf> shelf;
  return shelf;
}

// Whether a goes before b under the sort mode.
bool Before(const CLocalBookInfo& a, const CLocalBookInfo& b, int mode) {
  switch (mode) {
    case 0:
      return Store_LeadingInteger(a.GetReadingProgress()) <
             Store_LeadingInteger(b.GetReadingProgress());
    case 1:
      return Store_LeadingInteger(a.GetReadingProgress()) >
             Store_LeadingInteger(b.GetReadingProgress());
    case 2:
      return a.GetReadTime() < b.GetReadTime();
    case 4:
      return a.GetAddedTime() < b.GetAddedTime();
    case 5:
      return a.GetAddedTime() > b.GetAddedTime();
    case 6: {
      auto key = [](const CLocalBookInfo& book) {
        std::u16string read = book.GetReadTime();
        return read.empty() ? book.GetAddedTime() : read;
      };
      return key(a) > key(b);
    }
    default:  // 3 and any other mode: the newest read first
      return a.GetReadTime() > b.GetReadTime();
  }
}

bool SameIdIgnoringCase(const std::u16string& a, const std::u16string& b) {
  return CKL_WideString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

}  // namespace store_shelf

CLocalBookShelf* CLocalBookShelf::Instance() {
  std::unique_ptr<CLocalBookShelf>& slot = store_shelf::Slot();
  if (!slot) slot.reset(new CLocalBookShelf());
  return slot.get();
}

CLocalBookShelf* CLocalBookShelf::Existing() { return store_shelf::Slot().get(); }

void CLocalBookShelf::ReleaseInstance() {
  std::unique_ptr<CLocalBookShelf>& slot = store_shelf::Slot();
  if (!slot) return;
  slot->Release();
  slot.reset();
}

CLocalBookShelf::CLocalBookShelf()
    : file_(std::make_unique<CBookShelfFile>([this] { return GetSortName(); })) {
  const std::u16string& data = file_->GetDataFolder();
  if (!data.empty()) {
    Store_CreateDirectoryPath(data + u"LocalAccount/");
    Store_CreateDirectoryPath(data + u"LocalImport/");
  }
  loaded_ = file_->Load(kStoreShelfFileName, {&categories_, &category_names_, &book_id_counter_,
                                              &sort_mode_, &view_type_}) == 1;
  for (auto& [name, books] : categories_) SortList(books, sort_mode_);
  if (loaded_) RewriteBooks();
}

std::u16string CLocalBookShelf::GetSortName() const {
  return std::u16string(Store_SortName(sort_mode_));
}

void CLocalBookShelf::Notify(WPARAM code, LPARAM value) {
  if (notify_window_) SendMessageW(notify_window_, kStoreShelfChangedMessage, code, value);
}

std::vector<CLocalBookInfo*> CLocalBookShelf::BooksInOrder() const {
  std::vector<CLocalBookInfo*> books;
  for (const auto& [name, list] : categories_)
    for (const auto& book : list) books.push_back(book.get());
  return books;
}

void CLocalBookShelf::Sort(std::vector<CLocalBookInfo*>& books, int mode) {
  std::stable_sort(books.begin(), books.end(), [mode](CLocalBookInfo* a, CLocalBookInfo* b) {
    return store_shelf::Before(*a, *b, mode);
  });
}

void CLocalBookShelf::SortList(Store_BookList& books, int mode) {
  std::stable_sort(
      books.begin(), books.end(),
      [mode](const std::unique_ptr<CLocalBookInfo>& a, const std::unique_ptr<CLocalBookInfo>& b) {
        return store_shelf::Before(*a, *b, mode);
      });
}

int CLocalBookShelf::AddBook(std::unique_ptr<CLocalBookInfo>& record) {
  if (!record) return 0;
  auto found = categories_.find(record->GetCategory());
  if (found == categories_.end()) return 0;
  const CLocalBookInfo& added = *record;
  found->second.push_back(std::move(record));
  file_->AddBook(added);
  ++book_id_counter_;
  Notify(kStoreBooksChanged, 0);
  return 1;
}

int CLocalBookShelf::RemoveBook(CLocalBookInfo*& book) {
  if (!book) return 0;
  const std::u16string id = book->GetBookId();
  auto found = categories_.find(book->GetCategory());
  if (found == categories_.end()) return 0;
  std::erase_if(found->second, [&id](const std::unique_ptr<CLocalBookInfo>& record) {
    return store_shelf::SameIdIgnoringCase(record->GetBookId(), id);
  });
  all_books_.clear();
  book = nullptr;
  Notify(kStoreBooksChanged, 0);
  file_->RemoveBook(id);
  return 1;
}

void CLocalBookShelf::MoveBook(const std::u16string& book_id, const std::u16string& category) {
  auto target = categories_.find(category);
  if (target == categories_.end()) return;
  for (auto& [name, list] : categories_) {
    auto at = std::find_if(list.begin(), list.end(), [&book_id](const auto& record) {
      return record->GetBookId() == book_id;
    });
    if (at == list.end()) continue;
    std::unique_ptr<CLocalBookInfo> book = std::move(*at);
    list.erase(at);
    book->SetCategory(category);
    CLocalBookInfo& moved = *book;
    target->second.push_back(std::move(book));
    file_->UpdateBook(moved);
    Notify(kStoreBooksChanged, 0);
    return;
  }
}

void CLocalBookShelf::UpdateBook(const CLocalBookInfo& record) { file_->UpdateBook(record); }

CLocalBookInfo* CLocalBookShelf::FindBook(const std::u16string& book_id) const {
  for (const auto& [name, list] : categories_)
    for (const auto& book : list)
      if (book->GetBookId() == book_id) return book.get();
  return nullptr;
}

int CLocalBookShelf::CountBooks() const {
  int count = 0;
  for (const auto& [name, list] : categories_) count += static_cast<int>(list.size());
  return count;
}

int CLocalBookShelf::HasSourcePath(const std::u16string& path) const {
  for (const auto& [name, list] : categories_)
    for (const auto& book : list)
      if (book->GetSourcePath() == path) return 1;
  return 0;
}

void CLocalBookShelf::SetReadingProgress(const std::u16string& file_path,
                                         const std::u16string& progress) {
  for (const auto& [name, list] : categories_) {
    for (const auto& book : list) {
      if (book->GetFilePath() != file_path) continue;
      book->SetReadingProgress(progress);
      std::u16string now;
      book->SetReadTime(Store_FormatTimeStamp(now, false));
      file_->UpdateBook(*book);
      return;
    }
  }
}

int CLocalBookShelf::AddCategory(const std::u16string& name) {
  categories_.emplace(name, Store_BookList());
  category_names_.push_back(name);
  file_->AddCategory(name);
  return 1;
}

int CLocalBookShelf::RenameCategory(const std::u16string& new_name,
                                    const std::u16string& old_name) {
  auto found = categories_.find(old_name);
  if (found != categories_.end()) {
    Store_BookList books = std::move(found->second);
    categories_.erase(found);
    for (const auto& book : books) {
      book->SetCategory(new_name);
      file_->UpdateBook(*book);
    }
    // The editor refuses a name already on the shelf; should one come
    // anyway, its books join that category rather than being lost.
    Store_BookList& target = categories_[new_name];
    for (auto& book : books) target.push_back(std::move(book));
  }
  auto name = std::find(category_names_.begin(), category_names_.end(), old_name);
  if (name != category_names_.end()) *name = new_name;
  file_->RenameCategory(new_name, old_name);
  return 1;
}

int CLocalBookShelf::DeleteCategory(const std::u16string& name) {
  auto found = categories_.find(name);
  auto uncategorized = categories_.find(kStoreUncategorized);
  if (name == kStoreUncategorized || found == categories_.end() ||
      uncategorized == categories_.end())
    return 0;
  Store_BookList books = std::move(found->second);
  categories_.erase(found);
  for (auto& book : books) {
    book->SetCategory(kStoreUncategorized);
    CLocalBookInfo& moved = *book;
    uncategorized->second.push_back(std::move(book));
    file_->UpdateBook(moved);
  }
  auto entry = std::find(category_names_.begin(), category_names_.end(), name);
  if (entry != category_names_.end()) category_names_.erase(entry);
  file_->RemoveCategory(name);
  all_books_.clear();
  current_category_ = name;
  Notify(kStoreCategoryDeleted, reinterpret_cast<LPARAM>(&current_category_));
  return 1;
}

const std::vector<CLocalBookInfo*>& CLocalBookShelf::GetAllBooks() {
  all_books_ = BooksInOrder();
  Sort(all_books_, sort_mode_);
  return all_books_;
}

void CLocalBookShelf::SortCategory(const std::vector<IStore_BookItem*>& thumbnails,
                                   const std::vector<IStore_BookItem*>& rows,
                                   const std::u16string& category, int mode) {
  auto found = categories_.find(category);
  if (found == categories_.end()) return;
  SortList(found->second, mode);
  const Store_BookList& books = found->second;
  for (size_t i = 0; i < thumbnails.size() && i < rows.size() && i < books.size(); ++i) {
    thumbnails[i]->SetBook(books[i].get());
    rows[i]->SetBook(books[i].get());
  }
  sort_mode_ = mode;
}

void CLocalBookShelf::SortAll(const std::vector<IStore_BookItem*>& thumbnails,
                              const std::vector<IStore_BookItem*>& rows, int mode) {
  all_books_ = BooksInOrder();
  Sort(all_books_, mode);
  for (size_t i = 0; i < thumbnails.size() && i < rows.size() && i < all_books_.size(); ++i) {
    thumbnails[i]->SetBook(all_books_[i]);
    rows[i]->SetBook(all_books_[i]);
  }
  sort_mode_ = mode;
}

void CLocalBookShelf::SaveViewSettings() { file_->SaveViewSettings(GetSortName(), view_type_); }

int CLocalBookShelf::AddPurchased(const std::u16string& user_name, int32_t product_id) {
  file_->AddPurchased(user_name, product_id);
  return 1;
}

int CLocalBookShelf::RemovePurchased(const std::u16string&, const std::u16string& product_id) {
  file_->RemovePurchased(product_id);
  return 1;
}

void CLocalBookShelf::ReadPurchasedIds(std::vector<std::u16string>& out,
                                       const std::u16string& path) const {
  out = file_->ReadPurchasedIds(path);
}

void CLocalBookShelf::RewriteBooks() {
  const std::vector<CLocalBookInfo*> books = BooksInOrder();
  file_->RewriteBooks(std::vector<const CLocalBookInfo*>(books.begin(), books.end()));
}

void CLocalBookShelf::Release() {
  all_books_.clear();
  categories_.clear();
  category_names_.clear();
  current_category_.clear();
  file_.reset();
  book_id_counter_ = 0;
}

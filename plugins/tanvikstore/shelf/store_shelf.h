// The local shelf in memory: categories with their books, the sort order,
// the view type, the counter that numbers books, and the shelf file behind
// them. One instance, made on first use; every change is written to the
// shelf file at once, and changes that alter what the shelf shows are
// announced to the shelf's navigation view (message 5013). UI thread only.
#ifndef PLUGINS_TANVIKSTORE_SHELF_STORE_SHELF_H_
#define PLUGINS_TANVIKSTORE_SHELF_STORE_SHELF_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/win_types.h"
#include "plugins/tanvikstore/shelf/store_shelffile.h"

// Message 5013 to the notify window, sent: wParam 4032 (lParam 0) after a
// book was added, removed or moved; 4044 with the address of the deleted
// category's name (a std::u16string, valid during the send).
inline constexpr UINT kStoreShelfChangedMessage = 5013;
inline constexpr WPARAM kStoreBooksChanged = 4032;
inline constexpr WPARAM kStoreCategoryDeleted = 4044;

// An item window that shows one book (thumbnail tiles, list rows).
class IStore_BookItem {
 public:
  virtual void SetBook(CLocalBookInfo* book) = 0;

 protected:
  ~IStore_BookItem() = default;
};

class CLocalBookShelf {
 public:
  // The one shelf, made (and its file read) on the first call. Borrowed:
  // valid until ReleaseInstance.
  static CLocalBookShelf* Instance();
  // The shelf if it was made, else null (no file is read).
  static CLocalBookShelf* Existing();
  // Release, then the instance goes (the unload procedure).
  static void ReleaseInstance();

  CLocalBookShelf(const CLocalBookShelf&) = delete;
  CLocalBookShelf& operator=(const CLocalBookShelf&) = delete;

  bool IsLoaded() const { return loaded_; }
  const std::vector<std::u16string>& GetCategoryNames() const { return category_names_; }
  const Store_CategoryMap& GetCategories() const { return categories_; }
  int32_t GetBookIdCounter() const { return book_id_counter_; }
  void SetNotifyWindow(HWND window) { notify_window_ = window; }
  int GetSortMode() const { return sort_mode_; }
  std::u16string GetSortName() const;
  void SetViewType(int type) { view_type_ = type; }
  int GetViewType() const { return view_type_; }
  bool IsDefaultView() const { return view_type_ == 0; }
  CBookShelfFile& GetShelfFile() { return *file_; }

  // 1 when added: the shelf takes the record (record becomes null). 0 when
  // its category is not on the shelf: nothing changes and the caller keeps
  // the record.
  int AddBook(std::unique_ptr<CLocalBookInfo>& record);
  // Removes and deletes every record of the book's category whose id equals
  // the book's, letter case ignored; book becomes null. 0 when its category
  // is not on the shelf.
  int RemoveBook(CLocalBookInfo*& book);
  void MoveBook(const std::u16string& book_id, const std::u16string& category);
  void UpdateBook(const CLocalBookInfo& record);
  // Borrowed: valid until the book leaves the shelf.
  CLocalBookInfo* FindBook(const std::u16string& book_id) const;
  int CountBooks() const;
  int HasSourcePath(const std::u16string& path) const;
  // The first book with that file path gets the progress and the current
  // time as its read time.
  void SetReadingProgress(const std::u16string& file_path, const std::u16string& progress);
  int AddCategory(const std::u16string& name);
  int RenameCategory(const std::u16string& new_name, const std::u16string& old_name);
  int DeleteCategory(const std::u16string& name);
  // Every book, categories in map order, sorted by the sort mode. Borrowed:
  // valid until the next change of the shelf.
  const std::vector<CLocalBookInfo*>& GetAllBooks();
  void SortCategory(const std::vector<IStore_BookItem*>& thumbnails,
                    const std::vector<IStore_BookItem*>& rows, const std::u16string& category,
                    int mode);
  void SortAll(const std::vector<IStore_BookItem*>& thumbnails,
               const std::vector<IStore_BookItem*>& rows, int mode);
  void SaveViewSettings();
  int AddPurchased(const std::u16string& user_name, int32_t product_id);
  int RemovePurchased(const std::u16string& user_name, const std::u16string& product_id);
  void ReadPurchasedIds(std::vector<std::u16string>& out, const std::u16string& path) const;
  // The books section of the file made anew from the shelf.
  void RewriteBooks();
  // Deletes every record and list and the shelf's texts.
  void Release();

  // The stable sort of the shelf (exposed for the item views' orders).
  static void Sort(std::vector<CLocalBookInfo*>& books, int mode);

 private:
  CLocalBookShelf();
  void Notify(WPARAM code, LPARAM value);
  std::vector<CLocalBookInfo*> BooksInOrder() const;
  static void SortList(Store_BookList& books, int mode);

  Store_CategoryMap categories_;
  std::vector<std::u16string> category_names_;
  std::unique_ptr<CBookShelfFile> file_;
  int32_t book_id_counter_ = 1001;
  bool loaded_ = false;
  int view_type_ = 0;
  HWND notify_window_ = nullptr;
  std::u16string current_category_;
  int sort_mode_ = 6;
  std::vector<CLocalBookInfo*> all_books_;
};

#endif  // PLUGINS_TANVIKSTORE_SHELF_STORE_SHELF_H_

// The shelf's XML files: the shelf file ("LocalAccount/defaultUsrShelf.xml"
// under the data folder: categories, sort order, view type, books and the
// bought products on the shelf) and each account's purchased file. No
// document stays in memory: each operation reads the file, changes the tree
// and writes the whole file back, to a temporary file that replaces the old
// one only when complete. A failed write is not reported; the old file
// stays.
//
// The layout is TinyXML's printer's; texts are UTF-8 without a byte-order
// mark; attribute names are matched without letter case when books are
// read. A book's path whose bytes are not all UTF-8 is stored as a file URI
// of those bytes ("file:///b/caf%E9.pdf"); other paths as their text. Only the shelf model calls
// these, on the UI thread.
#ifndef PLUGINS_TANVIKSTORE_SHELF_STORE_SHELFFILE_H_
#define PLUGINS_TANVIKSTORE_SHELF_STORE_SHELFFILE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/tanvikstore/shelf/store_book.h"

using Store_BookList = std::vector<std::unique_ptr<CLocalBookInfo>>;
// Ordered by UTF-16 code units.
using Store_CategoryMap = std::map<std::u16string, Store_BookList>;

// The category of books that have none; always the first category.
inline constexpr char16_t kStoreUncategorized[] = u"未分类";
// The file of the shelf, relative to the data folder.
inline constexpr char16_t kStoreShelfFileName[] = u"LocalAccount/defaultUsrShelf.xml";

// The sort name of a sort mode: 1 "阅读进度", 3 "最近阅读", 5 "添加时间",
// 6 "默认排序"; empty for the others.
std::u16string_view Store_SortName(int mode);

// What Load fills: the shelf model's fields.
struct Store_ShelfContents {
  Store_CategoryMap* categories = nullptr;
  std::vector<std::u16string>* category_names = nullptr;
  int32_t* book_id_counter = nullptr;
  int* sort_mode = nullptr;
  int* view_type = nullptr;
};

class CBookShelfFile {
 public:
  // sort_name answers the shelf model's current sort name, which a shelf
  // file made new records. The data folder is read once, here.
  explicit CBookShelfFile(std::function<std::u16string()> sort_name);

  const std::u16string& GetPath() const { return path_; }
  const std::u16string& GetDataFolder() const { return data_folder_; }

  // Sets the held path to the data folder + relative_name and reads the
  // shelf into out. 1 when the file was read. Otherwise the shelf is the
  // one category "未分类"; a file that exists but is not a shelf file is
  // kept beside it as "<name>.bad" (replacing an older one), so that the
  // first change does not overwrite it.
  int Load(const std::u16string& relative_name, const Store_ShelfContents& out);

  void ClearBooks();
  void AddBook(const CLocalBookInfo& record);
  // True when the file was read (it is written also when no book matched).
  bool RemoveBook(const std::u16string& book_id);
  // The book's element moves to the end of "books".
  void UpdateBook(const CLocalBookInfo& record);
  // The books section made anew from the records, in their order, with one
  // write (a file that cannot be read is made new first).
  void RewriteBooks(const std::vector<const CLocalBookInfo*>& records);
  void AddCategory(const std::u16string& name);
  void RenameCategory(const std::u16string& new_name, const std::u16string& old_name);
  // 1 when the file was read.
  int RemoveCategory(const std::u16string& name);
  void SaveViewSettings(const std::u16string& sort_name, int view_type);
  // Writes the product into the shelf file (when it can be read) and into
  // the account's purchased file, made when missing.
  void AddPurchased(const std::u16string& user_name, int32_t product_id);
  void RemovePurchased(const std::u16string& product_id);
  // The product ids of a purchased file; empty when it cannot be read.
  std::vector<std::u16string> ReadPurchasedIds(const std::u16string& path) const;
  // data folder + account folder + "/" + account folder + ".xml".
  std::u16string PurchasedFilePath(const std::u16string& user_name) const;

 private:
  std::function<std::u16string()> sort_name_;
  std::u16string data_folder_;
  std::u16string path_;
};

#endif  // PLUGINS_TANVIKSTORE_SHELF_STORE_SHELFFILE_H_

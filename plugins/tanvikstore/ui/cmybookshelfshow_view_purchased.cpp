// Purchases on the shelf: a finished download becomes an entry, and a
// signed-out account's purchases, bookmarks and unfinished downloads go.
#include <dirent.h>
#include <json/reader.h>
#include <json/value.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "plugins/tanvikstore/entry/store_account.h"
#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

namespace {

constexpr char16_t kBookExtension[] = u".tvf";
constexpr char kProgressSuffix[] = ".download_process";

// The description comes from the bookstore service verbatim, and the
// extension ends up in the path the reader opens and the shelf deletes:
// only a dot and a few letters or digits can stay a file name's ending.
bool IsPlainExtension(const std::u16string& text) {
  if (text.size() < 2 || text.size() > 9 || text[0] != u'.') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
      return false;
  }
  return true;
}

bool ParseDescription(const std::u16string& path, Json::Value& root) {
  std::ifstream in(Store_FilePath(path), std::ios::binary);
  if (!in) return false;
  Json::CharReaderBuilder builder;
  std::string errors;
  return Json::parseFromStream(builder, in, &root, &errors) && root.isObject();
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// The user named by a progress file's first line after its first "|";
// false when the file cannot be read or the line has none.
bool ProgressUser(const std::string& path, std::u16string& user) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const size_t bar = line.find('|');
  if (bar == std::string::npos) return false;
  user = Store_Utf8ToWide(line.substr(bar + 1));
  return true;
}

}  // namespace

std::unique_ptr<CLocalBookInfo> CMyBookShelfShow_View::LoadPurchasedBookInfo(
    const std::u16string& base) {
  std::u16string now;
  Store_FormatTimeStamp(now, false);
  std::u16string book_id;
  Store_FormatWide(book_id, u"%ld",
                   static_cast<long>(CLocalBookShelf::Instance()->GetBookIdCounter()));
  size_t name = base.size();
  while (name > 0 && base[name - 1] != u'/' && base[name - 1] != u'\\') --name;
  const std::u16string key = base.substr(name);
  auto record = std::make_unique<CLocalBookInfo>();
  record->SetPublisher(store_text::kUnknown);
  // The files are named by the product: a description that names none
  // still leaves a purchase its account can take off the shelf.
  record->SetProductId(key);
  std::u16string extension = kBookExtension;
  Json::Value root;
  if (ParseDescription(base + u".json", root)) {
    std::u16string text;
    if (Store_ReadJsonString(root, "author", text)) record->SetAuthor(text);
    if (Store_ReadJsonString(root, "bookName", text)) {
      record->SetDisplayName(text);
      record->SetInitialName(text);
    }
    if (Store_ReadJsonString(root, "productId", text)) record->SetProductId(text);
    if (Store_ReadJsonString(root, "publisher", text)) record->SetPublisher(text);
    if (Store_ReadJsonString(root, "extend", text) && IsPlainExtension(text)) extension = text;
  } else {
    // Without a description the download still shows, named by its
    // product, so that it can be read and deleted like any other.
    std::u16string line;
    Store_FormatWide(line, store_text::kLogPurchasedInfoFailed, (base + u".json").c_str());
    Store_HostLog(line.c_str());
    record->SetDisplayName(key);
    record->SetInitialName(key);
  }
  record->SetAddedTime(now);
  record->SetFilePath(base + extension);
  record->SetCategory(store_text::kUnfiled);
  record->SetReadingProgress(u"0");
  record->SetBookId(book_id);
  record->SetCoverPath(base + u"_cut.jpg");
  record->LoadCover();
  return record;
}

void CMyBookShelfShow_View::AddItemWindows(CLocalBookInfo* book) {
  constexpr UINT kThumbId = 4023;
  constexpr UINT kRowId = 4029;
  const RECT cell{0, 0, 150, 150};
  auto thumb = std::make_unique<CThumbBookCWnd>();
  thumb->CreateChild(m_hWnd, kThumbId, cell);
  thumb->ShowWindow(SW_HIDE);
  thumb->SetOwner(m_hWnd);
  thumb->SetBook(book);
  thumbs_.push_back(std::move(thumb));
  auto row = std::make_unique<CListCtrlBookCWnd>();
  row->CreateChild(m_hWnd, kRowId, cell);
  row->ShowWindow(SW_HIDE);
  row->SetOwner(m_hWnd);
  row->SetBook(book);
  rows_.push_back(std::move(row));
}

void CMyBookShelfShow_View::AddDownloadedBook(int64_t product_id) {
  std::u16string key;
  Store_FormatWide(key, u"%ld", static_cast<long>(product_id));
  std::u16string user, token;
  if (!Store_GetAccount(user, token)) user.clear();
  std::unique_ptr<CLocalBookInfo> record = LoadPurchasedBookInfo(Store_GetPurchasedFolder() + key);
  record->SetDownloadUser(user);
  AddItemWindows(record.get());
  RefillItems();
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  if (shelf->AddBook(record) != 1) {
    // Refused: no window may keep the record that goes now.
    for (const auto& thumb : thumbs_)
      if (thumb->GetBook() == record.get()) thumb->SetBook(nullptr);
    for (const auto& row : rows_)
      if (row->GetBook() == record.get()) row->SetBook(nullptr);
  }
  shelf->AddPurchased(user, static_cast<int32_t>(product_id));
}

void CMyBookShelfShow_View::ClearUserData(const std::u16string& user, int64_t number) {
  if (number != -1) return;
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  RemoveListedPurchases(shelf->GetShelfFile().PurchasedFilePath(user));
  const std::u16string data = Store_GetDataFolder();
  if (!data.empty())
    Store_DeleteFileInFolder(data, data + Store_AccountFolderName(user) + u"/bookmark.xml");

  const std::u16string folder = Store_GetPurchasedFolder();
  if (folder.empty()) return;
  const std::string posix = Store_FilePath(folder);
  DIR* dir = ::opendir(posix.c_str());
  if (!dir) return;
  std::vector<std::string> unfinished;
  const std::u16string wanted = Lower(user);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !name.ends_with(kProgressSuffix)) continue;
    struct stat info {};
    const std::string path = posix + name;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    std::u16string owner;
    if (ProgressUser(path, owner) && Lower(owner) == wanted) unfinished.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : unfinished)
    DeleteCompanionFiles(u"", folder + Store_WideFileName(name), u"");
}

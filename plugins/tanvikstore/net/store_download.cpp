#include "plugins/tanvikstore/net/store_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "plugins/tanvikstore/entry/store_account.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_http.h"

namespace store_download {

struct Account {
  std::mutex mutex;
  std::u16string user_name, token, purchased, movie;
  // The reader's common parameters of the two requests the workers make.
  // The reader builds them from its own strings, which only its UI thread
  // may touch, so they are asked for here and the workers take copies.
  std::u16string book_file_common, purchased_common;
};

std::u16string CommonParameters(const char16_t* action) {
  Store_HostWide common;
  Store_HostBuildServiceQuery(common.Address(), action, u"json");
  return common.Text();
}

Account& TheAccount() {
  static Account account;  // the workers are joined before the module goes
  return account;
}

}  // namespace store_download

Store_DownloadShared& Store_Downloads() {
  static Store_DownloadShared shared;
  return shared;
}

std::u16string Store_DownloadUserName() {
  auto& account = store_download::TheAccount();
  std::lock_guard<std::mutex> lock(account.mutex);
  return account.user_name;
}

std::u16string Store_DownloadToken() {
  auto& account = store_download::TheAccount();
  std::lock_guard<std::mutex> lock(account.mutex);
  return account.token;
}

std::u16string Store_PurchasedFolder() {
  auto& account = store_download::TheAccount();
  std::lock_guard<std::mutex> lock(account.mutex);
  return account.purchased;
}

void Store_SetDownloadAccount(const std::u16string& user_name, const std::u16string& token) {
  auto& account = store_download::TheAccount();
  std::lock_guard<std::mutex> lock(account.mutex);
  account.user_name = user_name;
  account.token = token;
}

bool Store_InitDownloadFolders() {
  std::u16string user_name, token;
  if (!Store_GetAccount(user_name, token)) return false;
  const std::u16string data = Store_GetDataFolder();
  const std::u16string purchased = data.empty() ? std::u16string() : data + u"purchased/";
  const std::u16string movie = data.empty() ? std::u16string() : data + u"movie/";
  std::u16string book_file_common = store_download::CommonParameters(u"getBookFile");
  std::u16string purchased_common = store_download::CommonParameters(u"getBuyBookList");
  {
    auto& account = store_download::TheAccount();
    std::lock_guard<std::mutex> lock(account.mutex);
    account.user_name = user_name;
    account.token = token;
    account.purchased = purchased;
    account.movie = movie;
    account.book_file_common = std::move(book_file_common);
    account.purchased_common = std::move(purchased_common);
  }
  if (!purchased.empty()) Store_CreateDirectoryPath(purchased);
  if (!movie.empty()) Store_CreateDirectoryPath(movie);
  return true;
}

std::string Store_ProgressText(int percent, const std::u16string& user_name) {
  return std::to_string(percent) + "|" + Store_WideToUtf8(user_name);
}

void Store_EnsureProgressFile(const std::u16string& base_path) {
  const std::string path = Store_FilePath(base_path + u".download_process");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  const std::string text = Store_ProgressText(0, Store_DownloadUserName());
  const ssize_t written = ::write(fd, text.data(), text.size());
  (void)written;  // a short progress file reads as 0 percent
  ::close(fd);
}

std::u16string Store_EncodeQueryValue(const std::u16string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  for (unsigned char c : Store_WideToUtf8(value)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char16_t>(c);
    } else {
      out += u'%';
      out += static_cast<char16_t>(kHex[c >> 4]);
      out += static_cast<char16_t>(kHex[c & 15]);
    }
  }
  return out;
}

std::u16string Store_PurchasedCommonParameters() {
  auto& account = store_download::TheAccount();
  std::lock_guard<std::mutex> lock(account.mutex);
  return account.purchased_common;
}

std::u16string Store_BookFileQuery(int32_t product) {
  std::u16string common;
  {
    auto& account = store_download::TheAccount();
    std::lock_guard<std::mutex> lock(account.mutex);
    common = account.book_file_common;
  }
  std::u16string tail;
  Store_FormatWide(tail, u"&token=%s&productId=%ld&version=0",
                   Store_EncodeQueryValue(Store_DownloadToken()).c_str(),
                   static_cast<long>(product));
  return u"?" + common + tail;
}

DWORD Store_BookDownloadThread(LPVOID parameter) {
  std::unique_ptr<Store_BookTask> task(static_cast<Store_BookTask*>(parameter));
  const int32_t product = task->product;
  HWND notify = task->notify;
  auto on_end = std::move(task->on_end);
  task.reset();
  const std::u16string folder = Store_PurchasedFolder();
  if (!folder.empty()) {
    std::u16string base;
    Store_FormatWide(base, u"%s%ld", folder.c_str(), static_cast<long>(product));
    Store_EnsureProgressFile(base);
    Http_Download_File(notify, Store_BookFileQuery(product), false, true, base, product);
  }
  if (on_end) on_end(product, notify);
  return 0;
}

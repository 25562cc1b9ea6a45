#include "plugins/tanvikstore/net/store_purchased.h"

#include <fcntl.h>
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/net/store_http.h"

namespace store_purchased {

// A member that is absent, or of a type the reply may not have.
struct Bad {};

// A number member: a JSON integer in 32 bits, or a text of decimal digits
// (the service answers some numbers as texts). Absent reads as 0.
int32_t Number(const Json::Value& object, const char* name) {
  if (!object.isMember(name)) return 0;
  const Json::Value& value = object[name];
  if (value.isInt()) return value.asInt();
  if (value.isString()) {
    const std::string text = value.asString();
    size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (at == text.size() || text.size() - at > 10) throw Bad{};
    int64_t number = 0;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') throw Bad{};
      number = number * 10 + (text[at] - '0');
    }
    if (text[0] == '-') number = -number;
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
      throw Bad{};
    return static_cast<int32_t>(number);
  }
  throw Bad{};
}

// A text member: a JSON string of UTF-8, or a number as its decimal text.
// Absent leaves the text as it is and answers false.
bool Text(const Json::Value& object, const char* name, std::u16string& text) {
  if (!object.isMember(name)) return false;
  const Json::Value& value = object[name];
  if (value.isString() || value.isInt64() || value.isUInt64()) {
    if (!Store_ReadJsonString(object, name, text)) throw Bad{};
    return true;
  }
  if (value.isDouble()) {
    const double number = value.asDouble();
    if (!(std::fabs(number) < 9e15) || number != std::floor(number)) throw Bad{};
    text = Store_Utf8ToWide(std::to_string(static_cast<int64_t>(number)));
    return true;
  }
  throw Bad{};
}

// A product number of a file name: plain decimal digits in 31 bits.
bool PlainProduct(const std::u16string& text) {
  if (text.empty() || text.size() > 10) return false;
  int64_t number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
  }
  return number <= std::numeric_limits<int32_t>::max();
}

// Writes the entry file when it is missing: a temporary beside it is
// linked into place, which fails when the name exists, so a file that is
// there (or appears meanwhile) is never touched and none is left half
// written.
void WriteEntryFile(const std::u16string& path, const std::string& bytes) {
  const std::string target = Store_FilePath(path);
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    ok = written > 0;
    if (ok) done += static_cast<size_t>(written);
  }
  ok = ::close(fd) == 0 && ok;
  if (ok) (void)::link(temporary.c_str(), target.c_str());
  ::unlink(temporary.c_str());
}

std::string Compact(const Json::Value& entry) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, entry) + "\n";
}

}  // namespace store_purchased

std::vector<CBuyBookInfo>& Store_PurchasedList() {
  static std::vector<CBuyBookInfo> list;
  return list;
}

int Store_ReadPurchasedReply(const std::string& reply, const std::u16string& folder, int& status,
                             int& error_code) {
  using namespace store_purchased;
  status = 0;
  error_code = 0;
  Json::Value root;
  try {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors) ||
        !root.isObject()) {
      status = -3;
      return -1;
    }
    const int32_t code = Number(root, "statusCode");
    if (code != 0) {
      if (code == 1) {
        const int32_t service_error = Number(root, "errorCode");
        std::u16string decoded;
        Store_AppendUtf8(decoded, reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
        std::u16string line;
        Store_FormatWide(line, u"下载已购书籍列表失败，服务器返回信息：%s", decoded.c_str());
        Store_HostLog(line.c_str());
        error_code = service_error;
        status = -1;
      } else {
        status = -3;
      }
      return -1;
    }
    (void)Number(root, "ebookNum");  // only a size hint: the list's own size is used
    const int32_t total = Number(root, "ebookTotalNum");
    const Json::Value& entries = root["ebookList"];
    if (!entries.isNull() && !entries.isArray()) throw Bad{};
    std::vector<CBuyBookInfo> page;
    page.reserve(entries.isArray() ? entries.size() : 0);
    for (const Json::Value& entry : entries) {
      if (!entry.isObject() || !entry.isMember("productId")) continue;
      CBuyBookInfo book;
      std::u16string id;
      if (Text(entry, "productId", id)) {
        // An id past 32 bits is taken as no number, as other texts are,
        // rather than cut to another product's number that the shelf would
        // then download.
        const int64_t number = Store_LeadingInteger(id);
        const bool fits = number >= INT32_MIN && number <= INT32_MAX;
        book.product = fits ? static_cast<int32_t>(number) : 0;
        if (fits && PlainProduct(id) && !folder.empty())
          WriteEntryFile(folder + id + u".json", Compact(entry));
      }
      Text(entry, "author", book.author);
      Text(entry, "cover", book.cover_url);
      Text(entry, "bookName", book.book_name);
      book.full_size = Number(entry, "fullEpubSize");
      Store_FormatWide(book.cover_path, u"%s%ld.jpg", folder.c_str(),
                       static_cast<long>(book.product));
      Store_FormatWide(book.cut_cover_path, u"%s%ld_cut.jpg", folder.c_str(),
                       static_cast<long>(book.product));
      Store_FormatWide(book.base_path, u"%s%ld", folder.c_str(), static_cast<long>(book.product));
      page.push_back(std::move(book));
    }
    Store_PurchasedList() = std::move(page);
    return total;
  } catch (...) {
    // A member of the wrong type, or anything the JSON library refuses.
    status = -3;
    return -1;
  }
}

int Store_FetchPurchasedPage(int& status, int& error_code, HWND page, const std::u16string& query) {
  status = 0;
  error_code = 0;
  const std::string reply = Http_Download_File(page, query, true, false, u"", 0);
  return Store_ReadPurchasedReply(reply, Store_PurchasedFolder(), status, error_code);
}

std::u16string Store_PurchasedQuery(int page) {
  return u"?" + Store_PurchasedCommonParameters() + u"&token=" +
         Store_EncodeQueryValue(Store_DownloadToken()) + u"&pageSize=100&pageNum=" +
         Store_Utf8ToWide(std::to_string(page));
}

DWORD Store_PurchasedListThread(LPVOID parameter) {
  auto* page = static_cast<IStore_PurchasedPage*>(parameter);
  HWND window = page->PageWindow();
  auto send = [window](int code, int value) {
    SendMessageW(window, kStoreListProgress, static_cast<WPARAM>(code), static_cast<LPARAM>(value));
  };
  std::vector<CBuyBookInfo>& list = Store_PurchasedList();
  int k = page->GetPageCursor();
  bool fresh = true;
  if (!list.empty() && k != 1) {
    fresh = false;
    const int total = page->PageTotal();
    send(2, total);
    ++k;
    if (k > total / 100 + 1) {
      page->SetNextPageCursor(-1);
      send(1, page->PageTotal());
      return 0;
    }
  }
  int status = 0, error_code = 0;
  const int total = Store_FetchPurchasedPage(status, error_code, window, Store_PurchasedQuery(k));
  if (status != 0) {
    send(status, error_code);
    return 0;
  }
  // A page without entries ends the load as the last page does, so a
  // total that the pages do not bear out is not walked page by page.
  bool empty_page = list.empty();
  send(fresh ? 2 : 0, total);
  const int pages = total / 100 + 1;
  while (!empty_page && k < pages) {
    ++k;
    Store_FetchPurchasedPage(status, error_code, window, Store_PurchasedQuery(k));
    if (status != 0) {
      send(status, error_code);
      return 0;
    }
    empty_page = list.empty();
    send(0, total);
    if (!empty_page && page->ItemCount() >= 600) {
      if (k < pages) {
        page->SetNextPageCursor(list.empty() ? k + 1 : k);
        send(1, total);
        return 0;
      }
      break;
    }
  }
  page->SetNextPageCursor(!empty_page && k == pages && !list.empty() ? k : -1);
  send(1, total);
  return 0;
}

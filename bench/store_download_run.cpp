// One book download through the bookstore plug-in's transfer, for
// bench/store_download_bench.sh: store_download_run ENDPOINT BASE PRODUCT
// downloads PRODUCT from the service at ENDPOINT into BASE".tvf" and prints
// the seconds it took. The endpoint setting is written to the user's
// settings of the process's home, which the script points at a scratch
// folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/settings/reg_api.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/net/store_http.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: store_download_run ENDPOINT BASE PRODUCT\n");
    return 2;
  }
  const std::u16string endpoint = Store_Utf8ToWide(argv[1]);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Policies\\Kelst\\Reader\\Installation", 0,
                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  RegSetValueExW(key, u"BookstoreApiURL", 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(endpoint.c_str()),
                 static_cast<DWORD>((endpoint.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  Store_SetDownloadAccount(u"bench", u"");
  const int product = std::atoi(argv[3]);
  const std::u16string query =
      u"?action=getBookFile&returnType=json&productId=" + Store_Utf8ToWide(std::to_string(product));
  const auto start = std::chrono::steady_clock::now();
  Http_Download_File(nullptr, query, false, true, Store_Utf8ToWide(argv[2]), product);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", took.count());
  return 0;
}

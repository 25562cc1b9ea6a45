// Reply bytes of the purchased list through its reading: the JSON parse,
// the member types, the records and the entry files, written into a folder
// of the fuzzer's own that each run empties. Replayed by the tests through
// Store_PurchasedReplyFuzzOne.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_purchased.h"

int Store_PurchasedReplyFuzzOne(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("store_purchased_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove(entry.path(), ignored);
  int status = 0, error_code = 0;
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const int total =
      Store_ReadPurchasedReply(reply, Store_Utf8ToWide(folder.string()) + u"/", status, error_code);
  if (status != 0 && total != -1) __builtin_trap();
  // Only plain product numbers name entry files, and only in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 6 || name.find_first_not_of("0123456789") != name.size() - 5)
      __builtin_trap();
  }
  Store_PurchasedList().clear();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Store_PurchasedReplyFuzzOne(data, size);
}
#endif

// libFuzzer target over the global store's file reader: the input is read
// once as the deciphered file and once as the enciphered file (through a
// store in a temporary folder), then saved and read back, which must give
// the same persistent entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/cjs_globalstore.h"

namespace globalstore_fuzzer {

// One scratch folder per process, removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "js_api_globalstore.XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& Folder() {
  static const ScratchFolder folder;
  return folder.path();
}

void CheckRoundTrip(const CJS_GlobalStore& store) {
  CJS_GlobalStore copy("", CJS_GlobalStore::DefaultKey());
  std::vector<uint8_t> bytes = store.BuildDeciphered();
  if (bytes.size() > 12 + CJS_GlobalStore::kMaxDataLength) abort();
  copy.LoadDeciphered(bytes);
  if (copy.BuildDeciphered() != bytes) abort();
}

}  // namespace globalstore_fuzzer

int KL_JSApiGlobalStoreFuzzOne(const uint8_t* data, size_t size) {
  using namespace globalstore_fuzzer;
  {
    CJS_GlobalStore store("", CJS_GlobalStore::DefaultKey());
    store.LoadDeciphered(std::span<const uint8_t>(data, size));
    CheckRoundTrip(store);
  }
  if (!Folder().empty()) {
    const std::string path = CJS_GlobalStore::MakePath(Folder());
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
      CJS_GlobalStore store(Folder(), CJS_GlobalStore::DefaultKey());
      CheckRoundTrip(store);
    }  // saves
    CJS_GlobalStore again(Folder(), CJS_GlobalStore::DefaultKey());
    CheckRoundTrip(again);
  }
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiGlobalStoreFuzzOne)

// The store file's key as shipped. It is a setting: a deployment may give
// another 200-digit value, and files written under one key cannot be read
// under another.
#include "js/api/cjs_globalstore.h"

namespace {
constexpr char kDefaultGlobalStoreKeyHex[] =
    "7bcab9539cec7b1ddcb98ea15028717a9a4ebf68db8f61b9ffd0a4a6a5796e34e6f29db92c003e576b18ca47f0b0"
    "a0748a3d0a9dab4cc92dd3bd66078d12ebf087de2ab86a0947d48a2e2d33315115741fd2e8146f539ef42ba6c70"
    "eb6016ebbd83ad57e";
}  // namespace

std::span<const uint8_t, CJS_GlobalStore::kKeyLength> CJS_GlobalStore::DefaultKey() {
  static const std::vector<uint8_t> key = [] {
    std::vector<uint8_t> bytes;
    ParseKey(kDefaultGlobalStoreKeyHex, bytes);
    return bytes;
  }();
  return std::span<const uint8_t, kKeyLength>(key.data(), kKeyLength);
}

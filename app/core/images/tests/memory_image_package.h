// A picture package of the tests: entries kept in memory by id, found only
// as pictures. A test fills `entries` with the bytes it wants read, or puts
// a one-colour PNG at an id with AddPng.
#ifndef APP_CORE_IMAGES_TESTS_MEMORY_IMAGE_PACKAGE_H_
#define APP_CORE_IMAGES_TESTS_MEMORY_IMAGE_PACKAGE_H_

#include <cstdint>
#include <map>
#include <string>

#include "app/core/images/reader_images.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace images_test {

class MemoryImagePackage : public IReader_ImagePackage {
 public:
  // A width x height PNG filled with `argb` at `id`; false (and no entry)
  // when it cannot be made.
  bool AddPng(KL_UINT32 id, int width, int height, uint32_t argb) {
    CKL_Bitmap bitmap;
    if (!bitmap.Create(width, height, 0x220)) return false;
    bitmap.Clear(argb);
    KL_BYTE* buffer = nullptr;
    KL_UINT32 size = 0;
    if (!Reader_GetCodecModules()->GetPngModule()->EncodeToMemory(&bitmap, &buffer, &size, false,
                                                                  nullptr))
      return false;
    entries[id].assign(reinterpret_cast<const char*>(buffer), size);
    KL_Free(buffer);
    return true;
  }

  void* FindEntry(KL_UINT32 id, KL_UINT32 type) override {
    const auto found = entries.find(id);
    return type == kImageType && found != entries.end() ? &found->second : nullptr;
  }
  KL_UINT32 GetEntrySize(void* entry) override {
    return static_cast<KL_UINT32>(static_cast<std::string*>(entry)->size());
  }
  const void* LoadEntry(void* entry) override { return static_cast<std::string*>(entry)->data(); }
  void FreeEntry(void*) override {}

  std::map<KL_UINT32, std::string> entries;
};

}  // namespace images_test

#endif  // APP_CORE_IMAGES_TESTS_MEMORY_IMAGE_PACKAGE_H_

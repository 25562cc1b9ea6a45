// libFuzzer target over the configuration data block: the input is the
// block; every typed lookup runs for the keys its index names and a few
// item indexes, so every count, offset and length path is reached.
#include <cstddef>
#include <cstdint>

#include "app/core/config/creader_configdata.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_bitmap.h"

int KL_ConfigDataFuzzOne(const uint8_t* data, size_t size) {
  CReader_ConfigData config;
  config.SetData(data, static_cast<KL_UINT32>(size));
  config.BuildIndex();
  // The keys of the first entries, and one that is surely absent.
  KL_UINT32 keys[9] = {0xFFFFFFFFu};
  int count = 1;
  for (size_t at = 20; at + 4 <= size && count < 9; at += 12) {
    keys[count++] = static_cast<KL_UINT32>(data[at]) | static_cast<KL_UINT32>(data[at + 1]) << 8 |
                    static_cast<KL_UINT32>(data[at + 2]) << 16 |
                    static_cast<KL_UINT32>(data[at + 3]) << 24;
  }
  for (int k = 0; k < count; ++k) {
    for (KL_INT32 index : {0, 1, 2, 7, -1}) {
      KL_INT32 n = 0;
      config.GetIntegerAt(keys[k], index, n);
      CKL_ByteString text;
      config.GetStringAt(keys[k], index, text);
      CKL_WideString wide;
      config.GetWideStringAt(keys[k], index, wide);
      CKL_Bitmap bitmap;
      config.GetBitmapAt(keys[k], index, bitmap);
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
    return true;
  }();
  (void)ready;
  return KL_ConfigDataFuzzOne(data, size);
}
#endif

#include "bench/uiprobe_respack.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"

namespace uiprobe_respack {

uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace uiprobe_respack

int UiProbe_PrintResourcePack() {
  CReader_BuiltinResData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return 4;
  const uint32_t* directory = pack->GetDirectory();
  for (uint32_t i = 0; i < pack->GetDirectoryLength() / 4; ++i) {
    const uint32_t id = directory[i * 4], type = directory[i * 4 + 1];
    HRSRC handle = reinterpret_cast<HRSRC>(static_cast<uintptr_t>(i + 1));
    const DWORD size = pack->SizeofResource(handle);
    std::printf("entry %u %u %u", id, type, static_cast<unsigned>(size));
    HGLOBAL loaded = pack->LoadResource(handle);
    const auto* bytes = static_cast<const uint8_t*>(pack->LockResource(loaded));
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes && size >= 24 && std::memcmp(bytes, kSignature, 8) == 0 &&
        std::memcmp(bytes + 12, "IHDR", 4) == 0) {
      std::printf(" %ux%u", uiprobe_respack::BigEndian(bytes + 16),
                  uiprobe_respack::BigEndian(bytes + 20));
    }
    std::printf("\n");
    pack->FreeResource(loaded);
  }
  pack->Release();
  return 0;
}

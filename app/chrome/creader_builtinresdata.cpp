#include "app/chrome/creader_builtinresdata.h"

#include <algorithm>

#include "platform/resources/resource_pack.h"

CReader_CompiledResData::CReader_CompiledResData(const plat::ResourcePack& pack) {
  uint64_t end = 0;
  for (size_t i = 0; i < pack.EntryCount(); ++i) {
    plat::ResourcePack::Entry entry;
    if (!pack.ReadEntry(i, &entry)) break;
    directory_.insert(directory_.end(), {entry.id, entry.type, entry.offset, entry.size});
    const std::span<const uint8_t> bytes = pack.PackedBytes(i);
    if (!data_ && !bytes.empty()) data_ = bytes.data() - entry.offset;
    end = std::max<uint64_t>(end, uint64_t{entry.offset} + entry.size);
  }
  data_size_ = data_ ? static_cast<uint32_t>(end) : 0;
}

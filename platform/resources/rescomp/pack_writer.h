// Packs compiled resources and writes them out: the generated source with
// the directory and payload arrays, the ids header, and the text dump.
#ifndef PLATFORM_RESOURCES_RESCOMP_PACK_WRITER_H_
#define PLATFORM_RESOURCES_RESCOMP_PACK_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/rescomp/rcs_compiler.h"

namespace rescomp {

struct PackedPack {
  std::vector<uint32_t> directory;  // 4 words per entry
  std::vector<uint8_t> data;
};

// RunLength for type 2; every other type a zlib stream, deflated at the
// default level, or in stored blocks where the bytes are at most 4 KiB or
// deflate saves less than an eighth (one block of stored bytes starts
// 16-byte aligned).
PackedPack PackResources(const CompiledScript& script);

// `<pack>_pack.cpp`: the arrays and `const plat::ResourcePack& <pack>_pack()`.
std::string PackSource(const std::string& pack, const PackedPack& packed);
// `<pack>_ids.h`: one inline constexpr int per ID declaration and the
// accessor's declaration.
std::string IdsHeader(const std::string& pack, const CompiledScript& script);

// The pack as text: the directory, then each entry decoded through the
// pack reader and the template parsers.
std::string DumpPack(const PackedPack& packed);

}  // namespace rescomp

#endif  // PLATFORM_RESOURCES_RESCOMP_PACK_WRITER_H_

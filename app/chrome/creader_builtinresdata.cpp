#include "app/chrome/creader_builtinresdata.h"

#include "builtin_ids.h"
#include "platform/resources/resource_pack.h"

CReader_CompiledResData::CReader_CompiledResData(const plat::ResourcePack& pack)
    : compiled_(&pack),
      directory_(pack.Directory()),
      directory_length_(static_cast<uint32_t>(pack.DirectoryWords())),
      data_(pack.Data()),
      data_size_(static_cast<uint32_t>(pack.DataSize())) {}

CReader_BuiltinResData::CReader_BuiltinResData() : CReader_CompiledResData(builtin_pack()) {}

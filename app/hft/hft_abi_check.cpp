// The server record as plug-ins see it (reader_plugin_abi.h) and as the
// host fills it (hft_server.h) are one layout: the host table hands the
// record to plug-ins as void*, so nothing else would catch a difference.
#include <cstddef>

#include "app/hft/hft_server.h"
#include "app/hft/reader_plugin_abi.h"

namespace hft_abi_check {

static_assert(sizeof(Reader_HFTServer) == sizeof(CReader_HFTServer));
static_assert(offsetof(Reader_HFTServer, size) == offsetof(CReader_HFTServer, size));
static_assert(offsetof(Reader_HFTServer, GetEntry) == offsetof(CReader_HFTServer, GetEntry));
static_assert(offsetof(Reader_HFTServer, Register) == offsetof(CReader_HFTServer, Register));
static_assert(offsetof(Reader_HFTServer, IsReady) == offsetof(CReader_HFTServer, IsReady));
static_assert(offsetof(Reader_HFTServer, GetPreviousEntry) ==
              offsetof(CReader_HFTServer, GetPreviousEntry));
// Records start with their 32-bit size, then pointer-sized fields.
static_assert(offsetof(HFT_FileReadRecord, clientData) == sizeof(void*));
static_assert(sizeof(HFT_FloatRect) == 16 && sizeof(HFT_Matrix) == 24);

}  // namespace hft_abi_check

// The server record as plug-ins see it (reader_plugin_abi.h) and as the
// host fills it (hft_server.h) are one layout: the host table hands the
// record to plug-ins as void*, so nothing else would catch a difference.
#include <cstddef>

#include "app/hft/hft_server.h"
#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_rect.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/kl_sha2.h"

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
// Clip rectangles are copied field by field into the host's rectangle.
static_assert(sizeof(HFT_IntRect) == sizeof(KL_RECT));
// The RC4 and SHA-256 contexts are the plug-in's, used by the core in place.
static_assert(sizeof(HFT_RC4Context) == 1032 && sizeof(HFT_RC4Context) == sizeof(PDF_RC4Context));
static_assert(offsetof(HFT_RC4Context, j) == offsetof(PDF_RC4Context, j));
static_assert(offsetof(HFT_RC4Context, table) == offsetof(PDF_RC4Context, S));
static_assert(sizeof(HFT_SHA256Context) == 104 &&
              sizeof(HFT_SHA256Context) == sizeof(PDF_SHA256Context));
static_assert(offsetof(HFT_SHA256Context, lengthHigh) == offsetof(PDF_SHA256Context, length_high));
static_assert(offsetof(HFT_SHA256Context, state) == offsetof(PDF_SHA256Context, state));
static_assert(offsetof(HFT_SHA256Context, block) == offsetof(PDF_SHA256Context, buffer));

}  // namespace hft_abi_check

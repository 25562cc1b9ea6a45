// hftsaverun IN.pdf OUT.pdf: opens IN through the host function table's
// document entries (34/2) and saves it whole (34/54, flags 0, compressed),
// as a plug-in does, in one process. hft_save_bench.sh times it against
// `qpdf --object-streams=disable IN OUT`.
#include <cstdio>
#include <string>

#include "app/hft/hft_server.h"
#include "app/hft/hft_tables.h"
#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_widestring.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hftsaverun IN.pdf OUT.pdf\n");
    return 2;
  }
  // The codecs the reader installs at start-up.
  if (!CPDF_ModuleRegistry::CreateInstance()) return 1;
  CKL_CodecModules* codecs = CKL_CodecModules::New();
  CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs);
  HFT_InstallCoreBuilders();
  HFT_BuildTables();
  auto* server = reinterpret_cast<Reader_HFTServer*>(HFT_GetServer());
  const std::string in = argv[1];
  const CKL_WideString path = CKL_WideString::FromUTF8(in.data(), static_cast<int>(in.size()));
  HFT_PDFDocument document = HFT_ENTRY(server, nullptr, PDFDocument, OpenFile)(
      static_cast<const char16_t*>(path), nullptr);
  if (!document) {
    std::fprintf(stderr, "hftsaverun: cannot open %s\n", argv[1]);
    return 1;
  }
  const KL_BOOL saved = HFT_ENTRY(server, nullptr, PDFDocument, SaveAs)(document, argv[2], 0, 1);
  HFT_ENTRY(server, nullptr, PDFDocument, Close)(document);
  HFT_ShutdownTables();
  CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
  CKL_CodecModules::Delete(codecs);
  CPDF_ModuleRegistry::DestroyInstance();
  return saved ? 0 : 1;
}

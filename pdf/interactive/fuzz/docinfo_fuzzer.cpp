// libFuzzer target over page labels, the XMP metadata reader and media
// renditions: the input is a PDF file, opened from memory; the label of
// every page, the nine metadata keys, and every getter of every rendition
// of the "Renditions" tree and of its media player infos are read.
// The seed corpus is pdf/interactive/tests/data/docinfo_seeds; the test
// suite replays it on every build through PDF_DocInfoFuzzOne.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "pdf/interactive/cpdf_rendition.h"

namespace docinfo_fuzzer_detail {

constexpr KL_INT32 kMaxPages = 4096;
constexpr int kMaxEntries = 256;

void ReadRendition(CPDF_Dictionary* dict) {
  CPDF_Rendition r(dict);
  (void)r.GetPermission();
  std::vector<CKL_WideString> texts;
  (void)r.GetMediaClipAltTexts(texts);
  (void)r.GetMediaBaseURL();
  (void)r.GetVolume();
  (void)r.IsControlBarVisible();
  (void)r.GetFitStyle();
  (void)r.GetDuration();
  (void)r.IsAutoPlay();
  (void)r.GetRepeatCount();
  (void)r.GetWindowType();
  (void)r.GetScreenBackgroundColor();
  (void)r.GetScreenOpacity();
  (void)r.GetMonitor();
  int width = 0, height = 0;
  (void)r.GetFloatingWindowSize(width, height);
  (void)r.GetFloatingWindowRelativeType();
  (void)r.GetFloatingWindowPosition();
  (void)r.GetFloatingWindowOffscreen();
  (void)r.HasFloatingWindowTitleBar();
  (void)r.FloatingWindowHasCloseButton();
  (void)r.GetFloatingWindowResizeType();
  (void)r.GetFloatingWindowTitle(texts);
  for (int kind = 0; kind < CPDF_Rendition::kPlayerKindCount; ++kind) {
    const int count = r.CountMediaPlayers(kind);
    for (int i = 0; i < count && i < kMaxEntries; ++i) {
      CPDF_MediaPlayerInfo info(r.GetMediaPlayer(kind, i));
      (void)info.GetSoftwareURI();
      std::vector<CKL_ByteString> systems;
      (void)info.GetOSList(systems);
    }
  }
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace docinfo_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_DocInfoFuzzOne(const uint8_t* data, size_t size) {
  using namespace docinfo_fuzzer_detail;
  if (size == 0 || size > (1 << 22)) return 0;
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  CPDF_PageLabel labels(document);
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  for (KL_INT32 i = -1; i <= pages; ++i) (void)labels.GetLabel(i);
  CPDF_Metadata metadata;
  metadata.LoadDoc(document);
  for (const char* key : CPDF_Metadata::kInfoKeys) {
    CKL_WideString text;
    (void)metadata.GetString(key, text);
  }
  CPDF_NameTree renditions(document, "Renditions");
  const int count = renditions.GetCount();
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    CKL_WideString name;
    CPDF_Object* value = renditions.LookupValueByIndex(i, name);
    if (value && value->IsDictionary()) ReadRendition(value->AsDictionary());
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_DocInfoFuzzOne(data, size);
}
#endif

// Hostile Screen and Sound annotations: every one of the first pages of a
// PDF file parsed from the input is wrapped in its object, its appearance
// rebuilt twice and every getter read, with the renditions of every
// trigger. Nothing may crash, hang or overflow. The libFuzzer target
// media_screen_fuzzer and, through MediaScreenFuzzOne, the seed replay of
// the test suite.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_soundannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace {

constexpr KL_INT32 kMaxPages = 4;
constexpr KL_INT32 kMaxAnnots = 32;

void Screen(CPDF_Annotation* core, CPDF_Document* document) {
  CReader_ScreenAnnot screen(core, nullptr);
  screen.SetDetachedDocument(document);
  for (int pass = 0; pass < 2; ++pass) screen.ResetAppearance();
  screen.GetRotation();
  screen.GetOpacity();
  screen.GetIcon();
  screen.GetIconFit();
  screen.GetPlayAction();
  screen.GetTitle();
  screen.GetColor();
  screen.GetMediaKind();
  screen.GetToolName();
  screen.GetPageDict();
  for (int32_t trigger = -1; trigger <= 10; ++trigger) {
    CKL_WideStringArray names;
    std::vector<CPDF_Dictionary*> renditions;
    screen.GetRenditionNames(trigger, names, renditions);
  }
  screen.SetRotation(screen.GetRotation());
}

void Sound(CPDF_Annotation* core, CPDF_Document* document) {
  CReader_SoundAnnot sound(core, nullptr);
  sound.SetDetachedDocument(document);
  for (int pass = 0; pass < 2; ++pass) sound.ResetAppearance();
  sound.GetOpacity();
  sound.GetSoundStream();
  sound.GetBitsPerSample();
  sound.GetChannels();
  sound.GetSamplingRate();
  sound.GetEncoding();
}

}  // namespace

int MediaScreenFuzzOne(const uint8_t* data, size_t size) {
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  const KL_INT32 pages = document->PageCount();
  for (KL_INT32 page = 0; page < pages && page < kMaxPages; ++page) {
    CPDF_Dictionary* page_dict = document->PageDictAt(page);
    CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; annots && i < annots->GetCount() && i < kMaxAnnots; ++i) {
      CPDF_Dictionary* dict = annots->GetDict(i);
      if (!dict) continue;
      const CKL_ByteString subtype = dict->GetString("Subtype");
      if (subtype != "Screen" && subtype != "Sound") continue;
      CPDF_Annotation core(dict);
      if (subtype == "Screen")
        Screen(&core, document);
      else
        Sound(&core, document);
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return MediaScreenFuzzOne(data, size);
}
#endif

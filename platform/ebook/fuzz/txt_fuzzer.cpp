// libFuzzer target over plain text: the code page check of the input, then
// the input read as a text book in that code page (and in the one its first
// byte picks), laid out and shown.
#include "platform/ebook/fuzz/fuzz_support.h"

int LectrixTxtFuzzOne(const uint8_t* data, size_t size) {
  lx_fuzz::EnsurePool();
  lx_fuzz::FontHolder font;
  lx_fuzz::Bytes file(std::string(reinterpret_cast<const char*>(data), size));
  static const int32_t kPages[] = {65001, 1200, 1201, 936, 950, 932, 949, 1252};
  const int32_t detected = YTXT_File_CheckCodepage(&file.record, 1252);
  const int32_t picked = size ? kPages[data[0] % 8] : 65001;
  for (int32_t cp : {detected, picked}) {
    YDP_HDOC doc = nullptr;
    if (YTXT_Doc_Load(&file.record, 4096, cp, &doc)) continue;
    if (YTXT_Doc_SetLayoutParams(doc, font.font, 12, 200, 250, 10, 1, 0xFF000000, 0) == 0)
      lx_fuzz::ShowDocument(doc);
    YTXT_Doc_Close(doc);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LectrixTxtFuzzOne(data, size);
}
#endif

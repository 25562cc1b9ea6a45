// libFuzzer target of the embedding block: the input is a block as a
// container stores it, read by an embedded document and then opened from
// the bytes it left for the open (silently).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "shell/document/cpdfdoc.h"

int KL_OleStreamFuzzOne(const uint8_t* data, size_t size) {
  auto doc = std::make_unique<CPDFDoc>();
  doc->m_bEmbedded = TRUE;
  if (doc->ReadEmbeddingBlock(data, size)) doc->GetPDFDoc().Open(nullptr, 1);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_OleStreamFuzzOne(data, size);
}
#endif

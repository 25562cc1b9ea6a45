// libFuzzer target over name trees and file specifications: the input is a
// PDF file, opened from memory. The "Dests", "JavaScript" and
// "EmbeddedFiles" trees are walked (count, every position, every key,
// the named destination of every key), the names and streams of the
// attachments read, then keys taken from the input are stored and removed.
// The seed corpus is pdf/interactive/tests/data/nametree_seeds; the test
// suite replays it on every build through PDF_NameTreeFuzzOne.
#include <cstddef>
#include <cstdint>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_nametree.h"

namespace nametree_fuzzer_detail {

// Bounds the work one input may cause: entries walked per tree.
constexpr int kMaxEntries = 2000;

void WalkTree(CPDF_Document* document, const char* category) {
  CPDF_NameTree tree(document, category);
  const int count = tree.GetCount();
  const int walked = count < kMaxEntries ? count : kMaxEntries;
  for (int i = 0; i < walked; ++i) {
    CKL_WideString key;
    CPDF_Object* value = tree.LookupValueByIndex(i, key);
    (void)tree.GetIndex(key);
    (void)tree.LookupValue(key);
    CKL_ByteString bytes;
    PDF_WideToTextString(bytes, static_cast<const char16_t*>(key), key.GetLength());
    (void)tree.LookupNamedDest(document, bytes);
    CPDF_FileSpec spec(value);
    CKL_WideString name;
    (void)spec.GetFileName(name);
    (void)spec.IsURL();
    if (const CPDF_Stream* stream = spec.GetFileStream()) {
      CPDF_StreamAccessor accessor;
      (void)accessor.Load(stream);
    }
  }
}

void Edit(CPDF_Document* document, const uint8_t* data, size_t size) {
  // Keys of up to 6 bytes from the end of the input, read as text strings.
  for (size_t n = 1; n <= 6 && n <= size; n += 2) {
    CKL_WideString key;
    PDF_TextBytesToWide(key, data + size - n, static_cast<KL_UINT32>(n));
    CPDF_NameTree tree(document, "Dests");
    (void)tree.SetValue(document, "Dests", key, CPDF_Number::Create(static_cast<KL_INT32>(n)));
    (void)tree.GetIndex(key);
    (void)tree.Remove(data[size - 1] % 4, n == 3 ? CKL_WideString() : key);
  }
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace nametree_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_NameTreeFuzzOne(const uint8_t* data, size_t size) {
  using namespace nametree_fuzzer_detail;
  if (size == 0 || size > (1 << 22)) return 0;
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  for (const char* category : {"Dests", "JavaScript", "EmbeddedFiles"})
    WalkTree(document, category);
  Edit(document, data, size);
  WalkTree(document, "Dests");
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_NameTreeFuzzOne(data, size);
}
#endif

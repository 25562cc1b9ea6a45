// libFuzzer target over FDF documents: the input is parsed from memory; the
// catalog, its FDF dictionary and the target path are walked; the document
// is written back, and what it wrote must parse again with a Root. (Not
// always to the same text: escaping can stretch a name past the word size
// of the object parser, which cuts it on reading.)
// The seed corpus is pdf/document/tests/data/fdf_seeds; the test suite
// replays it on every build through PDF_FdfFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_filepath.h"

namespace fdf_fuzzer_detail {

// Input beyond this is cut: the reader's work grows with it, not its paths.
constexpr size_t kMaxInput = 1 << 18;

// Touches every field value of a Fields array, nested Kids included, to a
// bounded depth (a damaged file can make Kids lead back to themselves).
void WalkFields(const CPDF_Array* fields, int depth) {
  if (!fields || depth > 16) return;
  for (KL_INT32 i = 0; i < fields->GetCount(); ++i) {
    const CPDF_Dictionary* field = fields->GetDict(i);
    if (!field) continue;
    volatile int length = field->GetWideText("T").GetLength() + field->GetString("V").GetLength();
    (void)length;
    WalkFields(field->GetArray("Kids"), depth + 1);
  }
}

}  // namespace fdf_fuzzer_detail

int PDF_FdfFuzzOne(const uint8_t* data, size_t size) {
  using namespace fdf_fuzzer_detail;
  if (size > kMaxInput) size = kMaxInput;
  std::unique_ptr<CFDF_Document> document =
      CFDF_Document::ParseMemory(data, static_cast<KL_UINT32>(size));
  if (!document) return 0;
  const CPDF_Dictionary* root = document->GetRoot();
  if (!root) __builtin_trap();
  if (const CPDF_Dictionary* fdf = root->GetDict("FDF")) WalkFields(fdf->GetArray("Fields"), 0);
  CKL_WideString path = document->GetTargetPath();
  volatile int length = PDF_FileSpecToWindowsPath(path).GetLength();
  (void)length;

  CKL_ByteTextBuf text;
  if (!document->WriteTo(text)) return 0;
  // What the document writes reads back.
  std::unique_ptr<CFDF_Document> again =
      CFDF_Document::ParseMemory(text.GetBuffer(), static_cast<KL_UINT32>(text.GetSize()));
  if (!again || !again->GetRoot()) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_FdfFuzzOne(data, size);
}
#endif

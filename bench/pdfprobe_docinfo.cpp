#include "bench/pdfprobe_docinfo.h"

#include <cstdio>
#include <string>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "pdf/interactive/cpdf_pagelabel.h"

namespace pdfprobe_docinfo {

std::string Utf8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

}  // namespace pdfprobe_docinfo

int PDFProbe_Labels(CPDF_Document* document) {
  CPDF_PageLabel labels(document);
  const KL_INT32 count = document->PageCount();
  for (KL_INT32 n = 1; n <= count; ++n)
    std::printf("page %d: %s\n", n, pdfprobe_docinfo::Utf8(labels.GetLabel(n - 1)).c_str());
  return 0;
}

int PDFProbe_Meta(CPDF_Document* document) {
  CPDF_Metadata metadata;
  metadata.LoadDoc(document);
  for (const char* key : CPDF_Metadata::kInfoKeys) {
    CKL_WideString text;
    if (metadata.GetString(key, text) < 0)
      std::printf("%s: -\n", key);
    else
      std::printf("%s: %s\n", key, pdfprobe_docinfo::Utf8(text).c_str());
  }
  return 0;
}

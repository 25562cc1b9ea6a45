#include "bench/pdfprobe_annots.h"

#include <cstdio>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"

int PDFProbe_Annots(CPDF_Document* document, long page_number) {
  constexpr int kExitMissing = 6;
  CPDF_Dictionary* dict = page_number >= 1 && page_number <= document->PageCount()
                              ? document->PageDictAt(static_cast<KL_INT32>(page_number - 1))
                              : nullptr;
  if (!dict) {
    std::fprintf(stderr, "error: %d no page %ld\n", kExitMissing, page_number);
    return kExitMissing;
  }
  CPDF_Page page;
  page.Bind(document, dict, false);
  CPDF_AnnotList list(&page);
  for (KL_INT32 i = 0; i < list.Count(); ++i) {
    const CPDF_Annotation* annot = list.GetAt(i);
    const CKL_ByteString subtype = annot->GetSubtype();
    const CKL_FloatRect rect = annot->GetRect();
    const bool appearance =
        CPDF_Annotation::GetAnnotAP(annot->GetAnnotDict(), CPDF_Annotation::kNormal) != nullptr;
    std::printf("annot %d: subtype %s flags %d rect %s %s %s %s appearance %s\n",
                static_cast<int>(i), subtype.IsEmpty() ? "-" : static_cast<const char*>(subtype),
                static_cast<int>(annot->GetFlags()),
                static_cast<const char*>(CKL_ByteString::FormatFloat(rect.left)),
                static_cast<const char*>(CKL_ByteString::FormatFloat(rect.bottom)),
                static_cast<const char*>(CKL_ByteString::FormatFloat(rect.right)),
                static_cast<const char*>(CKL_ByteString::FormatFloat(rect.top)),
                appearance ? "yes" : "no");
  }
  return 0;
}

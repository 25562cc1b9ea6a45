// CPDFDoc::RenderCoverImage: a small JPEG picture of a document's first
// page.
#include "app/core/document/cpdfdoc.h"

int32_t CPDFDoc::RenderCoverImage(LPCWSTR source_path, LPCWSTR output_path) {
  (void)source_path;
  (void)output_path;
  return 0;
}

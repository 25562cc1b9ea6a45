#include "app/objects/application/reader_submitfile.h"

int32_t Reader_SubmitFileToURL(const CKL_WideString&, const CKL_WideString&, CKL_ByteString*) {
  return 0;
}

// Opening web addresses and submitting files to them, after the user agreed.
#include "app/objects/application/creader_app.h"

int32_t CReader_App::OpenURL(const CKL_WideString&) { return 0; }
int32_t CReader_App::SubmitToURL(const CKL_WideString&, const CKL_WideString&, CKL_ByteString*) {
  return 0;
}

// Launching a file with the program its type is associated with.
#include "app/objects/application/creader_app.h"

int32_t CReader_App::LaunchFile(const CKL_WideString&, const CKL_WideString&, const CKL_WideString&,
                                int32_t) {
  return 0;
}

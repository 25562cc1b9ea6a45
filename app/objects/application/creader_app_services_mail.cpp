// Mailing documents and files through the desktop's mail program.
#include "app/objects/application/creader_app.h"

int32_t CReader_App::MailDocument(const CKL_WideString&, const CKL_WideString&,
                                  const CKL_WideString&, const CKL_WideString&,
                                  const CKL_WideString&, const CKL_WideString&, int32_t) {
  return 0;
}
int32_t CReader_App::MailFile(const CKL_WideString&, const CKL_WideString&, int32_t) { return 0; }

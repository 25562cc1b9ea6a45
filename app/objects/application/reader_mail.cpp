#include "app/objects/application/reader_mail.h"

#include "app/core/config/reader_language.h"
#include "app/objects/application/reader_mailto.h"

int32_t ParseMailtoURL(const CKL_WideString& url, Reader_MailtoFields* fields) {
  CKL_WideString default_body;
  Reader_LoadString(default_body, kReaderMailtoDefaultBodyString);
  return ParseMailtoURL(url, fields, default_body);
}

int32_t Reader_SendMailMAPI(const CKL_WideString&, const CKL_WideString&, const CKL_WideString&,
                            const CKL_WideString&, const CKL_WideString&, const CKL_WideString&,
                            int32_t, const CKL_WideString&) {
  return 0;
}

// The parts of a "mailto:" address that a mail is built from.
#ifndef APP_OBJECTS_APPLICATION_READER_MAILTO_H_
#define APP_OBJECTS_APPLICATION_READER_MAILTO_H_

#include <string_view>

#include <cstdint>

#include "base/ckl_widestring.h"

// Recipient lists are separated by ";".
struct Reader_MailtoFields {
  CKL_WideString to;
  CKL_WideString cc;
  CKL_WideString bcc;
  CKL_WideString subject;
  CKL_WideString body;
};

// Splits url into fields (values are taken as written, not URL-decoded;
// "," in the lists becomes ";"; an empty body becomes default_body).
// Returns 1 for a "mailto:" address (leading white space allowed); 0 when
// url is none, or has no "?" and no "@", and fields is then unspecified.
// Never fails otherwise.
int32_t ParseMailtoURL(const CKL_WideString& url, Reader_MailtoFields* fields,
                       const CKL_WideString& default_body);
// The same with the program's note that the attachment holds a form's data
// (string kReaderMailtoDefaultBodyString) as the default body.
int32_t ParseMailtoURL(const CKL_WideString& url, Reader_MailtoFields* fields);

inline constexpr unsigned kReaderMailtoDefaultBodyString = 63582;

// Whether text starts with prefix, letters A-Z of text compared in lower
// case; prefix is given in lower case ("mailto:", "www.").
bool Reader_StartsWithNoCase(const CKL_WideString& text, std::u16string_view prefix);

#endif  // APP_OBJECTS_APPLICATION_READER_MAILTO_H_

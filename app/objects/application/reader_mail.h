// Sending a file as a mail attachment through the system's simple mail
// interface ("mapi32.dll").
#ifndef APP_OBJECTS_APPLICATION_READER_MAIL_H_
#define APP_OBJECTS_APPLICATION_READER_MAIL_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// to, cc and bcc are lists separated by ";" (empty parts dropped).
// show_dialog non-zero lets the user edit the mail first; without "to" the
// dialog is always shown. attachment_name is the name the mail shows for
// the file (empty: the file's own). Returns 1 when the mail was handed on,
// the user cancelled it, or the mail log-on failed; 0 when the mail
// interface is missing or refused the mail.
int32_t Reader_SendMailMAPI(const CKL_WideString& file, const CKL_WideString& to,
                            const CKL_WideString& cc, const CKL_WideString& bcc,
                            const CKL_WideString& subject, const CKL_WideString& body,
                            int32_t show_dialog, const CKL_WideString& attachment_name);

#endif  // APP_OBJECTS_APPLICATION_READER_MAIL_H_

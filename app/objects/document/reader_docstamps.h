#ifndef APP_OBJECTS_DOCUMENT_READER_DOCSTAMPS_H_
#define APP_OBJECTS_DOCUMENT_READER_DOCSTAMPS_H_

// What a new or rebuilt document's information dictionary records of its
// making: the local time as a PDF date and the user who made it.

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

// "D:YYYYMMDDHHmmSS" of the local time, without a zone.
CKL_ByteString Reader_LocalPDFDate();
// The login name, or empty when the system gives none.
CKL_WideString Reader_LoginName();

#endif  // APP_OBJECTS_DOCUMENT_READER_DOCSTAMPS_H_

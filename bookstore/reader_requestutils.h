// Small helpers of the bookstore requests: percent-escaping, the operating
// system's name sent with every request, and the input checks of the store
// dialogs.
#ifndef BOOKSTORE_READER_REQUESTUTILS_H_
#define BOOKSTORE_READER_REQUESTUTILS_H_

#include "base/ckl_widestring.h"

// Every byte of the text's UTF-8 form (or its form in the process's ANSI
// code page), up to the first zero byte, as "%" and two lower-case hex
// digits; letters and digits included.
CKL_WideString Reader_EscapeUTF8(const CKL_WideString& text);
CKL_WideString Reader_EscapeANSI(const CKL_WideString& text);

// The name of a system version: "Microsoft Windows 7" for 6.1, and so on;
// "系统版本%d.%d" for one the table does not know.
CKL_WideString Reader_OSNameForVersion(unsigned major, unsigned minor, unsigned platform_id);
// The name of the running system's version; "未知操作系统" when the version
// record is unavailable.
CKL_WideString Reader_GetOSName();

// The store's e-mail rules on the text trimmed at both ends.
bool Reader_IsValidEmail(const CKL_WideString& text);
// True when the text holds none of "<", ">" and "/".
bool Reader_HasNoMarkupChars(const CKL_WideString& text);

#endif  // BOOKSTORE_READER_REQUESTUTILS_H_

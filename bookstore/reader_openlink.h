// Opening the store's web pages in the user's browser.
#ifndef BOOKSTORE_READER_OPENLINK_H_
#define BOOKSTORE_READER_OPENLINK_H_

#include "base/ckl_widestring.h"

// True for an address this client may hand to a browser: "http:" or
// "https:" (any case) and no blank, quote or control character. Addresses
// come from the service's replies, so anything else could reach the shell
// as something other than a web page.
bool Reader_IsSafeLink(const CKL_WideString& address);

// The default value of a key under HKEY_CLASSES_ROOT into *value (at most
// 129 characters); 0 when read, else a registry error with *value empty.
long Reader_ReadClassesRootDefault(const CKL_WideString& key, CKL_WideString* value);

// Opens a safe address with the shell's "open"; failing that, starts the
// program registered for ".htm" files with the address as its one argument.
// A refused address or a failed launch is logged and shown ("无法打开链接:");
// false. Call on the interface thread: the message box needs it.
bool Reader_OpenLink(const CKL_WideString& address);

#endif  // BOOKSTORE_READER_OPENLINK_H_

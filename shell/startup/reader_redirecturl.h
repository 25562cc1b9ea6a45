// The address of the maker's redirect service for a topic ("ticket",
// "crash"), and the version text of a library.
#ifndef SHELL_STARTUP_READER_REDIRECTURL_H_
#define SHELL_STARTUP_READER_REDIRECTURL_H_

#include "base/ckl_widestring.h"

// base + title + "&product=" + product + "&language=" + language +
// "&version=" + major.minor + "&edition=" + edition, where base is the
// service's address for Simplified Chinese or for every other language.
// Product and edition come from the application object (empty without
// one), URL-encoded; the language is the active language file's name
// without "lang_" and ".xml", "en_us" when that is empty. Empty when the
// installation sets no base address.
CKL_WideString Reader_BuildRedirectURL(const CKL_WideString& title);

// "%d.%d.%d.%d" of a library's file version, loaded by name; empty when it
// cannot be loaded or carries no version.
CKL_WideString Reader_GetFileVersion(const CKL_WideString& library);

#endif  // SHELL_STARTUP_READER_REDIRECTURL_H_

// The XFA engine's downloads: an "http://" address copied into a new "KLR"
// file of the temporary folder, and the safe-reading notice that stands in
// for a download.
#ifndef SHELL_XFA_READER_XFADOWNLOAD_H_
#define SHELL_XFA_READER_XFADOWNLOAD_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class IKL_FileRead;

// Returns an owned stream over the downloaded copy; release with Release().
// Null for an address that does not begin exactly with "http://", a
// request that fails or answers a status outside 200-299, a transfer that
// lasts longer than plat::net::WaitedTransferLimit() as a whole, and an
// empty body. The temporary file stays in place only on success.
IKL_FileRead* Reader_DownloadToTempFile(const CKL_WideString& url);

// Shows notice dialog 1478 with the blocked address, modal over owner.
void Reader_ShowSafeReadingNotice(const CKL_WideString& url, HWND owner);

#endif  // SHELL_XFA_READER_XFADOWNLOAD_H_

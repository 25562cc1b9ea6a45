// Submitting a finished file to a URL: HTTP or HTTPS POST, FTP upload, a
// copy for "file:" URLs, or a mail for "mailto:" URLs.
#ifndef APP_OBJECTS_APPLICATION_READER_SUBMITFILE_H_
#define APP_OBJECTS_APPLICATION_READER_SUBMITFILE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

// file must be a full path to a file (not a folder). reply (may be null)
// receives the server's answer bytes when an HTTP(S) server answers with an
// FDF reply; it is left empty otherwise. Returns 1 when the chosen
// transport succeeded, 0 when it failed or the URL cannot be used. An HTTP
// exchange, FDF reply included, fails once it has lasted longer than
// plat::net::WaitedTransferLimit(). Asks nothing of the user: the caller
// confirms the address first.
int32_t Reader_SubmitFileToURL(const CKL_WideString& file, const CKL_WideString& url,
                               CKL_ByteString* reply);

// The transports. port 0 means the service's default.
int32_t Reader_PostFileHTTP(const CKL_WideString& file, const CKL_WideString& agent,
                            const CKL_WideString& object, const CKL_WideString& server,
                            uint16_t port, const CKL_WideString& user,
                            const CKL_WideString& password, CKL_ByteString* reply, bool secure);
int32_t Reader_UploadFileFTP(const CKL_WideString& file, const CKL_WideString& agent,
                             const CKL_WideString& object, const CKL_WideString& file_name,
                             const CKL_WideString& server, const CKL_WideString& user,
                             const CKL_WideString& password, uint16_t port);
// Copies file to target (a file path, or a folder that receives file_name).
// An existing destination is never replaced: 0. A destination equal to
// file answers 1 without copying.
int32_t Reader_CopyFileToPath(const CKL_WideString& file, const CKL_WideString& target,
                              const CKL_WideString& file_name);

// String "Data from %s": the subject of a mailed submission without one.
inline constexpr unsigned kReaderSubmitMailSubjectString = 63581;

#endif  // APP_OBJECTS_APPLICATION_READER_SUBMITFILE_H_

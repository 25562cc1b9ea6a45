#ifndef PLATFORM_SYSTEM_CERTIFICATE_STORE_FOLDER_H_
#define PLATFORM_SYSTEM_CERTIFICATE_STORE_FOLDER_H_

#include <string>

namespace plat {

// The folder the certificate system store "MY" reads (UTF-8 path; see
// platform/crypt/crypt_api.h); empty: "MY" does not open. Process-wide;
// safe from any thread. Held here rather than by the certificate library, so
// that a program hands the folder over at start without opening that
// library before it is first used.
void SetCertificateStoreFolder(const std::string& folder);
std::string GetCertificateStoreFolder();

}  // namespace plat

#endif  // PLATFORM_SYSTEM_CERTIFICATE_STORE_FOLDER_H_

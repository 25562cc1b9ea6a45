// The texts the security module shows, by their string ids.
#ifndef SECURITY_SECURITY_STRINGS_H_
#define SECURITY_SECURITY_STRINGS_H_

#include <cstdint>

inline constexpr uint32_t kSecurityStringDuplicateCertificate = 27768;
inline constexpr uint32_t kSecurityStringNotForEncrypting = 27807;
inline constexpr uint32_t kSecurityStringOutOfValidity = 27808;

struct SecurityString {
  uint32_t id;
  const char16_t* text;
};

inline constexpr SecurityString kSecurityStrings[] = {
    {kSecurityStringDuplicateCertificate, u"The same certificate already exists!"},
    {kSecurityStringNotForEncrypting, u"This certification is not available for encrypting. "},
    {kSecurityStringOutOfValidity, u"The certificate has exceeded the time of validity."},
};

// The text of an id; empty for an unknown one.
inline const char16_t* Security_StringText(uint32_t id) {
  for (const SecurityString& row : kSecurityStrings) {
    if (row.id == id) return row.text;
  }
  return u"";
}

#endif  // SECURITY_SECURITY_STRINGS_H_

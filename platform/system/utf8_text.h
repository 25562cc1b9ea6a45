// Conversions between UTF-8 byte strings and UTF-16 unit strings, for the
// layer's file names, environment and stored texts.
#ifndef PLATFORM_SYSTEM_UTF8_TEXT_H_
#define PLATFORM_SYSTEM_UTF8_TEXT_H_

#include <string>
#include <string_view>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "base/kl_file.h"

namespace plat {

inline std::u16string Utf8ToUtf16(std::string_view s) {
  if (s.empty()) return {};
  const CKL_ByteStringView bytes(s.data(), static_cast<int>(s.size()));
  const int n = KL_MultiByteToWide(KL_CODEPAGE_UTF8, bytes, nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) KL_MultiByteToWide(KL_CODEPAGE_UTF8, bytes, out.data(), n);
  return out;
}

inline std::string Utf16ToUtf8(std::u16string_view s) {
  if (s.empty()) return {};
  const CKL_WideStringView text(s.data(), static_cast<int>(s.size()));
  const int n = KL_WideToMultiByte(KL_CODEPAGE_UTF8, text, nullptr, 0);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) KL_WideToMultiByte(KL_CODEPAGE_UTF8, text, out.data(), n);
  return out;
}

// A file name from the system as UTF-16: valid UTF-8 decoded, every other
// byte carried (KL_WideFileName), so that PosixPath gives the same bytes
// back. Never fails.
inline std::u16string FileNameToUtf16(std::string_view s) {
  const CKL_WideString wide =
      KL_WideFileName(CKL_ByteStringView(s.data(), static_cast<int>(s.size())));
  return std::u16string(static_cast<const char16_t*>(wide), static_cast<size_t>(wide.GetLength()));
}

// The system's bytes of a wide file name, FileNameToUtf16 undone: carried
// bytes go back as they were; a name with another unpaired surrogate,
// which no system name gives, converts as any text does. Never fails.
inline std::string FileNameFromUtf16(std::u16string_view s) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(CKL_WideStringView(s.data(), static_cast<int>(s.size())), &bytes))
    return Utf16ToUtf8(s);
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

// A wide file name to show, each carried byte as U+FFFD
// (KL_DisplayFileName). Never fails.
inline std::u16string DisplayFileName(std::u16string_view s) {
  const CKL_WideString shown =
      KL_DisplayFileName(CKL_WideStringView(s.data(), static_cast<int>(s.size())));
  return std::u16string(static_cast<const char16_t*>(shown),
                        static_cast<size_t>(shown.GetLength()));
}

}  // namespace plat

#endif  // PLATFORM_SYSTEM_UTF8_TEXT_H_

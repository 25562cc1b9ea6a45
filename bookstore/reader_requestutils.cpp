#include "bookstore/reader_requestutils.h"

#include <string>
#include <vector>

#include "platform/system/win_kernel.h"

namespace {

CKL_WideString EscapeBytes(const char* bytes, size_t size) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  CKL_WideString out;
  for (size_t i = 0; i < size && bytes[i] != 0; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out += u'%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

bool IsEmailChar(char16_t ch) {
  return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
         ch == u'_' || ch == u'-' || ch == u'.' || ch == u'@';
}

}  // namespace

CKL_WideString Reader_EscapeUTF8(const CKL_WideString& text) {
  const CKL_ByteString utf8 = text.UTF8Encode();
  return EscapeBytes(static_cast<const char*>(utf8), static_cast<size_t>(utf8.GetLength()));
}

CKL_WideString Reader_EscapeANSI(const CKL_WideString& text) {
  if (text.IsEmpty()) return CKL_WideString();
  const LPCWSTR wide = text;
  const int size =
      WideCharToMultiByte(CP_ACP, 0, wide, text.GetLength(), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return CKL_WideString();
  std::vector<char> bytes(static_cast<size_t>(size));
  const int written =
      WideCharToMultiByte(CP_ACP, 0, wide, text.GetLength(), bytes.data(), size, nullptr, nullptr);
  if (written <= 0) return CKL_WideString();
  return EscapeBytes(bytes.data(), static_cast<size_t>(written));
}

CKL_WideString Reader_OSNameForVersion(unsigned major, unsigned minor, unsigned platform_id) {
  struct Row {
    unsigned major, minor;
    const char16_t* name;
  };
  static constexpr Row kRows[] = {
      {4, 10, u"Microsoft Windows 98"},         {4, 90, u"Microsoft Windows Me"},
      {5, 0, u"Microsoft Windows 2000"},        {5, 1, u"Microsoft Windows XP"},
      {5, 2, u"Microsoft Windows Server 2003"}, {6, 0, u"Microsoft Windows Vista"},
      {6, 1, u"Microsoft Windows 7"},           {6, 2, u"Microsoft Windows 8"},
  };
  if (major == 4 && minor == 0) {
    return platform_id == VER_PLATFORM_WIN32_NT ? u"Microsoft Windows NT 4.0"
                                                : u"Microsoft Windows 95";
  }
  for (const Row& row : kRows) {
    if (row.major == major && row.minor == minor) return row.name;
  }
  CKL_WideString text;
  text.Format(u"系统版本%d.%d", static_cast<int>(major), static_cast<int>(minor));
  return text;
}

CKL_WideString Reader_GetOSName() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return u"未知操作系统";
  return Reader_OSNameForVersion(info.dwMajorVersion, info.dwMinorVersion, info.dwPlatformId);
}

bool Reader_IsValidEmail(const CKL_WideString& input) {
  CKL_WideString text = input;
  text.TrimLeft();
  text.TrimRight();
  const int length = text.GetLength();
  if (length < 2) return false;
  const char16_t first = text[0];
  const char16_t last = text[length - 1];
  if (first == u'@' || first == u'.' || last == u'@' || last == u'.' || last == u'-') return false;
  int at = -1;
  for (int i = 1; i < length; ++i) {
    if (!IsEmailChar(text[i])) return false;
  }
  for (int i = 0; i < length; ++i) {
    if (text[i] != u'@') continue;
    if (at >= 0) return false;
    at = i;
  }
  if (at < 0 || text.Find(u'.', at + 1) < 0) return false;
  for (const char16_t* pair : {u"@.", u".@", u"..", u"--", u"-@", u"@-"}) {
    if (text.Find(pair) >= 0) return false;
  }
  return true;
}

bool Reader_HasNoMarkupChars(const CKL_WideString& text) {
  return text.Find(u'<') < 0 && text.Find(u'>') < 0 && text.Find(u'/') < 0;
}

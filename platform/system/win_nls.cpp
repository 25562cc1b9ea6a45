// Code pages and locale queries. Conversions go through base's kl_encoding;
// this file adds Win32's argument, size and error rules on top.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "base/ckl_stringview.h"
#include "base/kl_encoding.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace nls_detail {

struct ByteRange {
  BYTE lo;
  BYTE hi;
};

struct DoubleBytePage {
  UINT code_page;
  ByteRange lead[3];
  WCHAR unicode_default;
  const char16_t* name;
};

constexpr DoubleBytePage kDoubleBytePages[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}, {0, 0}}, 0x30FB, u"932   (ANSI/OEM - Japanese Shift-JIS)"},
    {936, {{0x81, 0xFE}, {0, 0}, {0, 0}}, 0x003F, u"936   (ANSI/OEM - Simplified Chinese GBK)"},
    {949, {{0x81, 0xFE}, {0, 0}, {0, 0}}, 0x003F, u"949   (ANSI/OEM - Korean)"},
    {950, {{0x81, 0xFE}, {0, 0}, {0, 0}}, 0x003F, u"950   (ANSI/OEM - Traditional Chinese Big5)"},
    {1361, {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, 0x003F, u"1361  (Korean - Johab)"},
};

struct PageName {
  UINT code_page;
  const char16_t* name;
};

constexpr PageName kPageNames[] = {
    {437, u"437   (OEM - United States)"},    {874, u"874   (ANSI/OEM - Thai)"},
    {1250, u"1250  (ANSI - Central Europe)"}, {1251, u"1251  (ANSI - Cyrillic)"},
    {1252, u"1252  (ANSI - Latin I)"},        {1253, u"1253  (ANSI - Greek)"},
    {1254, u"1254  (ANSI - Turkish)"},        {1255, u"1255  (ANSI - Hebrew)"},
    {1256, u"1256  (ANSI - Arabic)"},         {1257, u"1257  (ANSI - Baltic)"},
    {1258, u"1258  (ANSI/OEM - Viet Nam)"},   {65001, u"65001 (UTF-8)"},
};

const DoubleBytePage* FindDoubleByte(UINT code_page) {
  for (const DoubleBytePage& p : kDoubleBytePages) {
    if (p.code_page == code_page) return &p;
  }
  return nullptr;
}

// The pseudo code pages name the process setting.
UINT Resolve(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return GetACP();
    case CP_OEMCP:
      return GetOEMCP();
    default:
      return code_page;
  }
}

bool KnownToIconv(UINT code_page) {
  static std::mutex mutex;
  static std::map<UINT, bool> known;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(code_page);
  if (it != known.end()) return it->second;
  char name[16];
  std::snprintf(name, sizeof(name), "CP%u", code_page);
  iconv_t cd = iconv_open("UTF-16LE", name);
  const bool ok = cd != reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));
  if (ok) iconv_close(cd);
  if (known.size() < 1024) known[code_page] = ok;
  return ok;
}

// A byte code page this layer converts: UTF-8 or one iconv knows. UTF-16
// (1200, 1201), UTF-7 and the Mac and symbol pseudo pages are not.
bool IsBytePage(UINT code_page) {
  if (code_page == CP_UTF8) return true;
  if (code_page < 37 || code_page == 1200 || code_page == 1201 || code_page == CP_UTF7 ||
      code_page == CP_SYMBOL) {
    return false;
  }
  return KnownToIconv(code_page);
}

bool IsLeadByte(UINT code_page, BYTE b) {
  const DoubleBytePage* page = FindDoubleByte(code_page);
  if (!page) return false;
  for (const ByteRange& r : page->lead) {
    if (r.hi && b >= r.lo && b <= r.hi) return true;
  }
  return false;
}

size_t CountUtf8Replacements(const char* s, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i + 2 < n; ++i) {
    if (static_cast<BYTE>(s[i]) == 0xEF && static_cast<BYTE>(s[i + 1]) == 0xBF &&
        static_cast<BYTE>(s[i + 2]) == 0xBD) {
      ++count;
      i += 2;
    }
  }
  return count;
}

bool HasUnpairedSurrogate(const char16_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
      if (i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Locales.

struct LocaleInfo {
  LANGID lang_id;
  const char* language;  // ISO 639
  const char* country;   // ISO 3166
  const char* english_name;
  UINT ansi_code_page;
  UINT oem_code_page;
  const char16_t* decimal;
  const char16_t* thousand;
};

// The languages of the program's language list, and the default (first).
constexpr LocaleInfo kLocales[] = {
    {0x0409, "en", "US", "English", 1252, 437, u".", u","},
    {0x0809, "en", "GB", "English", 1252, 850, u".", u","},
    {0x0407, "de", "DE", "German", 1252, 850, u",", u"."},
    {0x040C, "fr", "FR", "French", 1252, 850, u",", u"\u00A0"},
    {0x0C0A, "es", "ES", "Spanish", 1252, 850, u",", u"."},
    {0x0410, "it", "IT", "Italian", 1252, 850, u",", u"."},
    {0x0413, "nl", "NL", "Dutch", 1252, 850, u",", u"."},
    {0x0416, "pt", "BR", "Portuguese", 1252, 850, u",", u"."},
    {0x0816, "pt", "PT", "Portuguese", 1252, 850, u",", u"\u00A0"},
    {0x041D, "sv", "SE", "Swedish", 1252, 850, u",", u"\u00A0"},
    {0x0406, "da", "DK", "Danish", 1252, 850, u",", u"."},
    {0x040B, "fi", "FI", "Finnish", 1252, 850, u",", u"\u00A0"},
    {0x0414, "nb", "NO", "Norwegian", 1252, 850, u",", u"\u00A0"},
    {0x0415, "pl", "PL", "Polish", 1250, 852, u",", u"\u00A0"},
    {0x0405, "cs", "CZ", "Czech", 1250, 852, u",", u"\u00A0"},
    {0x040E, "hu", "HU", "Hungarian", 1250, 852, u",", u"\u00A0"},
    {0x0419, "ru", "RU", "Russian", 1251, 866, u",", u"\u00A0"},
    {0x0422, "uk", "UA", "Ukrainian", 1251, 866, u",", u"\u00A0"},
    {0x0408, "el", "GR", "Greek", 1253, 737, u",", u"."},
    {0x041F, "tr", "TR", "Turkish", 1254, 857, u",", u"."},
    {0x040D, "he", "IL", "Hebrew", 1255, 862, u".", u","},
    {0x0401, "ar", "SA", "Arabic", 1256, 720, u".", u","},
    {0x041E, "th", "TH", "Thai", 874, 874, u".", u","},
    {0x042A, "vi", "VN", "Vietnamese", 1258, 1258, u",", u"."},
    {0x0421, "id", "ID", "Indonesian", 1252, 850, u",", u"."},
    {0x0411, "ja", "JP", "Japanese", 932, 932, u".", u","},
    {0x0412, "ko", "KR", "Korean", 949, 949, u".", u","},
    {0x0804, "zh", "CN", "Chinese", 936, 936, u".", u","},
    {0x0404, "zh", "TW", "Chinese", 950, 950, u".", u","},
};

const LocaleInfo* FindLocale(LCID lcid) {
  const LANGID lang = LANGIDFROMLCID(lcid);
  for (const LocaleInfo& l : kLocales) {
    if (l.lang_id == lang) return &l;
  }
  return nullptr;
}

// The user's locale from the environment: LC_ALL, LC_MESSAGES, LANG.
const LocaleInfo& UserLocale() {
  static const LocaleInfo* user = [] {
    const char* value = nullptr;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && *v) {
        value = v;
        break;
      }
    }
    if (!value) return &kLocales[0];
    std::string text(value);
    const size_t cut = text.find_first_of(".@");
    if (cut != std::string::npos) text.resize(cut);
    const std::string language = text.substr(0, text.find('_'));
    const std::string country =
        text.find('_') == std::string::npos ? "" : text.substr(text.find('_') + 1);
    const LocaleInfo* first_of_language = nullptr;
    for (const LocaleInfo& l : kLocales) {
      if (language != l.language) continue;
      if (country == l.country) return &l;
      if (!first_of_language) first_of_language = &l;
    }
    return first_of_language ? first_of_language : &kLocales[0];
  }();
  return *user;
}

// The C library's number punctuation for a locale when it is installed;
// otherwise the table's.
std::u16string Punctuation(const LocaleInfo& l, nl_item item) {
  std::string name = std::string(l.language) + "_" + l.country + ".UTF-8";
  locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
  if (loc) {
    const char* text = nl_langinfo_l(item, loc);
    std::u16string result;
    if (text && *text) {
      char16_t units[16];
      const int n = KL_MultiByteToWide(KL_CODEPAGE_UTF8, CKL_ByteStringView(text, -1), units, 16);
      result.assign(units, n > 0 ? n : 0);
    }
    freelocale(loc);
    if (!result.empty()) return result;
  }
  return item == RADIXCHAR ? l.decimal : l.thousand;
}

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::strlen(s)); }

}  // namespace nls_detail
}  // namespace plat

using namespace plat::nls_detail;

extern "C" {

UINT GetACP() { return static_cast<UINT>(KL_GetSystemCodePage()); }

UINT GetOEMCP() {
  const UINT acp = GetACP();
  return acp == 1252 ? 437 : acp;
}

BOOL IsValidCodePage(UINT code_page) { return IsBytePage(code_page) ? TRUE : FALSE; }

BOOL GetCPInfo(UINT code_page, LPCPINFO info) {
  const UINT cp = Resolve(code_page);
  if (!info || !IsBytePage(cp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memset(info, 0, sizeof(*info));
  info->DefaultChar[0] = '?';
  if (cp == CP_UTF8) {
    info->MaxCharSize = 4;
  } else if (const DoubleBytePage* page = FindDoubleByte(cp)) {
    info->MaxCharSize = 2;
    int k = 0;
    for (const ByteRange& r : page->lead) {
      if (!r.hi) continue;
      info->LeadByte[k++] = r.lo;
      info->LeadByte[k++] = r.hi;
    }
  } else {
    info->MaxCharSize = 1;
  }
  return TRUE;
}

BOOL GetCPInfoExW(UINT code_page, DWORD flags, LPCPINFOEXW info) {
  CPINFO base;
  if (!info || !GetCPInfo(code_page, &base)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const UINT cp = Resolve(code_page);
  std::memset(info, 0, sizeof(*info));
  info->MaxCharSize = base.MaxCharSize;
  std::memcpy(info->DefaultChar, base.DefaultChar, sizeof(base.DefaultChar));
  std::memcpy(info->LeadByte, base.LeadByte, sizeof(base.LeadByte));
  info->CodePage = cp;
  info->UnicodeDefaultChar = cp == CP_UTF8 ? 0xFFFD : 0x003F;
  std::u16string name = std::to_string(cp).size() ? Ascii(std::to_string(cp).c_str()) : u"";
  if (const DoubleBytePage* page = FindDoubleByte(cp)) {
    info->UnicodeDefaultChar = page->unicode_default;
    name = page->name;
  } else {
    for (const PageName& p : kPageNames) {
      if (p.code_page == cp) name = p.name;
    }
  }
  name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
  std::memcpy(info->CodePageName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  return TRUE;
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsLeadByte(GetACP(), byte) ? TRUE : FALSE; }

BOOL IsDBCSLeadByteEx(UINT code_page, BYTE byte) {
  const UINT cp = Resolve(code_page);
  if (!IsBytePage(cp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return IsLeadByte(cp, byte) ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR src, int src_length, LPWSTR dst,
                        int dst_length) {
  const UINT cp = Resolve(code_page);
  if (!src || src_length == 0 || src_length < -1 || dst_length < 0 || (!dst && dst_length) ||
      (dst && static_cast<const void*>(src) == static_cast<const void*>(dst)) || !IsBytePage(cp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD allowed =
      cp == CP_UTF8 ? MB_ERR_INVALID_CHARS
                    : (MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS);
  if (flags & ~allowed) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const size_t n = src_length == -1 ? std::strlen(src) + 1 : static_cast<size_t>(src_length);
  if (n > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CKL_ByteStringView bytes(src, static_cast<int>(n));
  const int needed = KL_MultiByteToWide(static_cast<KL_INT32>(cp), bytes, nullptr, 0);
  if (needed <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string units(static_cast<size_t>(needed), u'\0');
  KL_MultiByteToWide(static_cast<KL_INT32>(cp), bytes, units.data(), needed);
  if (flags & MB_ERR_INVALID_CHARS) {
    // Every U+FFFD that the input did not spell out is a replaced invalid
    // sequence.
    size_t replacements = 0;
    for (char16_t u : units) replacements += u == 0xFFFD;
    const size_t spelled = cp == CP_UTF8 ? CountUtf8Replacements(src, n) : 0;
    if (replacements > spelled) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  }
  if (dst_length == 0) return needed;
  if (needed > dst_length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, units.data(), units.size() * sizeof(char16_t));
  return needed;
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR src, int src_length, LPSTR dst,
                        int dst_length, LPCSTR default_char, LPBOOL used_default_char) {
  const UINT cp = Resolve(code_page);
  if (!src || src_length == 0 || src_length < -1 || dst_length < 0 || (!dst && dst_length) ||
      (dst && static_cast<const void*>(src) == static_cast<const void*>(dst)) || !IsBytePage(cp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cp == CP_UTF8 && (default_char || used_default_char)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD allowed = cp == CP_UTF8 ? WC_ERR_INVALID_CHARS
                                      : (WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS |
                                         WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS);
  if (flags & ~allowed) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  size_t n = static_cast<size_t>(src_length);
  if (src_length == -1) {
    n = 0;
    while (src[n]) ++n;
    ++n;
  }
  if (n > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cp == CP_UTF8 && (flags & WC_ERR_INVALID_CHARS) && HasUnpairedSurrogate(src, n)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  std::string out;
  bool used = false;
  if (cp == CP_UTF8) {
    const CKL_WideStringView text(src, static_cast<int>(n));
    const int needed = KL_WideToMultiByte(KL_CODEPAGE_UTF8, text, nullptr, 0);
    out.resize(static_cast<size_t>(needed > 0 ? needed : 0));
    if (needed > 0) KL_WideToMultiByte(KL_CODEPAGE_UTF8, text, out.data(), needed);
  } else {
    // The converter writes '?' for a character the page lacks. Runs between
    // the input's own question marks are converted apart, so every '?' of a
    // run's output is a default character.
    std::string fallback = "?";
    if (default_char && default_char[0]) {
      fallback.assign(1, default_char[0]);
      if (IsLeadByte(cp, static_cast<BYTE>(default_char[0])) && default_char[1]) {
        fallback.push_back(default_char[1]);
      }
    }
    size_t begin = 0;
    while (begin < n) {
      size_t end = begin;
      while (end < n && src[end] != u'?') ++end;
      if (end > begin) {
        const CKL_WideStringView run(src + begin, static_cast<int>(end - begin));
        const int needed = KL_WideToMultiByte(static_cast<KL_INT32>(cp), run, nullptr, 0);
        if (needed <= 0) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        std::string bytes(static_cast<size_t>(needed), '\0');
        KL_WideToMultiByte(static_cast<KL_INT32>(cp), run, bytes.data(), needed);
        for (size_t k = 0; k < bytes.size(); ++k) {
          if (IsLeadByte(cp, static_cast<BYTE>(bytes[k])) && k + 1 < bytes.size()) {
            out.push_back(bytes[k]);
            out.push_back(bytes[++k]);  // a trail byte may be 0x3F (Johab)
          } else if (bytes[k] == '?') {
            used = true;
            out += fallback;
          } else {
            out.push_back(bytes[k]);
          }
        }
      }
      if (end < n) out.push_back('?');
      begin = end + 1;
    }
  }
  if (used_default_char) *used_default_char = used ? TRUE : FALSE;
  if (out.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const int needed = static_cast<int>(out.size());
  if (dst_length == 0) return needed;
  if (needed > dst_length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, out.data(), out.size());
  return needed;
}

LCID GetUserDefaultLCID() { return MAKELCID(UserLocale().lang_id, 0); }
LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }
LCID GetThreadLocale() { return GetUserDefaultLCID(); }
LANGID GetUserDefaultLangID() { return UserLocale().lang_id; }
LANGID GetSystemDefaultLangID() { return UserLocale().lang_id; }
LANGID GetUserDefaultUILanguage() { return UserLocale().lang_id; }
LANGID GetSystemDefaultUILanguage() { return UserLocale().lang_id; }

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
  if (size < 0 || (!data && size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static constexpr LocaleInfo kInvariant = {0x007F, "iv", "IV", "Invariant Language",
                                            1252,   437,  u".", u","};
  const LocaleInfo* info;
  if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == 0) {
    info = &UserLocale();
  } else if (locale == LOCALE_INVARIANT) {
    info = &kInvariant;
  } else {
    info = FindLocale(locale);
  }
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool as_number = type & LOCALE_RETURN_NUMBER;
  type &= ~(LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE);
  std::u16string text;
  DWORD number = 0;
  bool numeric = false;
  switch (type) {
    case LOCALE_SDECIMAL:
      text = info == &kInvariant ? u"." : Punctuation(*info, RADIXCHAR);
      break;
    case LOCALE_STHOUSAND:
      text = info == &kInvariant ? u"," : Punctuation(*info, THOUSEP);
      break;
    case LOCALE_SLIST: {
      // Where the decimal mark is a comma, lists are separated by ';'.
      const std::u16string decimal = info == &kInvariant ? u"." : Punctuation(*info, RADIXCHAR);
      text = decimal == u"," ? u";" : u",";
      break;
    }
    case LOCALE_IDEFAULTANSICODEPAGE:
      numeric = true;
      number = info->ansi_code_page;
      break;
    case LOCALE_IDEFAULTCODEPAGE:
      numeric = true;
      number = info->oem_code_page;
      break;
    case LOCALE_ILANGUAGE: {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "%04x", info->lang_id);
      text = Ascii(hex);
      if (as_number) {
        numeric = true;
        number = info->lang_id;
      }
      break;
    }
    case LOCALE_SISO639LANGNAME:
      text = Ascii(info->language);
      break;
    case LOCALE_SISO3166CTRYNAME:
      text = Ascii(info->country);
      break;
    case LOCALE_SENGLANGUAGE:
      text = Ascii(info->english_name);
      break;
    case LOCALE_SNAME:
      text = info == &kInvariant ? u"" : Ascii(info->language) + u"-" + Ascii(info->country);
      break;
    default:
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
  }
  if (numeric && !as_number) text = Ascii(std::to_string(number).c_str());
  if (as_number) {
    if (!numeric) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    constexpr int kUnits = sizeof(DWORD) / sizeof(WCHAR);
    if (size == 0) return kUnits;
    if (size < kUnits) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(data, &number, sizeof(number));
    return kUnits;
  }
  const int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (needed > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, text.c_str(), static_cast<size_t>(needed) * sizeof(char16_t));
  return needed;
}

}  // extern "C"

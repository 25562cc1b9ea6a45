#include "pdf/document/pdf_textstring.h"

#include <limits>

#include "base/ckl_charmap.h"

// clang-format off
const KL_WORD kPDF_DocEncoding[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x0000,
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000,
    0x20AC, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x0000, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// clang-format on

namespace pdf_textstring_detail {

constexpr char16_t kEscape = 0x001B;

// The first byte whose PDFDocEncoding value is ch, or -1.
int DocEncodingByte(char16_t ch) {
  if (ch < 256 && kPDF_DocEncoding[ch] == ch) return ch;
  // Every other value lives in the two ranges that differ from Latin-1.
  for (int b = 0x18; b < 0x20; ++b)
    if (kPDF_DocEncoding[b] == ch) return b;
  for (int b = 0x80; b <= 0xA0; ++b)
    if (kPDF_DocEncoding[b] == ch) return b;
  return -1;
}

void DecodeUtf16(CKL_WideString& out, const KL_BYTE* bytes, KL_UINT32 length, bool big_endian) {
  // Units follow the two-byte mark; a trailing odd byte is not part of one.
  KL_UINT32 count = (length - 2) / 2;
  if (count == 0 || count > static_cast<KL_UINT32>(std::numeric_limits<int>::max())) return;
  char16_t* dest = out.GetBuffer(static_cast<int>(count));
  if (!dest) return;
  int written = 0;
  bool in_language_tag = false;
  const KL_BYTE* unit = bytes + 2;
  for (KL_UINT32 i = 0; i < count; ++i, unit += 2) {
    char16_t ch = big_endian ? static_cast<char16_t>(unit[0] << 8 | unit[1])
                             : static_cast<char16_t>(unit[1] << 8 | unit[0]);
    if (ch == kEscape) {
      in_language_tag = !in_language_tag;
      continue;
    }
    if (!in_language_tag) dest[written++] = ch;
  }
  out.ReleaseBuffer(written);
}

}  // namespace pdf_textstring_detail

void PDF_TextBytesToWide(CKL_WideString& out, const KL_BYTE* bytes, KL_UINT32 length,
                         const CKL_CharMap* char_map) {
  using namespace pdf_textstring_detail;
  out.Empty();
  if (!bytes || length == 0) return;
  if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    DecodeUtf16(out, bytes, length, true);
    return;
  }
  if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    // A zero third byte means big-endian text behind a swapped mark.
    DecodeUtf16(out, bytes, length, length >= 3 && bytes[2] == 0);
    return;
  }
  if (length > static_cast<KL_UINT32>(std::numeric_limits<int>::max())) return;
  int count = static_cast<int>(length);
  if (char_map) {
    CKL_ByteStringView view(bytes, count);
    out = char_map->get_wide_string ? char_map->get_wide_string(char_map, view)
                                    : CKL_CharMap::GetWideString(char_map, view);
    return;
  }
  char16_t* dest = out.GetBuffer(count);
  if (!dest) return;
  for (int i = 0; i < count; ++i) dest[i] = kPDF_DocEncoding[bytes[i]];
  out.ReleaseBuffer(count);
}

void PDF_TextStringToWide(CKL_WideString& out, const CKL_ByteString& bytes,
                          const CKL_CharMap* char_map) {
  CKL_ByteStringView view = bytes;
  PDF_TextBytesToWide(out, view.GetRawPtr(), static_cast<KL_UINT32>(view.GetLength()), char_map);
}

void PDF_WideToTextString(CKL_ByteString& out, const char16_t* text, KL_INT32 length,
                          bool force_unicode) {
  using namespace pdf_textstring_detail;
  out.Empty();
  if (!text) return;
  int count = CKL_WideStringView(text, length).GetLength();
  if (!force_unicode) {
    char* dest = out.GetBuffer(count);
    if (!dest && count > 0) return;
    int i = 0;
    for (; i < count; ++i) {
      int b = DocEncodingByte(text[i]);
      if (b < 0) break;
      dest[i] = static_cast<char>(b);
    }
    // Bytes that start like a byte-order mark would read back as UTF-16.
    // Only bytes written are looked at: the loop may stop before the second.
    const bool looks_marked =
        i == count && count >= 2 &&
        ((dest[0] == '\xFE' && dest[1] == '\xFF') || (dest[0] == '\xFF' && dest[1] == '\xFE'));
    if (i == count && !looks_marked) {
      out.ReleaseBuffer(count);
      return;
    }
    out.Empty();
  }
  if (count > (std::numeric_limits<int>::max() - 2) / 2) return;
  int size = 2 + 2 * count;
  char* dest = out.GetBuffer(size);
  if (!dest) return;
  dest[0] = static_cast<char>(0xFE);
  dest[1] = static_cast<char>(0xFF);
  for (int i = 0; i < count; ++i) {
    // UTF-16 with an unpaired surrogate is ill-formed (a file name's byte
    // that is not UTF-8 comes as a lone low surrogate): U+FFFD stands in.
    char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if ((high && !(i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)) ||
        (low && !(i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)))
      unit = 0xFFFD;
    dest[2 + 2 * i] = static_cast<char>(unit >> 8);
    dest[3 + 2 * i] = static_cast<char>(unit & 0xFF);
  }
  out.ReleaseBuffer(size);
}

void PDF_QuoteString(CKL_ByteString& out, const CKL_ByteStringView& bytes, bool as_hex) {
  out.Empty();
  int count = bytes.GetLength();
  // Both forms need at most two output bytes per input byte.
  if (count > (std::numeric_limits<int>::max() - 2) / 2) return;
  char* dest = out.GetBuffer(2 + 2 * count);
  if (!dest) return;
  int n = 0;
  if (as_hex) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    dest[n++] = '<';
    for (int i = 0; i < count; ++i) {
      KL_BYTE b = bytes.GetAt(i);
      dest[n++] = kHexDigits[b >> 4];
      dest[n++] = kHexDigits[b & 0x0F];
    }
    dest[n++] = '>';
  } else {
    dest[n++] = '(';
    for (int i = 0; i < count; ++i) {
      char ch = static_cast<char>(bytes.GetAt(i));
      switch (ch) {
        case '\n':
          dest[n++] = '\\';
          dest[n++] = 'n';
          break;
        case '\r':
          dest[n++] = '\\';
          dest[n++] = 'r';
          break;
        case '(':
        case ')':
        case '\\':
          dest[n++] = '\\';
          dest[n++] = ch;
          break;
        default:
          dest[n++] = ch;
      }
    }
    dest[n++] = ')';
  }
  out.ReleaseBuffer(n);
}

#include "platform/ebook/lx_txt.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace lx {
namespace {

constexpr size_t kLookAt = size_t{1} << 20;
constexpr size_t kTextBlockChars = 4096;

struct CodePage {
  int32_t cp;
  const char* iconv;
};
constexpr CodePage kCodePages[] = {
    {65001, "UTF-8"},
    {1200, "UTF-16LE"},
    {1201, "UTF-16BE"},
    {936, "CP936"},
    {950, "CP950"},
    {932, "CP932"},
    {949, "CP949"},
    {1250, "CP1250"},
    {1251, "CP1251"},
    {1252, "CP1252"},
    {1253, "CP1253"},
    {1254, "CP1254"},
    {1255, "CP1255"},
    {1256, "CP1256"},
    {1257, "CP1257"},
    {1258, "CP1258"},
    {874, "CP874"},
    {866, "CP866"},
    {855, "CP855"},
    {852, "CP852"},
    {437, "CP437"},
    {850, "CP850"},
    {20866, "KOI8-R"},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {20932, "EUC-JP"},
    {51932, "EUC-JP"},
    {54936, "GB18030"},
    {50220, "ISO-2022-JP"},
    {50225, "ISO-2022-KR"},
    {52936, "HZ"},
    {10007, "MACCYRILLIC"},
    {10029, "MAC-CENTRALEUROPE"},
    {20127, "ASCII"},
    {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},
};

struct Guess {
  const char* name;
  int32_t cp;
};
constexpr Guess kGuesses[] = {
    {"GB18030", 936},
    {"GB2312", 936},
    {"HZ-GB-2312", 52936},
    {"BIG5", 950},
    {"EUC-TW", 950},
    {"SHIFT_JIS", 932},
    {"EUC-JP", 20932},
    {"ISO-2022-JP", 50220},
    {"EUC-KR", 949},
    {"ISO-2022-KR", 50225},
    {"UHC", 949},
    {"UTF-8", 65001},
    {"WINDOWS-1252", 1252},
    {"ISO-8859-1", 1252},
    {"WINDOWS-1250", 1250},
    {"WINDOWS-1251", 1251},
    {"WINDOWS-1253", 1253},
    {"WINDOWS-1255", 1255},
    {"WINDOWS-1256", 1256},
    {"WINDOWS-1257", 1257},
    {"WINDOWS-1258", 1258},
    {"ISO-8859-2", 28592},
    {"ISO-8859-3", 28593},
    {"ISO-8859-4", 28594},
    {"ISO-8859-5", 28595},
    {"ISO-8859-6", 28596},
    {"ISO-8859-7", 28597},
    {"ISO-8859-8", 28598},
    {"ISO-8859-9", 28599},
    {"ISO-8859-13", 28603},
    {"ISO-8859-15", 28605},
    {"KOI8-R", 20866},
    {"IBM866", 866},
    {"IBM855", 855},
    {"IBM852", 852},
    {"MAC-CYRILLIC", 10007},
    {"MAC-CENTRALEUROPE", 10029},
    {"TIS-620", 874},
    {"UTF-16LE", 1200},
    {"UTF-16BE", 1201},
};

struct IconvClose {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvClose>;

Converter Open(int32_t cp) {
  const char* name = IconvName(cp);
  if (!name) return nullptr;
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Converter(cd);
}

// Whether the bytes convert without an invalid sequence (an incomplete one
// at the end is allowed: the sample may cut a character).
bool DecodesStrictly(const uint8_t* data, size_t size, int32_t cp) {
  Converter cd = Open(cp);
  if (!cd) return false;
  char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
  size_t left = size;
  char buffer[4096];
  while (left > 0) {
    char* out = buffer;
    size_t room = sizeof buffer;
    if (iconv(static_cast<iconv_t>(cd.get()), &in, &left, &out, &room) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      return errno == EINVAL;
    }
  }
  return true;
}

bool ValidUtf8(const uint8_t* d, size_t n, bool* non_ascii) {
  size_t i = 0;
  *non_ascii = false;
  while (i < n) {
    const uint8_t c = d[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    *non_ascii = true;
    size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (!len || c > 0xF4) return false;
    if (i + len > n) return n == kLookAt;  // cut by the sample
    uint32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      if ((d[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp < 0xE000))
      return false;
    i += len;
  }
  return true;
}

int32_t UchardetGuess(const uint8_t* data, size_t size) {
  uchardet_t ud = uchardet_new();
  if (!ud) return 0;
  int32_t cp = 0;
  if (uchardet_handle_data(ud, reinterpret_cast<const char*>(data), size) == 0) {
    uchardet_data_end(ud);
    if (const char* name = uchardet_get_charset(ud))
      for (const Guess& g : kGuesses)
        if (strcasecmp(name, g.name) == 0) cp = g.cp;
  }
  uchardet_delete(ud);
  return cp;
}

bool IsUtf16(int32_t cp) { return cp == 1200 || cp == 1201; }
bool IsDbcs(int32_t cp) { return cp == 936 || cp == 950 || cp == 949 || cp == 932; }
bool IsLead(int32_t cp, uint8_t c) {
  if (cp == 932) return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  return c >= 0x81 && c <= 0xFE;
}

}  // namespace

const char* IconvName(int32_t cp) {
  for (const CodePage& c : kCodePages)
    if (c.cp == cp) return c.iconv;
  return nullptr;
}

int32_t DetectCodePage(const uint8_t* data, size_t size, int32_t cp) {
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return 65001;
  // UTF-32's little-endian mark begins with UTF-16's: it is looked for first.
  if (size >= 4 && data[0] == 0xFF && data[1] == 0xFE && data[2] == 0 && data[3] == 0) return 12000;
  if (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0xFE && data[3] == 0xFF) return 12001;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return 1200;
  if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) return 1201;
  const size_t n = size < kLookAt ? size : kLookAt;
  if (n == 0) return cp;
  size_t zero_even = 0, zero_odd = 0;
  bool ascii = true;
  for (size_t i = 0; i < n; ++i) {
    if (data[i] == 0) (i & 1 ? zero_odd : zero_even)++;
    if (data[i] == 0 || data[i] >= 0x80) ascii = false;
  }
  const size_t odd = n / 2, even = n - n / 2;
  if (zero_odd > odd / 2 && zero_even == 0) return 1200;
  if (zero_even > even / 2 && zero_odd == 0) return 1201;
  if (ascii) return cp;
  bool non_ascii = false;
  if (ValidUtf8(data, n, &non_ascii) && non_ascii) return 65001;
  const int32_t guess = UchardetGuess(data, n);
  if ((guess == cp || guess == 0) && DecodesStrictly(data, n, cp)) return cp;
  return guess ? guess : cp;
}

size_t BomLength(const uint8_t* d, size_t n, int32_t cp) {
  if (cp == 65001 && n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) return 3;
  if (cp == 1200 && n >= 2 && d[0] == 0xFF && d[1] == 0xFE) return 2;
  if (cp == 1201 && n >= 2 && d[0] == 0xFE && d[1] == 0xFF) return 2;
  if (cp == 12000 && n >= 4 && d[0] == 0xFF && d[1] == 0xFE && d[2] == 0 && d[3] == 0) return 4;
  if (cp == 12001 && n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 0xFE && d[3] == 0xFF) return 4;
  return 0;
}

void CutSections(const uint8_t* d, size_t begin, size_t size, int32_t cp, size_t section_size,
                 Vector<std::pair<uint32_t, uint32_t>>* out) {
  // Cuts fall between code units: one cut inside a UTF-32 unit would leave
  // every unit after it misread.
  const size_t unit = IsUtf16(cp) ? 2 : (cp == 12000 || cp == 12001) ? 4 : 1;
  if (section_size < 4096) section_size = 4096;
  size_t at = begin;
  while (at < size) {
    size_t limit = at + section_size;
    if (limit >= size) {
      out->emplace_back(static_cast<uint32_t>(at), static_cast<uint32_t>(size));
      break;
    }
    size_t cut = 0;
    // After the last line end within the window: LF, or a CR that no LF
    // follows (a CR-only file would otherwise be cut inside a word).
    const auto unit_at = [&](size_t k) -> uint32_t {
      if (unit == 1) return d[k];
      if (unit == 2) return cp == 1200 ? d[k] | d[k + 1] << 8 : d[k] << 8 | d[k + 1];
      return cp == 12000 ? d[k] | d[k + 1] << 8 | d[k + 2] << 16 | uint32_t{d[k + 3]} << 24
                         : uint32_t{d[k]} << 24 | d[k + 1] << 16 | d[k + 2] << 8 | d[k + 3];
    };
    // A line longer than a section is cut after a space where it has one,
    // so that no word is split over two pages.
    size_t space = 0;
    for (size_t k = limit - unit - (limit - unit - begin) % unit; k >= at + unit && !cut;
         k -= unit) {
      const uint32_t c = unit_at(k);
      const bool lf_follows = k + 2 * unit <= size && unit_at(k + unit) == '\n';
      if (c == '\n' || (c == '\r' && !lf_follows)) cut = k + unit;
      if (!space && (c == ' ' || c == '\t')) space = k + unit;
      if (k < unit) break;
    }
    if (!cut) cut = space;
    if (!cut) {
      // A line longer than a section: at a character boundary.
      if (unit == 2) {
        cut = limit - ((limit - begin) % 2);
        const uint8_t hi = cp == 1200 ? d[cut - 1] : d[cut - 2];
        if (hi >= 0xD8 && hi <= 0xDB) cut -= 2;
      } else if (unit == 4) {
        cut = limit - (limit - begin) % 4;
      } else if (cp == 65001) {
        cut = limit;
        while (cut > at + 1 && (d[cut] & 0xC0) == 0x80) --cut;
      } else if (IsDbcs(cp)) {
        size_t k = at;
        while (k < limit) {
          const size_t len = IsLead(cp, d[k]) ? 2 : 1;
          if (k + len > limit) break;
          k += len;
        }
        cut = k > at ? k : limit;
      } else {
        cut = limit;
      }
    }
    out->emplace_back(static_cast<uint32_t>(at), static_cast<uint32_t>(cut));
    at = cut;
  }
}

bool DecodeText(const uint8_t* data, size_t size, int32_t cp, float font_size, uint32_t color,
                Flow* flow) {
  // Detection answers 936 for what it recognises as GB18030; characters
  // outside GBK are then four-byte sequences that only GB18030 reads. Text
  // that GBK reads whole keeps the GBK converter.
  if (cp == 936 && !DecodesStrictly(data, size, 936) && DecodesStrictly(data, size, 54936))
    cp = 54936;
  Converter cd = Open(cp);
  if (!cd) return false;
  const size_t unit = IsUtf16(cp) ? 2 : (cp == 12000 || cp == 12001) ? 4 : 1;
  U32String text;
  text.reserve(size);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
  size_t left = size;
  char32_t buffer[2048];
  while (left > 0) {
    char* out = reinterpret_cast<char*>(buffer);
    size_t room = sizeof buffer;
    const size_t r = iconv(static_cast<iconv_t>(cd.get()), &in, &left, &out, &room);
    text.append(buffer, static_cast<size_t>(reinterpret_cast<char32_t*>(out) - buffer));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      text.push_back(0xFFFD);
      if (errno == EINVAL) break;
      const size_t skip = left < unit ? left : unit;
      in += skip;
      left -= skip;
      iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Lines are gathered into blocks of a few thousand characters, each line
  // ending with a forced break: a block for each line took a hundred bytes
  // and more, so that a file of empty lines held some hundred and fifty
  // times its size. A big book keeps every section's text while it is open:
  // the blocks get their exact sizes rather than grown capacity.
  const size_t n = text.size();
  const auto line_end = [&](size_t from) {
    while (from < n && text[from] != U'\r' && text[from] != U'\n') ++from;
    return from;
  };
  const auto after = [&](size_t end) {
    if (end < n && text[end] == U'\r' && end + 1 < n && text[end + 1] == U'\n') return end + 2;
    return end < n ? end + 1 : n;
  };
  // The lines [from, *stop) of the block that starts at from, and its length.
  const auto block_of = [&](size_t from, size_t* stop) {
    size_t length = 0;
    do {
      const size_t end = line_end(from);
      length += end - from + 1;
      for (size_t k = from; k < end; ++k) length += text[k] == U'\t' ? 3 : 0;
      from = after(end);
    } while (from < n && length < kTextBlockChars);
    *stop = from;
    return length;
  };
  size_t blocks = 0;
  for (size_t at = 0; at < n; ++blocks) block_of(at, &at);
  flow->blocks.reserve(flow->blocks.size() + blocks);
  for (size_t at = 0; at < n;) {
    size_t stop = 0;
    const size_t length = block_of(at, &stop);
    flow->blocks.emplace_back();
    Block& b = flow->blocks.back();
    b.keep_empty = true;
    b.runs.push_back({0, font_size, color, false, false});
    b.text.reserve(length);
    while (at < stop) {
      const size_t end = line_end(at);
      for (size_t k = at; k < end; ++k) {
        const char32_t c = text[k];
        if (c == U'\t')
          b.text.append(U"    ");
        else if (c == 0xFEFF && k == 0)
          continue;
        else
          b.text.push_back(c < 0x20 ? U' ' : c);
      }
      b.text.push_back(U'\n');
      at = after(end);
    }
  }
  return true;
}

}  // namespace lx

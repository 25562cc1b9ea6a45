#include "base/kl_encoding.h"

#include <errno.h>
#include <iconv.h>

#include <atomic>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/ckl_bytestring.h"
#include "base/ckl_charmap.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding_imp.h"
#include "base/kl_utf8_imp.h"

namespace encoding_detail {

std::atomic<KL_INT32> g_system_code_page{KL_CODEPAGE_UTF8};

constexpr KL_INT32 kSelectableCodePages[] = {KL_CODEPAGE_UTF8, 1252, 932, 936, 949, 950};

struct ByteRange {
  KL_BYTE lo;
  KL_BYTE hi;
};
constexpr ByteRange kNoBytes = {1, 0};

// What the replacement of invalid input needs to know about a code page:
// which bytes start a double-byte character and which may follow one, and
// whether the bytes 0x80-0x9F its table leaves undefined stand for the C1
// controls U+0080-U+009F (as Windows' 1252 table has it).
struct CodePageInfo {
  KL_INT32 code_page;
  ByteRange lead[2];
  ByteRange trail[3];
  bool c1_identity;
};

constexpr CodePageInfo kCodePages[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}, kNoBytes}, false},
    {936, {{0x81, 0xFE}, kNoBytes}, {{0x40, 0x7E}, {0x80, 0xFE}, kNoBytes}, false},
    {949, {{0x81, 0xFE}, kNoBytes}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}, false},
    {950, {{0x81, 0xFE}, kNoBytes}, {{0x40, 0x7E}, {0xA1, 0xFE}, kNoBytes}, false},
    {1252, {kNoBytes, kNoBytes}, {kNoBytes, kNoBytes, kNoBytes}, true},
};
constexpr CodePageInfo kSingleByteCodePage = {
    0, {kNoBytes, kNoBytes}, {kNoBytes, kNoBytes, kNoBytes}, false};

const CodePageInfo& FindCodePage(KL_INT32 code_page) {
  for (const CodePageInfo& info : kCodePages) {
    if (info.code_page == code_page) return info;
  }
  return kSingleByteCodePage;
}

template <size_t N>
bool InRanges(const ByteRange (&ranges)[N], KL_BYTE b) {
  for (const ByteRange& r : ranges) {
    if (b >= r.lo && b <= r.hi) return true;
  }
  return false;
}

KL_INT32 ResolveCodePage(KL_INT32 code_page) {
  return code_page == KL_CODEPAGE_SYSTEM ? g_system_code_page.load(std::memory_order_relaxed)
                                         : code_page;
}

// Receives converted units. Without a destination it only counts, which is
// how callers learn the exact size to allocate.
template <typename T>
class OutputSink {
 public:
  OutputSink(T* dst, int capacity) : dst_(dst), capacity_(dst ? capacity : 0) {}

  void Put(T unit) {
    if (dst_) {
      if (count_ >= capacity_) {
        overflow_ = true;
        return;
      }
      dst_[count_] = unit;
    }
    ++count_;
  }
  // The units written or needed; 0 when they did not fit.
  int Result() const { return overflow_ || count_ > INT_MAX ? 0 : static_cast<int>(count_); }

 private:
  T* dst_;
  KL_INT64 count_ = 0;
  KL_INT64 capacity_;
  bool overflow_ = false;
};

// UTF-8 as the platform's code-page conversion reads it: strictly
// (RFC 3629), each maximal invalid subsequence becoming one U+FFFD, or with
// carry_bytes each of its bytes becoming U+DC00 + the byte (the file-name
// form, which has to give the very same bytes back).
void DecodeUtf8Strict(const KL_BYTE* s, int n, OutputSink<char16_t>& out,
                      bool carry_bytes = false) {
  auto put = [&out](char16_t u) { out.Put(u); };
  int i = 0;
  auto invalid = [&](int count) {
    if (!carry_bytes) {
      out.Put(0xFFFD);
      return;
    }
    for (int j = 0; j < count; ++j) out.Put(static_cast<char16_t>(0xDC00 + s[i + j]));
  };
  while (i < n) {
    const KL_BYTE b = s[i];
    if (b < 0x80) {
      out.Put(b);
      ++i;
      continue;
    }
    int need;
    KL_UINT32 c;
    KL_BYTE lo = 0x80;
    KL_BYTE hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      c = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;  // overlong
      if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      c = b & 0x07;
      if (b == 0xF0) lo = 0x90;  // overlong
      if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      invalid(1);
      ++i;
      continue;
    }
    int k = 1;
    for (; k <= need && i + k < n; ++k) {
      const KL_BYTE t = s[i + k];
      if (t < lo || t > hi) break;
      c = c << 6 | (t & 0x3F);
      lo = 0x80;
      hi = 0xBF;
    }
    if (k <= need) {
      invalid(k);
      i += k;
      continue;
    }
    kl_utf8::PutCodePoint(c, put);
    i += need + 1;
  }
}

// UTF-16 to UTF-8 as the platform's code-page conversion writes it: an
// unpaired surrogate becomes U+FFFD. With carry_bytes a lone U+DC80..U+DCFF
// gives back the byte it carries.
void EncodeUtf8Strict(const char16_t* s, int n, OutputSink<char>& out, bool* used_default,
                      bool carry_bytes = false) {
  for (int i = 0; i < n; ++i) {
    KL_UINT32 c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    } else if (carry_bytes && c >= 0xDC80 && c <= 0xDCFF) {
      out.Put(static_cast<char>(c - 0xDC00));
      continue;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
      *used_default = true;
    }
    if (c < 0x80) {
      out.Put(static_cast<char>(c));
    } else if (c < 0x800) {
      out.Put(static_cast<char>(0xC0 | (c >> 6)));
      out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.Put(static_cast<char>(0xE0 | (c >> 12)));
      out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.Put(static_cast<char>(0xF0 | (c >> 18)));
      out.Put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

constexpr const char* kUtf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

// Opening an iconv descriptor loads and looks up conversion modules, and a
// descriptor may be used by one thread at a time, so each thread keeps its
// few most recent descriptors.
class IconvCache {
 public:
  IconvCache() = default;
  IconvCache(const IconvCache&) = delete;
  IconvCache& operator=(const IconvCache&) = delete;
  ~IconvCache() {
    for (Entry& e : entries_) {
      if (e.cd != kNoIconv) iconv_close(e.cd);
    }
  }

  // Borrowed: valid on this thread until a later Get evicts it. kNoIconv
  // when iconv does not know the code page.
  iconv_t Get(KL_INT32 code_page, bool to_wide) {
    for (Entry& e : entries_) {
      if (e.cd != kNoIconv && e.code_page == code_page && e.to_wide == to_wide) {
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return e.cd;
      }
    }
    if (code_page <= 0) return kNoIconv;
    char name[16];
    std::snprintf(name, sizeof(name), "CP%d", static_cast<int>(code_page));
    iconv_t cd = to_wide ? iconv_open(kUtf16Name, name) : iconv_open(name, kUtf16Name);
    if (cd == kNoIconv) return kNoIconv;
    Entry& slot = entries_[next_];
    next_ = (next_ + 1) % kSlots;
    if (slot.cd != kNoIconv) iconv_close(slot.cd);
    slot = {code_page, to_wide, cd};
    return cd;
  }

 private:
  static constexpr int kSlots = 8;
  struct Entry {
    KL_INT32 code_page = 0;
    bool to_wide = false;
    iconv_t cd = kNoIconv;
  };
  Entry entries_[kSlots];
  int next_ = 0;
};

thread_local IconvCache t_iconv_cache;

// Whether the n bytes at p convert on their own, as one character.
bool ConvertsAlone(iconv_t cd, const char* p, size_t n) {
  char* in = const_cast<char*>(p);
  char out[16];
  char* o = out;
  size_t o_left = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const bool ok = iconv(cd, &in, &n, &o, &o_left) != static_cast<size_t>(-1) && n == 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return ok;
}

// After an invalid or unmappable character, iconv usually stops in front of
// it, but some glibc converters (UHC on unassigned symbols) step over it
// first. So the character where it stopped is tried alone: when it converts,
// the bad one was already passed and nothing is skipped (once per position,
// so that a converter that keeps stopping there cannot hold the loop).
bool IconvToWide(const CodePageInfo& info, iconv_t cd, const KL_BYTE* src, size_t n,
                 OutputSink<char16_t>& out) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(src));
  size_t in_left = n;
  const char* last_stop = nullptr;
  char16_t chunk[512];
  while (in_left > 0) {
    char* o = reinterpret_cast<char*>(chunk);
    size_t o_left = sizeof(chunk);
    const size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    const int error = errno;
    const size_t produced = (sizeof(chunk) - o_left) / sizeof(char16_t);
    for (size_t i = 0; i < produced; ++i) out.Put(chunk[i]);
    if (r != static_cast<size_t>(-1)) break;
    if (error == E2BIG) continue;
    if (error != EILSEQ && error != EINVAL) return false;
    if (in_left == 0) {
      out.Put(0xFFFD);
      break;
    }
    const auto* p = reinterpret_cast<const KL_BYTE*>(in);
    const bool pair = in_left >= 2 && InRanges(info.lead, p[0]) && InRanges(info.trail, p[1]);
    const size_t length = pair ? 2 : 1;
    if (in != last_stop && ConvertsAlone(cd, in, length)) {
      last_stop = in;
      out.Put(0xFFFD);
      continue;
    }
    if (info.c1_identity && p[0] >= 0x80 && p[0] <= 0x9F) {
      out.Put(p[0]);
    } else {
      out.Put(0xFFFD);
    }
    in += length;
    in_left -= length;
  }
  return true;
}

// glibc's converters for 1255 and 1258 hold each letter back to compose it
// with a combining mark that may follow, and give the held letter only when
// flushed. Windows' tables give one character per byte, so these pages are
// converted a byte at a time, flushing after each.
bool IconvToWideByteWise(const CodePageInfo& info, iconv_t cd, const KL_BYTE* src, size_t n,
                         OutputSink<char16_t>& out) {
  for (size_t i = 0; i < n; ++i) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!IconvToWide(info, cd, src + i, 1, out)) return false;
    char16_t held[4];
    char* o = reinterpret_cast<char*>(held);
    size_t o_left = sizeof(held);
    iconv(cd, nullptr, nullptr, &o, &o_left);
    const size_t produced = (sizeof(held) - o_left) / sizeof(char16_t);
    for (size_t k = 0; k < produced; ++k) out.Put(held[k]);
  }
  return true;
}

bool ComposesMarks(KL_INT32 code_page) { return code_page == 1255 || code_page == 1258; }

bool IconvFromWide(const CodePageInfo& info, iconv_t cd, const char16_t* src, size_t n,
                   OutputSink<char>& out, bool* used_default) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(src));
  size_t in_left = n * sizeof(char16_t);
  const char* last_stop = nullptr;
  char chunk[1024];
  while (in_left > 0) {
    char* o = chunk;
    size_t o_left = sizeof(chunk);
    const size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    const int error = errno;
    for (char* p = chunk; p < o; ++p) out.Put(*p);
    if (r != static_cast<size_t>(-1)) break;
    if (error == E2BIG) continue;
    if (error != EILSEQ && error != EINVAL) return false;
    if (in_left < sizeof(char16_t)) {
      out.Put('?');
      *used_default = true;
      break;
    }
    char16_t units[2] = {};
    std::memcpy(units, in, in_left >= 4 ? 4 : 2);
    const bool pair = in_left >= 4 && units[0] >= 0xD800 && units[0] <= 0xDBFF &&
                      units[1] >= 0xDC00 && units[1] <= 0xDFFF;
    const size_t length = (pair ? 2 : 1) * sizeof(char16_t);
    if (in != last_stop && ConvertsAlone(cd, in, length)) {
      last_stop = in;
      out.Put('?');
      *used_default = true;
      continue;
    }
    if (info.c1_identity && units[0] >= 0x80 && units[0] <= 0x9F) {
      out.Put(static_cast<char>(units[0]));
    } else {
      out.Put('?');
      *used_default = true;
    }
    in += length;
    in_left -= length;
  }
  return true;
}

}  // namespace encoding_detail

KL_BOOL KL_SetSystemCodePage(KL_INT32 code_page) {
  for (KL_INT32 selectable : encoding_detail::kSelectableCodePages) {
    if (code_page == selectable) {
      encoding_detail::g_system_code_page.store(code_page, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

KL_INT32 KL_GetSystemCodePage() {
  return encoding_detail::g_system_code_page.load(std::memory_order_relaxed);
}

int KL_MultiByteToWide(KL_INT32 code_page, const CKL_ByteStringView& bytes, char16_t* dst,
                       int dst_length) {
  using namespace encoding_detail;
  if (bytes.IsEmpty()) return 0;
  OutputSink<char16_t> out(dst, dst_length);
  code_page = ResolveCodePage(code_page);
  if (code_page == KL_CODEPAGE_UTF8) {
    DecodeUtf8Strict(bytes.GetRawPtr(), bytes.GetLength(), out);
    return out.Result();
  }
  iconv_t cd = t_iconv_cache.Get(code_page, true);
  if (cd == kNoIconv) return 0;
  auto* convert = ComposesMarks(code_page) ? IconvToWideByteWise : IconvToWide;
  if (!convert(FindCodePage(code_page), cd, bytes.GetRawPtr(),
               static_cast<size_t>(bytes.GetLength()), out)) {
    return 0;
  }
  return out.Result();
}

namespace encoding_detail {

int WideToMultiByteImpl(KL_INT32 code_page, const CKL_WideStringView& text, char* dst,
                        int dst_length, bool* used_default) {
  if (text.IsEmpty()) return 0;
  OutputSink<char> out(dst, dst_length);
  code_page = ResolveCodePage(code_page);
  if (code_page == KL_CODEPAGE_UTF8) {
    EncodeUtf8Strict(text.GetPtr(), text.GetLength(), out, used_default);
    return out.Result();
  }
  iconv_t cd = t_iconv_cache.Get(code_page, false);
  if (cd == kNoIconv) return 0;
  if (!IconvFromWide(FindCodePage(code_page), cd, text.GetPtr(),
                     static_cast<size_t>(text.GetLength()), out, used_default)) {
    return 0;
  }
  return out.Result();
}

}  // namespace encoding_detail

int KL_WideToMultiByte(KL_INT32 code_page, const CKL_WideStringView& text, char* dst,
                       int dst_length) {
  return KL_WideToMultiByte(code_page, text, dst, dst_length, nullptr);
}

int KL_WideToMultiByte(KL_INT32 code_page, const CKL_WideStringView& text, char* dst,
                       int dst_length, KL_BOOL* used_default) {
  using namespace encoding_detail;
  bool replaced = false;
  if (used_default) *used_default = false;
  const int written = WideToMultiByteImpl(code_page, text, dst, dst_length, &replaced);
  if (used_default) *used_default = replaced;
  return written;
}

namespace encoding_detail {

int MeasureUnits(const char16_t* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

// Both UTF-8 state machines run twice: once to measure, once to write into a
// buffer of exactly that size.
CKL_WideString DecodeUtf8Lenient(const CKL_ByteStringView& bytes) {
  const KL_BYTE* s = bytes.GetRawPtr();
  const int n = bytes.GetLength();
  KL_INT32 expected = 0;
  KL_UINT32 code_point = 0;
  int length = 0;
  for (int i = 0; i < n; ++i) {
    kl_utf8::DecodeStep(expected, code_point, s[i], [&length](char16_t) { ++length; });
  }
  if (length == 0) return CKL_WideString();
  CKL_WideString result;
  char16_t* out = result.GetBuffer(length);
  if (!out) return CKL_WideString();
  expected = 0;
  int written = 0;
  for (int i = 0; i < n; ++i) {
    kl_utf8::DecodeStep(expected, code_point, s[i], [&](char16_t u) { out[written++] = u; });
  }
  result.ReleaseBuffer(written);
  return result;
}

CKL_WideString DecodeFileName(const CKL_ByteStringView& name) {
  const KL_BYTE* s = name.GetRawPtr();
  const int n = name.GetLength();
  OutputSink<char16_t> measure(nullptr, 0);
  DecodeUtf8Strict(s, n, measure, true);
  const int length = measure.Result();
  if (length <= 0) return CKL_WideString();
  CKL_WideString result;
  char16_t* units = result.GetBuffer(length);
  if (!units) return CKL_WideString();
  OutputSink<char16_t> out(units, length);
  DecodeUtf8Strict(s, n, out, true);
  result.ReleaseBuffer(out.Result());
  return result;
}

bool EncodeFileName(const CKL_WideStringView& name, CKL_ByteString* bytes) {
  *bytes = CKL_ByteString();
  const char16_t* s = name.GetPtr();
  const int n = name.GetLength();
  bool refused = false;
  OutputSink<char> measure(nullptr, 0);
  EncodeUtf8Strict(s, n, measure, &refused, true);
  if (refused) return false;
  const int size = measure.Result();
  if (size <= 0) return n == 0;
  char* out_bytes = bytes->GetBuffer(size);
  if (!out_bytes) return false;
  OutputSink<char> out(out_bytes, size);
  EncodeUtf8Strict(s, n, out, &refused, true);
  bytes->ReleaseBuffer(out.Result());
  return true;
}

}  // namespace encoding_detail

CKL_ByteString KL_UTF8Encode(const char16_t* units, int length) {
  if (!units) return CKL_ByteString();
  if (length < 0) length = encoding_detail::MeasureUnits(units);
  KL_UINT32 pending_high = 0;
  KL_INT64 size = 0;
  for (int i = 0; i < length; ++i)
    kl_utf8::EncodeStep(pending_high, units[i], [&](char) { ++size; });
  if (size == 0 || size > INT_MAX) return CKL_ByteString();
  CKL_ByteString result;
  char* out = result.GetBuffer(static_cast<int>(size));
  if (!out) return CKL_ByteString();
  pending_high = 0;
  int written = 0;
  for (int i = 0; i < length; ++i) {
    kl_utf8::EncodeStep(pending_high, units[i], [&](char c) { out[written++] = c; });
  }
  result.ReleaseBuffer(written);
  return result;
}

CKL_ByteString CKL_WideString::UTF8Encode() const {
  return KL_UTF8Encode(static_cast<const char16_t*>(*this), GetLength());
}

CKL_ByteString CKL_WideString::UTF8EncodeToBytes(const CKL_WideString& text) {
  return text.UTF8Encode();
}

CKL_WideString CKL_WideString::FromUTF8(const char* text, int length) {
  if (!text) return CKL_WideString();
  return encoding_detail::DecodeUtf8Lenient(CKL_ByteStringView(text, length));
}

CKL_WideString CKL_ByteString::UTF8Decode() const {
  return encoding_detail::DecodeUtf8Lenient(*this);
}

CKL_ByteString CKL_WideString::EncodeUTF16LE(KL_BOOL with_terminator) const {
  const KL_INT64 size = KL_INT64{GetLength()} * 2 + (with_terminator ? 2 : 0);
  if (size == 0 || size > INT_MAX) return CKL_ByteString();
  CKL_ByteString result;
  char* out = result.GetBuffer(static_cast<int>(size));
  if (!out) return CKL_ByteString();
  const char16_t* units = *this;
  for (int i = 0; i < GetLength(); ++i) {
    out[2 * i] = static_cast<char>(units[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  if (with_terminator) out[size - 2] = out[size - 1] = 0;
  result.ReleaseBuffer(static_cast<int>(size));
  return result;
}

CKL_WideString CKL_WideString::FromUTF16LE(const uint8_t* data, int length) {
  if (!data) return CKL_WideString();
  // A negative length leaves only the zero unit to end the data.
  const KL_INT64 max_units = length < 0 ? INT_MAX : length / 2;
  int count = 0;
  while (count < max_units && (data[2 * count] | data[2 * count + 1])) ++count;
  if (count == 0) return CKL_WideString();
  CKL_WideString result;
  char16_t* out = result.GetBuffer(count);
  if (!out) return CKL_WideString();
  for (int i = 0; i < count; ++i)
    out[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  result.ReleaseBuffer(count);
  return result;
}

void CKL_WideString::ConvertFrom(const CKL_ByteString& bytes, const CKL_CharMap* map) {
  if (!map) map = CKL_CharMap::GetDefaultMapper(KL_CODEPAGE_SYSTEM);
  if (map->get_wide_string) {
    *this = map->get_wide_string(map, bytes);
  } else {
    Empty();
  }
}

void CKL_ByteString::ConvertFrom(const CKL_WideString& text, const CKL_CharMap* map) {
  if (!map) map = CKL_CharMap::GetDefaultMapper(KL_CODEPAGE_SYSTEM);
  if (map->get_byte_string) {
    *this = map->get_byte_string(map, text);
  } else {
    Empty();
  }
}

CKL_WideString CKL_WideString::FromLocal(const char* text, int length) {
  if (!text) return CKL_WideString();
  return CKL_CharMap::GetWideString(nullptr, CKL_ByteStringView(text, length));
}

CKL_ByteString CKL_ByteString::FromUnicode(const char16_t* text, int length) {
  if (!text) return CKL_ByteString();
  return CKL_CharMap::GetByteString(nullptr, CKL_WideStringView(text, length));
}

CKL_ByteString CKL_ByteString::FromUnicode(const CKL_WideString& text) {
  return CKL_CharMap::GetByteString(nullptr, text);
}

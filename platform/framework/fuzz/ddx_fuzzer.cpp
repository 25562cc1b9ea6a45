// Arbitrary UTF-16 text (the input's bytes as little-endian units) through
// every number conversion of the data exchange, each result compared with
// a reference conversion written here independently: a grammar check over
// the ASCII text, with sscanf for the values of numbers. The input's first eight bytes, as
// a double, also go through writing and reading back. The text is also a
// date format for FwOleDateTime::Format, compared with the C library's
// strftime over a time the C library splits itself. It is the libFuzzer
// target plat_fw_ddx_fuzzer and, through PlatFwDdxFuzzOne, the seed replay
// of the framework's test suite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>

#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_date_time.h"

namespace plat_fw_ddx_fuzz {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text as ASCII, or nothing when a unit is outside it.
std::optional<std::string> Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == 0 || c >= 0x80) return std::nullopt;
    out += static_cast<char>(c);
  }
  return out;
}

std::string Trim(std::string s) {
  while (!s.empty() && IsBlank(s.front())) s.erase(s.begin());
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

// Blanks, an optional sign ('-' only when signed), digits, blanks.
std::optional<__int128> ReferenceInteger(std::u16string_view text, bool allow_minus) {
  const std::optional<std::string> ascii = Ascii(text);
  if (!ascii) return std::nullopt;
  const std::string s = Trim(*ascii);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || (allow_minus && s[i] == '-'))) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  __int128 value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    if (value > (static_cast<__int128>(1) << 70)) value = static_cast<__int128>(1) << 70;
  }
  return negative ? -value : value;
}

// The forms strtod reads (decimal and hexadecimal; infinities and NaN are
// refused anyway), checked by grammar; sscanf gives the value.
std::optional<double> ReferenceReal(std::u16string_view text) {
  static const std::regex kDecimal(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)");
  static const std::regex kHex(
      R"(^[+-]?0[xX]([0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)([pP][+-]?[0-9]+)?$)");
  const std::optional<std::string> ascii = Ascii(text);
  if (!ascii) return std::nullopt;
  const std::string s = Trim(*ascii);
  if (!std::regex_match(s, kDecimal) && !std::regex_match(s, kHex)) return std::nullopt;
  double v = 0;
  if (std::sscanf(s.c_str(), "%lf", &v) != 1 || !std::isfinite(v)) return std::nullopt;
  return v;
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ddx fuzz: %s\n", what);
    std::abort();
  }
}

void CheckSigned(std::u16string_view text, int64_t min_value, int64_t max_value, const char* what) {
  int64_t value = 0;
  const bool ok = FwParseIntegerText(text, min_value, max_value, &value);
  const std::optional<__int128> ref = ReferenceInteger(text, true);
  const bool ref_ok = ref && *ref >= min_value && *ref <= max_value;
  Check(ok == ref_ok, what);
  if (ok) Check(value == static_cast<int64_t>(*ref), what);
}

// The format applied to a date: each conversion through strftime on the
// time's own split, other units copied; empty for a conversion outside the
// set or a lone '%' at the end. The text ends at its first zero unit.
std::optional<std::u16string> ReferenceFormat(std::u16string_view format, const std::tm& when) {
  static constexpr std::u16string_view kKnown = u"aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyY%";
  std::u16string out;
  for (size_t i = 0; i < format.size() && format[i]; ++i) {
    if (format[i] != u'%') {
      out += format[i];
      continue;
    }
    if (i + 1 >= format.size() || kKnown.find(format[i + 1]) == std::u16string_view::npos) {
      return std::nullopt;
    }
    const char spec[3] = {'%', static_cast<char>(format[++i]), 0};
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, spec, &when);
    out.append(buffer, buffer + n);
  }
  return out;
}

void CheckFormat(std::u16string_view format, size_t pick) {
  struct Date {
    int y, mo, d, h, mi, s;
  };
  static const Date kDates[] = {{1000, 1, 1, 0, 0, 0},      {1899, 12, 30, 6, 30, 5},
                                {1970, 1, 1, 0, 0, 0},      {2000, 2, 29, 13, 45, 0},
                                {2026, 12, 17, 20, 21, 18}, {9999, 12, 31, 23, 59, 59}};
  const Date& d = kDates[pick % std::size(kDates)];
  std::tm fields{};
  fields.tm_year = d.y - 1900;
  fields.tm_mon = d.mo - 1;
  fields.tm_mday = d.d;
  fields.tm_hour = d.h;
  fields.tm_min = d.mi;
  fields.tm_sec = d.s;
  const time_t seconds = timegm(&fields);
  std::tm when{};
  Check(gmtime_r(&seconds, &when) != nullptr, "date split");
  const std::u16string terminated(format.substr(0, format.find(u'\0')));
  const CKL_WideString got =
      FwOleDateTime(d.y, d.mo, d.d, d.h, d.mi, d.s).Format(terminated.c_str());
  const std::optional<std::u16string> expected = ReferenceFormat(terminated, when);
  const std::u16string got_text(static_cast<const char16_t*>(got),
                                static_cast<size_t>(got.GetLength()));
  Check(got_text == expected.value_or(u""), "date format");
}

}  // namespace plat_fw_ddx_fuzz

int PlatFwDdxFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_fw_ddx_fuzz;
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckSigned(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
              "int");
  CheckSigned(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
              "int64");
  CheckSigned(text, 0, 100, "range 0..100");
  CheckFormat(text, size);

  uint64_t u = 0;
  const bool u_ok = FwParseUnsignedText(text, std::numeric_limits<uint32_t>::max(), &u);
  const std::optional<__int128> u_ref = ReferenceInteger(text, false);
  Check(u_ok == (u_ref && *u_ref <= std::numeric_limits<uint32_t>::max()), "unsigned");
  if (u_ok) Check(u == static_cast<uint64_t>(*u_ref), "unsigned value");

  double real = 0;
  const bool real_ok = FwParseRealText(text, &real);
  const std::optional<double> real_ref = ReferenceReal(text);
  Check(real_ok == real_ref.has_value(), "real");
  if (real_ok) Check(std::memcmp(&real, &*real_ref, sizeof real) == 0, "real value");

  if (size >= 8) {
    double d;
    std::memcpy(&d, data, sizeof d);
    for (int precision : {15, 6}) {
      const std::u16string written = FwFormatRealText(d, precision);
      Check(written.size() < 32, "written length");
      double back = 0;
      const bool read = FwParseRealText(written, &back);
      Check(read == std::isfinite(d), "round trip");
      if (read && d != 0) {
        Check(std::fabs(back - d) <= std::fabs(d) * std::pow(10.0, 1 - precision), "round value");
      }
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatFwDdxFuzzOne(data, size);
}
#endif

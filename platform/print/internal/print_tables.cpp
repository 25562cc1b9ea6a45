#include "platform/print/internal/print_tables.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/print/print_api.h"

namespace plat::print {
namespace {

// Sizes in tenths of a millimetre. Ledger is Tabloid's sheet turned; PWG
// has no name for it, so it carries a custom one of its size.
constexpr PaperRow kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794, u"Letter", "na_letter_8.5x11in"},
    {DMPAPER_TABLOID, 2794, 4318, u"Tabloid", "na_ledger_11x17in"},
    {DMPAPER_LEDGER, 4318, 2794, u"Ledger", "custom_ledger_17x11in"},
    {DMPAPER_LEGAL, 2159, 3556, u"Legal", "na_legal_8.5x14in"},
    {DMPAPER_STATEMENT, 1397, 2159, u"Statement", "na_invoice_5.5x8.5in"},
    {DMPAPER_EXECUTIVE, 1842, 2667, u"Executive", "na_executive_7.25x10.5in"},
    {DMPAPER_A3, 2970, 4200, u"A3", "iso_a3_297x420mm"},
    {DMPAPER_A4, 2100, 2970, u"A4", "iso_a4_210x297mm"},
    {DMPAPER_A5, 1480, 2100, u"A5", "iso_a5_148x210mm"},
    {DMPAPER_B4, 2570, 3640, u"B4 (JIS)", "jis_b4_257x364mm"},
    {DMPAPER_B5, 1820, 2570, u"B5 (JIS)", "jis_b5_182x257mm"},
    {DMPAPER_FOLIO, 2159, 3302, u"Folio", "na_foolscap_8.5x13in"},
    {DMPAPER_ENV_9, 984, 2254, u"Envelope #9", "na_number-9_3.875x8.875in"},
    {DMPAPER_ENV_10, 1048, 2413, u"Envelope #10", "na_number-10_4.125x9.5in"},
    {DMPAPER_ENV_11, 1143, 2635, u"Envelope #11", "na_number-11_4.5x10.375in"},
    {DMPAPER_ENV_12, 1207, 2794, u"Envelope #12", "na_number-12_4.75x11in"},
    {DMPAPER_ENV_14, 1270, 2921, u"Envelope #14", "na_number-14_5x11.5in"},
    {DMPAPER_ENV_DL, 1100, 2200, u"Envelope DL", "iso_dl_110x220mm"},
    {DMPAPER_ENV_C5, 1620, 2290, u"Envelope C5", "iso_c5_162x229mm"},
    {DMPAPER_ENV_C3, 3240, 4580, u"Envelope C3", "iso_c3_324x458mm"},
    {DMPAPER_ENV_C4, 2290, 3240, u"Envelope C4", "iso_c4_229x324mm"},
    {DMPAPER_ENV_C6, 1140, 1620, u"Envelope C6", "iso_c6_114x162mm"},
    {DMPAPER_ENV_B4, 2500, 3530, u"Envelope B4", "iso_b4_250x353mm"},
    {DMPAPER_ENV_B5, 1760, 2500, u"Envelope B5", "iso_b5_176x250mm"},
    {DMPAPER_ENV_ITALY, 1100, 2300, u"Envelope", "om_italian_110x230mm"},
    {DMPAPER_ENV_MONARCH, 984, 1905, u"Envelope Monarch", "na_monarch_3.875x7.5in"},
    {DMPAPER_ENV_PERSONAL, 921, 1651, u"6 3/4 Envelope", "na_personal_3.625x6.5in"},
    {DMPAPER_A6, 1050, 1480, u"A6", "iso_a6_105x148mm"},
};

struct BinRow {
  short code;
  const char* keyword;
};
constexpr BinRow kBins[] = {
    {DMBIN_AUTO, "auto"},    {DMBIN_MANUAL, "manual"},
    {DMBIN_UPPER, "top"},    {DMBIN_UPPER, "main"},
    {DMBIN_UPPER, "tray-1"}, {DMBIN_LOWER, "bottom"},
    {DMBIN_LOWER, "tray-2"}, {DMBIN_LARGECAPACITY, "large-capacity"},
};

struct ReasonRow {
  const char* keyword;  // without its severity suffix
  DWORD bits;
};
constexpr ReasonRow kReasons[] = {
    {"offline", PRINTER_STATUS_OFFLINE},
    {"media-empty", PRINTER_STATUS_PAPER_OUT},
    {"media-needed", PRINTER_STATUS_PAPER_OUT},
    {"media-jam", PRINTER_STATUS_PAPER_JAM},
    {"door-open", PRINTER_STATUS_DOOR_OPEN},
    {"cover-open", PRINTER_STATUS_DOOR_OPEN},
    {"toner-empty", PRINTER_STATUS_NO_TONER},
    {"marker-supply-empty", PRINTER_STATUS_NO_TONER},
    {"toner-low", PRINTER_STATUS_TONER_LOW},
    {"marker-supply-low", PRINTER_STATUS_TONER_LOW},
    {"output-area-full", PRINTER_STATUS_OUTPUT_BIN_FULL},
    {"connecting-to-device", PRINTER_STATUS_INITIALIZING},
    {"shutdown", PRINTER_STATUS_NOT_AVAILABLE},
    {"paused", PRINTER_STATUS_PAUSED},
};

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool HasReason(const std::vector<std::string>& reasons, std::string_view keyword) {
  return std::find(reasons.begin(), reasons.end(), keyword) != reasons.end();
}

// A decimal number with an optional fraction, in thousandths.
bool ParseMilli(std::string_view text, int64_t* out) {
  if (text.empty() || text.size() > 12) return false;
  int64_t whole = 0, frac = 0, scale = 1000;
  size_t k = 0;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
    whole = whole * 10 + (text[k] - '0');
  if (k == 0) return false;
  if (k < text.size()) {
    if (text[k] != '.') return false;
    ++k;
    for (; k < text.size(); ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      if (scale > 1) {
        scale /= 10;
        frac += (text[k] - '0') * scale;
      }
    }
  }
  *out = whole * 1000 + frac;
  return true;
}

}  // namespace

std::span<const PaperRow> PaperTable() { return kPapers; }

const PaperRow* PaperByCode(short code) {
  for (const PaperRow& row : kPapers)
    if (row.code == code) return &row;
  return nullptr;
}

const PaperRow* PaperBySize(int width, int length) {
  for (const PaperRow& row : kPapers)
    if (std::abs(row.width * 10 - width) <= 100 && std::abs(row.length * 10 - length) <= 100)
      return &row;
  return nullptr;
}

bool ParsePwgSize(std::string_view name, int* width, int* length) {
  const size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos) return false;
  std::string_view size = name.substr(underscore + 1);
  int64_t per_unit;  // hundredths of a millimetre per thousand units
  if (EndsWith(size, "mm")) {
    per_unit = 100;
    size.remove_suffix(2);
  } else if (EndsWith(size, "in")) {
    per_unit = 2540;
    size.remove_suffix(2);
  } else {
    return false;
  }
  const size_t x = size.find('x');
  if (x == std::string_view::npos) return false;
  int64_t w = 0, l = 0;
  if (!ParseMilli(size.substr(0, x), &w) || !ParseMilli(size.substr(x + 1), &l)) return false;
  w = (w * per_unit + 500) / 1000;
  l = (l * per_unit + 500) / 1000;
  // Nothing printable is larger than 10 m.
  if (w <= 0 || l <= 0 || w > 1000000 || l > 1000000) return false;
  *width = static_cast<int>(w);
  *length = static_cast<int>(l);
  return true;
}

std::vector<QueuePaper> QueuePapers(const PrinterCaps& caps) {
  std::vector<QueuePaper> out;
  short next = DMPAPER_FIRST_QUEUE;
  for (const PrinterMedia& m : caps.media) {
    const PaperRow* row = PaperBySize(m.width, m.length);
    bool taken = false;
    for (const QueuePaper& q : out) taken |= row && q.code == row->code;
    if (row && !taken) {
      out.push_back({row->code, row->form, m});
    } else {
      out.push_back({next, Utf16(m.pwg), m});
      if (next < 0x7FFF) ++next;
    }
  }
  return out;
}

std::vector<QueueBin> QueueBins(const PrinterCaps& caps) {
  std::vector<QueueBin> out;
  short next = DMBIN_USER;
  for (const std::string& source : caps.sources) {
    short code = 0;
    for (const BinRow& row : kBins)
      if (source == row.keyword) code = row.code;
    bool taken = false;
    for (const QueueBin& b : out) taken |= code && b.code == code;
    if (!code || taken) {
      code = next;
      if (next < 0x7FFF) ++next;
    }
    out.push_back({code, source});
  }
  return out;
}

DWORD PrinterStatusBits(int state, const std::vector<std::string>& reasons, bool accepting) {
  DWORD bits = 0;
  if (state == 5) bits |= PRINTER_STATUS_PAUSED;
  if (state == 4) bits |= PRINTER_STATUS_PRINTING;
  if (!accepting) bits |= PRINTER_STATUS_NOT_AVAILABLE;
  for (std::string_view reason : reasons) {
    if (EndsWith(reason, "-error")) {
      bits |= PRINTER_STATUS_ERROR;
      reason.remove_suffix(6);
    } else if (EndsWith(reason, "-warning")) {
      reason.remove_suffix(8);
    } else if (EndsWith(reason, "-report")) {
      reason.remove_suffix(7);
    }
    for (const ReasonRow& row : kReasons)
      if (reason == row.keyword) bits |= row.bits;
  }
  return bits;
}

DWORD JobStatusBits(int state, const std::vector<std::string>& reasons) {
  switch (state) {
    case 3:  // pending
      return 0;
    case 4:  // held: our own upload still running, or held by someone
      return HasReason(reasons, "job-incoming") ? JOB_STATUS_SPOOLING : JOB_STATUS_PAUSED;
    case 5:  // processing
      return HasReason(reasons, "processing-to-stop-point")
                 ? JOB_STATUS_PRINTING | JOB_STATUS_DELETING
                 : JOB_STATUS_PRINTING;
    case 6:  // stopped: the printer is paused; the job is not over
      return JOB_STATUS_PAUSED;
    case 7:  // canceled
      return JOB_STATUS_DELETED;
    case 8:  // aborted
      return JOB_STATUS_ERROR | JOB_STATUS_DELETED;
    case 9:  // completed
      return JOB_STATUS_PRINTED;
    default:
      return 0;
  }
}

bool ParseResolution(std::string_view text, int* x_dpi, int* y_dpi) {
  bool per_cm = false;
  if (EndsWith(text, "dpi")) {
    text.remove_suffix(3);
  } else if (EndsWith(text, "dpcm")) {
    text.remove_suffix(4);
    per_cm = true;
  } else {
    return false;
  }
  auto number = [](std::string_view s, int* out) {
    if (s.empty() || s.size() > 6) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size() && *out > 0;
  };
  const size_t x = text.find('x');
  int a = 0, b = 0;
  if (x == std::string_view::npos) {
    if (!number(text, &a)) return false;
    b = a;
  } else if (!number(text.substr(0, x), &a) || !number(text.substr(x + 1), &b)) {
    return false;
  }
  if (per_cm) {
    a = static_cast<int>((a * 254 + 50) / 100);
    b = static_cast<int>((b * 254 + 50) / 100);
  }
  *x_dpi = a;
  *y_dpi = b;
  return true;
}

}  // namespace plat::print

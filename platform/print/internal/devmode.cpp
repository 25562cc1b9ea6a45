#include "platform/print/internal/devmode.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/system/win_kernel.h"

namespace plat::print {
namespace {

// The private block: this magic, then "key=value" UTF-8 strings each ended
// by a NUL, ended by an empty string, all within dmDriverExtra bytes.
constexpr char kMagic[4] = {'P', 'G', 'D', 'M'};
constexpr WORD kPrivateSize = 512;

const QueuePaper* PaperOfCode(const Queue& q, short code) {
  for (const QueuePaper& p : q.papers)
    if (p.code == code) return &p;
  return nullptr;
}

const QueuePaper* PaperOfMedia(const Queue& q, std::string_view pwg) {
  for (const QueuePaper& p : q.papers)
    if (p.media.pwg == pwg) return &p;
  return nullptr;
}

// The queue's paper closest in size (portrait hundredths of a millimetre).
const QueuePaper* NearestPaper(const Queue& q, int width, int length) {
  const QueuePaper* best = nullptr;
  long best_distance = LONG_MAX;
  for (const QueuePaper& p : q.papers) {
    const long d = std::labs(p.media.width - width) + std::labs(p.media.length - length);
    if (d < best_distance) {
      best_distance = d;
      best = &p;
    }
  }
  return best;
}

void UsePaper(const QueuePaper& p, JobSettings* s) {
  s->paper = p.code;
  s->media = p.media.pwg;
  s->width = p.media.width;
  s->length = p.media.length;
}

int NearestResolution(const PrinterCaps& caps, int dpi) {
  if (caps.resolutions.empty()) return dpi;
  int best = caps.resolutions.front();
  for (int r : caps.resolutions)
    if (std::abs(r - dpi) < std::abs(best - dpi)) best = r;
  return best;
}

bool SameText(std::u16string_view a, const WCHAR* b, size_t max) {
  size_t n = 0;
  while (n < max && b[n]) ++n;
  if (n != a.size()) return false;
  for (size_t k = 0; k < n; ++k) {
    char16_t x = a[k], y = b[k];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

struct PrivateBlock {
  bool valid = false;
  std::string queue, media, source, resolution;
};

PrivateBlock ReadPrivate(const DEVMODEW* in) {
  PrivateBlock out;
  const auto* p = reinterpret_cast<const char*>(in) + in->dmSize;
  const size_t n = in->dmDriverExtra;
  if (n < sizeof kMagic + 1 || std::memcmp(p, kMagic, sizeof kMagic) != 0) return out;
  size_t at = sizeof kMagic;
  while (true) {
    const void* end = std::memchr(p + at, 0, n - at);
    if (!end) return out;  // damaged: a string runs past the block
    const std::string_view entry(p + at, static_cast<const char*>(end) - (p + at));
    at += entry.size() + 1;
    if (entry.empty()) break;
    const size_t eq = entry.find('=');
    if (eq == std::string_view::npos) return out;
    const std::string_view key = entry.substr(0, eq), value = entry.substr(eq + 1);
    if (key == "queue") out.queue = value;
    if (key == "media") out.media = value;
    if (key == "media-source") out.source = value;
    if (key == "printer-resolution") out.resolution = value;
    if (at >= n) return out;
  }
  out.valid = true;
  return out;
}

// dmPrintQuality's DMRES_* choices.
int QualityDpi(const PrinterCaps& caps, short quality) {
  switch (quality) {
    case DMRES_HIGH: {
      int best = 0;
      for (int r : caps.resolutions)
        if (r <= 600 && r > best) best = r;
      return best ? best : 600;
    }
    case DMRES_MEDIUM:
      return 300;
    case DMRES_LOW:
      return 150;
    case DMRES_DRAFT:
      return 75;
    default:
      return quality > 0 ? quality : 0;
  }
}

}  // namespace

Queue MakeQueue(std::string name, PrinterCaps caps) {
  Queue q;
  q.name = std::move(name);
  q.papers = QueuePapers(caps);
  q.bins = QueueBins(caps);
  q.caps = std::move(caps);
  return q;
}

JobSettings DefaultSettings(const Queue& q, const PrinterOptions& options) {
  JobSettings s;
  const QueuePaper* paper = PaperOfMedia(q, q.caps.default_media);
  if (!paper && !q.papers.empty()) paper = &q.papers.front();
  if (paper) UsePaper(*paper, &s);
  for (const QueueBin& b : q.bins)
    if (b.keyword == q.caps.default_source) {
      s.bin = b.code;
      s.source = b.keyword;
    }
  if (!s.bin && !q.bins.empty()) {
    s.bin = q.bins.front().code;
    s.source = q.bins.front().keyword;
  }
  s.collate = q.caps.collate;
  s.color = q.caps.color;
  s.x_dpi = s.y_dpi = NearestResolution(q.caps, 300);
  for (const PrinterOption& o : options) {
    if (o.name == "media") {
      if (const QueuePaper* p = PaperOfMedia(q, o.value)) UsePaper(*p, &s);
    } else if (o.name == "sides") {
      s.duplex = o.value == "two-sided-long-edge"    ? DMDUP_VERTICAL
                 : o.value == "two-sided-short-edge" ? DMDUP_HORIZONTAL
                                                     : DMDUP_SIMPLEX;
    } else if (o.name == "print-color-mode") {
      s.color = o.value != "monochrome";
    } else if (o.name == "copies") {
      s.copies = static_cast<short>(std::clamp(std::atoi(o.value.c_str()), 1, 9999));
    } else if (o.name == "multiple-document-handling") {
      s.collate = o.value == "separate-documents-collated-copies";
    } else if (o.name == "media-source") {
      for (const QueueBin& b : q.bins)
        if (b.keyword == o.value) {
          s.bin = b.code;
          s.source = b.keyword;
        }
    } else if (o.name == "orientation-requested") {
      s.orientation = o.value == "4" ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    }
  }
  Validate(q, &s);
  return s;
}

bool MergeDevmode(const Queue& q, const DEVMODEW* in, JobSettings* s) {
  if (!in || in->dmSize < DEVMODEW_MIN_SIZE || in->dmSize > sizeof(DEVMODEW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const DWORD f = in->dmFields;
  const PrivateBlock block = [&] {
    PrivateBlock b = ReadPrivate(in);
    if (b.valid && b.queue != q.name) b = PrivateBlock{};  // made for another queue
    return b;
  }();

  if (f & DM_PAPERSIZE) {
    const short code = in->dmPaperSize;
    const QueuePaper* p = nullptr;
    if (code == DMPAPER_USER) {
      const int w = (f & DM_PAPERWIDTH) ? in->dmPaperWidth * 10 : 0;
      const int l = (f & DM_PAPERLENGTH) ? in->dmPaperLength * 10 : 0;
      const PrinterCaps& c = q.caps;
      if (w > 0 && l > 0 && c.custom_max_width > 0 && w >= c.custom_min_width &&
          w <= c.custom_max_width && l >= c.custom_min_length && l <= c.custom_max_length) {
        s->paper = DMPAPER_USER;
        s->width = w;
        s->length = l;
        s->media = "custom_" + std::to_string(w / 100) + "." + std::to_string(w % 100 / 10) + "x" +
                   std::to_string(l / 100) + "." + std::to_string(l % 100 / 10) + "mm";
      } else if (w > 0 && l > 0) {
        p = NearestPaper(q, w, l);
      }
    } else if (code >= DMPAPER_FIRST_QUEUE && block.valid && !block.media.empty()) {
      p = PaperOfMedia(q, block.media);
    } else {
      p = PaperOfCode(q, code);
      if (!p)
        if (const PaperRow* row = PaperByCode(code))
          p = NearestPaper(q, row->width * 10, row->length * 10);
    }
    if (p) UsePaper(*p, s);
  } else if ((f & DM_FORMNAME) && in->dmSize >= offsetof(DEVMODEW, dmLogPixels)) {
    for (const QueuePaper& p : q.papers)
      if (SameText(p.form, in->dmFormName, CCHFORMNAME)) {
        UsePaper(p, s);
        break;
      }
  }
  if ((f & DM_ORIENTATION) &&
      (in->dmOrientation == DMORIENT_PORTRAIT || in->dmOrientation == DMORIENT_LANDSCAPE))
    s->orientation = in->dmOrientation;
  if (f & DM_COPIES) s->copies = std::max<short>(in->dmCopies, 1);
  if (f & DM_COLLATE) s->collate = in->dmCollate == DMCOLLATE_TRUE;
  if (f & DM_COLOR) s->color = in->dmColor == DMCOLOR_COLOR;
  if ((f & DM_DUPLEX) && in->dmDuplex >= DMDUP_SIMPLEX && in->dmDuplex <= DMDUP_HORIZONTAL)
    s->duplex = in->dmDuplex;
  if (f & DM_SCALE && in->dmScale > 0) s->scale = in->dmScale;
  if (f & DM_DEFAULTSOURCE) {
    const short code = in->dmDefaultSource;
    for (const QueueBin& b : q.bins) {
      const bool by_keyword = code >= DMBIN_USER && block.valid && !block.source.empty();
      if (by_keyword ? b.keyword == block.source : b.code == code) {
        s->bin = b.code;
        s->source = b.keyword;
        break;
      }
    }
  }
  if (f & DM_PRINTQUALITY) {
    int x = QualityDpi(q.caps, in->dmPrintQuality), y = x;
    if (x > 0 && (f & DM_YRESOLUTION) && in->dmYResolution > 0) y = in->dmYResolution;
    if (block.valid && !block.resolution.empty()) ParseResolution(block.resolution, &x, &y);
    if (x > 0) {
      s->x_dpi = x;
      s->y_dpi = y;
      s->resolution_asked = true;
    }
  }
  Validate(q, s);
  return true;
}

void Validate(const Queue& q, JobSettings* s) {
  const PrinterCaps& c = q.caps;
  if (s->paper != DMPAPER_USER && !PaperOfMedia(q, s->media)) {
    if (const QueuePaper* p = NearestPaper(q, s->width, s->length)) UsePaper(*p, s);
  }
  if (!c.duplex) s->duplex = DMDUP_SIMPLEX;
  if (!c.color) s->color = false;
  if (!c.collate) s->collate = false;
  s->copies = static_cast<short>(std::clamp<int>(s->copies, 1, std::max(c.max_copies, 1)));
  const int x = NearestResolution(c, s->x_dpi);
  if (x != s->x_dpi) s->x_dpi = s->y_dpi = x;
  if (s->y_dpi <= 0) s->y_dpi = s->x_dpi;
  if (s->scale <= 0) s->scale = 100;
}

DWORD DevmodeTotalSize() { return sizeof(DEVMODEW) + kPrivateSize; }
WORD DevmodePrivateSize() { return kPrivateSize; }

DWORD HandedOutFields(const Queue& q) {
  DWORD f = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
            DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME;
  if (q.caps.color) f |= DM_COLOR;
  if (q.caps.duplex) f |= DM_DUPLEX;
  return f;
}

void WriteDevmode(const Queue& q, const JobSettings& s, DEVMODEW* out) {
  std::memset(out, 0, DevmodeTotalSize());
  const std::u16string name = Utf16(q.name);
  std::copy_n(name.begin(), std::min<size_t>(name.size(), CCHDEVICENAME - 1), out->dmDeviceName);
  out->dmSpecVersion = DM_SPECVERSION;
  out->dmDriverVersion = 0x0100;
  out->dmSize = sizeof(DEVMODEW);
  out->dmDriverExtra = kPrivateSize;
  out->dmFields = HandedOutFields(q);
  out->dmOrientation = s.orientation;
  out->dmPaperSize = s.paper;
  out->dmPaperWidth = static_cast<short>(s.width / 10);
  out->dmPaperLength = static_cast<short>(s.length / 10);
  out->dmScale = s.scale;
  out->dmCopies = s.copies;
  out->dmDefaultSource = s.bin;
  out->dmPrintQuality = static_cast<short>(s.x_dpi);
  out->dmYResolution = static_cast<short>(s.y_dpi);
  out->dmColor = s.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  out->dmDuplex = s.duplex;
  out->dmCollate = s.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
  std::u16string form = Utf16(s.media);
  if (const QueuePaper* p = PaperOfMedia(q, s.media)) form = p->form;
  std::copy_n(form.begin(), std::min<size_t>(form.size(), CCHFORMNAME - 1), out->dmFormName);

  // The private block; entries that would not fit are left out (the public
  // fields still hold the choice as far as Win32 can say it).
  char* block = reinterpret_cast<char*>(out) + sizeof(DEVMODEW);
  std::memcpy(block, kMagic, sizeof kMagic);
  size_t at = sizeof kMagic;
  auto put = [&](const std::string& key, const std::string& value) {
    const std::string entry = key + "=" + value;
    if (at + entry.size() + 2 > kPrivateSize) return;
    std::memcpy(block + at, entry.c_str(), entry.size() + 1);
    at += entry.size() + 1;
  };
  put("queue", q.name);
  put("media", s.media);
  if (!s.source.empty()) put("media-source", s.source);
  put("printer-resolution", s.x_dpi == s.y_dpi
                                ? std::to_string(s.x_dpi) + "dpi"
                                : std::to_string(s.x_dpi) + "x" + std::to_string(s.y_dpi) + "dpi");
  block[at] = 0;  // the empty string that ends the block
}

}  // namespace plat::print

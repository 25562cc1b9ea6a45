#include "platform/print/internal/pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace plat::print {
namespace {

// Objects 1 (catalog) and 2 (page tree) are written last; each page takes
// the next numbers from 3 on for its page, its contents and, unless it is
// blank, its image.
constexpr int kCatalog = 1, kPages = 2;

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Page images are deflated fast: a spooled page is written once and read
// once, next to the printer, where the time spent matters more than a
// smaller file.
constexpr int kDeflateLevel = 2;

bool IsWhite(uint32_t p) { return (p | 0xFF000000u) == 0xFFFFFFFFu; }

// The first and one past the last non-white pixel of a row; first ==
// last when the row is white.
void RowInk(const uint32_t* px, int width, int* first, int* last) {
  // Eight pixels at a time while they are white, which the compiler
  // turns into a few vector instructions.
  auto white8 = [](const uint32_t* p) {
    uint32_t all = 0xFFFFFFFFu;
    for (int k = 0; k < 8; ++k) all &= p[k] | 0xFF000000u;
    return all == 0xFFFFFFFFu;
  };
  int a = 0;
  while (a + 8 <= width && white8(px + a)) a += 8;
  while (a < width && IsWhite(px[a])) ++a;
  int b = width;
  if (a < width) {
    while (b - 8 > a && white8(px + b - 8)) b -= 8;
    while (b > a && IsWhite(px[b - 1])) --b;
  }
  *first = a;
  *last = a < width ? b : a;
}

// The box of the raster's non-white pixels: the paper is white, so the
// rest need not be sent.
RECT InkBox(const Surface& raster) {
  RECT box{raster.width(), raster.height(), 0, 0};
  for (int y = 0; y < raster.height(); ++y) {
    int first = 0, last = 0;
    RowInk(raster.Row(y), raster.width(), &first, &last);
    if (first == last) continue;
    box.left = std::min<LONG>(box.left, first);
    box.right = std::max<LONG>(box.right, last);
    if (box.top > y) box.top = y;
    box.bottom = y + 1;
  }
  if (box.right <= box.left) return RECT{0, 0, 0, 0};
  return box;
}

// A row of pixels as RGB bytes; answers a value whose low byte is not 0
// when some pixel's channels differ.
uint32_t RgbRow(const uint32_t* px, int width, uint8_t* out) {
  uint32_t colour = 0;
  int x = 0;
  // Each pixel goes out as one 4-byte store of red, green, blue and a byte
  // the next pixel's store overwrites; the last pixel goes byte by byte.
  for (; x + 1 < width; ++x) {
    const uint32_t p = px[x];
    const uint32_t rgb = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    std::memcpy(out + 3 * x, &rgb, 4);
    colour |= ((p >> 16) ^ p) | ((p >> 8) ^ p);
  }
  for (; x < width; ++x) {
    const uint32_t p = px[x];
    out[3 * x] = static_cast<uint8_t>(p >> 16);
    out[3 * x + 1] = static_cast<uint8_t>(p >> 8);
    out[3 * x + 2] = static_cast<uint8_t>(p);
    colour |= ((p >> 16) ^ p) | ((p >> 8) ^ p);
  }
  return colour;
}

// row[i] -= above[i]: the PNG Up filter of one row (the two never overlap).
void SubtractRow(uint8_t* __restrict row, const uint8_t* __restrict above, size_t n) {
  for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] - above[i]);
}

// Widens the box's span [lo, hi) of a raster `limit` pixels long, `unit`
// points a pixel, to whole points from the raster's edge where the
// resolution allows (every 25 pixels at 300 dpi): the image then lies as
// exactly in every renderer's arithmetic as the whole raster would.
void SnapToPoints(LONG* lo, LONG* hi, int limit, double unit) {
  const int dpi = static_cast<int>(std::lround(72 / unit));
  const int step = dpi > 0 ? dpi / std::gcd(dpi, 72) : 1;
  if (step <= 1 || step > 64) return;
  *lo = *lo / step * step;
  *hi = std::min<LONG>(limit, (*hi + step - 1) / step * step);
}

// The box's rows packed as RGB or gray bytes, each behind one byte left
// for the PNG filter type: rows of `*row_bytes` + 1 bytes. Gray pages (asked
// for, or with only gray pixels) keep one channel; `*gray` says which.
void Pack(const Surface& raster, const RECT& box, bool* gray, std::vector<uint8_t>* out,
          size_t* row_bytes) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  size_t n = static_cast<size_t>(w) * (*gray ? 1 : 3);
  // Kept from page to page: a fresh block would be cleared and faulted in
  // again for every page.
  if (out->size() < (n + 1) * h) out->resize((n + 1) * h);
  uint32_t colour = 0;  // any bit set: a pixel whose channels differ
  for (int y = 0; y < h; ++y) {
    const uint32_t* px = raster.Row(box.top + y) + box.left;
    uint8_t* row = out->data() + (n + 1) * y;
    row[0] = 0;
    ++row;
    if (*gray) {
      for (int x = 0; x < w; ++x) {
        const uint32_t p = px[x];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        row[x] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      }
    } else {
      colour |= RgbRow(px, w, row);
    }
  }
  if (!*gray && (colour & 0xFF) == 0) {
    // Only gray pixels: red, which equals the other two, is the gray value
    // the weighted sum would give. Packed forwards in place.
    const size_t g = static_cast<size_t>(w);
    for (int y = 0; y < h; ++y) {
      const uint8_t* from = out->data() + (n + 1) * y + 1;
      uint8_t* to = out->data() + (g + 1) * y;
      to[0] = 0;
      for (int x = 0; x < w; ++x) to[1 + x] = from[3 * x];
    }
    n = g;
    *gray = true;
  }
  *row_bytes = n;
}

uLongf Packed(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(bytes.size());
  std::vector<Bytef> out(size);
  return compress2(out.data(), &size, bytes.data(), bytes.size(), kDeflateLevel) == Z_OK
             ? size
             : ~uLongf{0};
}

// Whether the PNG Up filter pays on these rows (`n` bytes each behind
// their filter byte): a few bands of rows are deflated both ways, and the
// filter is used when it saves a twentieth. (Sub and Paeth lose to plain
// deflate on text and line art, and Up alone takes most of the gain on
// photographs.)
bool UpFilterPays(const std::vector<uint8_t>& rows, size_t n, int height) {
  constexpr int kBands = 4, kBandRows = 32;
  if (height < 2 || n == 0) return false;
  std::vector<uint8_t> plain, filtered;
  for (int band = 0; band < kBands; ++band) {
    const int first = std::max(1, height * (2 * band + 1) / (2 * kBands) - kBandRows / 2);
    const int last = std::min(height, first + kBandRows);
    for (int y = first; y < last; ++y) {
      const uint8_t* row = rows.data() + (n + 1) * y + 1;
      const uint8_t* above = row - (n + 1);
      plain.insert(plain.end(), row, row + n);
      filtered.push_back(2);
      for (size_t i = 0; i < n; ++i) filtered.push_back(static_cast<uint8_t>(row[i] - above[i]));
    }
  }
  return Packed(filtered) * 20 < Packed(plain) * 19;
}

// Deflates the packed rows: behind the Up filter (applied here, in place)
// with their filter bytes, or plain without them.
bool Deflate(std::vector<uint8_t>* rows, size_t n, int height, bool predict, std::string* out) {
  z_stream z{};
  if (deflateInit(&z, kDeflateLevel) != Z_OK) return false;
  const size_t stride = n + 1;
  if (predict) {
    // Bottom up, so that each row still sees the row above unfiltered.
    for (int y = height - 1; y >= 0; --y) {
      uint8_t* row = rows->data() + stride * y;
      row[0] = 2;
      if (y == 0) break;
      SubtractRow(row + 1, row + 1 - stride, n);
    }
  }
  std::vector<uint8_t> chunk(1 << 18);
  // Feeds what z holds until it needs more (or, finishing, until the end).
  auto pump = [&](int flush) {
    int rc;
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) return false;
      out->append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - z.avail_out);
    } while (flush == Z_FINISH ? rc != Z_STREAM_END : z.avail_out == 0);
    return true;
  };
  bool ok = true;
  if (predict) {
    z.next_in = rows->data();
    z.avail_in = static_cast<uInt>(stride * height);
    ok = pump(Z_NO_FLUSH);
  } else {
    for (int y = 0; y < height && ok; ++y) {
      z.next_in = rows->data() + stride * y + 1;
      z.avail_in = static_cast<uInt>(n);
      ok = pump(Z_NO_FLUSH);
    }
  }
  ok = ok && pump(Z_FINISH);
  deflateEnd(&z);
  return ok;
}

// A text string as UTF-16BE with its byte order mark, in hex.
std::string TextString(const std::u16string& text) {
  std::string out = "<FEFF";
  char hex[8];
  for (char16_t c : text) {
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    out += hex;
  }
  return out + ">";
}

}  // namespace

double PdfWriter::Rounded(double v) { return std::strtod(Num(v).c_str(), nullptr); }

PdfWriter::PdfWriter(std::function<bool(const void*, size_t)> sink) : sink_(std::move(sink)) {}

bool PdfWriter::Put(const std::string& text) {
  if (!sink_(text.data(), text.size())) return false;
  written_ += text.size();
  return true;
}

bool PdfWriter::Object(int number, const std::string& body) {
  if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1, 0);
  offsets_[number] = written_;
  return Put(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
}

bool PdfWriter::Begin() { return Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

bool PdfWriter::AddPage(double paper_w, double paper_h, const Surface& raster, double x, double y,
                        double w, double h, bool gray) {
  const int page = next_object_++, contents = next_object_++;
  const double px = w / raster.width(), py = h / raster.height();
  RECT box = InkBox(raster);
  std::string resources, content, image;
  if (box.right > box.left) {
    SnapToPoints(&box.left, &box.right, raster.width(), px);
    SnapToPoints(&box.top, &box.bottom, raster.height(), py);
    const int image_object = next_object_++;
    const int iw = box.right - box.left, ih = box.bottom - box.top;
    size_t n = 0;
    Pack(raster, box, &gray, &rows_, &n);
    const bool predict = UpFilterPays(rows_, n, ih);
    std::string data;
    if (!Deflate(&rows_, n, ih, predict, &data)) return false;
    const std::string predictor = predict ? " /DecodeParms << /Predictor 15 /Colors " +
                                                std::to_string(gray ? 1 : 3) + " /Columns " +
                                                std::to_string(iw) + " >>"
                                          : "";
    // The box keeps the raster's pixel grid: its edges lie whole pixels
    // (and, snapped, whole points) from the raster's left and top edges.
    content = "q " + Num(iw * px) + " 0 0 " + Num(ih * py) + " " + Num(x + box.left * px) + " " +
              Num(y + h - box.bottom * py) + " cm /Im0 Do Q";
    resources = "/XObject << /Im0 " + std::to_string(image_object) + " 0 R >> ";
    image = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(iw) + " /Height " +
            std::to_string(ih) + " /ColorSpace " + (gray ? "/DeviceGray" : "/DeviceRGB") +
            " /BitsPerComponent 8 /Filter /FlateDecode" + predictor + " /Length " +
            std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  }
  const bool ok =
      Object(page, "<< /Type /Page /Parent " + std::to_string(kPages) + " 0 R /MediaBox [0 0 " +
                       Num(paper_w) + " " + Num(paper_h) + "] /Resources << " + resources +
                       ">> /Contents " + std::to_string(contents) + " 0 R >>") &&
      Object(contents, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                           "\nendstream") &&
      (image.empty() || Object(contents + 1, image));
  if (ok) page_objects_.push_back(page);
  return ok;
}

bool PdfWriter::End(int copies, int duplex, const std::u16string& title,
                    const SYSTEMTIME& created) {
  std::string kids;
  for (int p : page_objects_) kids += std::to_string(p) + " 0 R ";
  std::string prefs;
  if (copies > 1) prefs += " /NumCopies " + std::to_string(copies);
  if (duplex == 2) prefs += " /Duplex /DuplexFlipLongEdge";
  if (duplex == 3) prefs += " /Duplex /DuplexFlipShortEdge";
  if (duplex == 1) prefs += " /Duplex /Simplex";
  if (!Object(kPages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                          std::to_string(page_objects_.size()) + " >>") ||
      !Object(kCatalog, "<< /Type /Catalog /Pages " + std::to_string(kPages) + " 0 R" +
                            (prefs.empty() ? "" : " /ViewerPreferences <<" + prefs + " >>") +
                            " >>"))
    return false;
  const int info = static_cast<int>(offsets_.size());
  char date[64];
  std::snprintf(date, sizeof date, "D:%04u%02u%02u%02u%02u%02uZ", created.wYear, created.wMonth,
                created.wDay, created.wHour, created.wMinute, created.wSecond);
  if (!Object(info, "<< /Title " + TextString(title) + " /CreationDate (" + date + ") >>"))
    return false;
  const uint64_t xref = written_;
  std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
  char line[24];
  for (size_t k = 1; k < offsets_.size(); ++k) {
    std::snprintf(line, sizeof line, "%010llu 00000 n \n",
                  static_cast<unsigned long long>(offsets_[k]));
    table += line;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
           std::to_string(kCatalog) + " 0 R /Info " + std::to_string(info) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return Put(table);
}

}  // namespace plat::print

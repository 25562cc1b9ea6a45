#include "platform/print/internal/pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <system_error>
#include <thread>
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
// The zlib header's level bits say "fast" (levels 2 to 5).
static_assert(kDeflateLevel >= 2 && kDeflateLevel <= 5);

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

// A pixel's red, green and blue as the low three bytes, in that order in
// memory.
uint32_t Rgb(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

// A row of pixels as RGB bytes.
void RgbRow(const uint32_t* px, int width, uint8_t* out) {
  int x = 0;
  // Four pixels go out as three 4-byte words.
  for (; x + 4 <= width; x += 4) {
    const uint32_t c0 = Rgb(px[x]), c1 = Rgb(px[x + 1]), c2 = Rgb(px[x + 2]), c3 = Rgb(px[x + 3]);
    const uint32_t words[3] = {c0 | c1 << 24, c1 >> 8 | c2 << 16, c2 >> 16 | c3 << 8};
    std::memcpy(out + 3 * x, words, 12);
  }
  for (; x < width; ++x) {
    const uint32_t p = px[x];
    out[3 * x] = static_cast<uint8_t>(p >> 16);
    out[3 * x + 1] = static_cast<uint8_t>(p >> 8);
    out[3 * x + 2] = static_cast<uint8_t>(p);
  }
}

// out[i] = row[i] - above[i]: the PNG Up filter of one row, eight bytes
// at a time as eight lanes of one word (no borrow crosses a byte).
void UpRow(uint8_t* out, const uint8_t* row, const uint8_t* above, size_t n) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a, b;
    std::memcpy(&a, row + i, 8);
    std::memcpy(&b, above + i, 8);
    const uint64_t d = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
    std::memcpy(out + i, &d, 8);
  }
  for (; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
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

// Whether every pixel of the box has equal red, green and blue.
bool AllGray(const Surface& raster, const RECT& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    const uint32_t* px = raster.Row(y);
    uint32_t colour = 0;
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t p = px[x];
      colour |= ((p >> 16) ^ p) | ((p >> 8) ^ p);
    }
    if (colour & 0xFF) return false;
  }
  return true;
}

// The rows of a page's image, packed from the raster as they are needed:
// the box's pixels as RGB bytes, or one gray byte each.
class PageRows {
 public:
  PageRows(const Surface& raster, const RECT& box, bool gray)
      : raster_(raster), box_(box), gray_(gray) {}

  size_t length() const { return static_cast<size_t>(box_.right - box_.left) * (gray_ ? 1 : 3); }
  int height() const { return box_.bottom - box_.top; }

  // Row y (from the box's top) into `out`, length() bytes.
  void Pack(int y, uint8_t* out) const {
    const uint32_t* px = raster_.Row(box_.top + y) + box_.left;
    const int w = box_.right - box_.left;
    if (!gray_) {
      RgbRow(px, w, out);
      return;
    }
    // On a page of gray pixels the weighted sum is their red, green and
    // blue, which are equal.
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[x];
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      out[x] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
    }
  }

 private:
  const Surface& raster_;
  RECT box_;
  bool gray_;
};

// Packs the image stream's rows one after another: behind the Up filter
// with their filter bytes, or plain.
class StreamRows {
 public:
  StreamRows(const PageRows& rows, bool predict)
      : rows_(rows),
        predict_(predict),
        row_(rows.length()),
        above_(rows.length()),
        out_(rows.length() + 1) {
    out_[0] = 2;
  }

  size_t length() const { return predict_ ? rows_.length() + 1 : rows_.length(); }

  // Row y; the rows asked for follow each other unless `start` says this
  // one begins a run. Borrowed: valid until the next call.
  const uint8_t* Next(int y, bool start) {
    const size_t n = rows_.length();
    if (!predict_) {
      rows_.Pack(y, row_.data());
      return row_.data();
    }
    if (start && y > 0) rows_.Pack(y - 1, above_.data());
    rows_.Pack(y, row_.data());
    if (y > 0)
      UpRow(out_.data() + 1, row_.data(), above_.data(), n);
    else
      std::memcpy(out_.data() + 1, row_.data(), n);
    row_.swap(above_);
    return out_.data();
  }

 private:
  const PageRows& rows_;
  bool predict_;
  std::vector<uint8_t> row_, above_, out_;
};

uLongf Packed(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(bytes.size());
  std::vector<Bytef> out(size);
  return compress2(out.data(), &size, bytes.data(), bytes.size(), kDeflateLevel) == Z_OK
             ? size
             : ~uLongf{0};
}

// Whether the PNG Up filter pays on the image: a few bands of rows are
// deflated both ways, and the filter is used when it saves a twentieth.
// (Sub and Paeth lose to plain deflate on text and line art, and Up alone
// takes most of the gain on photographs.)
bool UpFilterPays(const PageRows& rows) {
  constexpr int kBands = 4, kBandRows = 32;
  const int height = rows.height();
  if (height < 2 || rows.length() == 0) return false;
  std::vector<uint8_t> plain, filtered;
  StreamRows plain_rows(rows, false), filtered_rows(rows, true);
  for (int band = 0; band < kBands; ++band) {
    const int first = std::max(1, height * (2 * band + 1) / (2 * kBands) - kBandRows / 2);
    const int last = std::min(height, first + kBandRows);
    for (int y = first; y < last; ++y) {
      const uint8_t* bytes = plain_rows.Next(y, y == first);
      plain.insert(plain.end(), bytes, bytes + plain_rows.length());
      bytes = filtered_rows.Next(y, y == first);
      filtered.insert(filtered.end(), bytes, bytes + filtered_rows.length());
    }
  }
  return Packed(filtered) * 20 < Packed(plain) * 19;
}

// One piece of a page's image stream: rows [first, last) deflated raw, as
// blocks that a later piece continues (the last piece ends the stream),
// with the Adler-32 of its bytes.
struct Piece {
  int first = 0, last = 0;
  std::string data;
  uLong adler = 1;
  size_t length = 0;
  bool ok = false;
};

void DeflatePiece(const PageRows& rows, bool predict, bool final, Piece* piece) {
  z_stream z{};
  if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  StreamRows stream(rows, predict);
  const size_t row_length = stream.length();
  int y = piece->first;
  if (y > 0) {
    // The window the stream had here: the last 32 KiB before the piece.
    const int before =
        static_cast<int>(std::min<size_t>(y, (size_t{32768} + row_length - 1) / row_length));
    std::vector<uint8_t> window;
    for (int k = y - before; k < y; ++k) {
      const uint8_t* bytes = stream.Next(k, k == y - before);
      window.insert(window.end(), bytes, bytes + row_length);
    }
    const size_t keep = std::min<size_t>(window.size(), 32768);
    deflateSetDictionary(&z, window.data() + window.size() - keep, static_cast<uInt>(keep));
  }
  std::vector<uint8_t> chunk(1 << 16);
  // Feeds what z holds until it needs more (or, flushing, until it is out).
  auto pump = [&](int flush) {
    int rc;
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) return false;
      piece->data.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - z.avail_out);
    } while (flush == Z_FINISH ? rc != Z_STREAM_END : z.avail_out == 0);
    return true;
  };
  bool ok = true;
  for (; y < piece->last && ok; ++y) {
    const uint8_t* bytes = stream.Next(y, false);  // after the window's rows
    piece->adler = adler32(piece->adler, bytes, static_cast<uInt>(row_length));
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = static_cast<uInt>(row_length);
    ok = pump(Z_NO_FLUSH);
  }
  piece->length = row_length * static_cast<size_t>(piece->last - piece->first);
  piece->ok = ok && pump(final ? Z_FINISH : Z_SYNC_FLUSH);
  deflateEnd(&z);
}

// Deflates the image's rows into one zlib stream: behind the Up filter
// with their filter bytes, or plain without them. Pages are large and
// deflating is most of a printed page's cost, so the rows go in pieces of
// about 2 MiB over a few threads; the pieces depend only on the page, so
// equal pages give equal bytes on any machine.
bool Deflate(const PageRows& rows, bool predict, std::string* out) {
  constexpr size_t kPieceBytes = size_t{2} << 20;
  constexpr unsigned kMaxThreads = 4;
  const int height = rows.height();
  const int rows_per_piece =
      static_cast<int>(std::max<size_t>(64, kPieceBytes / (rows.length() + 1)));
  std::vector<Piece> pieces;
  for (int y = 0; y < height; y += rows_per_piece) {
    Piece piece;
    piece.first = y;
    piece.last = std::min(height, y + rows_per_piece);
    pieces.push_back(std::move(piece));
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < pieces.size(); k = next++)
      DeflatePiece(rows, predict, k + 1 == pieces.size(), &pieces[k]);
  };
  const unsigned threads =
      std::min<unsigned>({kMaxThreads, std::max(1u, std::thread::hardware_concurrency()),
                          static_cast<unsigned>(pieces.size())});
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) {
    // Without another thread the pieces are deflated here all the same.
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  // The zlib header of a fast level, the pieces, and the Adler-32 of all.
  out->assign("\x78\x5E");
  uLong adler = 1;
  for (const Piece& piece : pieces) {
    if (!piece.ok) return false;
    out->append(piece.data);
    adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.length));
  }
  for (int shift : {24, 16, 8, 0}) out->push_back(static_cast<char>((adler >> shift) & 0xFF));
  return true;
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
    gray = gray || AllGray(raster, box);
    const PageRows rows(raster, box, gray);
    const bool predict = UpFilterPays(rows);
    std::string data;
    if (!Deflate(rows, predict, &data)) return false;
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

#include "platform/print/internal/pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat::print {
namespace {

// Objects 1 (catalog) and 2 (page tree) are written last; page k uses
// 3 + 3k (page), 4 + 3k (contents) and 5 + 3k (image).
constexpr int kCatalog = 1, kPages = 2, kFirstPageObject = 3;

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// One row of the raster as RGB or gray bytes.
void RowBytes(const Surface& raster, int y, bool gray, uint8_t* row) {
  const uint32_t* px = raster.Row(y);
  for (int x = 0; x < raster.width(); ++x) {
    const uint32_t p = px[x];
    const uint8_t r = static_cast<uint8_t>(p >> 16), g = static_cast<uint8_t>(p >> 8),
                  b = static_cast<uint8_t>(p);
    if (gray) {
      row[x] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
    } else {
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
  }
}

// Whether the PNG Up filter pays on this raster: a few bands of rows are
// deflated both ways, and the filter is used when it saves a twentieth.
// (Sub and Paeth lose to plain deflate on text and line art, and Up alone
// takes most of the gain on photographs.)
bool UpFilterPays(const Surface& raster, bool gray) {
  constexpr int kBands = 4, kBandRows = 32;
  const int bpp = gray ? 1 : 3;
  const size_t n = static_cast<size_t>(raster.width()) * bpp;
  if (raster.height() < 2 || n == 0) return false;
  std::vector<uint8_t> plain, filtered, row(n), above(n);
  for (int band = 0; band < kBands; ++band) {
    const int first = std::max(1, raster.height() * (2 * band + 1) / (2 * kBands) - kBandRows / 2);
    const int last = std::min(raster.height(), first + kBandRows);
    RowBytes(raster, first - 1, gray, above.data());
    for (int y = first; y < last; ++y) {
      RowBytes(raster, y, gray, row.data());
      plain.insert(plain.end(), row.begin(), row.end());
      filtered.push_back(2);
      for (size_t i = 0; i < n; ++i) filtered.push_back(static_cast<uint8_t>(row[i] - above[i]));
      row.swap(above);
    }
  }
  auto packed = [](const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<Bytef> out(size);
    return compress2(out.data(), &size, bytes.data(), bytes.size(), 6) == Z_OK ? size : ~uLongf{0};
  };
  return packed(filtered) * 20 < packed(plain) * 19;
}

// The raster's rows as RGB or gray bytes, deflated row by row, each row
// behind the PNG Up filter when `predict` says so.
bool Deflate(const Surface& raster, bool gray, bool predict, std::string* out) {
  z_stream z{};
  if (deflateInit(&z, 6) != Z_OK) return false;
  const int bpp = gray ? 1 : 3;
  const size_t n = static_cast<size_t>(raster.width()) * bpp;
  std::vector<uint8_t> row(n), above(n, 0), packed(n + (predict ? 1 : 0));
  std::vector<uint8_t> chunk(1 << 16);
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
  for (int y = 0; y < raster.height() && ok; ++y) {
    if (!predict) {
      RowBytes(raster, y, gray, packed.data());
    } else {
      RowBytes(raster, y, gray, row.data());
      packed[0] = 2;  // Up
      for (size_t i = 0; i < n; ++i) packed[i + 1] = static_cast<uint8_t>(row[i] - above[i]);
      row.swap(above);
    }
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    ok = pump(Z_NO_FLUSH);
  }
  ok = ok && pump(Z_FINISH);
  deflateEnd(&z);
  return ok;
}

// Every pixel has equal red, green and blue.
bool AllGray(const Surface& raster) {
  for (int y = 0; y < raster.height(); ++y) {
    const uint32_t* px = raster.Row(y);
    for (int x = 0; x < raster.width(); ++x) {
      const uint32_t p = px[x];
      if (((p >> 16) & 0xFF) != (p & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF)) return false;
    }
  }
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
  const int page = kFirstPageObject + 3 * static_cast<int>(page_objects_.size());
  gray = gray || AllGray(raster);
  std::string image;
  const bool predict = UpFilterPays(raster, gray);
  if (!Deflate(raster, gray, predict, &image)) return false;
  const std::string predictor = predict ? " /DecodeParms << /Predictor 15 /Colors " +
                                              std::to_string(gray ? 1 : 3) + " /Columns " +
                                              std::to_string(raster.width()) + " >>"
                                        : "";
  const std::string content =
      "q " + Num(w) + " 0 0 " + Num(h) + " " + Num(x) + " " + Num(y) + " cm /Im0 Do Q";
  const bool ok =
      Object(page, "<< /Type /Page /Parent " + std::to_string(kPages) + " 0 R /MediaBox [0 0 " +
                       Num(paper_w) + " " + Num(paper_h) + "] /Resources << /XObject << /Im0 " +
                       std::to_string(page + 2) + " 0 R >> >> /Contents " +
                       std::to_string(page + 1) + " 0 R >>") &&
      Object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                           "\nendstream") &&
      Object(page + 2, "<< /Type /XObject /Subtype /Image /Width " +
                           std::to_string(raster.width()) + " /Height " +
                           std::to_string(raster.height()) + " /ColorSpace " +
                           (gray ? "/DeviceGray" : "/DeviceRGB") +
                           " /BitsPerComponent 8 /Filter /FlateDecode" + predictor + " /Length " +
                           std::to_string(image.size()) + " >>\nstream\n" + image + "\nendstream");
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

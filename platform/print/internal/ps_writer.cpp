#include "platform/print/internal/ps_writer.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace plat::print {
namespace {

std::string PsNum(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

std::string Ascii85(const std::string& data) {
  std::string out;
  int column = 0;
  auto put = [&](char c) {
    out.push_back(c);
    if (++column == 72) {
      out.push_back('\n');
      column = 0;
    }
  };
  for (size_t i = 0; i < data.size(); i += 4) {
    const size_t n = std::min<size_t>(4, data.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | (k < n ? static_cast<uint8_t>(data[i + k]) : 0);
    if (n == 4 && v == 0) {
      put('z');
      continue;
    }
    char digits[5];
    for (int k = 4; k >= 0; --k) {
      digits[k] = static_cast<char>('!' + v % 85);
      v /= 85;
    }
    for (size_t k = 0; k < n + 1; ++k) put(digits[k]);
  }
  out += "~>";
  return out;
}

std::string RunLength(const std::string& data) {
  std::string out;
  size_t i = 0;
  while (i < data.size()) {
    size_t run = 1;
    while (i + run < data.size() && run < 128 && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<char>(257 - run));
      out.push_back(data[i]);
      i += run;
      continue;
    }
    size_t lit = 1;
    while (i + lit < data.size() && lit < 128 &&
           !(i + lit + 1 < data.size() && data[i + lit] == data[i + lit + 1]))
      ++lit;
    out.push_back(static_cast<char>(lit - 1));
    out.append(data, i, lit);
    i += lit;
  }
  out.push_back(static_cast<char>(128));
  return out;
}

PsWriter::PsWriter(int level, std::function<bool(const void*, size_t)> sink)
    : level_(level), sink_(std::move(sink)) {}

bool PsWriter::Put(const std::string& text) {
  // Pass-through bytes may end inside a token: the writer's own text
  // starts on a line of its own.
  if (after_raw_) {
    after_raw_ = false;
    if (!sink_("\n", 1)) return false;
    ++written_;
  }
  if (!sink_(text.data(), text.size())) return false;
  written_ += text.size();
  return true;
}

bool PsWriter::Begin(const PsJob& job) {
  // A comment line holds no line breaks or other control characters.
  std::string title;
  for (char c : job.title) title.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  std::string head = "%!PS-Adobe-3.0\n%%Title: " + title +
                     "\n%%Creator: Pagory\n%%Pages: (atend)\n%%BoundingBox: 0 0 " +
                     std::to_string(static_cast<int>(std::ceil(job.paper_w - 0.001))) + " " +
                     std::to_string(static_cast<int>(std::ceil(job.paper_h - 0.001))) +
                     "\n%%LanguageLevel: " + std::to_string(level_) + "\n";
  if (job.copies > 1)
    head += "%%Requirements: numcopies(" + std::to_string(job.copies) + ")" +
            (job.collate ? " collate" : "") + (job.duplex ? " duplex" : "") + "\n";
  else if (job.duplex)
    head += "%%Requirements: duplex\n";
  head += "%%EndComments\n%%BeginSetup\n<< /PageSize [" + PsNum(job.paper_w) + " " +
          PsNum(job.paper_h) + "]";
  if (job.copies > 1 && !job.to_queue)
    head += " /NumCopies " + std::to_string(job.copies) +
            (job.collate ? " /Collate true" : " /Collate false");
  if (job.duplex && !job.to_queue)
    head += std::string(" /Duplex true /Tumble ") + (job.tumble ? "true" : "false");
  head += " >> setpagedevice\n%%EndSetup\n";
  paper_w_ = job.paper_w;
  paper_h_ = job.paper_h;
  return Put(head);
}

bool PsWriter::BeginPage(const PsPage& p) {
  ++pages_;
  const std::string n = std::to_string(pages_);
  std::string s = "%%Page: " + n + " " + n +
                  "\n%%PageOrientation: " + (p.landscape ? "Landscape" : "Portrait") + "\n";
  // The sheet is set up again only when it changes.
  if (PsNum(p.paper_w) != PsNum(paper_w_) || PsNum(p.paper_h) != PsNum(paper_h_)) {
    s += "%%BeginPageSetup\n<< /PageSize [" + PsNum(p.paper_w) + " " + PsNum(p.paper_h) +
         "] >> setpagedevice\n%%EndPageSetup\n";
    paper_w_ = p.paper_w;
    paper_h_ = p.paper_h;
  }
  s += "save\n";
  // A landscape page lies turned +90 degrees on the sheet.
  if (p.landscape) s += PsNum(p.paper_w) + " 0 translate 90 rotate\n";
  s += PsNum(p.origin_x) + " " + PsNum(p.origin_y) + " translate " + PsNum(72.0 / p.dpi_x) + " " +
       PsNum(-72.0 / p.dpi_y) + " scale\n";
  return Put(s);
}

bool PsWriter::Image(const Surface& raster, const RECT& box) {
  const int x0 = std::max<int>(0, box.left), y0 = std::max<int>(0, box.top);
  const int x1 = std::min<int>(raster.width(), box.right),
            y1 = std::min<int>(raster.height(), box.bottom);
  if (x1 <= x0 || y1 <= y0) return true;
  const int w = x1 - x0, h = y1 - y0;
  const std::string frame = "gsave " + std::to_string(x0) + " " + std::to_string(y0) +
                            " translate " + std::to_string(w) + " " + std::to_string(h) +
                            " scale\n";
  const std::string matrix = "[" + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0]";
  if (level_ >= 3) {
    std::string rgb;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = raster.Row(y)[x];
        rgb.push_back(static_cast<char>(p >> 16));
        rgb.push_back(static_cast<char>(p >> 8));
        rgb.push_back(static_cast<char>(p));
      }
    uLongf size = compressBound(rgb.size());
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(rgb.data()), rgb.size(), 6) != Z_OK)
      return false;
    packed.resize(size);
    return Put(frame + "/DeviceRGB setcolorspace\n<< /ImageType 4 /Width " + std::to_string(w) +
               " /Height " + std::to_string(h) +
               " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix " + matrix +
               " /MaskColor [255 255 255] /DataSource currentfile /ASCII85Decode filter "
               "/FlateDecode filter >> image\n" +
               Ascii85(packed) + "\ngrestore\n");
  }
  // Level 2: one stencil per colour drawn.
  std::map<uint32_t, std::string> masks;
  const size_t row_bytes = (static_cast<size_t>(w) + 7) / 8;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = raster.Row(y)[x] & kWhite;
      if (c == kWhite) continue;
      std::string& m = masks[c];
      if (m.empty()) m.assign(row_bytes * h, '\0');
      m[static_cast<size_t>(y - y0) * row_bytes + (x - x0) / 8] |=
          static_cast<char>(0x80 >> ((x - x0) % 8));
    }
  std::string out = frame;
  for (const auto& [color, bits] : masks) {
    out += PsNum(((color >> 16) & 0xFF) / 255.0) + " " + PsNum(((color >> 8) & 0xFF) / 255.0) +
           " " + PsNum((color & 0xFF) / 255.0) + " setrgbcolor\n" + std::to_string(w) + " " +
           std::to_string(h) + " true " + matrix +
           " currentfile /ASCII85Decode filter /RunLengthDecode filter imagemask\n" +
           Ascii85(RunLength(bits)) + "\n";
  }
  return Put(out + "grestore\n");
}

bool PsWriter::Raw(const void* data, size_t size) {
  // Callers split long pass-through text at any byte, so consecutive
  // pieces go out as they are, with nothing between them.
  if (!sink_(data, size)) return false;
  written_ += size;
  after_raw_ = size > 0 || after_raw_;
  return true;
}

bool PsWriter::EndPage() { return Put("restore\nshowpage\n"); }

bool PsWriter::End() { return Put("%%Trailer\n%%Pages: " + std::to_string(pages_) + "\n%%EOF\n"); }

}  // namespace plat::print

// DIB round trips against ImageMagick: files of every format ImageMagick
// writes go into bitmaps through CreateDIBitmap and CreateDIBSection, come
// back out through GetDIBits in their own format and in every other, and
// ImageMagick decodes what GetDIBits wrote as we do. Widths from 1 to 33
// give every amount of row padding for every bit count. RLE4, which
// ImageMagick reads but does not write, is encoded here by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace gdi_dib_roundtrip_test {

namespace {

// 24-bit bottom-up .bmp files of a pattern of up to 23 colours, of the
// height and of each WIDTH PATH pair in the arguments.
const char* const kWriter = R"PY(
import struct, sys
h = int(sys.argv[1])
for w, path in zip(map(int, sys.argv[2::2]), sys.argv[3::2]):
    pad = (4 - w * 3 % 4) % 4
    rows = b''
    for y in range(h - 1, -1, -1):
        for x in range(w):
            k = (x * 3 + y * 5) % 23
            rows += bytes(((k * 40) % 256, (k * 90) % 256, 255 - k * 11))
        rows += b'\0' * pad
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 54) + info + rows)
)PY";

// 4-bit RLE4 .bmp files of the height and of each WIDTH PATH pair in the
// arguments: encoded runs of both nibble orders, absolute runs of odd and
// even lengths (padded to words), end of line and end of bitmap.
const char* const kRle4Writer = R"PY(
import struct, sys
h = int(sys.argv[1])
for w, path in zip(map(int, sys.argv[2::2]), sys.argv[3::2]):
    pal = b''.join(bytes((i * 16, 255 - i * 16, (i * 37) % 256, 0)) for i in range(16))
    data = b''
    for y in range(h):               # bottom row first
        x = 0
        while x < w:
            n = min(w - x, 3 + (x + y) % 6)
            if (x // 2 + y) % 2:
                a, b = (x + y) % 16, (x * 3 + 1) % 16
                data += bytes((n, a << 4 | b))
            elif n >= 3:
                idx = [(x + k + y * 2) % 16 for k in range(n)]
                body = bytes((idx[k] << 4 | (idx[k + 1] if k + 1 < n else 0)) for k in range(0, n, 2))
                if len(body) % 2:
                    body += b'\0'
                data += bytes((0, n)) + body
            else:
                data += bytes((n, 0x5A))
            x += n
        data += b'\0\0'
    data += b'\0\1'
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 2, len(data), 2835, 2835, 16, 0)
    off = 14 + 40 + len(pal)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + pal + data)
)PY";

std::vector<uint8_t> ReadAll(const std::string& path) { return gdi_test::ReadFileBytes(path); }

bool Shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// ImageMagick's decodings of .bmp files as 0x00RRGGBB pixels, top row
// first, in the order of `files`.
std::vector<std::vector<uint32_t>> PeerPixels(const std::vector<std::string>& files,
                                              const std::string& dir) {
  std::vector<std::vector<uint32_t>> all;
  for (const auto& raw : gdi_test::PeerRgbaOfAll(files, dir)) {
    std::vector<uint32_t> out(raw.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<uint32_t>(raw[4 * i] << 16 | raw[4 * i + 1] << 8 | raw[4 * i + 2]);
    all.push_back(std::move(out));
  }
  return all;
}

// Runs a writer script over WIDTH PATH pairs of one height.
bool WriteSources(const std::string& script, int h, const std::vector<int>& widths,
                  const std::vector<std::string>& paths) {
  std::string cmd = PAGORY_PYTHON " " + script + " " + std::to_string(h);
  for (size_t i = 0; i < widths.size(); ++i)
    cmd += " " + std::to_string(widths[i]) + " " + paths[i];
  return Shell(cmd);
}

// Pixels of a packed DIB as our own decoding shows them.
std::vector<uint32_t> OurPixels(const BITMAPINFO* info, const void* bits, int w, int h) {
  gdi_test::Canvas c(w, h);
  c.Fill(0x00FFFFFF);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, w, h, 0, 0, w, h, bits, info, DIB_RGB_COLORS, SRCCOPY), h);
  auto px = c.Pixels();
  for (auto& p : px) p &= 0xFFFFFF;
  return px;
}

// A .bmp file of a packed header (with its colour table or masks) and bits.
void WriteBmp(const std::string& path, const std::vector<uint8_t>& header,
              const std::vector<uint8_t>& bits) {
  const uint32_t off = static_cast<uint32_t>(14 + header.size());
  const uint32_t total = off + static_cast<uint32_t>(bits.size());
  std::ofstream f(path, std::ios::binary);
  f.write("BM", 2);
  const uint32_t fields[3] = {total, 0, off};
  f.write(reinterpret_cast<const char*>(fields), 12);
  f.write(reinterpret_cast<const char*>(header.data()),
          static_cast<std::streamsize>(header.size()));
  f.write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
}

class DibRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    if (!Shell("convert -version >/dev/null 2>&1 && " PAGORY_PYTHON " -c '' 2>/dev/null"))
      GTEST_SKIP() << "ImageMagick's convert or python3 is missing";
    char tmpl[] = "/tmp/gdi_dibrt_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ + "/w.py") << kWriter;
    std::ofstream(dir_ + "/rle4.py") << kRle4Writer;
  }
  void TearDown() override {
    if (!dir_.empty()) Shell("rm -rf " + dir_);
  }
  std::string dir_;
};

struct Form {
  const char* name;
  const char* options;  // ImageMagick's output options; "BMP3:" prefixes the file
  int bpp;
  DWORD compression;
  DWORD masks[3];
};
const Form kForms[] = {
    {"1", "-monochrome BMP3:", 1, BI_RGB, {}},
    {"4", "-colors 7 -type Palette -define bmp:subtype=Palette BMP3:", 4, BI_RGB, {}},
    {"8", "-colors 200 -type Palette -compress None BMP3:", 8, BI_RGB, {}},
    {"555", "-define bmp:subtype=RGB555", 16, BI_RGB, {}},
    {"565", "-define bmp:subtype=RGB565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {"24", "", 24, BI_RGB, {}},
    {"32", "-alpha set -define bmp:format=bmp4", 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}},
};

// The file's header with its colour table or masks, and its bits.
struct Packed {
  std::vector<uint8_t> header;
  std::vector<uint8_t> bits;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};
Packed Unpack(const std::vector<uint8_t>& file) {
  Packed p;
  uint32_t off = 0;
  std::memcpy(&off, file.data() + 10, 4);
  p.header.assign(file.begin() + 14, file.begin() + off);
  p.bits.assign(file.begin() + off, file.end());
  return p;
}

size_t Pitch(int w, int bpp) { return ((static_cast<size_t>(w) * bpp + 31) / 32) * 4; }

// A header for GetDIBits in a form, with room for 256 colours or masks.
std::vector<uint8_t> HeaderFor(const Form& f, int w, int h) {
  std::vector<uint8_t> out(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  BITMAPINFOHEADER hdr = gdi_test::Info(w, h, f.bpp).bmiHeader;
  hdr.biCompression = f.compression;
  std::memcpy(out.data(), &hdr, sizeof hdr);
  if (f.compression == BI_BITFIELDS) std::memcpy(out.data() + sizeof hdr, f.masks, 12);
  return out;
}

// ImageMagick's name for the file of a form, and its options without it.
struct Options {
  std::string opts, prefix;
};
Options OptionsOf(const Form& f) {
  Options o{f.options, ""};
  if (const auto c = o.opts.find("BMP3:"); c != std::string::npos) {
    o.prefix = "BMP3:";
    o.opts.erase(c);
  }
  return o;
}

// Every file goes to ImageMagick in one start per step (write the sources,
// convert each, decode all, decode what GetDIBits wrote); the checks
// between the steps are the same for each width and form.
TEST_F(DibRoundTrip, EveryFormThroughBitmapsSectionsAndGetDIBits) {
  const int h = 3;
  const std::vector<int> widths = {1, 2, 3, 4, 5, 7, 9, 33};
  const size_t forms = std::size(kForms);
  std::vector<std::string> sources, files;
  for (int w : widths) {
    sources.push_back(dir_ + "/src" + std::to_string(w) + ".bmp");
    for (const Form& f : kForms)
      files.push_back(dir_ + "/" + f.name + "_" + std::to_string(w) + ".bmp");
  }
  ASSERT_TRUE(WriteSources(dir_ + "/w.py", h, widths, sources));
  for (size_t wi = 0; wi < widths.size(); ++wi)
    for (size_t fi = 0; fi < forms; ++fi) {
      const Options o = OptionsOf(kForms[fi]);
      ASSERT_TRUE(
          Shell("convert " + sources[wi] + " " + o.opts + " " + o.prefix + files[wi * forms + fi]));
    }
  std::vector<std::string> decoded = sources;
  decoded.insert(decoded.end(), files.begin(), files.end());
  const auto peers = PeerPixels(decoded, dir_);
  ASSERT_EQ(peers.size(), decoded.size());

  // What GetDIBits wrote, with our decoding of it, for ImageMagick's.
  struct Written {
    std::string trace, file;
    std::vector<uint32_t> ours;
  };
  std::vector<Written> written;
  for (size_t wi = 0; wi < widths.size(); ++wi) {
    const int w = widths[wi];
    const std::string& src = sources[wi];
    const auto& truth = peers[wi];
    ASSERT_EQ(truth.size(), static_cast<size_t>(w * h));
    HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    for (size_t fi = 0; fi < forms; ++fi) {
      const Form& f = kForms[fi];
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(w));
      const Packed packed = Unpack(ReadAll(files[wi * forms + fi]));
      // ImageMagick picks fewer bits for images of few colours.
      const int bpp = packed.info()->bmiHeader.biBitCount;
      ASSERT_LE(bpp, f.bpp);
      const auto& peer = peers[sources.size() + wi * forms + fi];
      ASSERT_EQ(peer.size(), truth.size());

      // CreateDIBitmap: the 32-bit bitmap reads back as ImageMagick decodes.
      HBITMAP bm = CreateDIBitmap(screen, &packed.info()->bmiHeader, CBM_INIT, packed.bits.data(),
                                  packed.info(), DIB_RGB_COLORS);
      ASSERT_NE(bm, nullptr);
      {
        BITMAPINFO bi = gdi_test::Info(w, -h, 32);
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        ASSERT_EQ(GetDIBits(screen, bm, 0, h, px.data(), &bi, DIB_RGB_COLORS), h);
        for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i] & 0xFFFFFF, peer[i]) << i;
      }

      // CreateDIBSection in the file's form holds the file's bits; GetDIBits
      // in the same form gives them back, rows and colour table alike.
      void* sbits = nullptr;
      HBITMAP section = CreateDIBSection(screen, packed.info(), DIB_RGB_COLORS, &sbits, nullptr, 0);
      ASSERT_NE(section, nullptr);
      const size_t pitch = Pitch(w, bpp);
      std::memcpy(sbits, packed.bits.data(), pitch * h);
      auto same = packed.header;
      same.resize(packed.info()->bmiHeader.biSize + 256 * sizeof(RGBQUAD));
      std::vector<uint8_t> back(pitch * h);
      ASSERT_EQ(GetDIBits(screen, section, 0, h, back.data(),
                          reinterpret_cast<BITMAPINFO*>(same.data()), DIB_RGB_COLORS),
                h);
      const size_t used_bits = static_cast<size_t>(w) * bpp;
      for (int y = 0; y < h; ++y)
        for (size_t bit = 0; bit < used_bits; ++bit) {
          // The fourth byte of 32-bit pixels lies outside the colour masks.
          if (bpp == 32 && bit / 8 % 4 == 3) continue;
          const size_t at = y * pitch + bit / 8;
          const int shift = 7 - static_cast<int>(bit % 8);
          ASSERT_EQ((back[at] >> shift) & 1, (packed.bits[at] >> shift) & 1)
              << "row " << y << " bit " << bit;
        }
      if (bpp <= 8) {
        const size_t at = packed.info()->bmiHeader.biSize;
        const size_t have = std::min(size_t{1} << bpp, (packed.header.size() - at) / 4);
        EXPECT_EQ(std::memcmp(same.data() + at, packed.header.data() + at, have * 4), 0);
      }

      DeleteObject(section);
      DeleteObject(bm);
    }
    // GetDIBits of the 32-bit bitmap of the source into every form, both
    // row orders: ImageMagick decodes the result as we do, and the deep
    // forms keep the colours.
    {
      const Packed whole_packed = Unpack(ReadAll(src));
      HBITMAP whole = CreateDIBitmap(screen, &whole_packed.info()->bmiHeader, CBM_INIT,
                                     whole_packed.bits.data(), whole_packed.info(), DIB_RGB_COLORS);
      ASSERT_NE(whole, nullptr);
      for (const Form& g : kForms) {
        for (int rows : {h, -h}) {
          const std::string trace = std::string("width ") + std::to_string(w) + " into " + g.name +
                                    (rows < 0 ? " top-down" : "");
          SCOPED_TRACE(trace);
          auto hdr = HeaderFor(g, w, rows);
          std::vector<uint8_t> bits(Pitch(w, g.bpp) * h);
          auto* info = reinterpret_cast<BITMAPINFO*>(hdr.data());
          ASSERT_EQ(GetDIBits(screen, whole, 0, h, bits.data(), info, DIB_RGB_COLORS), h);
          const size_t table = g.bpp <= 8                      ? (size_t{1} << g.bpp) * 4
                               : g.compression == BI_BITFIELDS ? 12
                                                               : 0;
          hdr.resize(sizeof(BITMAPINFOHEADER) + table);
          info = reinterpret_cast<BITMAPINFO*>(hdr.data());
          const std::string out = dir_ + "/out" + std::to_string(w) + "_" + g.name +
                                  (rows < 0 ? "_down" : "_up") + ".bmp";
          WriteBmp(out, hdr, bits);
          auto ours = OurPixels(info, bits.data(), w, h);
          if (g.bpp >= 24) {
            EXPECT_EQ(ours, truth);
          }
          written.push_back({trace, out, std::move(ours)});
        }
      }
      DeleteObject(whole);
    }
    DeleteDC(screen);
  }

  std::vector<std::string> outs;
  for (const Written& x : written) outs.push_back(x.file);
  const auto theirs = PeerPixels(outs, dir_);
  ASSERT_EQ(theirs.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i].trace);
    ASSERT_EQ(theirs[i], written[i].ours);
  }
}

TEST_F(DibRoundTrip, Rle4DecodesAsImageMagickDecodesIt) {
  const int h = 5;
  const std::vector<int> widths = {1, 6, 13, 20};
  std::vector<std::string> files;
  for (int w : widths) files.push_back(dir_ + "/rle4_" + std::to_string(w) + ".bmp");
  ASSERT_TRUE(WriteSources(dir_ + "/rle4.py", h, widths, files));
  const auto peers = PeerPixels(files, dir_);
  ASSERT_EQ(peers.size(), files.size());
  for (size_t wi = 0; wi < widths.size(); ++wi) {
    const int w = widths[wi];
    SCOPED_TRACE(w);
    const auto& peer = peers[wi];
    ASSERT_EQ(peer.size(), static_cast<size_t>(w * h));
    const Packed packed = Unpack(ReadAll(files[wi]));
    EXPECT_EQ(OurPixels(packed.info(), packed.bits.data(), w, h), peer);
    // SetDIBits into a 32-bit bitmap and CreateDIBitmap agree.
    HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bm = CreateDIBitmap(screen, &packed.info()->bmiHeader, CBM_INIT, packed.bits.data(),
                                packed.info(), DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);
    BITMAPINFO bi = gdi_test::Info(w, -h, 32);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    ASSERT_EQ(GetDIBits(screen, bm, 0, h, px.data(), &bi, DIB_RGB_COLORS), h);
    for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(px[i] & 0xFFFFFF, peer[i]) << i;
    HBITMAP other = CreateBitmap(w, h, 1, 32, nullptr);
    EXPECT_EQ(SetDIBits(screen, other, 0, h, packed.bits.data(), packed.info(), DIB_RGB_COLORS), h);
    std::vector<uint32_t> px2(px.size());
    GetDIBits(screen, other, 0, h, px2.data(), &bi, DIB_RGB_COLORS);
    EXPECT_EQ(px2, px);
    DeleteObject(other);
    DeleteObject(bm);
    DeleteDC(screen);
  }
}

}  // namespace

}  // namespace gdi_dib_roundtrip_test

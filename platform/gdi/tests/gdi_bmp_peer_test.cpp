// DIB decoding against ImageMagick: a .bmp written with Python's standard
// library, converted by ImageMagick to the other bit counts, row orders and
// compressions, goes through SetDIBitsToDevice and StretchDIBits and must show
// the pixels ImageMagick decodes from the same file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace gdi_bmp_peer_test {

namespace {

// 24-bit bottom-up .bmp files of the height and of each WIDTH PATH pair in
// the arguments.
const char* const kWriter = R"PY(
import struct, sys
h = int(sys.argv[1])
for w, path in zip(map(int, sys.argv[2::2]), sys.argv[3::2]):
    pad = (4 - w * 3 % 4) % 4
    rows = b''
    for y in range(h - 1, -1, -1):   # bottom-up
        for x in range(w):
            k = (x * 7 + y * 5) % 12
            rows += bytes(((k * 40) % 256, (x * 255 // w) % 256, (y * 255 // h) % 256))
        rows += b'\0' * pad
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 54) + info + rows)
)PY";

std::vector<uint8_t> ReadAll(const std::string& path) { return gdi_test::ReadFileBytes(path); }

TEST(BmpPeer, EveryFormImageMagickWritesDecodesAsImageMagickDecodesIt) {
  if (std::system("convert -version >/dev/null 2>&1 && " PAGORY_PYTHON " -c '' 2>/dev/null") != 0)
    GTEST_SKIP() << "ImageMagick's convert or python3 is missing";
  char dir[] = "/tmp/gdi_bmp_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string base(dir);
  std::ofstream(base + "/w.py") << kWriter;
  struct Form {
    const char* name;
    const char* options;  // ImageMagick's options for the output form
  } forms[] = {
      {"24", ""},
      {"32", "-alpha set -define bmp:format=bmp4"},
      {"8", "-colors 200 -type Palette -compress None BMP3:"},
      {"4", "-colors 12 -type Palette -define bmp:subtype=Palette BMP3:"},
      {"1", "-monochrome BMP3:"},
      {"rle8", "-colors 200 -type Palette -compress RLE BMP3:"},
      {"565", "-define bmp:subtype=RGB565"},
      {"555", "-define bmp:subtype=RGB555"},
  };
  // One start of Python for the sources and one of ImageMagick's decoder
  // for every file it wrote.
  const int h = 7;
  const std::vector<int> widths = {13, 10, 9};
  std::string write = PAGORY_PYTHON " " + base + "/w.py " + std::to_string(h);
  std::vector<std::string> outs;
  for (int w : widths) {
    const std::string src = base + "/src" + std::to_string(w) + ".bmp";
    write += " " + std::to_string(w) + " " + src;
    for (const Form& f : forms)
      outs.push_back(base + "/" + f.name + "_" + std::to_string(w) + ".bmp");
  }
  ASSERT_EQ(std::system(write.c_str()), 0);
  size_t at = 0;
  for (int w : widths) {
    const std::string src = base + "/src" + std::to_string(w) + ".bmp";
    for (const Form& f : forms) {
      std::string opts = f.options, prefix;
      if (const auto c = opts.find("BMP3:"); c != std::string::npos) {
        prefix = "BMP3:";
        opts.erase(c);
      }
      ASSERT_EQ(std::system(("convert " + src + " " + opts + " " + prefix + outs[at++]).c_str()),
                0);
    }
  }
  const auto peers = gdi_test::PeerRgbaOfAll(outs, base);
  ASSERT_EQ(peers.size(), outs.size());
  at = 0;
  for (int w : widths) {
    for (const Form& f : forms) {
      SCOPED_TRACE(std::string(f.name) + " width " + std::to_string(w));
      const std::string& out = outs[at];
      const auto& peer = peers[at++];
      auto file = ReadAll(out);
      ASSERT_GE(file.size(), 54u);
      ASSERT_EQ(peer.size(), static_cast<size_t>(w * h * 4));
      uint32_t off = 0;
      std::memcpy(&off, file.data() + 10, 4);
      ASSERT_LT(off, file.size());
      BITMAPINFOHEADER head{};
      std::memcpy(&head, file.data() + 14, sizeof head);
      // Uncompressed forms also go through top-down: rows reversed and the
      // height negated.
      std::vector<uint8_t> flipped;
      if (head.biCompression == BI_RGB || head.biCompression == BI_BITFIELDS) {
        const size_t stride = ((static_cast<size_t>(w) * head.biBitCount + 31) / 32) * 4;
        ASSERT_GE(file.size(), off + stride * h);
        flipped = file;
        for (int y = 0; y < h; ++y)
          std::memcpy(flipped.data() + off + stride * y, file.data() + off + stride * (h - 1 - y),
                      stride);
        const int32_t neg = -h;
        std::memcpy(flipped.data() + 14 + 8, &neg, 4);
      }
      for (int way = 0; way < (flipped.empty() ? 2 : 4); ++way) {
        const std::vector<uint8_t>& data = way < 2 ? file : flipped;
        const auto* info = reinterpret_cast<const BITMAPINFO*>(data.data() + 14);
        gdi_test::Canvas c(w, h);
        c.Fill(0x00FFFFFF);
        const int rows = way % 2 == 0
                             ? SetDIBitsToDevice(c.dc, 0, 0, w, h, 0, 0, 0, h, data.data() + off,
                                                 info, DIB_RGB_COLORS)
                             : StretchDIBits(c.dc, 0, 0, w, h, 0, 0, w, h, data.data() + off, info,
                                             DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(rows, h) << "way " << way;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const uint8_t* p = peer.data() + (y * w + x) * 4;
            const uint32_t want = static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
            EXPECT_EQ(c.At(x, y) & 0xFFFFFF, want) << "way " << way << " at " << x << "," << y;
          }
      }
    }
  }
  std::system(("rm -rf " + base).c_str());
}

}  // namespace

}  // namespace gdi_bmp_peer_test

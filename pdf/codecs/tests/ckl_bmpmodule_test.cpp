#include "pdf/codecs/ckl_bmpmodule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/kl_progressive_imp.h"
#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/image_file_test_tools.h"

namespace {

using image_test::Bytes;

// A client in the manner of the progressive image-file decoder,
// repositioning on request.
struct BmpClient : image_test::BlockFeeder<CKL_BmpModule, KL_BmpContext> {
  int width = 0, height = 0, components = 0, palette_count = 0;
  bool top_down = false;
  std::vector<uint32_t> palette;
  std::map<int, Bytes> rows;
  std::vector<int> order;
  int row_bytes = 0;

  static bool Reposition(void* client, KL_UINT32 position) {
    auto* self = static_cast<BmpClient*>(client);
    if (position > self->file.size()) return false;
    self->offset = position;
    self->buffer.clear();
    self->module.Input(self->context, nullptr, 0);
    self->Feed();
    return true;
  }
  static void Row(void* client, KL_INT32 row, const KL_BYTE* bytes) {
    auto* self = static_cast<BmpClient*>(client);
    self->rows[row] = Bytes(bytes, bytes + self->row_bytes);
    self->order.push_back(row);
  }

  // Answer of the last step: 1 finished, 0 error, 2 data ran out.
  int Decode(CKL_ImageAttributes* attrs = nullptr) {
    module.input_wanted_callback = Reposition;
    module.row_callback = Row;
    context = module.Start(this);
    if (!context) return -1;
    Feed();
    const KL_UINT32* entries = nullptr;
    int result;
    while ((result = module.ReadHeader(context, &width, &height, &top_down, &components,
                                       &palette_count, &entries, attrs)) == 2) {
      if (!Feed()) break;
    }
    if (result == 1) {
      palette.assign(entries, entries + palette_count);
      row_bytes = width * components;
      while ((result = module.LoadImage(context)) == 2) {
        if (!Feed()) break;
      }
    }
    module.Finish(context);
    context = nullptr;
    return result;
  }

  // Decoded rows as RGB.
  image_test::Rgba ToRgba() const {
    image_test::Rgba out;
    out.width = width;
    out.height = height;
    out.data.assign(static_cast<size_t>(width) * height * 4, 0);
    for (const auto& [y, row] : rows) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = out.data.data() + (static_cast<size_t>(y) * width + x) * 4;
        if (components == 1) {
          const uint32_t c = row[x] < palette.size() ? palette[row[x]] : 0;
          p[0] = c >> 16 & 0xFF;
          p[1] = c >> 8 & 0xFF;
          p[2] = c & 0xFF;
        } else {
          p[0] = row[x * components + 2];
          p[1] = row[x * components + 1];
          p[2] = row[x * components];
        }
        p[3] = 255;
      }
    }
    return out;
  }
};

void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8 & 0xFF;
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = v >> (8 * i) & 0xFF;
}
uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A file with a 40-byte header; extra (masks or palette) and then data.
Bytes MakeBmp(int32_t width, int32_t height, int bits, int compression, const Bytes& extra,
              const Bytes& data, uint32_t colours_used = 0) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, static_cast<uint32_t>(54 + extra.size()));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(bits));
  Put32(b, 30, static_cast<uint32_t>(compression));
  Put32(b, 46, colours_used);
  b.insert(b.end(), extra.begin(), extra.end());
  b.insert(b.end(), data.begin(), data.end());
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

// A later-version header (bit fields inside it) rewritten as a 40-byte
// header followed by the three masks.
Bytes ToInfoHeaderWithMasks(const Bytes& file) {
  const uint32_t info_size = Get32(file, 14);
  Bytes extra(12);
  for (int i = 0; i < 12; ++i) extra[i] = file[14 + 40 + i];
  const Bytes data(file.begin() + Get32(file, 10), file.end());
  return MakeBmp(static_cast<int32_t>(Get32(file, 18)), static_cast<int32_t>(Get32(file, 22)),
                 file[28], 3, extra, data);
  (void)info_size;
}

// A bottom-up 24-bit file turned top-down: negative height, rows reversed.
Bytes ToTopDown(const Bytes& file) {
  const int32_t width = static_cast<int32_t>(Get32(file, 18));
  const int32_t height = static_cast<int32_t>(Get32(file, 22));
  const size_t row = (width * 24 + 31) / 32 * 4;
  const size_t start = Get32(file, 10);
  Bytes out = file;
  Put32(out, 22, static_cast<uint32_t>(-height));
  for (int32_t y = 0; y < height; ++y) {
    std::copy(file.begin() + start + y * row, file.begin() + start + (y + 1) * row,
              out.begin() + start + (height - 1 - y) * row);
  }
  return out;
}

// RLE4 of a 4-bit image given as one index per pixel, rows bottom-up:
// encoded runs where pixels repeat, absolute runs elsewhere.
Bytes EncodeRle4(const std::vector<Bytes>& rows_bottom_up) {
  Bytes out;
  for (const Bytes& row : rows_bottom_up) {
    size_t x = 0;
    while (x < row.size()) {
      size_t run = 1;
      while (x + run < row.size() && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 3 || row.size() - x < 3) {
        out.push_back(static_cast<uint8_t>(run));
        out.push_back(static_cast<uint8_t>(row[x] << 4 | row[x]));
        x += run;
      } else {
        size_t n = std::min<size_t>(row.size() - x, 20);
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; i += 2) {
          out.push_back(static_cast<uint8_t>(row[x + i] << 4 | (i + 1 < n ? row[x + i + 1] : 0)));
        }
        if (((n + 1) / 2) & 1) out.push_back(0);
        x += n;
      }
    }
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

Bytes Rle4Fixture() {
  const int width = 13, height = 6;
  std::vector<Bytes> rows;
  for (int y = 0; y < height; ++y) {
    Bytes row;
    for (int x = 0; x < width; ++x)
      row.push_back(static_cast<uint8_t>(x < 5 ? y : (x * y + x) % 16));
    rows.push_back(row);
  }
  Bytes palette;
  for (int i = 0; i < 16; ++i) {
    palette.insert(palette.end(), {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 9),
                                   static_cast<uint8_t>(i * 5), 0});
  }
  return MakeBmp(width, height, 4, 2, palette, EncodeRle4(rows));
}

void ExpectSameRows(const BmpClient& a, const BmpClient& b, const std::string& what) {
  EXPECT_EQ(a.rows, b.rows) << what;
  EXPECT_EQ(a.order, b.order) << what;
}

TEST(BmpModuleTest, FilesOfEveryVariantDecodeToImageMagicksPixels) {
  for (const char* tool : {"convert", "ppmtobmp"}) {
    if (!image_test::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
  }
  bilevel_tiff::ScopedTempDir dir;
  const std::string d = dir.path() + "/";
  struct Case {
    std::string name;
    std::string command;  // makes d + name + ".bmp" (may be empty: made below)
    int colours;
  };
  std::vector<Case> cases;
  for (const char* format : {"windows", "os2"}) {
    for (int bpp : {1, 4, 8, 24}) {
      const int colours = bpp == 24 ? 0 : 1 << bpp;
      const std::string name = std::string(format) + std::to_string(bpp);
      cases.push_back({name,
                       "ppmtobmp -" + std::string(format) + " -bpp " + std::to_string(bpp) + " " +
                           d + name + ".ppm > " + d + name + ".bmp",
                       colours});
    }
  }
  cases.push_back({"rle8", "convert " + d + "rle8.ppm -compress RLE BMP3:" + d + "rle8.bmp", 200});
  cases.push_back(
      {"rgb565", "convert " + d + "rgb565.ppm -define bmp:subtype=RGB565 " + d + "v5.bmp", 0});
  cases.push_back(
      {"rgb555", "convert " + d + "rgb555.ppm -define bmp:subtype=RGB555 " + d + "v5.bmp", 0});
  cases.push_back({"argb32", "convert " + d + "argb32.ppm -alpha on " + d + "v5.bmp", 0});
  cases.push_back({"topdown", "convert " + d + "topdown.ppm BMP3:" + d + "plain.bmp", 0});
  cases.push_back({"rle4", "", 0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = d + c.name + ".bmp";
    ASSERT_TRUE(
        image_test::WriteFile(d + c.name + ".ppm", image_test::MakePpm(23, 9, c.colours, 7)));
    if (!c.command.empty()) {
      ASSERT_TRUE(image_test::Run(c.command)) << c.command;
    }
    if (c.name == "rgb565" || c.name == "rgb555" || c.name == "argb32") {
      ASSERT_TRUE(
          image_test::WriteFile(path, ToInfoHeaderWithMasks(image_test::ReadFile(d + "v5.bmp"))));
    } else if (c.name == "topdown") {
      ASSERT_TRUE(image_test::WriteFile(path, ToTopDown(image_test::ReadFile(d + "plain.bmp"))));
    } else if (c.name == "rle4") {
      ASSERT_TRUE(image_test::WriteFile(path, Rle4Fixture()));
    }
    const Bytes file = image_test::ReadFile(path);
    auto expected = image_test::ConvertToRgba(path);
    ASSERT_TRUE(expected);

    BmpClient whole;
    whole.file = file;
    whole.first_block = whole.block = file.size();
    ASSERT_EQ(whole.Decode(), 1) << whole.module.GetLastError();
    EXPECT_EQ(whole.top_down, c.name == "topdown");
    image_test::Rgba got = whole.ToRgba();
    ASSERT_EQ(got.width, expected->width);
    ASSERT_EQ(got.height, expected->height);
    // 16-bit fields become bytes by shifting (the low bits stay 0), where
    // ImageMagick scales them: only the field's own bits are compared.
    uint8_t mask[3] = {0xFF, 0xFF, 0xFF};
    if (c.name == "rgb565") mask[0] = mask[1] = mask[2] = 0xF8, mask[1] = 0xFC;
    if (c.name == "rgb555") mask[0] = mask[1] = mask[2] = 0xF8;
    for (size_t i = 0; i < got.data.size(); i += 4) {
      for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(got.data[i + k], expected->data[i + k] & mask[k]) << "pixel " << i / 4;
      }
    }

    BmpClient bytewise;
    bytewise.file = file;
    bytewise.first_block = bytewise.block = 1;
    ASSERT_EQ(bytewise.Decode(), 1);
    ExpectSameRows(whole, bytewise, "one byte at a time");
    // Blocks split at every position of the headers and palette.
    for (size_t split = 1; split < 14 + 40 + 64 && split < file.size(); ++split) {
      BmpClient parts;
      parts.file = file;
      parts.first_block = split;
      parts.block = 4096;
      ASSERT_EQ(parts.Decode(), 1) << split;
      ExpectSameRows(whole, parts, "split at " + std::to_string(split));
    }
  }
}

TEST(BmpModuleTest, RowsArriveBottomUpOrTopDownWithAttributes) {
  Bytes data(4 * 3, 0);
  for (int i = 0; i < 12; ++i) data[i] = static_cast<uint8_t>(i * 20);
  for (int32_t height : {3, -3}) {
    Bytes file = MakeBmp(1, height, 24, 0, {}, data);
    Put32(file, 38, 3780);
    Put32(file, 42, 2835);
    BmpClient client;
    client.file = file;
    client.first_block = client.block = file.size();
    CKL_ImageAttributes attrs;
    ASSERT_EQ(client.Decode(&attrs), 1);
    EXPECT_EQ(client.order, height > 0 ? std::vector<int>({2, 1, 0}) : std::vector<int>({0, 1, 2}));
    EXPECT_EQ(attrs.resolution_unit, 3);
    EXPECT_EQ(attrs.x_resolution, 3780);
    EXPECT_EQ(attrs.y_resolution, 2835);
    EXPECT_EQ(attrs.bmp_compression, 0);
  }
}

TEST(BmpModuleTest, CorruptAndUnsupportedFilesAreRefusedWithTheirTexts) {
  const Bytes palette256(256 * 4, 0);
  auto masks = [](uint32_t r, uint32_t g, uint32_t b) {
    Bytes m(12);
    Put32(m, 0, r);
    Put32(m, 4, g);
    Put32(m, 8, b);
    return m;
  };
  Bytes not_bmp = MakeBmp(2, 2, 24, 0, {}, Bytes(16, 0));
  not_bmp[1] = 'A';
  Bytes v4_bitfields = MakeBmp(2, 2, 16, 3, {}, Bytes(16, 0));
  Put32(v4_bitfields, 14, 108);
  v4_bitfields.insert(v4_bitfields.begin() + 54, 68, 0);
  Bytes short_header = MakeBmp(2, 2, 24, 0, {}, Bytes(16, 0));
  Put32(short_header, 14, 20);
  // RLE8: a delta to row 9 of a 3-row image.
  const Bytes delta_past_end = {0, 2, 1, 9, 0, 1};
  struct Case {
    const char* name;
    Bytes file;
    const char* error;
  } cases[] = {
      {"signature BA", not_bmp, "Not A Bmp Image"},
      {"version 4 header with bit fields", v4_bitfields, "Unsupported Bmp File"},
      {"header size 20", short_header, "Unsupported Bmp File"},
      {"300 colours in 8 bits", MakeBmp(2, 2, 8, 0, palette256, Bytes(8, 0), 300),
       "The Bmp File Is Corrupt"},
      {"bit count 7", MakeBmp(2, 2, 7, 0, {}, Bytes(8, 0)), "The Bmp File Is Corrupt"},
      {"width 0", MakeBmp(0, 2, 24, 0, {}, {}), "The Bmp File Is Corrupt"},
      {"compression 4", MakeBmp(2, 2, 24, 4, {}, Bytes(16, 0)), "The Bmp File Is Corrupt"},
      {"bit fields at 24 bits", MakeBmp(2, 2, 24, 3, masks(0xFF0000, 0xFF00, 0xFF), Bytes(16, 0)),
       "The Bmp File Is Corrupt"},
      {"overlapping masks", MakeBmp(2, 2, 16, 3, masks(0x7C00, 0x03F0, 0x001F), Bytes(8, 0)),
       "The Bitfield Bmp File Is Corrupt"},
      // A 10-bit field would need a negative shift to become a byte.
      {"16-bit field of 10 bits", MakeBmp(2, 2, 16, 3, masks(0xF000, 0x0C00, 0x03FF), Bytes(8, 0)),
       "The Bitfield Bmp File Is Corrupt"},
      // Row bytes of 3 x 2^30 would wrap in 32 bits.
      {"width 0x40000000", MakeBmp(0x40000000, 1, 24, 0, {}, Bytes(16, 0)),
       "The Bmp File Is Corrupt"},
      {"more pixels than a bitmap holds", MakeBmp(0x8000, 0x8000, 24, 0, {}, Bytes(16, 0)),
       "The Bmp File Is Corrupt"},
      {"most negative height", MakeBmp(2, INT32_MIN, 24, 0, {}, Bytes(16, 0)),
       "The Bmp File Is Corrupt"},
      {"RLE8 delta past the last row", MakeBmp(4, 3, 8, 1, palette256, delta_past_end),
       "The Bmp File Is Corrupt Or Not Supported"},
      {"RLE8 run past the row", MakeBmp(4, 3, 8, 1, palette256, {9, 1, 0, 1}),
       "The Bmp File Is Corrupt"},
      {"pixel data offset past the end",
       [] {
         Bytes f = MakeBmp(2, 2, 24, 0, {}, Bytes(16, 0));
         Put32(f, 10, 5000);
         return f;
       }(),
       "The Bmp File Is Corrupt, Unexpected Stream Offset"},
  };
  for (const Case& c : cases) {
    BmpClient client;
    client.file = c.file;
    client.first_block = client.block = c.file.size();
    EXPECT_EQ(client.Decode(), 0) << c.name;
    EXPECT_STREQ(client.module.GetLastError(), c.error) << c.name;
  }
}

TEST(BmpModuleTest, RunLengthEndsAndPaletteRules) {
  const Bytes palette256(256 * 4, 0);
  // End of bitmap after three full rows of ten: the fourth row is delivered
  // as far as decoded, the rest never.
  Bytes rle = {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 2, 9, 0, 1};
  BmpClient client;
  client.file = MakeBmp(4, 10, 8, 1, palette256, rle);
  client.first_block = client.block = client.file.size();
  ASSERT_EQ(client.Decode(), 1);
  EXPECT_EQ(client.order, std::vector<int>({9, 8, 7, 6}));
  EXPECT_EQ(client.rows[6], Bytes({9, 9, 0, 0}));
  EXPECT_EQ(client.palette_count, 256);

  // A delta moves right and down: the rows it passes are delivered blank.
  BmpClient delta;
  delta.file = MakeBmp(4, 4, 8, 1, palette256, {1, 5, 0, 2, 2, 2, 1, 7, 0, 1});
  delta.first_block = delta.block = 1;
  ASSERT_EQ(delta.Decode(), 1);
  EXPECT_EQ(delta.order, std::vector<int>({3, 2, 1}));
  EXPECT_EQ(delta.rows[3], Bytes({5, 0, 0, 0}));
  EXPECT_EQ(delta.rows[2], Bytes({0, 0, 0, 0}));
  EXPECT_EQ(delta.rows[1], Bytes({0, 0, 0, 7}));

  // A pixel data offset inside the palette is moved to the palette's end.
  Bytes pixels = {1, 0, 0, 0};
  Bytes pal(8, 0);
  pal[4] = 0xFF;
  Bytes inside = MakeBmp(1, 1, 8, 0, pal, pixels, 2);
  Put32(inside, 10, 56);
  BmpClient moved;
  moved.file = inside;
  moved.first_block = moved.block = inside.size();
  ASSERT_EQ(moved.Decode(), 1);
  EXPECT_EQ(moved.rows[0], Bytes({1}));
  EXPECT_EQ(moved.palette, std::vector<uint32_t>({0, 0xFF}));
}

TEST(BmpModuleTest, HeaderCutShortAsksForMoreAndErrorsAreCut) {
  Bytes file = MakeBmp(2, 2, 24, 0, {}, Bytes(16, 0));
  CKL_BmpModule module;
  KL_BmpContext* context = module.Start(nullptr);
  ASSERT_TRUE(context);
  module.Input(context, file.data(), 30);
  KL_INT32 w, h, comps, count;
  bool top_down;
  const KL_UINT32* palette;
  EXPECT_EQ(module.ReadHeader(context, &w, &h, &top_down, &comps, &count, &palette, nullptr), 2);
  EXPECT_EQ(module.GetAvailInput(context, nullptr), 30u);
  module.Input(context, file.data(), static_cast<KL_UINT32>(file.size()));
  EXPECT_EQ(module.ReadHeader(context, &w, &h, &top_down, &comps, &count, &palette, nullptr), 1);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(comps, 3);
  module.Finish(context);
  module.Finish(nullptr);

  // After a fatal error the engine is not run again: every step answers 0.
  file[0] = 'X';
  context = module.Start(nullptr);
  module.Input(context, file.data(), static_cast<KL_UINT32>(file.size()));
  EXPECT_EQ(module.ReadHeader(context, &w, &h, &top_down, &comps, &count, &palette, nullptr), 0);
  file[0] = 'B';
  module.Input(context, file.data(), static_cast<KL_UINT32>(file.size()));
  EXPECT_EQ(module.ReadHeader(context, &w, &h, &top_down, &comps, &count, &palette, nullptr), 0);
  EXPECT_EQ(module.LoadImage(context), 0);
  module.Finish(context);

  char buffer[256];
  KL_CodecCopyError(buffer, std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
}

}  // namespace

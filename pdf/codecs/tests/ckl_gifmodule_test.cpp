#include "pdf/codecs/ckl_gifmodule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/codecs/ckl_giflzwdecoder.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/image_file_test_tools.h"

namespace {

using image_test::Bytes;

struct GifFrameSeen {
  KL_RECT rect;
  std::vector<uint8_t> palette;
  int transparent = 0;
  int interlace = 0;
  int delay = 0;
  int disposal = 0;
  std::map<int, Bytes> rows;
  std::vector<int> order;
};

// A client in the manner of the progressive image-file decoder (blocks
// carried over with the unread bytes, repositioning for each frame).
struct GifClient : image_test::BlockFeeder<CKL_GifModule, KL_GifContext> {
  int width = 0, height = 0, palette_count = 0, background = 0, frame_count = 0;
  std::vector<uint8_t> palette;
  std::vector<GifFrameSeen> frames;
  int current = -1;

  static void Position(void* client, KL_UINT32* position) {
    auto* self = static_cast<GifClient*>(client);
    *position =
        static_cast<KL_UINT32>(self->offset - self->module.GetAvailInput(self->context, nullptr));
  }
  static KL_BYTE* PaletteBuffer(void*, KL_INT32, KL_INT32 size) {
    return static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(size)));
  }
  static bool Record(void* client, KL_UINT32 position, const KL_RECT& rect, KL_INT32 count,
                     const KL_BYTE* pal, KL_INT32 delay, KL_INT32, KL_INT32 transparent,
                     KL_INT32 disposal, KL_INT32 interlace) {
    auto* self = static_cast<GifClient*>(client);
    GifFrameSeen& f = self->frames[self->current];
    f.rect = rect;
    f.palette.assign(pal, pal + count * 3);
    f.transparent = transparent;
    f.interlace = interlace;
    f.delay = delay;
    f.disposal = disposal;
    if (position > self->file.size()) return false;
    self->offset = position;
    self->module.Input(self->context, nullptr, 0);
    self->Feed();
    return true;
  }
  static void Row(void* client, KL_INT32 row, const KL_BYTE* bytes) {
    auto* self = static_cast<GifClient*>(client);
    GifFrameSeen& f = self->frames[self->current];
    f.rows[row] = Bytes(bytes, bytes + (f.rect.right - f.rect.left));
    f.order.push_back(row);
  }

  // 1 when every frame decoded; else the failing answer.
  int Decode(std::vector<std::unique_ptr<CKL_ImageAttributes>>* attrs = nullptr) {
    module.input_position_callback = Position;
    module.palette_buffer_callback = PaletteBuffer;
    module.frame_record_callback = Record;
    module.row_callback = Row;
    context = module.Start(this);
    Feed();
    const KL_BYTE* global = nullptr;
    int result;
    while ((result = module.ReadHeader(context, &width, &height, &palette_count, &global,
                                       &background)) == 2) {
      if (!Feed()) break;
    }
    if (result == 1) {
      palette.assign(global, global + palette_count * 3);
      while ((result = module.LoadFrameInfo(context, &frame_count)) == 2) {
        if (!Feed()) break;
      }
    }
    if (result == 1) {
      frames.resize(frame_count);
      if (attrs) {
        for (int i = 0; i < frame_count; ++i)
          attrs->push_back(std::make_unique<CKL_ImageAttributes>());
      }
      for (current = 0; current < frame_count && result == 1; ++current) {
        while ((result = module.LoadFrame(context, current,
                                          attrs ? (*attrs)[current].get() : nullptr)) == 2) {
          if (!Feed()) break;
        }
      }
    }
    module.Finish(context);
    context = nullptr;
    return result;
  }
};

// LZW codes of literal pixels only, with the code width the decoder uses;
// clear_every codes a Clear is sent (0: only at the start).
Bytes EncodeLzw(const Bytes& pixels, int min_code_size, int clear_every = 0) {
  Bytes out;
  uint32_t acc = 0;
  int bits = 0;
  int width = min_code_size + 1;
  const int clear = 1 << min_code_size;
  int next = clear + 2;
  bool first = true;
  auto put = [&](int code) {
    acc |= static_cast<uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      out.push_back(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  put(clear);
  int since_clear = 0;
  for (uint8_t p : pixels) {
    if (clear_every && since_clear == clear_every) {
      put(clear);
      width = min_code_size + 1;
      next = clear + 2;
      first = true;
      since_clear = 0;
    }
    put(p);
    ++since_clear;
    if (!first && next < 4096) {
      ++next;
      if (next == (1 << width) && next < 4096) ++width;
    }
    first = false;
  }
  put(clear + 1);
  if (bits) out.push_back(acc & 0xFF);
  return out;
}

Bytes SubBlocks(const Bytes& data) {
  Bytes out;
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  out.push_back(0);
  return out;
}

struct GifBuilder {
  Bytes bytes;
  GifBuilder(int width, int height, const char* signature = "GIF89a") {
    bytes.assign(signature, signature + 6);
    bytes.insert(bytes.end(),
                 {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                  static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 0x81, 0, 0});
    bytes.insert(bytes.end(), {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255});
  }
  GifBuilder& Comment(const Bytes& text) {
    bytes.insert(bytes.end(), {0x21, 0xFE});
    Bytes blocks = SubBlocks(text);
    bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    return *this;
  }
  GifBuilder& Control(int flags, int delay, int transparent) {
    bytes.insert(bytes.end(),
                 {0x21, 0xF9, 4, static_cast<uint8_t>(flags), static_cast<uint8_t>(delay),
                  static_cast<uint8_t>(delay >> 8), static_cast<uint8_t>(transparent), 0});
    return *this;
  }
  GifBuilder& Frame(int left, int top, int width, int height, bool interlace, const Bytes& lzw,
                    int min_code_size = 2) {
    bytes.insert(bytes.end(),
                 {0x2C, static_cast<uint8_t>(left), static_cast<uint8_t>(left >> 8),
                  static_cast<uint8_t>(top), static_cast<uint8_t>(top >> 8),
                  static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                  static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8),
                  static_cast<uint8_t>(interlace ? 0x40 : 0), static_cast<uint8_t>(min_code_size)});
    Bytes blocks = SubBlocks(lzw);
    bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    return *this;
  }
  Bytes End() {
    Bytes out = bytes;
    out.push_back(0x3B);
    return out;
  }
};

Bytes Pixels(int count, int modulo) {
  Bytes p;
  for (int i = 0; i < count; ++i) p.push_back(static_cast<uint8_t>((i * 7 + i / 5) % modulo));
  return p;
}

GifClient DecodeWhole(const Bytes& file, int* result) {
  GifClient client;
  client.file = file;
  client.first_block = client.block = file.size();
  *result = client.Decode();
  return client;
}

TEST(GifModuleTest, FilesDecodeToImageMagicksPixelsFrameByFrame) {
  for (const char* tool : {"convert", "pamtogif"}) {
    if (!image_test::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
  }
  bilevel_tiff::ScopedTempDir dir;
  const std::string d = dir.path() + "/";
  ASSERT_TRUE(image_test::WriteFile(d + "a.ppm", image_test::MakePpm(37, 21, 64, 3)));
  ASSERT_TRUE(image_test::WriteFile(d + "b.ppm", image_test::MakePpm(37, 21, 16, 9)));
  ASSERT_TRUE(image_test::WriteFile(d + "c.ppm", image_test::MakePpm(37, 21, 200, 5)));
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"plain", "convert " + d + "a.ppm " + d + "plain.gif"},
      {"interlaced", "convert " + d + "c.ppm -interlace GIF " + d + "interlaced.gif"},
      {"transparent", "convert " + d + "b.ppm -transparent '" +
                          [&] {
                            // The colour of the first pixel becomes transparent.
                            const Bytes ppm = image_test::ReadFile(d + "b.ppm");
                            const size_t at = ppm.size() - 37 * 21 * 3;
                            char hex[16];
                            std::snprintf(hex, sizeof(hex), "#%02X%02X%02X", ppm[at], ppm[at + 1],
                                          ppm[at + 2]);
                            return std::string(hex);
                          }() +
                          "' " + d + "transparent.gif"},
      {"animated", "convert -delay 7 " + d + "a.ppm " + d + "b.ppm \\( " + d +
                       "c.ppm -crop 20x11+3+4 \\) " + d + "animated.gif"},
      {"pamtogif", "pamtogif " + d + "b.ppm > " + d + "pamtogif.gif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(image_test::Run(c.command)) << c.command;
    const std::string path = d + c.name + ".gif";
    const Bytes file = image_test::ReadFile(path);
    int result = 0;
    GifClient whole = DecodeWhole(file, &result);
    ASSERT_EQ(result, 1) << whole.module.GetLastError();
    ASSERT_GE(whole.frame_count, 1);
    if (std::string(c.name) == "animated") {
      EXPECT_EQ(whole.frame_count, 3);
      // Later frames carry colour tables of their own; the last one is
      // placed inside the screen.
      EXPECT_FALSE(whole.frames[1].palette.empty());
      EXPECT_EQ(whole.frames[2].rect.left, 3);
      EXPECT_EQ(whole.frames[2].rect.top, 4);
    }
    for (int i = 0; i < whole.frame_count; ++i) {
      const GifFrameSeen& f = whole.frames[i];
      auto expected = image_test::ConvertToRgba(path + "[" + std::to_string(i) + "]");
      ASSERT_TRUE(expected);
      ASSERT_EQ(expected->width, f.rect.right - f.rect.left);
      ASSERT_EQ(expected->height, f.rect.bottom - f.rect.top);
      const std::vector<uint8_t>& pal = f.palette.empty() ? whole.palette : f.palette;
      for (int y = 0; y < expected->height; ++y) {
        ASSERT_TRUE(f.rows.count(y)) << "row " << y;
        for (int x = 0; x < expected->width; ++x) {
          const uint8_t index = f.rows.at(y)[x];
          const uint8_t* e = expected->Pixel(x, y);
          if (e[3] == 0) {
            ASSERT_EQ(index, f.transparent) << x << "," << y;
            continue;
          }
          ASSERT_LT(index * 3u + 2, pal.size());
          ASSERT_EQ(pal[index * 3], e[0]) << i << ": " << x << "," << y;
          ASSERT_EQ(pal[index * 3 + 1], e[1]) << i << ": " << x << "," << y;
          ASSERT_EQ(pal[index * 3 + 2], e[2]) << i << ": " << x << "," << y;
        }
      }
    }

    GifClient bytewise;
    bytewise.file = file;
    bytewise.first_block = bytewise.block = 1;
    ASSERT_EQ(bytewise.Decode(), 1);
    for (int i = 0; i < whole.frame_count; ++i) {
      EXPECT_EQ(bytewise.frames[i].rows, whole.frames[i].rows) << i;
      EXPECT_EQ(bytewise.frames[i].order, whole.frames[i].order) << i;
    }
    for (size_t split = 1; split < 13 + 3 * 256 + 30 && split < file.size(); ++split) {
      GifClient parts;
      parts.file = file;
      parts.first_block = split;
      parts.block = 4096;
      ASSERT_EQ(parts.Decode(), 1) << split;
      for (int i = 0; i < whole.frame_count; ++i) {
        ASSERT_EQ(parts.frames[i].rows, whole.frames[i].rows) << split;
      }
    }
  }
}

TEST(GifModuleTest, SignaturesScreenAndInterlaceOrder) {
  const Bytes lzw = EncodeLzw(Pixels(100, 4), 2);
  for (const char* sig : {"GIF87a", "GIF89a", "GIF8xa", "GIF90a"}) {
    int result = 0;
    GifClient c =
        DecodeWhole(GifBuilder(10, 10, sig).Frame(0, 0, 10, 10, false, lzw).End(), &result);
    if (std::string(sig) == "GIF90a") {
      EXPECT_EQ(result, 0);
      EXPECT_STREQ(c.module.GetLastError(), "Not A Gif Image");
    } else {
      EXPECT_EQ(result, 1) << sig;
    }
  }
  int result = 0;
  GifClient outside =
      DecodeWhole(GifBuilder(100, 20).Frame(95, 0, 10, 10, false, lzw).End(), &result);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(outside.module.GetLastError(), "Image Data Out Of LSD, The File May Be Corrupt");

  GifClient tall = DecodeWhole(GifBuilder(10, 10).Frame(0, 0, 10, 10, true, lzw).End(), &result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tall.frames[0].order, std::vector<int>({0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
  const Bytes hundred = Pixels(100, 4);
  EXPECT_EQ(tall.frames[0].rows[8], Bytes(hundred.begin() + 80, hundred.begin() + 90));
  GifClient low = DecodeWhole(
      GifBuilder(10, 3).Frame(0, 0, 10, 3, true, EncodeLzw(Pixels(30, 4), 2)).End(), &result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(low.frames[0].order, std::vector<int>({0, 2, 1}));
}

TEST(GifModuleTest, GraphicControlAndCommentsReachTheFrames) {
  const Bytes lzw = EncodeLzw(Pixels(16, 4), 2);
  const std::string time = "2024:01:02 03:04:05";
  const std::string comment = std::string(
                                  "\x05"
                                  "Alice\x14") +
                              time + '\0';
  const Bytes author_time(comment.begin(), comment.end());
  const Bytes file = GifBuilder(4, 4)
                         .Comment({'f', 'i', 'r', 's', 't'})
                         .Comment(author_time)
                         .Control(0x09, 30, 2)
                         .Frame(0, 0, 4, 4, false, lzw)
                         .Frame(1, 1, 2, 2, false, EncodeLzw(Pixels(4, 4), 2))
                         .End();
  GifClient client;
  client.file = file;
  client.first_block = client.block = file.size();
  std::vector<std::unique_ptr<CKL_ImageAttributes>> attrs;
  ASSERT_EQ(client.Decode(&attrs), 1);
  EXPECT_EQ(client.frames[0].transparent, 2);
  EXPECT_EQ(client.frames[0].delay, 30);
  EXPECT_EQ(client.frames[0].disposal, 2);
  EXPECT_EQ(client.frames[1].transparent, -1);
  EXPECT_EQ(attrs[1]->frame_left, 1);
  EXPECT_EQ(attrs[1]->frame_top, 1);
  EXPECT_EQ(std::string(attrs[0]->author.operator const char*()), "Alice");
  EXPECT_EQ(std::string(attrs[0]->time, 19), time);

  struct Case {
    const char* name;
    Bytes comment;
    const char* author;  // null: untouched
    bool time;
  } cases[] = {
      {"21 bytes", Bytes(21, 3), nullptr, false},
      {"22 bytes, no author",
       [] {
         Bytes b(22, 0);
         b[1] = 20;
         b[2] = '2';
         return b;
       }(),
       "", true},
      // The author length says 200 but only 29 bytes follow: neither the
      // author nor a time text lies inside the comment.
      {"author length 200 in 30 bytes",
       [] {
         Bytes b(30, 'x');
         b[0] = 200;
         return b;
       }(),
       nullptr, false},
      {"author without time",
       [] {
         Bytes b(30, 'y');
         b[0] = 3;
         return b;
       }(),
       "yyy", false},
  };
  for (const Case& c : cases) {
    const Bytes f = GifBuilder(4, 4).Comment(c.comment).Frame(0, 0, 4, 4, false, lzw).End();
    GifClient g;
    g.file = f;
    g.first_block = g.block = f.size();
    std::vector<std::unique_ptr<CKL_ImageAttributes>> a;
    ASSERT_EQ(g.Decode(&a), 1) << c.name;
    if (c.author) {
      EXPECT_EQ(std::string(a[0]->author.operator const char*()), c.author) << c.name;
    } else {
      EXPECT_TRUE(a[0]->author.IsEmpty()) << c.name;
    }
    EXPECT_EQ(a[0]->time[0] != 0, c.time) << c.name;
  }
}

TEST(GifModuleTest, LzwTableFullAndCodesNamingNoString) {
  // 5000 literal codes without a Clear: the table fills at 4096 entries and
  // decoding goes on with 12-bit codes to the end.
  const Bytes many = Pixels(100 * 50, 4);
  int result = 0;
  GifClient full = DecodeWhole(
      GifBuilder(100, 50).Frame(0, 0, 100, 50, false, EncodeLzw(many, 2)).End(), &result);
  ASSERT_EQ(result, 1) << full.module.GetLastError();
  EXPECT_EQ(full.frames[0].rows[49], Bytes(many.end() - 100, many.end()));

  // Codes in 3 bits (minimum code size 2): Clear is 4, End 5, next free 6.
  // (code, width) pairs.
  auto pack = [](std::initializer_list<std::pair<int, int>> codes) {
    Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    for (auto [c, width] : codes) {
      acc |= static_cast<uint32_t>(c) << bits;
      bits += width;
      while (bits >= 8) {
        out.push_back(acc & 0xFF);
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits) out.push_back(acc & 0xFF);
    return out;
  };
  const struct {
    const char* name;
    Bytes codes;
  } bad[] = {
      // After a Clear the next free code names an empty entry.
      {"first code after Clear is the next free code", pack({{4, 3}, {6, 3}, {5, 3}})},
      // Entries 6 and 7 are added, the width grows to 4 bits, next free is 8.
      {"code two above the next free code",
       pack({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {10, 4}, {5, 4}})},
  };
  for (const auto& c : bad) {
    GifClient g = DecodeWhole(GifBuilder(4, 4).Frame(0, 0, 4, 4, false, c.codes).End(), &result);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_STREQ(g.module.GetLastError(), "Decode Image Data Error") << c.name;
  }

  char text[256] = {};
  CKL_GifLZWDecoder direct(text);
  ASSERT_TRUE(direct.Init(2));
  const Bytes codes = pack({{4, 3}, {6, 3}});
  direct.Input(codes.data(), static_cast<KL_UINT32>(codes.size()));
  KL_BYTE out[16];
  KL_UINT32 size = sizeof(out);
  EXPECT_EQ(direct.Decode(out, &size), CKL_GifLZWDecoder::kError);
  EXPECT_STREQ(text, "Decode Error, Out Of Range");
  EXPECT_FALSE(direct.Init(12));
}

}  // namespace

namespace {

// The data sub-blocks of data in pieces of `piece` bytes with a zero-length
// sub-block after every `zero_every` of them, then the terminator.
Bytes SubBlocksWithEmptyOnes(const Bytes& data, size_t piece, int zero_every) {
  Bytes out;
  int count = 0;
  for (size_t i = 0; i < data.size(); i += piece) {
    const size_t n = std::min(piece, data.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
    if (++count % zero_every == 0 && i + n < data.size()) out.push_back(0);
  }
  out.push_back(0);
  return out;
}

// Every split of the file into two input blocks, also when a frame's data is
// delivered again from its position, decodes like the whole file: the same
// answer, frames, rows and row order.
void ExpectEverySplitDecodesAlike(const Bytes& file, const std::string& name) {
  SCOPED_TRACE(name);
  int whole_result = 0;
  GifClient whole = DecodeWhole(file, &whole_result);
  for (size_t split = 1; split < file.size(); ++split) {
    GifClient parts;
    parts.file = file;
    parts.first_block = parts.block = file.size();
    parts.split = split;
    const int result = parts.Decode();
    ASSERT_EQ(result, whole_result) << "split at " << split << ": " << parts.module.GetLastError();
    ASSERT_EQ(parts.frame_count, whole.frame_count) << split;
    for (int i = 0; i < whole.frame_count && i < static_cast<int>(parts.frames.size()); ++i) {
      ASSERT_EQ(parts.frames[i].rows, whole.frames[i].rows) << split << " frame " << i;
      ASSERT_EQ(parts.frames[i].order, whole.frames[i].order) << split << " frame " << i;
    }
  }
}

TEST(GifModuleTest, EverySplitOfTheInputDecodesLikeTheWholeFile) {
  // Image data with zero-length sub-blocks between its sub-blocks, after a
  // comment, a plain-text and an application extension.
  const Bytes pixels = Pixels(12 * 9, 4);
  GifBuilder built(12, 9);
  built.Comment({'n', 'o', 't', 'e'});
  built.bytes.insert(built.bytes.end(), {0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 4, 4, 1, 0});
  const Bytes plain = SubBlocks({'h', 'i'});
  built.bytes.insert(built.bytes.end(), plain.begin(), plain.end());
  built.bytes.insert(built.bytes.end(), {0x21, 0xFF, 3, 'a', 'p', 'p', 0});
  built.bytes.insert(built.bytes.end(), {0x2C, 0, 0, 0, 0, 12, 0, 9, 0, 0, 2});
  const Bytes data = SubBlocksWithEmptyOnes(EncodeLzw(pixels, 2), 5, 2);
  built.bytes.insert(built.bytes.end(), data.begin(), data.end());
  const Bytes with_empty = built.End();
  int result = 0;
  GifClient whole = DecodeWhole(with_empty, &result);
  ASSERT_EQ(result, 1) << whole.module.GetLastError();
  ASSERT_EQ(whole.frames[0].rows[8], Bytes(pixels.end() - 12, pixels.end()));
  ExpectEverySplitDecodesAlike(with_empty, "zero-length sub-blocks");

  // A frame whose data starts with the terminator fails however it is split.
  GifBuilder empty_frame(4, 4);
  empty_frame.bytes.insert(empty_frame.bytes.end(), {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 0});
  ExpectEverySplitDecodesAlike(empty_frame.End(), "no data");

  int fixtures = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/image_file_seeds")) {
    if (entry.path().extension() != ".gif") continue;
    ExpectEverySplitDecodesAlike(image_test::ReadFile(entry.path().string()),
                                 entry.path().filename().string());
    ++fixtures;
  }
  EXPECT_GE(fixtures, 2);
}

}  // namespace

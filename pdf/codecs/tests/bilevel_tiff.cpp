#include "pdf/codecs/tests/bilevel_tiff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace bilevel_tiff {

namespace {

// A small fixed generator so that pictures are the same on every run.
struct Rng {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

Image Image::Blank(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.bits.assign(static_cast<size_t>(image.RowBytes()) * height, 0);
  return image;
}

Image MakeShapes(int width, int height, uint32_t seed) {
  Image image = Image::Blank(width, height);
  Rng rng{seed};
  for (int n = 0; n < 12; ++n) {
    int x0 = rng.Below(width), y0 = rng.Below(height);
    int x1 = x0 + rng.Below(width / 3 + 1), y1 = y0 + rng.Below(height / 3 + 1);
    for (int y = y0; y < std::min(y1, height); ++y)
      for (int x = x0; x < std::min(x1, width); ++x) image.SetBlack(x, y);
  }
  for (int n = 0; n < 8; ++n) {
    int cx = rng.Below(width), cy = rng.Below(height), r = 2 + rng.Below(height / 2 + 1);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= r * r && (dx * dx + dy * dy) * 4 >= r * r)
          image.bits[y * image.RowBytes() + x / 8] ^= 0x80 >> (x % 8);  // a ring
      }
  }
  for (int y = 0; y < height; ++y) image.SetBlack((y * 7) % width, y);  // a diagonal
  return image;
}

Image MakeNoise(int width, int height, uint32_t seed) {
  Image image = Image::Blank(width, height);
  Rng rng{seed};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (rng.Next() & 0x100) image.SetBlack(x, y);
  return image;
}

Image MakeRuns(int width, int height) {
  Image image = Image::Blank(width, height);
  for (int y = 0; y < height; ++y) {
    if (y == 0) continue;  // all white
    // Row 1 all black; then rows of short runs (every terminating code), of
    // make-up sized runs, and of runs around and beyond 2560.
    int x = 0;
    bool black = y % 2 == 0;  // odd rows start white, even rows start black
    for (int i = 0; x < width; ++i) {
      int run;
      if (y == 1)
        run = width;
      else if (y < height / 3)
        run = (y * 13 + i * 7) % 64 + (i % 5 == 0 ? 0 : 1);
      else if (y < 2 * height / 3)
        run = 64 * (1 + (y + i * 3) % 40) + (y * 5 + i) % 64;
      else
        run = 2495 + (y * 29 + i * 61) % 2800;
      if (black)
        for (int k = x; k < std::min(x + run, width); ++k) image.SetBlack(k, y);
      x += run;
      black = !black;
    }
  }
  return image;
}

bool WriteTiff(const std::string& path, int width, int height, int compression,
               const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {'I', 'I', 42, 0};
  const uint32_t strip_offset = 8;
  const uint32_t rational_offset = strip_offset + static_cast<uint32_t>(data.size());
  const uint32_t ifd_offset = rational_offset + 16;
  Put32(out, ifd_offset);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, 200);  // XResolution 200/1
  Put32(out, 1);
  Put32(out, 200);  // YResolution 200/1
  Put32(out, 1);
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  const Entry entries[] = {
      {256, 4, static_cast<uint32_t>(width)},
      {257, 4, static_cast<uint32_t>(height)},
      {258, 3, 1},                                   // BitsPerSample
      {259, 3, static_cast<uint32_t>(compression)},  // Compression
      {262, 3, 0},                                   // Photometric: min-is-white
      {266, 3, 1},                                   // FillOrder: MSB first
      {273, 4, strip_offset},                        // StripOffsets
      {277, 3, 1},                                   // SamplesPerPixel
      {278, 4, static_cast<uint32_t>(height)},       // RowsPerStrip
      {279, 4, static_cast<uint32_t>(data.size())},  // StripByteCounts
      {282, 5, rational_offset},                     // XResolution
      {283, 5, rational_offset + 8},                 // YResolution
      {296, 3, 2},                                   // ResolutionUnit: inch
  };
  Put16(out, static_cast<uint16_t>(std::size(entries)));
  for (const Entry& e : entries) {
    Put16(out, e.tag);
    Put16(out, e.type);
    Put32(out, 1);
    if (e.type == 3) {
      Put16(out, static_cast<uint16_t>(e.value));
      Put16(out, 0);
    } else {
      Put32(out, e.value);
    }
  }
  Put32(out, 0);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

bool WriteTiff(const std::string& path, const Image& image) {
  return WriteTiff(path, image.width, image.height, 1, image.bits);
}

std::optional<Tiff> ReadTiff(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 8) return std::nullopt;
  const bool big = in[0] == 'M';
  auto u16 = [&](size_t at) -> uint32_t {
    if (at + 2 > in.size()) return 0;
    return big ? (in[at] << 8 | in[at + 1]) : (in[at] | in[at + 1] << 8);
  };
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > in.size()) return 0;
    return big ? (u16(at) << 16 | u16(at + 2)) : (u16(at) | u16(at + 2) << 16);
  };
  // The values of an entry of type SHORT or LONG, inline or at its offset.
  auto values = [&](size_t entry) {
    uint32_t type = u16(entry + 2), count = u32(entry + 4);
    size_t unit = type == 3 ? 2 : 4;
    size_t at = unit * count <= 4 ? entry + 8 : u32(entry + 8);
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < count; ++i) v.push_back(unit == 2 ? u16(at + 2 * i) : u32(at + 4 * i));
    return v;
  };
  Tiff tiff;
  std::vector<uint32_t> offsets, counts;
  size_t ifd = u32(4);
  uint32_t n = u16(ifd);
  for (uint32_t i = 0; i < n; ++i) {
    size_t entry = ifd + 2 + 12 * i;
    std::vector<uint32_t> v = values(entry);
    if (v.empty()) continue;
    switch (u16(entry)) {
      case 256:
        tiff.width = static_cast<int>(v[0]);
        break;
      case 257:
        tiff.height = static_cast<int>(v[0]);
        break;
      case 259:
        tiff.compression = static_cast<int>(v[0]);
        break;
      case 262:
        tiff.photometric = static_cast<int>(v[0]);
        break;
      case 266:
        tiff.fill_order = static_cast<int>(v[0]);
        break;
      case 273:
        offsets = v;
        break;
      case 279:
        counts = v;
        break;
      case 292:
        tiff.t4_options = v[0];
        break;
    }
  }
  if (offsets.size() != counts.size()) return std::nullopt;
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] + static_cast<size_t>(counts[i]) > in.size()) return std::nullopt;
    tiff.data.insert(tiff.data.end(), in.begin() + offsets[i], in.begin() + offsets[i] + counts[i]);
  }
  if (tiff.fill_order == 2) {
    for (uint8_t& b : tiff.data) {
      uint8_t r = 0;
      for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1) << (7 - k);
      b = r;
    }
  }
  return tiff;
}

std::optional<Image> PixelsOf(const Tiff& tiff) {
  if (tiff.compression != 1) return std::nullopt;
  Image image = Image::Blank(tiff.width, tiff.height);
  if (tiff.data.size() < image.bits.size()) return std::nullopt;
  std::copy(tiff.data.begin(), tiff.data.begin() + image.bits.size(), image.bits.begin());
  const bool invert = tiff.photometric == 1;  // min-is-black
  for (int y = 0; y < image.height; ++y) {
    for (int i = 0; i < image.RowBytes(); ++i) {
      uint8_t& b = image.bits[y * image.RowBytes() + i];
      if (invert) b = ~b;
      int valid = std::min(8, image.width - i * 8);
      b &= static_cast<uint8_t>(0xFF00 >> valid);
    }
  }
  return image;
}

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool Run(const std::string& command) { return std::system((command + " 2>&1").c_str()) == 0; }

ScopedTempDir::ScopedTempDir() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("pagory_codecs_" + std::to_string(::getpid())) / name;
  std::filesystem::create_directories(dir);
  path_ = dir.string();
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path_).parent_path(), ignored);
}

Image FromDecoderRows(const std::vector<uint8_t>& rows, int width, int height, int pitch,
                      bool black_is_1) {
  Image image = Image::Blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool bit = rows[static_cast<size_t>(y) * pitch + x / 8] >> (7 - x % 8) & 1;
      if (bit == black_is_1) image.SetBlack(x, y);
    }
  return image;
}

}  // namespace bilevel_tiff

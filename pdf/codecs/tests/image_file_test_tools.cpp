#include "pdf/codecs/tests/image_file_test_tools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace image_test {

bool Run(const std::string& command) {
  return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

namespace {

std::optional<std::string> Capture(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

}  // namespace

std::optional<Rgba> ConvertToRgba(const std::string& path) {
  auto size = Capture("convert '" + path + "' -format '%w %h\\n' info: 2>/dev/null");
  if (!size) return std::nullopt;
  Rgba rgba;
  if (std::sscanf(size->c_str(), "%d %d", &rgba.width, &rgba.height) != 2) return std::nullopt;
  auto pixels = Capture("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
  if (!pixels || pixels->size() != static_cast<size_t>(rgba.width) * rgba.height * 4) {
    return std::nullopt;
  }
  rgba.data.assign(pixels->begin(), pixels->end());
  return rgba;
}

Bytes MakeBmp24(int width, int height,
                const std::function<void(int x, int y, uint8_t* bgr)>& pixel) {
  const int stride = (width * 3 + 3) / 4 * 4;
  Bytes b(54 + static_cast<size_t>(stride) * height, 0);
  auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = b.data() + 54 + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) pixel(x, y, row + x * 3);
  }
  return b;
}

Bytes MakePpm(int width, int height, int colours, uint32_t seed) {
  std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  Bytes out(header.begin(), header.end());
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t r = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      uint8_t g = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      uint8_t b = static_cast<uint8_t>((x / 3 + y / 2) % 2 ? 200 : 40);
      if ((x + y) % 7 == 0) b = static_cast<uint8_t>(next());
      if (colours > 0) {
        // Snap to a palette of `colours` entries drawn from the seed.
        const uint32_t index = (r / 16 * 7 + g / 16 * 3 + b / 64 + (x * y) % 5) % colours;
        const uint32_t c = (index + 1) * 2654435761u ^ seed;
        r = static_cast<uint8_t>(c >> 24);
        g = static_cast<uint8_t>(c >> 16);
        b = static_cast<uint8_t>(index * 255 / (colours - 1));
      }
      out.push_back(r);
      out.push_back(g);
      out.push_back(b);
    }
  }
  return out;
}

}  // namespace image_test

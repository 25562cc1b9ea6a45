#include "pdf/codecs/tests/jpeg_test_images.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "pdf/codecs/tests/bilevel_tiff.h"

namespace jpeg_test {

Pixels MakePicture(int width, int height, uint32_t seed) {
  Pixels p{width, height, 3, Bytes(static_cast<size_t>(width) * height * 3)};
  uint32_t state = seed | 1;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* px = p.data.data() + (static_cast<size_t>(y) * width + x) * 3;
      const bool box = (x / 11 + y / 7) % 3 == 0;
      const int noise = static_cast<int>(next() % 17) - 8;
      px[0] = static_cast<uint8_t>(std::clamp(x * 255 / std::max(width - 1, 1) + noise, 0, 255));
      px[1] = static_cast<uint8_t>(std::clamp(y * 255 / std::max(height - 1, 1) - noise, 0, 255));
      px[2] = box ? 230 : static_cast<uint8_t>((x * y) % 97);
    }
  }
  return p;
}

bool WritePnm(const std::string& path, const Pixels& pixels) {
  std::string header = (pixels.components == 1 ? "P5\n" : "P6\n") + std::to_string(pixels.width) +
                       " " + std::to_string(pixels.height) + "\n255\n";
  Bytes file(header.begin(), header.end());
  file.insert(file.end(), pixels.data.begin(), pixels.data.end());
  return WriteFile(path, file);
}

std::optional<Pixels> ReadPnm(const std::string& path) {
  Bytes file = ReadFile(path);
  size_t pos = 0;
  auto skip_space = [&] {
    while (pos < file.size() && std::isspace(file[pos])) ++pos;
  };
  auto number = [&] {
    skip_space();
    int value = 0;
    while (pos < file.size() && std::isdigit(file[pos])) value = value * 10 + (file[pos++] - '0');
    return value;
  };
  if (file.size() < 2 || file[0] != 'P' || (file[1] != '5' && file[1] != '6')) return std::nullopt;
  pos = 2;
  Pixels p;
  p.components = file[1] == '5' ? 1 : 3;
  p.width = number();
  p.height = number();
  if (number() != 255) return std::nullopt;
  ++pos;  // the one whitespace byte before the samples
  const size_t size = static_cast<size_t>(p.width) * p.height * p.components;
  if (file.size() < pos + size) return std::nullopt;
  p.data.assign(file.begin() + static_cast<std::ptrdiff_t>(pos),
                file.begin() + static_cast<std::ptrdiff_t>(pos + size));
  return p;
}

Bytes ConvertToJpeg(const std::string& dir, const Pixels& picture, const std::string& args) {
  const std::string in = dir + "/picture.ppm", out = dir + "/converted.jpg";
  if (!WritePnm(in, picture)) return {};
  if (!bilevel_tiff::Run("convert " + in + " " + args + " " + out)) return {};
  Bytes jpeg = ReadFile(out);
  std::remove(out.c_str());
  return jpeg;
}

std::optional<Pixels> Djpeg(const std::string& dir, const Bytes& jpeg, int scale) {
  const std::string in = dir + "/djpeg_in.jpg", out = dir + "/djpeg_out.pnm";
  if (!WriteFile(in, jpeg)) return std::nullopt;
  const std::string command =
      "djpeg -scale 1/" + std::to_string(scale) + " -outfile " + out + " " + in + " 2>/dev/null";
  // djpeg exits with 2 after warnings (a truncated file, a damaged marker)
  // and still writes the image.
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) ||
      (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2)) {
    return std::nullopt;
  }
  return ReadPnm(out);
}

namespace {

// Calls visit(code, segment start, segment end) for each segment before SOS.
template <typename Visit>
void ForEachHeaderMarker(const Bytes& jpeg, Visit visit) {
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA) {
    const size_t length = jpeg[pos + 2] << 8 | jpeg[pos + 3];
    const size_t end = std::min(pos + 2 + length, jpeg.size());
    visit(jpeg[pos + 1], pos, end);
    pos = end;
  }
}

}  // namespace

std::vector<Marker> HeaderMarkers(const Bytes& jpeg) {
  std::vector<Marker> markers;
  ForEachHeaderMarker(jpeg, [&](int code, size_t start, size_t end) {
    markers.push_back({code, Bytes(jpeg.begin() + static_cast<std::ptrdiff_t>(start + 4),
                                   jpeg.begin() + static_cast<std::ptrdiff_t>(end))});
  });
  return markers;
}

Bytes InsertMarker(const Bytes& jpeg, int code, const Bytes& data) {
  const size_t length = data.size() + 2;
  Bytes out = {jpeg[0],
               jpeg[1],
               0xFF,
               static_cast<uint8_t>(code),
               static_cast<uint8_t>(length >> 8),
               static_cast<uint8_t>(length)};
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

Bytes RemoveMarkers(const Bytes& jpeg, int code) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  size_t copied = 2;
  ForEachHeaderMarker(jpeg, [&](int c, size_t start, size_t end) {
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(copied),
               jpeg.begin() + static_cast<std::ptrdiff_t>(start));
    if (c != code) {
      out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(start),
                 jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    }
    copied = end;
  });
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(copied), jpeg.end());
  return out;
}

}  // namespace jpeg_test

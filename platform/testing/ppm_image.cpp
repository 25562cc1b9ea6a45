#include "platform/testing/ppm_image.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace plat::test {

PpmImage ReadPpm(const std::string& path) {
  PpmImage out;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes =
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.compare(0, 2, "P6") != 0) return out;
  size_t at = 2;
  int fields[3] = {0, 0, 0};
  for (int& f : fields) {
    while (at < bytes.size() &&
           (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#') at = bytes.find('\n', at);
      if (at == std::string::npos) return out;
      ++at;
    }
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
      f = f * 10 + (bytes[at++] - '0');
  }
  ++at;  // the one white-space byte before the pixels
  out.width = fields[0];
  out.height = fields[1];
  out.px.resize(static_cast<size_t>(out.width) * out.height);
  for (auto& p : out.px) {
    if (at + 3 > bytes.size()) break;
    p = (uint32_t{static_cast<uint8_t>(bytes[at])} << 16) |
        (uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8) | static_cast<uint8_t>(bytes[at + 2]);
    at += 3;
  }
  return out;
}

}  // namespace plat::test

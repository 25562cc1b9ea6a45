#include "platform/gdi/tests/gdi_test_util.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace gdi_test {

BITMAPINFO Info(int w, int h, int bpp) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

Canvas::Canvas(int w, int h, int bpp) : width(w), height(h) {
  dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi = Info(w, -h, bpp);
  bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  old = SelectObject(dc, bitmap);
}

Canvas::~Canvas() {
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

void Canvas::Fill(uint32_t v) {
  for (int i = 0; i < width * height; ++i) reinterpret_cast<uint32_t*>(bits)[i] = v;
}

void Canvas::Randomize(std::mt19937& rng) {
  for (int i = 0; i < width * height; ++i) reinterpret_cast<uint32_t*>(bits)[i] = rng();
}

std::vector<uint32_t> Canvas::Pixels() const {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  std::memcpy(out.data(), bits, out.size() * 4);
  return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes;
  if (!f) return bytes;
  const std::streamoff size = f.tellg();
  if (size <= 0) return bytes;
  bytes.resize(static_cast<size_t>(size));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(f.gcount()));
  return bytes;
}

std::vector<std::vector<uint8_t>> PeerRgbaOfAll(const std::vector<std::string>& files,
                                                const std::string& dir) {
  std::string command = "mogrify -path '" + dir + "' -depth 8 -format rgba";
  for (const std::string& f : files) command += " '" + f + "'";
  std::vector<std::vector<uint8_t>> out(files.size());
  if (files.empty() || std::system((command + " 2>/dev/null").c_str()) != 0) return out;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string base = files[i].substr(files[i].rfind('/') + 1);
    base = base.substr(0, base.rfind('.'));
    out[i] = ReadFileBytes(dir + "/" + base + ".rgba");
  }
  return out;
}

}  // namespace gdi_test

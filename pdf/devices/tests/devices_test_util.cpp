#include "pdf/devices/tests/devices_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

namespace devices_test {

EngineScope::EngineScope(bool load_gdiplus) {
  if (!KL_InitGraphicsEngine()) return;
  modules_ = CKL_CodecModules::New();
  KL_SetGraphicsCodecModules(modules_);
  ok_ = KL_InitWindowsDevices(load_gdiplus);
}

EngineScope::~EngineScope() {
  KL_DestroyGraphicsEngine();
  CKL_CodecModules::Delete(modules_);
}

SectionDC::SectionDC(int width, int height, uint32_t rgb) : width_(width), height_(height) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof(info));
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint8_t*>(bits);
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, section_);
  Fill(rgb);
}

SectionDC::~SectionDC() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(section_);
}

void SectionDC::Fill(uint32_t rgb) {
  for (int i = 0; i < width_ * height_; ++i) {
    bits_[i * 4] = rgb & 0xFF;
    bits_[i * 4 + 1] = (rgb >> 8) & 0xFF;
    bits_[i * 4 + 2] = (rgb >> 16) & 0xFF;
    bits_[i * 4 + 3] = 0;
  }
}

uint32_t SectionDC::Rgb(int x, int y) const {
  const uint8_t* p = bits_ + (y * width_ + x) * 4;
  return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

CKL_PathData MakePath(const std::vector<KL_PATHPOINT>& points) {
  CKL_PathData path;
  if (!path.SetPointCount(static_cast<KL_INT32>(points.size()))) return path;
  for (size_t i = 0; i < points.size(); ++i)
    path.SetPoint(static_cast<KL_INT32>(i), points[i].x, points[i].y, points[i].flag);
  return path;
}

int Run(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    if (output) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const char* name) {
  return Run(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

std::string TempDir(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") /
                              ("pdf_devices_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

bool ReadP6Header(std::istream& in, int* width, int* height) {
  std::string magic;
  in >> magic;
  auto number = [&in]() {
    int value = 0;
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> value;
    return value;
  };
  *width = number();
  *height = number();
  const int max = number();
  in.get();
  return in && magic == "P6" && max == 255;
}

}  // namespace devices_test

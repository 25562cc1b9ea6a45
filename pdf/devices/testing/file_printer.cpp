#include "pdf/devices/testing/file_printer.h"

#include <cstring>
#include <fstream>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_types.h"

namespace devices_testing {

namespace {

FilePrinter* g_printer = nullptr;

}  // namespace

FilePrinter::FilePrinter(const FilePrinterConfig& config) : config_(config) {
  static plat::PrinterDcProvider provider;
  provider.create = [](LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode) {
    return Create(driver, device, output, devmode);
  };
  provider.escape = [](HDC dc, int escape, int in_size, LPCSTR in, int out_size, LPSTR out) {
    return Escape(dc, escape, in_size, in, out_size, out);
  };
  g_printer = this;
  plat::SetPrinterDcProvider(&provider);
}

FilePrinter::~FilePrinter() {
  plat::SetPrinterDcProvider(nullptr);
  g_printer = nullptr;
}

int FilePrinter::page_width() const {
  return static_cast<int>(static_cast<long long>(config_.paper_width_pt) * config_.dpi / 72);
}

int FilePrinter::page_height() const {
  return static_cast<int>(static_cast<long long>(config_.paper_height_pt) * config_.dpi / 72);
}

HDC FilePrinter::CreateDC() { return CreateDCW(u"PAGORYFILE", u"File printer", nullptr, nullptr); }

HDC FilePrinter::Create(const char16_t*, const char16_t*, const char16_t*, const void*) {
  FilePrinter* self = g_printer;
  if (!self) return nullptr;
  auto surface = std::make_unique<plat::Surface>(self->page_width(), self->page_height());
  if (!surface->valid()) return nullptr;
  // A white page.
  std::memset(surface->pixels(), 0xFF, static_cast<size_t>(surface->stride()) * surface->height());
  plat::DeviceInfo info;
  info.technology = self->config_.plotter ? DT_PLOTTER : DT_RASPRINTER;
  info.width = self->page_width();
  info.height = self->page_height();
  info.width_mm = static_cast<int>(self->config_.paper_width_pt * 25.4 / 72 + 0.5);
  info.height_mm = static_cast<int>(self->config_.paper_height_pt * 25.4 / 72 + 0.5);
  info.dpi_x = info.dpi_y = self->config_.dpi;
  info.bits_per_pixel = 24;
  info.physical_width = info.width;
  info.physical_height = info.height;
  HDC dc = plat::CreateSurfaceDC(surface.get(), info);
  if (!dc) return nullptr;
  Page& page = self->pages_[dc];
  page.surface = std::move(surface);
  page.bytes.clear();
  return dc;
}

int FilePrinter::Escape(HDC dc, int escape, int in_size, const char* in, int out_size, char* out) {
  FilePrinter* self = g_printer;
  if (!self) return 0;
  auto page = self->pages_.find(dc);
  if (page == self->pages_.end()) return 0;
  const int level = self->config_.ps_level;
  auto supported = [level](int which) {
    switch (which) {
      case QUERYESCSUPPORT:
        return true;
      case PASSTHROUGH:
      case POSTSCRIPT_DATA:
        return level >= 2;
      case GET_PS_FEATURESETTING:
      case POSTSCRIPT_IDENTIFY:
        return level >= 3;
      default:
        return false;
    }
  };
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in || in_size < static_cast<int>(sizeof(int))) return 0;
      int which;
      std::memcpy(&which, in, sizeof(which));
      return supported(which) ? 1 : 0;
    }
    case GET_PS_FEATURESETTING: {
      if (!supported(escape) || !in || in_size < static_cast<int>(sizeof(int))) return -1;
      int feature;
      std::memcpy(&feature, in, sizeof(feature));
      if (feature != FEATURESETTING_PSLEVEL || !out || out_size < static_cast<int>(sizeof(int)))
        return -1;
      std::memcpy(out, &level, sizeof(level));
      return 1;
    }
    case POSTSCRIPT_IDENTIFY:
      return supported(escape) ? 1 : -1;
    case PASSTHROUGH:
    case POSTSCRIPT_DATA: {
      if (!supported(escape) || self->config_.fail_passthrough) return -1;
      if (!in || in_size < 2) return -1;
      const int count = static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(in[1]) << 8;
      if (count > in_size - 2) return -1;
      page->second.bytes.append(in + 2, static_cast<size_t>(count));
      page->second.pieces.push_back(count);
      return count;
    }
    default:
      return 0;
  }
}

std::string FilePrinter::PageBytes(HDC hdc) const {
  auto page = pages_.find(hdc);
  return page == pages_.end() ? std::string() : page->second.bytes;
}

std::vector<int> FilePrinter::PieceSizes(HDC hdc) const {
  auto page = pages_.find(hdc);
  return page == pages_.end() ? std::vector<int>() : page->second.pieces;
}

plat::Surface* FilePrinter::PageSurface(HDC hdc) const {
  auto page = pages_.find(hdc);
  return page == pages_.end() ? nullptr : page->second.surface.get();
}

std::string FilePrinter::Framed(HDC hdc) const {
  const int w = config_.paper_width_pt, h = config_.paper_height_pt;
  std::string out = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 " + std::to_string(w) + " " +
                    std::to_string(h) + "\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n" +
                    "<</PageSize[" + std::to_string(w) + " " + std::to_string(h) +
                    "]>>setpagedevice\nsave\n" +
                    // Device pixels, origin at the top left and y down, onto the paper.
                    "0 " + std::to_string(h) + " translate 72 " + std::to_string(config_.dpi) +
                    " div dup neg scale\n";
  out += PageBytes(hdc);
  out += "\nrestore showpage\n%%EOF\n";
  return out;
}

bool FilePrinter::WriteFramed(HDC hdc, const std::string& path) const {
  std::ofstream file(path, std::ios::binary);
  const std::string text = Framed(hdc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(file);
}

}  // namespace devices_testing

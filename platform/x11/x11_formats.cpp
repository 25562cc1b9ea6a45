#include "platform/x11/internal/x11_formats.h"

#include <png.h>

#include <cctype>
#include <cstring>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/utf8_text.h"

namespace plat::x11 {
namespace {

// Images above this many pixels are refused rather than converted: a
// clipboard image that size is a malformed header, not a picture.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
constexpr DWORD kDropFilesSize = 20;

uint32_t U32(const std::vector<BYTE>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void Put32(std::vector<BYTE>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

struct DibShape {
  int width = 0, height = 0;  // height positive; top_down says the order
  size_t pixels_at = 0;       // offset of the pixel rows
};

bool ShapeOf(const std::vector<BYTE>& dib, DibShape* out) {
  if (dib.size() < 40) return false;
  const uint32_t header = U32(dib, 0);
  const auto width = static_cast<int32_t>(U32(dib, 4));
  const auto height = static_cast<int32_t>(U32(dib, 8));
  const unsigned bits = dib[14] | dib[15] << 8;
  const uint32_t compression = U32(dib, 16);
  uint64_t colours = U32(dib, 32);
  if (header < 40 || header > dib.size() || width <= 0 || height == 0 || height == INT32_MIN) {
    return false;
  }
  const uint64_t h = height < 0 ? -static_cast<int64_t>(height) : height;
  if (static_cast<uint64_t>(width) * h > kMaxPixels) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32))) {
    return false;
  }
  if (bits <= 8) {
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
  } else {
    colours = 0;
  }
  uint64_t at = header + 4 * colours;
  if (compression == BI_BITFIELDS && header == 40) at += 12;
  const uint64_t pitch = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  if (at + pitch * h > dib.size()) return false;
  out->width = width;
  out->height = static_cast<int>(h);
  out->pixels_at = static_cast<size_t>(at);
  return true;
}

// Bytes of a path percent-encoded for a file:// URI.
std::string EncodePath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool DibIsWhole(const std::vector<BYTE>& dib) {
  DibShape shape;
  return ShapeOf(dib, &shape);
}

std::vector<BYTE> PngOfDib(const std::vector<BYTE>& dib) {
  DibShape shape;
  if (!ShapeOf(dib, &shape)) return {};
  // The layer's GDI reads every DIB layout; it hands back 32-bit top-down rows.
  std::vector<BYTE> bgrx(static_cast<size_t>(shape.width) * shape.height * 4);
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(shape.width, shape.height, 1, 32, nullptr);
    bool ok = dc && bm &&
              SetDIBits(dc, bm, 0, static_cast<UINT>(shape.height), dib.data() + shape.pixels_at,
                        reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS) > 0;
    if (ok) {
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bi.bmiHeader.biWidth = shape.width;
      bi.bmiHeader.biHeight = -shape.height;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = 32;
      bi.bmiHeader.biCompression = BI_RGB;
      ok = GetDIBits(dc, bm, 0, static_cast<UINT>(shape.height), bgrx.data(), &bi,
                     DIB_RGB_COLORS) == shape.height;
    }
    if (bm) DeleteObject(bm);
    if (dc) DeleteDC(dc);
    if (!ok) return {};
  }
  std::vector<BYTE> bgr(static_cast<size_t>(shape.width) * shape.height * 3);
  for (size_t i = 0, j = 0; i < bgrx.size(); i += 4, j += 3) std::memcpy(&bgr[j], &bgrx[i], 3);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(shape.width);
  image.height = static_cast<png_uint_32>(shape.height);
  image.format = PNG_FORMAT_BGR;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgr.data(), 0, nullptr)) return {};
  std::vector<BYTE> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bgr.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<BYTE> DibOfPng(const std::vector<BYTE>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  if (image.width == 0 || image.height == 0 ||
      static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return {};
  }
  // Blended in the file's own (sRGB) values, as pictures pasted elsewhere are.
  image.format = PNG_FORMAT_BGRA;
  const size_t w = image.width, h = image.height;
  std::vector<BYTE> bgra(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<BYTE> dib(40 + w * h * 4, 0);
  Put32(dib, 0, 40);
  Put32(dib, 4, static_cast<uint32_t>(w));
  Put32(dib, 8, static_cast<uint32_t>(h));
  dib[12] = 1;
  dib[14] = 32;
  Put32(dib, 20, static_cast<uint32_t>(w * h * 4));
  for (size_t y = 0; y < h; ++y) {
    const BYTE* src = bgra.data() + y * w * 4;
    BYTE* dst = dib.data() + 40 + (h - 1 - y) * w * 4;  // bottom-up
    for (size_t x = 0; x < w * 4; x += 4) {
      const unsigned a = src[x + 3];
      for (int c = 0; c < 3; ++c)
        dst[x + c] = static_cast<BYTE>((src[x + c] * a + 255 * (255 - a) + 127) / 255);
    }
  }
  return dib;
}

std::string PathOfUri(const std::string& uri) {
  if (uri.rfind("file://", 0) != 0) return {};
  std::string rest = uri.substr(7);
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};
  rest = rest.substr(slash);  // drops the host part
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      out += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += rest[i];
    }
  }
  // A decoded NUL would cut the path short when it reaches the file calls.
  if (out.find('\0') != std::string::npos) return {};
  return out;
}

std::string UriListOfDropFiles(const std::vector<BYTE>& block) {
  if (block.size() < kDropFilesSize) return {};
  const uint32_t at = U32(block, 0);
  const bool wide = U32(block, 16) != 0;
  if (at < kDropFilesSize || at > block.size()) return {};
  std::vector<std::string> paths;
  size_t i = at;
  while (true) {
    std::string path;
    if (wide) {
      std::u16string s;
      while (i + 2 <= block.size() && (block[i] | block[i + 1] << 8)) {
        s += static_cast<char16_t>(block[i] | block[i + 1] << 8);
        i += 2;
      }
      if (i + 2 > block.size()) return {};  // no terminator
      i += 2;
      path = FileNameFromUtf16(s);
    } else {
      while (i < block.size() && block[i]) path += static_cast<char>(block[i++]);
      if (i >= block.size()) return {};
      ++i;
    }
    if (path.empty()) break;
    paths.push_back(path);
  }
  std::string out;
  for (const std::string& p : paths) {
    if (p[0] != '/') continue;  // only absolute paths make file URIs
    out += "file://" + EncodePath(p) + "\r\n";
  }
  return out;
}

std::vector<BYTE> DropFilesOfUriList(const std::string& list) {
  std::u16string files;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find('\n', pos);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::string path = PathOfUri(line);
    if (path.empty()) continue;
    files += FileNameToUtf16(path);
    files += u'\0';
  }
  if (files.empty()) return {};
  files += u'\0';
  std::vector<BYTE> out(kDropFilesSize + files.size() * 2, 0);
  Put32(out, 0, kDropFilesSize);
  Put32(out, 16, 1);  // wide
  std::memcpy(out.data() + kDropFilesSize, files.data(), files.size() * 2);
  return out;
}

}  // namespace plat::x11

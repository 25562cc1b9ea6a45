#include "platform/gdi/gdi_image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <tuple>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/internal/dib.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

namespace plat::gdi {
namespace image_detail {

struct IconObject : HandleObject {
  bool icon = true;
  int width = 0, height = 0;
  DWORD hot_x = 0, hot_y = 0;
  bool shared = false;
  std::vector<uint32_t> color;  // 0xAARRGGBB, straight alpha, top row first
  std::vector<uint8_t> mask;    // 1 = transparent, one byte per pixel
  bool has_alpha = false;
};

std::shared_ptr<IconObject> LookupIcon(HICON h) {
  return LookupHandleAs<IconObject>(HandleValue(h), HandleKind::kIcon);
}

// An icon's hot spot is its centre; a cursor keeps its own.
POINT HotSpotOf(const IconObject& icon) {
  if (icon.icon) return POINT{icon.width / 2, icon.height / 2};
  return POINT{static_cast<LONG>(icon.hot_x), static_cast<LONG>(icon.hot_y)};
}

HICON AddIcon(std::shared_ptr<IconObject> icon) {
  return HandleFromTableValue<HICON>(AllocateHandle(HandleKind::kIcon, icon));
}

// Images above this many pixels are refused.
constexpr uint64_t kMaxIconPixels = 1u << 22;

bool DecodePng(const uint8_t* data, size_t size, IconObject* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (static_cast<uint64_t>(image.width) * image.height > kMaxIconPixels || !image.width ||
      !image.height) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->color.assign(static_cast<size_t>(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, out->color.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->has_alpha = true;
  out->mask.assign(out->color.size(), 0);
  for (size_t i = 0; i < out->color.size(); ++i) out->mask[i] = (out->color[i] >> 24) == 0;
  return true;
}

// A DIB icon image: the header's height covers the XOR image and the AND mask.
bool DecodeDibIcon(const uint8_t* data, size_t size, IconObject* out) {
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  std::vector<uint8_t> header(data, data + size);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
  if (h->biSize != sizeof(BITMAPINFOHEADER) || h->biHeight <= 0 || h->biHeight % 2) return false;
  h->biHeight /= 2;
  DibFormat f;
  if (!ParseDibHeader(header.data(), header.size(), DIB_RGB_COLORS, &f)) return false;
  if (f.compression != BI_RGB || static_cast<uint64_t>(f.width) * f.height > kMaxIconPixels)
    return false;
  const size_t mask_pitch = DibPitch(f.width, 1);
  if (size - f.header_bytes < f.pitch * f.height) return false;
  const bool mask_present = size - f.header_bytes - f.pitch * f.height >= mask_pitch * f.height;
  out->width = f.width;
  out->height = f.height;
  out->color.assign(static_cast<size_t>(f.width) * f.height, 0);
  out->mask.assign(out->color.size(), 0);
  const uint8_t* bits = data + f.header_bytes;
  const uint8_t* mask = bits + f.pitch * f.height;
  bool any_alpha = false;
  for (int y = 0; y < f.height; ++y) {
    const int row = f.height - 1 - y;
    for (int x = 0; x < f.width; ++x) {
      uint32_t v = f.Read(bits + row * f.pitch, x);
      if (f.bpp != 32) v |= 0xFF000000;
      any_alpha |= (v >> 24) != 0;
      out->color[static_cast<size_t>(y) * f.width + x] = v;
      if (mask_present)
        out->mask[static_cast<size_t>(y) * f.width + x] =
            (mask[row * mask_pitch + x / 8] >> (7 - x % 8)) & 1;
    }
  }
  out->has_alpha = f.bpp == 32 && any_alpha;
  for (size_t i = 0; i < out->color.size(); ++i) {
    if (!out->has_alpha)
      out->color[i] = (out->color[i] & 0xFFFFFF) | (out->mask[i] ? 0 : 0xFF000000u);
  }
  return true;
}

void Resample(IconObject* icon, int cx, int cy) {
  if (cx <= 0 || cy <= 0 || (cx == icon->width && cy == icon->height)) return;
  if (static_cast<uint64_t>(cx) * cy > kMaxIconPixels) return;
  std::vector<uint32_t> c(static_cast<size_t>(cx) * cy);
  std::vector<uint8_t> m(c.size());
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      const int sx = x * icon->width / cx, sy = y * icon->height / cy;
      c[static_cast<size_t>(y) * cx + x] = icon->color[static_cast<size_t>(sy) * icon->width + sx];
      m[static_cast<size_t>(y) * cx + x] = icon->mask[static_cast<size_t>(sy) * icon->width + sx];
    }
  icon->color.swap(c);
  icon->mask.swap(m);
  icon->width = cx;
  icon->height = cy;
}

std::u16string NameKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name))
    return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<uintptr_t>(name)));
  return std::u16string(name);
}

std::string Utf8Path(LPCWSTR path) {
  std::string out;
  for (size_t i = 0; path[i]; ++i) {
    uint32_t c = path[i];
    if (c >= 0xD800 && c < 0xDC00 && path[i + 1] >= 0xDC00 && path[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
      ++i;
    }
    if (c == '\\') c = '/';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool ReadFile(LPCWSTR path, std::vector<uint8_t>* out) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff n = in.tellg();
  if (n < 0 || n > (1 << 28)) return false;
  in.seekg(0);
  out->resize(static_cast<size_t>(n));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out->data()), n));
}

bool FindBytes(HINSTANCE module, LPCWSTR name, LPCWSTR type, std::vector<uint8_t>* out) {
  HRSRC r = FindResourceW(module, name, type);
  if (!r) return false;
  HGLOBAL g = LoadResource(module, r);
  const auto* p = static_cast<const uint8_t*>(LockResource(g));
  const DWORD n = SizeofResource(module, r);
  if (!p) return false;
  out->assign(p, p + n);
  return true;
}

// The classic 3-D greys that LR_LOADMAP3DCOLORS replaces with the system's.
void Map3dColors(std::vector<RGBQUAD>& table) {
  for (RGBQUAD& q : table) {
    const uint32_t v = (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    uint32_t to = v;
    if (v == 0x808080)
      to = 0xA0A0A0;  // COLOR_3DSHADOW
    else if (v == 0xC0C0C0)
      to = 0xF0F0F0;  // COLOR_3DFACE
    else if (v == 0xDFDFDF)
      to = 0xE3E3E3;  // COLOR_3DLIGHT
    q = RGBQUAD{static_cast<BYTE>(to), static_cast<BYTE>(to >> 8), static_cast<BYTE>(to >> 16), 0};
  }
}

HBITMAP BitmapFromPackedDib(const std::vector<uint8_t>& dib, UINT flags) {
  DibFormat f;
  if (!ParseDibHeader(dib.data(), dib.size(), DIB_RGB_COLORS, &f))
    return Fail<HBITMAP>(ERROR_INVALID_DATA, nullptr);
  const bool rle = f.compression == BI_RLE4 || f.compression == BI_RLE8;
  const size_t need = rle ? f.image_bytes : f.pitch * f.height;
  if (dib.size() - f.header_bytes < need) return Fail<HBITMAP>(ERROR_INVALID_DATA, nullptr);
  std::vector<uint8_t> header(dib.begin(), dib.begin() + static_cast<ptrdiff_t>(f.header_bytes));
  header.resize(std::max(header.size(), sizeof(BITMAPINFO)), 0);
  if ((flags & LR_LOADMAP3DCOLORS) && f.bpp <= 8 && header.size() >= 40 &&
      reinterpret_cast<BITMAPINFOHEADER*>(header.data())->biSize == sizeof(BITMAPINFOHEADER)) {
    Map3dColors(f.colors);
    std::memcpy(header.data() + f.header_bytes - f.colors.size() * 4, f.colors.data(),
                f.colors.size() * 4);
  }
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(header.data());
  const uint8_t* bits = dib.data() + f.header_bytes;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP out = nullptr;
  if ((flags & LR_CREATEDIBSECTION) && !rle && bi->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER)) {
    void* p = nullptr;
    out = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &p, nullptr, 0);
    if (out) std::memcpy(p, bits, f.pitch * f.height);
  } else {
    out = CreateBitmap(f.width, f.height, 1, (flags & LR_MONOCHROME) ? 1 : 32, nullptr);
    if (out) SetDIBits(dc, out, 0, static_cast<UINT>(f.height), bits, bi, DIB_RGB_COLORS);
  }
  DeleteDC(dc);
  return out;
}

struct SharedKey {
  uintptr_t module;
  std::u16string name;
  UINT type;
  bool operator<(const SharedKey& o) const {
    return std::tie(module, name, type) < std::tie(o.module, o.name, o.type);
  }
};

std::map<SharedKey, HANDLE>& SharedImages() {
  static auto* m = new std::map<SharedKey, HANDLE>();
  return *m;
}

HINSTANCE SystemCursorModule() { return GetModuleHandleW(u"user32.dll"); }

// The best entry for cx x cy: exact size first, then the nearest size
// above, then the largest; among equal sizes the most colours.
int PickEntry(const IconGroup& g, int cx, int cy) {
  int best = -1;
  long best_score = 0;
  for (size_t i = 0; i < g.entries.size(); ++i) {
    const GroupEntry& e = g.entries[i];
    const int w = e.width ? e.width : 256;
    const int h = g.cursor ? e.height / 2 : (e.height ? e.height : 256);
    long score;
    if (w == cx && h == cy)
      score = 3000000;
    else if (w >= cx && h >= cy)
      score = 2000000 - (w - cx) * 1000 - (h - cy);
    else
      score = 1000000 + w * 1000 + h;
    score = score * 64 + e.bit_count;
    if (best < 0 || score > best_score) {
      best = static_cast<int>(i);
      best_score = score;
    }
  }
  return best;
}

HICON IconFromModule(HINSTANCE module, LPCWSTR name, bool icon, int cx, int cy, UINT flags) {
  std::vector<uint8_t> dir;
  if (!FindBytes(module, name, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR, &dir)) return nullptr;
  IconGroup g;
  if (!ParseIconGroup(ResourceBytes(dir.data(), dir.size()), !icon, &g) || g.entries.empty())
    return Fail<HICON>(ERROR_INVALID_DATA, nullptr);
  if (!cx && !cy && !(flags & LR_DEFAULTSIZE)) {
    cx = g.entries[0].width ? g.entries[0].width : 256;
    cy = icon ? (g.entries[0].height ? g.entries[0].height : 256) : g.entries[0].height / 2;
  }
  if (!cx) cx = 32;
  if (!cy) cy = 32;
  const int i = PickEntry(g, cx, cy);
  std::vector<uint8_t> image;
  if (!FindBytes(module, MAKEINTRESOURCEW(g.entries[i].image_id), icon ? RT_ICON : RT_CURSOR,
                 &image))
    return Fail<HICON>(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
  return CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), icon, 0x30000, cx,
                                  cy, flags);
}

// An .ico or .cur file: the directory's best entry.
HICON IconFromFile(const std::vector<uint8_t>& file, bool icon, int cx, int cy) {
  if (file.size() < sizeof(ICONDIR)) return Fail<HICON>(ERROR_INVALID_DATA, nullptr);
  ICONDIR d;
  std::memcpy(&d, file.data(), sizeof d);
  if (d.idReserved != 0 || d.idType != (icon ? 1 : 2) || !d.idCount ||
      (file.size() - sizeof d) / sizeof(ICONDIRENTRY) < d.idCount)
    return Fail<HICON>(ERROR_INVALID_DATA, nullptr);
  int best = -1;
  long best_score = 0;
  for (int i = 0; i < d.idCount; ++i) {
    ICONDIRENTRY e;
    std::memcpy(&e, file.data() + sizeof d + i * sizeof e, sizeof e);
    const int w = e.bWidth ? e.bWidth : 256, h = e.bHeight ? e.bHeight : 256;
    long score = (w == cx && h == cy)   ? 3000000
                 : (w >= cx && h >= cy) ? 2000000 - (w - cx) * 1000
                                        : 1000000 + w * 1000;
    score = score * 64 + (icon ? e.wBitCount : 0);
    if (best < 0 || score > best_score) {
      best = i;
      best_score = score;
    }
  }
  ICONDIRENTRY e;
  std::memcpy(&e, file.data() + sizeof d + best * sizeof e, sizeof e);
  if (e.dwImageOffset > file.size() || file.size() - e.dwImageOffset < e.dwBytesInRes)
    return Fail<HICON>(ERROR_INVALID_DATA, nullptr);
  std::vector<uint8_t> image;
  if (!icon) {  // resource cursors carry the hot spot in front of the image
    const uint16_t hot[2] = {e.wPlanes, e.wBitCount};
    image.insert(image.end(), reinterpret_cast<const uint8_t*>(hot),
                 reinterpret_cast<const uint8_t*>(hot) + 4);
  }
  image.insert(image.end(), file.begin() + e.dwImageOffset,
               file.begin() + e.dwImageOffset + e.dwBytesInRes);
  return CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), icon, 0x30000, cx,
                                  cy, 0);
}

}  // namespace image_detail
}  // namespace plat::gdi

using namespace plat::gdi;
using namespace plat::gdi::image_detail;

extern "C" {

int LookupIconIdFromDirectoryEx(const BYTE* dir, BOOL icon, int cx, int cy, UINT flags) {
  if (!dir) return 0;
  const auto* hdr = reinterpret_cast<const ICONDIR*>(dir);
  const size_t size = sizeof(ICONDIR) + static_cast<size_t>(hdr->idCount) * sizeof(GRPICONDIRENTRY);
  plat::IconGroup g;
  if (!plat::ParseIconGroup(plat::ResourceBytes(dir, size), !icon, &g) || g.entries.empty())
    return 0;
  (void)flags;  // the default size is the 32-pixel system icon either way
  if (!cx) cx = 32;
  if (!cy) cy = 32;
  return g.entries[PickEntry(g, cx, cy)].image_id;
}

int LookupIconIdFromDirectory(const BYTE* dir, BOOL icon) {
  return LookupIconIdFromDirectoryEx(dir, icon, 0, 0, LR_DEFAULTSIZE);
}

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD, int cx, int cy,
                               UINT) {
  if (!bits || !size) return Fail<HICON>(ERROR_INVALID_PARAMETER, nullptr);
  auto obj = std::make_shared<IconObject>();
  obj->icon = icon != FALSE;
  if (!icon) {
    if (size < 4) return Fail<HICON>(ERROR_INVALID_DATA, nullptr);
    obj->hot_x = bits[0] | (bits[1] << 8);
    obj->hot_y = bits[2] | (bits[3] << 8);
    bits += 4;
    size -= 4;
  }
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const bool ok = size >= 8 && std::memcmp(bits, kPng, 8) == 0
                      ? DecodePng(bits, size, obj.get())
                      : DecodeDibIcon(bits, size, obj.get());
  if (!ok) return Fail<HICON>(ERROR_INVALID_DATA, nullptr);
  if (cx || cy) {
    const int w = cx ? cx : obj->width, h = cy ? cy : obj->height;
    if (!icon && (w != obj->width || h != obj->height)) {
      obj->hot_x = static_cast<DWORD>(obj->hot_x * w / std::max(obj->width, 1));
      obj->hot_y = static_cast<DWORD>(obj->hot_y * h / std::max(obj->height, 1));
    }
    Resample(obj.get(), w, h);
  }
  return AddIcon(obj);
}

HICON CreateIconFromResource(const BYTE* bits, DWORD size, BOOL icon, DWORD version) {
  return CreateIconFromResourceEx(bits, size, icon, version, 0, 0, 0);
}

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) return Fail<HICON>(ERROR_INVALID_PARAMETER, nullptr);
  BITMAP mb{};
  if (!GetObjectW(info->hbmMask, sizeof mb, &mb))
    return Fail<HICON>(ERROR_INVALID_PARAMETER, nullptr);
  auto obj = std::make_shared<IconObject>();
  obj->icon = info->fIcon != FALSE;
  obj->hot_x = info->xHotspot;
  obj->hot_y = info->yHotspot;
  obj->width = mb.bmWidth;
  obj->height = info->hbmColor ? mb.bmHeight : mb.bmHeight / 2;
  if (static_cast<uint64_t>(obj->width) * obj->height > kMaxIconPixels || obj->width <= 0 ||
      obj->height <= 0)
    return Fail<HICON>(ERROR_INVALID_PARAMETER, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{
      sizeof(BITMAPINFOHEADER), obj->width, -obj->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  obj->color.assign(static_cast<size_t>(obj->width) * obj->height, 0);
  std::vector<uint32_t> mask(obj->color.size());
  GetDIBits(dc, info->hbmMask, 0, static_cast<UINT>(obj->height), mask.data(), &bi, DIB_RGB_COLORS);
  obj->mask.resize(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) obj->mask[i] = (mask[i] & 0xFFFFFF) != 0;
  if (info->hbmColor) {
    BITMAP cb{};
    GetObjectW(info->hbmColor, sizeof cb, &cb);
    GetDIBits(dc, info->hbmColor, 0, static_cast<UINT>(obj->height), obj->color.data(), &bi,
              DIB_RGB_COLORS);
    bool alpha = false;
    for (uint32_t v : obj->color) alpha |= (v >> 24) != 0;
    obj->has_alpha = cb.bmBitsPixel == 32 && alpha;
  }
  if (!obj->has_alpha)
    for (size_t i = 0; i < obj->color.size(); ++i)
      obj->color[i] = (obj->color[i] & 0xFFFFFF) | (obj->mask[i] ? 0 : 0xFF000000u);
  DeleteDC(dc);
  return AddIcon(obj);
}

BOOL GetIconInfo(HICON h, ICONINFO* info) {
  auto icon = LookupIcon(h);
  if (!icon || !info) return FALSE;
  info->fIcon = icon->icon;
  const POINT hot = HotSpotOf(*icon);
  info->xHotspot = static_cast<DWORD>(hot.x);
  info->yHotspot = static_cast<DWORD>(hot.y);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{
      sizeof(BITMAPINFOHEADER), icon->width, -icon->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  info->hbmColor = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (info->hbmColor) std::memcpy(bits, icon->color.data(), icon->color.size() * 4);
  info->hbmMask = CreateBitmap(icon->width, icon->height, 1, 1, nullptr);
  if (info->hbmMask) {
    std::vector<uint32_t> m(icon->mask.size());
    for (size_t i = 0; i < m.size(); ++i) m[i] = icon->mask[i] ? 0xFFFFFF : 0;
    HDC dc = CreateCompatibleDC(nullptr);
    SetDIBits(dc, info->hbmMask, 0, static_cast<UINT>(icon->height), m.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
  }
  return info->hbmColor && info->hbmMask;
}

BOOL DestroyIcon(HICON h) {
  auto icon = LookupIcon(h);
  if (!icon) return FALSE;
  if (icon->shared) return TRUE;
  return plat::ReleaseHandle(plat::HandleValue(h), plat::HandleKind::kIcon) != nullptr;
}

BOOL DestroyCursor(HCURSOR h) { return DestroyIcon(h); }

HICON CopyIcon(HICON h) {
  auto icon = LookupIcon(h);
  if (!icon) return nullptr;
  auto copy = std::make_shared<IconObject>(*icon);
  copy->shared = false;
  return AddIcon(copy);
}

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    auto icon = LookupIcon(static_cast<HICON>(image));
    if (!icon) return nullptr;
    auto copy = std::make_shared<IconObject>(*icon);
    copy->shared = false;
    Resample(copy.get(), cx ? cx : copy->width, cy ? cy : copy->height);
    HICON out = AddIcon(copy);
    if (out && (flags & LR_COPYDELETEORG)) DestroyIcon(static_cast<HICON>(image));
    return out;
  }
  if (type != IMAGE_BITMAP) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  HBITMAP src = static_cast<HBITMAP>(image);
  BITMAP bm{};
  if (!GetObjectW(src, sizeof bm, &bm)) return nullptr;
  const int w = cx ? cx : bm.bmWidth, h = cy ? cy : bm.bmHeight;
  HDC sdc = CreateCompatibleDC(nullptr), ddc = CreateCompatibleDC(nullptr);
  HBITMAP out;
  if (flags & LR_CREATEDIBSECTION) {
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                    w,
                                    h,
                                    1,
                                    static_cast<WORD>(bm.bmBitsPixel == 1 ? 1 : 32),
                                    BI_RGB,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0};
    if (bm.bmBitsPixel == 1) {
      bi.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    }
    void* bits = nullptr;
    out = CreateDIBSection(ddc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  } else {
    out = CreateBitmap(w, h, 1, (flags & LR_MONOCHROME) || bm.bmBitsPixel == 1 ? 1 : 32, nullptr);
  }
  HGDIOBJ so = SelectObject(sdc, src), dso = SelectObject(ddc, out);
  SetStretchBltMode(ddc, COLORONCOLOR);
  StretchBlt(ddc, 0, 0, w, h, sdc, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  SelectObject(sdc, so);
  SelectObject(ddc, dso);
  DeleteDC(sdc);
  DeleteDC(ddc);
  if (out && (flags & LR_COPYDELETEORG)) DeleteObject(src);
  return out;
}

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name || type > IMAGE_CURSOR) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  if ((flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP) {
    if (!cx) cx = 32;
    if (!cy) cy = 32;
  }
  const bool from_file = (flags & LR_LOADFROMFILE) && !IS_INTRESOURCE(name);
  // A null module with an OBM_* id names a system bitmap of the layer's own
  // resources ("user32.dll").
  constexpr uintptr_t kFirstSystemBitmap = 32734, kLastSystemBitmap = 32767;
  if (!module && type == IMAGE_BITMAP && IS_INTRESOURCE(name) && !from_file &&
      reinterpret_cast<uintptr_t>(name) >= kFirstSystemBitmap &&
      reinterpret_cast<uintptr_t>(name) <= kLastSystemBitmap) {
    static HINSTANCE layer = GetModuleHandleW(u"user32.dll");
    module = layer;
  }
  const SharedKey key{plat::HandleValue(module), NameKey(name), type};
  if ((flags & LR_SHARED) && !from_file) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto it = SharedImages().find(key);
    if (it != SharedImages().end()) return it->second;
  }
  HANDLE out = nullptr;
  if (from_file) {
    std::vector<uint8_t> file;
    if (!ReadFile(name, &file)) return Fail<HANDLE>(ERROR_FILE_NOT_FOUND, nullptr);
    if (type == IMAGE_BITMAP) {
      if (file.size() < sizeof(BITMAPFILEHEADER) || file[0] != 'B' || file[1] != 'M')
        return Fail<HANDLE>(ERROR_INVALID_DATA, nullptr);
      file.erase(file.begin(), file.begin() + sizeof(BITMAPFILEHEADER));
      out = BitmapFromPackedDib(file, flags);
    } else {
      out = IconFromFile(file, type == IMAGE_ICON, cx ? cx : 32, cy ? cy : 32);
    }
  } else if (type == IMAGE_BITMAP) {
    std::vector<uint8_t> dib;
    if (!FindBytes(module, name, RT_BITMAP, &dib)) return nullptr;
    out = BitmapFromPackedDib(dib, flags);
  } else {
    out = IconFromModule(module, name, type == IMAGE_ICON, cx, cy, flags);
  }
  if (out && (flags & LR_SHARED) && !from_file) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    if (type != IMAGE_BITMAP) {
      if (auto icon = LookupIcon(static_cast<HICON>(out))) icon->shared = true;
    }
    SharedImages()[key] = out;
  }
  return out;
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  return static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
  // A null module with an IDI_* id names a system icon of the layer's own
  // resources ("user32.dll").
  constexpr uintptr_t kFirstSystemIcon = 32512, kLastSystemIcon = 32517;
  if (!module && IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) >= kFirstSystemIcon &&
      reinterpret_cast<uintptr_t>(name) <= kLastSystemIcon) {
    static HINSTANCE layer = GetModuleHandleW(u"user32.dll");
    module = layer;
  }
  return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) {
  // A null module with an IDC_* id names a system cursor of the layer's
  // own resources ("user32.dll").
  if (!module && IS_INTRESOURCE(name)) {
    static HINSTANCE layer = SystemCursorModule();
    if (HANDLE system = LoadImageW(layer, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED)) {
      return static_cast<HCURSOR>(system);
    }
  }
  return static_cast<HCURSOR>(
      LoadImageW(module, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

BOOL DrawIconEx(HDC h, int x, int y, HICON hicon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  auto icon = LookupIcon(hicon);
  if (!icon) return Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
  if (!cx) cx = (flags & DI_DEFAULTSIZE) ? 32 : icon->width;
  if (!cy) cy = (flags & DI_DEFAULTSIZE) ? 32 : icon->height;
  Canvas c = dc->MakeCanvas();
  if (!c.valid()) return TRUE;
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  const Region clip = dc->EffectiveClip(c);
  const PointD o = dc->ToDevice(x, y);
  const int ox = static_cast<int>(std::lround(o.x)), oy = static_cast<int>(std::lround(o.y));
  for (int yy = 0; yy < cy; ++yy) {
    const int py = oy + yy;
    if (py < 0 || py >= c.height) continue;
    const int sy = yy * icon->height / cy;
    clip.ForEachInRow(py, std::max(ox, 0), std::min(ox + cx, c.width), [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        const int sx = (px - ox) * icon->width / cx;
        const size_t i = static_cast<size_t>(sy) * icon->width + sx;
        const uint32_t s = icon->color[i];
        const uint32_t d = c.Get(px, py);
        uint32_t r = d;
        if ((flags & DI_NORMAL) == DI_MASK) {
          r = icon->mask[i] ? d : 0;  // AND with the mask
        } else if ((flags & DI_NORMAL) == DI_IMAGE) {
          r = s & 0x00FFFFFF;
        } else if (icon->has_alpha) {
          // Straight alpha over the destination.
          const uint32_t a8 = s >> 24;
          r = 0;
          for (int k = 0; k < 3; ++k) {
            const uint32_t sc = (s >> (8 * k)) & 0xFF, dcv = (d >> (8 * k)) & 0xFF;
            r |= ((sc * a8 + dcv * (255 - a8) + 127) / 255) << (8 * k);
          }
        } else {
          r = icon->mask[i] ? d : (s & 0x00FFFFFF);
        }
        c.Put(px, py, c.bpp == 1 ? c.FromColor(ColorOf(r)) : r);
      }
      c.Damage(a, py, b, py + 1);
    });
  }
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

}  // extern "C"

namespace plat {

bool GetHotSpot(HICON icon, POINT* hot) {
  auto object = LookupIcon(icon);
  if (!object || !hot) return false;
  *hot = HotSpotOf(*object);
  return true;
}

HCURSOR LoadedSystemCursor(WORD id) {
  static HINSTANCE layer = SystemCursorModule();
  const SharedKey key{HandleValue(layer), NameKey(MAKEINTRESOURCEW(id)), IMAGE_CURSOR};
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto it = SharedImages().find(key);
  return it == SharedImages().end() ? nullptr : static_cast<HCURSOR>(it->second);
}

}  // namespace plat

#include "platform/gdi/gdi_dc.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/gdi/internal/gdi_imp.h"
#include "platform/gdi/surface.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace plat::gdi {

std::recursive_mutex& GdiLock() {
  static std::recursive_mutex* m = new std::recursive_mutex();
  return *m;
}

std::atomic<long>& LiveCounter(DWORD obj_type) {
  static std::atomic<long> counters[16];
  return counters[obj_type < 16 ? obj_type : 0];
}

void SetLastErrorValue(DWORD error) { ::SetLastError(error); }

std::shared_ptr<DcObject> LookupDc(HDC dc) {
  return LookupHandleAs<DcObject>(HandleValue(dc), HandleKind::kDC);
}

namespace dc_detail {
const PrinterDcProvider* g_printer = nullptr;

void InitState(DcObject& dc) {
  dc.st = DcState{};
  dc.ClipChanged();
  Select(dc.st.pen, StockObject(BLACK_PEN));
  Select(dc.st.brush, StockObject(WHITE_BRUSH));
  Select(dc.st.palette, StockObject(DEFAULT_PALETTE));
  Select(dc.st.font, StockObject(SYSTEM_FONT));
  if (dc.memory) {
    auto bm = DefaultBitmap();
    dc.st.bitmap = bm;
  }
}

// Drops a state's selections; `current` for the live state, whose bitmap
// counts as selected (saved states only remember theirs).
void ReleaseState(DcState& st, bool current) {
  Select(st.pen, nullptr);
  Select(st.brush, nullptr);
  Select(st.palette, nullptr);
  Select(st.font, nullptr);
  if (current && st.bitmap && !st.bitmap->stock) {
    st.bitmap->selected_dc = 0;
    --st.bitmap->selected;
  }
  st.bitmap.reset();
}

HDC MakeDc(std::shared_ptr<DcObject> dc) {
  InitState(*dc);
  const uintptr_t h = AllocateHandle(HandleKind::kDC, dc);
  if (!h) {
    ReleaseState(dc->st, true);
    return nullptr;
  }
  dc->handle = h;
  return HandleFromTableValue<HDC>(h);
}

// Metric mapping modes: logical units per millimetre times 10^k.
bool MetricUnits(int mode, double* per_mm) {
  switch (mode) {
    case MM_LOMETRIC:
      *per_mm = 10.0;
      return true;
    case MM_HIMETRIC:
      *per_mm = 100.0;
      return true;
    case MM_LOENGLISH:
      *per_mm = 100.0 / 25.4;
      return true;
    case MM_HIENGLISH:
      *per_mm = 1000.0 / 25.4;
      return true;
    case MM_TWIPS:
      *per_mm = 1440.0 / 25.4;
      return true;
  }
  return false;
}

void FixIsotropic(DcObject& dc) {
  DcState& s = dc.st;
  if (s.map_mode != MM_ISOTROPIC || !s.window_ext.cx || !s.window_ext.cy) return;
  const double sx = std::fabs(static_cast<double>(s.viewport_ext.cx) / s.window_ext.cx);
  const double sy = std::fabs(static_cast<double>(s.viewport_ext.cy) / s.window_ext.cy);
  if (sx < sy) {
    const double v = std::fabs(static_cast<double>(s.window_ext.cy) * sx);
    s.viewport_ext.cy = static_cast<LONG>(std::lround(s.viewport_ext.cy < 0 ? -v : v));
  } else if (sy < sx) {
    const double v = std::fabs(static_cast<double>(s.window_ext.cx) * sy);
    s.viewport_ext.cx = static_cast<LONG>(std::lround(s.viewport_ext.cx < 0 ? -v : v));
  }
}

}  // namespace dc_detail

Canvas DcObject::MakeCanvas() const {
  if (memory) {
    if (st.bitmap) return st.bitmap->MakeCanvas();
    return Canvas{};
  }
  Canvas c;
  if (!surface || !surface->valid()) return c;
  c.row0 = surface->pixels();
  c.stride = surface->stride();
  c.width = surface->width();
  c.height = surface->height();
  c.bpp = 32;
  c.damage = surface;
  return c;
}

const Region& DcObject::EffectiveClip(const Canvas& c) const {
  DcState::KeptClip& kept = st.kept_clip;
  if (kept.region && kept.width == c.width && kept.height == c.height &&
      kept.surroundings == surroundings_)
    return *kept.region;
  // The application's clip goes first: it is mostly one drawing's box, and
  // cut to it the visible region (an update region of many boxes) is read
  // only where the box crosses it.
  Region r(RECT{0, 0, c.width, c.height});
  if (st.clip && device_origin.x == 0 && device_origin.y == 0) {
    r = Region::Combine(r, *st.clip, RGN_AND);
  } else if (st.clip) {
    Region app = *st.clip;
    app.Offset(device_origin.x, device_origin.y);
    r = Region::Combine(r, app, RGN_AND);
  }
  if (visible) r = Region::Combine(r, *visible, RGN_AND);
  kept.region = std::make_shared<const Region>(std::move(r));
  kept.width = c.width;
  kept.height = c.height;
  kept.surroundings = surroundings_;
  return *kept.region;
}

PointD DcObject::ToDevice(double x, double y) const {
  if (st.graphics_mode == GM_ADVANCED) {
    const XFORM& w = st.world;
    const double nx = x * w.eM11 + y * w.eM21 + w.eDx;
    const double ny = x * w.eM12 + y * w.eM22 + w.eDy;
    x = nx;
    y = ny;
  }
  if (st.map_mode != MM_TEXT) {
    const double wx = st.window_ext.cx ? st.window_ext.cx : 1,
                 wy = st.window_ext.cy ? st.window_ext.cy : 1;
    x = (x - st.window_org.x) * st.viewport_ext.cx / wx + st.viewport_org.x;
    y = (y - st.window_org.y) * st.viewport_ext.cy / wy + st.viewport_org.y;
  } else {
    x = x - st.window_org.x + st.viewport_org.x;
    y = y - st.window_org.y + st.viewport_org.y;
  }
  return PointD{x + device_origin.x, y + device_origin.y};
}

PointD DcObject::ToLogical(double x, double y) const {
  if (st.map_mode != MM_TEXT) {
    const double vx = st.viewport_ext.cx ? st.viewport_ext.cx : 1,
                 vy = st.viewport_ext.cy ? st.viewport_ext.cy : 1;
    x = (x - st.viewport_org.x) * st.window_ext.cx / vx + st.window_org.x;
    y = (y - st.viewport_org.y) * st.window_ext.cy / vy + st.window_org.y;
  } else {
    x = x - st.viewport_org.x + st.window_org.x;
    y = y - st.viewport_org.y + st.window_org.y;
  }
  if (st.graphics_mode == GM_ADVANCED) {
    const XFORM& w = st.world;
    const double det = static_cast<double>(w.eM11) * w.eM22 - static_cast<double>(w.eM12) * w.eM21;
    if (det != 0) {
      const double tx = x - w.eDx, ty = y - w.eDy;
      const double nx = (tx * w.eM22 - ty * w.eM21) / det;
      const double ny = (ty * w.eM11 - tx * w.eM12) / det;
      x = nx;
      y = ny;
    }
  }
  return PointD{x, y};
}

double DcObject::ScaleX() const {
  const PointD a = ToDevice(0, 0), b = ToDevice(1, 0);
  return std::hypot(b.x - a.x, b.y - a.y);
}
double DcObject::ScaleY() const {
  const PointD a = ToDevice(0, 0), b = ToDevice(0, 1);
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace plat {

namespace screen_dpi_detail {
std::atomic<int> g_screen_dpi_x{96};
std::atomic<int> g_screen_dpi_y{96};
}  // namespace screen_dpi_detail
using screen_dpi_detail::g_screen_dpi_x;
using screen_dpi_detail::g_screen_dpi_y;

DeviceInfo ScreenDeviceInfo() {
  DeviceInfo info;
  info.dpi_x = g_screen_dpi_x.load();
  info.dpi_y = g_screen_dpi_y.load();
  return info;
}

void SetScreenResolution(int dpi_x, int dpi_y) {
  g_screen_dpi_x.store(dpi_x > 0 ? dpi_x : 96);
  g_screen_dpi_y.store(dpi_y > 0 ? dpi_y : 96);
}

HDC CreateSurfaceDC(Surface* surface, const DeviceInfo& info) {
  if (!surface) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = std::make_shared<DcObject>();
  dc->surface = surface;
  dc->info = info;
  return dc_detail::MakeDc(dc);
}

BOOL SetDCSurface(HDC h, Surface* surface) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || dc->memory) return Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
  dc->surface = surface;
  return TRUE;
}

BOOL SetDCDeviceOrigin(HDC h, POINT origin) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  dc->device_origin = origin;
  dc->SurroundingsChanged();
  return TRUE;
}

BOOL SetDCVisibleRegion(HDC h, HRGN rgn) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  if (!rgn) {
    dc->visible.reset();
    dc->SurroundingsChanged();
    return TRUE;
  }
  auto r = LookupGdiAs<RegionObject>(rgn, OBJ_REGION);
  if (!r) return Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
  dc->visible = r->rgn;
  dc->SurroundingsChanged();
  return TRUE;
}

BOOL ResetDCState(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  dc_detail::ReleaseState(dc->st, true);
  for (DcState& s : dc->saved) dc_detail::ReleaseState(s, false);
  dc->saved.clear();
  dc->in_path = false;
  dc->path = PathData{};
  dc_detail::InitState(*dc);
  return TRUE;
}

BOOL SetDCDeviceInfo(HDC h, const DeviceInfo& info) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  dc->info = info;
  return TRUE;
}

void SetPrinterDcProvider(const PrinterDcProvider* provider) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  dc_detail::g_printer = provider;
}

long GdiLiveObjectCount(DWORD obj_type) { return LiveCounter(obj_type).load(); }

}  // namespace plat

namespace dc_api {
// Runs fn on the DC's record under the lock; `fail` when the handle is bad.
template <typename R, typename Fn>
R WithDc(HDC h, R fail, Fn&& fn) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return fail;
  return fn(*dc);
}
}  // namespace dc_api
using dc_api::WithDc;

extern "C" {

HDC CreateCompatibleDC(HDC ref) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = std::make_shared<DcObject>();
  dc->memory = true;
  dc->info = plat::ScreenDeviceInfo();
  if (ref) {
    auto r = LookupDc(ref);
    if (!r) return nullptr;
    dc->info = r->info;
  }
  return dc_detail::MakeDc(dc);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode) {
  static const char16_t kDisplay[] = u"DISPLAY";
  bool display = driver != nullptr;
  if (driver) {
    for (int i = 0; display; ++i) {
      char16_t c = driver[i];
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      if (c != kDisplay[i]) display = false;
      if (!c) break;
    }
  }
  if (display) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto dc = std::make_shared<DcObject>();
    dc->info = plat::ScreenDeviceInfo();
    return dc_detail::MakeDc(dc);
  }
  const plat::PrinterDcProvider* p;
  {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    p = dc_detail::g_printer;
  }
  if (!p || !p->create) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
  return p->create(driver, device, output, devmode);
}

int ExtEscape(HDC dc, int escape, int in_size, LPCSTR in, int out_size, LPSTR out) {
  const plat::PrinterDcProvider* p;
  {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    if (!LookupDc(dc)) return 0;
    p = dc_detail::g_printer;
  }
  if (!p || !p->escape) return 0;
  return p->escape(dc, escape, in_size, in, out_size, out);
}

BOOL DeleteDC(HDC h) {
  const plat::PrinterDcProvider* p;
  {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto obj = plat::ReleaseHandle(plat::HandleValue(h), plat::HandleKind::kDC);
    if (!obj) return FALSE;
    auto dc = std::static_pointer_cast<DcObject>(obj);
    dc_detail::ReleaseState(dc->st, true);
    for (DcState& s : dc->saved) dc_detail::ReleaseState(s, false);
    dc->saved.clear();
    p = dc_detail::g_printer;
  }
  if (p && p->deleted) p->deleted(h);
  return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
  return WithDc(h, 0, [&](DcObject& dc) {
    const plat::DeviceInfo& i = dc.info;
    const bool printer = i.technology == DT_RASPRINTER;
    int bits = i.bits_per_pixel;
    if (dc.memory && dc.st.bitmap) bits = dc.st.bitmap->bpp;
    switch (index) {
      case DRIVERVERSION:
        return 0x4000;
      case TECHNOLOGY:
        return i.technology;
      case HORZSIZE:
        return i.width_mm;
      case VERTSIZE:
        return i.height_mm;
      case HORZRES:
        return i.width;
      case VERTRES:
        return i.height;
      case BITSPIXEL:
        return bits;
      case PLANES:
        return i.planes;
      case NUMCOLORS:
        return i.num_colors;
      case NUMBRUSHES:
      case NUMPENS:
        return -1;
      case RASTERCAPS:
        return i.raster_caps & ~RC_PALETTE;
      case CURVECAPS:
        return 0xFF;
      case LINECAPS:
        return 0xFE;
      case POLYGONALCAPS:
        return 0xFF;
      case CLIPCAPS:
        return 1;
      case ASPECTX:
      case ASPECTY:
        return 36;
      case ASPECTXY:
        return 51;
      case LOGPIXELSX:
        return i.dpi_x;
      case LOGPIXELSY:
        return i.dpi_y;
      case SIZEPALETTE:
      case NUMRESERVED:
        return 0;
      case COLORRES:
        return 24;
      case PHYSICALWIDTH:
        return printer ? i.physical_width : 0;
      case PHYSICALHEIGHT:
        return printer ? i.physical_height : 0;
      case PHYSICALOFFSETX:
        return printer ? i.offset_x : 0;
      case PHYSICALOFFSETY:
        return printer ? i.offset_y : 0;
      case VREFRESH:
        return printer ? 0 : 60;
      case DESKTOPHORZRES:
        return i.width;
      case DESKTOPVERTRES:
        return i.height;
      case BLTALIGNMENT:
        return 0;
      case SHADEBLENDCAPS:
        return printer ? 0 : 0x33;
    }
    return 0;
  });
}

int SaveDC(HDC h) {
  return WithDc(h, 0, [&](DcObject& dc) {
    DcState copy = dc.st;
    // The saved copy holds its own selections.
    for (auto* p : {&copy.pen, &copy.brush, &copy.palette, &copy.font})
      if (*p) ++(*p)->selected;
    dc.saved.push_back(std::move(copy));
    return static_cast<int>(dc.saved.size());
  });
}

BOOL RestoreDC(HDC h, int level) {
  return WithDc(h, FALSE, [&](DcObject& dc) -> BOOL {
    const int depth = static_cast<int>(dc.saved.size());
    int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) return FALSE;
    auto bitmap = dc.st.bitmap;
    DcState restored = std::move(dc.saved[target - 1]);
    for (int i = depth - 1; i >= target; --i) {
      dc_detail::ReleaseState(dc.saved[i], false);
    }
    dc.saved.resize(target - 1);
    // Drop the current selections; the restored state already counts its own.
    Select(dc.st.pen, nullptr);
    Select(dc.st.brush, nullptr);
    Select(dc.st.palette, nullptr);
    Select(dc.st.font, nullptr);
    if (bitmap != restored.bitmap) {
      if (bitmap && !bitmap->stock) {
        bitmap->selected_dc = 0;
        --bitmap->selected;
      }
      if (restored.bitmap && !restored.bitmap->stock) {
        restored.bitmap->selected_dc = dc.handle;
        ++restored.bitmap->selected;
      }
    }
    // The restored state brings the clip answer it had, still good unless
    // the surroundings changed since (EffectiveClip checks).
    dc.st = std::move(restored);
    return TRUE;
  });
}

#define PLAT_GDI_DC_PAIR(Set, Get, type, field, check)                    \
  type Set(HDC h, type v) {                                               \
    return WithDc(h, type{0}, [&](DcObject& dc) {                         \
      if (!(check)) return Fail<type>(ERROR_INVALID_PARAMETER, type{0});  \
      const type old = dc.st.field;                                       \
      dc.st.field = v;                                                    \
      return old;                                                         \
    });                                                                   \
  }                                                                       \
  type Get(HDC h) {                                                       \
    return WithDc(h, type{0}, [&](DcObject& dc) { return dc.st.field; }); \
  }

PLAT_GDI_DC_PAIR(SetROP2, GetROP2, int, rop2, v >= R2_BLACK && v <= R2_WHITE)
PLAT_GDI_DC_PAIR(SetBkMode, GetBkMode, int, bk_mode, v == OPAQUE || v == TRANSPARENT)
PLAT_GDI_DC_PAIR(SetStretchBltMode, GetStretchBltMode, int, stretch_mode, v >= 1 && v <= 4)
PLAT_GDI_DC_PAIR(SetPolyFillMode, GetPolyFillMode, int, fill_mode, v == ALTERNATE || v == WINDING)
PLAT_GDI_DC_PAIR(SetArcDirection, GetArcDirection, int, arc_direction,
                 v == AD_CLOCKWISE || v == AD_COUNTERCLOCKWISE)
#undef PLAT_GDI_DC_PAIR

#define PLAT_GDI_DC_COLOR(Set, Get, field)                                    \
  COLORREF Set(HDC h, COLORREF v) {                                           \
    return WithDc(h, CLR_INVALID, [&](DcObject& dc) {                         \
      const COLORREF old = dc.st.field;                                       \
      dc.st.field = v & 0x00FFFFFF;                                           \
      return old;                                                             \
    });                                                                       \
  }                                                                           \
  COLORREF Get(HDC h) {                                                       \
    return WithDc(h, CLR_INVALID, [&](DcObject& dc) { return dc.st.field; }); \
  }

PLAT_GDI_DC_COLOR(SetBkColor, GetBkColor, bk_color)
PLAT_GDI_DC_COLOR(SetTextColor, GetTextColor, text_color)
PLAT_GDI_DC_COLOR(SetDCBrushColor, GetDCBrushColor, dc_brush_color)
PLAT_GDI_DC_COLOR(SetDCPenColor, GetDCPenColor, dc_pen_color)
#undef PLAT_GDI_DC_COLOR

BOOL SetBrushOrgEx(HDC h, int x, int y, LPPOINT old) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (old) *old = dc.st.brush_org;
    dc.st.brush_org = POINT{x, y};
    return TRUE;
  });
}
BOOL GetBrushOrgEx(HDC h, LPPOINT org) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!org) return FALSE;
    *org = dc.st.brush_org;
    return TRUE;
  });
}
BOOL SetMiterLimit(HDC h, FLOAT limit, FLOAT* old) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!(limit >= 1.0f)) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    if (old) *old = dc.st.miter_limit;
    dc.st.miter_limit = limit;
    return TRUE;
  });
}
BOOL GetMiterLimit(HDC h, FLOAT* limit) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!limit) return FALSE;
    *limit = dc.st.miter_limit;
    return TRUE;
  });
}

BOOL GetCurrentPositionEx(HDC h, LPPOINT pt) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!pt) return FALSE;
    *pt = dc.st.current;
    return TRUE;
  });
}

int SetMapMode(HDC h, int mode) {
  return WithDc(h, 0, [&](DcObject& dc) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
    const int old = dc.st.map_mode;
    dc.st.map_mode = mode;
    double per_mm = 0;
    if (mode == MM_TEXT) {
      dc.st.window_ext = SIZE{1, 1};
      dc.st.viewport_ext = SIZE{1, 1};
    } else if (dc_detail::MetricUnits(mode, &per_mm)) {
      // Logical units per device size in millimetres; y grows upwards.
      dc.st.window_ext = SIZE{static_cast<LONG>(std::lround(dc.info.width_mm * per_mm)),
                              static_cast<LONG>(std::lround(dc.info.height_mm * per_mm))};
      dc.st.viewport_ext = SIZE{dc.info.width, -dc.info.height};
    } else if (mode == MM_ISOTROPIC && old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
      dc.st.window_ext =
          SIZE{static_cast<LONG>(dc.info.width_mm * 10), static_cast<LONG>(dc.info.height_mm * 10)};
      dc.st.viewport_ext = SIZE{dc.info.width, -dc.info.height};
      dc_detail::FixIsotropic(dc);
    }
    return old;
  });
}
int GetMapMode(HDC h) {
  return WithDc(h, 0, [&](DcObject& dc) { return dc.st.map_mode; });
}

namespace dc_api {
BOOL SetPoint(HDC h, POINT DcState::*field, int x, int y, LPPOINT old, bool offset) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    POINT& p = dc.st.*field;
    if (old) *old = p;
    if (offset) {
      p.x += x;
      p.y += y;
    } else {
      p = POINT{x, y};
    }
    return TRUE;
  });
}
BOOL GetPoint(HDC h, POINT DcState::*field, LPPOINT out) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!out) return FALSE;
    *out = dc.st.*field;
    return TRUE;
  });
}
BOOL SetExt(HDC h, SIZE DcState::*field, int x, int y, LPSIZE old, bool scale, int xd, int yd) {
  return WithDc(h, FALSE, [&](DcObject& dc) -> BOOL {
    SIZE& s = dc.st.*field;
    if (old) *old = s;
    if (dc.st.map_mode != MM_ISOTROPIC && dc.st.map_mode != MM_ANISOTROPIC) return TRUE;
    if (scale) {
      if (!xd || !yd) return FALSE;
      x = static_cast<int>(static_cast<int64_t>(s.cx) * x / xd);
      y = static_cast<int>(static_cast<int64_t>(s.cy) * y / yd);
    }
    if (!x || !y) return FALSE;
    s = SIZE{x, y};
    dc_detail::FixIsotropic(dc);
    return TRUE;
  });
}
BOOL GetExt(HDC h, SIZE DcState::*field, LPSIZE out) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!out) return FALSE;
    *out = dc.st.*field;
    return TRUE;
  });
}
}  // namespace dc_api

BOOL SetWindowOrgEx(HDC h, int x, int y, LPPOINT old) {
  return dc_api::SetPoint(h, &DcState::window_org, x, y, old, false);
}
BOOL GetWindowOrgEx(HDC h, LPPOINT pt) { return dc_api::GetPoint(h, &DcState::window_org, pt); }
BOOL SetViewportOrgEx(HDC h, int x, int y, LPPOINT old) {
  return dc_api::SetPoint(h, &DcState::viewport_org, x, y, old, false);
}
BOOL GetViewportOrgEx(HDC h, LPPOINT pt) { return dc_api::GetPoint(h, &DcState::viewport_org, pt); }
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, LPPOINT old) {
  return dc_api::SetPoint(h, &DcState::window_org, dx, dy, old, true);
}
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, LPPOINT old) {
  return dc_api::SetPoint(h, &DcState::viewport_org, dx, dy, old, true);
}
BOOL SetWindowExtEx(HDC h, int x, int y, LPSIZE old) {
  return dc_api::SetExt(h, &DcState::window_ext, x, y, old, false, 1, 1);
}
BOOL SetViewportExtEx(HDC h, int x, int y, LPSIZE old) {
  return dc_api::SetExt(h, &DcState::viewport_ext, x, y, old, false, 1, 1);
}
BOOL ScaleWindowExtEx(HDC h, int xn, int xd, int yn, int yd, LPSIZE old) {
  return dc_api::SetExt(h, &DcState::window_ext, xn, yn, old, true, xd, yd);
}
BOOL ScaleViewportExtEx(HDC h, int xn, int xd, int yn, int yd, LPSIZE old) {
  return dc_api::SetExt(h, &DcState::viewport_ext, xn, yn, old, true, xd, yd);
}
BOOL GetWindowExtEx(HDC h, LPSIZE s) { return dc_api::GetExt(h, &DcState::window_ext, s); }
BOOL GetViewportExtEx(HDC h, LPSIZE s) { return dc_api::GetExt(h, &DcState::viewport_ext, s); }

BOOL LPtoDP(HDC h, LPPOINT pts, int count) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (count < 0 || (count && !pts)) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    for (int i = 0; i < count; ++i) {
      PointD d = dc.ToDevice(pts[i].x, pts[i].y);
      pts[i].x = static_cast<LONG>(std::lround(d.x - dc.device_origin.x));
      pts[i].y = static_cast<LONG>(std::lround(d.y - dc.device_origin.y));
    }
    return TRUE;
  });
}
BOOL DPtoLP(HDC h, LPPOINT pts, int count) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (count < 0 || (count && !pts)) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    for (int i = 0; i < count; ++i) {
      PointD l = dc.ToLogical(pts[i].x, pts[i].y);
      pts[i].x = static_cast<LONG>(std::lround(l.x));
      pts[i].y = static_cast<LONG>(std::lround(l.y));
    }
    return TRUE;
  });
}

int SetGraphicsMode(HDC h, int mode) {
  return WithDc(h, 0, [&](DcObject& dc) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
    const XFORM id{1, 0, 0, 1, 0, 0};
    // Leaving the advanced mode needs the identity transform, as Win32.
    if (mode == GM_COMPATIBLE && std::memcmp(&dc.st.world, &id, sizeof id) != 0) return 0;
    const int old = dc.st.graphics_mode;
    dc.st.graphics_mode = mode;
    return old;
  });
}
int GetGraphicsMode(HDC h) {
  return WithDc(h, 0, [&](DcObject& dc) { return dc.st.graphics_mode; });
}

BOOL SetWorldTransform(HDC h, const XFORM* x) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!x || dc.st.graphics_mode != GM_ADVANCED) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    if (static_cast<double>(x->eM11) * x->eM22 - static_cast<double>(x->eM12) * x->eM21 == 0)
      return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    dc.st.world = *x;
    return TRUE;
  });
}

BOOL ModifyWorldTransform(HDC h, const XFORM* x, DWORD mode) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (dc.st.graphics_mode != GM_ADVANCED) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    if (mode == MWT_IDENTITY) {
      dc.st.world = XFORM{1, 0, 0, 1, 0, 0};
      return TRUE;
    }
    if (!x || (mode != MWT_LEFTMULTIPLY && mode != MWT_RIGHTMULTIPLY))
      return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    const XFORM& a = mode == MWT_LEFTMULTIPLY ? *x : dc.st.world;
    const XFORM& b = mode == MWT_LEFTMULTIPLY ? dc.st.world : *x;
    XFORM r;
    r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    dc.st.world = r;
    return TRUE;
  });
}

BOOL GetWorldTransform(HDC h, XFORM* x) {
  return WithDc(h, FALSE, [&](DcObject& dc) {
    if (!x) return FALSE;
    *x = dc.st.world;
    return TRUE;
  });
}

}  // extern "C"

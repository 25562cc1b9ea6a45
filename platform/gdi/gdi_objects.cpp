#include "platform/gdi/gdi_objects.h"

#include <cstring>

#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/system/win_constants.h"

namespace plat::gdi {

std::shared_ptr<GdiObject> LookupGdi(HGDIOBJ obj) {
  return std::static_pointer_cast<GdiObject>(
      LookupHandle(HandleValue(obj), HandleKind::kGdiObject));
}

HGDIOBJ AddObject(std::shared_ptr<GdiObject> obj) {
  const uintptr_t h = AllocateHandle(HandleKind::kGdiObject, obj);
  obj->handle = h;
  return h ? HandleFromTableValue<HGDIOBJ>(h) : nullptr;
}

void Select(std::shared_ptr<GdiObject>& slot, std::shared_ptr<GdiObject> obj) {
  if (slot) --slot->selected;
  slot = std::move(obj);
  if (slot) ++slot->selected;
}

namespace gdi_objects_detail {

std::shared_ptr<GdiObject> MakeStock(int id) {
  auto solid = [](COLORREF c, UINT style = BS_SOLID) {
    auto b = std::make_shared<BrushObject>();
    b->style = style;
    b->color = c;
    return b;
  };
  auto pen = [](DWORD style, COLORREF c) {
    auto p = std::make_shared<PenObject>();
    p->style = style;
    p->color = c;
    return p;
  };
  std::shared_ptr<GdiObject> o;
  switch (id) {
    case WHITE_BRUSH:
      o = solid(0xFFFFFF);
      break;
    case LTGRAY_BRUSH:
      o = solid(0xC0C0C0);
      break;
    case GRAY_BRUSH:
      o = solid(0x808080);
      break;
    case DKGRAY_BRUSH:
      o = solid(0x404040);
      break;
    case BLACK_BRUSH:
      o = solid(0);
      break;
    case NULL_BRUSH:
      o = solid(0, BS_NULL);
      break;
    case WHITE_PEN:
      o = pen(PS_SOLID, 0xFFFFFF);
      break;
    case BLACK_PEN:
      o = pen(PS_SOLID, 0);
      break;
    case NULL_PEN:
      o = pen(PS_NULL, 0);
      break;
    case DC_BRUSH: {
      auto b = solid(0xFFFFFF);
      b->dc_brush = true;
      o = b;
      break;
    }
    case DC_PEN: {
      auto p = pen(PS_SOLID, 0);
      p->dc_pen = true;
      o = p;
      break;
    }
    case DEFAULT_PALETTE: {
      auto p = std::make_shared<PaletteObject>();
      static const BYTE kColors[20][3] = {
          {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
          {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
          {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
          {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
      for (auto& c : kColors) p->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
      o = p;
      break;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
      o = StockFont(id);
      break;
    default:
      return nullptr;
  }
  if (!o) return nullptr;
  o->stock = true;
  // Stock objects live as long as the process; the counters leave them out.
  --LiveCounter(o->type);
  AddObject(o);
  return o;
}

struct Stock {
  std::shared_ptr<GdiObject> objects[20];
  std::shared_ptr<BitmapObject> bitmap;
};

Stock& Stocks() {
  static Stock* s = new Stock();
  return *s;
}

void FillHatch(BrushObject& b) {
  b.pw = b.ph = 8;
  b.mono = true;
  b.bits.assign(64, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (b.hatch) {
        case HS_HORIZONTAL:
          on = y == 4;
          break;
        case HS_VERTICAL:
          on = x == 4;
          break;
        case HS_FDIAGONAL:
          on = x == y;
          break;
        case HS_BDIAGONAL:
          on = x + y == 7;
          break;
        case HS_CROSS:
          on = x == 4 || y == 4;
          break;
        case HS_DIAGCROSS:
          on = x == y || x + y == 7;
          break;
      }
      b.bits[y * 8 + x] = on ? 0 : 1;
    }
}

HPEN MakePen(DWORD style, DWORD width, COLORREF color, UINT brush_style, ULONG_PTR hatch,
             std::vector<DWORD> user, bool ext) {
  auto p = std::make_shared<PenObject>();
  p->style = style;
  p->width = width;
  p->color = color & 0xFFFFFF;
  p->brush_style = brush_style;
  p->hatch = hatch;
  p->user_style = std::move(user);
  p->ext = ext;
  return static_cast<HPEN>(AddObject(p));
}

}  // namespace gdi_objects_detail

std::shared_ptr<GdiObject> StockObject(int id) {
  if (id < 0 || id >= 20) return nullptr;
  auto& slot = gdi_objects_detail::Stocks().objects[id];
  if (!slot) slot = gdi_objects_detail::MakeStock(id);
  return slot;
}

std::shared_ptr<BitmapObject> DefaultBitmap() {
  auto& bm = gdi_objects_detail::Stocks().bitmap;
  if (!bm) {
    bm = std::make_shared<BitmapObject>();
    bm->width = bm->height = 1;
    bm->bpp = 1;
    bm->pitch = 2;
    bm->Allocate();
    bm->stock = true;
    --LiveCounter(OBJ_BITMAP);
    AddObject(bm);
  }
  return bm;
}

std::optional<Paint> BrushPaint(const DcObject& dc, const Canvas& c, const BrushObject& b) {
  Paint p;
  if (b.style == BS_NULL) return std::nullopt;
  if (b.style == BS_SOLID) {
    p.value = c.FromColor(b.dc_brush ? dc.st.dc_brush_color : b.color);
    return p;
  }
  p.pattern = true;
  p.pw = b.pw;
  p.ph = b.ph;
  if (p.pw <= 0 || p.ph <= 0) return std::nullopt;
  // Patterns are aligned to the brush origin in device space.
  p.org_x = dc.st.brush_org.x + dc.device_origin.x;
  p.org_y = dc.st.brush_org.y + dc.device_origin.y;
  const size_t n = static_cast<size_t>(p.pw) * p.ph;
  p.cells.resize(n);
  if (b.mono) {
    const bool hatch = b.style == BS_HATCHED;
    const uint32_t fg = c.FromColor(hatch ? b.color : dc.st.text_color);
    const uint32_t bg = c.FromColor(dc.st.bk_color);
    if (hatch && dc.st.bk_mode == TRANSPARENT) p.mask.resize(n);
    for (size_t i = 0; i < n; ++i) {
      p.cells[i] = b.bits[i] ? bg : fg;
      if (!p.mask.empty()) p.mask[i] = b.bits[i] ? 0 : 1;
    }
  } else {
    for (size_t i = 0; i < n; ++i) p.cells[i] = c.FromColor(ColorOf(b.cells[i]));
  }
  return p;
}

std::optional<Paint> PenPaint(const DcObject& dc, const Canvas& c) {
  const PenObject& pen = dc.st.Pen();
  if (pen.Kind() == PS_NULL) return std::nullopt;
  Paint p;
  p.value = c.FromColor(pen.dc_pen ? dc.st.dc_pen_color : pen.color);
  return p;
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HPEN CreatePen(int style, int width, COLORREF color) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  const DWORD kind = static_cast<DWORD>(style) & PS_STYLE_MASK;
  if (kind > PS_ALTERNATE || kind == PS_USERSTYLE || kind == PS_ALTERNATE)
    if (kind != PS_ALTERNATE) return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  if (width < 0) width = 0;
  DWORD full = kind;
  // Wide pens are geometric with round ends; styled wide pens draw solid, as
  // Win32 does for CreatePen.
  if (width > 1 && kind != PS_NULL) {
    full = PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND |
           (kind == PS_INSIDEFRAME ? PS_INSIDEFRAME : PS_SOLID);
  }
  return gdi_objects_detail::MakePen(full, static_cast<DWORD>(width), color, BS_SOLID, 0, {},
                                     false);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count,
                  const DWORD* entries) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!brush) return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  const DWORD kind = style & PS_STYLE_MASK;
  const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (kind > PS_ALTERNATE || (style & PS_TYPE_MASK) > PS_GEOMETRIC)
    return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  if (!geometric && (width != 1 || brush->lbStyle != BS_SOLID))
    return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  if (geometric && kind == PS_ALTERNATE) return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  std::vector<DWORD> user;
  if (kind == PS_USERSTYLE) {
    if (!count || count > 16 || !entries) return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
    DWORD total = 0;
    for (DWORD i = 0; i < count; ++i) total += entries[i];
    if (!total) return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
    user.assign(entries, entries + count);
  } else if (count || entries) {
    return Fail<HPEN>(ERROR_INVALID_PARAMETER, nullptr);
  }
  return gdi_objects_detail::MakePen(style, width, brush->lbColor, brush->lbStyle, brush->lbHatch,
                                     std::move(user), true);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto b = std::make_shared<BrushObject>();
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
    return Fail<HBRUSH>(ERROR_INVALID_PARAMETER, nullptr);
  auto b = std::make_shared<BrushObject>();
  b->style = BS_HATCHED;
  b->color = color & 0xFFFFFF;
  b->hatch = hatch;
  gdi_objects_detail::FillHatch(*b);
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto bm = LookupGdiAs<BitmapObject>(bitmap, OBJ_BITMAP);
  if (!bm || !bm->bits) return Fail<HBRUSH>(ERROR_INVALID_HANDLE, nullptr);
  auto b = std::make_shared<BrushObject>();
  b->style = BS_PATTERN;
  b->pw = bm->width;
  b->ph = bm->height;
  b->source_bitmap = plat::HandleValue(bitmap);
  const size_t n = static_cast<size_t>(b->pw) * b->ph;
  if (bm->bpp == 1 && !bm->section) {
    b->mono = true;
    b->bits.resize(n);
    for (int y = 0; y < bm->height; ++y)
      for (int x = 0; x < bm->width; ++x)
        b->bits[y * b->pw + x] = (bm->Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
  } else {
    Canvas c = bm->MakeCanvas();
    b->cells.resize(n);
    for (int y = 0; y < bm->height; ++y)
      for (int x = 0; x < bm->width; ++x) {
        uint32_t v = 0;
        if (c.valid() && c.bpp != 1)
          v = c.Get(x, y);
        else if (c.valid())
          v = PixelOf(c.ToColor(c.Get(x, y)));
        b->cells[y * b->pw + x] = v;
      }
  }
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return Fail<HBRUSH>(ERROR_INVALID_PARAMETER, nullptr);
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_NULL:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), lb->lbColor);
  }
  return Fail<HBRUSH>(ERROR_INVALID_PARAMETER, nullptr);
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0)
    return Fail<HPALETTE>(ERROR_INVALID_PARAMETER, nullptr);
  auto p = std::make_shared<PaletteObject>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(AddObject(p));
}

HPALETTE CreateHalftonePalette(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (h && !LookupDc(h)) return Fail<HPALETTE>(ERROR_INVALID_HANDLE, nullptr);
  auto p = std::make_shared<PaletteObject>();
  p->entries.reserve(256);
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        p->entries.push_back(
            {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
      }
    }
  }
  // The greys between the cube's steps, darkest first.
  for (int i = 1; p->entries.size() < 256; ++i) {
    const BYTE v = static_cast<BYTE>(i * 255 / 41);
    p->entries.push_back({v, v, v, 0});
  }
  return static_cast<HPALETTE>(AddObject(p));
}

HPALETTE SelectPalette(HDC h, HPALETTE pal, BOOL) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  auto p = LookupGdiAs<PaletteObject>(pal, OBJ_PAL);
  if (!dc || !p) return Fail<HPALETTE>(ERROR_INVALID_HANDLE, nullptr);
  const uintptr_t old = dc->st.palette ? dc->st.palette->handle : 0;
  Select(dc->st.palette, p);
  return plat::HandleFromTableValue<HPALETTE>(old);
}

UINT RealizePalette(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  return LookupDc(h) ? 0 : GDI_ERROR;
}

COLORREF GetNearestColor(HDC h, COLORREF color) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return CLR_INVALID;
  Canvas c = dc->MakeCanvas();
  if (c.valid() && c.bpp == 1) return c.ToColor(c.FromColor(color));
  return color & 0xFFFFFF;
}

HGDIOBJ GetStockObject(int id) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = StockObject(id);
  return o ? plat::HandleFromTableValue<HGDIOBJ>(o->handle) : nullptr;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  // The DC and the object found together.
  const uintptr_t values[2] = {plat::HandleValue(h), plat::HandleValue(obj)};
  const plat::HandleKind kinds[2] = {plat::HandleKind::kDC, plat::HandleKind::kGdiObject};
  std::shared_ptr<plat::HandleObject> found[2];
  plat::LookupHandles(values, kinds, found);
  auto dc = std::static_pointer_cast<DcObject>(std::move(found[0]));
  if (!dc) return Fail<HGDIOBJ>(ERROR_INVALID_HANDLE, nullptr);
  auto o = std::static_pointer_cast<GdiObject>(std::move(found[1]));
  if (!o) return Fail<HGDIOBJ>(ERROR_INVALID_HANDLE, nullptr);
  auto old_handle = [](const std::shared_ptr<GdiObject>& s) {
    return plat::HandleFromTableValue<HGDIOBJ>(s ? s->handle : 0);
  };
  switch (o->type) {
    case OBJ_PEN: {
      HGDIOBJ old = old_handle(dc->st.pen);
      Select(dc->st.pen, o);
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = old_handle(dc->st.brush);
      Select(dc->st.brush, o);
      return old;
    }
    case OBJ_PAL: {
      HGDIOBJ old = old_handle(dc->st.palette);
      Select(dc->st.palette, o);
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = old_handle(dc->st.font);
      Select(dc->st.font, o);
      return old;
    }
    case OBJ_REGION: {
      const int r = SelectClipRgn(h, static_cast<HRGN>(obj));
      return r == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    case OBJ_BITMAP: {
      if (!dc->memory) return Fail<HGDIOBJ>(ERROR_INVALID_PARAMETER, nullptr);
      auto bm = std::static_pointer_cast<BitmapObject>(o);
      if (bm == dc->st.bitmap) return obj;
      if (!bm->stock && bm->selected_dc && bm->selected_dc != dc->handle)
        return Fail<HGDIOBJ>(ERROR_INVALID_PARAMETER, nullptr);
      auto prev = dc->st.bitmap;
      HGDIOBJ old = plat::HandleFromTableValue<HGDIOBJ>(prev ? prev->handle : 0);
      if (prev && !prev->stock) {
        prev->selected_dc = 0;
        --prev->selected;
      }
      dc->st.bitmap = bm;
      if (!bm->stock) {
        bm->selected_dc = dc->handle;
        ++bm->selected;
      }
      return old;
    }
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ obj) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = LookupGdi(obj);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) return FALSE;
  return plat::ReleaseHandle(plat::HandleValue(obj), plat::HandleKind::kGdiObject) ? TRUE : FALSE;
}

namespace gdi_getobject_detail {
int Copy(const void* src, int needed, int size, void* buffer) {
  if (!buffer) return needed;
  if (size < needed) return 0;
  std::memcpy(buffer, src, static_cast<size_t>(needed));
  return needed;
}
}  // namespace gdi_getobject_detail

int GetObjectW(HGDIOBJ obj, int size, LPVOID buffer) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = LookupGdi(obj);
  if (!o) return 0;
  switch (o->type) {
    case OBJ_PEN: {
      auto& p = static_cast<PenObject&>(*o);
      if (!p.ext) {
        LOGPEN lp{p.style & PS_STYLE_MASK, POINT{static_cast<LONG>(p.width), 0}, p.color};
        return gdi_getobject_detail::Copy(&lp, sizeof lp, size, buffer);
      }
      const int needed = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) +
                                          sizeof(DWORD) * std::max<size_t>(p.user_style.size(), 1));
      std::vector<uint8_t> out(static_cast<size_t>(needed), 0);
      EXTLOGPEN* e = reinterpret_cast<EXTLOGPEN*>(out.data());
      e->elpPenStyle = p.style;
      e->elpWidth = p.width;
      e->elpBrushStyle = p.brush_style;
      e->elpColor = p.color;
      e->elpHatch = p.hatch;
      e->elpNumEntries = static_cast<DWORD>(p.user_style.size());
      for (size_t i = 0; i < p.user_style.size(); ++i) e->elpStyleEntry[i] = p.user_style[i];
      return gdi_getobject_detail::Copy(out.data(), needed, size, buffer);
    }
    case OBJ_BRUSH: {
      auto& b = static_cast<BrushObject&>(*o);
      LOGBRUSH lb{b.style, b.color, 0};
      if (b.style == BS_HATCHED) lb.lbHatch = static_cast<ULONG_PTR>(b.hatch);
      if (b.style == BS_PATTERN) lb.lbHatch = b.source_bitmap;
      if (b.style == BS_DIBPATTERNPT) lb.lbHatch = reinterpret_cast<ULONG_PTR>(b.packed_dib.data());
      return gdi_getobject_detail::Copy(&lb, sizeof lb, size, buffer);
    }
    case OBJ_BITMAP: {
      auto& bm = static_cast<BitmapObject&>(*o);
      DIBSECTION ds{};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = bm.width;
      ds.dsBm.bmHeight = bm.height;
      ds.dsBm.bmWidthBytes = static_cast<LONG>(bm.pitch);
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(bm.bpp);
      ds.dsBm.bmBits = bm.section ? bm.bits : nullptr;
      if (bm.section && buffer && size >= static_cast<int>(sizeof(DIBSECTION))) {
        ds.dsBmih = bm.header;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bm.bytes);
        for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = bm.masks[i];
        return gdi_getobject_detail::Copy(&ds, sizeof ds, size, buffer);
      }
      return gdi_getobject_detail::Copy(&ds.dsBm, sizeof(BITMAP), size, buffer);
    }
    case OBJ_FONT: {
      LOGFONTW lf;
      FontLogfont(*o, &lf);
      return gdi_getobject_detail::Copy(&lf, sizeof lf, size, buffer);
    }
    case OBJ_PAL: {
      const WORD n = static_cast<WORD>(static_cast<PaletteObject&>(*o).entries.size());
      return gdi_getobject_detail::Copy(&n, sizeof n, size, buffer);
    }
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ obj) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  plat::HandleKind kind;
  auto any = plat::LookupAnyHandle(plat::HandleValue(obj), &kind);
  if (!any) return 0;
  if (kind == plat::HandleKind::kDC)
    return static_cast<DcObject&>(*any).memory ? OBJ_MEMDC : OBJ_DC;
  if (kind != plat::HandleKind::kGdiObject) return Fail<DWORD>(ERROR_INVALID_HANDLE, 0);
  auto& o = static_cast<GdiObject&>(*any);
  if (o.type == OBJ_PEN && static_cast<PenObject&>(o).ext) return OBJ_EXTPEN;
  return o.type;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return nullptr;
  std::shared_ptr<GdiObject> o;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      o = dc->st.pen;
      break;
    case OBJ_BRUSH:
      o = dc->st.brush;
      break;
    case OBJ_PAL:
      o = dc->st.palette;
      break;
    case OBJ_FONT:
      o = dc->st.font;
      break;
    case OBJ_BITMAP:
      o = dc->memory ? std::static_pointer_cast<GdiObject>(dc->st.bitmap)
                     : std::static_pointer_cast<GdiObject>(DefaultBitmap());
      break;
    default:
      return Fail<HGDIOBJ>(ERROR_INVALID_PARAMETER, nullptr);
  }
  return plat::HandleFromTableValue<HGDIOBJ>(o ? o->handle : 0);
}

}  // extern "C"

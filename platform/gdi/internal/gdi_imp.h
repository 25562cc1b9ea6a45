// The records behind GDI handles and the device-context state, shared by
// the library's sources. Every call takes GdiLock() for its whole run; the
// layer never calls out while holding it, except to what a surface was
// given to run when its pixels are first reached (its deferred fill and its
// access fence). The window system takes its paint lock before this one,
// and this one comes before a backend's lock and the layer's: those
// functions must not wait for the paint lock.
#ifndef PLATFORM_GDI_INTERNAL_GDI_IMP_H_
#define PLATFORM_GDI_INTERNAL_GDI_IMP_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/internal/raster.h"
#include "platform/gdi/internal/region.h"
#include "platform/system/handle_table.h"

namespace plat::gdi {

std::recursive_mutex& GdiLock();

// Live-object counters, indexed by OBJ_* (1..14).
std::atomic<long>& LiveCounter(DWORD obj_type);

struct GdiObject : HandleObject {
  explicit GdiObject(DWORD t) : type(t) { ++LiveCounter(type); }
  ~GdiObject() override { --LiveCounter(type); }
  DWORD type;
  bool stock = false;
  int selected = 0;  // number of DCs it is selected into
  uintptr_t handle = 0;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  DWORD style = PS_SOLID;  // full style word with type, caps, joins
  DWORD width = 0;
  COLORREF color = 0;
  UINT brush_style = BS_SOLID;
  ULONG_PTR hatch = 0;
  std::vector<DWORD> user_style;
  bool ext = false;  // from ExtCreatePen
  bool dc_pen = false;
  bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
  DWORD Kind() const { return style & PS_STYLE_MASK; }
};

struct BitmapObject;

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  bool dc_brush = false;
  // Pattern brushes: colours (0xAARRGGBB) row by row, top row first; a
  // monochrome pattern keeps its bits and takes the DC's colours.
  int pw = 0, ph = 0;
  bool mono = false;
  std::vector<uint32_t> cells;
  std::vector<uint8_t> bits;  // mono: 1 = background colour
  uintptr_t source_bitmap = 0;
  std::vector<uint8_t> packed_dib;  // CreateDIBPatternBrushPt's copy, for GetObject
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  ~BitmapObject() override;
  int width = 0, height = 0, bpp = 0;
  ptrdiff_t pitch = 0;  // bytes per row, positive
  bool top_down = true;
  bool section = false;  // a DIB section
  DWORD compression = BI_RGB;
  DWORD masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> colors;
  uint8_t* bits = nullptr;
  size_t bytes = 0;
  bool mapped = false;  // bits from mmap (large bitmaps), else from `store`
  // Faults the mapped pages in (PrefaultBitmap); joined before they go.
  std::thread prefault;
  std::vector<uint8_t> store;
  uintptr_t selected_dc = 0;
  BITMAPINFOHEADER header{};  // sections: the header as given

  uint8_t* Row(int y) const { return bits + (top_down ? y : height - 1 - y) * pitch; }
  Canvas MakeCanvas() const;
  bool Allocate();
};

struct RealFont;

struct FontObject : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTW logfont{};
  // The font last realised from this record, with the device em size (in
  // sixteenths of a pixel) and the font cache's generation it was realised
  // for. The record never changes, so a DC at that size realises the same
  // font again, and every measure and draw of a bar's texts asks for it.
  // Read and written under the GDI lock.
  struct Realised {
    long height16 = -1, width16 = -1;
    unsigned generation = 0;
    std::weak_ptr<RealFont> font;
  };
  mutable Realised realised;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  Region rgn;
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(OBJ_PAL) {}
  std::vector<PALETTEENTRY> entries;
};

// A figure of a path: points in device space with Win32's point types.
struct PathData {
  std::vector<PointD> points;
  std::vector<BYTE> types;
  bool Empty() const { return points.empty(); }
};

struct DcState {
  std::shared_ptr<GdiObject> pen;      // PenObject
  std::shared_ptr<GdiObject> brush;    // BrushObject
  std::shared_ptr<GdiObject> palette;  // PaletteObject
  std::shared_ptr<GdiObject> font;
  const PenObject& Pen() const { return static_cast<const PenObject&>(*pen); }
  const BrushObject& Brush() const { return static_cast<const BrushObject&>(*brush); }
  std::shared_ptr<BitmapObject> bitmap;
  COLORREF text_color = 0;
  COLORREF bk_color = 0x00FFFFFF;
  COLORREF dc_brush_color = 0x00FFFFFF;
  COLORREF dc_pen_color = 0;
  int rop2 = R2_COPYPEN;
  int bk_mode = OPAQUE;
  int stretch_mode = BLACKONWHITE;
  int fill_mode = ALTERNATE;
  int arc_direction = AD_COUNTERCLOCKWISE;
  int graphics_mode = GM_COMPATIBLE;
  int map_mode = MM_TEXT;
  UINT text_align = 0;
  int char_extra = 0;
  POINT current{0, 0};
  POINT brush_org{0, 0};
  POINT window_org{0, 0}, viewport_org{0, 0};
  SIZE window_ext{1, 1}, viewport_ext{1, 1};
  XFORM world{1, 0, 0, 1, 0, 0};
  FLOAT miter_limit = 10.0f;
  std::optional<Region> clip;  // the application's clip, in DC device space
  // DcObject::EffectiveClip's answer for this state's clip, the canvas size
  // it was made for and the DC's surroundings count then. It is saved and
  // restored with the state, so a RestoreDC after drawing under a narrower
  // clip does not combine the wide one with the visible region again.
  struct KeptClip {
    std::shared_ptr<const Region> region;
    int width = 0, height = 0;
    unsigned long long surroundings = 0;
  };
  mutable KeptClip kept_clip;
};

struct DcObject : HandleObject {
  DcObject() { ++LiveCounter(OBJ_DC); }
  ~DcObject() override { --LiveCounter(OBJ_DC); }
  bool memory = false;
  DeviceInfo info{};
  Surface* surface = nullptr;  // borrowed, for surface DCs
  POINT device_origin{0, 0};
  std::optional<Region> visible;  // in surface space
  DcState st;
  std::vector<DcState> saved;
  bool in_path = false;
  bool path_open = false;  // a figure was started
  PathData path;
  uintptr_t handle = 0;

  Canvas MakeCanvas() const;
  // The clip every write goes through: surface bounds, visible region and
  // the application clip, in canvas coordinates. Kept with the state until
  // one of those changes (ClipChanged, SurroundingsChanged), the state is
  // replaced, or a canvas of another size asks; the reference holds until
  // then.
  const Region& EffectiveClip(const Canvas& c) const;
  // Every change of `st.clip` (and every reset of `st`) calls this.
  void ClipChanged() { st.kept_clip = DcState::KeptClip{}; }
  // Every change of `visible` or `device_origin` calls this: it also
  // voids the answers kept in saved states.
  void SurroundingsChanged() {
    ++surroundings_;
    ClipChanged();
  }
  // Logical to canvas coordinates (world transform, mapping, device origin).
  PointD ToDevice(double x, double y) const;
  PointD ToLogical(double x, double y) const;  // from DC device space
  // Scale of logical units to device units along x and y (for pen widths).
  double ScaleX() const;
  double ScaleY() const;

 private:
  // Counts the changes of `visible` and `device_origin`: a kept clip made
  // under another count is stale. EffectiveClip is kept because text drawn
  // as paths asks once a glyph, and combining the regions each time was a
  // large part of printing; read and written under the GDI lock, as the
  // rest of the DC.
  unsigned long long surroundings_ = 0;
};

std::shared_ptr<DcObject> LookupDc(HDC dc);
std::shared_ptr<GdiObject> LookupGdi(HGDIOBJ obj);
template <typename T>
std::shared_ptr<T> LookupGdiAs(HGDIOBJ obj, DWORD type) {
  auto o = LookupGdi(obj);
  if (!o || o->type != type) return nullptr;
  return std::static_pointer_cast<T>(o);
}
// LookupGdiAs of up to four objects in one hold of the handle table's lock:
// out[i] is null where LookupGdiAs(objs[i], type) would be. Sets no error.
template <typename T, size_t N>
void LookupGdisAs(const HGDIOBJ (&objs)[N], DWORD type, std::shared_ptr<T> (&out)[N]) {
  static_assert(N <= 4);
  uintptr_t values[N];
  HandleKind kinds[N];
  std::shared_ptr<HandleObject> found[N];
  for (size_t i = 0; i < N; ++i) {
    values[i] = HandleValue(objs[i]);
    kinds[i] = HandleKind::kGdiObject;
  }
  LookupHandles(values, kinds, found);
  for (size_t i = 0; i < N; ++i) {
    auto o = std::static_pointer_cast<GdiObject>(std::move(found[i]));
    out[i] = o && o->type == type ? std::static_pointer_cast<T>(std::move(o)) : nullptr;
  }
}
HGDIOBJ AddObject(std::shared_ptr<GdiObject> obj);

// The stock objects (created on first use).
std::shared_ptr<GdiObject> StockObject(int id);
std::shared_ptr<BitmapObject> DefaultBitmap();
// A stock font's record (SYSTEM_FONT ... DEFAULT_GUI_FONT), null for other ids.
std::shared_ptr<GdiObject> StockFont(int id);
bool FontLogfont(const GdiObject& font, LOGFONTW* out);

// Selection bookkeeping.
void Select(std::shared_ptr<GdiObject>& slot, std::shared_ptr<GdiObject> obj);

// The paint of the DC's brush on a canvas (empty optional for a null brush).
std::optional<Paint> BrushPaint(const DcObject& dc, const Canvas& c, const BrushObject& brush);
std::optional<Paint> PenPaint(const DcObject& dc, const Canvas& c);

// Device-space paths: fill and stroke with the DC's pen, used by shapes and
// path calls.
// Fills `fill` (if given) with the brush and strokes `figures` with the
// pen, mixing every covered pixel once.
void DrawFigures(DcObject& dc, const std::vector<Contour>* fill, bool winding,
                 const std::vector<Contour>& figures, const std::vector<bool>& closed);
void FillPolygons(DcObject& dc, const std::vector<Contour>& polys, bool winding);
void StrokeFigures(DcObject& dc, const std::vector<Contour>& figures,
                   const std::vector<bool>& closed);
// Polygons of a path after flattening (beziers to lines).
void FlattenPathData(const PathData& p, std::vector<Contour>* figures, std::vector<bool>* closed);
// The outline of figures stroked with the DC's pen, as polygons for a
// nonzero fill.
std::vector<Contour> WidenFigures(const DcObject& dc, const std::vector<Contour>& figures,
                                  const std::vector<bool>& closed);

void SetLastErrorValue(DWORD error);
// Sets last error and returns value.
template <typename T>
T Fail(DWORD error, T value) {
  SetLastErrorValue(error);
  return value;
}

// Runs fn() and answers its result; when memory runs out on the way, sets
// ERROR_NOT_ENOUGH_MEMORY and answers `failed`, so no allocation failure
// leaves the GDI.
template <typename T, typename Fn>
T WithoutThrowing(T failed, Fn&& fn) {
  try {
    return fn();
  } catch (const std::bad_alloc&) {
    return Fail<T>(ERROR_NOT_ENOUGH_MEMORY, failed);
  }
}

inline constexpr DWORD kErrorCanNotComplete = 1003;

// Applies a clip operation (RGN_* mode) with a region in DC device space;
// answers the complexity of the resulting clip.
int SelectClipRegionInternal(DcObject& dc, const Region* rgn, int mode);

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_GDI_IMP_H_

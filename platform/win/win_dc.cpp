// Window DCs over the top-level surfaces: visible regions, GetDCEx and
// ReleaseDC, surfaces kept in step with window geometry, LockWindowUpdate,
// window regions and the screen DC.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/surface.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/paint_state.h"

namespace plat {
namespace win_detail {

bool IsTopLevelLocked(const Window& w);

namespace dc_detail {

struct DcRecord {
  HDC dc = nullptr;
  HWND hwnd = nullptr;  // null: the screen DC
  DWORD flags = 0;
  HRGN clip = nullptr;  // owned, screen coordinates
  bool own = false;     // a CS_OWNDC/CS_CLASSDC window's DC, kept
  bool in_use = false;
  std::shared_ptr<Surface> screen;  // a screen DC's surface, kept while it is out
};

struct DcTable {
  std::vector<DcRecord> records;
  HWND locked = nullptr;  // LockWindowUpdate
  std::shared_ptr<Surface> screen;
};

DcTable& Dcs() {
  static auto* t = new DcTable();
  return *t;
}

const RECT kEmpty{0, 0, 0, 0};

// Whether the thread ever drew into a window surface: threads that never
// did have nothing to present, and their waits skip the walk.
thread_local bool t_drew = false;

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// What a DC of a window is given: its top-level surface, its origin there
// and its visible region (surface coordinates, owned by the caller).
struct DcTarget {
  std::shared_ptr<Surface> surface;
  POINT origin{};
  POINT top_screen{};  // the top-level window's screen position
  HRGN visible = nullptr;
};

RECT ScreenRectLocked(const Window& w, const RECT& r) {
  auto p = FindLocked(w.parent);
  const POINT o = p ? ClientOriginLocked(*p) : POINT{0, 0};
  return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

RECT Shift(RECT r, POINT by) {
  return RECT{r.left - by.x, r.top - by.y, r.right - by.x, r.bottom - by.y};
}

struct RegionPart {
  HRGN region;
  POINT at;  // window origin in surface coordinates
};

// The lists a visible region is worked out with. Every GetDC and BeginPaint
// works one out, and none asks for another DC while it does: each thread
// keeps its lists for the next.
struct TargetLists {
  std::vector<const Window*> chain;
  std::vector<POINT> client_origin;
  std::vector<RECT> intersect;
  std::vector<RECT> subtract;
  std::vector<RegionPart> regions;
  std::vector<BYTE> data;
};

// Builds the visible region: geometry is read under the layer's lock, the
// region is combined after it is let go (GDI takes that lock itself).
DcTarget Target(HWND hwnd, DWORD flags) {
  DcTarget t;
  RECT base{};
  thread_local TargetLists lists;
  std::vector<RECT>& intersect = lists.intersect;
  std::vector<RECT>& subtract = lists.subtract;
  std::vector<RegionPart>& regions = lists.regions;
  intersect.clear();
  subtract.clear();
  regions.clear();
  bool empty = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    const Window* w = PeekLocked(hwnd);
    if (!w) return t;
    // The chain up to the top-level window (records borrowed under the lock).
    std::vector<const Window*>& chain = lists.chain;
    chain.assign(1, w);
    while (!IsTopLevelLocked(*chain.back())) {
      const Window* p = PeekLocked(chain.back()->parent);
      if (!p || p->hwnd == S().desktop) break;
      chain.push_back(p);
    }
    const Window* top = chain.back();
    t.surface = top->surface;
    t.top_screen = POINT{top->window.left, top->window.top};
    const POINT ts = t.top_screen;
    // Each window's client origin on the screen, from the top down: one
    // walk up the chain instead of one per window and sibling asked about.
    std::vector<POINT>& client_origin = lists.client_origin;
    client_origin.assign(chain.size(), POINT{0, 0});
    client_origin.back() = ClientOriginLocked(*top);
    for (size_t i = chain.size() - 1; i-- > 0;) {
      client_origin[i] = POINT{chain[i]->client.left + client_origin[i + 1].x,
                               chain[i]->client.top + client_origin[i + 1].y};
    }
    const POINT top_parent_origin = [&] {
      const Window* p = PeekLocked(top->parent);
      return p ? ClientOriginLocked(*p) : POINT{0, 0};
    }();
    // A rectangle of chain[i] (in its parent's client coordinates), or of
    // one of its siblings, in surface coordinates.
    auto in_surface = [&](size_t i, const RECT& r) {
      const POINT o = i + 1 < chain.size() ? client_origin[i + 1] : top_parent_origin;
      return Shift(RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y}, ts);
    };
    const bool use_window = flags & DCX_WINDOW;
    const RECT own = in_surface(0, use_window ? w->window : w->client);
    t.origin = POINT{own.left, own.top};
    base = own;
    for (const Window* x : chain) {
      if (!(x->style & WS_VISIBLE)) empty = true;
      if (Dcs().locked && x->hwnd == Dcs().locked && !(flags & DCX_LOCKWINDOWUPDATE)) empty = true;
    }
    // Nothing shows through a hidden window or a locked one: its region is
    // empty whatever the windows around it cover (a hidden bar's DC often
    // only measures text).
    if (empty) intersect.clear();
    const bool styles = !(flags & kDcxNoStyle);
    for (size_t i = 0; i < chain.size() && !empty; ++i) {
      const Window* x = chain[i];
      if (i > 0) intersect.push_back(in_surface(i, x->client));
      if (x->region) {
        const RECT xw = in_surface(i, x->window);
        regions.push_back(RegionPart{x->region, POINT{xw.left, xw.top}});
      }
      if (i + 1 == chain.size()) break;
      // DCX_PARENTCLIP: the window's own clipping gives way to its parent's.
      const bool own_clip = i > 0 || !(flags & DCX_PARENTCLIP);
      const bool clip_siblings = own_clip && ((styles && (x->style & WS_CLIPSIBLINGS)) ||
                                              (i == 0 && (flags & DCX_CLIPSIBLINGS)));
      if (clip_siblings) {
        for (HWND s : chain[i + 1]->children) {
          if (s == x->hwnd) break;
          const Window* sw = PeekLocked(s);
          if (sw && (sw->style & WS_VISIBLE) && !(sw->ex_style & WS_EX_TRANSPARENT)) {
            subtract.push_back(in_surface(i, sw->window));
          }
        }
      }
    }
    const bool clip_children =
        !(flags & DCX_PARENTCLIP) &&
        ((styles && (w->style & WS_CLIPCHILDREN)) || (flags & DCX_CLIPCHILDREN));
    if (clip_children && !empty) {
      // A child shows only inside its parent's client area, so only that
      // part of it is taken away: a child reaching past the client edge
      // must not leave a hole in the frame drawn through a window DC.
      const RECT inside = in_surface(0, w->client);
      const POINT o = client_origin[0];
      for (HWND c : w->children) {
        const Window* cw = PeekLocked(c);
        if (cw && (cw->style & WS_VISIBLE) && !(cw->ex_style & WS_EX_TRANSPARENT)) {
          const RECT& cr = cw->window;
          const RECT r =
              Shift(RECT{cr.left + o.x, cr.top + o.y, cr.right + o.x, cr.bottom + o.y}, ts);
          const RECT shown{std::max(r.left, inside.left), std::max(r.top, inside.top),
                           std::min(r.right, inside.right), std::min(r.bottom, inside.bottom)};
          if (shown.left < shown.right && shown.top < shown.bottom) subtract.push_back(shown);
        }
      }
    }
  }
  // Rectangles meet in a rectangle: one region is made for all of them.
  RECT inside = empty ? kEmpty : base;
  for (const RECT& r : intersect) {
    inside = RECT{std::max(inside.left, r.left), std::max(inside.top, r.top),
                  std::min(inside.right, r.right), std::min(inside.bottom, r.bottom)};
    if (EmptyRect(inside)) inside = kEmpty;
  }
  t.visible = CreateRectRgnIndirect(&inside);
  for (const RegionPart& p : regions) {
    HRGN x = CreateRectRgn(0, 0, 0, 0);
    if (CombineRgn(x, p.region, nullptr, RGN_COPY) != ERROR) {
      OffsetRgn(x, p.at.x, p.at.y);
      CombineRgn(t.visible, t.visible, x, RGN_AND);
    }
    DeleteObject(x);
  }
  if (EmptyRect(inside)) return t;
  // Only the parts inside the visible rectangle take anything away: most
  // siblings lie beside the window (a bar's panes, panels side by side),
  // and the region they would make only to cover nothing is skipped.
  size_t kept = 0;
  for (const RECT& r : subtract) {
    const RECT part{std::max(r.left, inside.left), std::max(r.top, inside.top),
                    std::min(r.right, inside.right), std::min(r.bottom, inside.bottom)};
    if (!EmptyRect(part)) subtract[kept++] = part;
  }
  subtract.resize(kept);
  if (subtract.empty()) return t;
  // What siblings and children cover goes in one region, taken away once.
  std::vector<BYTE>& data = lists.data;
  data.assign(sizeof(RGNDATAHEADER) + subtract.size() * sizeof(RECT), 0);
  RGNDATAHEADER header{};
  header.dwSize = sizeof header;
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(subtract.size());
  std::memcpy(data.data(), &header, sizeof header);
  std::memcpy(data.data() + sizeof header, subtract.data(), subtract.size() * sizeof(RECT));
  HRGN covered = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                 reinterpret_cast<const RGNDATA*>(data.data()));
  if (covered) {
    CombineRgn(t.visible, t.visible, covered, RGN_DIFF);
    DeleteObject(covered);
    return t;
  }
  for (const RECT& r : subtract) {
    HRGN x = CreateRectRgnIndirect(&r);
    CombineRgn(t.visible, t.visible, x, RGN_DIFF);
    DeleteObject(x);
  }
  return t;
}

// Makes sure a top-level window has a surface of its size; pixels that stay
// are copied over. A shown native window gets the backend's memory, which
// is presented without a copy; a hidden one the layer's own, which costs
// nothing until drawn into (a hidden window's DC often only measures text).
// Paint lock held, layer lock not: the backend is asked between two looks
// at the window, and a surface let go may call the backend too.
void EnsureSurface(HWND hwnd) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int width = 0, height = 0;
    bool want_backend = false, shown = false;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto w = FindLocked(hwnd);
      if (!w || w->message_only) return;
      width = std::max<int>(1, w->window.right - w->window.left);
      height = std::max<int>(1, w->window.bottom - w->window.top);
      shown = (w->style & WS_VISIBLE) != 0;
      want_backend = w->native && shown && !(w->ex_style & WS_EX_LAYERED);
      const bool fits =
          w->surface && w->surface->width() == width && w->surface->height() == height;
      // A fitting surface of the layer's own is swapped for the backend's
      // only while nothing was drawn into it (a window shown at its size).
      if (fits && (w->surface_backend || !want_backend || w->surface->Drawn())) return;
    }
    Backend::SurfaceMemory memory;
    if (want_backend) {
      memory = CurrentBackend().NewSurfaceMemory(reinterpret_cast<uintptr_t>(hwnd), width, height);
    }
    const bool backend = memory.pixels != nullptr;
    auto s = backend ? std::make_shared<Surface>(memory.pixels, width, height,
                                                 static_cast<ptrdiff_t>(width) * 4,
                                                 std::move(memory.keep))
                     : std::make_shared<Surface>(width, height);
    if (!s->valid()) return;
    // A shown window's own surface is drawn whole by its first paint.
    if (shown) s->FaultInAtFirstReach();
    std::shared_ptr<Surface> old;  // let go after the layer lock
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto w = FindLocked(hwnd);
      if (!w || w->message_only) return;
      if (std::max<int>(1, w->window.right - w->window.left) != width ||
          std::max<int>(1, w->window.bottom - w->window.top) != height) {
        continue;  // resized meanwhile
      }
      // A surface nothing drew into (a window made hidden and shown at
      // another size) holds only the zeros the new one starts with:
      // copying them would touch every page of both.
      if (w->surface && w->surface->Drawn()) {
        s->MarkDrawn();
        const int cw = std::min(width, w->surface->width());
        const int ch = std::min(height, w->surface->height());
        // Read past the old surface's fence: the display may still be
        // reading it too, which harms neither, and waiting for the display
        // under the layer's lock is not allowed.
        const auto* from = static_cast<const uint8_t*>(w->surface->address());
        for (int y = 0; y < ch; ++y) {
          std::memcpy(s->Row(y), from + y * w->surface->stride(), static_cast<size_t>(cw) * 4);
        }
      }
      old = std::move(w->surface);
      w->surface = std::move(s);
      w->surface_backend = backend;
    }
    // DCs already handed out for the window or its children draw into the
    // new surface from here on: the old one goes when this returns.
    if (old) RefreshWindowDcs();
    return;
  }
}

// Applies a record's target to its DC. Paint lock held.
void Setup(DcRecord& r) {
  if (!r.hwnd) return;
  DcTarget t = Target(r.hwnd, r.flags);
  if (r.clip && (r.flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    HRGN c = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(c, r.clip, nullptr, RGN_COPY);
    OffsetRgn(c, -t.top_screen.x, -t.top_screen.y);
    CombineRgn(t.visible, t.visible, c, (r.flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    DeleteObject(c);
  }
  SetDCSurface(r.dc, t.surface.get());
  SetDCDeviceOrigin(r.dc, t.origin);
  SetDCVisibleRegion(r.dc, t.visible);
  DeleteObject(t.visible);
}

bool IsOwnDcClass(HWND hwnd) {
  const ULONG_PTR style = GetClassLongPtrW(hwnd, GCL_STYLE);
  return style & (CS_OWNDC | CS_CLASSDC);
}

}  // namespace dc_detail

using namespace dc_detail;

void RefreshWindowDcs() {
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  for (DcRecord& r : Dcs().records) {
    if (r.hwnd && (r.in_use || r.own)) Setup(r);
  }
}

void PaintWindowDestroyed(HWND hwnd) {
  CaretWindowDestroyed(hwnd);
  std::shared_ptr<Window> w;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    w = FindLocked(hwnd);
  }
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  auto& recs = Dcs().records;
  for (auto it = recs.begin(); it != recs.end();) {
    if (it->hwnd != hwnd) {
      ++it;
      continue;
    }
    if (it->own) {
      DeleteDC(it->dc);
      if (it->clip) DeleteObject(it->clip);
      it = recs.erase(it);
    } else {
      // A DC still out draws nowhere until it is released.
      SetDCSurface(it->dc, nullptr);
      ++it;
    }
  }
  if (Dcs().locked == hwnd) Dcs().locked = nullptr;
  if (!w) return;
  if (w->update) DeleteObject(w->update);
  w->update = nullptr;
  w->update_box = RECT{0, 0, 0, 0};
  w->internal_paint = w->erase_pending = w->frame_pending = false;
  // The surface and the region are read under either lock (PresentDamage
  // and the screen's composition, on any thread, under the layer's), so
  // they change under both; the region is deleted and the surface let go
  // after the layer's lock, since GDI takes that lock itself.
  std::shared_ptr<Surface> old;
  HRGN region;
  {
    std::lock_guard<std::mutex> layer(LayerMutex());
    old = std::move(w->surface);
    w->surface_backend = false;
    region = w->region;
    w->region = nullptr;
  }
  if (region) DeleteObject(region);
}

namespace dc_detail {

// Moves a child's pixels inside its top-level surface, clipped to the
// parent's client area. Surface coordinates.
void CopyPixels(Surface& s, RECT from, POINT to, const RECT& clip) {
  t_drew = true;
  const int dx = to.x - from.left, dy = to.y - from.top;
  RECT dst{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
  dst.left = std::max<LONG>({dst.left, clip.left, 0});
  dst.top = std::max<LONG>({dst.top, clip.top, 0});
  dst.right = std::min<LONG>({dst.right, clip.right, s.width()});
  dst.bottom = std::min<LONG>({dst.bottom, clip.bottom, s.height()});
  if (EmptyRect(dst)) return;
  const int w = dst.right - dst.left;
  std::vector<uint32_t> row(static_cast<size_t>(w));
  const int rows = dst.bottom - dst.top;
  auto copy_row = [&](int y) {
    const int sy = y - dy, sx = dst.left - dx;
    if (sy < 0 || sy >= s.height() || sx < 0 || sx + w > s.width()) return;
    std::memcpy(row.data(), s.Row(sy) + sx, static_cast<size_t>(w) * 4);
    std::memcpy(s.Row(y) + dst.left, row.data(), static_cast<size_t>(w) * 4);
  };
  if (dy > 0) {
    for (int i = rows - 1; i >= 0; --i) copy_row(dst.top + i);
  } else {
    for (int i = 0; i < rows; ++i) copy_row(dst.top + i);
  }
  s.AddDamage(dst);
}

// CopyPixels of only the pixels that were the window's at its old place
// (`was`, surface coordinates) and land where it shows at the new one
// (`shows`): a sibling above it keeps its pixels at both places, and what
// another window's move already painted over is not taken for the
// window's. Moves come one window at a time (a bar, then the client area
// below it), so unclipped copies carried one window's pixels into another.
void CopyVisiblePixels(Surface& s, RECT from, POINT to, const RECT& clip, HRGN was, HRGN shows) {
  const int dx = to.x - from.left, dy = to.y - from.top;
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, was, nullptr, RGN_COPY);
  OffsetRgn(copy, dx, dy);
  CombineRgn(copy, copy, shows, RGN_AND);
  HRGN bounds =
      CreateRectRgn(std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
                    std::min<LONG>(clip.right, s.width()), std::min<LONG>(clip.bottom, s.height()));
  CombineRgn(copy, copy, bounds, RGN_AND);
  DeleteObject(bounds);
  std::vector<RECT> rects;
  if (const DWORD size = GetRegionData(copy, 0, nullptr)) {
    std::vector<BYTE> data(size);
    auto* rd = reinterpret_cast<RGNDATA*>(data.data());
    GetRegionData(copy, size, rd);
    const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
    rects.assign(r, r + rd->rdh.nCount);
  }
  DeleteObject(copy);
  if (rects.empty()) return;
  t_drew = true;
  // Every piece moves by the same offset, so the pixels move in place, in
  // the order that reads each source before anything is written over it:
  // rows from the far side of the move, and within a row (a move along
  // the rows) pieces from the far side. A row whose source lies outside
  // the surface is cleared.
  std::sort(rects.begin(), rects.end(),
            [](const RECT& a, const RECT& b) { return a.left < b.left; });
  LONG top = rects[0].top, bottom = rects[0].bottom;
  for (const RECT& d : rects) {
    top = std::min(top, d.top);
    bottom = std::max(bottom, d.bottom);
  }
  const size_t n = rects.size();
  for (LONG i = 0; i < bottom - top; ++i) {
    const int y = dy > 0 ? bottom - 1 - i : top + i;
    for (size_t k = 0; k < n; ++k) {
      const RECT& d = rects[dx > 0 ? n - 1 - k : k];
      if (y < d.top || y >= d.bottom) continue;
      const int w = d.right - d.left, sy = y - dy, sx = d.left - dx;
      uint32_t* row = s.Row(y) + d.left;
      if (sy < 0 || sy >= s.height() || sx < 0 || sx + w > s.width())
        std::memset(row, 0, static_cast<size_t>(w) * 4);
      else
        std::memmove(row, s.Row(sy) + sx, static_cast<size_t>(w) * 4);
    }
  }
  for (const RECT& d : rects) s.AddDamage(d);
}

// Whether every window above this one up to the desktop is visible. Under
// a hidden one, what a window's change would repaint is repainted anyway
// once that one is shown: its show invalidates all it holds.
bool AncestorsShownLocked(const Window& w) {
  auto p = FindLocked(w.parent);
  for (int guard = 0; p && guard < 256; ++guard) {
    if (p->hwnd == S().desktop) return true;
    if (!(p->style & WS_VISIBLE)) return false;
    p = FindLocked(p->parent);
  }
  return true;
}

}  // namespace dc_detail

HRGN PaintVisibleBefore(HWND hwnd, UINT flags) {
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (!w || IsTopLevelLocked(*w) || !(w->style & WS_VISIBLE)) return nullptr;
    if (!AncestorsShownLocked(*w)) return nullptr;
  }
  if (flags & (SWP_NOREDRAW | SWP_NOCOPYBITS)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  // Siblings above painted over the window whatever its style.
  return Target(hwnd, DCX_WINDOW | DCX_CLIPSIBLINGS | kDcxNoStyle).visible;
}

void PaintAfterPosChange(HWND hwnd, const RECT& old_window, bool was_visible, UINT flags,
                         HRGN old_visible) {
  struct Owned {
    HRGN rgn;
    ~Owned() {
      if (rgn) DeleteObject(rgn);
    }
  } owned{old_visible};
  bool unseen;
  {
    // A window that was hidden and stays so, or one inside a hidden window,
    // has nothing on the screen to move or repaint: what shows it later
    // repaints all it holds. Only the DCs handed out follow the change.
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (!w || w->destroying) return;
    unseen = (!(w->style & WS_VISIBLE) && !was_visible) ||
             (!IsTopLevelLocked(*w) && !AncestorsShownLocked(*w));
  }
  if (unseen) {
    RefreshWindowDcs();
    return;
  }
  bool top_level, visible, hredraw = false, ensure = false, shown_above = true;
  RECT now{}, parent_client{};
  HWND parent = nullptr;
  POINT parent_origin{};
  {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (!w || w->destroying) return;
    top_level = IsTopLevelLocked(*w);
    visible = w->style & WS_VISIBLE;
    now = ScreenRectLocked(*w, w->window);
    const bool width_changed = (now.right - now.left) != (old_window.right - old_window.left);
    const bool height_changed = (now.bottom - now.top) != (old_window.bottom - old_window.top);
    if (w->cls) {
      hredraw = (width_changed && (w->cls->style & CS_HREDRAW)) ||
                (height_changed && (w->cls->style & CS_VREDRAW));
    }
    ensure = top_level && visible && !w->message_only;
    shown_above = top_level || AncestorsShownLocked(*w);
    auto p = FindLocked(w->parent);
    if (p) {
      parent = p->hwnd == S().desktop ? nullptr : p->hwnd;
      parent_origin = ClientOriginLocked(*p);
      parent_client =
          RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    }
  }
  if (ensure) {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    EnsureSurface(hwnd);
  }
  RefreshWindowDcs();
  if (!shown_above) return;
  const UINT all = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
  const bool sized = (now.right - now.left) != (old_window.right - old_window.left) ||
                     (now.bottom - now.top) != (old_window.bottom - old_window.top);
  const bool moved = now.left != old_window.left || now.top != old_window.top;
  if (visible && !was_visible) {
    RedrawWindow(hwnd, nullptr, nullptr, all);
  }
  const RECT old_in_parent = Shift(old_window, parent_origin);
  const RECT new_in_parent = Shift(now, parent_origin);
  if (!top_level && parent && was_visible && (!visible || moved || sized) &&
      !(flags & SWP_NOREDRAW)) {
    // What the window uncovered in its parent (and the siblings there).
    HRGN uncovered = CreateRectRgnIndirect(&old_in_parent);
    if (visible) {
      HRGN keep = CreateRectRgnIndirect(&new_in_parent);
      CombineRgn(uncovered, uncovered, keep, RGN_DIFF);
      DeleteObject(keep);
    }
    RedrawWindow(parent, nullptr, uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    DeleteObject(uncovered);
  }
  if (!top_level && visible && was_visible && !moved && !sized && old_visible &&
      !(flags & SWP_NOREDRAW)) {
    // Brought forward: what siblings hid before is the window's to paint.
    RECT root_rect{};
    GetWindowRect(GetAncestor(hwnd, GA_ROOT), &root_rect);
    const RECT mine = Shift(now, POINT{root_rect.left, root_rect.top});
    HRGN fresh = CreateRectRgnIndirect(&mine);
    CombineRgn(fresh, fresh, old_visible, RGN_DIFF);
    RECT box;
    if (GetRgnBox(fresh, &box) != NULLREGION) {
      POINT client{0, 0};
      ClientToScreen(hwnd, &client);
      OffsetRgn(fresh, root_rect.left - client.x, root_rect.top - client.y);
      // The frames within too: a pane's caption the window covered.
      RedrawWindow(hwnd, nullptr, fresh, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    DeleteObject(fresh);
    return;
  }
  if (visible && was_visible && (flags & (SWP_FRAMECHANGED | SWP_DRAWFRAME)) &&
      !(flags & SWP_NOREDRAW) && !moved && !sized) {
    // A new frame (a menu bar set, a close box greyed): the frame repaints,
    // and the client area too when the frame moved it.
    const bool client_changed = !(flags & SWP_NOCLIENTMOVE) || !(flags & SWP_NOCLIENTSIZE);
    RedrawWindow(hwnd, nullptr, nullptr, client_changed ? all : (RDW_INVALIDATE | RDW_FRAME));
    return;
  }
  if (!visible || !was_visible || (!moved && !sized) || (flags & SWP_NOREDRAW)) return;
  const bool copy = !(flags & SWP_NOCOPYBITS) && !hredraw;
  if (!copy) {
    RedrawWindow(hwnd, nullptr, nullptr, all);
    return;
  }
  if (!top_level && moved) {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    std::shared_ptr<Surface> s;
    POINT ts{};
    HWND root = GetAncestor(hwnd, GA_ROOT);
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto r = FindLocked(root);
      if (r) {
        s = r->surface;
        ts = POINT{r->window.left, r->window.top};
      }
    }
    // Pixels of a surface nothing drew into yet are the zeros it started
    // with: moving them changes nothing and would touch its pages for it.
    if (s && s->Drawn()) {
      const RECT from = Shift(old_window, ts);
      const RECT clip =
          Shift(RECT{parent_client.left + parent_origin.x, parent_client.top + parent_origin.y,
                     parent_client.right + parent_origin.x, parent_client.bottom + parent_origin.y},
                ts);
      const POINT to{now.left - ts.x, now.top - ts.y};
      HRGN now_visible =
          old_visible ? Target(hwnd, DCX_WINDOW | DCX_CLIPSIBLINGS | kDcxNoStyle).visible : nullptr;
      if (now_visible) {
        CopyVisiblePixels(*s, from, to, clip, old_visible, now_visible);
        DeleteObject(now_visible);
      } else {
        CopyPixels(*s, from, to, clip);
      }
    }
  }
  if (!top_level && old_visible) {
    // What the old pixels do not cover at the new place: parts hidden
    // before (under siblings, outside the parent) and the new size.
    HWND root = GetAncestor(hwnd, GA_ROOT);
    RECT root_rect{};
    GetWindowRect(root, &root_rect);
    const POINT ts{root_rect.left, root_rect.top};
    OffsetRgn(old_visible, now.left - old_window.left, now.top - old_window.top);
    const RECT fresh_rect = Shift(now, ts);
    HRGN fresh = CreateRectRgnIndirect(&fresh_rect);
    CombineRgn(fresh, fresh, old_visible, RGN_DIFF);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    OffsetRgn(fresh, ts.x - client.x, ts.y - client.y);
    RedrawWindow(hwnd, nullptr, fresh, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    DeleteObject(fresh);
    if (sized) {
      HRGN none = CreateRectRgn(0, 0, 0, 0);
      RedrawWindow(hwnd, nullptr, none, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
      DeleteObject(none);
    }
    return;
  }
  if (sized) {
    // The part of the new size the old pixels do not cover, and the frame.
    RECT client;
    GetClientRect(hwnd, &client);
    const int grow_w = (now.right - now.left) - (old_window.right - old_window.left);
    const int grow_h = (now.bottom - now.top) - (old_window.bottom - old_window.top);
    HRGN fresh = CreateRectRgn(0, 0, 0, 0);
    if (grow_w > 0) {
      HRGN x = CreateRectRgn(client.right - grow_w, 0, client.right, client.bottom);
      CombineRgn(fresh, fresh, x, RGN_OR);
      DeleteObject(x);
    }
    if (grow_h > 0) {
      HRGN x = CreateRectRgn(0, client.bottom - grow_h, client.right, client.bottom);
      CombineRgn(fresh, fresh, x, RGN_OR);
      DeleteObject(x);
    }
    RedrawWindow(hwnd, nullptr, fresh, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // An empty region with RDW_FRAME marks the frame alone.
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    RedrawWindow(hwnd, nullptr, none, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    DeleteObject(none);
    DeleteObject(fresh);
  }
}

// ---------------------------------------------------------------------------
// The screen composition.

namespace dc_detail {

struct ComposeItem {
  std::shared_ptr<Surface> surface;
  RECT rect;  // screen
  DWORD layered;
  BYTE alpha;
  COLORREF key;
  std::vector<RECT> region;  // window coordinates; empty: none
  bool has_region;
};

constexpr DWORD kPerPixelAlpha = 0x100;

// The windows' surfaces and how they show, under the layer's lock alone:
// the screen DC's deferred fill runs this inside whichever GDI call first
// reaches its pixels, with the GDI lock held, and the paint lock comes
// before the GDI lock. Everything read here changes under the layer's lock.
std::vector<ComposeItem> ComposeItems() {
  std::vector<ComposeItem> items;  // bottom first
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto desk = win_detail::FindLocked(win_detail::S().desktop);
  if (!desk) return items;
  for (auto it = desk->children.rbegin(); it != desk->children.rend(); ++it) {
    auto w = win_detail::FindLocked(*it);
    if (!w || !(w->style & WS_VISIBLE) || !w->surface || w->message_only) continue;
    items.push_back(ComposeItem{w->surface, w->window, w->layered_flags, w->layered_alpha,
                                w->layered_key, w->region_rects, w->region != nullptr});
  }
  return items;
}

bool InRegion(const ComposeItem& it, int x, int y) {
  if (!it.has_region) return true;
  for (const RECT& r : it.region) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

uint32_t Blend(uint32_t src, uint32_t dst, unsigned a) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    const unsigned v = (s * a + d * (255 - a) + 127) / 255;
    out |= v << shift;
  }
  return out;
}

uint32_t OverPremultiplied(uint32_t src, uint32_t dst) {
  const unsigned a = src >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= std::min(255u, s + (d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

void ComposeInto(Surface& screen) {
  const uint32_t desktop = [] {
    const COLORREF c = GetSysColor(COLOR_DESKTOP);
    return static_cast<uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  }();
  for (int y = 0; y < screen.height(); ++y) std::fill_n(screen.Row(y), screen.width(), desktop);
  for (const ComposeItem& it : ComposeItems()) {
    const Surface& s = *it.surface;
    for (int y = std::max<LONG>(0, it.rect.top);
         y < std::min<LONG>(screen.height(), it.rect.bottom); ++y) {
      const int sy = y - it.rect.top;
      if (sy >= s.height()) break;
      uint32_t* out = screen.Row(y);
      const uint32_t* in = s.Row(sy);
      if (!it.layered && !it.has_region) {
        // An opaque window without a region covers its span: its pixels
        // without their alpha byte, in one pass the compiler can widen.
        const int from = std::max<LONG>(0, it.rect.left);
        const int to =
            std::min<int>(std::min<LONG>(screen.width(), it.rect.right), it.rect.left + s.width());
        for (int x = from; x < to; ++x) out[x] = in[x - it.rect.left] & 0x00FFFFFF;
        continue;
      }
      for (int x = std::max<LONG>(0, it.rect.left);
           x < std::min<LONG>(screen.width(), it.rect.right); ++x) {
        const int sx = x - it.rect.left;
        if (sx >= s.width() || !InRegion(it, sx, sy)) continue;
        const uint32_t p = in[sx];
        if (it.layered & kPerPixelAlpha) {
          out[x] = OverPremultiplied(p, out[x]) & 0x00FFFFFF;
          continue;
        }
        if (it.layered & LWA_COLORKEY) {
          const COLORREF k = it.key;
          const uint32_t kb = ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
          if ((p & 0x00FFFFFF) == kb) continue;
        }
        out[x] = (it.layered & LWA_ALPHA) ? Blend(p, out[x], it.alpha) : (p & 0x00FFFFFF);
      }
    }
  }
}

// Writes what was drawn on the screen DC into the surfaces beneath: each
// changed pixel goes to the topmost opaque window there.
void WriteBack(Surface& screen, const RECT& damage) {
  std::vector<ComposeItem> items = ComposeItems();
  std::reverse(items.begin(), items.end());  // top first
  for (int y = std::max<LONG>(0, damage.top); y < std::min<LONG>(screen.height(), damage.bottom);
       ++y) {
    for (int x = std::max<LONG>(0, damage.left); x < std::min<LONG>(screen.width(), damage.right);
         ++x) {
      for (ComposeItem& it : items) {
        if (x < it.rect.left || x >= it.rect.right || y < it.rect.top || y >= it.rect.bottom) {
          continue;
        }
        const int sx = x - it.rect.left, sy = y - it.rect.top;
        if (sx >= it.surface->width() || sy >= it.surface->height() || !InRegion(it, sx, sy)) {
          continue;
        }
        if (!it.layered) {
          uint32_t& dst = it.surface->Row(sy)[sx];
          const uint32_t v = screen.Row(y)[x] & 0x00FFFFFF;
          if ((dst & 0x00FFFFFF) != v) {
            dst = (dst & 0xFF000000) | v;
            it.surface->AddDamage(RECT{sx, sy, sx + 1, sy + 1});
          }
        }
        break;
      }
    }
  }
}

}  // namespace dc_detail
}  // namespace win_detail

using namespace win_detail;

Image ComposeScreenImage() {
  const ScreenInfo info = CurrentBackend().Screen();
  Surface screen(info.width, info.height);
  Image img;
  if (!screen.valid()) return img;
  dc_detail::ComposeInto(screen);
  img.width = screen.width();
  img.height = screen.height();
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    std::memcpy(&img.pixels[static_cast<size_t>(y) * img.width], screen.Row(y),
                static_cast<size_t>(img.width) * 4);
  }
  return img;
}

Image CaptureWindowImage(HWND hwnd, bool client_only, const RECT* part) {
  Image img;
  std::shared_ptr<Surface> s;
  RECT r{};
  {
    std::lock_guard<std::recursive_mutex> plock(win_detail::PaintMutex());
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = win_detail::FindLocked(hwnd);
    if (!w) return img;
    std::shared_ptr<win_detail::Window> top = w;
    while (!win_detail::IsTopLevelLocked(*top)) {
      auto p = win_detail::FindLocked(top->parent);
      if (!p || p->hwnd == win_detail::S().desktop) break;
      top = p;
    }
    s = top->surface;
    const RECT wr = dc_detail::ScreenRectLocked(*w, client_only ? w->client : w->window);
    r = dc_detail::Shift(wr, POINT{top->window.left, top->window.top});
  }
  if (!s) return img;
  if (part) {
    const RECT want = dc_detail::Shift(*part, POINT{-r.left, -r.top});
    r = RECT{std::max(r.left, want.left), std::max(r.top, want.top), std::min(r.right, want.right),
             std::min(r.bottom, want.bottom)};
  }
  img.width = std::max<int>(0, r.right - r.left);
  img.height = std::max<int>(0, r.bottom - r.top);
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
  std::lock_guard<std::recursive_mutex> plock(win_detail::PaintMutex());
  // Columns outside the surface stay 0.
  const int from = std::max<int>(0, -r.left);
  const int to = std::min<int>(img.width, s->width() - r.left);
  if (img.height == 0 || from >= to) return img;
  for (int y = 0; y < img.height; ++y) {
    const int sy = r.top + y;
    if (sy < 0 || sy >= s->height()) continue;
    const uint32_t* row = s->Row(sy) + r.left;
    std::copy(row + from, row + to, &img.pixels[static_cast<size_t>(y) * img.width + from]);
  }
  return img;
}

void PresentDamage() {
  if (!win_detail::dc_detail::t_drew) return;
  struct Item {
    HWND hwnd;
    std::shared_ptr<Surface> surface;
  };
  std::vector<Item> items;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    for (auto& [v, w] : win_detail::S().windows) {
      if (w->surface && !w->dead && w->native && (w->style & WS_VISIBLE)) {
        items.push_back(Item{w->hwnd, w->surface});
      }
    }
  }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.hwnd < b.hwnd; });
  for (Item& it : items) {
    const RECT d = it.surface->TakeDamage();
    if (dc_detail::EmptyRect(d)) continue;
    // A display that shows the surface's own memory copies it later: the
    // next drawing waits for that, not this thread now. Presenting again
    // needs no wait, the display handles the requests in order.
    const auto id = reinterpret_cast<uintptr_t>(it.hwnd);
    if (CurrentBackend().Present(id, static_cast<const uint32_t*>(it.surface->address()),
                                 it.surface->width(), it.surface->height(), {d})) {
      it.surface->SetAccessFence([](uintptr_t w) { CurrentBackend().AwaitPresented(w); }, id);
    }
  }
}

HDC GetMeasureDC(HWND window) {
  if (window && IsOwnDcClass(window)) return ::GetDC(window);
  return CreateCompatibleDC(nullptr);
}

void ReleaseMeasureDC(HWND window, HDC dc) {
  if (!dc) return;
  if (WindowFromDC(dc)) {
    ::ReleaseDC(window, dc);
  } else {
    DeleteDC(dc);
  }
}

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::dc_detail;

extern "C" {

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  t_drew = true;
  if (!hwnd) {
    const ScreenInfo info = CurrentBackend().Screen();
    std::lock_guard<std::recursive_mutex> lock(PaintMutex());
    // Screen DCs out at the same time draw on one screen. Once none is
    // out, a surface never reached is kept for the next one: most callers
    // only measure text, and mapping and unmapping a screen's worth of
    // memory for each of them contends with every page fault.
    std::shared_ptr<Surface> screen = Dcs().screen;
    const bool out = std::any_of(Dcs().records.begin(), Dcs().records.end(),
                                 [](const DcRecord& r) { return !r.hwnd; });
    if (!screen || screen->width() != info.width || screen->height() != info.height ||
        (!out && !screen->FillPending())) {
      // Composed when first read or drawn on.
      screen = std::make_shared<Surface>(info.width, info.height);
      screen->SetDeferredFill(&ComposeInto);
    }
    HDC dc = CreateSurfaceDC(screen.get(), ScreenDeviceInfo());
    if (!dc) return nullptr;
    Dcs().screen = screen;
    DcRecord r;
    r.dc = dc;
    r.in_use = true;
    r.screen = screen;
    Dcs().records.push_back(r);
    if (clip) DeleteObject(clip);
    return dc;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  {
    // A shown top-level window draws into its own surface from the start.
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    HWND root = GetAncestor(hwnd, GA_ROOT);
    EnsureSurface(root ? root : hwnd);
  }
  const bool own = !(flags & DCX_CACHE) && IsOwnDcClass(hwnd);
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  if (own) {
    for (DcRecord& r : Dcs().records) {
      if (r.own && r.hwnd == hwnd) {
        if (r.clip) DeleteObject(r.clip);
        r.clip = clip;
        r.flags = flags;
        r.in_use = true;
        Setup(r);
        return r.dc;
      }
    }
  }
  // Made over a placeholder, then pointed at the window's surface.
  static Surface* placeholder = new Surface(1, 1);
  HDC dc = CreateSurfaceDC(placeholder, ScreenDeviceInfo());
  if (!dc) return nullptr;
  DcRecord r;
  r.dc = dc;
  r.hwnd = hwnd;
  r.flags = flags;
  r.clip = clip;
  r.own = own;
  r.in_use = true;
  Setup(r);
  Dcs().records.push_back(r);
  return dc;
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW); }

int ReleaseDC(HWND, HDC dc) {
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  auto& recs = Dcs().records;
  for (auto it = recs.begin(); it != recs.end(); ++it) {
    if (it->dc != dc) continue;
    if (!it->hwnd) {
      const std::shared_ptr<Surface> screen = std::move(it->screen);
      if (screen) {
        const RECT d = screen->TakeDamage();
        if (!EmptyRect(d)) WriteBack(*screen, d);
      }
      DeleteDC(dc);
      recs.erase(it);
      if (Dcs().screen && !Dcs().screen->FillPending() &&
          std::none_of(recs.begin(), recs.end(), [](const DcRecord& r) { return !r.hwnd; })) {
        Dcs().screen.reset();
      }
      return 1;
    }
    if (it->own) {
      it->in_use = false;
      return 1;
    }
    DeleteDC(dc);
    if (it->clip) DeleteObject(it->clip);
    recs.erase(it);
    return 1;
  }
  return 0;
}

HWND WindowFromDC(HDC dc) {
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  for (const DcRecord& r : Dcs().records) {
    if (r.dc == dc) return r.hwnd;
  }
  return nullptr;
}

BOOL LockWindowUpdate(HWND hwnd) {
  HWND unlocked = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(PaintMutex());
    if (hwnd) {
      if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      if (Dcs().locked && Dcs().locked != hwnd) return FALSE;
      Dcs().locked = hwnd;
    } else {
      unlocked = Dcs().locked;
      Dcs().locked = nullptr;
    }
  }
  RefreshWindowDcs();
  if (unlocked && IsWindow(unlocked)) {
    RedrawWindow(unlocked, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  auto w = Get(hwnd);
  if (!w) return 0;
  std::vector<RECT> rects;
  if (rgn) {
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    if (!size) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    std::vector<BYTE> data(size);
    auto* rd = reinterpret_cast<RGNDATA*>(data.data());
    GetRegionData(rgn, size, rd);
    const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
    rects.assign(r, r + rd->rdh.nCount);
  }
  HRGN old;
  {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    std::lock_guard<std::mutex> lock(LayerMutex());
    old = w->region;
    w->region = rgn;
    w->region_rects = std::move(rects);
  }
  if (old && old != rgn) DeleteObject(old);
  RefreshWindowDcs();
  bool native;
  std::vector<RECT> shape;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    native = w->native;
    shape = w->region_rects;
  }
  if (native) CurrentBackend().SetNativeShape(reinterpret_cast<uintptr_t>(hwnd), shape);
  if (redraw) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    HWND parent = GetParent(hwnd);
    if (parent && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
      RECT r;
      GetWindowRect(hwnd, &r);
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
      RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  }
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  auto w = Get(hwnd);
  if (!w || !rgn) return ERROR;
  std::lock_guard<std::recursive_mutex> lock(PaintMutex());
  if (!w->region) return ERROR;
  return CombineRgn(rgn, w->region, nullptr, RGN_COPY);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    std::lock_guard<std::mutex> lock(LayerMutex());
    // Children own no pixels to blend.
    if ((w->style & WS_CHILD) || !(w->ex_style & WS_EX_LAYERED)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    w->layered_flags = flags & (LWA_ALPHA | LWA_COLORKEY);
    w->layered_alpha = alpha;
    w->layered_key = key;
  }
  bool native;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    native = w->native;
  }
  if (native) {
    CurrentBackend().SetNativeLayered(reinterpret_cast<uintptr_t>(hwnd),
                                      (flags & LWA_ALPHA) ? alpha : 255,
                                      (flags & LWA_COLORKEY) != 0, key);
  }
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> plock(PaintMutex());
  std::lock_guard<std::mutex> lock(LayerMutex());
  if (!(w->ex_style & WS_EX_LAYERED) || (w->layered_flags & kPerPixelAlpha) || !w->layered_flags) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = w->layered_key;
  if (alpha) *alpha = w->layered_alpha;
  if (flags) *flags = w->layered_flags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* dst, SIZE* size, HDC src_dc, POINT* src,
                         COLORREF key, BLENDFUNCTION*, DWORD flags) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if ((w->style & WS_CHILD) || !(w->ex_style & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dst || size) {
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, dst ? dst->x : r.left, dst ? dst->y : r.top,
                 size ? size->cx : r.right - r.left, size ? size->cy : r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  if (!src_dc) return TRUE;
  HBITMAP bm = static_cast<HBITMAP>(GetCurrentObject(src_dc, OBJ_BITMAP));
  BITMAP info{};
  if (!bm || !GetObjectW(bm, sizeof info, &info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The premultiplied pixels as they are, alpha included.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = info.bmWidth;
  bi.bmiHeader.biHeight = -info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  GetDIBits(src_dc, bm, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
  bool native;
  {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    EnsureSurface(hwnd);
    // The surface changes only under the paint lock too, which is held:
    // its pixels are written after the layer's lock is let go, since the
    // first reach of them may wait for the display.
    std::shared_ptr<Surface> surface;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      surface = w->surface;
    }
    if (!surface) return FALSE;
    t_drew = true;
    Surface& s = *surface;
    const int ox = src ? src->x : 0, oy = src ? src->y : 0;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        const int sx = x + ox, sy = y + oy;
        if (sx < 0 || sy < 0 || sx >= info.bmWidth || sy >= info.bmHeight) continue;
        s.Row(y)[x] = pixels[static_cast<size_t>(sy) * info.bmWidth + sx];
      }
    }
    s.AddDamage(RECT{0, 0, s.width(), s.height()});
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (flags & ULW_ALPHA) {
      w->layered_flags = kPerPixelAlpha;
    } else if (flags & ULW_COLORKEY) {
      w->layered_flags = LWA_COLORKEY;
      w->layered_key = key;
    } else {
      w->layered_flags = 0;
    }
    native = w->native;
  }
  if (native) {
    const bool keyed = !(flags & ULW_ALPHA) && (flags & ULW_COLORKEY);
    // Per-pixel alpha travels in the presented pixels themselves.
    CurrentBackend().SetNativeLayered(reinterpret_cast<uintptr_t>(hwnd), 255, keyed, key);
  }
  return TRUE;
}

}  // extern "C"

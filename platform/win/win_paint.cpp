// Update regions, the WM_PAINT retrieval step, BeginPaint/EndPaint and
// RedrawWindow.
#include "platform/win/win_paint.h"

#include <algorithm>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/surface.h"
#include "platform/system/win_time.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/paint_state.h"

namespace plat {
namespace win_detail {

std::recursive_mutex& PaintMutex() {
  static auto* m = new std::recursive_mutex();
  return *m;
}

namespace paint_detail {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT ClientSize(const Window& w) {
  return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// Every window of the chain up to the desktop is visible.
bool ShownLocked(const Window& w) {
  const Window* x = &w;
  while (x) {
    if (x->hwnd == S().desktop) return true;
    if (!(x->style & WS_VISIBLE)) return false;
    auto p = FindLocked(x->parent);
    x = p.get();
  }
  return false;
}

// Refreshes the cached box of a window's update region. Paint lock held.
void UpdateBox(Window& w) {
  RECT box{0, 0, 0, 0};
  if (w.update && GetRgnBox(w.update, &box) == NULLREGION) box = RECT{0, 0, 0, 0};
  w.update_box = box;
}

void WakeThreadOf(HWND hwnd) {
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (w) q = QueueLocked(w->thread_id, false);
  }
  if (q) Wake(q, QS_PAINT);
}

struct ChildInfo {
  HWND hwnd;
  POINT offset;  // child client origin in the parent's client coordinates
  RECT window;   // child window rect in the parent's client coordinates
  bool visible;
};

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Whether rgn covers some of a window's frame: the part of its window
// rectangle (outer) outside its client rectangle (whole), both in client
// coordinates as rgn is.
bool MeetsFrame(const RECT& outer, HRGN rgn, const RECT& whole) {
  if (Inside(outer, whole)) return false;
  HRGN frame = CreateRectRgnIndirect(&outer);
  HRGN inner = CreateRectRgnIndirect(&whole);
  CombineRgn(frame, frame, inner, RGN_DIFF);
  CombineRgn(frame, frame, rgn, RGN_AND);
  RECT box;
  const bool meets = GetRgnBox(frame, &box) != NULLREGION;
  DeleteObject(frame);
  DeleteObject(inner);
  return meets;
}

// Applies the RDW_* flags to one window and recurses into its children.
// `rgn` is in the window's client coordinates (null: the whole window).
// The threads whose windows got something to paint are added to `wake`,
// once each, for the caller to wake when the whole tree is done.
void RedrawTree(HWND hwnd, HRGN rgn, UINT flags, std::vector<DWORD>* wake) {
  std::shared_ptr<Window> w;
  std::vector<ChildInfo> children;
  bool clip_children;
  DWORD thread_id;
  RECT outer{};  // the window rectangle in client coordinates
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    w = FindLocked(hwnd);
    if (!w || w->destroying) return;
    clip_children = w->style & WS_CLIPCHILDREN;
    thread_id = w->thread_id;
    outer = RECT{w->window.left - w->client.left, w->window.top - w->client.top,
                 w->window.right - w->client.left, w->window.bottom - w->client.top};
    children.reserve(w->children.size());
    for (HWND c : w->children) {
      auto cw = FindLocked(c);
      if (!cw) continue;
      children.push_back(ChildInfo{c, POINT{cw->client.left, cw->client.top}, cw->window,
                                   (cw->style & WS_VISIBLE) != 0});
    }
  }
  const RECT whole = ClientSize(*w);
  // The whole window needs no region of its own: what it adds to or takes
  // from the update region is the client rectangle.
  HRGN area = nullptr;
  if (rgn) {
    area = CreateRectRgnIndirect(&whole);
    CombineRgn(area, area, rgn, RGN_AND);
  }
  bool due = false;
  bool frame_now = false;
  {
    std::lock_guard<std::recursive_mutex> lock(PaintMutex());
    // The box of the update region after a union with `area` is the union
    // of the boxes: a region of many boxes is not walked again for it.
    bool box_known = false;
    if (flags & RDW_INVALIDATE) {
      RECT box;
      const bool some = area ? GetRgnBox(area, &box) != NULLREGION : !Empty(whole);
      if (some) {
        if (area) {
          // An update region that is the whole client rectangle already
          // holds every part of it (a bar invalidated button by button).
          RECT held{};
          if (!w->update) {
            w->update = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(w->update, w->update, area, RGN_OR);
          } else if (!EqualRect(&w->update_box, &whole) ||
                     GetRgnBox(w->update, &held) != SIMPLEREGION) {
            CombineRgn(w->update, w->update, area, RGN_OR);
          }
          const RECT before = w->update_box;
          UnionRect(&w->update_box, &before, &box);
          box_known = true;
        } else if (!w->update) {
          w->update = CreateRectRgnIndirect(&whole);
        } else if (Empty(w->update_box) || Inside(w->update_box, whole)) {
          SetRectRgn(w->update, whole.left, whole.top, whole.right, whole.bottom);
        } else {
          HRGN all = CreateRectRgnIndirect(&whole);
          CombineRgn(w->update, w->update, all, RGN_OR);
          DeleteObject(all);
        }
        if (flags & RDW_ERASE) w->erase_pending = true;
        due = true;
      }
      // The frame with the whole window, alone when the region is empty,
      // or when the region reaches into it (a caption uncovered).
      RECT asked{};
      if ((flags & RDW_FRAME) &&
          (!rgn || GetRgnBox(rgn, &asked) == NULLREGION || MeetsFrame(outer, rgn, whole))) {
        w->frame_pending = true;
        due = true;
      }
    }
    if (flags & RDW_INTERNALPAINT) {
      w->internal_paint = true;
      due = true;
    }
    if (flags & RDW_VALIDATE) {
      box_known = false;
      if (w->update) {
        if (!area && Inside(w->update_box, whole)) {
          DeleteObject(w->update);
          w->update = nullptr;
        } else if (area) {
          CombineRgn(w->update, w->update, area, RGN_DIFF);
        } else {
          HRGN all = CreateRectRgnIndirect(&whole);
          CombineRgn(w->update, w->update, all, RGN_DIFF);
          DeleteObject(all);
        }
      }
      if (flags & RDW_NOFRAME) w->frame_pending = false;
      // Validating the whole window validates its frame too: a WM_PAINT
      // that only validates must end the WM_PAINT messages. The frame is
      // drawn now instead.
      if (!rgn && w->frame_pending && !(flags & RDW_INVALIDATE)) {
        w->frame_pending = false;
        frame_now = (w->style & WS_VISIBLE) != 0;
      }
    }
    if (flags & RDW_NOERASE) w->erase_pending = false;
    if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
    if (!box_known) UpdateBox(*w);
    if (Empty(w->update_box)) w->erase_pending = w->erase_pending && (flags & RDW_INVALIDATE);
  }
  if (due && std::find(wake->begin(), wake->end(), thread_id) == wake->end()) {
    wake->push_back(thread_id);
  }
  if (frame_now) SendTo(hwnd, WM_NCPAINT, 1, 0);
  const bool into_children =
      !(flags & RDW_NOCHILDREN) && ((flags & RDW_ALLCHILDREN) || !clip_children);
  if (into_children) {
    for (const ChildInfo& c : children) {
      if (!c.visible && !(flags & RDW_VALIDATE)) continue;
      if (!rgn) {
        // The whole window: a child is reached wherever it overlaps the
        // client area, and then all of it is meant.
        const RECT& r = c.window;
        if (std::max(r.left, whole.left) < std::min(r.right, whole.right) &&
            std::max(r.top, whole.top) < std::min(r.bottom, whole.bottom)) {
          RedrawTree(c.hwnd, nullptr, flags, wake);
        }
        continue;
      }
      HRGN sub = CreateRectRgnIndirect(&c.window);
      CombineRgn(sub, sub, area, RGN_AND);
      RECT box;
      if (GetRgnBox(sub, &box) != NULLREGION) {
        OffsetRgn(sub, -c.offset.x, -c.offset.y);
        RedrawTree(c.hwnd, sub, flags, wake);
      }
      DeleteObject(sub);
    }
  }
  if (area) DeleteObject(area);
}

void Redraw(HWND hwnd, HRGN rgn, UINT flags) {
  std::vector<DWORD> wake;
  RedrawTree(hwnd, rgn, flags, &wake);
  for (DWORD tid : wake) {
    std::shared_ptr<Queue> q;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      q = QueueLocked(tid, false);
    }
    if (q) Wake(q, QS_PAINT);
  }
}

// Whether kids[i], a child window that clips its siblings, lies wholly
// under a shown sibling above it (earlier in the list: it runs from the top
// of the z-order) that paints all of its rectangle: it draws nothing that
// could be seen, and waits with its paint until the sibling moves or hides,
// which uncovers it. Under the layer's lock.
bool HiddenBySiblingLocked(const std::vector<const Window*>& kids, size_t i) {
  const Window& c = *kids[i];
  if ((c.style & (WS_CHILD | WS_CLIPSIBLINGS)) != (WS_CHILD | WS_CLIPSIBLINGS)) return false;
  if (c.window.left >= c.window.right || c.window.top >= c.window.bottom) return false;
  for (size_t j = 0; j < i; ++j) {
    const Window* s = kids[j];
    if (!s || s->destroying || !(s->style & WS_VISIBLE) || (s->ex_style & WS_EX_TRANSPARENT) ||
        s->region)
      continue;
    if (Inside(c.window, s->window)) return true;
  }
  return false;
}

// Pushes a window's children on a walk stack so that they pop in z-order,
// top first, with WS_EX_TRANSPARENT ones after their siblings: they paint
// over what lies beneath them. Children wholly hidden by a sibling are left
// out, with their own children. Under the layer's lock, which keeps the
// records borrowed here alive; the list of them is kept for the thread's
// next walk, as every message retrieval walks the whole tree.
void PushChildrenLocked(const Window& w, std::vector<HWND>* stack) {
  thread_local std::vector<const Window*> kids;
  kids.clear();
  for (HWND h : w.children) kids.push_back(PeekLocked(h));
  for (int pass = 0; pass < 2; ++pass) {
    const bool transparent = pass == 0;
    for (size_t i = kids.size(); i-- > 0;) {
      const Window* c = kids[i];
      if (c && ((c->ex_style & WS_EX_TRANSPARENT) != 0) == transparent &&
          !HiddenBySiblingLocked(kids, i))
        stack->push_back(w.children[i]);
    }
  }
}

// Windows of the tree (pre-order) that wait for painting.
void PendingPaints(HWND root, std::vector<HWND>* out) {
  std::lock_guard<std::recursive_mutex> plock(PaintMutex());
  std::lock_guard<std::mutex> lock(LayerMutex());
  // Hidden windows are not painted, as the message loop does not paint
  // them: their update regions wait until they are shown.
  auto top = FindLocked(root);
  if (!top || !ShownLocked(*top)) return;
  std::vector<HWND> stack{root};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    auto w = FindLocked(h);
    if (!w || w->destroying || !(w->style & WS_VISIBLE)) continue;
    if (!Empty(w->update_box) || w->internal_paint || w->frame_pending) out->push_back(h);
    PushChildrenLocked(*w, &stack);
  }
}

HBRUSH ClassBrush(HWND hwnd) {
  HBRUSH b = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
  const uintptr_t v = reinterpret_cast<uintptr_t>(b);
  if (v && v <= static_cast<uintptr_t>(COLOR_MENUBAR + 1))
    return GetSysColorBrush(static_cast<int>(v - 1));
  return b;
}

}  // namespace paint_detail

using namespace paint_detail;

bool PaintStep(DWORD tid, HWND filter, UINT min, UINT max, bool remove, MSG* msg) {
  if ((min || max) && (WM_PAINT < min || WM_PAINT > max)) return false;
  if (filter == reinterpret_cast<HWND>(-1)) return false;
  HWND found = nullptr;
  {
    std::lock_guard<std::recursive_mutex> plock(PaintMutex());
    std::lock_guard<std::mutex> lock(LayerMutex());
    const Window* desk = PeekLocked(S().desktop);
    if (!desk) return false;
    // Every retrieval that finds no other message walks the tree: the walk
    // stack is kept for the thread's next one.
    thread_local std::vector<HWND> stack;
    stack.clear();
    PushChildrenLocked(*desk, &stack);
    while (!stack.empty() && !found) {
      HWND h = stack.back();
      stack.pop_back();
      Window* w = PeekLocked(h);
      if (!w || w->destroying || !(w->style & WS_VISIBLE)) continue;
      const bool due = !Empty(w->update_box) || w->internal_paint || w->frame_pending;
      if (due && w->thread_id == tid && (!filter || filter == h || IsDescendantLocked(filter, h))) {
        found = h;
        if (remove && Empty(w->update_box) && !w->frame_pending) w->internal_paint = false;
        break;
      }
      PushChildrenLocked(*w, &stack);
    }
  }
  if (!found) return false;
  POINT pt;
  GetCursorPos(&pt);
  *msg = MSG{found, WM_PAINT, 0, 0, GetTickCount(), pt};
  return true;
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::paint_detail;

extern "C" {

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
  if (!hwnd) {
    std::vector<HWND> tops;
    {
      EnsureDesktop();
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto desk = FindLocked(S().desktop);
      if (desk) tops = desk->children;
    }
    for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HRGN area = nullptr;
  if (rgn) {
    area = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(area, rgn, nullptr, RGN_COPY);
  } else if (rect) {
    area = CreateRectRgnIndirect(rect);
  }
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT |
               RDW_NOERASE | RDW_NOFRAME)) {
    Redraw(hwnd, area, flags);
  }
  if (area) DeleteObject(area);
  if (flags & RDW_UPDATENOW) {
    std::vector<HWND> due;
    if (flags & RDW_NOCHILDREN) {
      std::vector<HWND> all;
      PendingPaints(hwnd, &all);
      if (!all.empty() && all.front() == hwnd) due.push_back(hwnd);
    } else {
      PendingPaints(hwnd, &due);
    }
    for (HWND h : due) {
      if (IsWindow(h) && GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) {
        SendMessageW(h, WM_PAINT, 0, 0);
      }
    }
  } else if (flags & RDW_ERASENOW) {
    std::vector<HWND> due;
    PendingPaints(hwnd, &due);
    for (HWND h : due) {
      bool erase;
      HRGN u = nullptr;
      {
        std::lock_guard<std::recursive_mutex> lock(PaintMutex());
        auto w = Get(h);
        if (!w) continue;
        erase = w->erase_pending && w->update;
        if (erase) {
          u = CreateRectRgn(0, 0, 0, 0);
          CombineRgn(u, w->update, nullptr, RGN_COPY);
          w->erase_pending = false;
        }
      }
      if (!erase) continue;
      POINT o{0, 0};
      ClientToScreen(h, &o);
      OffsetRgn(u, o.x, o.y);
      HDC dc = GetDCEx(h, u, DCX_INTERSECTRGN | DCX_CACHE);
      SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDC(h, dc);
    }
  }
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) { return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE); }

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  RECT box;
  {
    std::lock_guard<std::recursive_mutex> lock(PaintMutex());
    box = w->update_box;
  }
  if (rect) *rect = Empty(box) ? RECT{0, 0, 0, 0} : box;
  if (erase && !Empty(box)) RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  return !Empty(box);
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  auto w = Get(hwnd);
  if (!w || !rgn) return ERROR;
  int type;
  {
    std::lock_guard<std::recursive_mutex> lock(PaintMutex());
    if (w->update) {
      type = CombineRgn(rgn, w->update, nullptr, RGN_COPY);
    } else {
      SetRectRgn(rgn, 0, 0, 0, 0);
      type = NULLREGION;
    }
  }
  if (erase && type != NULLREGION)
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  return type;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  auto w = Get(hwnd);
  if (!w || !paint) {
    if (w) SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CaretHideForPaint(hwnd);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  bool erase, frame;
  RECT box;
  {
    std::lock_guard<std::recursive_mutex> lock(PaintMutex());
    if (w->update) {
      CombineRgn(update, w->update, nullptr, RGN_COPY);
      DeleteObject(w->update);
      w->update = nullptr;
    }
    box = w->update_box;
    w->update_box = RECT{0, 0, 0, 0};
    erase = w->erase_pending;
    frame = w->frame_pending;
    w->erase_pending = w->frame_pending = w->internal_paint = false;
  }
  if (frame) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  OffsetRgn(update, o.x, o.y);
  // The DC owns the update region from here on.
  HDC dc = GetDCEx(hwnd, update, DCX_INTERSECTRGN);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = Empty(box) ? RECT{0, 0, 0, 0} : box;
  paint->fErase =
      erase ? (SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE)
            : FALSE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  if (paint->hdc) ReleaseDC(hwnd, paint->hdc);
  CaretShowAfterPaint(hwnd);
  return TRUE;
}

}  // extern "C"

namespace plat {
namespace win_detail {

// DefWindowProcW's painting messages.
LRESULT DefPaintMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

LRESULT DefPaintMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM, bool* handled) {
  *handled = true;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = ClassBrush(hwnd);
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (!brush || !dc) return 0;
      RECT r;
      GetClipBox(dc, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
    case WM_NCPAINT: {
      void DrawNonClient(HWND hwnd);
      DrawNonClient(hwnd);
      return 0;
    }
  }
  *handled = false;
  return 0;
}

}  // namespace win_detail
}  // namespace plat

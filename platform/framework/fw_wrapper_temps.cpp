#include "platform/framework/internal/fw_wrapper_temps.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// The permanent wrappers of the process: a GDI object or menu made on one
// thread is often used and destroyed on another, so their wrappers are
// found from every thread. Never destroyed, so a static wrapper destroyed
// at exit still finds the map.
struct PermanentMaps {
  std::mutex mutex;
  std::map<HMENU, FwMenu*> menus;
  std::map<HGDIOBJ, FwGdiObject*> gdi_objects;
  std::map<HDC, FwDC*> dcs;
  std::map<HIMAGELIST, FwImageList*> image_lists;
};

PermanentMaps& Permanents() {
  static PermanentMaps* maps = new PermanentMaps();
  return *maps;
}

// The calling thread's temporary wrappers.
struct WrapperMaps {
  std::map<HMENU, std::unique_ptr<FwMenu>> temp_menus;
  std::map<HGDIOBJ, std::unique_ptr<FwGdiObject>> temp_gdi_objects;
  std::map<HDC, std::unique_ptr<FwDC>> temp_dcs;
  std::map<HIMAGELIST, std::unique_ptr<FwImageList>> temp_image_lists;
  std::map<std::pair<HWND, const FwRuntimeClass*>, std::unique_ptr<FwWnd>> temp_controls;

  ~WrapperMaps() { DropTemporaries(); }

  // A temporary never deletes its handle: the handle is taken from it
  // before it goes.
  void DropTemporaries() {
    auto menus_now = std::move(temp_menus);
    auto objects_now = std::move(temp_gdi_objects);
    auto dcs_now = std::move(temp_dcs);
    auto lists_now = std::move(temp_image_lists);
    auto controls_now = std::move(temp_controls);
    temp_menus.clear();
    temp_gdi_objects.clear();
    temp_dcs.clear();
    temp_image_lists.clear();
    temp_controls.clear();
    for (auto& [h, w] : menus_now) w->m_hMenu = nullptr;
    for (auto& [h, w] : objects_now) w->m_hObject = nullptr;
    for (auto& [h, w] : dcs_now) w->m_hDC = nullptr;
    for (auto& [h, w] : lists_now) w->m_hImageList = nullptr;
    for (auto& [h, w] : controls_now) w->m_hWnd = nullptr;
  }
};

// A plain per-thread pointer and a reaper, so a wrapper destroyed after the
// thread's records are gone (a static object at exit) finds no map instead
// of a destroyed one.
thread_local WrapperMaps* t_maps = nullptr;
thread_local bool t_maps_gone = false;

struct MapsReaper {
  ~MapsReaper() {
    delete t_maps;
    t_maps = nullptr;
    t_maps_gone = true;
  }
};

WrapperMaps* Maps() {
  if (t_maps_gone) return nullptr;
  if (!t_maps) {
    thread_local MapsReaper reaper;
    (void)reaper;
    t_maps = new WrapperMaps();
  }
  return t_maps;
}

template <class Handle, class W>
W* FindIn(const std::map<Handle, W*>& map, Handle h) {
  std::lock_guard lock(Permanents().mutex);
  auto it = map.find(h);
  return it == map.end() ? nullptr : it->second;
}

template <class Handle, class W>
void SetIn(std::map<Handle, W*>& map, Handle h, W* wrapper) {
  std::lock_guard lock(Permanents().mutex);
  if (wrapper) {
    map[h] = wrapper;
  } else {
    map.erase(h);
  }
}

FwGdiObject* MakeGdiWrapper(HGDIOBJ object) {
  switch (GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return new FwPen();
    case OBJ_BRUSH:
      return new FwBrush();
    case OBJ_FONT:
      return new FwFont();
    case OBJ_BITMAP:
      return new FwBitmap();
    case OBJ_REGION:
      return new FwRgn();
    default:
      return new FwGdiObject();
  }
}

// Whether the menu holds an item of that command directly (not in a
// sub-menu).
bool HoldsItem(HMENU menu, UINT id) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (!GetSubMenu(menu, i) && GetMenuItemID(menu, i) == id) return true;
  }
  return false;
}

bool HoldsItemDeep(HMENU menu, UINT id, int depth) {
  if (depth > 16) return false;  // menus nest shallowly; a cycle must not hang us
  if (HoldsItem(menu, id)) return true;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i); sub && HoldsItemDeep(sub, id, depth + 1)) return true;
  }
  return false;
}

}  // namespace

void FwWrapperTemps::DeleteAll() {
  if (WrapperMaps* m = Maps()) m->DropTemporaries();
}

namespace {

// The handle's permanent wrapper, else (unless permanent_only) the calling
// thread's temporary one, made by make on first use.
template <class Handle, class W, class Make>
W* Lookup(std::map<Handle, W*>& permanents,
          std::map<Handle, std::unique_ptr<W>> WrapperMaps::*temps, Handle h, bool permanent_only,
          Make make) {
  if (!h) return nullptr;
  if (W* w = FindIn(permanents, h)) return w;
  WrapperMaps* m = Maps();
  if (permanent_only || !m) return nullptr;
  auto& temp = (m->*temps)[h];
  if (!temp) temp.reset(make());
  return temp.get();
}

// Records (or with null forgets) the permanent wrapper; a temporary of the
// same handle on this thread gives way to it, letting go of the handle.
template <class Handle, class W, class Release>
void SetPermanent(std::map<Handle, W*>& permanents,
                  std::map<Handle, std::unique_ptr<W>> WrapperMaps::*temps, Handle h, W* wrapper,
                  Release release) {
  if (!h) return;
  SetIn(permanents, h, wrapper);
  WrapperMaps* m = Maps();
  if (!wrapper || !m) return;
  auto it = (m->*temps).find(h);
  if (it == (m->*temps).end()) return;
  release(*it->second);
  (m->*temps).erase(it);
}

}  // namespace

FwMenu* FwWrapperTemps::Menu(HMENU menu, bool permanent_only) {
  if (menu && !permanent_only && !FindIn(Permanents().menus, menu) && !IsMenu(menu)) {
    return nullptr;
  }
  return Lookup(Permanents().menus, &WrapperMaps::temp_menus, menu, permanent_only, [menu] {
    auto* w = new FwMenu();
    w->m_hMenu = menu;
    w->temporary_ = true;
    return w;
  });
}

void FwWrapperTemps::SetPermanentMenu(HMENU menu, FwMenu* wrapper) {
  SetPermanent(Permanents().menus, &WrapperMaps::temp_menus, menu, wrapper,
               [](FwMenu& w) { w.m_hMenu = nullptr; });
}

FwGdiObject* FwWrapperTemps::GdiObject(HGDIOBJ object, bool permanent_only) {
  return Lookup(Permanents().gdi_objects, &WrapperMaps::temp_gdi_objects, object, permanent_only,
                [object] {
                  FwGdiObject* w = MakeGdiWrapper(object);
                  w->m_hObject = object;
                  w->temporary_ = true;
                  return w;
                });
}

void FwWrapperTemps::SetPermanentGdiObject(HGDIOBJ object, FwGdiObject* wrapper) {
  SetPermanent(Permanents().gdi_objects, &WrapperMaps::temp_gdi_objects, object, wrapper,
               [](FwGdiObject& w) { w.m_hObject = nullptr; });
}

FwDC* FwWrapperTemps::Dc(HDC dc, bool permanent_only) {
  return Lookup(Permanents().dcs, &WrapperMaps::temp_dcs, dc, permanent_only, [dc] {
    auto* w = new FwDC();
    w->m_hDC = dc;
    w->temporary_ = true;
    return w;
  });
}

void FwWrapperTemps::SetPermanentDc(HDC dc, FwDC* wrapper) {
  SetPermanent(Permanents().dcs, &WrapperMaps::temp_dcs, dc, wrapper,
               [](FwDC& w) { w.m_hDC = nullptr; });
}

FwImageList* FwWrapperTemps::ImageList(HIMAGELIST list, bool permanent_only) {
  return Lookup(Permanents().image_lists, &WrapperMaps::temp_image_lists, list, permanent_only,
                [list] {
                  auto* w = new FwImageList();
                  w->m_hImageList = list;
                  w->temporary_ = true;
                  return w;
                });
}

void FwWrapperTemps::SetPermanentImageList(HIMAGELIST list, FwImageList* wrapper) {
  SetPermanent(Permanents().image_lists, &WrapperMaps::temp_image_lists, list, wrapper,
               [](FwImageList& w) { w.m_hImageList = nullptr; });
}

FwWnd* FwWrapperTemps::Control(HWND hwnd, const FwRuntimeClass* cls, FwWnd* (*make)()) {
  WrapperMaps* m = Maps();
  if (!hwnd || !m || !IsWindow(hwnd)) return nullptr;
  if (FwWnd* w = FwWnd::FromHandlePermanent(hwnd); w && w->IsKindOf(cls)) return w;
  auto& temp = m->temp_controls[{hwnd, cls}];
  if (!temp) {
    temp.reset(make());
    temp->m_hWnd = hwnd;
  }
  return temp.get();
}

bool FwWrapperTemps::MenuDrawItem(DRAWITEMSTRUCT* item) {
  FwMenu* menu = Menu(reinterpret_cast<HMENU>(item->hwndItem), true);
  if (!menu) return false;
  menu->DrawItem(item);
  return true;
}

bool FwWrapperTemps::MenuMeasureItem(MEASUREITEMSTRUCT* item) {
  std::vector<HMENU> menus;
  {
    std::lock_guard lock(Permanents().mutex);
    for (const auto& entry : Permanents().menus) menus.push_back(entry.first);
  }
  // The record names no menu: the permanent menu holding the item itself
  // answers, else one whose sub-menus hold it. The wrapper is looked up
  // again, as a handler may have let go of it meanwhile.
  HMENU holder = nullptr;
  for (HMENU h : menus) {
    if (HoldsItem(h, item->itemID)) {
      holder = h;
      break;
    }
  }
  for (size_t i = 0; !holder && i < menus.size(); ++i) {
    if (HoldsItemDeep(menus[i], item->itemID, 0)) holder = menus[i];
  }
  FwMenu* menu = holder ? Menu(holder, true) : nullptr;
  if (!menu) return false;
  menu->MeasureItem(item);
  return true;
}

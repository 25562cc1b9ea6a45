#include "platform/framework/internal/fw_wrapper_temps.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_objects.h"

namespace {

struct WrapperMaps {
  std::map<HMENU, FwMenu*> menus;
  std::map<HGDIOBJ, FwGdiObject*> gdi_objects;
  std::map<HDC, FwDC*> dcs;
  std::map<HIMAGELIST, FwImageList*> image_lists;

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
  auto it = map.find(h);
  return it == map.end() ? nullptr : it->second;
}

template <class Handle, class W>
void SetIn(std::map<Handle, W*>& map, Handle h, W* wrapper) {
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

FwMenu* FwWrapperTemps::Menu(HMENU menu, bool permanent_only) {
  WrapperMaps* m = Maps();
  if (!menu || !m) return nullptr;
  if (FwMenu* w = FindIn(m->menus, menu)) return w;
  if (permanent_only || !IsMenu(menu)) return nullptr;
  auto& temp = m->temp_menus[menu];
  if (!temp) {
    temp = std::make_unique<FwMenu>();
    temp->m_hMenu = menu;
    temp->temporary_ = true;
  }
  return temp.get();
}

void FwWrapperTemps::SetPermanentMenu(HMENU menu, FwMenu* wrapper) {
  WrapperMaps* m = Maps();
  if (!m || !menu) return;
  SetIn(m->menus, menu, wrapper);
  if (wrapper) {
    auto it = m->temp_menus.find(menu);
    if (it != m->temp_menus.end()) {
      it->second->m_hMenu = nullptr;
      m->temp_menus.erase(it);
    }
  }
}

FwGdiObject* FwWrapperTemps::GdiObject(HGDIOBJ object, bool permanent_only) {
  WrapperMaps* m = Maps();
  if (!object || !m) return nullptr;
  if (FwGdiObject* w = FindIn(m->gdi_objects, object)) return w;
  if (permanent_only) return nullptr;
  auto& temp = m->temp_gdi_objects[object];
  if (!temp) {
    temp.reset(MakeGdiWrapper(object));
    temp->m_hObject = object;
    temp->temporary_ = true;
  }
  return temp.get();
}

void FwWrapperTemps::SetPermanentGdiObject(HGDIOBJ object, FwGdiObject* wrapper) {
  WrapperMaps* m = Maps();
  if (!m || !object) return;
  SetIn(m->gdi_objects, object, wrapper);
  if (wrapper) {
    auto it = m->temp_gdi_objects.find(object);
    if (it != m->temp_gdi_objects.end()) {
      it->second->m_hObject = nullptr;
      m->temp_gdi_objects.erase(it);
    }
  }
}

FwDC* FwWrapperTemps::Dc(HDC dc, bool permanent_only) {
  WrapperMaps* m = Maps();
  if (!dc || !m) return nullptr;
  if (FwDC* w = FindIn(m->dcs, dc)) return w;
  if (permanent_only) return nullptr;
  auto& temp = m->temp_dcs[dc];
  if (!temp) {
    temp = std::make_unique<FwDC>();
    temp->m_hDC = dc;
    temp->temporary_ = true;
  }
  return temp.get();
}

void FwWrapperTemps::SetPermanentDc(HDC dc, FwDC* wrapper) {
  WrapperMaps* m = Maps();
  if (!m || !dc) return;
  SetIn(m->dcs, dc, wrapper);
  if (wrapper) {
    auto it = m->temp_dcs.find(dc);
    if (it != m->temp_dcs.end()) {
      it->second->m_hDC = nullptr;
      m->temp_dcs.erase(it);
    }
  }
}

FwImageList* FwWrapperTemps::ImageList(HIMAGELIST list, bool permanent_only) {
  WrapperMaps* m = Maps();
  if (!list || !m) return nullptr;
  if (FwImageList* w = FindIn(m->image_lists, list)) return w;
  if (permanent_only) return nullptr;
  auto& temp = m->temp_image_lists[list];
  if (!temp) {
    temp = std::make_unique<FwImageList>();
    temp->m_hImageList = list;
    temp->temporary_ = true;
  }
  return temp.get();
}

void FwWrapperTemps::SetPermanentImageList(HIMAGELIST list, FwImageList* wrapper) {
  WrapperMaps* m = Maps();
  if (!m || !list) return;
  SetIn(m->image_lists, list, wrapper);
  if (wrapper) {
    auto it = m->temp_image_lists.find(list);
    if (it != m->temp_image_lists.end()) {
      it->second->m_hImageList = nullptr;
      m->temp_image_lists.erase(it);
    }
  }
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
  WrapperMaps* m = Maps();
  if (!m) return false;
  // The record names no menu: the permanent menu holding the item itself
  // answers, else one whose sub-menus hold it.
  for (auto& [h, w] : m->menus) {
    if (HoldsItem(h, item->itemID)) {
      w->MeasureItem(item);
      return true;
    }
  }
  for (auto& [h, w] : m->menus) {
    if (HoldsItemDeep(h, item->itemID, 0)) {
      w->MeasureItem(item);
      return true;
    }
  }
  return false;
}

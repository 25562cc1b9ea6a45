// The maps of the thin wrappers that are not windows (menus, GDI objects,
// DCs, image lists) and of temporary control wrappers: a handle's permanent
// wrapper (the one attached to it, found from every thread) and the calling
// thread's temporary wrappers that FromHandle made, deleted at its idle
// time.
#ifndef PLATFORM_FRAMEWORK_INTERNAL_FW_WRAPPER_TEMPS_H_
#define PLATFORM_FRAMEWORK_INTERNAL_FW_WRAPPER_TEMPS_H_

#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_gdi.h"

struct FwWrapperTemps {
  // Deletes every temporary wrapper of the calling thread (their handles
  // stay); FwDeleteTempObjects calls it.
  static void DeleteAll();

  static FwMenu* Menu(HMENU menu, bool permanent_only);
  static void SetPermanentMenu(HMENU menu, FwMenu* wrapper);  // null removes
  static FwGdiObject* GdiObject(HGDIOBJ object, bool permanent_only);
  static void SetPermanentGdiObject(HGDIOBJ object, FwGdiObject* wrapper);
  static FwDC* Dc(HDC dc, bool permanent_only);
  static void SetPermanentDc(HDC dc, FwDC* wrapper);
  static FwImageList* ImageList(HIMAGELIST list, bool permanent_only);
  static void SetPermanentImageList(HIMAGELIST list, FwImageList* wrapper);

  // The window's permanent object when it is of kind cls, else a temporary
  // object made by make (bound to the handle, not attached). Null for a
  // null or dead handle.
  static FwWnd* Control(HWND hwnd, const FwRuntimeClass* cls, FwWnd* (*make)());

  // Owner-drawn menu items: the permanent menu holding the item answers.
  // False when no permanent menu of this thread holds it.
  static bool MenuDrawItem(DRAWITEMSTRUCT* item);
  static bool MenuMeasureItem(MEASUREITEMSTRUCT* item);
};

template <class T>
T* FwControlFromHandle(HWND hwnd) {
  return static_cast<T*>(
      FwWrapperTemps::Control(hwnd, &T::kClass, []() -> FwWnd* { return new T(); }));
}

#endif  // PLATFORM_FRAMEWORK_INTERNAL_FW_WRAPPER_TEMPS_H_

// Win32 handle types only, for widely included headers that pass handles
// without calling the layer. Each kind is a distinct pointer type so that a
// window handle cannot be passed where a menu handle is expected; the values
// are the layer's tagged handles (see handle_table.h), never addresses.
#ifndef PLATFORM_SYSTEM_WIN_FWD_H_
#define PLATFORM_SYSTEM_WIN_FWD_H_

#define PLAT_DECLARE_HANDLE(name) \
  struct name##__;                \
  typedef struct name##__* name

typedef void* HANDLE;
PLAT_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
PLAT_DECLARE_HANDLE(HKEY);
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
PLAT_DECLARE_HANDLE(HRSRC);
PLAT_DECLARE_HANDLE(HWND);
PLAT_DECLARE_HANDLE(HMENU);
PLAT_DECLARE_HANDLE(HDC);
typedef void* HGDIOBJ;
PLAT_DECLARE_HANDLE(HBITMAP);
PLAT_DECLARE_HANDLE(HBRUSH);
PLAT_DECLARE_HANDLE(HPEN);
PLAT_DECLARE_HANDLE(HFONT);
PLAT_DECLARE_HANDLE(HRGN);
PLAT_DECLARE_HANDLE(HPALETTE);
PLAT_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
PLAT_DECLARE_HANDLE(HACCEL);
PLAT_DECLARE_HANDLE(HHOOK);
PLAT_DECLARE_HANDLE(HMONITOR);
PLAT_DECLARE_HANDLE(HIMAGELIST);
PLAT_DECLARE_HANDLE(HDROP);

#undef PLAT_DECLARE_HANDLE

#endif  // PLATFORM_SYSTEM_WIN_FWD_H_

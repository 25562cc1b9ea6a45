// Images from resource packs and files: bitmaps, icons and cursors, and the
// icon calls. Icons keep a 32-bit colour bitmap with straight alpha and a
// 1-bit mask, as GetIconInfo answers them.
#ifndef PLATFORM_GDI_GDI_IMAGE_H_
#define PLATFORM_GDI_GDI_IMAGE_H_

#include "platform/gdi/gdi_types.h"

extern "C" {

// From the module's packs (their bitmaps are DIBs) or, with
// LR_LOADFROMFILE, from a .bmp, .ico or .cur file. LR_SHARED handles are
// cached per module, name and type and never destroyed.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
// The image id of the directory entry that best fits cx x cy (0: the
// default size); 0 when the directory is damaged.
int LookupIconIdFromDirectoryEx(const BYTE* dir, BOOL icon, int cx, int cy, UINT flags);
int LookupIconIdFromDirectory(const BYTE* dir, BOOL icon);
// PNG images (as the resource compiler writes them) and DIB images with
// their AND masks; cursors start with the hot spot words.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx,
                               int cy, UINT flags);
HICON CreateIconFromResource(const BYTE* bits, DWORD size, BOOL icon, DWORD version);
HICON CreateIconIndirect(const ICONINFO* info);
// The caller owns the two bitmaps and deletes them.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CopyIcon(HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

}  // extern "C"

namespace plat {

// The hot spot GetIconInfo answers, without the copies of the pictures;
// false for a handle that is no icon or cursor.
bool GetHotSpot(HICON icon, POINT* hot);
// The system cursor LoadCursorW(nullptr, id) has handed out, or null while
// no one has asked for it: tells whether a handle is that cursor without
// decoding the cursor. Never fails.
HCURSOR LoadedSystemCursor(WORD id);

}  // namespace plat

#endif  // PLATFORM_GDI_GDI_IMAGE_H_

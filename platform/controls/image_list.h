// Image lists: rows of equal-sized images kept as premultiplied 32-bit
// BGRA with a 1-bit mask, drawn with alpha. Win32's names, values and
// failure answers.
//
// Choices where Win32's documentation is silent: whatever ILC_COLOR* depth
// is asked, colours are stored at 32 bits (the depth is kept only to answer
// it); a 32-bit image whose alpha bytes are all 0 counts as opaque through
// its mask, any other 32-bit image keeps its alpha (premultiplied on entry
// unless every colour channel is already at most its alpha).
#ifndef PLATFORM_CONTROLS_IMAGE_LIST_H_
#define PLATFORM_CONTROLS_IMAGE_LIST_H_

#include <cstddef>

#include "platform/gdi/gdi_types.h"
#include "platform/system/win_types.h"

// Creation flags.
inline constexpr UINT ILC_MASK = 0x0001, ILC_COLOR = 0x0000, ILC_COLORDDB = 0x00FE,
                      ILC_COLOR4 = 0x0004, ILC_COLOR8 = 0x0008, ILC_COLOR16 = 0x0010,
                      ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020, ILC_PALETTE = 0x0800,
                      ILC_MIRROR = 0x2000, ILC_PERITEMMIRROR = 0x8000;

// Drawing styles.
inline constexpr UINT ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001, ILD_BLEND25 = 0x0002,
                      ILD_FOCUS = ILD_BLEND25, ILD_BLEND50 = 0x0004, ILD_SELECTED = ILD_BLEND50,
                      ILD_BLEND = ILD_BLEND50, ILD_MASK = 0x0010, ILD_IMAGE = 0x0020,
                      ILD_ROP = 0x0040, ILD_OVERLAYMASK = 0x0F00, ILD_PRESERVEALPHA = 0x1000,
                      ILD_SCALE = 0x2000, ILD_DPISCALE = 0x4000, ILD_ASYNC = 0x8000;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000,
                          CLR_HILIGHT = CLR_DEFAULT;

// ImageList_Copy.
inline constexpr UINT ILCF_MOVE = 0x0000, ILCF_SWAP = 0x0001;

constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

struct IMAGEINFO {
  HBITMAP hbmImage;
  HBITMAP hbmMask;
  int Unused1;
  int Unused2;
  RECT rcImage;
};
static_assert(sizeof(IMAGEINFO) == 40);

struct IMAGELISTDRAWPARAMS {
  DWORD cbSize;
  HIMAGELIST himl;
  int i;
  HDC hdcDst;
  int x;
  int y;
  int cx;
  int cy;
  int xBitmap;
  int yBitmap;
  COLORREF rgbBk;
  COLORREF rgbFg;
  UINT fStyle;
  DWORD dwRop;
  DWORD fState;
  DWORD Frame;
  COLORREF crEffect;
};
static_assert(sizeof(IMAGELISTDRAWPARAMS) == 88 && offsetof(IMAGELISTDRAWPARAMS, dwRop) == 68);
// The older record ends after dwRop.
inline constexpr DWORD IMAGELISTDRAWPARAMS_V3_SIZE = 72;

extern "C" {
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
// The most images one list holds, whatever their size: every image is its
// own pixel block, so a small list asked for millions of images would make
// millions of allocations.
constexpr int kImageListMaxImages = 100000;
// Grows with blank (fully transparent) images or drops images at the end.
// FALSE (ERROR_NOT_ENOUGH_MEMORY) past kImageListMaxImages images or 256 MiB
// of pixels.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
// Adds width / cx images from a strip; the mask, when given and the list
// has ILC_MASK, marks transparent pixels with 1. Answers the first new
// index, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of the key colour become transparent and are set to black in the
// caller's bitmap. CLR_DEFAULT takes the top-left pixel as the key.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// index -1 appends. Answers the index replaced or added, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style);
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// overlay is 1 to 15.
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
// Moves or swaps images within one list (dst and src must be the same list).
BOOL ImageList_Copy(HIMAGELIST dst, int dst_index, HIMAGELIST src, int src_index, UINT flags);
// A new icon (straight alpha and a mask) of the image with the flags' blend
// and overlay; the caller destroys it. Transparent pixels stay transparent
// whatever the list's background colour.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
// The list's own bitmaps: every image side by side, premultiplied 32-bit
// whatever ILC_COLOR* says, and (with ILC_MASK) the 1-bit mask, white where
// transparent; rcImage is the image's cell. The list owns them; they stay
// valid until it is destroyed and are refreshed by each call.
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
// A new one-image list holding the second image drawn over the first at
// (dx, dy), sized to cover both; ILC_MASK and the first list's flags.
HIMAGELIST ImageList_Merge(HIMAGELIST first, int first_index, HIMAGELIST second, int second_index,
                           int dx, int dy);
// A list of cx-wide images cut from a bitmap strip of a module's packs or,
// with LR_LOADFROMFILE, a .bmp file (the flags go to LoadImageW); mask is
// the key colour (CLR_DEFAULT: the top-left pixel; CLR_NONE: no mask). An
// icon or cursor gives a one-image cx x cx list. The depth is the DIB
// section's with LR_CREATEDIBSECTION, ILC_COLORDDB otherwise.
HIMAGELIST ImageList_LoadImageW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF mask,
                                UINT type, UINT flags);
}

inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
  return ImageList_ReplaceIcon(list, -1, icon);
}
inline int ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }

namespace plat {
// Marks a list as the process's own (the system image lists): from then on
// ImageList_Destroy answers FALSE for it and keeps it. False for a handle
// that is not a list.
bool PinImageList(HIMAGELIST list);
// Copies image `index` as the list keeps it (32-bit premultiplied pixels,
// transparent ones clear: what ImageList_Draw with ILD_TRANSPARENT leaves
// on clear pixels) into rows `stride` bytes apart at `out`. With
// ILD_BLEND25 or ILD_BLEND50 in `style` the pixels are mixed with `fg` as
// ImageList_DrawEx mixes them (CLR_DEFAULT or CLR_NONE: the highlight
// colour). False for a handle that is not a list or an index outside it.
bool CopyImageListPixels(HIMAGELIST list, int index, void* out, size_t stride,
                         UINT style = ILD_NORMAL, COLORREF fg = CLR_DEFAULT);
// Puts image `from_index` of `from` into `to` at `to_index` (-1 appends)
// with the pixels and mask that ImageList_ReplaceIcon gives for the icon
// ImageList_GetIcon(from, from_index, ILD_NORMAL) returns, without making
// the icon. The index replaced or added, or -1 (as ImageList_ReplaceIcon).
int CopyImageAsIcon(HIMAGELIST from, int from_index, HIMAGELIST to, int to_index);
}  // namespace plat

#endif  // PLATFORM_CONTROLS_IMAGE_LIST_H_

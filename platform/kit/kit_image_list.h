// A strip of equal images (cells) in one 32-bit premultiplied bitmap, as
// the looks load them from skin files and resources. Cells are numbered in
// reading order: left to right, then the next row of cells; in a vertical
// strip cell n starts n cell heights below the top.
#ifndef PLATFORM_KIT_KIT_IMAGE_LIST_H_
#define PLATFORM_KIT_KIT_IMAGE_LIST_H_

#include <mutex>
#include <string>

#include "platform/gdi/gdi_types.h"

class KitImageList {
 public:
  KitImageList() = default;
  ~KitImageList();
  KitImageList(const KitImageList&) = delete;
  KitImageList& operator=(const KitImageList&) = delete;

  // The cell size; 16 x 15 until set.
  void SetImageSize(SIZE size);
  SIZE GetImageSize() const { return cell_; }
  // Whether loads check for pixels that are already premultiplied (a
  // bitmap whose every colour channel is at most its pixel's alpha is
  // taken as it is) before premultiplying; without the check, bitmaps of
  // 32 bits are taken as already premultiplied. PNG pixels are always
  // premultiplied, being straight by nature. On by default.
  void SetPremultiplyCheck(bool check) { premultiply_check_ = check; }

  // Each load replaces the image and clears the transparent colour; false
  // leaves the list empty. 32-bit images whose alpha bytes are all 0 carry
  // no alpha and become opaque; images of fewer bits are opaque.
  // A file ending in ".png" (any case) decodes through the installed
  // plat::ImageCodecs (false when none is installed); any other file is
  // read as a Windows bitmap.
  bool Load(const std::u16string& path);
  // The program's picture resource of that id when the installed codecs
  // have one, else a bitmap resource of the module's packs.
  bool Load(UINT resource_id, HINSTANCE module);
  // A copy of a bitmap (borrowed; any depth).
  bool Load(HBITMAP bitmap);
  void Clear();

  bool IsEmpty() const { return bitmap_ == nullptr; }
  // Cells in the image (whole cells only).
  int GetCount() const;
  SIZE GetBitmapSize() const { return size_; }
  // Bits per pixel of the loaded source (the list itself is 32-bit).
  int GetSourceBitsPerPixel() const { return source_bpp_; }
  // Borrowed: valid until the next load or Clear. A top-down 32-bit DIB
  // section with premultiplied alpha.
  HBITMAP GetBitmap() const { return bitmap_; }
  // The rectangle of cell n in the bitmap (empty when out of range).
  RECT GetCellRect(int cell) const;

  // Pixels of this colour (compared on red, green and blue) become fully
  // transparent. kNoColor (or any value with high-byte bits) sets none.
  void SetTransparentColor(COLORREF color);
  COLORREF GetTransparentColor() const { return transparent_; }
  // Recolours the image so `base` becomes `target`: each colour channel is
  // scaled by target / base (rounded half up, at most the pixel's alpha; a
  // base channel of 0 takes the target's). Nothing when either is no
  // colour.
  void AdaptColors(COLORREF base, COLORREF target);
  // Mirrors each cell left to right (right-to-left layouts).
  void MirrorCells();
  // Mirrors each cell top to bottom (tabs at the bottom of a window).
  void FlipCells();

  // Draws cell n at its size at `point`, composited with its alpha at a
  // constant opacity. False for an empty list or a cell out of range.
  BOOL Draw(HDC dc, int cell, POINT point, BYTE alpha = 255) const;
  enum Align { kAlignStart, kAlignCenter, kAlignEnd, kStretch };
  // Draws cell n into the rectangle: at its size placed by the alignments
  // (start = left or top), or stretched (nearest pixels) along an axis of
  // kStretch.
  BOOL DrawEx(HDC dc, const RECT& rect, int cell, Align horizontal, Align vertical,
              BYTE alpha = 255) const;
  // Draws part of the bitmap (bitmap coordinates) stretched into dst.
  BOOL DrawPart(HDC dc, const RECT& dst, const RECT& src, BYTE alpha = 255) const;

  static constexpr COLORREF kNoColor = 0xFFFFFFFFu;

 private:
  bool Adopt(HBITMAP source);
  bool FromDecoded(int width, int height, const unsigned char* bgra);
  // Makes bitmap (owned from now on) the list's image.
  void Keep(HBITMAP bitmap);

  SIZE cell_{16, 15};
  SIZE size_{0, 0};
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;  // the memory DC parts are drawn from; null: one per draw
  // Held while the bitmap is selected for a draw: a bitmap goes into one DC
  // at a time, and a list may be drawn from more than one thread.
  mutable std::mutex drawing_;
  unsigned* bits_ = nullptr;  // bitmap_'s pixels, top-down BGRA
  int source_bpp_ = 0;
  bool premultiply_check_ = true;
  COLORREF transparent_ = kNoColor;
};

#endif  // PLATFORM_KIT_KIT_IMAGE_LIST_H_

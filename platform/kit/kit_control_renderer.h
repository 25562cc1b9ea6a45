// Draws state images: a strip of equal cells (KitImageList order; in a
// vertical strip cell n starts n cell heights below the top) stretched into
// a target as nine parts. The corner margins (left, top, right, bottom)
// keep their size, the edges between them stretch along their length, the
// centre both ways; stretching takes the nearest pixel. Pixels are
// composited with their alpha. An empty renderer (nothing loaded, or a load
// that failed) draws nothing.
#ifndef PLATFORM_KIT_KIT_CONTROL_RENDERER_H_
#define PLATFORM_KIT_KIT_CONTROL_RENDERER_H_

#include "platform/kit/kit_image_list.h"

struct KitControlRendererInfo {
  // The image: a bitmap copied at Create (borrowed; wins when set), else a
  // bitmap resource of the module's packs.
  HBITMAP bitmap = nullptr;
  UINT resource_id = 0;
  HINSTANCE module = nullptr;
  // The cell: its width and height are the cell size (the cell grid starts
  // at the image's top-left).
  RECT image{0, 0, 0, 0};
  RECT corners{0, 0, 0, 0};
  // The frame thickness of DrawFrame; all 0 means the corners.
  RECT sides{0, 0, 0, 0};
  // The part of a cell FillInterior stretches (cell coordinates); all 0
  // means the cell less the corners.
  RECT interior{0, 0, 0, 0};
  // Pixels of this colour are not drawn; kNoColor (any value with high-byte
  // bits, such as 0xFF000000) for none.
  COLORREF transparent = KitImageList::kNoColor;
  bool premultiply_check = true;
  // Both set: the image is recoloured from `adapt_base` to `adapt_target`.
  COLORREF adapt_base = KitImageList::kNoColor;
  COLORREF adapt_target = KitImageList::kNoColor;
};

class KitControlRenderer {
 public:
  KitControlRenderer() = default;
  virtual ~KitControlRenderer() = default;
  KitControlRenderer(const KitControlRenderer&) = delete;
  KitControlRenderer& operator=(const KitControlRenderer&) = delete;

  // Loads the image (LoadImage) and prepares it: flipped mirrors every cell
  // top to bottom (for tabs at the bottom) and swaps the top and bottom
  // margins; the transparent colour and colour adaptation apply; in
  // right-to-left mode a 32-bit image without transparent colour is
  // mirrored cell by cell. Zero side margins become the corners, a zero
  // interior the cell less the corners; corners wider or higher than the
  // cell are scaled down to fit it. False (and an empty renderer) when the
  // image does not load.
  bool Create(const KitControlRendererInfo& info, bool flipped = false);
  // Back to empty.
  void CleanUp();
  bool IsValid() const { return !image_.IsEmpty(); }
  const KitControlRendererInfo& GetParams() const { return info_; }
  const KitImageList& GetImages() const { return image_; }

  // Cell n into the rectangle as nine parts. A target narrower (lower) than
  // its two corners shrinks them in proportion: left' = left * width /
  // (left + right) (truncated) and right' = width - left'; nothing is read
  // outside the cell.
  void Draw(HDC dc, const RECT& rect, int cell = 0, BYTE alpha = 255) const;
  // Only the frame: the nine parts as Draw, painted within the side
  // margins' thickness of the rectangle's edges.
  void DrawFrame(HDC dc, const RECT& rect, int cell = 0, BYTE alpha = 255) const;
  // Only the centre: the cell's interior stretched into the rectangle.
  void FillInterior(HDC dc, const RECT& rect, int cell = 0, BYTE alpha = 255) const;

  // The kit's right-to-left layout mode, process-wide (off by default): the
  // visual manager's switch sets it; renderers created while it is on
  // mirror their images.
  static void SetRightToLeft(bool on);
  static bool IsRightToLeft();

 protected:
  // Where the image comes from; the default takes info.bitmap or the
  // resource. A derived renderer may read a file instead.
  virtual bool LoadImage(KitImageList* list, const KitControlRendererInfo& info);

 private:
  KitImageList image_;
  KitControlRendererInfo info_;
};

#endif  // PLATFORM_KIT_KIT_CONTROL_RENDERER_H_

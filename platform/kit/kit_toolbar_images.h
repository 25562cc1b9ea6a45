// Image collections of the kit's bars and menus: rows of equal images,
// 32-bit with premultiplied alpha, over the layer's image lists. The
// process shares a 16-px menu collection and 24- and 32-px toolbar
// collections; a toolbar with locked sizes keeps a collection of its own.
#ifndef PLATFORM_KIT_KIT_TOOLBAR_IMAGES_H_
#define PLATFORM_KIT_KIT_TOOLBAR_IMAGES_H_

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/system/win_types.h"

class KitToolbarImages {
 public:
  enum class State { kNormal, kHighlighted, kDisabled };

  KitToolbarImages() = default;
  explicit KitToolbarImages(SIZE image) { Create(image); }
  ~KitToolbarImages();
  KitToolbarImages(const KitToolbarImages&) = delete;
  KitToolbarImages& operator=(const KitToolbarImages&) = delete;

  // An empty collection of images of that size (replacing any before).
  BOOL Create(SIZE image);
  SIZE GetImageSize() const { return size_; }
  int GetCount() const;
  // Images whose pixels are this colour are transparent there (CLR_NONE,
  // the default: the bitmaps' alpha decides).
  void SetTransparentColor(COLORREF color) { transparent_ = color; }
  COLORREF GetTransparentColor() const { return transparent_; }

  // Adds a strip of images (its width a multiple of the image width);
  // the index of the first, or -1.
  int AddImage(HBITMAP strip);
  int AddIcon(HICON icon);
  // Adds one image that is made only when first needed: drawn, or read
  // through GetImageList. make returns an owned bitmap as AddImage takes
  // it (released here), or null, which leaves the image clear. The index,
  // or -1. With a transparent colour set the image is made at once.
  int AddDeferred(std::function<HBITMAP()> make);
  // Adds a copy of from's image index with the pixels an icon round trip
  // gives (from.GetIcon, then AddIcon). An image from has not made yet is
  // copied from its own recipe when first needed here, so that copying
  // does not make it. The index, or -1.
  int AddCopyOf(const KitToolbarImages& from, int index);
  BOOL ReplaceImage(int index, HBITMAP image);
  // Draws image index with its top-left corner at point. Disabled images
  // are drawn faded half-way to the button face; highlighted ones as they
  // are (the look paints the highlight behind them).
  BOOL Draw(HDC dc, int index, POINT point, State state = State::kNormal) const;
  // The list itself, for callers that read 32-bit bitmaps out of it
  // (changes made through it directly are not seen by Draw).
  // Every deferred image is made first.
  HIMAGELIST GetImageList() const;
  // Returns an owned icon of image index (release with DestroyIcon), made
  // first when deferred; null for an index out of range.
  HICON GetIcon(int index, UINT flags) const;

  // The process's shared collections, made on first use and released by
  // ReleaseShared (the workspace's clean-up at exit).
  static KitToolbarImages& Menu();
  static KitToolbarImages& Toolbar24();
  static KitToolbarImages& Toolbar32();
  static void ReleaseShared();

 private:
  // Draw blends from copies of the images as the list draws them,
  // premultiplied and side by side, each copied when first drawn after a
  // change: one blit per image instead of the list's per-draw conversion.
  // The normal images and the disabled ones (faded towards `face`) have a
  // copy each, holding only the images drawn, in the order first drawn.
  struct Cache {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    uint8_t* bits = nullptr;  // the section's top row
    HGDIOBJ old = nullptr;
    int count = -1;            // the list's images when the copy was begun
    int capacity = 0;          // images the section holds
    std::vector<int> slot_of;  // per image: its place in the section, or -1
    int used = 0;              // places taken
    COLORREF face = 0;         // the disabled copy's face colour
  };
  // The copy's DC, with the image at column *x; null when there is no copy
  // (then the list draws).
  HDC EnsureCache(Cache& cache, int index, bool disabled, COLORREF face, int* x) const;
  // Makes room for at least one more image, keeping the images copied.
  bool GrowCache(Cache& cache) const;
  static void DropCache(Cache& cache);
  void DropCache() const;
  // Writes a deferred image into a list at an index.
  using Fill = std::function<void(HIMAGELIST list, int index)>;
  // Holds the place of an image made by fill when first needed.
  int AddFill(Fill fill);
  // Makes the deferred image at index, when it is one.
  void MakeDeferred(int index) const;

  HIMAGELIST list_ = nullptr;
  mutable Cache normal_;
  mutable Cache disabled_;
  mutable std::map<int, Fill> deferred_;  // by index, not made yet
  SIZE size_{0, 0};
  COLORREF transparent_ = 0xFFFFFFFF;
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_IMAGES_H_

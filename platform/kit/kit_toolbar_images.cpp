#include "platform/kit/kit_toolbar_images.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

KitToolbarImages::~KitToolbarImages() {
  DropCache();
  if (list_) ImageList_Destroy(list_);
}

void KitToolbarImages::DropCache(Cache& cache) {
  if (cache.dc) {
    SelectObject(cache.dc, cache.old);
    DeleteDC(cache.dc);
  }
  if (cache.bitmap) DeleteObject(cache.bitmap);
  cache = Cache{};
}

void KitToolbarImages::DropCache() const {
  DropCache(normal_);
  DropCache(disabled_);
}

bool KitToolbarImages::GrowCache(Cache& cache) const {
  const int capacity = std::min(cache.count, std::max(8, cache.capacity * 2));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = capacity * size_.cx;
  info.bmiHeader.biHeight = -size_.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // A fresh section is clear, as each image's place must be.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  if (!cache.dc) {
    cache.dc = CreateCompatibleDC(nullptr);
    if (!cache.dc) {
      DeleteObject(bitmap);
      return false;
    }
    cache.old = SelectObject(cache.dc, bitmap);
  } else {
    SelectObject(cache.dc, bitmap);
  }
  if (cache.bitmap) {
    const size_t from = static_cast<size_t>(cache.capacity) * size_.cx * 4;
    const size_t to = static_cast<size_t>(capacity) * size_.cx * 4;
    for (int y = 0; y < size_.cy; ++y)
      std::memcpy(static_cast<uint8_t*>(bits) + y * to, cache.bits + y * from, from);
    DeleteObject(cache.bitmap);
  }
  cache.bitmap = bitmap;
  cache.bits = static_cast<uint8_t*>(bits);
  cache.capacity = capacity;
  return true;
}

HDC KitToolbarImages::EnsureCache(Cache& cache, int index, bool disabled, COLORREF face,
                                  int* x) const {
  const int count = GetCount();
  if (cache.count != count || (disabled && cache.face != face)) {
    DropCache(cache);
    if (count <= 0 || size_.cx <= 0 || size_.cy <= 0) return nullptr;
    cache.count = count;
    cache.face = face;
    cache.slot_of.assign(static_cast<size_t>(count), -1);
  }
  // The list's premultiplied pixels (faded as the list fades them when
  // disabled), which drawn over the clear cell they would leave exactly.
  // Only the images drawn are copied: a bar shows a few of the shared
  // lists' hundreds.
  int& slot = cache.slot_of[static_cast<size_t>(index)];
  if (slot < 0) {
    if (cache.used == cache.capacity && !GrowCache(cache)) return nullptr;
    const size_t stride = static_cast<size_t>(cache.capacity) * static_cast<size_t>(size_.cx) * 4;
    uint8_t* cell = cache.bits + static_cast<size_t>(cache.used) * size_.cx * 4;
    const bool copied =
        disabled ? plat::CopyImageListPixels(list_, index, cell, stride, ILD_BLEND50, face)
                 : plat::CopyImageListPixels(list_, index, cell, stride);
    if (!copied) {
      if (disabled) return nullptr;
      ImageList_Draw(list_, index, cache.dc, cache.used * size_.cx, 0, ILD_TRANSPARENT);
    }
    slot = cache.used++;
  }
  *x = slot * size_.cx;
  return cache.dc;
}

BOOL KitToolbarImages::Create(SIZE image) {
  DropCache();
  deferred_.clear();
  if (list_) ImageList_Destroy(list_);
  list_ = nullptr;
  size_ = SIZE{0, 0};
  if (image.cx <= 0 || image.cy <= 0) return FALSE;
  list_ = ImageList_Create(image.cx, image.cy, ILC_COLOR32 | ILC_MASK, 0, 16);
  if (!list_) return FALSE;
  size_ = image;
  return TRUE;
}

int KitToolbarImages::GetCount() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

int KitToolbarImages::AddImage(HBITMAP strip) {
  if (!list_ || !strip) return -1;
  if (transparent_ != CLR_NONE) return ImageList_AddMasked(list_, strip, transparent_);
  return ImageList_Add(list_, strip, nullptr);
}

int KitToolbarImages::AddDeferred(std::function<HBITMAP()> make) {
  if (!list_ || !make) return -1;
  if (transparent_ != CLR_NONE) {
    HBITMAP image = make();
    const int index = image ? AddImage(image) : -1;
    if (image) DeleteObject(image);
    return index;
  }
  return AddFill([make = std::move(make)](HIMAGELIST list, int index) {
    if (HBITMAP image = make()) {
      ImageList_Replace(list, index, image, nullptr);
      DeleteObject(image);
    }
  });
}

int KitToolbarImages::AddFill(Fill fill) {
  // A clear image holds the place, so the images after it keep their
  // indices.
  const int index = GetCount();
  if (!ImageList_SetImageCount(list_, static_cast<UINT>(index) + 1)) return -1;
  deferred_.emplace(index, std::move(fill));
  return index;
}

int KitToolbarImages::AddCopyOf(const KitToolbarImages& from, int index) {
  if (!list_ || index < 0 || index >= from.GetCount()) return -1;
  auto it = from.deferred_.find(index);
  if (it == from.deferred_.end() || from.size_.cx != size_.cx || from.size_.cy != size_.cy) {
    from.MakeDeferred(index);
    return plat::CopyImageAsIcon(from.list_, index, list_, -1);
  }
  // The source's recipe makes its image in a list of its own, whose icon
  // is then the one the source would give.
  return AddFill([make = it->second, size = size_](HIMAGELIST list, int at) {
    KitToolbarImages source(size);
    if (!source.list_ || !ImageList_SetImageCount(source.list_, 1)) return;
    make(source.list_, 0);
    plat::CopyImageAsIcon(source.list_, 0, list, at);
  });
}

void KitToolbarImages::MakeDeferred(int index) const {
  auto it = deferred_.find(index);
  if (it == deferred_.end()) return;
  const Fill fill = std::move(it->second);
  deferred_.erase(it);
  fill(list_, index);
}

HIMAGELIST KitToolbarImages::GetImageList() const {
  while (!deferred_.empty()) MakeDeferred(deferred_.begin()->first);
  return list_;
}

HICON KitToolbarImages::GetIcon(int index, UINT flags) const {
  if (!list_ || index < 0 || index >= GetCount()) return nullptr;
  MakeDeferred(index);
  return ImageList_GetIcon(list_, index, flags);
}

int KitToolbarImages::AddIcon(HICON icon) {
  return list_ && icon ? ImageList_AddIcon(list_, icon) : -1;
}

BOOL KitToolbarImages::ReplaceImage(int index, HBITMAP image) {
  if (!list_ || !image || index < 0 || index >= GetCount()) return FALSE;
  DropCache();
  if (!ImageList_Replace(list_, index, image, nullptr)) return FALSE;
  deferred_.erase(index);
  return TRUE;
}

BOOL KitToolbarImages::Draw(HDC dc, int index, POINT point, State state) const {
  if (!list_ || !dc || index < 0 || index >= GetCount()) return FALSE;
  MakeDeferred(index);
  const bool disabled = state == State::kDisabled;
  const COLORREF face = disabled ? GetSysColor(COLOR_BTNFACE) : 0;
  int x = 0;
  if (HDC cache = EnsureCache(disabled ? disabled_ : normal_, index, disabled, face, &x)) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, point.x, point.y, size_.cx, size_.cy, cache, x, 0, size_.cx, size_.cy,
                      blend);
  }
  if (disabled)
    return ImageList_DrawEx(list_, index, dc, point.x, point.y, 0, 0, CLR_NONE, face,
                            ILD_TRANSPARENT | ILD_BLEND50);
  return ImageList_Draw(list_, index, dc, point.x, point.y, ILD_TRANSPARENT);
}

namespace kit_toolbar_images {

std::unique_ptr<KitToolbarImages> g_shared[3];

KitToolbarImages& Shared(int slot, LONG size) {
  if (!g_shared[slot]) g_shared[slot] = std::make_unique<KitToolbarImages>(SIZE{size, size});
  return *g_shared[slot];
}

}  // namespace kit_toolbar_images

KitToolbarImages& KitToolbarImages::Menu() { return kit_toolbar_images::Shared(0, 16); }
KitToolbarImages& KitToolbarImages::Toolbar24() { return kit_toolbar_images::Shared(1, 24); }
KitToolbarImages& KitToolbarImages::Toolbar32() { return kit_toolbar_images::Shared(2, 32); }

void KitToolbarImages::ReleaseShared() {
  for (auto& shared : kit_toolbar_images::g_shared) shared.reset();
}

#include "platform/kit/kit_toolbar_images.h"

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

void KitToolbarImages::DropCache() const {
  if (cache_dc_) {
    SelectObject(cache_dc_, cache_old_);
    DeleteDC(cache_dc_);
  }
  if (cache_bitmap_) DeleteObject(cache_bitmap_);
  cache_dc_ = nullptr;
  cache_bitmap_ = nullptr;
  cache_bits_ = nullptr;
  cache_old_ = nullptr;
  cache_count_ = -1;
  cache_filled_.clear();
}

bool KitToolbarImages::EnsureCache(int index) const {
  const int count = GetCount();
  if (!cache_dc_ || cache_count_ != count) {
    DropCache();
    if (count <= 0 || size_.cx <= 0 || size_.cy <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = count * size_.cx;
    info.bmiHeader.biHeight = -size_.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // A fresh section is clear, as each image's place must be.
    cache_bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!cache_bitmap_ || !bits) {
      DropCache();
      return false;
    }
    cache_dc_ = CreateCompatibleDC(nullptr);
    if (!cache_dc_) {
      DropCache();
      return false;
    }
    cache_old_ = SelectObject(cache_dc_, cache_bitmap_);
    cache_bits_ = static_cast<uint8_t*>(bits);
    cache_filled_.assign(static_cast<size_t>(count), false);
    cache_count_ = count;
  }
  // The list's premultiplied pixels, which drawn over the clear cell they
  // would leave exactly. Only the images drawn are copied: a bar shows a
  // few of the shared lists' hundreds.
  if (!cache_filled_[static_cast<size_t>(index)]) {
    const size_t stride = static_cast<size_t>(count) * static_cast<size_t>(size_.cx) * 4;
    if (!plat::CopyImageListPixels(list_, index,
                                   cache_bits_ + static_cast<size_t>(index) * size_.cx * 4, stride))
      ImageList_Draw(list_, index, cache_dc_, index * size_.cx, 0, ILD_TRANSPARENT);
    cache_filled_[static_cast<size_t>(index)] = true;
  }
  return true;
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
  if (state == State::kDisabled)
    return ImageList_DrawEx(list_, index, dc, point.x, point.y, 0, 0, CLR_NONE,
                            GetSysColor(COLOR_BTNFACE), ILD_TRANSPARENT | ILD_BLEND50);
  if (EnsureCache(index)) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, point.x, point.y, size_.cx, size_.cy, cache_dc_, index * size_.cx, 0,
                      size_.cx, size_.cy, blend);
  }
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

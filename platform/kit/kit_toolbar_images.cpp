#include "platform/kit/kit_toolbar_images.h"

#include <memory>

#include "platform/controls/image_list.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

KitToolbarImages::~KitToolbarImages() {
  if (list_) ImageList_Destroy(list_);
}

BOOL KitToolbarImages::Create(SIZE image) {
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

int KitToolbarImages::AddIcon(HICON icon) {
  return list_ && icon ? ImageList_AddIcon(list_, icon) : -1;
}

BOOL KitToolbarImages::ReplaceImage(int index, HBITMAP image) {
  if (!list_ || !image || index < 0 || index >= GetCount()) return FALSE;
  return ImageList_Replace(list_, index, image, nullptr);
}

BOOL KitToolbarImages::Draw(HDC dc, int index, POINT point, State state) const {
  if (!list_ || !dc || index < 0 || index >= GetCount()) return FALSE;
  if (state == State::kDisabled)
    return ImageList_DrawEx(list_, index, dc, point.x, point.y, 0, 0, CLR_NONE,
                            GetSysColor(COLOR_BTNFACE), ILD_TRANSPARENT | ILD_BLEND50);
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

#include "epub/layout/cepub_layoutpage.h"

#include "app/core/layout/kl_pixelunits.h"
#include "epub/layout/cepub_layoutengine.h"
#include "pdf/devices/ckl_gdisectionbitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"

CEPUB_PageTile::CEPUB_PageTile() = default;
CEPUB_PageTile::~CEPUB_PageTile() = default;

CEPUB_LayoutPage::CEPUB_LayoutPage(CEPUB_LayoutEngine* owner, int32_t index)
    : index_(index), owner_(owner) {}

CEPUB_LayoutPage::~CEPUB_LayoutPage() = default;

KL_RECT CEPUB_LayoutPage::GetRect(bool refresh) {
  if (refresh) {
    IEPUB_LayoutMode* mode = owner_->Mode();
    rect_ = mode ? mode->GetPageRect(index_) : KL_RECT{};
  }
  return rect_;
}

KL_RECT CEPUB_LayoutPage::GetCellRect() {
  IEPUB_LayoutMode* mode = owner_->Mode();
  return mode ? mode->GetCellRect(index_) : KL_RECT{};
}

void CEPUB_LayoutPage::ComputeDisplaySize(int32_t rotation, int32_t dpiX, int32_t dpiY) {
  const bool turned = rotation == 1 || rotation == 3;
  displayHeight_ = KL_PixelsFromPoints(turned ? widthPoints_ : heightPoints_, dpiY);
  displayWidth_ = KL_PixelsFromPoints(turned ? heightPoints_ : widthPoints_, dpiX);
}

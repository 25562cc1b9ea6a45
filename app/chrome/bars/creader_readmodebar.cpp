#include "app/chrome/bars/creader_readmodebar.h"

#include "app/chrome/bars/cautohidebar.h"

CReader_ReadModeBar::CReader_ReadModeBar() = default;
CReader_ReadModeBar::~CReader_ReadModeBar() = default;

int CReader_ReadModeBar::Build(FwWnd* owner, const KitRibbonElement* zoom_box, bool in_place) {
  (void)zoom_box;
  (void)in_place;
  owner_ = owner;
  return 0;
}

void CReader_ReadModeBar::Show(bool show) { (void)show; }

void CReader_ReadModeBar::Close() {}

POINT CReader_ReadModeBar::PlaceFor(SIZE size) const {
  (void)size;
  return POINT{0, 0};
}

#include "app/chrome/bars/creader_readmodebar.h"

#include <array>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creadmodebutton.h"
#include "app/core/config/reader_language.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/win/win_window.h"

namespace creader_readmodebar {

// The toolbar's commands: print (or the in-place frame's own), save as,
// previous and next page, zoom out and in, and the read-mode exit.
constexpr UINT kPrintCommand = 57607;
constexpr UINT kSaveCommand = 57603;
constexpr UINT kInPlaceSaveCommand = 2264;
constexpr UINT kPreviousPageCommand = 2214;
constexpr UINT kNextPageCommand = 2215;
constexpr UINT kZoomOutCommand = 2224;
constexpr UINT kZoomInCommand = 2223;
constexpr std::array<int, 6> kImages = {1084, 1121, 1120, 1093, 1092, 1117};
constexpr int kFirstImage = 1087;
constexpr int kFirstInPlaceImage = 1088;

// A fully transparent image keeps the indexes of the images after a
// missing one.
HBITMAP BlankImage() {
  BITMAPINFO info = plat::TopDown32BitmapInfo(kReadModeBarImageSize, kReadModeBarImageSize);
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void AddImage(KitToolbarImages& images, int id) {
  HBITMAP bitmap = Reader_LoadPackImageBitmap(id);
  if (!bitmap) bitmap = BlankImage();
  if (!bitmap) return;
  images.AddImage(bitmap);
  DeleteObject(bitmap);
}

}  // namespace creader_readmodebar

CReader_ReadModeBar::CReader_ReadModeBar() = default;

CReader_ReadModeBar::~CReader_ReadModeBar() = default;

CAutoHideBar* CReader_ReadModeBar::GetBar() const {
  return bar_window_ && ::IsWindow(bar_window_) ? bar_ : nullptr;
}

int CReader_ReadModeBar::Build(FwWnd* owner, const KitRibbonElement* zoom_box, bool in_place) {
  namespace rm = creader_readmodebar;
  if (!owner || !owner->m_hWnd) return 0;
  owner_ = owner;
  group_ = std::make_unique<KitRibbonButtonsGroup>();

  auto images =
      std::make_shared<KitToolbarImages>(SIZE{kReadModeBarImageSize, kReadModeBarImageSize});
  rm::AddImage(*images, in_place ? rm::kFirstInPlaceImage : rm::kFirstImage);
  for (int id : rm::kImages) rm::AddImage(*images, id);
  group_->SetImages(images);

  group_->AddButton(
      new KitRibbonButton(in_place ? rm::kInPlaceSaveCommand : rm::kSaveCommand, nullptr, 0));
  group_->AddButton(new KitRibbonButton(rm::kPrintCommand, nullptr, 1));
  group_->AddButton(new KitRibbonSeparator);
  group_->AddButton(new KitRibbonButton(rm::kPreviousPageCommand, nullptr, 2));
  group_->AddButton(new KitRibbonButton(rm::kNextPageCommand, nullptr, 3));
  std::unique_ptr<KitRibbonElement> zoom =
      zoom_box ? zoom_box->CreateCopy() : std::make_unique<KitRibbonElement>(kReadModeZoomBoxId);
  if (!zoom) zoom = std::make_unique<KitRibbonElement>(kReadModeZoomBoxId);
  zoom->SetID(kReadModeZoomBoxId);
  zoom->SetVisible(TRUE);
  group_->AddButton(zoom.release());
  group_->AddButton(new KitRibbonSeparator);
  group_->AddButton(new KitRibbonButton(rm::kZoomOutCommand, nullptr, 4));
  group_->AddButton(new KitRibbonButton(rm::kZoomInCommand, nullptr, 5));
  group_->AddButton(new KitRibbonSeparator);
  auto* exit = new KitRibbonButton(kReadModeCommand, nullptr, 6);
  CKL_WideString tip;
  Reader_LoadString(tip, in_place ? kReadModeExitInPlaceTooltip : kReadModeExitTooltip);
  exit->SetToolTipText(tip);
  group_->AddButton(exit);

  auto* bar = new CAutoHideBar;
  bar->AddElement(*group_);
  bar->SetFadeAlpha(kReadModeBarAlpha);
  bar->SetHideDelay(kReadModeBarHideDelay);
  bar->SetIntervals(kReadModeBarFadeIn, kReadModeBarFadeOut);
  RECT client{};
  ::GetClientRect(owner->m_hWnd, &client);
  POINT origin{client.left, client.bottom - kReadModeBarOffset};
  ::ClientToScreen(owner->m_hWnd, &origin);
  if (!bar->Create(owner, origin.x, origin.y)) {
    delete bar;
    return 0;
  }
  if (!bar->m_hWnd) return 0;
  bar_ = bar;
  bar_window_ = bar->m_hWnd;
  RECT window{};
  ::GetWindowRect(bar_window_, &window);
  bar->MoveTo(PlaceFor(SIZE{window.right - window.left, window.bottom - window.top}));
  bar->ShowBar();
  built_ = true;
  return 1;
}

POINT CReader_ReadModeBar::PlaceFor(SIZE size) const {
  RECT client{};
  ::GetClientRect(owner_->m_hWnd, &client);
  POINT place{client.left + (client.right - client.left - size.cx) / 2,
              client.bottom - kReadModeBarOffset};
  ::ClientToScreen(owner_->m_hWnd, &place);
  return place;
}

void CReader_ReadModeBar::Show(bool show) {
  CAutoHideBar* bar = GetBar();
  if (!bar || !owner_ || !owner_->m_hWnd) return;
  if (!show) {
    if (bar->IsShowing()) bar->StartHide();
    return;
  }
  if ((bar->IsShowing() && bar->IsWindowVisible()) || KitPopupMenu::GetActiveMenu()) return;
  RECT client{}, window{};
  ::GetClientRect(owner_->m_hWnd, &client);
  ::GetWindowRect(bar_window_, &window);
  const SIZE size{window.right - window.left, window.bottom - window.top};
  if (client.right - client.left < size.cx) return;
  bar->MoveTo(PlaceFor(size));
  bar->ShowBar();
}

void CReader_ReadModeBar::Close() {
  CAutoHideBar* bar = GetBar();
  if (!bar) return;
  bar->StartHide();
  bar->ShowWindow(SW_HIDE);
}

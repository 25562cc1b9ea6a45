// The read-mode toolbar: print, save, page and zoom buttons, the zoom box
// and the read-mode exit in an auto-hide bar centred 70 pixels above the
// bottom of its owner's client area.
#ifndef APP_CHROME_BARS_CREADER_READMODEBAR_H_
#define APP_CHROME_BARS_CREADER_READMODEBAR_H_

#include <memory>

#include "platform/framework/fw_wnd.h"

class CAutoHideBar;
class KitRibbonButtonsGroup;
class KitRibbonElement;

// The bar's distance from the bottom of the owner's client area.
inline constexpr int kReadModeBarOffset = 70;
inline constexpr int kReadModeBarAlpha = 220;
inline constexpr int kReadModeBarHideDelay = 500;
inline constexpr int kReadModeBarFadeIn = 15;
inline constexpr int kReadModeBarFadeOut = 30;
inline constexpr UINT kReadModeExitTooltip = 63696;
inline constexpr UINT kReadModeExitInPlaceTooltip = 63711;
inline constexpr UINT kReadModeZoomBoxId = 1213;
inline constexpr int kReadModeZoomBoxWidth = 100;
inline constexpr int kReadModeBarImageSize = 32;

class CReader_ReadModeBar {
 public:
  CReader_ReadModeBar();
  ~CReader_ReadModeBar();
  CReader_ReadModeBar(const CReader_ReadModeBar&) = delete;
  CReader_ReadModeBar& operator=(const CReader_ReadModeBar&) = delete;

  // Builds the elements and shows the bar over owner (borrowed: it must
  // outlive this object's window). zoom_box: the zoom box the bar copies
  // (borrowed for the call; null leaves it out). in_place: the owner is an
  // embedded in-place frame. Returns 1; 0 when the window could not be
  // made.
  int Build(FwWnd* owner, const KitRibbonElement* zoom_box, bool in_place);
  // show: fades the bar in at its place (not while the bar shows, another
  // kit popup menu is open, or the owner is narrower than the bar); else
  // starts its hide.
  void Show(bool show);
  // Hides the window at once (leaving read mode).
  void Close();

  // Borrowed: valid while the bar's window lives; null before Build and
  // after the window went.
  CAutoHideBar* GetBar() const;
  // The elements the bar shows (the bar holds a copy). Borrowed; null
  // before Build.
  KitRibbonButtonsGroup* GetGroup() const { return group_.get(); }
  bool IsBuilt() const { return built_; }

 private:
  // The bar's top-left corner (screen): centred across the owner's client
  // area, kReadModeBarOffset above its bottom.
  POINT PlaceFor(SIZE size) const;

  CAutoHideBar* bar_ = nullptr;  // deletes itself with its window
  HWND bar_window_ = nullptr;
  std::unique_ptr<KitRibbonButtonsGroup> group_;
  FwWnd* owner_ = nullptr;
  bool built_ = false;
};

#endif  // APP_CHROME_BARS_CREADER_READMODEBAR_H_

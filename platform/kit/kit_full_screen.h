// Full screen for a kit frame: the frame loses its caption, sizing frame
// and menu and covers the monitor it is on; its control bars are hidden
// (except those the program keeps), and a small full-screen toolbar with
// one button (the bound command, which leaves full screen) sits near the
// top-right corner. Restoring puts back the placement, the window
// rectangle, the style, the menu and each bar's visibility exactly as
// they were.
#ifndef PLATFORM_KIT_KIT_FULL_SCREEN_H_
#define PLATFORM_KIT_KIT_FULL_SCREEN_H_

#include <memory>
#include <vector>

#include "platform/framework/fw_frame_wnd.h"

class KitToolbar;

// The full-screen toolbar's id and its distance from the frame's corner.
inline constexpr UINT kKitFullScreenToolbarId = 0xE80F;
inline constexpr int kKitFullScreenToolbarInset = 8;

class KitFullScreenManager {
 public:
  explicit KitFullScreenManager(FwFrameWnd* frame);
  ~KitFullScreenManager();
  KitFullScreenManager(const KitFullScreenManager&) = delete;
  KitFullScreenManager& operator=(const KitFullScreenManager&) = delete;

  // The command of the toolbar's button (the program's full-screen
  // toggle); 0 makes no toolbar.
  void SetCommand(UINT command) { command_ = command; }
  UINT GetCommand() const { return command_; }
  // Bars (by control id) that stay as they are in full screen.
  void KeepBar(UINT id) { kept_.push_back(id); }
  // Whether the toolbar is shown in full screen (on by default).
  void EnableToolbar(BOOL show) { show_toolbar_ = show; }

  // Enters full screen; FALSE when already in it or the frame has no
  // window.
  BOOL ShowFullScreen();
  // Leaves it; FALSE when not in full screen.
  BOOL RestoreState();
  BOOL IsFullScreen() const { return full_screen_; }

  // The full-screen toolbar (made on the first ShowFullScreen with a
  // command; null before). Borrowed. Its first button's text and its
  // window text are the caller's.
  KitToolbar* GetToolbar() const { return toolbar_; }
  // Places the toolbar near the frame's top-right corner again.
  void PlaceToolbar();
  // In full screen the frame may grow to its monitor's size: raises the
  // maximum sizes in info. FALSE (nothing changed) when not in full screen.
  BOOL OnGetMinMaxInfo(MINMAXINFO* info) const;

 private:
  struct SavedBar {
    HWND bar;
    BOOL visible;
  };
  void MakeToolbar();

  FwFrameWnd* frame_;
  UINT command_ = 0;
  BOOL show_toolbar_ = TRUE;
  BOOL full_screen_ = FALSE;
  std::vector<UINT> kept_;
  std::vector<SavedBar> bars_;
  WINDOWPLACEMENT placement_{};
  RECT window_rect_{};
  LONG_PTR style_ = 0;
  HMENU menu_ = nullptr;
  KitToolbar* toolbar_ = nullptr;  // a child of the frame, deleted with its window
};

#endif  // PLATFORM_KIT_KIT_FULL_SCREEN_H_

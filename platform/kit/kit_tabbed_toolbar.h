// The kit's tabbed toolbar: one bar docked at the top whose tab window
// holds toolbars as tabs; the active tab's toolbar shows under the tab
// row. Key tips: while shown, a letter stands over each visible tab and
// each tab-row button, and typing it activates that tab (or clicks that
// button); Escape hides them.
#ifndef PLATFORM_KIT_KIT_TABBED_TOOLBAR_H_
#define PLATFORM_KIT_KIT_TABBED_TOOLBAR_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar.h"

inline constexpr UINT kKitTabbedToolbarId = 0xE800;
inline constexpr UINT kKitTabbedToolbarTabWndId = 101;
// The window class of a key tip's small window.
inline constexpr const char16_t* kKitKeyTipClass = u"KitKeyTip";

class KitTabbedToolbar : public KitToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitTabbedToolbar();
  ~KitTabbedToolbar() override;

  // A bar of its own row, docking only at the top, with its tab window.
  virtual BOOL Create(FwWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                      UINT id = kKitTabbedToolbarId);
  // The tab window the bar makes (a derived bar makes its own kind).
  virtual KitTabWnd* NewTabWnd() { return new KitTabWnd; }
  KitTabWnd* GetTabWnd() const { return tab_wnd_.get(); }

  // Adds bar as a tab labelled with its window text (its gripper goes).
  // FALSE without a tab window.
  virtual BOOL AddTab(KitToolbar* bar, BOOL visible = TRUE, BOOL activate = FALSE,
                      BOOL detachable = TRUE);
  // The tab of a bar's window, or -1.
  int FindTab(HWND bar) const;
  BOOL ShowTab(HWND bar, BOOL show);

  // Key tips.
  virtual void ShowKeyTips(BOOL show);
  BOOL AreKeyTipsShown() const { return !key_tips_.empty(); }
  // The shown tips: letter and the tab (or -1 and the row button).
  struct KeyTip {
    char16_t letter;
    int tab;
    HWND button;
    HWND window;  // the tip's own window
  };
  const std::vector<KeyTip>& GetKeyTips() const { return key_tips_; }

  // Letters while key tips are shown, Escape; then the toolbar's own.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The tab under a screen point for accessibility (-1: the bar itself).
  virtual int AccHitTest(POINT screen) const;
  void AdjustLayout() override;
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // The tip letter for a label: its first letter or digit not yet taken,
  // else the first free digit 1-9; 0 when none is left.
  static char16_t PickLetter(const std::u16string& label, const std::u16string& taken);
  BOOL OnKeyTipKey(UINT vk);

  std::unique_ptr<KitTabWnd> tab_wnd_;
  std::vector<KeyTip> key_tips_;
};

#endif  // PLATFORM_KIT_KIT_TABBED_TOOLBAR_H_

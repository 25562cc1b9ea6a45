// The main frame's task pane: a docking pane that shows one page at a
// time, each page supplied by a task-page provider registered with the UI
// manager. With two or more providers a menu button in the caption lists
// the pages; a chosen page's command goes to the frame. While it floats
// the pane lives in a CTaskMiniFrameWnd with the same button.
#ifndef APP_CHROME_DOCKING_CTASKPANE_H_
#define APP_CHROME_DOCKING_CTASKPANE_H_

#include <memory>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_TaskPageProvider;
class CTaskPane;

// The caption button that opens the page menu, and its tooltip.
inline constexpr UINT kReaderHitTaskMenu = kKitHitMenu;
inline constexpr UINT kReaderStringTasksList = 63583;

class CReader_TaskMenuCaptionButton : public KitCaptionButton {
 public:
  CReader_TaskMenuCaptionButton() : KitCaptionButton(kReaderHitTaskMenu) {}
  // "Tasks List", translated.
  BOOL GetTooltip(std::u16string& text) const override;
};

// One page of the pane.
struct CReader_TaskPage {
  // Null until the provider made the window (the provider owns it).
  HWND window = nullptr;
  CKL_ByteString name;
  CKL_WideString caption;
  CKL_WideString menuTitle;
  CKL_WideString menuTooltip;
  int commandId = 0;
  // Borrowed: owned by the UI manager; null for a page added without one.
  CReader_TaskPageProvider* provider = nullptr;
  CTaskPane* pane = nullptr;
};

class CTaskPane : public CKL_DockingControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CTaskPane();
  ~CTaskPane() override;

  // The pane floats in a CTaskMiniFrameWnd.
  KitMiniFrame* CreateDefaultMiniFrame(const RECT& rect) override;
  // The page-menu button opens the page menu.
  void OnPressButtons(UINT hit) override;
  // The close button and, with two or more task pages, the page-menu
  // button.
  void SetCaptionButtons() override;
  // Tracks the page menu under button (owner: the pane, or the mini frame
  // it floats in, whose caption holds the button). A chosen page's command
  // goes to the pane, which hands it to its frame.
  virtual void ShowPageMenu(KitCaptionButton* button, FwWnd* owner);

  // A page for the provider, with the texts and window it gives.
  void AddProviderPage(CReader_TaskPageProvider* provider, int command_id);
  // Appends a page; its window (borrowed, may be null) is hidden.
  void AddPage(HWND window, const CKL_ByteString& name, const CKL_WideString& caption,
               const CKL_WideString& menu_title, const CKL_WideString& menu_tooltip, int command_id,
               CReader_TaskPageProvider* provider);
  // 1 when a page was removed, 0 for an unknown name.
  int RemovePage(const CKL_ByteString& name);
  // Shows the page at index in the pane and the pane itself. 1 when shown;
  // 0 for a bad index or a page without a provider (which is removed).
  int ActivatePage(int index);
  // 0 for an unknown name, else ActivatePage's answer. Pages are made first
  // when the pane has none.
  int ActivatePageByName(const CKL_ByteString& name);
  // One page per registered provider, in registration order. 1 when the
  // pane has a page afterwards.
  int PopulatePages();
  CKL_ByteString GetActivePageName() const;
  // The index of the page named name (byte for byte), or -1.
  int FindPage(const CKL_ByteString& name) const;
  // The texts again from the providers, after a change of language.
  void RefreshPageTexts();

  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  // Borrowed: the page at index, valid until it is removed; null for a
  // bad index.
  const CReader_TaskPage* GetPage(int index) const;
  int GetActiveIndex() const { return active_; }
  // The page menu's items; empty until the menu is first shown and after
  // the texts were refreshed.
  const std::vector<CReader_TaskPageMenuEntry>& GetPageMenu() const { return page_menu_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The pane's text, and its mini frame's while it floats.
  void SetTitleText(const CKL_WideString& caption);

  std::vector<std::unique_ptr<CReader_TaskPage>> pages_;
  int active_ = -1;
  std::vector<CReader_TaskPageMenuEntry> page_menu_;
};

// The floating frame of the task pane, with the page-menu button.
class CTaskMiniFrameWnd : public CReader_MultiMiniFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  void SetCaptionButtons() override;
  void OnPressButtons(UINT hit) override;
};

#endif  // APP_CHROME_DOCKING_CTASKPANE_H_

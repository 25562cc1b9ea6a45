// The tab window of a panel group. It remembers the tab that was active
// when its group collapsed, carries each tab's icon index into the dock
// layout's image list, and turns a click on a tab into the group's
// expand, collapse or switch.
#ifndef APP_CHROME_DOCKING_CPANELTABWND_H_
#define APP_CHROME_DOCKING_CPANELTABWND_H_

#include "platform/kit/kit_tabbed_pane.h"

class KitImageList;

class CPanelTabWnd : public KitGroupTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // A tab of a single tab is never detached.
  BOOL DetachTab(int tab, POINT screen) override;

  // Whether the pane of a tab is one of the bottom group's (0 for a bad
  // index or a tab without a pane).
  int IsBottomGroupTab(int index) const;
  // A left button released over the tab it was pressed on.
  void OnTabClick(int index);

  // 0 for a bad index, else 1.
  int SetTabImage(int index, int image);
  // The tab's index into the layout's image list; 0 for a bad index.
  int GetTabImage(int index) const;

  int m_nScrollOffset = 0;
  int m_nDraggedTab = -1;
  // The active tab when the group last collapsed, -1 none.
  int m_nRememberedTab = -1;
  int m_nPressedTab = -1;
  // Borrowed: the dock layout's image list; null until a pane is added.
  KitImageList* m_pImages = nullptr;

 protected:
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
};

#endif  // APP_CHROME_DOCKING_CPANELTABWND_H_

// A row of elements (buttons with images from one collection, labels,
// separators, or the program's own elements) laid out side by side as one
// element of the status bar.
#ifndef PLATFORM_KIT_KIT_RIBBON_BUTTONS_GROUP_H_
#define PLATFORM_KIT_KIT_RIBBON_BUTTONS_GROUP_H_

#include <memory>
#include <vector>

#include "platform/kit/kit_ribbon_element.h"

class KitToolbarImages;

class KitRibbonButtonsGroup : public KitRibbonElement {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitRibbonButtonsGroup() = default;
  explicit KitRibbonButtonsGroup(UINT id) : KitRibbonElement(id) {}
  ~KitRibbonButtonsGroup() override;

  // Copies the parts too (each through its run-time class).
  void CopyFrom(const KitRibbonElement& other) override;

  // Takes ownership of element and appends it.
  void AddButton(KitRibbonElement* element);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_arButtons.size()); }
  // Borrowed; null for a bad index.
  KitRibbonElement* GetButton(int index) const;
  // The images of the group's buttons (KitRibbonButton parts without a
  // collection of their own take it; image i of a button is its index).
  void SetImages(std::shared_ptr<KitToolbarImages> images);

  void SetParentWnd(FwWnd* host) override;
  void OnCalcTextSize(HDC dc) override;
  SIZE GetRegularSize(HDC dc) override;
  // Lays the parts out left to right, centred across.
  void OnAfterChangeRect(HDC dc) override;
  void OnDraw(HDC dc) override;
  KitRibbonElement* HitTest(POINT point) override;
  KitRibbonElement* FindByID(UINT id) override;
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;

 protected:
  std::vector<std::unique_ptr<KitRibbonElement>> m_arButtons;
  std::shared_ptr<KitToolbarImages> m_pImages;
};

#endif  // PLATFORM_KIT_KIT_RIBBON_BUTTONS_GROUP_H_

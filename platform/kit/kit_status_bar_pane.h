// A pane of the status bar: a ribbon button that keeps room for its
// "almost large" text (so the pane does not jump as its text changes),
// aligns its text, and paints through the look's status-bar pane fill and
// border.
#ifndef PLATFORM_KIT_KIT_STATUS_BAR_PANE_H_
#define PLATFORM_KIT_KIT_STATUS_BAR_PANE_H_

#include "platform/kit/kit_ribbon_button.h"

class KitStatusBarPane : public KitRibbonButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitStatusBarPane() = default;
  // almost_large_text: the widest text the pane expects to show.
  KitStatusBarPane(UINT id, const char16_t* text, const char16_t* almost_large_text = nullptr,
                   int image = -1);

  void CopyFrom(const KitRibbonElement& other) override;
  void SetAlmostLargeText(const char16_t* text);
  const std::u16string& GetAlmostLargeText() const { return m_strAlmostLargeText; }
  // Text alignment in the pane: TA_LEFT (0), TA_CENTER (6) or TA_RIGHT (2).
  void SetTextAlign(int align) { m_nTextAlign = align; }
  int GetTextAlign() const { return m_nTextAlign; }
  // The pane's style bits, passed to the look's border operation.
  UINT m_nStyle = 0;

  void OnCalcTextSize(HDC dc) override;
  void OnDraw(HDC dc) override;

 protected:
  std::u16string m_strAlmostLargeText;
  int m_nTextAlign = 0;
};

#endif  // PLATFORM_KIT_KIT_STATUS_BAR_PANE_H_

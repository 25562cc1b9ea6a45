// The ribbon-style status bar: a bottom bar with a main (left) area of
// elements and an extended (right) area, an information text, a size box,
// and the elements' clicks, drags and menus.
//
// Layout of the kit (LayoutElements, which a program may replace through
// RecalcLayout's virtual): the size box at the right end (when the bar
// has SBARS_SIZEGRIP and its frame is not maximised), the extended
// elements from the last added to the first leftwards from it, then the
// main elements left to right from the left edge while they fit; with an
// information text set the main elements give way and the text takes the
// main area. Elements are centred across the bar, full-height ones take
// all of it.
#ifndef PLATFORM_KIT_KIT_STATUS_BAR_H_
#define PLATFORM_KIT_KIT_STATUS_BAR_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_ribbon_element.h"

// The size-grip bit of the bar's window style.
inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr UINT kKitStatusBarId = 0xE801;

class KitStatusBar : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitStatusBar();
  ~KitStatusBar() override;

  // A child of parent with style (WS_CHILD | WS_VISIBLE | CBRS_BOTTOM by
  // default; SBARS_SIZEGRIP is added when parent has a sizing border).
  virtual BOOL Create(FwWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                      UINT id = kKitStatusBarId);

  // Take ownership of element and append it to the main (left) or the
  // extended (right) area; label names it in the customisation menu.
  void AddElement(KitRibbonElement* element, const char16_t* label, BOOL visible = TRUE);
  void AddExtendedElement(KitRibbonElement* element, const char16_t* label, BOOL visible = TRUE);
  void AddSeparator();
  // The element (or part of a group) with command id; borrowed, or null.
  KitRibbonElement* FindElement(UINT id) const;
  void RemoveAll();
  int GetCount() const { return static_cast<int>(main_.size()); }
  int GetExCount() const { return static_cast<int>(extended_.size()); }
  // Borrowed; null for a bad index.
  KitRibbonElement* GetElement(int index) const;
  KitRibbonElement* GetExElement(int index) const;
  const std::u16string& GetLabel(const KitRibbonElement* element) const;
  // A new label for an element of the bar; nothing for another element.
  void SetLabel(const KitRibbonElement* element, const char16_t* label);

  // Lays the elements out (through the virtual LayoutElements) and
  // repaints.
  void RecalcLayout();
  // The bar's layout; the program replaces it with its own.
  virtual void LayoutElements();

  void SetInformation(const char16_t* text);
  const std::u16string& GetInformation() const { return m_strInfo; }
  BOOL IsInformationMode() const { return !m_strInfo.empty(); }
  RECT m_rectInfo{0, 0, 0, 0};
  // Width left free by the last layout.
  int m_cxFree = 0;
  RECT GetSizeBoxRect() const { return m_rectSizeBox; }
  // The size box's width at the current size (0 without one).
  int GetSizeBoxWidth() const;

  // Shows the kit's customisation menu (each element's label, checked
  // while visible) at screen point; a choice toggles that element. The
  // kit's right-click handler calls it.
  virtual void OnShowCustomizeMenu(POINT screen);
  // Popups the bar's elements open (a panel of elements, a menu window)
  // register here; DestroyAuxiliaryWindows destroys those still there.
  void AddAuxiliaryWindow(HWND popup);
  void DestroyAuxiliaryWindows();

  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  struct Entry {
    std::unique_ptr<KitRibbonElement> element;
    std::u16string label;
  };
  // The element under point (a group's part), or null; borrowed.
  KitRibbonElement* HitTestElement(POINT point) const;
  // The font the bar measures and draws with.
  HFONT GetBarFont() const;

  std::vector<Entry> main_;
  std::vector<Entry> extended_;
  std::u16string m_strInfo;
  RECT m_rectSizeBox{0, 0, 0, 0};
  KitRibbonElement* m_pPressed = nullptr;
  KitRibbonElement* m_pHot = nullptr;
  HFONT font_ = nullptr;
  std::vector<HWND> auxiliary_;  // WM_SETFONT's; null: the default GUI font
  KitPaintBuffer paint_buffer_;  // the paint's back buffer, kept between paints
};

#endif  // PLATFORM_KIT_KIT_STATUS_BAR_H_

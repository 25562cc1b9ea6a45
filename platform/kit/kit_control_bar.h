// The kit's control bar: an FwControlBar that remembers where it was docked
// or floating and saves that state in the registry. Docking rows, floating
// and panes build on these fields.
//
// Saved state: each bar owns one key, named by StateKeyName ("ControlBar-"
// and the bar's id in decimal, or "ControlBar-" and the caller's index
// when it passes one), under the workspace's section path. The key holds
// exactly the values named by the kKitBarValue* constants below, in that
// order; the rectangles are 16-byte REG_BINARY (left, top, right, bottom as
// 32-bit values), everything else REG_DWORD.
#ifndef PLATFORM_KIT_KIT_CONTROL_BAR_H_
#define PLATFORM_KIT_KIT_CONTROL_BAR_H_

#include <string>

#include "platform/framework/fw_control_bar.h"
#include "platform/kit/kit_accessible.h"

class KitDockBar;
class KitRegistry;

inline constexpr const char16_t* kKitBarValueId = u"ID";
inline constexpr const char16_t* kKitBarValueRectRecentFloat = u"RectRecentFloat";
inline constexpr const char16_t* kKitBarValueRectRecentDocked = u"RectRecentDocked";
inline constexpr const char16_t* kKitBarValueRecentFrameAlignment = u"RecentFrameAlignment";
inline constexpr const char16_t* kKitBarValueRecentRowIndex = u"RecentRowIndex";
inline constexpr const char16_t* kKitBarValueIsFloating = u"IsFloating";
inline constexpr const char16_t* kKitBarValueMRUWidth = u"MRUWidth";
inline constexpr const char16_t* kKitBarValuePinState = u"PinState";
inline constexpr const char16_t* kKitBarValueIsVisible = u"IsVisible";
inline constexpr const char16_t* kKitBarValueIsDefaultLayout = u"IsDefaultLayout";
inline constexpr const char16_t* kKitBarKeyPrefix = u"ControlBar-";

// The gripper, tooltips and fly-by bits the frames add to their bars.
inline constexpr DWORD kKitBarStyleGripperTipsFlyBy = 0x00400034;

// Limits applied to loaded state: sizes beyond these are not a bar's.
inline constexpr LONG kKitBarMaxExtent = 16384;
inline constexpr int kKitBarMaxRowIndex = 64;

// Accessible from creation (kit_accessible.h): a toolbar to clients.
class KitControlBar : public KitAccessible<FwControlBar> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitControlBar() = default;

  // The edges the bar may dock to (CBRS_ALIGN_* bits).
  virtual void EnableDocking(DWORD alignment) { m_dwDockAlignment = alignment & CBRS_ALIGN_ANY; }
  DWORD GetEnabledAlignment() const { return m_dwDockAlignment; }
  // Shows or hides the bar and lays the frame out again, at once or (delay)
  // at the next idle time. activate is kept for overrides.
  virtual void ShowControlBar(BOOL show, BOOL delay, BOOL activate);
  // The bar's size along (horizontal) or across a vertical edge; the base
  // answers the fixed layout.
  virtual SIZE CalcSize(BOOL vertical);
  BOOL IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0; }

  // Registry state under the workspace's section path (or under prefix
  // when it is non-empty). index -1 and id -1 name the key after the
  // bar's own id. Load answers FALSE when registry use is off or there is
  // no key; values of the wrong type or size keep their current setting,
  // and what is read is made safe (see SanitizeState).
  virtual BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1));
  virtual BOOL SaveState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1));
  // The key of the bar's state, relative to the section path.
  virtual std::u16string StateKeyName(int index, UINT id) const;
  // The full registry path of the bar's key.
  std::u16string StatePath(const char16_t* prefix, int index, UINT id) const;

  // Recent docking and floating state.
  RECT m_rectRecentFloat{0, 0, 0, 0};   // screen coordinates of the floating frame
  RECT m_rectRecentDocked{0, 0, 0, 0};  // frame client coordinates
  DWORD m_dwRecentAlignment = CBRS_ALIGN_TOP;
  int m_nRecentRowIndex = 0;
  BOOL m_bRecentFloating = FALSE;
  int m_nMRUWidth = 0;
  int m_nPinState = 0;
  BOOL m_bRecentVisible = TRUE;
  BOOL m_bIsDefaultLayout = FALSE;
  // Set once the bar has been given a place (by state or by docking).
  BOOL m_bPlaced = FALSE;
  BOOL m_bStateLoaded = FALSE;
  // The class of the floating frame the bar floats in (null: the kit's).
  const FwRuntimeClass* m_pMiniFrameRTC = nullptr;
  // The dock bar the bar is docked on (borrowed), or null.
  KitDockBar* m_pDockBar = nullptr;
  // The bar keeps a dock row of its own (the menu bar, the tabbed toolbar).
  BOOL m_bExclusiveRow = FALSE;

  void PostNcDestroy() override;

 protected:
  // A docked bar is placed by its dock bar, not on its own.
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
  // Normalises and clamps freshly loaded state: rectangles ordered and
  // bounded, the floating rectangle moved so its caption strip lies in the
  // work area of its monitor, an unknown alignment made "top", the row
  // index and widths bounded.
  virtual void SanitizeState();
  // Reads and writes the value set above through an open key.
  virtual void ReadStateValues(KitRegistry& reg);
  virtual void WriteStateValues(KitRegistry& reg);

  DWORD m_dwDockAlignment = 0;
};

#endif  // PLATFORM_KIT_KIT_CONTROL_BAR_H_

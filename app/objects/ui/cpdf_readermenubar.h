// The main frame's menu bar: the kit's menu bar with buttons of the
// program's class (CPDF_MenuButton) and its docking state kept in its own
// registry key, "MenuBar" under the profile's key (or under the prefix the
// caller gives). The key holds, in this order, "ID", "RectRecentFloat",
// "RectRecentDocked" (16-byte rectangles), "RecentFrameAlignment",
// "RecentRowIndex", "IsFloating", "MRUWidth", "PinState" and "IsVisible".
// In tabbed-toolbar mode the frame lays the bar out itself and nothing is
// read or written; running in place nothing is written.
#ifndef APP_OBJECTS_UI_CPDF_READERMENUBAR_H_
#define APP_OBJECTS_UI_CPDF_READERMENUBAR_H_

#include <string>

#include "platform/kit/kit_menu_bar.h"

inline constexpr DWORD kReaderMenuBarControlStyle = 0x2800;
inline constexpr const char16_t* kReaderMenuBarKey = u"MenuBar";

class CReader_MenuBar;

class CPDF_ReaderMenuBar : public KitMenuBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CPDF_ReaderMenuBar() = default;
  // The menu bar object that shows its items here forgets the bar.
  ~CPDF_ReaderMenuBar() override;

  // The bar window (style kKitMenuBarStyle whatever style asks) with
  // buttons of CPDF_MenuButton's class.
  BOOL Create(FwWnd* parent, DWORD style = kKitMenuBarStyle, UINT id = 0xE806) override;

  // TRUE without reading in tabbed-toolbar mode; FALSE when the kit keeps
  // off the registry or there is no key. The visibility read goes to the
  // frame's menu-bar flag.
  BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  // TRUE without writing in tabbed-toolbar mode or in place; FALSE when the
  // kit keeps off the registry or the key cannot be made.
  BOOL SaveState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  // The key's full path.
  static std::u16string StateKey(const char16_t* prefix);

  // A popup menu of the buttons, or null unless the bar has no control id
  // of its own (0 or -1) or its buttons wrap into rows: separators, pop-ups
  // with their entries (and the shortcut label when menus show shortcuts),
  // commands; menu break 0x40, grayed 2 and the button's bar-break marker
  // 0x20; item data the button's data; the last command the default item.
  HMENU ExportToMenu() const override;

  // Lays the bar and the mini frame it floats in out again at once.
  void RecalcFullLayout();
  // While RecalcFullLayout runs.
  BOOL IsInLayout() const { return in_layout_; }

  // The menu bar object whose items the bar shows (borrowed; set by
  // CReader_MenuBar::SetKitMenuBar).
  void SetMenuObject(CReader_MenuBar* menu_bar) { menu_object_ = menu_bar; }

 private:
  bool IsMultiRow() const;

  BOOL in_layout_ = FALSE;
  CReader_MenuBar* menu_object_ = nullptr;
};

#endif  // APP_OBJECTS_UI_CPDF_READERMENUBAR_H_

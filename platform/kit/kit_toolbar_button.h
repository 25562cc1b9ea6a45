// One button of a kit toolbar (or of a menu, for the menu classes built on
// it): command, image, text, style bits and the rectangle the layout gave
// it. Toolbars clone buttons through their run-time class, so a program's
// subclass is what a toolbar holds.
#ifndef PLATFORM_KIT_KIT_TOOLBAR_BUTTON_H_
#define PLATFORM_KIT_KIT_TOOLBAR_BUTTON_H_

#include <string>

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

class FwArchive;
class FwWnd;
class KitToolbarImages;

// Button style bits. The separator, check-box and indeterminate bits are
// the kit's choice; the rest are the values callers read.
struct KitButtonStyle {
  static constexpr UINT kButton = 0x00000000;
  static constexpr UINT kSeparator = 0x00000001;
  static constexpr UINT kCheckBox = 0x00000002;
  static constexpr UINT kChecked = 0x00010000;
  static constexpr UINT kPressed = 0x00020000;
  static constexpr UINT kDisabled = 0x00040000;
  static constexpr UINT kIndeterminate = 0x00080000;
  static constexpr UINT kMenuBreak = 1u << 29;
};

// A schema with this bit is versionable: a loader of the class accepts
// records of other versions of it and tells them apart by
// GetObjectSchema(); without it only the class's own version loads.
inline constexpr UINT kKitVersionableSchema = 0x80000000;

class KitToolbarButton : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitToolbarButton() = default;
  KitToolbarButton(UINT id, int image, const char16_t* text = nullptr);

  bool IsSeparator() const { return (m_nStyle & KitButtonStyle::kSeparator) != 0; }
  bool IsDisabled() const { return (m_nStyle & KitButtonStyle::kDisabled) != 0; }
  bool IsChecked() const { return (m_nStyle & KitButtonStyle::kChecked) != 0; }

  // Copies the fields a toolbar keeps when it clones the button.
  virtual void CopyFrom(const KitToolbarButton& other);
  // The size the button takes; default_size is the toolbar's button size.
  virtual SIZE OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal);
  // Paints the button in rect: the plain look's frame and its image from
  // images (may be null), centred.
  virtual void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
                      BOOL highlighted);
  // Buttons whose pressed face under the mouse is the look's pressed-button
  // background rather than its interior fill answer TRUE.
  virtual BOOL HasPressedBackground() const { return FALSE; }
  // A click: TRUE when the button handled it itself (a menu opened), so no
  // command is sent.
  virtual BOOL OnClick(FwWnd* window, BOOL delayed) { return FALSE; }
  // Buttons that hold a control (combo and edit boxes): a notification
  // of that control (code 0: its text committed); TRUE makes the toolbar
  // send the button's command. The plain button answers FALSE.
  virtual BOOL NotifyCommand(int code) {
    (void)code;
    return FALSE;
  }
  // Archive form: the class's schema (32-bit), then id, image, style and
  // visible state (32-bit each), then the text as a 32-bit count of UTF-16
  // units (at most kMaxArchivedText) and the units. A load that finds a
  // schema it cannot read, a text too long or too few bytes leaves the
  // button unchanged and marks the load failed (IsLoadFailed). Subclasses
  // write their own fields after the kit's.
  static constexpr UINT kMaxArchivedText = 4096;
  virtual UINT GetSchema() const { return kKitVersionableSchema | 1; }
  void Serialize(FwArchive& archive) override;
  // The schema the last load read (0 before any load).
  UINT GetObjectSchema() const { return loaded_schema_; }
  BOOL IsLoadFailed() const { return load_failed_; }

  // The button's control window, or null.
  virtual HWND GetHwnd() const { return nullptr; }
  // The toolbar the button now sits on (null: none); buttons with controls
  // make them here once the toolbar has its window.
  virtual void OnChangeParentWnd(FwWnd* parent) { m_pWndParent = parent; }
  // After a layout gave m_rect (empty: the button does not show).
  virtual void OnMove() {}
  // The button was hidden or shown (m_bVisible).
  virtual void OnShow(BOOL show) { (void)show; }

  UINT m_nID = 0;
  int m_iImage = -1;
  std::u16string m_strText;
  UINT m_nStyle = KitButtonStyle::kButton;
  BOOL m_bVisible = TRUE;
  RECT m_rect{0, 0, 0, 0};
  // The caller's data (the program keeps its menu item here).
  DWORD_PTR m_dwdItemData = 0;
  // Borrowed: the toolbar the button sits on.
  FwWnd* m_pWndParent = nullptr;

 protected:
  UINT loaded_schema_ = 0;
  BOOL load_failed_ = FALSE;
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_BUTTON_H_

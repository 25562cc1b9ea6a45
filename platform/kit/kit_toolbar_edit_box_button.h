// An edit box on a toolbar (the kit's combo edit as a child of the bar),
// a given width on a horizontal bar, GetEditHeight() high. Its text
// changes reach NotifyCommand as CBN_EDITCHANGE; Enter commits (code 0),
// which sends the button's command.
#ifndef PLATFORM_KIT_KIT_TOOLBAR_EDIT_BOX_BUTTON_H_
#define PLATFORM_KIT_KIT_TOOLBAR_EDIT_BOX_BUTTON_H_

#include <memory>
#include <string>

#include "platform/kit/kit_toolbar_button.h"

class KitComboEdit;

class KitToolbarEditBoxButton : public KitToolbarButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr DWORD kDefaultStyle = 0x0080;  // ES_AUTOHSCROLL
  static constexpr int kDefaultWidth = 150;

  KitToolbarEditBoxButton();
  // width 0: kDefaultWidth.
  KitToolbarEditBoxButton(UINT id, int image, DWORD style = kDefaultStyle, int width = 0);
  ~KitToolbarEditBoxButton() override;

  void CopyFrom(const KitToolbarButton& other) override;
  const std::u16string& GetContents() const { return m_strContents; }
  void SetContents(const char16_t* text);
  DWORD GetEditStyle() const { return m_dwStyle; }
  int GetWidth() const { return m_iWidth; }
  // Borrowed; null before the button sits on a toolbar window.
  KitComboEdit* GetEditBox() const { return edit_.get(); }
  HWND GetHwnd() const override;

  // Makes the edit: an owned window object with its window, or null.
  virtual KitComboEdit* CreateEdit(FwWnd* parent, const RECT& rect);

  BOOL NotifyCommand(int code) override;
  SIZE OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) override;
  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
              BOOL highlighted) override;
  BOOL OnClick(FwWnd* window, BOOL delayed) override;
  void OnChangeParentWnd(FwWnd* parent) override;
  void OnMove() override;
  void OnShow(BOOL show) override;

 protected:
  RECT EditRect() const;

  DWORD m_dwStyle = kDefaultStyle;
  int m_iWidth = kDefaultWidth;
  std::u16string m_strContents;
  std::unique_ptr<KitComboEdit> edit_;
  BOOL horizontal_ = TRUE;
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_EDIT_BOX_BUTTON_H_

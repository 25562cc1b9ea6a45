// An owner-drawn push button with an icon, a tooltip and a flat look that
// lights up while the mouse is over it (the reading-bookmark toolbar's
// delete button).
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CREADER_FLATICONBUTTON_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CREADER_FLATICONBUTTON_H_

#include <memory>

#include "platform/framework/fw_controls.h"
#include "platform/system/win_types.h"

class CReader_FlatIconButton : public FwButton {
 public:
  // Icon alignment against the caption.
  enum Align : int { kIconLeft = 0, kIconTop = 1, kIconRight = 2 };

  CReader_FlatIconButton();
  ~CReader_FlatIconButton() override;

  // Creates the button owner-drawn, whatever push style was asked.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  // Takes both icons (the second may be null: the first is then shown in
  // every state) and destroys the previous ones.
  void SetIcons(HICON hover_icon, HICON normal_icon);
  // Nothing for a null text.
  void SetTooltipText(LPCWSTR text, BOOL activate = TRUE);
  void SetBackgroundNormal(COLORREF colour, BOOL redraw);
  void SetBackgroundHover(COLORREF colour, BOOL redraw);
  void SetAlign(int align) { align_ = align; }
  void SetShowText(bool show) { show_text_ = show; }
  void SetFlat(bool flat) { flat_ = flat; }
  void SetCursorShown(HCURSOR cursor) { cursor_ = cursor; }
  bool IsHovered() const { return hover_; }
  FwToolTipCtrl* GetTooltip() const { return tooltip_.get(); }

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  // Places the icon for the caption and narrows caption_rect to what the
  // caption may take.
  void DrawIcon(HDC dc, bool has_caption, const RECT& item_rect, RECT& caption_rect, bool pressed,
                bool disabled);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;

 private:
  void OnMouseOver(POINT point);
  void ClearHover();
  void MakeTooltip();
  void DropBackgroundCache();

  bool hover_ = false;
  int align_ = kIconLeft;
  bool show_text_ = true;
  bool flat_ = true;
  bool focus_rect_ = false;
  bool border_on_hover_ = false;
  HCURSOR cursor_ = nullptr;
  std::unique_ptr<FwToolTipCtrl> tooltip_;
  HICON hover_icon_ = nullptr;
  HICON normal_icon_ = nullptr;
  int icon_width_ = 0;
  int icon_height_ = 0;
  HDC cache_dc_ = nullptr;
  HBITMAP cache_bitmap_ = nullptr;
  HGDIOBJ cache_old_bitmap_ = nullptr;
  bool cache_stale_ = true;
  bool default_button_ = false;
  COLORREF back_normal_;
  COLORREF text_normal_;
  COLORREF back_hover_;
  COLORREF text_hover_;
};

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CREADER_FLATICONBUTTON_H_

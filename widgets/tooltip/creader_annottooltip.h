// CReader_AnnotTooltip: the tooltip an annotation or a form field shows near
// the mouse, a light-yellow shadowed box with a title (a comment's author)
// and a contents text, drawn by two windowless labels in a child window of
// the page view's window. The holder makes its window on first use and
// destroys it with itself.
#ifndef WIDGETS_TOOLTIP_CREADER_ANNOTTOOLTIP_H_
#define WIDGETS_TOOLTIP_CREADER_ANNOTTOOLTIP_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class CPWL_FontResolver;
class CPWL_Label;
class CPWL_SystemHandle;

// The system handle the tooltip's font resolver works over, for the app the
// holder was made for (null: the standard fonts only). The application
// installs it; unset, every tooltip uses the standard fonts.
using Reader_TooltipSystemHandleSource = CPWL_SystemHandle* (*)(void* app);
void Reader_SetTooltipSystemHandleSource(Reader_TooltipSystemHandleSource source);

// The tooltip's window: two labels on a box with a shadow.
class CReader_AnnotTooltipWnd : public FwWnd {
 public:
  explicit CReader_AnnotTooltipWnd(void* app);
  ~CReader_AnnotTooltipWnd() override;

  // Registers the class and creates the hidden child under parent; FALSE
  // when it cannot.
  BOOL CreateTooltip(HWND parent);
  // Lays the labels out, sizes and places the window and shows it (nothing
  // when both texts are empty); 0 hides it.
  void Show(int32_t show);
  void SetPosition(int32_t x, int32_t y);
  void SetContents(const CKL_WideString& text);
  void SetTitle(const CKL_WideString& text);
  CKL_WideString GetContents() const;
  CKL_WideString GetTitle() const;

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;

 private:
  void RepaintParentUnder();

  void* app_;
  std::unique_ptr<CPWL_FontResolver> font_resolver_;
  std::unique_ptr<CPWL_Label> title_;
  std::unique_ptr<CPWL_Label> contents_;
  int32_t title_x_ = 0;
  int32_t title_left_ = 0;
  int32_t title_right_ = 0;
  int32_t title_baseline_ = 0;
  int32_t contents_x_ = 0;
  int32_t contents_top_ = 0;
  int32_t contents_right_ = 0;
  int32_t contents_baseline_ = 0;
  int32_t position_x_ = 0;
  int32_t position_y_ = 0;
  int32_t last_x_ = -1;
  int32_t last_y_ = -1;
  bool has_last_ = false;
};

class CReader_AnnotTooltip {
 public:
  // app is the caller's application, handed to the system-handle source;
  // parent is the window the tip is a child of (the page view's window).
  CReader_AnnotTooltip(void* app, HWND parent);
  virtual ~CReader_AnnotTooltip();
  CReader_AnnotTooltip(const CReader_AnnotTooltip&) = delete;
  CReader_AnnotTooltip& operator=(const CReader_AnnotTooltip&) = delete;

  // 0 hides.
  virtual void Show(int32_t show);
  // The top-left corner in the parent's client pixels.
  virtual void SetPosition(const POINT& point);
  // Trailing blanks and line breaks are dropped.
  virtual void SetContents(const CKL_WideString& text);
  // Cut to 30 characters and "..." when longer.
  virtual void SetTitle(const CKL_WideString& text);
  virtual void OnNotify() {}

  void* GetApp() const { return app_; }
  // Borrowed: the tip window, null before first use or after creation
  // failed.
  HWND GetWindow() const;
  CKL_WideString GetContents() const;
  CKL_WideString GetTitle() const;

 private:
  // The window, made on first use; null when it cannot be made.
  CReader_AnnotTooltipWnd* EnsureWindow();

  HWND parent_;
  std::unique_ptr<CReader_AnnotTooltipWnd> window_;
  void* app_;
};

// Owned by the caller, who ends it with Reader_DestroyAnnotTooltip; null
// when out of memory.
CReader_AnnotTooltip* Reader_CreateAnnotTooltip(void* app, HWND parent);
// Destroys the window (when it still is one) and the holder; null is fine.
void Reader_DestroyAnnotTooltip(CReader_AnnotTooltip* tooltip);

#endif  // WIDGETS_TOOLTIP_CREADER_ANNOTTOOLTIP_H_

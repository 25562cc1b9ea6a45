// CReader_AnnotTooltip: the tooltip window an annotation or a form field
// shows near the mouse: a tracking tooltip placed exactly at a point, made
// on first use and destroyed with its holder.
#ifndef WIDGETS_TOOLTIP_CREADER_ANNOTTOOLTIP_H_
#define WIDGETS_TOOLTIP_CREADER_ANNOTTOOLTIP_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

struct POINT;

class CReader_AnnotTooltip {
 public:
  // app is the caller's application, kept for the caller and never
  // called; owner is the window the tip belongs to.
  CReader_AnnotTooltip(void* app, HWND owner);
  ~CReader_AnnotTooltip();
  CReader_AnnotTooltip(const CReader_AnnotTooltip&) = delete;
  CReader_AnnotTooltip& operator=(const CReader_AnnotTooltip&) = delete;

  void Show(bool show);
  // Screen coordinates of the tip's top-left corner.
  void MoveTo(const POINT& point);
  void SetText(const CKL_WideString& text);
  // The title shown above the text (the author of a comment).
  void SetTitle(const CKL_WideString& title);

  void* GetApp() const { return app_; }
  // The tip window, null before first use.
  HWND GetWindow() const { return window_; }
  const CKL_WideString& GetText() const { return text_; }
  const CKL_WideString& GetTitle() const { return title_; }

 private:
  // Makes the window and its one tracking tool; false when it cannot.
  bool EnsureWindow();
  void SendTitle();

  void* app_;
  HWND owner_;
  HWND window_ = nullptr;
  CKL_WideString text_;
  CKL_WideString title_;
};

// Owned by the caller, who ends it with Reader_DestroyAnnotTooltip.
CReader_AnnotTooltip* Reader_CreateAnnotTooltip(void* app, HWND owner);
// Destroys the window (when it still is one) and the holder; null is fine.
void Reader_DestroyAnnotTooltip(CReader_AnnotTooltip* tooltip);

#endif  // WIDGETS_TOOLTIP_CREADER_ANNOTTOOLTIP_H_

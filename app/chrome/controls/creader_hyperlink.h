// A static-text control that looks and acts like a web link: link,
// visited and hover colours, an underlined font, a tooltip with its target,
// and on a click the target opened through the shell, or in mail mode a new
// mail to it. Dialogs attach it to a static control of their template by
// subclassing. UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_HYPERLINK_H_
#define APP_CHROME_CONTROLS_CREADER_HYPERLINK_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_gdi.h"

class CReader_HyperLink : public FwStatic {
 public:
  CReader_HyperLink();
  ~CReader_HyperLink() override;
  CReader_HyperLink(const CReader_HyperLink&) = delete;
  CReader_HyperLink& operator=(const CReader_HyperLink&) = delete;

  // The target and the mail flag; with a window, the size and the
  // tooltip follow the target.
  virtual void SetURL(const CKL_WideString& url, int32_t mail = 0);
  virtual CKL_WideString GetURL() const;
  // hover -1: the system highlight colour at the time of the call.
  virtual void SetColours(COLORREF link, COLORREF visited, COLORREF hover = 0xFFFFFFFF);
  virtual COLORREF GetLinkColour() const;
  virtual COLORREF GetVisitedColour() const;
  virtual COLORREF GetHoverColour() const;
  virtual void SetVisited(int32_t visited = 1);
  virtual int32_t GetVisited() const;
  // The control owns the cursor from here on; null loads the default one.
  virtual void SetLinkCursor(HCURSOR cursor);
  virtual HCURSOR GetLinkCursor() const;
  virtual void SetUnderline(int32_t underline = 1);
  virtual int32_t GetUnderline() const;
  virtual void SetAutoSize(int32_t auto_size = 1);
  virtual int32_t GetAutoSize() const;
  // Shows why opening failed, for a shell error code.
  virtual void ReportError(int error);
  // Fits the window to its text, keeping the edge its alignment names.
  virtual void PositionWindow();
  // The hand cursor of the help program, which this system lacks: the
  // control then keeps the system's cursor.
  virtual void SetDefaultCursor();

  BOOL PreTranslateMessage(MSG* msg) override;

  // "Unable to open hyperlink:\n\n" and the reason for a shell error code.
  static CKL_WideString ErrorText(int error);

 protected:
  void PreSubclassWindow() override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
  void OnMouseMove(UINT flags, POINT point) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnClicked();
  void SendMail();
  void ApplyFont();
  void Redraw();

  COLORREF link_colour_;
  COLORREF visited_colour_;
  COLORREF hover_colour_;
  int32_t over_link_ = 0;
  int32_t visited_ = 0;
  int32_t underline_ = 1;
  int32_t adjust_to_fit_ = 1;
  CKL_WideString target_;
  FwFont link_font_;
  int32_t mail_ = 0;
  HCURSOR cursor_ = nullptr;
  FwToolTipCtrl tooltip_;
};

#endif  // APP_CHROME_CONTROLS_CREADER_HYPERLINK_H_

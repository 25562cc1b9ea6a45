// The small windows the main frame makes beside its bars: the task pane
// (declared with the docking panes), the hidden HTML view and the
// advertisement window of the MDI client.
#ifndef APP_CHROME_CREADER_FRAMEWINDOWS_H_
#define APP_CHROME_CREADER_FRAMEWINDOWS_H_

#include "app/chrome/bars/creadmodebutton.h"
#include "app/chrome/docking/ctaskpane.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_docking_pane.h"

inline constexpr UINT kHtmlViewId = 10000;
inline constexpr UINT kAdvertisementId = 900;
inline constexpr DWORD kAdvertisementStyle = 0x5000030E;

// The main frame's hidden HTML view: a child window 10 x 10 at the origin,
// id 10000, never shown or sized. The frame keeps it as a member, creates
// its window at the end of its own creation and destroys it with itself.
// The layer has no web step yet, so the window holds no browser control:
// a navigation (the bookstore's web sign-in) loads and sends nothing. It
// keeps only how many were asked and the last address with the value of
// its "password" parameter masked, so the address never holds a secret
// after the call. Made through its run-time class like the framework's
// views.
class CTVHtmlView : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The hidden child of frame; FALSE without a frame window.
  BOOL CreateIn(FwWnd* frame);

  // Starts loading address and returns at once (see above: nothing is
  // loaded yet).
  void Navigate(const CKL_WideString& address);
  int GetNavigateCount() const { return navigations_; }
  // The last address asked, its "password" value as "******".
  const CKL_WideString& GetLastAddress() const { return last_address_; }
  // The address with the values of its "password" parameters masked.
  static CKL_WideString MaskPassword(const CKL_WideString& address);

 protected:
  // No data exchange.
  void DoDataExchange(FwDataExchange* dx) override;
  // Does nothing: the frame owns the object, so the view must not delete
  // itself when its window goes.
  void PostNcDestroy() override;

 private:
  int navigations_ = 0;
  CKL_WideString last_address_;
};

// The advertisement window of the MDI client, empty and painting nothing.
class CReader_AdvertisementWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  BOOL CreateIn(HWND mdi_client);
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
};

#endif  // APP_CHROME_CREADER_FRAMEWINDOWS_H_

// The small windows the main frame makes beside its bars: the task pane
// (not available, so its creation fails), the read mode button, the hidden
// HTML view and the advertisement window of the MDI client.
#ifndef APP_CHROME_CREADER_FRAMEWINDOWS_H_
#define APP_CHROME_CREADER_FRAMEWINDOWS_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_docking_pane.h"

inline constexpr UINT kReadModeCommand = 33265;
inline constexpr UINT kReadModeTooltipString = 63589;
inline constexpr int kReadModeImage = 1123;
inline constexpr int kReadModeAlternateImage = 1116;
inline constexpr UINT kHtmlViewId = 10000;
inline constexpr UINT kAdvertisementId = 900;
inline constexpr DWORD kAdvertisementStyle = 0x5000030E;

// The search task pane. It has no pages to show here, so it is never made
// and the frame goes on without it.
class CTaskPane : public KitDockingPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  BOOL Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper, UINT id,
              DWORD style = kKitPaneDefaultStyle, DWORD tabbed_style = kKitPaneDefaultTabbedStyle,
              DWORD bar_style = kKitBarAllStyles) override;
};

// The button on the top dock area that enters and leaves read mode.
class CReadModeButton : public KitButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // A hidden child of parent with control id id (its command), an empty
  // text and tooltip, sized to its normal image and a 1-pixel edge; both
  // image ids are kept. The picture package is not built yet, so no image
  // is loaded and the button starts 2 x 2 until the frame places it.
  BOOL CreateButton(FwWnd* parent, UINT id, const CKL_WideString& tooltip, int normal_image_id,
                    int alternate_image_id);
  // Shows another picture; 0 for -1, and 0 while pictures cannot be
  // loaded.
  BOOL SetImageById(int image_id);
  int GetNormalImageId() const { return normal_image_id_; }
  int GetAlternateImageId() const { return alternate_image_id_; }

 private:
  int normal_image_id_ = -1;
  int alternate_image_id_ = -1;
};

// The hidden child the web view will live in: 10 x 10 at the origin,
// id 10000, never shown.
class CTVHtmlView : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  BOOL CreateIn(FwWnd* frame);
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

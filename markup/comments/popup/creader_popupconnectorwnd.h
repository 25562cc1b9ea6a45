// CReader_PopupConnectorWnd: the wedge that joins a comment's anchor on the
// page to its popup window while the popup is shown. A disabled child of the
// page view's window beside the popup; it takes no input of its own and
// posts every mouse message it still receives to its parent, so the page
// view behaves as if it were not there.
#ifndef MARKUP_COMMENTS_POPUP_CREADER_POPUPCONNECTORWND_H_
#define MARKUP_COMMENTS_POPUP_CREADER_POPUPCONNECTORWND_H_

#include <cstdint>

#include "platform/framework/fw_wnd.h"

struct CPWL_Color;

class CReader_PopupConnectorWnd : public FwWnd {
 public:
  CReader_PopupConnectorWnd() = default;
  ~CReader_PopupConnectorWnd() override = default;

  // The hidden, disabled child of parent with an empty rectangle; FALSE
  // when it cannot be made.
  BOOL CreateConnector(HWND parent);
  // All in the parent's client pixels: the annotation's anchor, the popup
  // window's rectangle and the rectangle the wedge points at. An anchor
  // inside the popup hides the wedge until a placement outside it.
  void Place(const POINT& anchor, const RECT& popup, const RECT& reference);
  // Shown only after a placement that made a wedge.
  void Show(int32_t show);
  // 0x00BBGGRR.
  void SetColor(COLORREF color);
  // Gray and CMYK converted; transparent gives black.
  void SetColorFromPWL(const CPWL_Color& color);
  int32_t IsVisible() const;

  int32_t IsPlaced() const { return placed_; }
  POINT GetAnchor() const { return anchor_; }
  // The two points on the popup's edge, in the parent's client pixels.
  POINT GetFirstBase() const { return first_base_; }
  POINT GetSecondBase() const { return second_base_; }
  COLORREF GetColor() const { return color_; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;

 private:
  void PostToParent(UINT message, UINT flags, POINT point);
  void InvalidateWedge();

  int32_t placed_ = 0;
  POINT anchor_{};
  POINT first_base_{};
  POINT second_base_{};
  COLORREF color_ = 0;
};

#endif  // MARKUP_COMMENTS_POPUP_CREADER_POPUPCONNECTORWND_H_

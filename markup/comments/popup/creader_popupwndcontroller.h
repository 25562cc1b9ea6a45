// CReader_PopupWndControllerImp: the comments module's popup window
// controller, one per markup annotation and page view. It makes the popup
// window on the first call (and its Win32 window again after it was
// destroyed) and does nothing, or answers 0, empty or null, when that fails.
#ifndef MARKUP_COMMENTS_POPUP_CREADER_POPUPWNDCONTROLLER_H_
#define MARKUP_COMMENTS_POPUP_CREADER_POPUPWNDCONTROLLER_H_

#include <memory>

#include "markup/base/comments/creader_popupwndcontroller.h"

class CPWL_FontResolver;
class CPWL_NoteNotify;
class CReader_PageView;
class CReader_PopupWnd;

class CReader_PopupWndControllerImp final : public CReader_PopupWndController {
 public:
  // All borrowed for the controller's life; notify may be null.
  CReader_PopupWndControllerImp(CReader_PageView* page_view, CPWL_FontResolver* font_resolver,
                                CPWL_NoteNotify* notify);
  // Destroys the window when it still is one.
  ~CReader_PopupWndControllerImp() override;

  int32_t Move(const KL_RECT& rect) override;
  void SetNoCopy(int32_t no_copy) override;
  void SetReadOnly(int32_t read_only) override;
  void SetNotifyEnabled(int32_t enabled) override;
  void SetDimWhenInactive(int32_t dim) override;
  void Show(int32_t show) override;
  void SetAnchor(const POINT& point) override;
  CPWL_NoteItemAccess* GetFocusedItem() override;
  void MoveTo(const KL_RECT& rect) override;
  void ShowConnector(int32_t show) override;
  void SetIconKind(int32_t kind) override;
  void RepaintParentArea() override;
  void FocusItem(CPWL_NoteItemAccess* item) override;
  void BringToTop() override;
  void RetranslateTexts() override;
  void EndEdit() override;
  int32_t IsVisible() override;
  int32_t IsWindow() override;
  CPWL_NoteItemAccess* GetOwnItem() override;
  int32_t Query() override { return 0; }
  void GetRect(KL_RECT* out) override;
  void GetAnchor(POINT* out) override;
  HWND GetHwnd() override;
  void Replace() override;
  void RepaintCaptionArea() override;

  CReader_PageView* GetPageView() const { return page_view_; }
  CPWL_NoteNotify* GetNotify() const { return notify_; }
  // Borrowed: the window object as it is, made by nothing; may be null.
  CReader_PopupWnd* GetWindowObject() const { return window_.get(); }
  // Borrowed: the window with its Win32 window, made when needed; null
  // when it cannot be made.
  CReader_PopupWnd* ObtainWindow();

 private:
  CReader_PageView* page_view_;
  CPWL_NoteNotify* notify_;
  std::unique_ptr<CReader_PopupWnd> window_;
  CPWL_FontResolver* font_resolver_;
};

#endif  // MARKUP_COMMENTS_POPUP_CREADER_POPUPWNDCONTROLLER_H_

// CReader_PageTipWnd: the small popup beside the vertical scroll bar that
// names the page the thumb points at while the pages stay put (single-page
// and facing modes). It shows the page number over the face colour.
#ifndef APP_CORE_VIEW_CREADER_PAGETIPWND_H_
#define APP_CORE_VIEW_CREADER_PAGETIPWND_H_

#include <cstdint>

#include "platform/framework/fw_wnd.h"

class CReader_PageTipWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  static constexpr int kWidth = 143;
  static constexpr int kHeight = 215;

  CReader_PageTipWnd() = default;
  ~CReader_PageTipWnd() override;

  // A hidden popup owned by `owner`; FALSE when the window cannot be made.
  BOOL CreateTip(FwWnd* owner);
  // Shows the tip at a rectangle of the owner's client area.
  void ShowAt(const RECT& client_rect);
  void Hide();
  // 0-based; the tip shows the 1-based number.
  void SetPage(int32_t page_index);
  int32_t GetPage() const { return page_index_; }
  bool IsShown() const;

 protected:
  void OnPaint() override;

 private:
  FwWnd* owner_ = nullptr;
  int32_t page_index_ = -1;
};

#endif  // APP_CORE_VIEW_CREADER_PAGETIPWND_H_

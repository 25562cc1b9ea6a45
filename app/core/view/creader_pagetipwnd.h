// CReader_PageTipWnd: the small popup that the page window shows beside the
// vertical scroll bar while its thumb is dragged in the single-page and
// facing modes, naming the page the pages will move to on release.
#ifndef APP_CORE_VIEW_CREADER_PAGETIPWND_H_
#define APP_CORE_VIEW_CREADER_PAGETIPWND_H_

#include <cstdint>

#include "platform/framework/fw_wnd.h"

class CReader_Document;

class CReader_PageTipWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int kWidth = 143;
  static constexpr int kHeight = 215;

  CReader_PageTipWnd() = default;
  ~CReader_PageTipWnd() override = default;

  // The hidden popup, owned by `owner`'s window, for the pages of
  // `document` (borrowed: both outlive the tip). FALSE when the window
  // cannot be made.
  BOOL CreateTip(FwWnd* owner, CReader_Document* document);
  // Moves the tip to the screen rectangle; the size stays the tip's own.
  void SetTipRect(const RECT& screen);
  void ShowTip(BOOL show);
  // The 0-based page shown; repaints when it changes.
  void SetPageIndex(int32_t index);
  int32_t GetPageIndex() const { return page_index_; }
  CReader_Document* GetDocument() const { return document_; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  CReader_Document* document_ = nullptr;
  int32_t page_index_ = 0;
};

#endif  // APP_CORE_VIEW_CREADER_PAGETIPWND_H_

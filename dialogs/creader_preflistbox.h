// The page list of the Preferences dialog: owner-drawn rows of 22 pixels on
// white, the selected row light blue while the list has the focus and light
// grey otherwise. Left and Right do nothing.
#ifndef DIALOGS_CREADER_PREFLISTBOX_H_
#define DIALOGS_CREADER_PREFLISTBOX_H_

#include "platform/framework/fw_controls.h"

class CReader_PrefListBox : public FwListBox {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int kRowHeight = 22;
  static constexpr COLORREF kFocusedSelection = RGB(187, 215, 255);
  static constexpr COLORREF kUnfocusedSelection = RGB(240, 240, 240);

  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
  bool HasFocus() const { return focused_; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool focused_ = false;
};

#endif  // DIALOGS_CREADER_PREFLISTBOX_H_

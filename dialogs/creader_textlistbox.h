// A flat owner-drawn list of text rows (22 pixels, white, a light-blue
// selection), attached to an LBS_OWNERDRAWFIXED | LBS_HASSTRINGS list box of
// a template.
#ifndef DIALOGS_CREADER_TEXTLISTBOX_H_
#define DIALOGS_CREADER_TEXTLISTBOX_H_

#include "platform/framework/fw_controls.h"

class CReader_TextListBox : public FwListBox {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int kRowHeight = 22;

  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  // The hollow brush: the list's own background erase stays under its
  // rows and below them.
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

#endif  // DIALOGS_CREADER_TEXTLISTBOX_H_

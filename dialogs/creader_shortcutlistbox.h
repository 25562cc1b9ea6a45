// The keyboard page's command list: owner-drawn rows of 22 pixels with an
// icon strip, the command text and, right-aligned in blue, its shortcut.
// Each row's item data is a CReader_ShortcutCommand (borrowed from the
// page).
#ifndef DIALOGS_CREADER_SHORTCUTLISTBOX_H_
#define DIALOGS_CREADER_SHORTCUTLISTBOX_H_

#include "platform/framework/fw_controls.h"

struct CReader_ShortcutCommand;

class CReader_ShortcutListBox : public FwListBox {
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

 private:
  // Only while a row is painted.
  CReader_ShortcutCommand* row_command_ = nullptr;
  bool row_has_shortcut_ = false;
};

#endif  // DIALOGS_CREADER_SHORTCUTLISTBOX_H_

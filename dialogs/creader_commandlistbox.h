// The favourite-toolbar page's lists: owner-drawn rows of 25 pixels with an
// icon strip, each row's item data a CReader_FavoriteCommand (borrowed from
// the page). The row last painted selected names the selected command.
#ifndef DIALOGS_CREADER_COMMANDLISTBOX_H_
#define DIALOGS_CREADER_COMMANDLISTBOX_H_

#include "platform/framework/fw_controls.h"

struct CReader_FavoriteCommand;

class CReader_CommandListBox : public FwListBox {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int kRowHeight = 25;

  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  // The hollow brush: the list's own background erase stays under its
  // rows and below them.
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
  // Borrowed: the command of the row last painted selected; null until a
  // row has been.
  CReader_FavoriteCommand* GetSelectedCommand() const { return selected_; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CReader_FavoriteCommand* selected_ = nullptr;
};

#endif  // DIALOGS_CREADER_COMMANDLISTBOX_H_

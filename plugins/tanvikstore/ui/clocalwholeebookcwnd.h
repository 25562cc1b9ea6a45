// The "本地电子书" entry of the shelf's navigation column: the caption, a
// badge counting every local book, and the import button "导入". A click
// selects all local books (5013/4019 to the owner); the button's click
// goes to the owner as WM_COMMAND 4020.
#ifndef PLUGINS_TANVIKSTORE_UI_CLOCALWHOLEEBOOKCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CLOCALWHOLEEBOOKCWND_H_

#include <string>

#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

// The count of a badge, "%d" centred on the point in the 11-pixel face.
void Store_DrawBadgeCount(HDC dc, int count, POINT centre, COLORREF colour);

class CLocalWholeEbookCWnd : public CStoreWnd {
 public:
  static constexpr UINT kId = 4019;
  static constexpr UINT kImportButton = 4020;

  void SetOwner(HWND owner) { owner_ = owner; }
  void SetBookCount(int count);
  int BookCount() const { return count_; }
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  COLORREF TextColour() const { return text_colour_; }
  CTouchButton& ImportButton() { return import_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  HWND owner_ = nullptr;
  std::u16string caption_ = store_text::kAllLocalBooks;
  int count_ = 0;
  bool selected_ = false;
  COLORREF text_colour_ = RGB(0x66, 0x66, 0x66);
  CTouchButton import_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLOCALWHOLEEBOOKCWND_H_

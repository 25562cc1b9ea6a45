// Dialog 1201: the drop-down list of the proxy settings' type button, a
// popup in the store dialogs' look, 114 pixels wide and 24 a row. It takes
// the mouse, lights the row under it, chooses on a release over a row and
// closes (answer 8) on a click outside, on losing the focus and on
// Control, Alt and Escape. UI thread only.
#ifndef BOOKSTORE_CREADER_PROXYTYPELIST_H_
#define BOOKSTORE_CREADER_PROXYTYPELIST_H_

#include "app/chrome/controls/creader_storedialog.h"

class CReader_ProxyTypeButton;

class CReader_ProxyTypeList : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1201;
  static constexpr int kWidth = 114;
  static constexpr int kRowHeight = 24;
  static constexpr int kClosed = 8;
  static constexpr int kInsideNoRow = 10000;
  static constexpr int kOverOwner = 10001;

  // owner and font borrowed.
  CReader_ProxyTypeList(CReader_ProxyTypeButton* owner, HFONT font, FwWnd* parent = nullptr);

  void SetPosition(POINT screen) { position_ = screen; }
  BOOL OnInitDialog() override;
  // The row under a client point, kInsideNoRow, kOverOwner or -1.
  int HitTest(POINT client) const;
  static RECT RowRect(int row, int width);
  // The hot row's picture rectangle.
  static RECT HighlightRect(int row, int width);
  int GetHot() const { return hot_; }

 protected:
  void DrawImages(HDC dc, CReaderStyle& style, const RECT& client) override;
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnCancel() override;
  void OnOK() override {}

 private:
  CReader_ProxyTypeButton* owner_;
  HFONT font_;
  POINT position_{0, 0};
  int hot_ = -1;
};

#endif  // BOOKSTORE_CREADER_PROXYTYPELIST_H_

// Dialog 1186: the popup of the caption bar's settings button, a small
// menu drawn in the store dialogs' look with five entries: update check,
// feedback, network settings, help and about. It behaves as a menu: it
// takes the mouse, lights the entry under it, acts on a release over an
// entry and closes (answer 8) on a click outside, on losing the focus and
// on Control, Alt and Escape. UI thread only.
#ifndef BOOKSTORE_CREADER_STORESETTINGSMENU_H_
#define BOOKSTORE_CREADER_STORESETTINGSMENU_H_

#include <functional>

#include "app/chrome/controls/creader_storedialog.h"

class CReader_StoreSettingsMenu : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1186;
  static constexpr int kWidth = 118;
  static constexpr int kHeight = 183;
  static constexpr int kClosed = 8;
  // Hit codes: outside, inside on no entry, then the entries.
  enum Hit {
    kOutside = 0,
    kNoEntry = 1,
    kUpdate = 2,
    kFeedback = 3,
    kHelp = 4,
    kAbout = 5,
    kNetwork = 6
  };

  explicit CReader_StoreSettingsMenu(FwWnd* parent = nullptr);

  // The top-left corner in screen coordinates, set before showing.
  void SetPosition(POINT screen) { position_ = screen; }
  BOOL OnInitDialog() override;

  static int HitTest(POINT client);
  // The entry's rectangle for a hit code 2-6.
  static RECT EntryRect(int hit);
  int GetHot() const { return hot_; }

  // What an entry opens; tests replace it (null: the entry's own target).
  static void SetOpenerForTests(std::function<void(int hit)> opener);

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_SetDlg_bg.png"; }
  void DrawImages(HDC dc, CReaderStyle& style, const RECT& client) override;
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnCancel() override;
  void OnOK() override {}

 private:
  void Open(int hit);

  POINT position_{0, 0};
  int hot_ = 0;  // hit code of the lit entry, 0 none
  HFONT font_ = nullptr;
};

#endif  // BOOKSTORE_CREADER_STORESETTINGSMENU_H_

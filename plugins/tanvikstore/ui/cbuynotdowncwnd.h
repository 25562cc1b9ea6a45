// One bought book on the bought-not-downloaded page: its cover cut with
// the title along the bottom, the button "下载到书架" below, and, while the
// book downloads or is paused, a veil with a progress bar, the percentage
// and a control that pauses or resumes it. Its looks come from the book's
// files in the purchased folder and from what the page forwards; it only
// asks its page (5009 (5033, N) to download, 5009 (1029, N) to pause).
#ifndef PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNCWND_H_

#include <memory>
#include <string>

#include "plugins/tanvikstore/net/store_purchased.h"
#include "plugins/tanvikstore/ui/cdlgtooltipctrl.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

class CStorePicture;

inline constexpr UINT kBuyItemDownloadId = 5033;  // the button, and its 5009 code
inline constexpr WPARAM kCodePauseBook = 1029;

class CBuyNotDownCWnd : public CStoreWnd {
 public:
  CBuyNotDownCWnd();
  ~CBuyNotDownCWnd() override;

  void SetOwner(HWND owner) { owner_ = owner; }
  void SetPosition(int position) { position_ = position; }
  int GetPosition() const { return position_; }
  CBuyBookInfo GetBook() const { return book_; }

  void SetBook(const CBuyBookInfo& book);
  // The looks the book's files give, repairing leftovers: a ".tvf" with
  // neither progress file nor marker, and a marker without its ".tvf", are
  // deleted so the book can be downloaded afresh.
  void RefreshFromFiles();
  // The paused look with the percentage of the progress file, when there
  // is one and the book is not complete.
  void ShowSavedProgress();
  void UpdateState();
  void SetProgress(int percent);
  void SetQueued(bool queued);
  void SetRunning(bool running);
  void LoadCoverIfReady();

  // For tests and the page.
  bool ProgressShown() const { return progress_shown_; }
  bool OverlayShown() const { return overlay_shown_; }
  bool Running() const { return running_; }
  const std::u16string& ProgressText() const { return progress_text_; }
  int Percent() const { return percent_; }
  const RECT& OverlayRect() const { return overlay_rect_; }
  CTouchButton& Button() { return button_; }
  CStorePicture* Overlay() const { return overlay_; }
  bool HasCover() const { return cover_ != nullptr; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;

 private:
  void SetFace(int number, bool enabled);
  void DoneLook(const char16_t* caption);
  void PercentText();
  void TogglePause();
  void Repaint();
  bool Exists(const char16_t* suffix) const;

  CDlgToolTipCtrl tooltip_;
  CStorePicture* face_ = nullptr;     // borrowed from the picture cache
  CStorePicture* overlay_ = nullptr;  // borrowed
  std::unique_ptr<CStorePicture> cover_;
  CTouchButton button_;
  RECT overlay_rect_{0, 0, 0, 0};
  bool overlay_shown_ = false;
  bool overlay_pressed_ = false;
  HWND owner_ = nullptr;
  CBuyBookInfo book_;
  bool progress_shown_ = false;
  bool running_ = false;
  std::u16string progress_text_;
  int percent_ = 0;
  int position_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNCWND_H_

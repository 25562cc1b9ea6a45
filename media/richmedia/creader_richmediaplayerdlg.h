// CReader_RichMediaPlayerDlg: the window of a rich media player that is not
// embedded in the page, either beside the annotation (windowed) or over
// the whole desktop (full screen). Closing it closes every rich media
// player; Enter does nothing. Once made, the dialog owns itself: it goes
// (with its player) when its window is destroyed, and tells its view
// handler so.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAPLAYERDLG_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAPLAYERDLG_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_RichMediaAnnot;
class CReader_RichMediaViewHandler;
class CShockwaveFlash;

class CReader_RichMediaPlayerDlg final : public FwDialog {
 public:
  enum : int32_t { kModeUnset = -1, kModeWindowed = 1, kModeFullScreen = 2 };

  // Borrowed: the application, the view handler that keeps the player's
  // entry (it outlives the dialog's window) and the annotation played.
  CReader_RichMediaPlayerDlg(CReader_App* app, CReader_RichMediaViewHandler* owner,
                             CReader_RichMediaAnnot* annot);
  ~CReader_RichMediaPlayerDlg() override;

  // The placement (screen coordinates; a side of 0 keeps the template's
  // size), the movie and its variables.
  void SetUp(const RECT& rect, const CKL_WideString& movie, const CKL_WideString& flash_vars,
             int32_t mode);
  // Makes the modeless window with its player; the caller shows it. On
  // FALSE nothing is left and the caller still owns the object.
  BOOL CreatePlayer();
  // Borrowed: the player, null before OnInitDialog.
  CShockwaveFlash* GetFlash() const { return flash_.get(); }
  int32_t GetMode() const { return mode_; }

 protected:
  BOOL OnInitDialog() override;
  // Enter does not close the player.
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;
  void OnMove(int x, int y) override;
  void OnSize(UINT type, int cx, int cy) override;
  void PostNcDestroy() override;

 private:
  // The player's popup over the client area, in screen coordinates.
  RECT PlayerRect() const;
  void ClosePlayers();

  CReader_App* app_;
  CReader_RichMediaViewHandler* owner_;
  CReader_RichMediaAnnot* annot_;
  std::vector<uint8_t> template_;
  RECT rect_{};
  CKL_WideString movie_;
  CKL_WideString flash_vars_;
  int32_t mode_ = kModeUnset;
  std::unique_ptr<CShockwaveFlash> flash_;
  bool owns_itself_ = false;
};

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAPLAYERDLG_H_

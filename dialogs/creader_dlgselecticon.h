// "Select Icon": an image file for a button icon, with a sample of it.
#ifndef DIALOGS_CREADER_DLGSELECTICON_H_
#define DIALOGS_CREADER_DLGSELECTICON_H_

#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndSelectIconDialog = 30000;
inline constexpr int kGlobalWndIconPath = 30025;
inline constexpr int kGlobalWndIconBrowse = 30026;
inline constexpr int kGlobalWndIconSample = 30024;
inline constexpr uint32_t kGlobalWndImageFilter = 30031;

class CReader_DlgSelectIcon final : public CReader_GlobalWndDialog {
 public:
  CReader_DlgSelectIcon(CReader_App* app, FwWnd* parent);

  // After IDOK: the chosen image file.
  const CKL_WideString& GetPath() const { return path_; }

  // Where a picture of width x height goes in box: reduced to fit keeping
  // its aspect ratio, never enlarged, centred.
  static RECT FitPicture(const RECT& box, int32_t width, int32_t height);

 protected:
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 private:
  void Browse();

  CKL_WideString path_;
};

#endif  // DIALOGS_CREADER_DLGSELECTICON_H_

// The about box: a borderless picture with the product's title and logo,
// the version line, the notice line and the scrolling credits. Any key or
// button release closes it. Installations replace its pictures and the
// credits through the deployment switches of "Preferences"/"AboutDlg".
#ifndef SHELL_STARTUP_CREADER_ABOUTDLG_H_
#define SHELL_STARTUP_CREADER_ABOUTDLG_H_

#include <memory>

#include "app/chrome/controls/cklcreditstatic.h"
#include "app/chrome/controls/creader_transparentstatic.h"
#include "platform/framework/fw_dialog.h"
#include "platform/framework/fw_gdi.h"

class CReader_ProfStore;
class IReader_ImagePackage;

inline constexpr UINT kReaderAboutDialog = 100;

class CReader_AboutDlg : public FwDialog {
 public:
  // The deployment switches and the resource package with the box's
  // pictures are borrowed; either may be null (the translated texts and
  // no built-in pictures then).
  explicit CReader_AboutDlg(FwWnd* parent, CReader_ProfStore* switches = nullptr,
                            IReader_ImagePackage* package = nullptr);
  ~CReader_AboutDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // For checks: the composed background.
  HBITMAP GetBackground() const { return static_cast<HBITMAP>(background_.GetSafeHandle()); }

 protected:
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;

 private:
  // An "AboutDlg" switch; empty when missing.
  CKL_WideString Switch(const char* attribute) const;
  void ComposeBackground();

  CReader_ProfStore* switches_;
  IReader_ImagePackage* package_;
  FwFont normal_font_;
  FwFont bold_font_;
  CKLCreditStatic credits_;
  CReader_TransparentStatic labels_[6];
  FwBitmap background_;
  FwBrush background_brush_;
};

#endif  // SHELL_STARTUP_CREADER_ABOUTDLG_H_

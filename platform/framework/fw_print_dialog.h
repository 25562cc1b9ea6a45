// The framework's print dialog over PrintDlgW: the print form or the setup
// form, run under the framework's modal rules, with readers of the choice.
//
// The DEVMODE and DEVNAMES blocks belong to whoever handed them in or takes
// them after DoModal (the application adopts them through DoPrintDialog);
// the dialog object frees neither.
#ifndef PLATFORM_FRAMEWORK_FW_PRINT_DIALOG_H_
#define PLATFORM_FRAMEWORK_FW_PRINT_DIALOG_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/print/print_dialog_api.h"

class FwPrintDialog : public FwCommonDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // setup_only adds PD_PRINTSETUP. The owner is the parent's safe owner,
  // else the main window's.
  explicit FwPrintDialog(BOOL setup_only,
                         DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                       PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                         FwWnd* parent = nullptr);
  // Unlocks the DEVMODE GetDevMode locked.
  ~FwPrintDialog() override;

  PRINTDLGW m_pd{};

  // IDOK or IDCANCEL (CommDlgExtendedError tells a failure from a cancel).
  INT_PTR DoModal() override;
  // The default printer's blocks without a dialog (PD_RETURNDEFAULT; the
  // record's blocks must be null). FALSE when there is no default.
  BOOL GetDefaults();

  // The chosen settings, locked until the dialog object goes; null when
  // there are none. Borrowed.
  DEVMODEW* GetDevMode() const;
  CKL_WideString GetDriverName() const;
  CKL_WideString GetDeviceName() const;
  CKL_WideString GetPortName() const;
  // The DC PD_RETURNDC made; the caller owns it.
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // A DC of the chosen printer and settings into m_pd.hDC (the caller owns
  // it); null when nothing is chosen.
  HDC CreatePrinterDC();

  // Copies from the DEVMODE with PD_USEDEVMODECOPIESANDCOLLATE, else nCopies.
  int GetCopies() const;
  BOOL PrintCollate() const;
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
  int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
  int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

 private:
  // The name at one of the DEVNAMES offsets (0 driver, 1 device, 2 port).
  CKL_WideString DevName(int which) const;
  mutable HGLOBAL locked_ = nullptr;
};

#endif  // PLATFORM_FRAMEWORK_FW_PRINT_DIALOG_H_

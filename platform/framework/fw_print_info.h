// What a view's print virtuals share while a document prints: the print
// dialog, whether it was a direct print, whether to go on, the page being
// printed and the range, the printable rectangle and a pointer of the
// view's own.
#ifndef PLATFORM_FRAMEWORK_FW_PRINT_INFO_H_
#define PLATFORM_FRAMEWORK_FW_PRINT_INFO_H_

#include "platform/framework/fw_print_dialog.h"

class FwPrintInfo {
 public:
  // A page count not known yet.
  static constexpr UINT kUnknownPage = 0xFFFF;

  FwPrintInfo();
  ~FwPrintInfo();
  FwPrintInfo(const FwPrintInfo&) = delete;
  FwPrintInfo& operator=(const FwPrintInfo&) = delete;

  // Owned: the print form with PD_ALLPAGES | PD_USEDEVMODECOPIES |
  // PD_NOSELECTION.
  FwPrintDialog* m_pPD;
  BOOL m_bDirect = FALSE;  // no dialog: the application's printer
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  RECT m_rectDraw{};  // the printable area, device units
  void* m_lpUserData = nullptr;

  void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
  void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  // The chosen range, else the whole document.
  UINT GetFromPage() const;
  UINT GetToPage() const;
};

#endif  // PLATFORM_FRAMEWORK_FW_PRINT_INFO_H_

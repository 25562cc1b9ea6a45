#include "platform/framework/fw_print_dialog.h"

#include "platform/framework/fw_print_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/system/win_kernel.h"

const FwRuntimeClass FwPrintDialog::kClass = {"FwPrintDialog", &FwCommonDialog::kClass,
                                              sizeof(FwPrintDialog), nullptr};

FwPrintDialog::FwPrintDialog(BOOL setup_only, DWORD flags, FwWnd* parent) : FwCommonDialog(parent) {
  m_pd.lStructSize = sizeof(m_pd);
  m_pd.Flags = flags | (setup_only ? PD_PRINTSETUP : 0);
  m_pd.nMinPage = 1;
  m_pd.nMaxPage = 0xFFFF;
  m_pd.nFromPage = 1;
  m_pd.nToPage = 0xFFFF;
  m_pd.nCopies = 1;
}

FwPrintDialog::~FwPrintDialog() {
  if (locked_) GlobalUnlock(locked_);
}

INT_PTR FwPrintDialog::DoModal() {
  ModalScope scope(*this);
  const HWND given = m_pd.hwndOwner;
  if (!given) m_pd.hwndOwner = scope.owner;
  const BOOL ok = PrintDlgW(&m_pd);
  m_pd.hwndOwner = given;
  return ok ? IDOK : IDCANCEL;
}

BOOL FwPrintDialog::GetDefaults() {
  const DWORD flags = m_pd.Flags;
  m_pd.Flags |= PD_RETURNDEFAULT;
  const BOOL ok = PrintDlgW(&m_pd);
  m_pd.Flags = flags;
  return ok;
}

DEVMODEW* FwPrintDialog::GetDevMode() const {
  if (!m_pd.hDevMode) return nullptr;
  if (locked_ && locked_ != m_pd.hDevMode) {
    GlobalUnlock(locked_);
    locked_ = nullptr;
  }
  auto* mode = static_cast<DEVMODEW*>(GlobalLock(m_pd.hDevMode));
  // One lock is kept however often this is asked.
  if (mode && locked_ == m_pd.hDevMode) GlobalUnlock(m_pd.hDevMode);
  if (mode) locked_ = m_pd.hDevMode;
  return mode;
}

CKL_WideString FwPrintDialog::DevName(int which) const {
  if (!m_pd.hDevNames) return CKL_WideString();
  const SIZE_T size = GlobalSize(m_pd.hDevNames);
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_pd.hDevNames));
  CKL_WideString text;
  if (names && size >= sizeof(DEVNAMES)) {
    const WORD offset = which == 0   ? names->wDriverOffset
                        : which == 1 ? names->wDeviceOffset
                                     : names->wOutputOffset;
    const auto* chars = reinterpret_cast<const char16_t*>(names);
    std::u16string value;
    for (size_t at = offset; (at + 1) * 2 <= size && chars[at]; ++at) value.push_back(chars[at]);
    text = value.c_str();
  }
  if (names) GlobalUnlock(m_pd.hDevNames);
  return text;
}

CKL_WideString FwPrintDialog::GetDriverName() const { return DevName(0); }
CKL_WideString FwPrintDialog::GetDeviceName() const { return DevName(1); }
CKL_WideString FwPrintDialog::GetPortName() const { return DevName(2); }

HDC FwPrintDialog::CreatePrinterDC() {
  if (!m_pd.hDevNames) return nullptr;
  const CKL_WideString device = GetDeviceName();
  const void* mode = m_pd.hDevMode ? GlobalLock(m_pd.hDevMode) : nullptr;
  m_pd.hDC = CreateDCW(u"winspool", device, nullptr, mode);
  if (mode) GlobalUnlock(m_pd.hDevMode);
  return m_pd.hDC;
}

int FwPrintDialog::GetCopies() const {
  if (m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
    const DEVMODEW* mode = GetDevMode();
    return mode ? mode->dmCopies : 1;
  }
  return m_pd.nCopies;
}

BOOL FwPrintDialog::PrintCollate() const {
  if (m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
    const DEVMODEW* mode = GetDevMode();
    return mode && mode->dmCollate == DMCOLLATE_TRUE;
  }
  return (m_pd.Flags & PD_COLLATE) != 0;
}

// ---------------------------------------------------------------------------

FwPrintInfo::FwPrintInfo()
    : m_pPD(new FwPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
  SetMinPage(1);
  SetMaxPage(kUnknownPage);
}

FwPrintInfo::~FwPrintInfo() { delete m_pPD; }

UINT FwPrintInfo::GetFromPage() const {
  return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT FwPrintInfo::GetToPage() const {
  return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
}

// A view's printing: the default preparation through the print dialog or
// the application's printer, and the print loop with its "Printing"
// dialog, which the user can cancel between pages.
#include <string>

#include "framework_ids.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_print_info.h"
#include "platform/framework/fw_view.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/print/print_api.h"
#include "platform/win/win.h"

namespace {

// The print in progress on this thread, for the abort procedure.
struct PrintingState {
  HWND dialog = nullptr;
  bool cancelled = false;
};
thread_local PrintingState* t_printing = nullptr;

INT_PTR PrintingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    if (t_printing) t_printing->cancelled = true;
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    return TRUE;
  }
  return FALSE;
}

// Asked by the job between pages and during long writes: keeps the
// "Printing" dialog and the rest of the thread's windows alive, and ends
// the job once Cancel was pressed.
BOOL PrintAbortProc(HDC, int) {
  PrintingState* st = t_printing;
  if (!st) return TRUE;
  MSG msg;
  while (!st->cancelled && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // For the outer loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!st->dialog || !IsDialogMessageW(st->dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return st->cancelled ? FALSE : TRUE;
}

void ShowPage(HWND dialog, UINT page) {
  std::u16string text(FwLoadString(FW_IDS_PRINT_PAGE));
  const size_t at = text.find(u"%u");
  if (at != std::u16string::npos) {
    const std::string number = std::to_string(page);
    text.replace(at, 2, std::u16string(number.begin(), number.end()));
  }
  SetDlgItemTextW(dialog, FW_IDC_PRINT_PAGENUM, text.c_str());
  // Repainted when the abort procedure next pumps the thread's messages.
  InvalidateRect(GetDlgItem(dialog, FW_IDC_PRINT_PAGENUM), nullptr, TRUE);
}

}  // namespace

BOOL FwView::OnPreparePrinting(FwPrintInfo* info) { return DoPreparePrinting(info); }

BOOL FwView::DoPreparePrinting(FwPrintInfo* info) {
  FwApp* app = FwGetApp();
  if (!app || !info) return FALSE;
  FwPrintDialog* dialog = info->m_pPD;
  if (info->m_bDirect) {
    if (!app->GetPrinterDeviceDefaults(&dialog->m_pd)) {
      FwMessageBox(FW_IDS_NO_PRINTERS, MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    return dialog->CreatePrinterDC() != nullptr;
  }
  dialog->m_pd.Flags |= PD_RETURNDC;
  dialog->m_pd.Flags &= ~PD_RETURNIC;
  if (info->GetMaxPage() == FwPrintInfo::kUnknownPage) {
    dialog->m_pd.Flags |= PD_NOPAGENUMS;
  } else {
    dialog->m_pd.Flags &= ~PD_NOPAGENUMS;
    dialog->m_pd.nFromPage = static_cast<WORD>(info->GetMinPage());
    dialog->m_pd.nToPage = static_cast<WORD>(info->GetMaxPage());
  }
  if (app->DoPrintDialog(dialog) != IDOK) return FALSE;
  return dialog->m_pd.hDC != nullptr;
}

void FwView::OnPrepareDC(FwDC* dc, FwPrintInfo* info) {
  (void)dc;
  // Without a page count, one page.
  if (info) {
    info->m_bContinuePrinting =
        info->GetMaxPage() != FwPrintInfo::kUnknownPage || info->m_nCurPage == info->GetFromPage();
  }
}

void FwView::OnPrint(FwDC* dc, FwPrintInfo* info) {
  (void)info;
  OnDraw(dc);
}

void FwView::OnFilePrintDirect() {
  FwPrintInfo info;
  info.m_bDirect = TRUE;
  PrintWith(&info);
}

void FwView::OnFilePrint() {
  FwPrintInfo info;
  PrintWith(&info);
}

void FwView::PrintWith(FwPrintInfo* info) {
  if (!OnPreparePrinting(info)) return;
  FwDC dc;
  if (!dc.Attach(info->m_pPD->m_pd.hDC)) {
    ::DeleteDC(info->m_pPD->m_pd.hDC);
    info->m_pPD->m_pd.hDC = nullptr;
    return;
  }
  info->m_pPD->m_pd.hDC = nullptr;  // the wrapper deletes it
  dc.m_bPrinting = TRUE;

  const std::u16string title =
      m_pDocument ? std::u16string(static_cast<const char16_t*>(m_pDocument->GetTitle())) : u"";
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = title.c_str();
  doc.lpszOutput = info->m_pPD->PrintToFile() ? u"FILE:" : nullptr;

  PrintingState state;
  PrintingState* outer = t_printing;
  t_printing = &state;
  SetAbortProc(dc, PrintAbortProc);
  const bool started = StartDocW(dc, &doc) > 0;
  bool failed = !started;
  if (!failed) OnBeginPrinting(&dc, info);

  // The main frame waits while the "Printing" dialog shows.
  FwApp* app = FwGetApp();
  FwWnd* main = app ? app->m_pMainWnd : nullptr;
  const HWND owner = main && main->m_hWnd ? main->m_hWnd : nullptr;
  if (!failed) {
    state.dialog = CreateDialogParamW(FwFrameworkModule(), MAKEINTRESOURCEW(FW_IDD_PRINTING), owner,
                                      PrintingDialogProc, 0);
    if (state.dialog) {
      SetDlgItemTextW(state.dialog, FW_IDC_PRINT_DOCNAME, title.c_str());
      SetDlgItemTextW(state.dialog, FW_IDC_PRINT_PRINTERNAME, info->m_pPD->GetDeviceName());
      ::ShowWindow(state.dialog, SW_SHOW);
    }
    if (owner) ::EnableWindow(owner, FALSE);
  }

  for (UINT page = info->GetFromPage(); !failed && !state.cancelled && page <= info->GetToPage();
       ++page) {
    info->m_nCurPage = page;
    if (state.dialog) ShowPage(state.dialog, page);
    OnPrepareDC(&dc, info);
    if (!info->m_bContinuePrinting) break;
    info->m_rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    if (StartPage(dc) <= 0) {
      failed = true;
      break;
    }
    OnPrint(&dc, info);
    if (EndPage(dc) <= 0) failed = true;
    if (page == 0xFFFF) break;
  }

  if (started) {
    if (failed || state.cancelled)
      AbortDoc(dc);
    else
      EndDoc(dc);
  }
  OnEndPrinting(&dc, info);
  if (owner) ::EnableWindow(owner, TRUE);
  if (state.dialog) ::DestroyWindow(state.dialog);
  t_printing = outer;
}

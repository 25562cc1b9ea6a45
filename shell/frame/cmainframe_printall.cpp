// Printing every document tab in turn: the question with its check box,
// the progress window, the print dialog per tab or the saved options, and
// the count of tabs that forbid printing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_ids.h"
#include "platform/win/win_window.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_tabprintjob.h"

namespace cmainframe_printall {

inline constexpr UINT kQuestionText = 63530;
inline constexpr UINT kQuestionCheck = 63531;
inline constexpr UINT kQuestionCaption = 63532;
inline constexpr UINT kNotPrintedText = 63573;
inline constexpr int32_t kWillPrint = 19;
inline constexpr int32_t kDidPrint = 20;

Reader_TabPrintJobFactory g_factory = nullptr;

CKL_WideString Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

// The leading number of a text ("12px" is 12; "" and "x" are 0).
int LeadingNumber(const CKL_WideString& text) {
  return static_cast<int>(std::strtol(text.UTF8Encode(), nullptr, 10));
}

struct PdfTab {
  CPDFView* view;
  CPDFDoc* document;
};

std::vector<PdfTab> PdfTabs(const std::vector<HWND>& tabs, bool printable) {
  std::vector<PdfTab> out;
  for (HWND tab : tabs) {
    auto* frame = FwDynamicDowncast<CPDFChildFrame>(FwWnd::FromHandlePermanent(tab));
    auto* document = frame ? FwDynamicDowncast<CPDFDoc>(frame->GetActiveDocument()) : nullptr;
    auto* view = frame ? FwDynamicDowncast<CPDFView>(frame->GetActiveView()) : nullptr;
    if (!document || !view) continue;
    if ((document->GetPDFDoc().CanPrint() != 0) == printable) out.push_back({view, document});
  }
  return out;
}

// "%d" of a text replaced by value.
CKL_WideString WithCount(const CKL_WideString& text, int value) {
  const int at = text.Find(u"%d");
  if (at < 0) return text;
  return text.Left(at) + CKL_WideString::FromUTF8(std::to_string(value).c_str()) + text.Mid(at + 2);
}

}  // namespace cmainframe_printall

void Reader_SetTabPrintJobFactory(Reader_TabPrintJobFactory factory) {
  cmainframe_printall::g_factory = factory;
}

IReader_TabPrintJob* Reader_CreateTabPrintJob(CPDFView* view, int mode,
                                              const CKL_WideString& printer) {
  return cmainframe_printall::g_factory ? cmainframe_printall::g_factory(view, mode, printer)
                                        : nullptr;
}

Reader_TabPrintOptions Reader_ReadTabPrintOptions(CReader_SettingsStore* store) {
  using cmainframe_printall::LeadingNumber;
  Reader_TabPrintOptions options;
  if (!store) return options;
  const auto read = [store](const char16_t* name, const char16_t* fallback) {
    return store->ReadString(u"printer", name, fallback);
  };
  options.zoom_mode = LeadingNumber(read(u"ZoomMode", u""));
  options.layout_scale = std::strtof(read(u"LayoutScale", u"1.0").UTF8Encode(), nullptr);
  options.auto_center = LeadingNumber(read(u"AutoCenter", u"1"));
  options.gray = LeadingNumber(read(u"Gray", u"0"));
  options.collate = LeadingNumber(read(u"Collate", u"1"));
  options.page_order = LeadingNumber(read(u"PageOrder", u"0"));
  options.print_what = LeadingNumber(read(u"PrintWhat", u"1"));
  const CKL_WideString across = read(u"HorzFacingCount", u"");
  const CKL_WideString down = read(u"VertFacingCount", u"");
  if (!across.IsEmpty() && !down.IsEmpty()) {
    options.pages_across = LeadingNumber(across);
    options.pages_down = LeadingNumber(down);
  }
  return options;
}

void CMainFrame::PrintTabWithSavedOptions(CPDFView* view, CPDFDoc* document) {
  using namespace cmainframe_printall;
  document->GetPDFDoc().RunDocumentAction(kWillPrint);
  IReader_TabPrintJob* job = Reader_CreateTabPrintJob(view, 1, CKL_WideString());
  // Without the printing subsystem there is no job: nothing is printed.
  if (!job) return;
  job->SetPrintRange(0);
  job->SetOptions(Reader_ReadTabPrintOptions(store_));
  job->Print();
  job->Release();
  document->GetPDFDoc().RunDocumentAction(kDidPrint);
}

void CMainFrame::OnPrintAllTabs() {
  using namespace cmainframe_printall;
  const std::vector<HWND> tabs = TabFrames();
  const std::vector<PdfTab> printable = PdfTabs(tabs, true);
  const size_t forbidden = PdfTabs(tabs, false).size();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  Reader_MessageBoxCheck check;
  check.text = Text(kQuestionCheck);
  check.state = 1;
  if (ui->MessageBox(Text(kQuestionText), MB_YESNO | MB_ICONQUESTION, Text(kQuestionCaption),
                     &check, 0, m_hWnd) != IDYES)
    return;

  CReader_Progress* progress = ui->CreateProgress(nullptr, 0);
  const int count = static_cast<int>(printable.size());
  if (progress) progress->SetRange(0, 100 * count);
  for (int i = 0; i < count; ++i) {
    if (progress && progress->IsCancelled()) break;
    const PdfTab& tab = printable[static_cast<size_t>(i)];
    // A tab closed while an earlier one printed is skipped.
    if (!IsWindow(tab.view->m_hWnd)) continue;
    if (progress) {
      char number[32];
      std::snprintf(number, sizeof number, "(%d/%d)", i + 1, count);
      progress->SetText(tab.document->GetTitle() + CKL_WideString::FromUTF8(number));
    }
    if (check.state)
      SendMessageW(tab.view->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
    else
      PrintTabWithSavedOptions(tab.view, tab.document);
    if (progress) progress->SetPos(100 * (i + 1));
  }
  if (progress) ui->DeleteProgress(progress);
  if (forbidden)
    ui->MessageBox(WithCount(Text(kNotPrintedText), static_cast<int>(forbidden)),
                   MB_OK | MB_ICONINFORMATION, CKL_WideString(), nullptr, 0, m_hWnd);
}

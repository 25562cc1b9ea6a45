#include "print/render/creader_printrunner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/objects/ui/creader_printsource.h"
#include "app/objects/ui/ireader_printhandler.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_types.h"
#include "platform/print/print_api.h"
#include "platform/system/win_kernel.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printerlist.h"
#include "print/job/creader_printoptions.h"
#include "print/job/reader_printstrings.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace printrunner_impl {

// The file name and extension of a path, either separator.
CKL_WideString FileNameOf(const CKL_WideString& path) {
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path.GetAt(i) == u'/' || path.GetAt(i) == u'\\') start = i + 1;
  return path.Mid(start);
}

void ShowLastError() {
  const DWORD error = GetLastError();
  if (!error) return;
  char16_t text[512] = {};
  if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     text, 512, nullptr))
    Print_ShowMessage(CKL_WideString(text));
}

// Millimetres in tenths, whole millimetres (halves up), of a length in
// points and of a paper size in tenths of a millimetre.
int64_t PageTenths(double points) {
  const double v = std::trunc((points * 0.035277777777777776 + 0.05) * 10) * 10;
  return std::isfinite(v) && std::fabs(v) < 1e15 ? static_cast<int64_t>(v) : 0;
}
int64_t PaperTenths(int64_t size) {
  return static_cast<int64_t>(std::trunc(static_cast<double>(size) * 0.1 + 0.5)) * 10;
}

}  // namespace printrunner_impl

CReader_PrintRunner::CReader_PrintRunner() = default;

CReader_PrintRunner::~CReader_PrintRunner() {
  if (document_ && (document_->IsStaticXFA() || document_->IsDynamicXFA())) SendXfaEvent(15);
}

void CReader_PrintRunner::SendXfaEvent(int32_t event) {
  auto* view = document_ ? static_cast<CXFA_DocView*>(document_->GetXFADocView()) : nullptr;
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  CXFA_WidgetIterator* widgets = handler ? view->CreateWidgetIterator() : nullptr;
  if (!widgets) return;
  while (CXFA_Widget* widget = widgets->MoveToNext()) {
    CXFA_EventParam param;
    param.type = event;
    handler->ProcessEvent(widget, &param);
  }
  widgets->Release();
}

void CReader_PrintRunner::Setup(CReader_PrintOptions* options, CReader_PrintDocument* document,
                                CReader_PrinterList* printers, CReader_PrintSource* source) {
  cancel_.store(0);
  layout_dirty_ = 0;
  selection_ = CKL_FloatRect();
  selection_page_ = -1;
  last_status_ = 0;
  dc_holder_ = nullptr;
  options_ = options;
  document_ = document;
  printers_ = printers;
  source_ = source;
  if (!options_ || !document_) return;
  if (document_->IsStaticXFA() || document_->IsDynamicXFA()) SendXfaEvent(21);
  if (source_) {
    selection_page_ = source_->GetCurrentPageIndex();
    source_->GetPageRect(&selection_, selection_page_);
    CKL_FloatRect area;
    int32_t area_page = -1;
    if (source_->HasSnapshotRegion() && source_->GetSnapshotRegion(&area, &area_page)) {
      selection_ = area;
      selection_page_ = area_page;
    }
  }
  CPDF_Document* pdf = document_->GetDocument();
  CPDF_Dictionary* root = pdf ? pdf->GetRoot() : nullptr;
  if (CPDF_Dictionary* prefs = root ? root->GetDict("ViewerPreferences") : nullptr) {
    if (prefs->GetString("PrintScaling") == "None") options_->SetZoomMode(0);
    const KL_INT32 copies = prefs->GetInteger("NumCopies");
    if (copies >= 1 && copies <= 5) {
      options_->copies = copies;
      // A count the document asks for is a chosen count: the printer's own
      // default must not replace it.
      options_->copiesSet = 1;
    }
  }
  if (source_ && pdf) {
    auto context = std::make_unique<CPDF_OCContext>(pdf, PDF_OCUsagePrint);
    if (auto* view = static_cast<CPDF_OCContext*>(source_->GetPageWindowData()))
      context->MergeStates(*view);
    options_->printOCContext = std::move(context);
  }
}

CKL_WideString CReader_PrintRunner::RunPrinterName() const {
  CKL_WideString name = printers_ ? printers_->GetChosenPrinterName() : CKL_WideString();
  if (name.IsEmpty() && source_) source_->GetPrinterName(name);
  if (name.IsEmpty()) name = Reader_GetProfileDefaultPrinter();
  return name;
}

void CReader_PrintRunner::ReadDeviceValues(HDC dc) {
  if (!dc) return;
  options_->dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  options_->dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  options_->physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  options_->physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  options_->physicalOffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
  options_->physicalOffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
}

int32_t CReader_PrintRunner::RunSilent() {
  if (!options_ || !document_ || !printers_) return 0;
  if (!printers_->EnumeratePrinters()) printrunner_impl::ShowLastError();
  run_printer_ = RunPrinterName();
  // The copies and collation the job prints with go into the printer's
  // settings, which the spooler job takes them from.
  if (CReader_PrinterList::Record* record = printers_->FindPrinter(run_printer_)) {
    printers_->PrepareDevMode(record);
    if (DEVMODEW* mode = record->GetDevMode()) {
      if (!options_->copiesSet)
        options_->copies = (mode->dmFields & DM_COPIES) ? mode->dmCopies : 1;
      if (!options_->collateSet)
        options_->collate = (mode->dmFields & DM_COLLATE) && mode->dmCollate == 1 ? 1 : 0;
      mode->dmCopies = static_cast<short>(std::clamp(options_->copies, 1, 0x7FFF));
      mode->dmCollate = static_cast<short>(options_->collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE);
      mode->dmFields |= DM_COPIES | DM_COLLATE;
    } else {
      if (!options_->copiesSet) options_->copies = 1;
      if (!options_->collateSet) options_->collate = 0;
    }
  }
  dc_holder_ = printers_->CreatePrinterDC(run_printer_, -1, DMBIN_AUTO);
  if (!dc_holder_) return 0;
  HDC dc = dc_holder_->GetSafeHdc();
  ReadDeviceValues(dc);
  PrepareEntries();
  AssignSizesAndSheets();
  AutoRotate();
  ComputeScales();
  return Spool(dc, options_->copies, options_->collate);
}

bool CReader_PrintRunner::MayStart() {
  if (!source_) return true;
  IReader_PrintHandler* handler = document_->FindPrintHandler();
  if (!handler) return true;
  CReader_DocumentRef* ref = source_->OpenDocumentRef();
  const bool may = handler->MayStart(ref ? ref->GetDocument() : nullptr) != 0;
  if (ref) ref->Release();
  return may;
}

void CReader_PrintRunner::TellFinished() {
  if (sink_) sink_->OnFinished();
}

bool CReader_PrintRunner::ChangePaper(HDC dc, int32_t entry_index, int32_t collate) {
  const CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  CKL_WideString source_printer;
  source_->GetPrinterName(source_printer);
  if (source_printer.IsEmpty()) return false;
  if (run_printer_.IsEmpty()) run_printer_ = RunPrinterName();
  int32_t code = document_->GetPaperCode(entry.pageIndex);
  if (code == -1) code = MatchPaper(run_printer_, entry.pageIndex);
  if (code == -1) return false;
  CReader_PrinterList::Record* record = printers_->FindPrinter(run_printer_);
  DEVMODEW* mode = record ? record->GetDevMode() : nullptr;
  if (!mode || mode->dmPaperSize == code) return false;
  mode->dmPaperSize = static_cast<short>(code);
  mode->dmFields |= DM_PAPERSIZE;
  mode->dmCollate = static_cast<short>(collate);
  if (!ResetDCW(dc, mode)) return false;
  ReadDeviceValues(dc);
  ComputeScale(entry_index);
  return true;
}

void CReader_PrintRunner::PrintEntry(HDC dc, int32_t entry_index, int32_t tile_sheet) {
  CReader_PrintPageEntry& entry = options_->pageEntries[static_cast<size_t>(entry_index)];
  const RECT rect =
      tile_sheet >= 0 ? TilePageRect(entry_index, tile_sheet) : PlacementRect(entry_index, -1);
  AddStamps(rect, &entry, entry.pageIndex);
  DrawPage(dc, rect.left, rect.top, rect.right, rect.bottom, entry.pageIndex, entry.rotation);
  if (!IsCancelled()) DrawBorder(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// The pages whose last sheet is printed go: a long job otherwise held
// every page it had printed, parsed, until its end. A page that comes
// again later is parsed again.
void CReader_PrintRunner::ReleaseSheetPages(int32_t sheet) {
  const bool tiles = options_->scalingKind == 5;
  for (const CReader_PrintPageEntry& entry : options_->pageEntries) {
    if (entry.IsBlank()) continue;
    const int64_t last =
        tiles ? int64_t{entry.firstTileSheet} +
                    std::max<int64_t>(int64_t{entry.tilesAcross} * entry.tilesDown, 1) - 1
              : entry.sheet;
    if (last == sheet) document_->ReleasePage(entry.pageIndex);
  }
}

int32_t CReader_PrintRunner::Spool(HDC dc, int32_t copies, int32_t collate) {
  cancel_.store(0);
  return SpoolJob(dc, copies, collate);
}

int32_t CReader_PrintRunner::SpoolJob(HDC dc, int32_t copies, int32_t collate) {
  (void)copies;
  if (!options_ || !document_ || !dc) {
    TellFinished();
    return 0;
  }
  if (run_printer_.IsEmpty() && printers_) run_printer_ = RunPrinterName();
  const CKL_WideString name = printrunner_impl::FileNameOf(document_->GetPath());
  DOCINFOW info{};
  // The whole record: the 20 bytes of the 32-bit layout are 40 here.
  info.cbSize = sizeof(DOCINFOW);
  info.lpszDocName = name;
  info.lpszOutput = options_->printToFile ? u"FILE:" : nullptr;
  if (!MayStart()) {
    TellFinished();
    return 0;
  }
  const int job = StartDocW(dc, &info);
  if (job < 1) {
    TellFinished();
    return 0;
  }
  auto& entries = options_->pageEntries;
  const bool view_clip = options_->rangeKind == 1 && options_->scalingKind != 5;
  has_sheet_clip_ = false;
  if (view_clip && !entries.empty()) {
    int32_t ox = 0, oy = 0;
    CentringOffset(0, &ox, &oy);
    const CReader_PrintSpan span = SelectionRect();
    const double s = entries.front().scale;
    const int32_t left = std::max(0, ox), top = std::max(0, oy);
    sheet_clip_ = {left, top, Reader_PrintToPixels(left + (span.x1 - span.x0) * s),
                   Reader_PrintToPixels(top + (span.y1 - span.y0) * s)};
    has_sheet_clip_ = true;
  }
  auto select_sheet_clip = [&]() {
    if (!has_sheet_clip_) return;
    HRGN region =
        CreateRectRgn(sheet_clip_.left, sheet_clip_.top, sheet_clip_.right, sheet_clip_.bottom);
    SelectClipRgn(dc, region);
    DeleteObject(region);
  };
  const int32_t sheets = SheetCount();
  int32_t result = 1;
  const bool paper_by_page = options_->zoomMode >= 0 && options_->zoomMode <= 2 &&
                             options_->paperSizeByPage && source_ && printers_;
  for (int32_t n = 0; n < sheets && !IsCancelled(); ++n) {
    if (options_->zoomMode == 3 || options_->zoomMode == 6) {
      if (StartPage(dc) < 1) {
        result = 0;
      } else {
        select_sheet_clip();
        for (size_t i = 0; i < entries.size() && !IsCancelled(); ++i)
          if (!entries[i].IsBlank() && entries[i].sheet == n && entries[i].selected)
            PrintEntry(dc, static_cast<int32_t>(i), -1);
        if (EndPage(dc) < 1) result = 0;
      }
    } else if (options_->scalingKind == 5) {
      if (StartPage(dc) < 1) {
        result = 0;
      } else {
        for (size_t i = 0; i < entries.size(); ++i) {
          CReader_PrintPageEntry& entry = entries[i];
          const int64_t tiles = static_cast<int64_t>(entry.tilesAcross) * entry.tilesDown;
          if (entry.IsBlank() || !entry.selected || n < entry.firstTileSheet ||
              n >= entry.firstTileSheet + tiles)
            continue;
          const RECT tile = PlacementRect(static_cast<int32_t>(i), n);
          SaveDC(dc);
          IntersectClipRect(dc, tile.left, tile.top, tile.right, tile.bottom);
          sheet_clip_ = tile;
          has_sheet_clip_ = true;
          PrintEntry(dc, static_cast<int32_t>(i), n);
          RestoreDC(dc, -1);
          has_sheet_clip_ = false;
          const int32_t t = n - entry.firstTileSheet;
          const int32_t across = std::max(entry.tilesAcross, 1);
          DrawTileLabel(dc, t % across, t / across, static_cast<int32_t>(i), document_->GetPath());
          DrawCutMarks(dc, &entry, n);
          break;
        }
        if (EndPage(dc) < 1) result = 0;
      }
    } else {
      for (size_t i = 0; i < entries.size() && !IsCancelled(); ++i) {
        CReader_PrintPageEntry& entry = entries[i];
        if (entry.IsBlank() || entry.sheet != n || !entry.selected) continue;
        if (paper_by_page) ChangePaper(dc, static_cast<int32_t>(i), collate);
        if (StartPage(dc) < 1) {
          result = 0;
          break;
        }
        select_sheet_clip();
        const RECT rect = PlacementRect(static_cast<int32_t>(i), -1);
        AddStamps(rect, &entry, entry.pageIndex);
        DrawPage(dc, rect.left, rect.top, rect.right, rect.bottom, entry.pageIndex, entry.rotation);
        if (IsCancelled()) {
          if (EndPage(dc) < 1) result = 0;
          break;
        }
        DrawBorder(dc, rect.left, rect.top, rect.right, rect.bottom);
        if (EndPage(dc) < 1) result = 0;
        if (!options_->arrange) break;
      }
    }
    ReleaseSheetPages(n);
    if (CheckJobStatus(job) != 0) break;
    if (sink_) sink_->OnSheetPrinted(n, sheets);
  }
  // A page or a job end that fails lost what was sent (the queue dropped
  // the upload, the disk filled): on the last page no StartPage is left to
  // say so.
  if (EndDoc(dc) < 1) result = 0;
  if (view_clip) SelectClipRgn(dc, nullptr);
  has_sheet_clip_ = false;
  TellFinished();
  return result;
}

int32_t CReader_PrintRunner::ThreadMain(CReader_PrintRunner* runner) {
  if (!runner) return 0;
  HDC dc = runner->dc_holder_ ? runner->dc_holder_->GetSafeHdc() : nullptr;
  if (!dc && runner->printers_) dc = runner->printers_->GetSafeHdc();
  if (!runner->SpoolJob(dc, runner->options_ ? runner->options_->copies : 1,
                        runner->options_ ? runner->options_->collate : 0)) {
    printrunner_impl::ShowLastError();
    return 0;
  }
  return 1;
}

int32_t CReader_PrintRunner::CheckJobStatus(int32_t job_id) {
  if (run_printer_.IsEmpty() && printers_) run_printer_ = RunPrinterName();
  std::u16string name(static_cast<const char16_t*>(run_printer_));
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return 0;
  DWORD needed = 0;
  GetJobW(printer, static_cast<DWORD>(job_id), 2, nullptr, 0, &needed);
  DWORD status = 0;
  bool read = false;
  if (needed >= sizeof(JOB_INFO_2W)) {
    std::vector<uint8_t> buffer(needed, 0);
    if (GetJobW(printer, static_cast<DWORD>(job_id), 2, buffer.data(), needed, &needed)) {
      status = reinterpret_cast<JOB_INFO_2W*>(buffer.data())->Status;
      read = true;
    }
  }
  ClosePrinter(printer);
  if (!read) return 0;
  if (last_status_ == 0) {
    last_status_ = static_cast<int32_t>(status);
    return 0;
  }
  if (static_cast<int32_t>(status) != last_status_) {
    if (status & (JOB_STATUS_ERROR | JOB_STATUS_DELETING | JOB_STATUS_DELETED)) {
      last_status_ = 0;
      return static_cast<int32_t>(status);
    }
    last_status_ = static_cast<int32_t>(status);
  }
  return 0;
}

int32_t CReader_PrintRunner::MatchPaper(const CKL_WideString& printer, int32_t page_index) {
  if (printer.IsEmpty() || !document_) return -1;
  const int64_t page_w = printrunner_impl::PageTenths(document_->GetPageWidth(page_index));
  const int64_t page_h = printrunner_impl::PageTenths(document_->GetPageHeight(page_index));
  const int count = DeviceCapabilitiesW(printer, nullptr, DC_PAPERS, nullptr, nullptr);
  const int sizes_count = DeviceCapabilitiesW(printer, nullptr, DC_PAPERSIZE, nullptr, nullptr);
  if (count == -1 || sizes_count == -1 || count <= 0) return -1;
  std::vector<WORD> codes(static_cast<size_t>(count));
  std::vector<POINT> sizes(static_cast<size_t>(std::max(count, sizes_count)));
  if (DeviceCapabilitiesW(printer, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(codes.data()),
                          nullptr) == -1 ||
      DeviceCapabilitiesW(printer, nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()),
                          nullptr) == -1)
    return -1;
  const bool page_landscape = page_w > page_h;
  int32_t best = -1, fallback = -1;
  double best_distance = 0, fallback_distance = 0;
  // Every paper the driver lists takes part, the last one too.
  for (int i = 0; i < std::min(count, sizes_count); ++i) {
    const int64_t pw = printrunner_impl::PaperTenths(sizes[static_cast<size_t>(i)].x);
    const int64_t ph = printrunner_impl::PaperTenths(sizes[static_cast<size_t>(i)].y);
    const bool same = (pw > ph) == page_landscape;
    const double dx = static_cast<double>((same ? pw : ph) - page_w);
    const double dy = static_cast<double>((same ? ph : pw) - page_h);
    const double distance = std::sqrt(dx * dx + dy * dy);
    const int32_t code = codes[static_cast<size_t>(i)];
    if (dx >= 0 && dy >= 0) {
      if (distance == 0) {
        best = code;
        break;
      }
      if (best == -1 || distance < best_distance) {
        best = code;
        best_distance = distance;
      }
    } else if (dx < 0 && dy < 0) {
      if (fallback == -1 || distance < fallback_distance) {
        fallback = code;
        fallback_distance = distance;
      }
    }
  }
  const int32_t result = best != -1 ? best : fallback;
  if (result != -1) document_->SetPaperCode(page_index, result);
  return result;
}

// The print runner: lays the job's page entries out on sheets, draws them
// on a printer device context and drives the spooler job. The job's
// silent print runs it on the caller's thread; the print dialog embeds one
// and runs it on a worker thread behind its progress dialog.
#ifndef PRINT_RENDER_CREADER_PRINTRUNNER_H_
#define PRINT_RENDER_CREADER_PRINTRUNNER_H_

#include <atomic>
#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Page;
class CReader_PrintDocument;
class CReader_PrinterList;
class CReader_PrintSource;
struct CReader_PrintOptions;
struct CReader_PrintPageEntry;

// Told of progress; every operation may run on the worker thread.
class CReader_PrintProgressSink {
 public:
  virtual ~CReader_PrintProgressSink() = default;
  // sheet from 0.
  virtual void OnSheetPrinted(int32_t sheet, int32_t sheet_count) = 0;
  // band from 1.
  virtual void OnBandPrinted(int32_t band, int32_t band_count) = 0;
  virtual void OnFinished() = 0;
};

// A selection or visible area in device pixels at 100 %.
struct CReader_PrintSpan {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

class CReader_PrintRunner {
 public:
  static constexpr int32_t kBandRows = 1024;

  CReader_PrintRunner();
  virtual ~CReader_PrintRunner();
  CReader_PrintRunner(const CReader_PrintRunner&) = delete;
  CReader_PrintRunner& operator=(const CReader_PrintRunner&) = delete;

  // All borrowed; they must outlive the run. source may be null.
  void Setup(CReader_PrintOptions* options, CReader_PrintDocument* document,
             CReader_PrinterList* printers, CReader_PrintSource* source);
  // 1 when the spooling loop succeeded, 0 otherwise.
  int32_t RunSilent();
  // The spooling loop on dc, a job that starts not cancelled: 1 on success,
  // 0 when the pre-start check refused, StartDocW failed, or a StartPage,
  // an EndPage or the EndDoc failed.
  int32_t Spool(HDC dc, int32_t copies, int32_t collate);
  // The worker thread's entry: the spooling loop with the runner's printer
  // DC. A cancel made since the job began (ResetCancel, on the thread that
  // starts the worker) holds: one made before the worker ran ends the job.
  static int32_t ThreadMain(CReader_PrintRunner* runner);
  int32_t CheckJobStatus(int32_t job_id);

  // Layout.
  int32_t PrepareEntries();
  void AssignSizesAndSheets();
  void AutoRotate();
  void ComputeScales();
  void ComputeScale(int32_t entry_index);
  int32_t SheetCount();
  // Whole pixels (width, height) of the sheet's grid cell.
  void CellSize(int32_t sheet, int32_t* width, int32_t* height);
  void CentringOffset(int32_t sheet, int32_t* x, int32_t* y);
  int32_t GridRow(int32_t entry_index) const;
  int32_t GridColumn(int32_t entry_index) const;
  // tile_sheet -1 for every mode but tiles.
  RECT PlacementRect(int32_t entry_index, int32_t tile_sheet);
  RECT TilePageRect(int32_t entry_index, int32_t tile_sheet);
  CReader_PrintSpan SelectionRect();
  void SetSheetCountFromPages(int32_t pages);
  void GridForPagesPerSheet(int32_t arrange, int32_t mode, int32_t* columns, int32_t* rows) const;
  int32_t PaperSizeByPageApplies() const;
  double EntryHeight(int32_t entry_index) const;
  double EntryWidth(int32_t entry_index) const;
  int32_t EntryPreviewHeight(int32_t entry_index) const;
  int32_t EntryPreviewWidth(int32_t entry_index) const;
  double EntryScale(int32_t entry_index) const;
  int32_t FirstEntryPage() const;
  CReader_PrintSpan PreviewSelectionRect();
  void BlockSize(int32_t sheet, int32_t* width, int32_t* height);
  void GapTotal(int32_t* x, int32_t* y) const;
  // The paper code whose size best holds the page on the printer, stored
  // for the page; -1 when the printer lists no papers or none fits.
  int32_t MatchPaper(const CKL_WideString& printer, int32_t page_index);

  // Drawing.
  int32_t DrawPage(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int32_t page_index, int32_t rotation);
  // A dynamic XFA page: its widgets through the XFA widget handler.
  int32_t DrawXFAPage(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t page_index, int32_t rotation);
  void AddStamps(const RECT& placement, CReader_PrintPageEntry* entry, int32_t page_index);
  int32_t DrawBorder(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
  int32_t DrawTileLabel(HDC dc, int32_t column, int32_t row, int32_t entry_index,
                        const CKL_WideString& path);
  int32_t DrawCutMarks(HDC dc, const CReader_PrintPageEntry* entry, int32_t tile_sheet);

  void SetLayoutDirty(int32_t dirty) { layout_dirty_ = dirty; }
  int32_t GetLayoutDirty() const { return layout_dirty_; }
  void Cancel() { cancel_.store(1); }
  void ResetCancel() { cancel_.store(0); }
  bool IsCancelled() const { return cancel_.load() != 0; }
  // Borrowed; may be null.
  void SetProgressSink(CReader_PrintProgressSink* sink) { sink_ = sink; }
  void SetSelection(const CKL_FloatRect& rect, int32_t page_index) {
    selection_ = rect;
    selection_page_ = page_index;
  }
  int32_t GetSelectionPage() const { return selection_page_; }
  int32_t GetLastStatus() const { return last_status_; }
  CReader_PrintOptions* GetOptions() const { return options_; }

 private:
  // Spool without resetting the cancel flag.
  int32_t SpoolJob(HDC dc, int32_t copies, int32_t collate);
  int32_t Columns() const;
  int32_t Rows() const;
  int32_t Cells() const;
  int32_t PixelsX(double points) const;
  int32_t PixelsY(double points) const;
  int32_t SheetOf(const CReader_PrintPageEntry& entry) const;
  CReader_PrintSpan SelectionSpan(int32_t dpi_x, int32_t dpi_y);
  double PageFit(const CReader_PrintPageEntry& entry) const;
  double ViewFit();
  void ReverseSheets();
  void ReadDeviceValues(HDC dc);
  void TileStart(int32_t entry_index, double* x, double* y);
  bool MayStart();
  void PrintEntry(HDC dc, int32_t entry_index, int32_t tile_sheet);
  void ReleaseSheetPages(int32_t sheet);
  void DrawLayers(HDC dc, CPDF_Page* page, int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t rotation, bool banded, int32_t band_top, int32_t band_rows,
                  const RECT* band_clip);
  void TellFinished();
  CKL_WideString RunPrinterName() const;
  bool ChangePaper(HDC dc, int32_t entry_index, int32_t collate);
  void SendXfaEvent(int32_t event);

  int32_t layout_dirty_ = 0;
  int32_t dialog_value_a_ = 0;
  int32_t dialog_value_b_ = 1;
  std::atomic<int32_t> cancel_{0};
  CReader_PrintOptions* options_ = nullptr;
  CReader_PrintDocument* document_ = nullptr;
  CKL_FloatRect selection_;
  int32_t selection_page_ = -1;
  CReader_PrinterList* printers_ = nullptr;
  CReader_PrintSource* source_ = nullptr;
  CReader_PrintProgressSink* sink_ = nullptr;
  CReader_PrinterList* dc_holder_ = nullptr;
  int32_t last_status_ = 0;
  // The printer the run prints on: the list's chosen one, else the print
  // source's, else the profile's default.
  CKL_WideString run_printer_;
  // The clip the runner set for the sheet, which banded pages stay within.
  RECT sheet_clip_ = {0, 0, 0, 0};
  bool has_sheet_clip_ = false;
};

#endif  // PRINT_RENDER_CREADER_PRINTRUNNER_H_

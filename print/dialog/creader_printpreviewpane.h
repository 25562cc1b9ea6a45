// The print dialog's preview of the current sheet: the paper scaled into
// the pane, the sheet's pages placed and rendered on it step by step, the
// page borders and, for large pages cut into tiles, the tile grid with a
// hovered and a selected tile. It also works out the tile grid of a page.
#ifndef PRINT_DIALOG_CREADER_PRINTPREVIEWPANE_H_
#define PRINT_DIALOG_CREADER_PRINTPREVIEWPANE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/fw_controls.h"

class CKL_Bitmap;
class IKL_PauseCheck;
class CKL_BitmapDevice;
class CPDF_RenderSettings;
class CReader_PrintDialog;
struct CReader_PrintOptions;
struct CReader_PrintPageEntry;

class CReader_PrintPreviewPane : public FwStatic {
 public:
  static constexpr UINT_PTR kRenderTimer = 1;

  CReader_PrintPreviewPane();
  ~CReader_PrintPreviewPane() override;
  CReader_PrintPreviewPane(const CReader_PrintPreviewPane&) = delete;
  CReader_PrintPreviewPane& operator=(const CReader_PrintPreviewPane&) = delete;

  // Both borrowed; they must outlive the pane's window. Gives the
  // subclassed static the notify style so that it sees the mouse.
  void Setup(CReader_PrintDialog* dialog, CReader_PrintOptions* options);

  // The client rectangle shrunk by one pixel on every side.
  virtual RECT GetInnerRect();

  // After every option change: the zoom of every page on the preview
  // sheet, the runner's scales, and a fresh render of the sheet.
  void Recalculate();
  // The tile grid of the entry (tile mode); may turn the printer's paper
  // a quarter when that needs fewer tiles.
  void ComputeTiles(int32_t entry_index);
  // Ends the rendering before printing: the timer stops and every page
  // record is freed (each under its page's lock).
  void StopRendering();

  // Where the entry's page lies in the pane, in pane pixels.
  RECT PlacedRect(int32_t entry_index);
  // The tile under a point of the pane and a tile's rectangle.
  void TileAt(POINT point, int32_t* column, int32_t* row) const;
  RECT TileRect(int32_t column, int32_t row) const;

  bool IsTileZoomed() const { return tile_zoomed_; }
  bool IsDirty() const { return dirty_; }
  bool IsRendering() const { return timer_running_; }
  size_t RecordCount() const { return records_.size(); }
  // Steps the renderers of the live records took; read on the interface
  // thread, which alone steps them.
  int64_t RenderSteps() const;
  // Borrowed (null for the 70 ms budget): what the renderers ask whether
  // to pause, so that a test can make every page take many steps.
  void SetPauseForTesting(IKL_PauseCheck* pause) { test_pause_ = pause; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // White behind white text.
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;

 private:
  struct Record;
  struct Geometry;

  Geometry ScreenGeometry() const;
  double ViewZoom(const Geometry& g, int32_t entry_index);
  double KindOneFit(const Geometry& g, int32_t page_w, int32_t page_h) const;
  void BringSelectionIntoGrid();
  void StartRenders();
  void StartPageRender(int32_t entry_index, const RECT& placed);
  // A dynamic XFA page's widgets into the record's bitmap of the placed
  // rectangle.
  void DrawXFAPage(CKL_Bitmap* bitmap, const CReader_PrintPageEntry& entry, const RECT& placed);
  void FreeRecords();
  void OnPaint();
  void OnRenderTick();
  void OnMouseMoveAt(POINT point);
  void OnLeftPress(POINT point);
  void OnDoubleClick(POINT point);
  void OnMouseLeave();
  bool TileInteraction() const;
  void InvalidateTiles(int32_t old_column, int32_t old_row, int32_t column, int32_t row);
  void PreviewOverlap(int32_t* ox, int32_t* oy) const;
  void DrawTileOutlines(HDC dc, const RECT& sheet);

  CReader_PrintDialog* dialog_ = nullptr;
  CReader_PrintOptions* options_ = nullptr;
  HBRUSH back_brush_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::unique_ptr<Record>> records_;
  bool dirty_ = true;
  std::unique_ptr<CKL_Bitmap> sheet_bitmap_;
  std::unique_ptr<CKL_BitmapDevice> sheet_device_;
  std::unique_ptr<CPDF_RenderSettings> render_options_;
  bool mouse_tracked_ = false;
  bool tile_zoomed_ = false;
  bool timer_running_ = false;
  // Set by StopRendering until the next Recalculate: a paint meanwhile
  // (the dialog is printing) starts no page renders.
  bool stopped_ = false;
  IKL_PauseCheck* test_pause_ = nullptr;
};

#endif  // PRINT_DIALOG_CREADER_PRINTPREVIEWPANE_H_

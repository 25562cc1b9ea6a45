// The options record of one print job and its page entries. The print
// dialog, the preview and the runner read and write the fields directly;
// the job's operations are thin setters and getters over them.
#ifndef PRINT_JOB_CREADER_PRINTOPTIONS_H_
#define PRINT_JOB_CREADER_PRINTOPTIONS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system/win_fwd.h"

class CPDF_OCContext;

// One page to print, or a blank filler (pageIndex -1).
struct CReader_PrintPageEntry {
  explicit CReader_PrintPageEntry(int32_t page_index) : pageIndex(page_index) {}

  int32_t pageIndex;
  int32_t sheet = 0;
  int32_t onPreviewSheet = 0;
  int32_t selected = 0;
  // Points, after the page's /Rotate, its UserUnit and extraRotation.
  double height = 0;
  double width = 0;
  double previewZoom = 1.0;
  double scale = 1.0;
  int32_t rotation = 0;  // quarter turns
  int32_t tilesAcross = 0, tilesDown = 0;
  int32_t firstTileSheet = 0;
  int32_t tileScaled = 1;

  bool IsBlank() const { return pageIndex < 0; }
};

struct CReader_PrintOptions {
  CReader_PrintOptions();
  ~CReader_PrintOptions();
  CReader_PrintOptions(const CReader_PrintOptions&) = delete;
  CReader_PrintOptions& operator=(const CReader_PrintOptions&) = delete;

  int32_t copiesSet = 0;
  int32_t collateSet = 0;
  int32_t copies = 1;
  int32_t collate = 0;
  // Held by value: a long document lists up to 100,000 pages, one entry
  // each. Appending moves them, so keep indices, not pointers, across it.
  std::vector<CReader_PrintPageEntry> pageEntries;
  int32_t deviceMonochrome = 0;
  int32_t reversePages = 0;
  int32_t autoCenter = 1;
  int32_t autoRotate = 1;
  int32_t printBorder = 0;
  int32_t gray = 0;
  int32_t paperSizeByPage = 1;
  int32_t printToFile = 0;
  int32_t printCommentSummary = 0;
  int32_t openedByPath = 0;
  int32_t tileCutMarks = 0;
  int32_t tileLabels = 0;
  int32_t duplex = 1;
  int32_t lastRotateCommand = 0;
  int32_t extraRotation = 0;
  int32_t arrange = 0;
  int32_t subset = 0;
  int32_t scalingKind = 1;
  int32_t rememberedZoomMode = 1;
  int32_t pageOrder = 0;
  int32_t orientation = 1;
  int32_t printWhat = 1;
  int32_t rangeKind = 0;
  int32_t paperSize = 9;
  int32_t sheetCount = 0;
  int32_t previewSheet = 0;
  int32_t pageCount = 0;
  int32_t previewFirstEntry = 0;
  int32_t horzFacingCount = 2;
  int32_t vertFacingCount = 2;
  int32_t pagesPerSheetMode = 5;
  int32_t tileColumns = 1, tileRows = 1;
  int32_t rememberedTileColumns = 0, rememberedTileRows = 0;
  int32_t tileLargePagesOnly = 0;
  int32_t hoverTileColumn = -1, hoverTileRow = -1;
  int32_t selectedTileColumn = -1, selectedTileRow = -1;
  int32_t physicalOffsetX = 0, physicalOffsetY = 0;
  int32_t printInBackground = 1;
  std::unique_ptr<CPDF_OCContext> printOCContext;
  int32_t dpiX = 0, dpiY = 0;
  int32_t previewDpiX = 0, previewDpiY = 0;
  int32_t physicalHeight = 0, physicalWidth = 0;
  float cellGap = 0.2f;
  double tileOverlap = 0.005;
  double previewScale = 1.0;
  double layoutScale = 1.0;
  int32_t offerAnnotationChoices = 1;
  int32_t zoomMode = 1;
  HFONT tileLabelFont = nullptr;

  // The one setter of zoomMode: mode 3 (several pages per sheet) is a fit
  // with arrange on; every other mode is its own scaling kind.
  void SetZoomMode(int32_t mode);
};

// Converts a length between the measurement units (0 points, 1 inches,
// 2 centimetres, 3 picas); an unknown unit on either side gives 0.
double Reader_PrintConvertUnit(double value, int32_t from_unit, int32_t to_unit);

// Device pixels of a length: truncated, saturated to the int range, and 0
// for a value that is not finite.
int32_t Reader_PrintToPixels(double value);

#endif  // PRINT_JOB_CREADER_PRINTOPTIONS_H_

// The view parameters of an engine (one record per engine, copied whole
// into view-history entries), the position record of the page layout, and
// a view-history snapshot of both.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTVIEWPARAMS_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTVIEWPARAMS_H_

#include <cstdint>

enum CReader_ZoomMode : int32_t {
  kZoomCustom = 1,
  kZoomActualSize = 2,
  kZoomFitPage = 3,
  kZoomFitWidth = 4,
  kZoomFitHeight = 5,
  kZoomFitRect = 6,
  kZoomFitVisible = 7,
};

enum CReader_DisplayMode : int32_t {
  kDisplaySinglePage = 0,
  kDisplayContinuous = 1,
  kDisplayFacing = 2,
  kDisplayContinuousFacing = 3,
};

struct CReader_CompactViewParams {
  int32_t rotation = 0;
  int32_t zoomMode = kZoomFitWidth;
  int32_t displayMode = kDisplayContinuous;
  int32_t columns = 2;
  int32_t useBackgroundColor = 0;
  int32_t hGap = 8;
  int32_t vGap = 8;
  int32_t marginX = 0;
  int32_t marginY = 0;
  int32_t fitColumnGap = 8;
  int32_t checkerBackground = 0;
  int32_t facing = 0;
  int32_t reverse = 0;
  double zoom = 1.0;
  double maxZoom = 64.0;
  double minZoom = 0.08;
  int32_t coverPage = 0;
  int32_t drawAnnotations = 0;
};

struct CReader_PagePosition {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  int32_t page = 0;
  int32_t zoomMode = kZoomActualSize;
  float zoom = 1.0f;
  int32_t explicitPosition = 0;
  int32_t positioned = 0;
  float savedScrollX = 0;
  float savedScrollY = 0;
};

struct CReader_CompactViewState {
  CReader_CompactViewParams params;
  CReader_PagePosition position;
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTVIEWPARAMS_H_

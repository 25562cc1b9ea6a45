// The view parameters of one e-book layout engine (copied whole by the view
// history), the anchor state of the page grid and a history snapshot of
// both.
#ifndef EPUB_LAYOUT_EPUB_LAYOUTPARAMS_H_
#define EPUB_LAYOUT_EPUB_LAYOUTPARAMS_H_

#include <cstdint>

// Zoom kinds.
constexpr int32_t kEpubZoomCustom = 1;
constexpr int32_t kEpubZoomActualSize = 2;
constexpr int32_t kEpubZoomFitPage = 3;
constexpr int32_t kEpubZoomFitWidth = 4;
constexpr int32_t kEpubZoomFitHeight = 5;
constexpr int32_t kEpubZoomFitBox = 6;
constexpr int32_t kEpubZoomFitVisible = 7;

// Page modes.
constexpr int32_t kEpubSinglePage = 0;
constexpr int32_t kEpubContinuous = 1;
constexpr int32_t kEpubFacing = 2;
constexpr int32_t kEpubContinuousFacing = 3;

struct EPUB_LayoutParams {
  int32_t rotation = 0;  // quarter turns clockwise
  int32_t zoomKind = kEpubZoomFitWidth;
  int32_t pageMode = kEpubContinuous;
  int32_t columns = 2;
  int32_t useBackColour = 0;
  int32_t marginX = 8;
  int32_t marginY = 8;
  int32_t extraMarginX = 0;
  int32_t extraMarginY = 0;
  int32_t columnGap = 8;
  int32_t showGrid = 0;
  int32_t facing = 0;  // derived from the page mode
  int32_t reverseOrder = 0;
  double zoom = 1.0;
  double maxZoom = 64.0;
  double minZoom = 0.08;
  int32_t cover = 0;
  int32_t lastFlag = 0;  // stored, never read
};

// Where the grid puts the view at its next layout.
struct EPUB_AnchorState {
  float anchorX = 0;  // page pixels at zoom 1.0
  float anchorY = 0;
  float boxWidth = -1;  // zoom kind 6; -1 when none
  float boxHeight = -1;
  int32_t anchorPage = 0;
  int32_t anchorZoomKind = kEpubZoomActualSize;
  float anchorZoom = 1.0f;
  int32_t anchorPoint = 0;   // anchorX/Y go to the view's top-left corner
  int32_t offsetsValid = 0;  // the remembered offsets are the view's
  float rememberedX = 0;
  float rememberedY = 0;
};

struct EPUB_ViewSnapshot {
  EPUB_LayoutParams params;
  EPUB_AnchorState anchor;
};

#endif  // EPUB_LAYOUT_EPUB_LAYOUTPARAMS_H_

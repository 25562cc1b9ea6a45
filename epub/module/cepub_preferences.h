// How books are shown and remembered: the display values of the page views
// (fixed for the run), the two history switches and the full-screen
// options, the latter read from the application's own preference sections.
#ifndef EPUB_MODULE_CEPUB_PREFERENCES_H_
#define EPUB_MODULE_CEPUB_PREFERENCES_H_

#include <cstdint>

class CReader_App;

class CEPUB_Preferences {
 public:
  // app is borrowed and may be null (nothing is read then).
  explicit CEPUB_Preferences(CReader_App* app);
  virtual ~CEPUB_Preferences() = default;

  // "Preferences\History\Options": bUseHistoryOpening and bLastSession.
  void ReadHistory();
  // "Preferences\FullScreen": the four full-screen values.
  void ReadFullScreen();

  int32_t bDispGrid = 0;
  double dbDefScale = 1.0;
  int32_t nMarginSize = 8;
  int32_t bCustomMargin = 0;
  int32_t nFacingCount = 2;
  int32_t bCustomFacing = 0;
  int32_t nShowMode = 1;
  int32_t nZoomToMode = 4;
  int32_t bLastSession = 0;
  int32_t bUseHistoryOpening = 0;
  uint32_t clrFulScreenBackColor = 0;
  int32_t bFulScreenShowScrollbar = 0;
  int32_t bFulScreenSinglePageMode = 1;
  int32_t bFulScreenShowHandDown = 1;

 private:
  CReader_App* app_;
};

// The module's instance while it lives; null otherwise.
CEPUB_Preferences* EPUB_GetPreferences();
void EPUB_SetPreferences(CEPUB_Preferences* preferences);

#endif  // EPUB_MODULE_CEPUB_PREFERENCES_H_

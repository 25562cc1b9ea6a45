// The status bar while a book tab is active: the zoom slider, the zoom
// menu, the page box, the page buttons and the page-mode and view-history
// buttons act on the current book through the module service. Without a
// current book every operation answers 0, so the main frame's own handling
// runs.
#ifndef EPUB_MODULE_CEPUB_STATUSBARHANDLER_H_
#define EPUB_MODULE_CEPUB_STATUSBARHANDLER_H_

#include <cstdint>

#include "app/objects/ui/creader_statushost.h"

class CReader_App;
class IEPUB_ModuleService;

// The slider's range is 0..200; positions and zooms (percent) map by
// pieces, and the way back uses 172 as its second bound.
double EPUB_SliderToPercent(int32_t position);
int32_t EPUB_PercentToSlider(double percent);

class CEPUB_StatusBarHandler : public CReader_NavigationHandler {
 public:
  // app is borrowed and may be null.
  explicit CEPUB_StatusBarHandler(CReader_App* app) : app_(app) {}
  ~CEPUB_StatusBarHandler() override = default;

  // The module owns the handler.
  void Release() override {}
  int32_t OnZoomSlider(int32_t position) override;
  // The zoom menu for the owner window at (x, y); 1 when it was shown.
  int32_t OnStatusPane(intptr_t owner, intptr_t x, intptr_t y) override;
  // A page number typed into the page box, counting from 1.
  int32_t OnZoomText(const CKL_WideString& text) override;
  int32_t GoToPreviousPage() override;
  int32_t GoToNextPage() override;
  int32_t GoToFirstPage() override;
  int32_t GoToLastPage() override;
  int32_t UpdateSinglePage(FwCmdUI* state) override;
  int32_t UpdateFacing(FwCmdUI* state) override;
  int32_t UpdateContinuous(FwCmdUI* state) override;
  int32_t UpdateContinuousFacing(FwCmdUI* state) override;
  int32_t UpdateNextView(FwCmdUI* state) override;
  int32_t UpdatePreviousView(FwCmdUI* state) override;

  // A command of the zoom menu (a percentage, a fit or Zoom To); owner is
  // the Zoom To dialog's parent.
  void RunZoomCommand(uint32_t id, HWND owner);

 private:
  // The service while a book is current, else null.
  IEPUB_ModuleService* Service() const;
  void SetZoomText(const CKL_WideString& text);

  CReader_App* app_;
};

#endif  // EPUB_MODULE_CEPUB_STATUSBARHANDLER_H_

// The one interface through which the rest of the program reaches the open
// books and their views, and the registry of the books' navigation panels.
// Every operation acts on the current book's view; without one it does
// nothing and answers the base value.
#ifndef EPUB_MODULE_IEPUB_MODULESERVICE_H_
#define EPUB_MODULE_IEPUB_MODULESERVICE_H_

#include <cstdint>

#include "app/objects/application/creader_epubmodule.h"
#include "base/ckl_widestring.h"
#include "platform/ebook/lectrix_api.h"
#include "platform/system/win_fwd.h"

class CReader_App;
class IEPUB_ViewService;

// A panel of a book's navigation pane (pages, bookmarks).
class IEPUB_NavPanel {
 public:
  virtual ~IEPUB_NavPanel() = default;
  virtual void Release() = 0;
  // Its command name, "ShowHideEPUBThumbnails" or "ShowHideEPUBBookmarks".
  virtual CKL_WideString GetName() = 0;
  virtual void Activate() = 0;
  virtual void Resize(int32_t width, int32_t height) = 0;
  // The document frame window it belongs to.
  virtual HWND GetFrameWindow() = 0;
  // The pages panel takes a rotation in quarter turns.
  virtual void Notify(int32_t value) = 0;
  virtual void SetCurrentPage(int32_t page) = 0;
};

class IEPUB_ModuleService : public CReader_EPUBModule {
 public:
  ~IEPUB_ModuleService() override = default;
  virtual int32_t HasCurrentBook() { return 0; }
  virtual int32_t SetPageMode(int32_t) { return 0; }
  virtual int32_t GetPageMode() { return -1; }
  virtual int32_t EnterFullScreen() { return 0; }
  virtual int32_t ExitFullScreen() { return 0; }
  virtual int32_t TogglePane() { return 0; }
  virtual int32_t ResetPane() { return 0; }
  virtual int32_t NotifyPanel(const CKL_WideString&, int32_t) { return 0; }
  virtual int32_t SyncPanel(const CKL_WideString&) { return 0; }
  virtual int32_t GoToAction(YDP_HACTION) { return 0; }
  virtual int32_t GoToPagePoint(int32_t, float, float) { return 0; }
  virtual int32_t GoToPage(int32_t) { return 0; }
  virtual int32_t Zoom(int32_t) { return 0; }
  virtual int32_t SetZoom(int32_t, double) { return 0; }
  virtual double GetZoom() { return 0.0; }
  virtual int32_t GetZoomKind() { return 0; }
  virtual int32_t UpdateZoomSlider() { return 0; }
  virtual int32_t UpdateZoomText() { return 0; }
  virtual int32_t SetStatusPage(int32_t) { return 0; }
  virtual int32_t PreviousPage() { return 0; }
  virtual int32_t NextPage() { return 0; }
  virtual int32_t FirstPage() { return 0; }
  virtual int32_t LastPage() { return 0; }
  virtual int32_t Rotate(int32_t) { return 0; }
  virtual int32_t PreviousView() { return 0; }
  virtual int32_t NextView() { return 0; }
  virtual int32_t NoPreviousView() { return 0; }
  virtual int32_t NoNextView() { return 0; }
  virtual int32_t IsActualSize() { return 0; }
  virtual int32_t IsFitPage() { return 0; }
  virtual int32_t IsFitWidth() { return 0; }
  virtual int32_t IsFitVisible() { return 0; }
  virtual int32_t IsSinglePage() { return 0; }
  virtual int32_t IsContinuous() { return 0; }
  virtual int32_t IsFacing() { return 0; }
  virtual int32_t IsContinuousFacing() { return 0; }
  virtual int32_t IsCoverAlone() { return 0; }
  virtual int32_t ToggleCoverAlone() { return 0; }
  virtual int32_t AtFirstPage() { return 0; }
  virtual int32_t AtLastPage() { return 0; }
  virtual int32_t AtMaxZoom() { return 0; }
  virtual int32_t AtMinZoom() { return 0; }
  virtual int32_t IsReversed() { return 0; }
  virtual int32_t ToggleReversed() { return 0; }
  // Borrowed; made on first request.
  virtual IEPUB_ViewService* GetViewService() { return nullptr; }
  // Takes the panel (released at UnregisterPanels); 0 when one of that name
  // and frame window is held.
  virtual int32_t RegisterPanel(IEPUB_NavPanel*) { return 0; }
  virtual IEPUB_NavPanel* FindPanel(HWND, const CKL_WideString&) { return nullptr; }
  virtual int32_t UnregisterPanels(HWND) { return 0; }
  // Operation 49 (MakeCover): the application object calls it RenderCover.
  bool RenderCover(const CKL_WideString&, const CKL_WideString&) override { return false; }
  virtual CKL_WideString GetBookTitle(const CKL_WideString&) { return {}; }
  // Operation 51 (IsOpen), as the application object names it.
  bool IsBookOpen(const CKL_WideString&) override { return false; }
};

// The module's service of the application, or null.
IEPUB_ModuleService* EPUB_GetModuleService(CReader_App* app);

#endif  // EPUB_MODULE_IEPUB_MODULESERVICE_H_

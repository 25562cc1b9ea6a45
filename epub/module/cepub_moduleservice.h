// The EPUB module's service: the viewing operations on the current book's
// view, the open-book questions and the navigation panels' registry.
#ifndef EPUB_MODULE_CEPUB_MODULESERVICE_H_
#define EPUB_MODULE_CEPUB_MODULESERVICE_H_

#include <memory>
#include <vector>

#include "epub/module/iepub_moduleservice.h"

class CEPUB_DocManager;
class CEPUB_PaneManager;
class CReader_DockLayout;
class CEPUB_View;
class CEPUB_ViewService;

class CEPUB_ModuleService : public IEPUB_ModuleService {
 public:
  // Both borrowed; books may be null until the module makes its list.
  CEPUB_ModuleService(CReader_App* app, CEPUB_DocManager* books);
  ~CEPUB_ModuleService() override;

  int32_t HasCurrentBook() override;
  int32_t SetPageMode(int32_t mode) override;
  int32_t GetPageMode() override;
  int32_t EnterFullScreen() override;
  int32_t ExitFullScreen() override;
  // Shows every bar of the active frame's pane when all are hidden, else
  // hides them all.
  int32_t TogglePane() override;
  // Docks the active frame's pane's bars again.
  int32_t ResetPane() override;
  int32_t NotifyPanel(const CKL_WideString& name, int32_t value) override;
  int32_t SyncPanel(const CKL_WideString& name) override;
  int32_t GoToPagePoint(int32_t page, float x, float y) override;
  int32_t GoToPage(int32_t page) override;
  int32_t Zoom(int32_t step) override;
  int32_t SetZoom(int32_t kind, double factor) override;
  double GetZoom() override;
  int32_t GetZoomKind() override;
  int32_t UpdateZoomSlider() override;
  int32_t UpdateZoomText() override;
  int32_t SetStatusPage(int32_t page) override;
  int32_t PreviousPage() override;
  int32_t NextPage() override;
  int32_t FirstPage() override;
  int32_t LastPage() override;
  int32_t Rotate(int32_t clockwise) override;
  int32_t PreviousView() override;
  int32_t NextView() override;
  int32_t NoPreviousView() override;
  int32_t NoNextView() override;
  int32_t IsActualSize() override { return GetZoomKind() == 2; }
  int32_t IsFitPage() override { return GetZoomKind() == 3; }
  int32_t IsFitWidth() override { return GetZoomKind() == 4; }
  int32_t IsFitVisible() override { return GetZoomKind() == 7; }
  int32_t IsSinglePage() override { return GetPageMode() == 0; }
  int32_t IsContinuous() override { return GetPageMode() == 1; }
  int32_t IsFacing() override { return GetPageMode() == 2; }
  int32_t IsContinuousFacing() override { return GetPageMode() == 3; }
  int32_t IsCoverAlone() override;
  int32_t ToggleCoverAlone() override;
  int32_t AtFirstPage() override;
  int32_t AtLastPage() override;
  int32_t AtMaxZoom() override;
  int32_t AtMinZoom() override;
  int32_t IsReversed() override;
  int32_t ToggleReversed() override;
  IEPUB_ViewService* GetViewService() override;
  int32_t RegisterPanel(IEPUB_NavPanel* panel) override;
  IEPUB_NavPanel* FindPanel(HWND frame, const CKL_WideString& name) override;
  int32_t UnregisterPanels(HWND frame) override;
  bool RenderCover(const CKL_WideString& book, const CKL_WideString& image) override;
  CKL_WideString GetBookTitle(const CKL_WideString& path) override;
  bool IsBookOpen(const CKL_WideString& path) override;

  void SetBooks(CEPUB_DocManager* books) { books_ = books; }
  // Borrowed; null until the module makes its pane manager.
  void SetPanes(CEPUB_PaneManager* panes) { panes_ = panes; }
  CEPUB_PaneManager* GetPanes() const { return panes_; }
  // Borrowed: the active document frame's pane, or null.
  CReader_DockLayout* ActivePane() const;
  // Borrowed: the current book's view, or null.
  CEPUB_View* CurrentView() const;
  // Every panel still registered, released.
  void UnregisterAllPanels();

 private:
  HWND ActiveFrame() const;
  // After a view change: the view repaints and updates its navigation.
  void Navigated(CEPUB_View* view);

  CReader_App* app_;
  CEPUB_DocManager* books_;
  CEPUB_PaneManager* panes_ = nullptr;
  std::vector<IEPUB_NavPanel*> panels_;
  std::unique_ptr<CEPUB_ViewService> viewService_;
};

#endif  // EPUB_MODULE_CEPUB_MODULESERVICE_H_

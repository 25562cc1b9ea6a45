// What the interface chrome asks of the program's windows, answered by the
// main frame's side: the frame, the in-place state, the reading history
// and the task pages of the UI manager with their menu. The main frame
// installs it while its window exists.
#ifndef SHELL_FRAME_CREADER_CHROMEHOST_H_
#define SHELL_FRAME_CREADER_CHROMEHOST_H_

#include <vector>

#include "app/chrome/chrome_host.h"

class CMainFrame;
class CReader_App;

class CReader_ChromeHost : public IReader_ChromeHost {
 public:
  // frame and app are borrowed and must outlive the host's installation.
  CReader_ChromeHost(CMainFrame* frame, CReader_App* app) : frame_(frame), app_(app) {}

  int IsTabbedToolbarMode() override;
  FwWnd* GetFrameWindow() override;
  int IsInPlaceActive() override;
  // The application's classic-look flag, kept by its skin list.
  int IsClassicLook() override;
  void SetClassicLook(int classic) override;
  int IsChineseSimplifiedUI() override;
  void NotifyLookChanged() override;
  CReader_FileHistory* GetFileHistory() override;
  int GetTaskPageCount() override;
  CReader_TaskPageProvider* GetTaskPageAt(int index, int* command_id) override;
  int TrackTaskPageMenu(const std::vector<CReader_TaskPageMenuEntry>& entries, POINT screen,
                        HWND owner) override;
  CReader_DockLayout* GetFrameDockLayout(HWND frame) override;
  CReader_DockLayout* GetActiveDockLayout() override;
  void NotifyActivePageWindow() override;
  int ShowNavigationMenu(HWND owner, POINT screen) override;
  CReader_AccountFields* GetAccountFields() override;
  CTVHtmlView* GetHiddenWebView() override;
  HWND GetStoreViewWindow() override;
  int IsFullScreen() override;
  int ShowMenuBarItem(const char* item, POINT screen) override;
  int ShowStartMenu(POINT screen, HWND owner) override;
  KitRibbonElement* FindStatusBarElement(UINT id) override;
  int IsStatusBarShown() override;
  void SetStatusBarShown(int shown) override;
  int AreDocumentElementsShown() override;
  CReader_SettingsStore* GetSettingsStore() override;
  int MessageBox(HWND owner, const CKL_WideString& text, UINT style) override;
  int OfferZoomMenu(HWND owner, POINT anchor) override;

 private:
  CMainFrame* frame_;
  CReader_App* app_;
};

#endif  // SHELL_FRAME_CREADER_CHROMEHOST_H_

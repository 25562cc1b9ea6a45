// The reading-bookmark module ("TVBookmark Panel"): the "ShowHideTVBookmarks"
// panel of the navigation pane with one list per document and pane page,
// and the ribbon marker drawn at every shown page's top-right corner, which
// marks or unmarks the page when clicked.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKPANEL_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKPANEL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_navpanel.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_rect.h"

class CKL_Bitmap;
class CReader_App;
class CReader_ReadingBookmarkPanel;
class CTVBM_View;
class CTVBM_DataView;

inline constexpr char kReadingBookmarkPanelName[] = "ShowHideTVBookmarks";
inline constexpr char kReadingBookmarkModuleName[] = "TVBookmark Panel";

enum : uint32_t {
  kRbmLargeIcon = 8000,
  kRbmSmallIcon = 8001,
  kRbmDeleteDisabledIcon = 8002,
  kRbmDeleteEnabledIcon = 8003,
  kRbmMarkerCursor = 8004,
  kRbmUnmarkedImage = 8005,
  kRbmMarkedImage = 8006,
};

class CReader_ReadingBookmarkPanelView : public CReader_NavPanelView {
 public:
  CReader_ReadingBookmarkPanelView(CReader_ReadingBookmarkPanel* panel, CPDF_Document* document);
  ~CReader_ReadingBookmarkPanelView() override;

  int32_t AddBookmark() override { return 0; }
  int32_t SyncToPageRecord(CReader_SyncToPageRecord record) override {
    record.list.reset();
    return 1;
  }
  int32_t SyncToPage(int32_t) override { return 1; }
  HWND GetWindow() override;
  int32_t Refresh() override;

  // Makes the panel window; false when it cannot be made.
  bool Create(CPDF_Document* document, HWND parent);
  bool HasReadingBookmark(int32_t page_index) const;
  // Unmarks a marked page; asks for the text of an unmarked one and marks
  // it unless the dialog is cancelled.
  void ToggleReadingBookmark(int32_t page_index);
  // The list reads the file again.
  void Reload();
  // Makes the toolbar and the rows of the records read at creation, once:
  // on the first Refresh, or when the pane shows the window itself.
  void PrepareFirstShow();

  CPDF_Document* GetDocument() const { return document_; }
  HWND GetParentWindow() const { return parent_; }
  CReader_ReadingBookmarkPanel* GetPanel() const { return panel_; }
  CReader_App* GetApp() const;
  CTVBM_DataView* GetDataView() const;

 private:
  CReader_ReadingBookmarkPanel* panel_;
  CPDF_Document* document_;
  HWND parent_ = nullptr;
  bool toolbarCreated_ = false;
  std::unique_ptr<CTVBM_View> window_;
};

class CReader_ReadingBookmarkDocListener : public CReader_DocEventHandler {
 public:
  CReader_ReadingBookmarkDocListener(CReader_ReadingBookmarkPanel* panel, CReader_App* app)
      : panel_(panel), app_(app) {}
  void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;

 private:
  CReader_ReadingBookmarkPanel* panel_;
  CReader_App* app_;
};

class CReader_ReadingBookmarkMarkerHandler : public CReader_InputListener {
 public:
  CReader_ReadingBookmarkMarkerHandler(CReader_ReadingBookmarkPanel* panel, CReader_App* app);
  ~CReader_ReadingBookmarkMarkerHandler() override;
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;

 private:
  CReader_ReadingBookmarkPanel* panel_;
  CReader_App* app_;
  CReader_PageView* pressed_ = nullptr;
  bool cursor_loaded_ = false;
  HCURSOR cursor_ = nullptr;
};

class CReader_ReadingBookmarkPanel : public CReader_NavPanel {
 public:
  CReader_ReadingBookmarkPanel();
  ~CReader_ReadingBookmarkPanel() override;

  void Init(IReader_App* app) override;
  void Exit() override {}
  CKL_ByteString GetCommandName() override { return kReadingBookmarkPanelName; }
  CKL_WideString GetTitle() override;
  CKL_WideString GetMenuText() override;
  CKL_WideString GetTooltip() override;
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND parent_window) override;
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND parent_window) override;
  void RemovePanelView(CPDF_Document* document, HWND parent_window) override;
  void ActivatePanelView(CPDF_Document* document, HWND parent_window) override;
  CReader_NavPanelView* LookupPanelView(CPDF_Document* document) override;
  bool MakesViewsOnDemand() override { return true; }
  UINT ViewControlId() const override;
  // This panel's current object is a reload: every list reads its file
  // again (the account changed); answers 0.
  intptr_t GetCurrentObject() override { return ReloadAll(); }
  intptr_t ReloadAll();
  CKL_Bitmap* GetLargeIcon() override;
  CKL_Bitmap* GetSmallIcon() override;

  CReader_App* GetApp() const { return app_; }
  // Borrowed: valid until the panel goes; made on the first call, null when
  // it cannot be.
  CKL_Bitmap* GetMarkerImage(bool marked) const;
  // The active panel view of the application's current document, or null.
  CReader_ReadingBookmarkPanelView* ActiveViewOfCurrentDocument();
  // Whether the page shows the filled marker.
  bool IsPageMarked(CReader_PageView* page_view);
  // The page view's marker in its window; the image size follows the
  // page's marked state.
  KL_RECT MarkerRectOf(CReader_PageView* page_view);
  // Invalidates the marker of page_index in every view of the document, or
  // every visible marker with -1.
  void RefreshMarkers(CPDF_Document* document, int32_t page_index);
  // Every view of the document not on page_index goes to it.
  void GoToReadingBookmark(CPDF_Document* document, int32_t page_index);
  int32_t CountPanelViews() const { return static_cast<int32_t>(panelViews_.size()); }
  CReader_ReadingBookmarkPanelView* GetPanelView(int32_t index) const {
    return panelViews_[static_cast<size_t>(index)].get();
  }

 private:
  CReader_App* app_ = nullptr;
  std::vector<std::unique_ptr<CReader_ReadingBookmarkPanelView>> panelViews_;
  CKL_MapPtrToPtr activeViews_{10};
  std::unique_ptr<CKL_Bitmap> largeIcon_;
  std::unique_ptr<CKL_Bitmap> smallIcon_;
  mutable std::unique_ptr<CKL_Bitmap> unmarkedImage_;
  mutable std::unique_ptr<CKL_Bitmap> markedImage_;
};

class CReader_ReadingBookmarkModule : public CReader_Module {
 public:
  explicit CReader_ReadingBookmarkModule(CReader_App* app);
  ~CReader_ReadingBookmarkModule() override;
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kReadingBookmarkModuleName; }
  CReader_ReadingBookmarkPanel* GetPanel() const { return panel_.get(); }

 private:
  CReader_App* app_;
  std::unique_ptr<CReader_ReadingBookmarkPanel> panel_;
  std::unique_ptr<CReader_ReadingBookmarkDocListener> docListener_;
  std::unique_ptr<CReader_ReadingBookmarkMarkerHandler> markerHandler_;
};

// An icon of the module's pack made from its PNG image; null when the image
// is missing. Returns an owned icon; release with DestroyIcon.
HICON Reader_LoadReadingBookmarkIcon(CReader_App* app, uint32_t id);

// The module factory (position 12 of the module table).
CReader_Module* Reader_CreateReadingBookmarkModule(HINSTANCE instance, CReader_App* app);

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKPANEL_H_

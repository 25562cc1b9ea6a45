// The thumbnail module ("ShowHideThumbnails"): the "Pages" panel of the
// navigation pane, one thumbnail window per document and pane page, the
// listeners that keep the windows in step with the document, the
// "Thumbnail" selection handler, and the "Page Properties" source with its
// "Tab Order" page for the "PropertyBox" module. Texts, the context menu,
// the Tab Order dialog and the icons come from the module's own pack.
#ifndef TOOLS_PANELS_THUMBNAILS_CREADER_THUMBNAILPANEL_H_
#define TOOLS_PANELS_THUMBNAILS_CREADER_THUMBNAILPANEL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_mapptrtoptr.h"

class CKL_Bitmap;
class CQV_ThumbnailView;
class CReader_App;
class CReader_ResourcePack;
class CReader_TabOrderPage;
class CReader_ThumbnailPanel;

inline constexpr char kThumbnailPanelName[] = "ShowHideThumbnails";
inline constexpr char kThumbnailSelectionName[] = "Thumbnail";
// The property box's kind of page properties.
inline constexpr int32_t kPagePropertyKind = 2;

// Pack entries and texts.
enum : uint32_t {
  kThumbLargeIcon = 10335,
  kThumbSmallIcon = 10336,
  kThumbMenu = 10302,
  kThumbTabOrderDialog = 10318,
  kThumbTextPages = 10325,
  kThumbTextTooltip = 10326,
  kThumbTextTabOrder = 10327,
  kThumbTextRowOrder = 10328,
  kThumbTextUnspecified = 10331,
  kThumbTextExplanation = 10332,
  kThumbTextMenu = 10333,
  kThumbTextPageProperties = 10334,
};

// The module's pack, opened for one use.
struct CReader_ThumbnailPack {
  CReader_ThumbnailPack();
  ~CReader_ThumbnailPack();
  CReader_ThumbnailPack(const CReader_ThumbnailPack&) = delete;
  CReader_ThumbnailPack& operator=(const CReader_ThumbnailPack&) = delete;
  CReader_ResourcePack* pack = nullptr;
};
// The module's built-in resource data (made once).
IReader_ResourceData* Reader_ThumbnailResData();
// A text of the pack through the application (the language file first);
// empty when missing.
CKL_WideString Reader_ThumbnailString(CReader_App* app, uint32_t id);

class CReader_ThumbnailPanelView : public CReader_NavPanelView {
 public:
  CReader_ThumbnailPanelView(CPDF_Document* document, CReader_App* app);
  ~CReader_ThumbnailPanelView() override;

  int32_t AddBookmark() override { return 0; }
  int32_t SyncToPage(int32_t page_index) override;
  HWND GetWindow() override;
  int32_t Refresh() override;
  int32_t Reserved7() override { return 0; }
  void SetRotation(int32_t rotation) override;

  // Makes the window in parent; false when it cannot be made.
  bool CreateWindowIn(HWND parent);
  bool HasLiveWindow() const;
  CQV_ThumbnailView* GetView() const { return window_.get(); }
  CPDF_Document* GetDocument() const { return document_; }
  CReader_App* GetApp() const { return app_; }
  HWND GetParentWindow() const { return parent_; }

 private:
  std::unique_ptr<CQV_ThumbnailView> window_;
  CPDF_Document* document_;
  CReader_App* app_;
  HWND parent_ = nullptr;
  bool rebuildPending_ = true;
};

class CReader_ThumbnailDocListener : public CReader_DocEventHandler {
 public:
  CReader_ThumbnailDocListener(CReader_App* app, CReader_ThumbnailPanel* panel)
      : app_(app), panel_(panel) {}
  // The document was marked modified: its active window re-lays out 50 ms
  // later.
  void OnDocChanged(IReader_Document* document) override;

 private:
  CReader_App* app_;
  CReader_ThumbnailPanel* panel_;
};

// The document's page edits: the document's active window reloads once
// the edit is done.
class CReader_ThumbnailAnnotListener : public CReader_DocChangeListener {
 public:
  CReader_ThumbnailAnnotListener(CReader_App* app, CReader_ThumbnailPanel* panel)
      : app_(app), panel_(panel) {}
  void OnPagesDidInsert(IReader_Document* doc, int32_t, int32_t) override { Reload(doc); }
  void OnPagesDidDelete(IReader_Document* doc, int32_t, int32_t) override { Reload(doc); }
  void OnPagesDidReplace(IReader_Document* doc, int32_t, IReader_Document*,
                         const CKL_DWordArray*) override {
    Reload(doc);
  }
  void OnPagesDidExchange(IReader_Document* doc, int32_t, int32_t) override { Reload(doc); }
  void OnPageDidRotate(IReader_Document* doc, int32_t, int32_t) override { Reload(doc); }
  void OnPageBoxesDidChange(IReader_Document* doc, int32_t, const CKL_FloatRect*,
                            const CKL_FloatRect*) override {
    Reload(doc);
  }
  void OnPageDidChange(IReader_Document* doc, int32_t, int32_t) override { Reload(doc); }

 private:
  void Reload(IReader_Document* doc);
  CReader_App* app_;
  CReader_ThumbnailPanel* panel_;
};

class CReader_ThumbnailAppListener : public CReader_AppEventHandler {};

// The "Thumbnail" owner of a document's selection.
class CReader_ThumbnailSelectionHandler : public CReader_SelectionHandler {
 public:
  CReader_ThumbnailSelectionHandler(CReader_App* app, CReader_ThumbnailPanel* panel)
      : app_(app), panel_(panel) {}
  CKL_ByteString GetName() override { return kThumbnailSelectionName; }
  int32_t CanSelectAll(IReader_Document*, void*) override { return 1; }
  void SelectAll(IReader_Document* doc, void*) override;
  int32_t CanDelete(IReader_Document* doc, void*) override;
  void DeleteSelection(IReader_Document*, void*) override {}
  int32_t CanPaste(IReader_Document*) override { return 0; }
  void Paste(IReader_Document*) override {}
  void OnDeselect(IReader_Document* doc, void*, int32_t) override;
  void OnSelect(IReader_Document*, void*) override {}
  void DeselectAll(IReader_Document* doc, void*) override;
  int32_t CanDeselectAll(IReader_Document*, void*) override { return 1; }

 private:
  CQV_ThumbnailView* WindowOf(IReader_Document* doc) const;
  CReader_App* app_;
  CReader_ThumbnailPanel* panel_;
};

class CReader_ThumbnailPanel : public CReader_NavPanel {
 public:
  CReader_ThumbnailPanel();
  ~CReader_ThumbnailPanel() override;

  void Init(IReader_App* app) override;
  void Exit() override {}
  CKL_ByteString GetCommandName() override { return kThumbnailPanelName; }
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
  // The focus page's dictionary of the current document's active window.
  intptr_t GetCurrentObject() override;
  CKL_Bitmap* GetLargeIcon() override;
  CKL_Bitmap* GetSmallIcon() override;

  // The focus page of the current document's active window, or -1.
  int32_t FocusPageOfCurrentDocument();
  // The window of a document's active panel view, or null.
  CQV_ThumbnailView* ActiveWindowOf(CPDF_Document* document);
  CReader_App* GetApp() const { return app_; }
  int32_t CountPanelViews() const { return static_cast<int32_t>(panelViews_.size()); }
  CReader_ThumbnailPanelView* GetPanelView(int32_t index) const {
    return panelViews_[static_cast<size_t>(index)].get();
  }
  CReader_TabOrderPage* GetTabOrderPage() const { return tabOrderPage_.get(); }

 private:
  // currentDocument_ once the active document's view is made.
  CPDF_Document* CurrentDocument();
  std::vector<std::unique_ptr<CReader_ThumbnailPanelView>> panelViews_;
  CKL_MapPtrToPtr activeViews_{10};
  CReader_App* app_ = nullptr;
  std::unique_ptr<CKL_Bitmap> largeIcon_;
  std::unique_ptr<CKL_Bitmap> smallIcon_;
  std::unique_ptr<CReader_ThumbnailAppListener> appListener_;
  CPDF_Document* currentDocument_ = nullptr;
  std::unique_ptr<CReader_TabOrderPage> tabOrderPage_;
  std::unique_ptr<CReader_ThumbnailSelectionHandler> selectionHandler_;
};

class CReader_ThumbnailModule : public CReader_Module {
 public:
  explicit CReader_ThumbnailModule(CReader_App* app);
  ~CReader_ThumbnailModule() override;
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kThumbnailPanelName; }
  CReader_ThumbnailPanel* GetPanel() const { return panel_.get(); }

 private:
  CReader_App* app_;
  std::unique_ptr<CReader_ThumbnailPanel> panel_;
  std::unique_ptr<CReader_ThumbnailDocListener> docListener_;
  std::unique_ptr<CReader_ThumbnailAnnotListener> annotListener_;
};

// The module factory (position 13 of the module table).
CReader_Module* Reader_CreateThumbnailModule(HINSTANCE instance, CReader_App* app);

#endif  // TOOLS_PANELS_THUMBNAILS_CREADER_THUMBNAILPANEL_H_

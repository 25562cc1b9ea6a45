// The built-in module "MarkupPanel": the "Comments" page of the navigation
// pane ("ShowHideAnnotManager"), one view and loader per document, the tool
// strip's commands, the list service other modules reach through
// Reader_GetMarkupPanel, and the listeners that keep the lists current.
#ifndef MARKUP_BASE_PANELS_CREADER_MARKUPPANELMODULE_H_
#define MARKUP_BASE_PANELS_CREADER_MARKUPPANELMODULE_H_

#include <cstdint>
#include <map>
#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_navpanel.h"
#include "markup/base/panels/creader_annotlistbitmaps.h"
#include "markup/base/panels/creader_annotlistbutton.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CReader_AnnotListItemDrawer;
class CReader_AnnotListModel;
class CReader_AnnotListView;
class CReader_App;
class CReader_MarkupPanelModule;
class CReader_ResourcePack;
class IReader_ResourceData;

inline constexpr char kAnnotListPanelName[] = "ShowHideAnnotManager";

// Pack entries and texts of the module.
enum : uint32_t {
  kMarkupPanelLargeIcon = 21601,
  kMarkupPanelSmallIcon = 21737,
  kMarkupPanelSortMenu = 21707,
  kMarkupPanelShowHideMenu = 21738,
  kMarkupPanelTextTitle = 21701,
  kMarkupPanelTextDescription = 21716,
  kMarkupPanelTextMenu = 21737,
  kMarkupPanelHideAll = 21740,
  kMarkupPanelShowAll = 21741,
};

// The module's compiled resources (made once).
IReader_ResourceData* Reader_MarkupPanelResData();
// The number of entries of the pack's directory.
uint32_t Reader_MarkupPanelPackEntryCount();

class CReader_AnnotListNavPanel : public CReader_NavPanel {
 public:
  explicit CReader_AnnotListNavPanel(CReader_MarkupPanelModule* module);
  ~CReader_AnnotListNavPanel() override;

  CKL_ByteString GetCommandName() override { return kAnnotListPanelName; }
  CKL_WideString GetTitle() override;
  CKL_WideString GetMenuText() override;
  CKL_WideString GetTooltip() override;
  // One view per document: a second page window of the document gets
  // none.
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override;
  void RemovePanelView(CPDF_Document* document, HWND page_window) override;
  // Builds the list when the panel is on screen.
  void ActivatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* LookupPanelView(CPDF_Document* document) override;
  bool MakesViewsOnDemand() override { return true; }
  UINT ViewControlId() const override;
  // One list a document: another frame of it gets no page.
  bool WouldMakeViewOf(CPDF_Document* document) override;
  CKL_Bitmap* GetLargeIcon() override;
  CKL_Bitmap* GetSmallIcon() override;

  // Borrowed: made by the first CreatePanelView.
  CReader_AnnotListItemDrawer* GetItemDrawer() const { return drawer_.get(); }
  // Where the views' lists take the bitmaps they lay themselves out in.
  CReader_AnnotListBitmaps* GetBitmaps() { return &bitmaps_; }
  // Replaces the drawer of the panel and of every view (tests draw with
  // their own).
  void SetItemDrawer(std::unique_ptr<CReader_AnnotListItemDrawer> drawer);

 private:
  class ButtonListener : public CReader_AnnotListButtonListener {
   public:
    explicit ButtonListener(CReader_MarkupPanelModule* module) : module_(module) {}
    void OnClick(UINT control_id) override;

   private:
    CReader_MarkupPanelModule* module_;
  };

  CReader_MarkupPanelModule* module_;
  std::unique_ptr<CReader_AnnotListItemDrawer> drawer_;
  // Outlives the views, which the model holds.
  CReader_AnnotListBitmaps bitmaps_;
  std::unique_ptr<ButtonListener> listener_;
};

class CReader_MarkupPanelAppListener : public CReader_AppEventHandler {
 public:
  explicit CReader_MarkupPanelAppListener(CReader_MarkupPanelModule* module) : module_(module) {}
  // The menus were built again (a new interface language).
  void OnUILanguageChanged() override;

 private:
  CReader_MarkupPanelModule* module_;
};

class CReader_MarkupPanelDocListener : public CReader_DocEventHandler {
 public:
  explicit CReader_MarkupPanelDocListener(CReader_MarkupPanelModule* module) : module_(module) {}
  // Both carry the document view.
  void OnViewAnimationStarted(void* view) override;
  void OnViewAnimationStopped(void* view) override;

 private:
  CReader_MarkupPanelModule* module_;
};

class CReader_MarkupPanelAnnotListener : public CReader_DocChangeListener {
 public:
  explicit CReader_MarkupPanelAnnotListener(CReader_MarkupPanelModule* module) : module_(module) {}
  void OnPagesWillInsert(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesDidInsert(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesWillDelete(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesDidDelete(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesWillReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                          const CKL_DWordArray* pages) override;
  void OnPagesDidReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                         const CKL_DWordArray* pages) override;
  void OnPagesWillExchange(IReader_Document* doc, int32_t a, int32_t b) override;
  void OnPagesDidExchange(IReader_Document* doc, int32_t a, int32_t b) override;

 private:
  CReader_MarkupPanelModule* module_;
};

class CReader_MarkupPanelModule : public CReader_Module, public IReader_MarkupPanelModule {
 public:
  // The factory entry: an owned module (ended with Release), or null.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  explicit CReader_MarkupPanelModule(CReader_App* app);
  ~CReader_MarkupPanelModule() override;
  CReader_MarkupPanelModule(const CReader_MarkupPanelModule&) = delete;
  CReader_MarkupPanelModule& operator=(const CReader_MarkupPanelModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kMarkupPanelModuleName; }
  CReader_AnnotListPanel* GetAnnotListPanel() override;

  // The tool strip's commands for the active document's view.
  void OnCommand(UINT id);
  // The texts, type names, button texts and captions again.
  void OnLanguageChanged();

  CReader_App* GetApp() const { return app_; }
  CReader_AnnotListModel* GetModel() const { return model_.get(); }
  CReader_AnnotListNavPanel* GetNavPanel() const { return nav_panel_.get(); }
  HFONT GetFont() const { return font_; }
  // Borrowed: null when the pack had no such image. The panel's two icons
  // are made on their first call.
  CKL_DIBSource* GetImage(uint32_t id) const;
  // A text of the pack through the active language; empty without it.
  CKL_WideString LoadText(uint32_t id) const;
  // Adds the six buttons to a new view.
  void AddButtons(CReader_AnnotListView* view);
  // The six buttons' texts again.
  void SetButtonTexts(CReader_AnnotListView* view);

 private:
  void ShowSortMenu(CReader_AnnotListView* view);
  void ShowShowHideMenu(CReader_AnnotListView* view);
  // The menu's popup under the button; the chosen command or 0.
  uint32_t TrackMenu(CReader_AnnotListView* view, HMENU menu, UINT button_id);

  CReader_App* app_;
  std::unique_ptr<CReader_AnnotListModel> model_;
  HFONT font_ = nullptr;
  CReader_ResourcePack* pack_ = nullptr;
  static bool IsIcon(uint32_t id) {
    return id == kMarkupPanelLargeIcon || id == kMarkupPanelSmallIcon;
  }

  mutable std::map<uint32_t, std::unique_ptr<CKL_DIBSource>> images_;
  std::unique_ptr<CReader_AnnotListNavPanel> nav_panel_;
  std::unique_ptr<CReader_MarkupPanelAppListener> app_listener_;
  std::unique_ptr<CReader_MarkupPanelDocListener> doc_listener_;
  std::unique_ptr<CReader_MarkupPanelAnnotListener> annot_listener_;
};

// Borrowed: the module, or null when it is not loaded.
CReader_MarkupPanelModule* Reader_GetMarkupPanelModule(IReader_App* app);

#endif  // MARKUP_BASE_PANELS_CREADER_MARKUPPANELMODULE_H_

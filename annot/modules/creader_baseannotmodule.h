// The "BaseAnnot" module, home of the annotation framework: it owns the
// event router with its capture and input handlers, the annotation
// selection tool "Annot" with its toolbar button and "Tools" menu item, the
// "PasteAnnot" entry of the page context menu, and the cursors and bitmaps
// of its resource pack. Other modules reach it through its handler manager
// (Reader_GetAnnotHandlerMgr).
#ifndef ANNOT_MODULES_CREADER_BASEANNOTMODULE_H_
#define ANNOT_MODULES_CREADER_BASEANNOTMODULE_H_

#include <memory>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_ActionHandler;
class CReader_AnnotActionProvider;
class CReader_BookmarkActionProvider;
class CReader_PageActionProvider;
class CReader_ActionsPage;
class CReader_AnnotCapture;
class CReader_AnnotCaptureForwarder;
class CReader_AnnotInputForwarder;
class CReader_AnnotResCache;
class CReader_AnnotSelectTool;
class CReader_App;
class CReader_ResourcePack;
class CReader_SpellCheckHolder;
class CReader_SpellingPageProvider;

class CReader_BaseAnnotModule : public CReader_Module,
                                public CReader_AnnotHandlerMgr,
                                public CReader_DocChangeListener {
 public:
  // Image ids of the "Annot" tool: menu, classic toolbar, tabbed toolbar.
  static constexpr uint32_t kImageMenu = 20009;
  static constexpr uint32_t kImageToolbar = 20010;
  static constexpr uint32_t kImageTabbedToolbar = 20036;

  // Registers its parts with the application and adds its commands to
  // what the UI manager has; a part that cannot be made is left out.
  CReader_BaseAnnotModule(HINSTANCE instance, CReader_App* app);
  // Unregisters everything the constructor registered, last first, then
  // destroys it.
  ~CReader_BaseAnnotModule() override;
  CReader_BaseAnnotModule(const CReader_BaseAnnotModule&) = delete;
  CReader_BaseAnnotModule& operator=(const CReader_BaseAnnotModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return "BaseAnnot"; }

  // Borrowed: null only when it could not be made.
  CReader_AnnotCapture* GetRouter() const { return router_.get(); }
  CReader_AnnotSelectTool* GetSelectTool() const { return tool_.get(); }
  // Null without a property box.
  CReader_ActionsPage* GetActionsPage() const { return actions_page_.get(); }
  // Borrowed: the application's action handler made by this module.
  CReader_ActionHandler* GetActionHandler() const { return action_handler_; }
  // A module text (the active language file first).
  CKL_WideString LoadText(uint32_t id);

  // CReader_AnnotHandlerMgr.
  void RegisterHandler(CReader_AnnotHandler* handler) override;
  void SetActionProvider(int32_t position, CReader_ActionProvider* provider) override;
  void SetAnnotGroupProvider(CReader_AnnotGroupProvider* provider) override;
  CReader_AnnotGroupProvider* GetAnnotGroupProvider() override;
  int32_t ShowContextMenu(CReader_PageView* page_view, const POINT& point) override;
  CReader_AnnotTabOrder* NewTabOrder(CReader_Page* page, const CKL_ByteString& subtype,
                                     const CKL_ByteString& kind) override;
  CReader_PropertyBox* GetPropertyBox() override;
  CReader_DialogService* GetGlobalWnd() override;
  HCURSOR GetCursor(int32_t index) override;
  HBITMAP GetBitmap(int32_t index) override;
  void SelectAnnotsInRect(CReader_PageView* page_view, const KL_RECT& rect) override;
  void SelectAnnot(IReader_Document* document, CReader_Annot* annot) override;
  int32_t CanHandleSelection(IReader_Document* document) override;
  int32_t CanSelectAnnot(CReader_Annot* annot) override;
  void DeleteSelection(IReader_Document* document) override;
  int32_t RemoveAnnot(CReader_Annot* annot) override;
  void SetDragRect(CReader_PageView* page_view, const KL_RECT& rect) override;
  void AddDragPoint(CReader_PageView* page_view, const POINT& point, int32_t point_flag,
                    int32_t selector) override;
  void ClearDragOutline() override;
  void AddOperationListener(CReader_AnnotOperationListener* listener) override;
  CReader_SpellChecker* GetSpellChecker() override;
  // CReader_DocChangeListener: pages about to go or move change what the
  // property box shows.
  void OnPagesWillDelete(IReader_Document*, int32_t, int32_t) override { UpdatePropertyBox(); }
  void OnPagesWillReplace(IReader_Document*, int32_t, IReader_Document*,
                          const CKL_DWordArray*) override {
    UpdatePropertyBox();
  }
  void OnPagesWillExchange(IReader_Document*, int32_t, int32_t) override { UpdatePropertyBox(); }
  CKL_WideString GetEditCommandText(IReader_Document* document, int32_t command) override;

  // The "Page" context menu's procedure (client data: the module; argument:
  // the CReader_Menu being built).
  static void OnPageContextMenu(void* module, void* menu);
  // The "PasteAnnot" item's procedures (client data: the module).
  static int OnPasteAnnot(void* module);
  static int CanPasteAnnot(void* module);
  // The "Annot" button's and menu item's procedures (client data: the
  // application and the tool).
  static int OnSelectTool(void* data);
  static int CanSelectTool(void* data);
  static int IsToolCurrent(void* data);

 private:
  class AppEvents : public CReader_AppEventHandler {
   public:
    explicit AppEvents(CReader_BaseAnnotModule* module) : module_(module) {}
    void OnActivateApp(int32_t active) override;
    void OnUILanguageChanged() override { module_->ResetTexts(); }

   private:
    CReader_BaseAnnotModule* module_;
  };
  class DocEvents : public CReader_DocEventHandler {
   public:
    explicit DocEvents(CReader_BaseAnnotModule* module) : module_(module) {}
    void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;
    bool DrawsOnPagePaint(CReader_DocView* view) override;
    void OnViewDestroyed(CReader_DocView* view) override;
    void OnDocumentActivated(IReader_Document*) override { module_->RefreshShownPropertyBox(); }
    void OnDocumentDeactivated(IReader_Document*) override { module_->RefreshShownPropertyBox(); }
    void OnAnnotSelectionChanged() override;

   private:
    CReader_BaseAnnotModule* module_;
  };
  class PageViewEvents : public CReader_PageViewListener {
   public:
    explicit PageViewEvents(CReader_BaseAnnotModule* module) : module_(module) {}
    void OnPageViewOpened(CReader_PageView* page_view) override;
    void OnPageViewClosing(CReader_PageView* page_view) override;
    void OnPageBecameVisible(CReader_PageView* page_view) override;
    void OnPageBecameInvisible(CReader_PageView* page_view) override;

   private:
    CReader_BaseAnnotModule* module_;
  };
  struct PackRelease {
    void operator()(CReader_ResourcePack* pack) const;
  };

  // The property box's source and lock property of the annotation
  // selection, and the "Actions" page.
  void AddPropertyBoxParts();
  // The three action providers, at positions 0, 1 and 2 of the page.
  void AddActionProviders();
  // Updates the property box for its current kind when it is shown.
  void RefreshShownPropertyBox();
  void UpdatePropertyBox();
  void AddToolbarButton();
  void AddMenuItem();
  // The texts of the button and the menu item again (language change).
  void ResetTexts();

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack_;
  std::unique_ptr<CReader_AnnotResCache> res_cache_;
  std::unique_ptr<CReader_AnnotCapture> router_;
  std::unique_ptr<DocEvents> doc_events_;
  std::unique_ptr<CReader_AnnotCaptureForwarder> capture_handler_;
  std::unique_ptr<CReader_AnnotSelectTool> tool_;
  std::unique_ptr<AppEvents> app_events_;
  // Adds the "Spelling" page to the preferences dialog.
  std::unique_ptr<CReader_SpellingPageProvider> spelling_pages_;
  std::unique_ptr<CReader_AnnotInputForwarder> input_handler_;
  std::unique_ptr<PageViewEvents> page_view_events_;
  std::unique_ptr<CReader_ActionsPage> actions_page_;
  // The "Actions" page's providers of kinds 0, 1 and 2.
  std::unique_ptr<CReader_AnnotActionProvider> annot_actions_;
  std::unique_ptr<CReader_BookmarkActionProvider> bookmark_actions_;
  std::unique_ptr<CReader_PageActionProvider> page_actions_;
  // Made here and handed to the application, which releases it when it
  // ends; released here when the module ends first.
  CReader_ActionHandler* action_handler_ = nullptr;
  int32_t doc_change_registered_ = 0;
  // The program's spell checker, opened on first use.
  std::unique_ptr<CReader_SpellCheckHolder> spell_holder_;
  int32_t page_menu_registered_ = 0;
  // The toolbar image (tabbed 32 px or classic 24 px) and the 16 px image.
  std::unique_ptr<CKL_DIBSource> toolbar_image_;
  std::unique_ptr<CKL_DIBSource> menu_image_;
  // Where the page context menu was opened (screen pixels): the paste goes
  // there.
  POINT menu_point_{};
};

// The module's factory (fifth entry of the module table).
CReader_Module* Reader_CreateBaseAnnotModule(HINSTANCE instance, CReader_App* app);

#endif  // ANNOT_MODULES_CREADER_BASEANNOTMODULE_H_

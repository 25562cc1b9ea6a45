// The application object: the one object through which feature modules,
// plug-in adapters, tools, views and dialogs reach the running program. It
// keeps the open documents and the active one, the registered tools, every
// listener list and its dispatch, the feature modules made from the module
// factory table, the plug-in callback records, the settings stores and the
// UI manager.
//
// The application class makes exactly one and publishes it with
// Reader_SetApp. The application core installs its application and frame
// hosts (SetAppHost, SetFrameHost); the application object owns nothing of
// the core, and without a host every operation that needs it answers 0,
// null or empty. Everything runs on the user-interface thread.
//
// Dispatch walks a list by index and reads its length at every step, so a
// listener that registers or unregisters during a walk (which listeners
// must not do) may miss that one event but never makes the walk read past
// the list.
#ifndef APP_OBJECTS_APPLICATION_CREADER_APP_H_
#define APP_OBJECTS_APPLICATION_CREADER_APP_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/hft/reader_plugin_abi.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_pluginhandlers.h"
#include "app/objects/application/creader_plugintimers.h"
#include "app/objects/application/creader_propertieslistener.h"
#include "app/objects/application/ireader_app.h"
#include "base/ckl_mapbytestringtoptr.h"
#include "base/ckl_mapptrtoptr.h"
#include "platform/system/win_types.h"

// The message that runs the main frame's tool switch later: wParam the
// tool, lParam the activation argument.
inline constexpr UINT kReaderSetToolMessage = 0x420;
// The message sent to the document frames of a document.
inline constexpr UINT kReaderDocumentFrameMessage = 0x41F;
// The first command id of the navigation panels (the tool command records).
inline constexpr int32_t kReaderFirstToolCommand = 45401;

class CReader_PageOrganizerService;
class CReader_EPUBModule;
class IEPUB_PanelProvider;
class CReader_ThumbnailPaintListener;
class CReader_ThumbnailSite;
class CPDF_Document;
// The control id of the hidden owner window of a popup menu.
inline constexpr int kReaderPopupOwnerId = 66666;

// The completion a requester of a missing add-on or file passes as the
// second value of ReportMissingAddOn: whoever obtains the add-on calls it
// with the add-on's (or file's) name.
using Reader_AddOnCompletion = void (*)(const char16_t* name);

// A missing add-on reported through ReportMissingAddOn.
struct Reader_MissingAddOn {
  CKL_ByteString name;
  intptr_t value1 = 0;
  intptr_t value2 = 0;
};

// An add-on component of the add-on registry: when the program's updater
// reports that it was installed, installed runs with (value, name).
struct Reader_AddOnRecord {
  CKL_ByteString name;
  int32_t value = 0;
  void (*installed)(int32_t value, const char* name) = nullptr;
};

// The UI manager, which the UI work installs: create makes it for the
// application (null allowed), release_panels releases every registered
// panel, destroy ends it, query answers QueryUIManager.
struct Reader_UIManagerHooks {
  CReader_UIManager* (*create)(CReader_App* app) = nullptr;
  void (*release_panels)(CReader_UIManager* manager) = nullptr;
  void (*destroy)(CReader_UIManager* manager) = nullptr;
  intptr_t (*query)(CReader_UIManager* manager, intptr_t value) = nullptr;
};
// Copies the hooks; the next application made uses them.
void Reader_SetUIManagerHooks(const Reader_UIManagerHooks& hooks);

// The plug-in loader, which the plug-in work installs. load runs the scan
// of folder, the registered add-ins, the handshakes, the three stages and
// the unloading of failed plug-ins; unload_all unloads every plug-in, first
// to last. The program installs CReader_PluginLoader (its Install) at
// start-up; without hooks no plug-in is loaded. prefetch, optional, may map
// plug-ins of folder ahead of load on a thread of its own; load finishes it.
struct Reader_PluginLoaderHooks {
  void (*load)(CReader_App* app, const CKL_WideString& folder) = nullptr;
  void (*unload_all)(CReader_App* app) = nullptr;
  void (*prefetch)(CReader_App* app, const CKL_WideString& folder) = nullptr;
};
void Reader_SetPluginLoaderHooks(const Reader_PluginLoaderHooks& hooks);

// The process-wide application object. Borrowed: the application class
// owns it.
void Reader_SetApp(CReader_App* app);
CReader_App* Reader_GetApp();

// The process-wide current tool, set only by the main frame's tool switch.
CReader_Tool* Reader_GetCurrentToolPointer();
void Reader_SetCurrentToolPointer(CReader_Tool* tool);

// Module factories for tests and harnesses, run by InitModules after the
// table's factories in the order added. The product never calls it.
void Reader_AddTestModuleFactory(CReader_ModuleFactory factory);
void Reader_ClearTestModuleFactories();

class CReader_TransitionEffect;
class CReader_SecurityMethod;
class CReader_SecurityService;

class CReader_App : public IReader_App {
 public:
  // Runs a document's additional action of a standard kind (16 will close,
  // 17 will save, 18 did save) before its listeners hear of it.
  using DocumentActionProc = void (*)(IReader_Document* document, int32_t kind);
  // The plug-in-facing handle of a document view.
  using ViewHandleProc = void* (*)(CReader_DocView* view);
  // A plug-in's status-line text for the frame; a non-empty text is shown.
  using MessageStringProc = void (*)(HWND frame, CKL_WideString* text);
  // While it answers non-zero the main frame leaves keys untranslated and
  // consumes clicks outside the page window.
  class InputHook {
   public:
    virtual ~InputHook() = default;
    virtual int32_t IsBusy() = 0;
  };

  static constexpr int kModuleTableSize = 37;

  CReader_App();
  ~CReader_App() override;
  CReader_App(const CReader_App&) = delete;
  CReader_App& operator=(const CReader_App&) = delete;

  // Hosts. Borrowed: the core keeps them alive while installed.
  void SetAppHost(IReader_AppHost* host) { app_host_ = host; }
  IReader_AppHost* GetAppHost() const { return app_host_; }
  void SetFrameHost(IReader_FrameHost* host) { frame_host_ = host; }
  IReader_FrameHost* GetFrameHost() const { return frame_host_; }
  // The module factory table, copied; null entries are skipped.
  void SetModuleFactoryTable(const CReader_ModuleFactory (&table)[kModuleTableSize]);
  void SetDocumentActionHook(DocumentActionProc proc) { document_action_ = proc; }
  void SetViewHandleHook(ViewHandleProc proc) { view_handle_ = proc; }
  void SetMessageStringHook(MessageStringProc proc) { message_string_ = proc; }
  MessageStringProc GetMessageStringHook() const { return message_string_; }
  // Borrowed: the installer removes it (null) before it goes.
  void SetInputHook(InputHook* hook) { input_hook_ = hook; }
  InputHook* GetInputHook() const { return input_hook_; }

  // Start-up: registers the built-in tools, runs the module factories,
  // sets the ready flag and loads plug-ins. Returns 1.
  int32_t InitModules();
  // Before InitModules, once the deployment store is read: lets the plug-in
  // loader map the plug-ins InitModules will load meanwhile.
  void PrefetchPlugins();
  // Shutdown, in the fixed order the header of creader_app.cpp lists.
  void ReleaseModulesAndPlugins();
  int32_t AreModulesReady() const { return modules_ready_; }
  // The names of the registered modules, sorted (harnesses list them).
  std::vector<CKL_ByteString> GetModuleNames() const;
  void RegisterBuiltinTools();
  // After InitModules: selects the tool stored as "CurrentTool" under
  // "Preferences\General" when it is "Hand" or "Select Text"; any other
  // stored name leaves the current tool.
  void RestoreStartupTool();

  // Documents, called by the document class and the views.
  void AddDocument(IReader_Document* document);
  void RemoveDocument(IReader_Document* document);
  void StoreActiveDocument(IReader_Document* document);
  void SetActiveDocument(IReader_Document* document);
  void SetEmbeddedItemOpen(int32_t flag) { embedded_item_open_ = flag; }
  // The registered document handlers, in registration order (not owned
  // by the caller).
  const std::vector<CReader_DocSourceProvider*>& GetDocSourceProviders() const {
    return source_providers_;
  }
  int32_t IsModalStateActive() const { return modal_count_ > 0; }
  // For plug-in security handlers, keyed by parser address while a file
  // is parsed: the path being opened (a pointer to a CKL_WideString), and a
  // non-zero value once a handler told the user why it refused the file.
  CKL_MapPtrToPtr& GetOpeningFileMap() { return opening_files_; }
  CKL_MapPtrToPtr& GetFailureReportedMap() { return failure_reported_; }
  // The value TrackPopupMenu holds while its menu is open (0 otherwise).
  intptr_t GetPopupMenuValue() const { return popup_value_; }

  // Navigation panels (the tool command records): the command id of the
  // first panel of that command name (0 for none), the panel of a command
  // id, the panel at a position (null outside the records).
  int32_t GetToolCommandId(const CKL_ByteString& name);
  CReader_NavPanel* GetToolByCommandId(int32_t id);
  CReader_NavPanel* GetToolByCommandIndex(int32_t index);
  int32_t GetToolCommandCount() const { return static_cast<int32_t>(tool_commands_.size()); }
  // The command id of the record at a position, 0 outside the records.
  int32_t GetToolCommandIdAt(int32_t index) const;

  // The page organizer service (borrowed; null unless a component set one).
  CReader_PageOrganizerService* GetPageOrganizer() const { return page_organizer_; }
  void SetPageOrganizer(CReader_PageOrganizerService* service) { page_organizer_ = service; }
  // Registers the listener through RegisterListenerA and records that it
  // hears thumbnail paints; Unregister... takes it out of both.
  int32_t RegisterThumbnailPaintListener(CReader_ThumbnailPaintListener* listener);
  void UnregisterThumbnailPaintListener(CReader_ThumbnailPaintListener* listener);
  // Tell the thumbnail paint listeners, in registration order.
  void BeginThumbnailPaint(CReader_ThumbnailSite* site, HDC dc);
  void EndThumbnailPaint(CReader_ThumbnailSite* site, HDC dc);
  int32_t GetSelectionHandlerCount() const {
    return static_cast<int32_t>(selection_handlers_.size());
  }
  // Null outside the list.
  CReader_SelectionHandler* GetSelectionHandlerAt(int32_t index);
  // Borrowed: valid until the next report; null when none matches (ASCII
  // case ignored).
  const Reader_MissingAddOn* FindMissingAddOn(const CKL_ByteString& name);
  int32_t IsChineseSimplifiedUI();
  // The add-on registry. A record of a name already registered replaces it.
  void RegisterAddOn(const Reader_AddOnRecord& record);
  // Borrowed: valid until the next RegisterAddOn; null when no record has
  // exactly that name.
  const Reader_AddOnRecord* FindAddOn(const CKL_ByteString& name) const;
  // Borrowed built-in objects (null outside start-up..shutdown).
  CReader_Tool* GetHandTool() const { return hand_tool_.get(); }
  CReader_Tool* GetMarqueeZoomTool() const { return marquee_tool_.get(); }

  // Dispatch: application events.
  void FireActivateApp(int32_t active);
  void FireUILanguageChanged();
  void FireCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current);
  void FireBeforeShowMainWindow();
  void FireRecentFilesChanged(const char16_t* path);
  void FireEnterFullScreen();
  void FireExitFullScreen();
  void FireResetToolbars();
  void FireStartupDone();
  void FireAddOnMissing(const CKL_ByteString& name);
  void FireInPlaceActivated();
  void FireEnterReadMode();
  void FireExitReadMode();
  void FireViewModeChanged(int32_t mode);
  // 1 when a listener took the entry (the walk stops there).
  int32_t FireQueryReopenFile(void* file_record);
  int32_t FireQuerySessionEntry(IReader_Document* document, void* entry);

  // Dispatch: document events.
  void FireDocumentCreated(IReader_Document* document);
  void FireDocumentOpened(IReader_Document* document);
  void FireDocumentWillClose(IReader_Document* document);
  void FireDocumentClosed(IReader_Document* document);
  void FireDocumentWillSave(IReader_Document* document, intptr_t flags);
  void FireDocumentSaved(IReader_Document* document, intptr_t flags);
  void FireViewMessage(IReader_Document* document, intptr_t value);
  void FireDocumentActivated(IReader_Document* document);
  void FireDocumentDeactivated(IReader_Document* document);
  void FireDocumentNotify11(intptr_t value);
  void FireDocumentNotify12(intptr_t value);
  void FirePrintAllTabs(IReader_Document* document);
  void FireDocChanged(IReader_Document* document);
  void FireDocPermissionsChanged(IReader_Document* document);
  void FireBeforePagePaint(CReader_DocView* view, HDC dc);
  void FireAfterPagePaint(CReader_DocView* view, HDC dc);
  // Whether anything outside the page window takes part in its paint through
  // the DC: a plug-in's page-paint callback, a plug-in's tool as the current
  // tool, or a listener that draws on the view's page now.
  bool PagePaintHasOtherPainters(CReader_DocView* view);
  void FirePageWindowMessage(intptr_t value);
  void FireViewCreated(CReader_DocView* view);
  void FireViewDestroyed(CReader_DocView* view);
  void FireFrameCreated(intptr_t value, void* frame);
  void FireFrameDestroyed(IReader_Document* document, HWND frame);
  void FireFrameResized(HWND frame, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void FireAnnotSelectionChanged();
  void FireViewAnimationStarted(void* animation);
  void FireViewAnimationStopped(void* animation);

  // Dispatch: page views.
  void FirePageViewOpened(CReader_PageView* page_view);
  void FirePageViewClosing(CReader_PageView* page_view);
  void FirePageBecameVisible(CReader_PageView* page_view);
  void FirePageBecameInvisible(CReader_PageView* page_view);
  void FirePageAnnotsReloaded(CReader_PageView* page_view);

  // Dispatch: document changes.
  void FirePagesWillInsert(IReader_Document* doc, int32_t index, int32_t count);
  void FirePagesDidInsert(IReader_Document* doc, int32_t index, int32_t count);
  void FirePagesWillDelete(IReader_Document* doc, int32_t index, int32_t count);
  void FirePagesDidDelete(IReader_Document* doc, int32_t index, int32_t count);
  void FirePagesWillReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                            const CKL_DWordArray* pages);
  void FirePagesDidReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                           const CKL_DWordArray* pages);
  void FirePagesWillExchange(IReader_Document* doc, int32_t a, int32_t b);
  void FirePagesDidExchange(IReader_Document* doc, int32_t a, int32_t b);
  void FirePageWillRotate(IReader_Document* doc, int32_t page, int32_t turns);
  void FirePageDidRotate(IReader_Document* doc, int32_t page, int32_t turns);
  void FirePageBoxesWillChange(IReader_Document* doc, int32_t page, const CKL_FloatRect* media,
                               const CKL_FloatRect* crop);
  void FirePageBoxesDidChange(IReader_Document* doc, int32_t page, const CKL_FloatRect* media,
                              const CKL_FloatRect* crop);
  void FirePagesWillCopy(IReader_Document* doc, const CKL_DWordArray* pages,
                         IReader_Document* target);
  void FirePagesDidCopy(IReader_Document* doc, const CKL_DWordArray* pages,
                        IReader_Document* target);
  void FirePageWillChange(IReader_Document* doc, int32_t page, int32_t value);
  void FirePageDidChange(IReader_Document* doc, int32_t page, int32_t value);

  // Dispatch: the Preferences dialog (listeners, then records) and the
  // customisation dialog (listeners only).
  void FirePreferencePageCreate(HWND window);
  void FirePreferencePageDestroy();
  void FirePreferencePageOK();
  void FireDialogCreate(HWND window);
  void FireDialogDestroy();
  void FireDialogOK();

  // Dispatch: page input. 1 when a listener consumed it (the walk stops).
  int32_t FireKeyDown(CReader_DocView* view, uint32_t key, uint32_t flags);
  int32_t FireKeyUp(CReader_DocView* view, uint32_t key, uint32_t flags);
  int32_t FireChar(CReader_DocView* view, uint32_t ch, uint32_t flags);
  int32_t FireLButtonDown(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireLButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireLButtonDblClk(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireMouseMove(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireRButtonDown(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireRButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireRButtonDblClk(CReader_PageView* pv, uint32_t flags, const POINT* point);
  int32_t FireMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t delta, const POINT* point);

  // The current tool's input handler gets the event for an annotation;
  // 0 without an annotation, a tool or a handler.
  int32_t ForwardLButtonDown(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardLButtonUp(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardLButtonDblClk(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardMouseMove(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardRButtonDown(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardRButtonUp(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardRButtonDblClk(CReader_PageView* pv, void* annot, uint32_t flags, const POINT* pt);
  int32_t ForwardMouseWheel(CReader_PageView* pv, void* annot, uint32_t flags, int32_t delta,
                            const POINT* pt);

  // The table of the interface.
  void* GetXFAApp() override;
  int32_t GetUILanguageIndex() override;
  int32_t RegisterTool(CReader_Tool* tool) override;
  int32_t RegisterListenerA(void* object) override;
  int32_t RegisterPreferencePageListener(CReader_PreferencePageListener* listener) override;
  int32_t RegisterDialogListener(CReader_DialogListener* listener) override;
  // Preference page providers, kept borrowed in registration order; the
  // provider unregisters before it ends.
  void RegisterPreferencePage(IReader_PreferencePage* page);
  void UnregisterPreferencePage(IReader_PreferencePage* page);
  const std::vector<IReader_PreferencePage*>& GetPreferencePages() const {
    return preference_pages_;
  }
  // Page-transition effects of full screen, kept borrowed in registration
  // order; the registering piece keeps each alive until the application's
  // ReleaseModulesAndPlugins releases it (Release, last listed first). A
  // null or already listed effect is not added (result 0).
  int32_t RegisterTransition(CReader_TransitionEffect* effect);
  int32_t GetTransitionCount() const { return static_cast<int32_t>(transitions_.size()); }
  // Borrowed; null for an index outside the list.
  CReader_TransitionEffect* GetTransition(int32_t index) const;
  // Borrowed: the first effect whose style name equals name ignoring ASCII
  // case, or null.
  CReader_TransitionEffect* GetTransitionByName(const CKL_ByteString& name) const;
  // Borrowed: the first effect whose title equals title exactly, or null.
  CReader_TransitionEffect* GetTransitionByTitle(const CKL_WideString& title) const;
  int32_t RegisterToolWithCommand(CReader_NavPanel* panel) override;
  int32_t RegisterAppEventHandler(CReader_AppEventHandler* listener) override;
  int32_t UnregisterAppEventHandler(CReader_AppEventHandler* listener) override;
  int32_t RegisterDocEventHandler(CReader_DocEventHandler* listener) override;
  int32_t UnregisterDocEventHandler(CReader_DocEventHandler* listener) override;
  int32_t RegisterPageViewListener(CReader_PageViewListener* listener) override;
  int32_t UnregisterPageViewListener(CReader_PageViewListener* listener) override;
  int32_t RegisterDocChangeListener(CReader_DocChangeListener* listener) override;
  int32_t UnregisterDocChangeListener(CReader_DocChangeListener* listener) override;
  int32_t RegisterInputListener(CReader_InputListener* listener) override;
  int32_t UnregisterInputListener(CReader_InputListener* listener) override;
  int32_t RegisterCaptureHandler(CReader_CaptureHandler* handler) override;
  int32_t UnregisterCaptureHandler(CReader_CaptureHandler* handler) override;
  int32_t RegisterSelectionHandler(CReader_SelectionHandler* handler) override;
  int32_t UnregisterSelectionHandler(CReader_SelectionHandler* handler) override;
  int32_t RegisterInputHandler(CReader_InputHandler* handler) override;
  int32_t UnregisterInputHandler(CReader_InputHandler* handler) override;
  CReader_InputHandler* FindInputHandler(const CKL_ByteString& name) override;
  int32_t RegisterDocSourceProvider(CReader_DocSourceProvider* provider) override;
  int32_t UnregisterDocSourceProvider(CReader_DocSourceProvider* provider) override;
  int32_t RegisterFileTypeHandler(CReader_FileTypeHandler* handler) override;
  // Withdraws a registered handler with its entries; 0 when it was not held.
  int32_t UnregisterFileTypeHandler(CReader_FileTypeHandler* handler);
  CReader_NavPanel* FindToolByName(const CKL_ByteString& name) override;
  int32_t GetToolCount() override;
  CReader_Tool* GetToolAt(int32_t index) override;
  CReader_Tool* FindRegisteredTool(const CKL_ByteString& name) override;
  IReader_Document* GetActiveDocument() override;
  CReader_Tool* GetCurrentTool() override;
  uint32_t TrackPopupMenu(HMENU menu, int32_t x, int32_t y, int32_t return_command, HWND owner,
                          intptr_t value) override;
  int32_t IsTabbedToolbarMode() override;
  void TranslateMenu(CReader_ResourcePack* pack, HMENU menu, uint32_t id) override;
  void TranslateMenuIn(HINSTANCE module, HMENU menu, uint32_t id) override;
  int32_t TranslateWindow(CReader_ResourcePack* pack, HWND window, uint32_t id) override;
  int32_t TranslateDialogIn(HINSTANCE module, HWND window, uint32_t id) override;
  CKL_WideString LoadStringFrom(CReader_ResourcePack* pack, uint32_t id) override;
  CKL_WideString LoadStringIn(HINSTANCE module, uint32_t id) override;
  void GetUILanguage(int32_t* active, int32_t* id) override;
  void LocalizeDecimalSeparator(CKL_WideString& text, int32_t flag) override;
  void GetDefaultGUIFont(LOGFONTW* font) override;
  CKL_WideString GetUILanguageName() override;
  IReader_Document* CreateNewDocument() override;
  // core (owned, taken) shown as a new untitled document named title.
  // Borrowed: its document, or null when no window was made.
  IReader_Document* OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                     const CKL_WideString& title);
  IReader_Document* OpenDocument(const CKL_WideString& path, intptr_t value, int32_t flag,
                                 const CKL_WideString& password) override;
  IReader_Document* OpenDocumentFromSource(CReader_DocSourceProvider* source,
                                           const CKL_WideString& name) override;
  int32_t PostToDocumentFrames(IReader_Document* document, intptr_t param, int32_t post) override;
  IReader_Document* FindDocumentByCoreDocument(CPDF_Document* core) override;
  int32_t GetDocumentCount() override;
  IReader_Document* GetDocument(int32_t index) override;
  int32_t IsDocumentOpen(IReader_Document* document) override;
  int32_t IsValidPageView(CReader_PageView* page_view) override;
  void SetScriptRuntimeProvider(CReader_ScriptRuntimeProvider* provider) override;
  CReader_ScriptRuntimeProvider* GetScriptRuntimeProvider() override;
  CJS_ScriptRuntime* GetScriptRuntime() override;
  int32_t ActivateDocument(IReader_Document* document) override;
  CKL_WideString GetAppDataFolder() override;
  CKL_ByteString GetClientName() override;
  CKL_WideString GetProgramFolder() override;
  CKL_ByteString GetEmptyName() override;
  void ShowNoticeDialog(CKL_WideString text) override;
  void* GetActivePageWindow() override;
  void ReportMissingAddOn(const CKL_ByteString& name, intptr_t a, intptr_t b) override;
  void SetCurrentTool(CReader_Tool* tool, int32_t post, intptr_t value) override;
  void SelectToolByName(const CKL_ByteString& name, intptr_t value) override;
  CReader_Tool* GetPreviousTool() override;
  void SetAnnotEventRouter(void* router) override { annot_router_ = router; }
  void* GetAnnotEventRouter() override { return annot_router_; }
  void SetValueSlotA(intptr_t value) override { slot_a_ = value; }
  intptr_t GetValueSlotA() override { return slot_a_; }
  void SetEmbeddedFlag(intptr_t value) override;
  intptr_t GetEmbeddingState() override;
  intptr_t GetEmbeddedFlag() override;
  void SetTransientWindow(void* object) override { transient_ = object; }
  void* GetTransientWindow() override { return transient_; }
  CReader_SettingsStore* GetSettingsStore() override { return settings_.get(); }
  CReader_ProfStore* GetDeploymentStore() override { return deployment_.get(); }
  HWND GetFrameWindowHandle() override;
  HWND GetFrameWindowHandle2() override;
  int32_t IsEmbedded() override;
  intptr_t QueryUIManager(intptr_t value) override;
  void BroadcastDocEvent11(intptr_t value) override;
  int32_t IsCountZero() override;
  intptr_t SetAppTimer(intptr_t value) override;
  int32_t GetTextViewMode() override;
  int32_t GetMeasurementUnits() override;
  intptr_t GetAnnotTypeDisplayName(intptr_t a, intptr_t b, intptr_t c) override;
  CKL_WideString GetMessageText(int32_t id) override;
  int32_t IsHandToolCurrent() override;
  CKL_Bitmap* LoadPackImageEx(CReader_ResourcePack* pack, uint32_t id, intptr_t a,
                              intptr_t b) override;
  CKL_Bitmap* LoadPackImage(CReader_ResourcePack* pack, uint32_t id) override;
  CKL_WideString GetActiveInPlaceFrameName() override;
  CKL_WideString GetDefaultFontName() override;
  CKL_MemoryMgr* GetMemoryManager() override;
  int32_t GetKeepZoomOnGoTo() override;
  int32_t GetMeasurementUnits2() override;
  CReader_Module* GetModuleByName(const CKL_ByteString& name) override;
  CReader_UIManager* GetUIManager() override { return ui_manager_; }
  void EnterFullScreen(intptr_t value) override;
  void ExitFullScreen() override;
  int32_t IsMainFrameFullScreen() override;
  void ExitReadMode() override;
  int32_t IsReadMode() override;
  void SetActionHandler(IReader_ActionHandler* handler) override { action_handler_ = handler; }
  IReader_ActionHandler* GetActionHandler() override { return action_handler_; }
  CKL_WideString GetSkinFolder() override;
  CKL_WideString GetVersionString() override;
  // An IReader_ConfigReader over the program's configuration data.
  CReader_Object* CreateConfigReader() override;
  void DestroyObject(CReader_Object* object) override;
  void GetRecentFiles(CKL_WideStringArray* files) override;
  void ResetRecentFileList() override;
  intptr_t LeaveFullScreenWhenNoTabs() override;
  int32_t IsSafeReadingMode() override;
  CReader_SelectionHandler* FindSelectionHandler(const CKL_ByteString& name) override;
  CReader_CaptureHandler* FindCaptureHandler(const CKL_ByteString& name) override;
  int32_t RegisterService(CReader_Service* service) override;
  CReader_Service* FindService(const CKL_ByteString& name) override;
  int32_t GetServiceCount() override;
  CReader_Service* GetServiceAt(int32_t index) override;
  CReader_Service* FindServiceByWideName(const CKL_WideString& name) override;
  int32_t IsFileProtocolAllowed() override;
  int32_t IsBrowserModeActive() override;
  int32_t IsEmbeddedItemOpen() override { return embedded_item_open_; }
  intptr_t GetValueSlotD() override { return slot_d_; }
  void SetValueSlotD(intptr_t value) override { slot_d_ = value; }
  void BeginModalState() override { ++modal_count_; }
  void EndModalState() override { --modal_count_; }
  void* GetFormatConverter() override { return format_converter_; }
  void SetFormatConverter(void* object) override { format_converter_ = object; }
  intptr_t GetValueSlotE() override { return slot_e_; }
  void SetValueSlotE(intptr_t value) override { slot_e_ = value; }
  intptr_t GetValueSlotF() override { return slot_f_; }
  void SetValueSlotF(intptr_t value) override { slot_f_ = value; }
  intptr_t GetValueSlotG() override { return slot_g_; }
  void SetValueSlotG(intptr_t value) override { slot_g_ = value; }
  intptr_t GetValueSlotH() override { return slot_h_; }
  void SetValueSlotH(intptr_t value) override { slot_h_ = value; }
  intptr_t GetValueSlotI() override { return slot_i_; }
  void SetValueSlotI(intptr_t value) override { slot_i_ = value; }
  intptr_t GetValueSlotJ() override { return slot_j_; }
  void SetValueSlotJ(intptr_t value) override { slot_j_ = value; }
  intptr_t GetValueSlotK() override { return slot_k_; }
  void SetValueSlotK(intptr_t value) override { slot_k_ = value; }
  int32_t GetLoginNames(CKL_WideString& first, CKL_WideString& second) override;
  intptr_t ShowStoreDialog(intptr_t value, CKL_WideString& text) override;
  intptr_t GetPluginMainWindow() override;
  double CallTitleLookup(const CKL_ByteString& text) override;
  CReader_DocumentHook* GetDocumentHook() override { return document_hook_; }
  void SetDocumentHook(CReader_DocumentHook* hook) override { document_hook_ = hook; }
  intptr_t CallDocumentHook(intptr_t value) override;
  void NotifyOpeningFile(const char16_t* path) override;
  intptr_t GetValueSlotL() override { return slot_l_; }
  void SetValueSlotL(intptr_t value) override { slot_l_ = value; }
  void* GetCommentSummarizer() override { return comment_summarizer_; }
  void SetCommentSummarizer(void* object) override { comment_summarizer_ = object; }
  void RaisePluginEventA(intptr_t a, intptr_t b) override;
  void RaisePluginEventB(intptr_t a, intptr_t b) override;
  intptr_t AddToHistory(intptr_t a, intptr_t b) override;
  intptr_t QueryHistory(intptr_t a, intptr_t b) override;
  // Opens a plug-in tab with a window handler: path is the document's path
  // (a null-terminated UTF-16 text, may be null), handler a
  // CReader_PluginWndHandler*. The view's window, or 0.
  intptr_t OpenPluginView(const CKL_WideString& title, void* path, intptr_t make_visible,
                          intptr_t handler) override;
  void BroadcastMainWindowShown() override;
  // Application services: launching files, web addresses, mail and
  // submission (creader_app_services_launch/url/mail.cpp), file types and
  // their handlers (creader_app_services_filetypes.cpp).
  int32_t LaunchFile(const CKL_WideString& file, const CKL_WideString& params,
                     const CKL_WideString& folder, int32_t open) override;
  int32_t OpenURL(const CKL_WideString& address) override;
  int32_t MailDocument(const CKL_WideString& path, const CKL_WideString& to,
                       const CKL_WideString& cc, const CKL_WideString& bcc,
                       const CKL_WideString& subject, const CKL_WideString& body,
                       int32_t flags) override;
  int32_t MailFile(const CKL_WideString& path, const CKL_WideString& to, int32_t flags) override;
  int32_t SubmitToURL(const CKL_WideString& file, const CKL_WideString& url,
                      CKL_ByteString* reply) override;
  int32_t CanOpenWithHandler(const CKL_WideString& path) override;
  intptr_t OpenWithHandler(const CKL_WideString& path) override;
  // Saves the active document through the handler entry the save dialog's
  // filter index names (the first handler's first entry is index 3). The
  // handler's answer, 0 when no entry has the index or it refuses.
  int32_t SaveWithHandler(int32_t filter_index, const CKL_WideString& path);
  // The registered handlers in order, and the entries registered for
  // each (the save dialogs list them in this order from index 3).
  int32_t GetFileTypeHandlerCount() const {
    return static_cast<int32_t>(file_type_handlers_.size());
  }
  // Null outside the list.
  CReader_FileTypeHandler* GetFileTypeHandler(int32_t index) const;
  // The entries of the handler at index (none outside the list). An entry
  // pointer is also the entry argument the handler's operations take; it
  // stays valid while the application lives.
  std::vector<const CKL_ByteString*> GetFileTypeEntries(int32_t index) const;
  // The filters RegisterFileType added, in order.
  struct FileTypeFilter {
    CKL_WideString filter;     // "TXT Files(*.txt)|*.TXT"
    CKL_WideString extension;  // as registered, without a dot
    int32_t index = 0;
  };
  const std::vector<FileTypeFilter>& GetFileTypeFilters() const { return file_type_filters_; }
  // The plug-in tab entries (see IReader_AppHost); null without a host.
  HWND OpenPluginTab(const CKL_WideString& title, int32_t make_visible,
                     const CReader_PluginCloseInfo* close_info);
  HWND OpenPluginTabWithPath(const CKL_WideString& title, const CKL_WideString& path,
                             int32_t make_visible, CReader_PluginWndHandler* handler);

  // The shell's operations (191-213).
  virtual int32_t AddPluginDocPanelRecord(const Reader_PluginDocPanelRecord* record);
  virtual int32_t AddPluginDocEventRecord(const Reader_PluginDocEventRecord* record);
  virtual int32_t AddPluginPreferenceRecord(const Reader_PluginDialogRecord* record);
  virtual int32_t AddPluginDialogRecord(const Reader_PluginDialogRecord* record);
  // The document properties dialog's plug-in records, called after its
  // listeners (same layout as the Preferences dialog's).
  int32_t AddPluginPropertiesRecord(const Reader_PluginDialogRecord* record);
  virtual int32_t AddMessageFilter(const Reader_PluginMessageFilterRecord* record);
  // 1 when a filter consumed the message.
  virtual int32_t PreTranslateMessage(MSG* message);
  virtual int32_t AddPluginDocSourceRecord(const Reader_PluginDocSourceRecord* record);
  virtual int32_t AddPluginPageViewRecord(const Reader_PluginPageViewRecord* record);
  // The object becomes the application's; the destructor deletes it.
  virtual int32_t AddPluginOwnedObject(CReader_Object* object);
  int32_t GetPluginOwnedObjectCount() const { return static_cast<int32_t>(plugin_objects_.size()); }
  // Null outside the list.
  CReader_Object* GetPluginOwnedObject(int32_t index) const {
    return index >= 0 && index < GetPluginOwnedObjectCount()
               ? plugin_objects_[static_cast<size_t>(index)]
               : nullptr;
  }
  virtual int32_t RegisterFileType(const CKL_WideString& extension, const CKL_WideString& prog_id,
                                   const CKL_WideString& description,
                                   const CKL_WideString& icon_path, int32_t icon_index,
                                   int32_t filter_index);
  virtual POINT GetCursorPosition(POINT* out);
  virtual CReader_MenuBar* GetMainMenuBar();
  virtual void AddRecentFile(const CKL_WideString& path);
  virtual void* GetHFTServer();
  // Borrowed: the EPUB and TXT module once it registered itself; null until
  // then (and after it unregistered with null).
  CReader_EPUBModule* GetEPUBModule() const { return epub_module_; }
  void SetEPUBModule(CReader_EPUBModule* module) { epub_module_ = module; }
  // Borrowed providers of the books' pages and bookmark panels; null until
  // set.
  IEPUB_PanelProvider* GetEPUBPagesPanelProvider() const { return epub_pages_provider_; }
  void SetEPUBPagesPanelProvider(IEPUB_PanelProvider* provider) { epub_pages_provider_ = provider; }
  IEPUB_PanelProvider* GetEPUBBookmarkPanelProvider() const { return epub_bookmark_provider_; }
  void SetEPUBBookmarkPanelProvider(IEPUB_PanelProvider* provider) {
    epub_bookmark_provider_ = provider;
  }
  virtual int32_t Reserved205() { return 0; }
  virtual int32_t LogIn(int32_t flag);
  virtual void SetPluginMainWindow(intptr_t value);
  virtual int32_t Reserved208(CKL_ByteString& a, CKL_ByteString& b, intptr_t value);
  virtual int32_t SetMainFrameValue(intptr_t value);
  virtual int32_t SetTitleLookup(double (*proc)(const char16_t*, intptr_t, intptr_t));
  virtual int32_t GetAccountStrings(CKL_ByteString& a, CKL_ByteString& b, CKL_ByteString& c);
  // The reading-bookmark text dialog of the main frame; 1 and the edited
  // text on OK, 0 otherwise (also without a main frame).
  int32_t EditReadingBookmarkText(int32_t page_index, CKL_WideString& text);
  virtual int32_t SetMainFrameCallback(intptr_t (*proc)(intptr_t));
  virtual intptr_t CallMainFrameCallback(intptr_t value);

  // The count of open script dialogs (alerts and questions of scripts):
  // a script dialog is open while it is above zero.
  void BeginScriptDialog() { ++script_dialog_count_; }
  void EndScriptDialog() {
    if (script_dialog_count_ > 0) --script_dialog_count_;
  }
  int32_t IsScriptDialogOpen() const { return script_dialog_count_ > 0; }

  // The document-security service. Borrowed: its owner (the security
  // module) sets null before it goes; a later service replaces an earlier.
  void SetSecurityService(CReader_SecurityService* service) { security_service_ = service; }
  CReader_SecurityService* GetSecurityService() const { return security_service_; }
  // The kept service's RegisterMethod; 0 (method stays the caller's)
  // without a service.
  int32_t RegisterSecurityMethod(CReader_SecurityMethod* method);

  // Listeners of the document properties dialog, told in registration
  // order. Borrowed: a listener unregisters itself before it goes. Adding
  // one twice keeps one entry; 1 when it was added or removed.
  int32_t RegisterPropertiesListener(CReader_PropertiesListener* listener);
  int32_t UnregisterPropertiesListener(CReader_PropertiesListener* listener);
  int32_t GetPropertiesListenerCount() const {
    return static_cast<int32_t>(properties_listeners_.size());
  }
  // Called by the document properties dialog.
  void FirePropertiesOpened(HWND tab_control);
  void FirePropertiesDestroyed();
  void FirePropertiesOK();

  // The plug-in timer clients and plug-in command entries the document
  // frames run.
  CReader_PluginTimerList& GetPluginTimers() { return plugin_timers_; }

  // Plug-in extended handlers, owned, in registration order; a null one
  // (an adapter that could not be made) keeps its place. Returns 1.
  int32_t AddExtendedHandler(CReader_ExtendedHandler* handler);
  int32_t GetExtendedHandlerCount() const {
    return static_cast<int32_t>(extended_handlers_.size());
  }
  // Borrowed; null outside the list.
  CReader_ExtendedHandler* GetExtendedHandler(int32_t index) const;
  // The holder of the plug-in listeners; lives as long as the application.
  CReader_ListenerHolder* GetListenerHolder() { return &listener_holder_; }
  // The bookstore's proxy settings, read once (Reader_SetProxySource) on
  // the first call from any thread: 1 with the server (":" and the port
  // when one is set), the user (the domain and "\" first when one is set)
  // and the password; 0 with three empty texts when no proxy is set.
  int32_t GetProxySettings(CKL_WideString& server, CKL_WideString& user, CKL_WideString& password);

  // Plug-in records as copied (for the document frames and tests).
  const std::vector<Reader_PluginDocPanelRecord>& GetDocPanelRecords() const {
    return panel_records_;
  }

 private:
  struct ToolCommand {
    CReader_NavPanel* panel;
    int32_t id;
  };
  struct NamedObject;

  template <typename Listener, typename Call>
  void Notify(const std::vector<Listener*>& list, Call call);
  template <typename Record, typename Call>
  void NotifyRecords(const std::vector<Record>& records, Call call);
  template <typename Call>
  int32_t FireInput(Call call);
  void RunDocumentAction(IReader_Document* document, int32_t kind);
  void ReleaseRuntime();
  // Registers a file type with the shell unless it is registered already:
  // an elevated copy of the program registers it, then this process.
  void RegisterFileTypeWithShell(const CKL_WideString& extension, const CKL_WideString& prog_id,
                                 const CKL_WideString& description, const CKL_WideString& icon_path,
                                 int32_t icon_index);
  void ReleaseBuiltinTools();

  std::vector<IReader_Document*> documents_;
  std::vector<void*> general_listeners_;
  std::vector<CReader_AppEventHandler*> app_listeners_;
  std::vector<CReader_PageViewListener*> page_view_listeners_;
  std::vector<CReader_DocEventHandler*> doc_listeners_;
  std::vector<CReader_DocChangeListener*> doc_change_listeners_;
  std::vector<CReader_PreferencePageListener*> preference_listeners_;
  std::vector<IReader_PreferencePage*> preference_pages_;
  std::vector<CReader_TransitionEffect*> transitions_;
  std::vector<CReader_DialogListener*> dialog_listeners_;
  std::vector<CReader_SelectionHandler*> selection_handlers_;
  std::vector<CReader_CaptureHandler*> capture_handlers_;
  std::vector<CReader_InputListener*> input_listeners_;
  std::vector<CReader_InputHandler*> input_handlers_;
  std::vector<CReader_Service*> services_;
  std::vector<CReader_PropertiesListener*> properties_listeners_;
  CKL_MapByteStringToPtr modules_{10};
  // Modules whose name a later module took: no longer found by name, but
  // still owned, and released with the others.
  std::vector<CReader_Module*> displaced_modules_;
  IReader_AppHost* app_host_ = nullptr;
  IReader_FrameHost* frame_host_ = nullptr;
  IReader_Document* active_document_ = nullptr;
  CReader_ScriptRuntimeProvider* runtime_provider_ = nullptr;
  CJS_ScriptRuntime* runtime_ = nullptr;
  int32_t modules_ready_ = 0;
  int32_t embedded_item_open_ = 0;
  std::unique_ptr<CReader_SettingsStore> settings_;
  std::unique_ptr<CReader_ProfStore> deployment_;
  CReader_UIManager* ui_manager_ = nullptr;
  // The hook that ends ui_manager_, kept from the hooks that made it: the
  // installed hooks may change before the application ends.
  void (*ui_manager_destroy_)(CReader_UIManager* manager) = nullptr;
  std::vector<CReader_Tool*> tools_;
  std::vector<ToolCommand> tool_commands_;
  CReader_PageOrganizerService* page_organizer_ = nullptr;
  std::vector<CReader_ThumbnailPaintListener*> thumbnail_paint_listeners_;
  std::vector<CReader_FileTypeHandler*> file_type_handlers_;
  std::vector<std::vector<std::unique_ptr<CKL_ByteString>>> file_type_entries_;
  std::vector<FileTypeFilter> file_type_filters_;
  // The run's launch answers: ask before launching, and whether launching
  // is allowed once the user chose not to be asked again.
  int32_t ask_before_launch_ = 1;
  int32_t launch_allowed_ = 0;
  std::unique_ptr<CReader_Tool> hand_tool_;
  std::unique_ptr<CReader_Tool> marquee_tool_;
  std::unique_ptr<CReader_InputHandler> annot_textlink_handler_;
  std::unique_ptr<CReader_InputHandler> textlink_handler_;
  std::vector<Reader_PluginDocPanelRecord> panel_records_;
  std::vector<Reader_PluginDocEventRecord> doc_event_records_;
  std::vector<Reader_PluginDialogRecord> preference_records_;
  std::vector<Reader_PluginDialogRecord> dialog_records_;
  std::vector<Reader_PluginDialogRecord> properties_records_;
  std::vector<Reader_PluginMessageFilterRecord> message_filters_;
  CReader_EPUBModule* epub_module_ = nullptr;
  IEPUB_PanelProvider* epub_pages_provider_ = nullptr;
  IEPUB_PanelProvider* epub_bookmark_provider_ = nullptr;
  CReader_SecurityService* security_service_ = nullptr;
  std::vector<Reader_PluginPageViewRecord> page_view_records_;
  std::vector<std::unique_ptr<CReader_ExtendedHandler>> extended_handlers_;
  CReader_ListenerHolder listener_holder_;
  std::vector<CReader_DocSourceProvider*> source_providers_;
  CKL_MapPtrToPtr opening_files_;
  CKL_MapPtrToPtr failure_reported_;
  std::vector<CReader_Object*> plugin_objects_;
  std::vector<Reader_MissingAddOn> missing_add_ons_;
  CReader_PluginTimerList plugin_timers_;
  std::vector<Reader_AddOnRecord> add_ons_;
  CReader_ModuleFactory factories_[kModuleTableSize] = {};
  DocumentActionProc document_action_ = nullptr;
  ViewHandleProc view_handle_ = nullptr;
  MessageStringProc message_string_ = nullptr;
  InputHook* input_hook_ = nullptr;
  IReader_ActionHandler* action_handler_ = nullptr;
  CReader_DocumentHook* document_hook_ = nullptr;
  void* annot_router_ = nullptr;
  void* transient_ = nullptr;
  void* format_converter_ = nullptr;
  void* comment_summarizer_ = nullptr;
  intptr_t popup_value_ = 0;
  int32_t modal_count_ = 0;
  int32_t script_dialog_count_ = 0;
  intptr_t slot_a_ = 0, slot_d_ = 0, slot_e_ = 0, slot_f_ = 0, slot_g_ = 0, slot_h_ = 0,
           slot_i_ = 0, slot_j_ = 0, slot_k_ = 0, slot_l_ = 0;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_APP_H_

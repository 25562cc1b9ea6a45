// CReader_Document: the application-model document, through which tools,
// modules, plug-ins and views reach one open PDF file. It ties the core
// document to the page objects (made on request, owned here), the views
// (listed, not owned), the document-level selection and mouse capture (by
// handler name), the annotation selection and keyboard focus (with the
// annotation event router), the change mark and the private data modules
// attach. Page edits go through a page organizer made per command, with
// will- and did-events to the application's document change listeners,
// and every view's page window is kept in step.
//
// The owner (the application core's open document) keeps the parser, the
// writer, the XFA form, the permission bits and the change flags; a
// document without owner reads its core document only.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_DOCUMENT_H_
#define APP_OBJECTS_DOCUMENT_CREADER_DOCUMENT_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "app/objects/document/ireader_document.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_privatedata.h"
#include "platform/system/win_types.h"

class CPDF_Dest;
class CPDF_Dictionary;
class CPDF_OutlineWalker;
class CPDF_Page;
class CPDF_InteractiveForm;
class CReader_DocPanelProvider;
class CReader_DocService;
class CReader_CompactDocSource;
class CReader_DocLayoutProvider;
class CReader_ProviderRenderAdapter;
class CReader_ProviderSizeAdapter;
class CReader_ScriptRuntimeProvider;
class CReader_Object;
class CReader_FormState;
class CReader_PDFOpener;
class CXFA_FormDocument;
class IReader_DocOwner;
class IReader_InterForm;
class IReader_PageWindow;

class CReader_Document : public IReader_Document {
 public:
  // Borrowed: the owner, which may be null (then GetXFAKind answers -1).
  explicit CReader_Document(IReader_DocOwner* owner);
  // Ends, in this order: the view list, the page objects, the form object,
  // the text selection, the script runtime, the optional content, the
  // layout provider, the adapters, the services, the provider adapters and
  // state pairs; last the private data, in attachment order.
  virtual ~CReader_Document();
  CReader_Document(const CReader_Document&) = delete;
  CReader_Document& operator=(const CReader_Document&) = delete;

  // Borrowed: the core document (must outlive this object). Reads the
  // file time stamp, the page count and the page
  // labels; clears selection and capture.
  void Initialize(CPDF_Document* core);
  // After a successful open: keeps the open wrapper (borrowed, owned by the
  // document operations object), becomes its document object and reads
  // its core document as above.
  void Initialize(CReader_PDFOpener* opener);
  CReader_PDFOpener* GetOpener() const { return opener_; }
  IReader_DocOwner* GetOwner() const { return owner_; }
  // What page layout engines read of this document: made with the document
  // and freed with it. Borrowed: valid while the document lives.
  CReader_CompactDocSource* GetLayoutProvider();

  // IReader_Document.
  IReader_App* GetApp() override;
  CPDF_Document* GetPDFDocument() override { return core_; }
  int32_t GetXFAKind() override;
  int32_t DropStaticXFA() override;
  void* GetXFADocView() override;
  CPDF_Parser* GetParser() override;
  int32_t GetPageCount() override { return page_count_; }
  CReader_Page* GetPage(int32_t index) override;
  int32_t ReloadPage(int32_t index) override;
  int32_t IsValidPage(CReader_Page* page) override;
  int32_t IsValidAnnot(CReader_Annot* annot) override;
  int32_t IsValidPageView(CReader_PageView* page_view) override;
  // Parsed pages that no page view shows stay parsed only while they are
  // among the most recently used (kKeptHiddenPages, and kKeptHiddenObjects
  // page objects together); the others drop their parsed content
  // (CReader_Page::ReleaseContent). `in_use` is never released. Answers
  // the number of pages released.
  static constexpr int32_t kKeptHiddenPages = 12;
  static constexpr int32_t kKeptHiddenObjects = 40000;
  int32_t BoundParsedPages(CReader_Page* in_use);
  // A rising stamp for the pages' last use.
  uint64_t NextPageUse() { return ++page_use_clock_; }
  int32_t CanModifyAnnots() override;
  int32_t HasAnnotChanges() override;
  int32_t IsFormModified() override;
  void SetChangeMark() override;
  // A run of edits that each set the change mark (Delete of a selection,
  // undo or redo of a group of them). The first mark a document gets while
  // one lives refreshes its frame titles at once, as without the batch;
  // the marks after it, whose refreshes would find the titles showing the
  // change already, leave one refresh for when the outermost batch ends.
  // Every mark still counts and is announced at once. A document destroyed
  // before the end is dropped. Nests.
  class BatchedTitleRefresh {
   public:
    BatchedTitleRefresh();
    ~BatchedTitleRefresh();
    BatchedTitleRefresh(const BatchedTitleRefresh&) = delete;
    BatchedTitleRefresh& operator=(const BatchedTitleRefresh&) = delete;

    // A panel's own refresh after a change mark: refresh(context, document)
    // runs at once when no batch lives, and otherwise once when the
    // outermost batch ends, however often it was asked for the same
    // document, refresh and context; the requests run in the order first
    // made, after the titles. A request for a document destroyed before
    // then is dropped; CancelRefreshes(context) drops those of a context
    // that goes away. Never fails.
    using Refresh = void (*)(void* context, CReader_Document* document);
    static void RefreshWhenDone(CReader_Document* document, Refresh refresh, void* context);
    static void CancelRefreshes(const void* context);
    // Whether a batch lives now, so that a refresh asked for will wait.
    static bool Live();
  };
  int32_t IsModified() override;
  void ClearModified() override;
  int32_t IsNewDocument() override;
  // The first page view shown in the current view: its page and the
  // destination that shows it as it is shown.
  int32_t GetCurrentLocation(int32_t* page_index, CReader_ViewDest* destination) override;
  CReader_Annot* GetFocusAnnot() override { return focus_annot_; }
  // Moves the keyboard focus through the annotation event router, which
  // must agree and give the new annotation the focus through its handler.
  int32_t SetFocusAnnot(CReader_Annot* annot) override;
  int32_t SetStoredValue(intptr_t value) override {
    stored_value_ = value;
    return 1;
  }
  intptr_t GetStoredValue() override { return stored_value_; }
  void SetMarks(intptr_t value) override { marks_ = value; }
  intptr_t GetMarks() override { return marks_; }
  void ClearMarks() override { marks_ = 0; }
  // Borrowed from the page (made on the way): null outside the pages and
  // until the text-selection module installs its factory.
  CReader_PageTextModel* GetPageTextModel(int32_t index) override;
  void* GetTextSelection() override;
  // The selected annotations, in selection order (not owned). The router is
  // told of each change, the application's listeners of every call.
  void AddToSelection(CReader_Annot* annot) override;
  void ClearAnnotSelection() override;
  void RemoveFromSelection(CReader_Annot* annot) override;
  CReader_Annot* GetSelectedAnnot(int32_t index) override;
  int32_t GetSelectedAnnotCount() override { return static_cast<int32_t>(selected_annots_.size()); }
  // Ends a pending edit selection with commit, then the focus annotation.
  int32_t KillFocus() override;
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t flag) override;
  CJS_ScriptRuntime* GetScriptRuntime() override;
  int32_t SaveAs(const CKL_WideString& path, intptr_t a, intptr_t b, intptr_t c) override;
  // Only while the document was opened as an embedded item: the callback
  // and its data are stored and the current view's window is asked to
  // serialise the document into the container (DeliverContainerBytes).
  int32_t UpdateContainer(ContainerProc callback, void* user_data) override;
  int32_t Save(SaveDoneProc callback, void* user_data) override;
  void DoNothing() override {}
  int32_t GetViewCount() override { return static_cast<int32_t>(views_.size()); }
  CReader_DocView* GetCurrentView() override { return current_view_; }
  CReader_DocView* GetView(int32_t index) override;
  int32_t HasView(CReader_DocView* view) override;
  CPDF_OCProperties* GetOCProperties() override { return oc_properties_; }
  void SetSnapshotRegion(int32_t flag, float left, float right, float bottom, float top,
                         int32_t page_index) override;
  int32_t GetSnapshotRegion(float* left, float* right, float* bottom, float* top,
                            int32_t* page_index) override {
    *left = snapshot_.left;
    *right = snapshot_.right;
    *bottom = snapshot_.bottom;
    *top = snapshot_.top;
    *page_index = snapshot_.page_index;
    return snapshot_.flag;
  }
  CKL_WideString& GetPassword(CKL_WideString& out) override;
  void SetPermissions(uint32_t bits) override;
  uint32_t GetPermissions() override;
  uint32_t CheckPermission(uint32_t mask) override;
  CPDF_FileWriter* GetFileWriter() override;
  void SetSecured(int32_t flag) override { secured_ = flag; }
  int32_t GetSecuredFlag() override { return secured_; }
  // The first view's window gets the Save or Save As command.
  void ExecuteSave() override;
  void ExecuteSaveAs() override;
  int32_t InsertPages(int32_t index, IReader_Document* source,
                      const CKL_DWordArray* pages) override;
  int32_t CopyPagesTo(const CKL_DWordArray* pages, IReader_Document* target) override;
  int32_t DeletePages(int32_t index, int32_t count) override;
  int32_t ReplacePages(int32_t index, IReader_Document* source,
                       const CKL_DWordArray* pages) override;
  int32_t ExchangePages(int32_t a, int32_t b) override;
  int32_t SetPageRotation(int32_t index, int32_t quarter_turns) override;
  int32_t SetPageBoxes(int32_t index, const CKL_FloatRect* media,
                       const CKL_FloatRect* crop) override;
  void* CreatePrintJob() override;
  int32_t ReleaseObject(void* object) override;
  void* GetInterForm() override { return form_; }
  void SetInterForm(void* form) override;
  // Repaints every view's page window but that of `except`; answers the
  // number of views.
  int32_t RepaintViews(CReader_DocView* except) override;
  // In every view, each page view repaints the boxes of its annotations of
  // that subtype (ASCII case ignored; null: all); answers the view count.
  int32_t RepaintAnnotsOfType(const char* subtype) override;
  void SetPrivateData(void* key, void* data, FreeProc free) override;
  void* GetPrivateData(void* key) override;
  void* GetTextSearcher() override;
  void* GetBookmarkState() override;
  // Borrowed, made on first request: the walker over this document's
  // outline, in document order. Valid while the document lives.
  CPDF_OutlineWalker* GetOutlineWalker();
  int32_t SetSelection(CKL_ByteString handler, void* data) override;
  void* ChangeSelectionDataEx(void* data, intptr_t value) override;
  void* ChangeSelectionData(void* data, intptr_t value) override;
  void* GetSelectionData() override { return selection_data_; }
  CKL_ByteString& GetSelectionName(CKL_ByteString& out) override;
  int32_t NotifySelection() override;
  void ClearSelection(int32_t notify) override;
  int32_t DeleteSelection() override;
  int32_t CopySelection() override;
  int32_t SetCapture(CKL_ByteString handler, void* data) override;
  void* GetCaptureData() override { return capture_data_; }
  CKL_ByteString& GetCaptureName(CKL_ByteString& out) override;
  void ReleaseCapture() override;
  int32_t SetAuxFlag(int32_t value) override {
    aux_flag_ = value == 1 ? 1 : 0;
    return 1;
  }
  int32_t GetAuxFlag() override { return aux_flag_; }
  void* GetXFADocument() override;
  int32_t SetThumbnailSelection(const CKL_DWordArray* list) override;
  // The address SetThumbnailSelection stored (null for none): a thumbnail
  // window that goes withdraws its own.
  const CKL_DWordArray* GetStoredThumbnailSelection() const { return thumbnail_selection_; }
  int32_t GetThumbnailSelection(CKL_DWordArray* out) override;
  int32_t ImportXFAData(const CKL_WideString& path, int32_t flag) override;
  // Format 0 the data packet, 1 every packet of the XFA array (form and
  // datasets from the live form), 2 the data packet and a pdf element
  // naming this file.
  int32_t ExportXFAData(const CKL_WideString& path, int32_t format) override;
  CReader_DocSourceProvider* GetSourceProvider() override;
  void SetAuxValue(intptr_t value) override { aux_value_ = value; }
  intptr_t GetAuxValue() override { return aux_value_; }
  void SetAuxValue2(intptr_t value) override { aux_value2_ = value; }
  intptr_t GetAuxValue2() override { return aux_value2_; }
  void CloseFileIfPath(CKL_WideString path) override;
  void ReopenFileIfPath(CKL_WideString path) override;
  int32_t CheckPageLabels() override;
  int32_t GetPageLabelsPlain() override { return page_labels_plain_; }
  void SetPageLabelsPlain(int32_t value) override { page_labels_plain_ = value; }
  // The work levels of the document's renderers: a level marked busy
  // holds back the levels above it. IsLevelClear answers 1 when no level
  // below level is busy.
  void SetLevelBusy(int32_t level, int32_t busy);
  int32_t IsLevelBusy(int32_t level) const;
  int32_t IsLevelClear(int32_t level) const;
  int32_t CallDocumentHook1() override;
  int32_t CallDocumentHook2() override;
  int32_t CallDocumentHook3() override;
  int32_t CallDocumentHook4() override;
  int32_t IsAnyViewBusy() override;
  void SetStateValue(int32_t kind, intptr_t value) override;
  intptr_t GetStateValue(int32_t kind) override;
  int32_t AreStatesClearBelow(int32_t kind) override;
  int32_t GetLatch() override { return latch_; }
  void SetLatch() override { latch_ = 1; }
  void SetBusy(int32_t flag) override { busy_ = flag; }
  int32_t IsBusy() override { return busy_; }

  // Appended operations. The "current view" ones forward to the current
  // view and answer 0 or null without one.
  virtual int32_t CountPages();
  // The first page object whose core page dictionary is the given one
  // (page objects are made on the way); null when none.
  virtual CReader_Page* FindPageByCorePage(const CPDF_Dictionary* page);
  virtual CReader_PageView* GetPageViewAtPoint(int32_t x, int32_t y);
  virtual CReader_PageView* GetPageView(int32_t page_index);
  virtual int32_t HasFormFieldChanges();
  virtual int32_t GetVisiblePageViewCount();
  virtual CReader_PageView* GetVisiblePageView(int32_t index);
  // Highlight rectangles (page space) of page `index`: appended, and with
  // `draw` shown at once in its page views; nothing outside the pages.
  virtual void AddPageHighlights(int32_t index, const std::vector<CKL_FloatRect>& rects,
                                 int32_t draw);
  // Every page's highlights leave its page views and its list.
  virtual void ClearAllPageHighlights();
  // Copies page `index`'s rectangles; answers their count (0 outside the
  // pages).
  virtual int32_t GetPageHighlights(int32_t index, std::vector<CKL_FloatRect>* out);
  virtual int32_t ReturnZero() { return 0; }
  virtual void IgnoreValue(intptr_t /*value*/) {}
  virtual int32_t ZoomToRect(int32_t page_index, float left, float right, float bottom, float top);
  virtual int32_t ShowPagePosition(int32_t page_index, float x, float y);
  virtual int32_t ScrollAnnotIntoView(CReader_Annot* annot);
  virtual int32_t GoToPageWithZoom(int32_t page_index, int32_t zoom_kind, float zoom);
  virtual int32_t ShowPageOf(CPDF_Page* core_page);
  virtual int32_t GoToDest(const CPDF_Dest& dest);
  virtual int32_t DoAction(CPDF_Dictionary* action);
  virtual void ScrollViewBy(int32_t dx, int32_t dy);
  virtual int32_t CenterPagePoint(int32_t page_index, float x, float y);
  virtual int32_t NotifyAnnots(CReader_Annot* const* annots, int32_t count, intptr_t value);
  virtual CReader_PageView* GetCurrentPageView();
  virtual void ExecutePrint();
  virtual void ShowPrintSetup();
  virtual int32_t ReturnZero2(intptr_t /*a*/, intptr_t /*b*/) { return 0; }
  // `rect` in window space.
  virtual CReader_PageView* FindPageViewByRect(const KL_RECT& rect, CReader_PageView* hint);
  // Borrowed: the form object's state, or null.
  virtual CReader_FormState* GetFormState();

  // Direct operations of the owner, the page window and the host tables.
  void SetPageCount(int32_t count);
  void AddView(CReader_DocView* view);
  void RemoveView(CReader_DocView* view);
  void SetCurrentView(CReader_DocView* view);
  int32_t BeforeInsertPages(int32_t index, int32_t count);
  int32_t AfterInsertPages(int32_t index, int32_t count, int32_t keep_position);
  int32_t BeforeDeletePages(int32_t index, int32_t count);
  int32_t AfterDeletePages(int32_t index, int32_t count);
  int32_t ChangePage(int32_t index, const CKL_FloatRect* media, const CKL_FloatRect* crop,
                     int32_t quarter_turns);
  int32_t ReloadPageSilently(int32_t index);
  // The plug-in adapters of this document (owned; deleted with it, in
  // order). GetAdapter answers null outside the list.
  void AddAdapter(CReader_Object* adapter);
  int32_t GetAdapterCount() const { return static_cast<int32_t>(adapters_.size()); }
  CReader_Object* GetAdapter(int32_t index) const;
  // The panel objects that panel factories made for this document (owned;
  // deleted with it, in order). GetPanelObject answers null outside the
  // list.
  void AddPanelObject(std::unique_ptr<CReader_DocPanelProvider> panel);
  int32_t GetPanelObjectCount() const { return static_cast<int32_t>(panel_objects_.size()); }
  CReader_DocPanelProvider* GetPanelObject(int32_t index) const;
  // The calls of the page layout engine into the document's source
  // provider: page sizes, and pages the provider draws. Made on first
  // request; borrowed: valid while the document lives.
  CReader_ProviderSizeAdapter* GetProviderAdapter1();
  CReader_ProviderRenderAdapter* GetProviderAdapter2();
  // Before a save: each loaded page's "Annots" is put in the order its
  // annotation objects walk (the array ends in the reverse of the walk).
  void PrepareForSave();
  void RefreshPermissions();
  // Takes the focus from the focus annotation through the router; with
  // `ask` the router must first agree to leave no annotation focused.
  int32_t KillFocusAnnot(int32_t ask);
  // While set, SetFocusAnnot refuses every change.
  void SetFocusLock(int32_t lock) { focus_lock_ = lock; }
  // An annotation object about to be released leaves the document: out of
  // the selection and the focus without notification; a hover on it ends
  // (its handler hears the mouse left) and so does a capture whose data it
  // is.
  void ForgetAnnot(CReader_Annot* annot);
  int32_t CanSaveSigned();
  // Edit commands, routed to the selection's handler (or the current
  // tool's without a selection, for the select-all pair).
  int32_t SelectAll();
  int32_t CanSelectAll();
  int32_t DeselectAll();
  int32_t CanDeselectAll();
  int32_t Cut();
  int32_t CanCut();
  int32_t CanCopy();
  int32_t CanDelete();
  int32_t Paste();
  int32_t CanPaste();
  // Keys and the wheel go to the selection's handler; 0 without one.
  int32_t OnKeyDown(uint32_t key, uint32_t flags);
  int32_t OnKeyUp(uint32_t key, uint32_t flags);
  int32_t OnChar(uint32_t ch, uint32_t flags);
  int32_t OnMouseWheel(CReader_PageView* view, int32_t delta, const POINT* point);
  // Mouse buttons go to the capture handler while a capture is set; 0
  // without one.
  int32_t OnLButtonDown(CReader_PageView* view, uint32_t flags, const POINT* point);
  int32_t OnLButtonUp(CReader_PageView* view, uint32_t flags, const POINT* point);
  int32_t OnLButtonDblClk(CReader_PageView* view, uint32_t flags, const POINT* point);
  int32_t OnMouseMove(CReader_PageView* view, uint32_t flags, const POINT* point);
  int32_t OnRButtonDown(CReader_PageView* view, uint32_t flags, const POINT* point);
  int32_t OnRButtonUp(CReader_PageView* view, uint32_t flags, const POINT* point);
  int32_t OnRButtonDblClk(CReader_PageView* view, uint32_t flags, const POINT* point);
  // The page view under the mouse: a different one replaces it after the
  // current tool was told the mouse left the old one.
  void SetHotItem(CReader_PageView* page_view);
  void ReleaseHotItem();
  CReader_PageView* GetHotItem() const { return hot_page_view_; }
  // The page view of the hovered object, or null.
  CReader_PageView* GetHoverPageView() const { return hover_page_view_; }
  // What SetSnapshotRegion stored (page space).
  void GetSnapshotRegion(int32_t* flag, CKL_FloatRect* rect, int32_t* page_index) const {
    *flag = snapshot_.flag;
    *rect = CKL_FloatRect(snapshot_.left, snapshot_.right, snapshot_.bottom, snapshot_.top);
    *page_index = snapshot_.page_index;
  }
  // The object under the mouse that the current tool's input handler
  // found: the handler hears it entered, and left when another replaces it.
  void SetHoverAnnot(CReader_PageView* page_view, CReader_Annot* annot);
  void ClearHoverAnnot();
  // The file's last-write time, local, "%d-%02d-%02d,%02d:%02d,%02d"; empty
  // when the file is not found.
  CKL_ByteString GetFileTimeStamp();
  const CKL_ByteString& GetStoredFileTimeStamp() const { return file_time_stamp_; }
  int32_t GetChangeCount() const { return change_count_; }
  // Modules ask for saves that append an update to the file instead of
  // rewriting it: 1 sets the flag, any other value clears it.
  void SetIncrementalSave(int32_t flag) { incremental_save_ = flag == 1 ? 1 : 0; }
  int32_t IsIncrementalSave() const { return incremental_save_; }
  // 0 while the owner answers a close question: a Save As then writes its
  // file without reopening it in a view, since the document is closing.
  void SetReopenAfterSave(int32_t flag) { reopen_after_save_ = flag ? 1 : 0; }
  int32_t GetReopenAfterSave() const { return reopen_after_save_; }
  // 0 while the XFA form is being (re)loaded; the page window paints only
  // at 1.
  int32_t GetXFAReady() const { return xfa_ready_; }
  // Cleared by the owner while it lays an XFA form out.
  void SetXFAReady(int32_t ready) { xfa_ready_ = ready; }
  // Borrowed: the XFA form the forms of the document bind their widgets
  // to, null until the owner opens the document's XFA form through the XFA
  // engine (and so always in documents of XFA kind 0); the owner takes it
  // back before the form closes.
  CXFA_FormDocument* GetXFAFormDocument() const { return xfa_form_document_; }
  void SetXFAFormDocument(CXFA_FormDocument* form) { xfa_form_document_ = form; }
  // The owner's source of the pages changed: every page object goes and
  // the count is read again; pages are made anew on request.
  void RebuildPages();
  // The owner's serialisation for the container hands the bytes here; they
  // go to the callback UpdateContainer stored. 0 without one.
  int32_t DeliverContainerBytes(const uint8_t* bytes, uint32_t length);

 private:
  // The step every page operation starts with: the selection ends (with
  // notification) and the text selection resets.
  void PreparePageChange();
  void NotifyTextSelection();
  void DestroyPage(int32_t index);
  // The page window of each view that has one, in view order.
  std::vector<IReader_PageWindow*> PageWindows();
  void RepaintWindow(IReader_PageWindow* window);
  // The current view's host shows the page (clamped by the view).
  void ShowPageInCurrentView(int32_t index);
  CReader_SelectionHandler* SelectionHandler();
  CReader_SelectionHandler* ToolSelectionHandler();
  CReader_CaptureHandler* CaptureHandler();
  CPDF_InteractiveForm* CoreForm();
  void MoveAnnotsToFront(CReader_Page* page);

  CKL_PrivateData private_data_;
  std::vector<std::unique_ptr<CReader_Object>> adapters_;
  std::vector<std::unique_ptr<CReader_DocPanelProvider>> panel_objects_;
  IReader_DocOwner* owner_;
  CPDF_Document* core_ = nullptr;
  CReader_PDFOpener* opener_ = nullptr;
  std::vector<CReader_Page*> pages_;
  std::vector<CReader_DocView*> views_;
  // Each selected annotation once, in the order selected. A deque: deleting
  // the selection forgets its annotations from the front one by one.
  std::deque<CReader_Annot*> selected_annots_;
  // Where the document stands in the live BatchedTitleRefresh.
  enum class TitleBatch : uint8_t { kNotRefreshed, kRefreshed, kRefreshWaits };
  TitleBatch title_batch_ = TitleBatch::kNotRefreshed;
  intptr_t marks_ = 0;
  intptr_t stored_value_ = 0;
  CReader_DocService* text_selection_ = nullptr;
  int32_t change_count_ = 0;
  int32_t incremental_save_ = 0;
  int32_t reopen_after_save_ = 1;
  CPDF_OCProperties* oc_properties_ = nullptr;
  std::unique_ptr<CReader_DocLayoutProvider> layout_provider_;
  CReader_DocView* current_view_ = nullptr;
  CJS_ScriptRuntime* script_runtime_ = nullptr;
  // The provider that made script_runtime_ and takes it back: the current
  // application or its provider may have changed by the time we end.
  CReader_ScriptRuntimeProvider* script_runtime_provider_ = nullptr;
  CReader_PageView* hot_page_view_ = nullptr;
  CKL_ByteString file_time_stamp_;
  CReader_DocService* text_searcher_ = nullptr;
  CReader_DocService* bookmark_state_ = nullptr;
  std::unique_ptr<CPDF_OutlineWalker> outline_walker_;
  int32_t focus_lock_ = 0;
  int32_t page_count_ = 0;
  intptr_t aux_value_ = 0;
  int32_t xfa_ready_ = 1;
  CXFA_FormDocument* xfa_form_document_ = nullptr;
  std::vector<std::pair<int32_t, intptr_t>> state_pairs_;
  int32_t aux_flag_ = 0;
  struct SnapshotRegion {
    int32_t flag = 0;
    float left = 0, right = 0, bottom = 0, top = 0;
    int32_t page_index = 0;
  } snapshot_;
  IReader_InterForm* form_ = nullptr;
  void* selection_data_ = nullptr;
  CKL_ByteString selection_name_;
  void* capture_data_ = nullptr;
  CKL_ByteString capture_name_;
  CReader_InputHandler* hover_handler_ = nullptr;
  CReader_Annot* hover_annot_ = nullptr;
  CReader_Annot* focus_annot_ = nullptr;
  std::unique_ptr<CReader_ProviderSizeAdapter> provider_adapter1_;
  std::unique_ptr<CReader_ProviderRenderAdapter> provider_adapter2_;
  CReader_PageView* hover_page_view_ = nullptr;
  int32_t leave_guard_ = 0;
  const CKL_DWordArray* thumbnail_selection_ = nullptr;
  ContainerProc container_callback_ = nullptr;
  void* container_user_data_ = nullptr;
  intptr_t aux_value2_ = 0;
  int32_t page_labels_plain_ = 0;
  std::vector<std::pair<int32_t, int32_t>> work_levels_;  // (level, busy)
  int32_t latch_ = 0;
  int32_t busy_ = 0;
  uint64_t page_use_clock_ = 0;
  int32_t secured_ = 0;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_DOCUMENT_H_

// CReader_SearchPane: the full-search pane, the task-pane page
// "AdvSearchTaskPane". The user types a word, chooses the current document
// or a place of the folder combo, sets four options and presses Search; a
// worker thread searches page text, bookmark titles and comments and fills
// the results tree, one node per document; clicking a result shows it.
//
// Threads: everything of the pane runs on the interface thread. The worker
// reads a copy of what the pane's fields were when Search was pressed and
// reaches the pane only by messages sent to its window (results, the place
// being searched, the open documents, an open document's page texts, the
// end). A document that closes while the worker reads it is held until the
// worker has left it (OnDocumentClosing).
#ifndef TOOLS_TEXT_FIND_CREADER_SEARCHPANE_H_
#define TOOLS_TEXT_FIND_CREADER_SEARCHPANE_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_dialog.h"
#include "tools/text/find/creader_searchfile.h"
#include "tools/text/find/creader_searchreadahead.h"
#include "tools/text/find/creader_searchresult.h"
#include "tools/text/model/reader_textfind.h"
#include "tools/text/model/reader_texttypes.h"

class CPDF_Dictionary;
class CPDF_Document;
class CReader_App;
class CReader_FindController;
class CReader_FolderCombo;
class CReader_ResourcePack;
class CReader_SettingsStore;
class FwRecentFileList;
class IReader_Document;
class IReader_PageText;

class CReader_SearchPane : public FwDialog {
 public:
  enum : uint32_t {
    kDialogId = 10428,
    kEditId = 15551,
    kAskStatic = 10426,
    kWhereStatic = 10438,
    kRadioCurrent = 10429,
    kRadioFolders = 10431,
    kFolderCombo = 10434,
    kCheckWholeWords = 10435,
    kCheckCase = 10436,
    kCheckBookmarks = 1006,
    kCheckComments = 1007,
    kSearchButton = 10437,
    kForStatic = 10439,
    kTextStatic = 10440,
    kInStatic = 10441,
    kPlaceStatic = 10442,
    kDocumentsStatic = 10443,
    kDocumentsCount = 10444,
    kInstancesStatic = 10445,
    kInstancesCount = 10446,
    kResultTree = 10447,
    kResultStatic = 10448,
    kTreeBitmap = 15105,
    kSkippedString = 32790,
  };

  // Flags of the search request.
  static constexpr uint32_t kFlagMatchCase = 1;
  static constexpr uint32_t kFlagWholeWords = 2;

  // Pane states.
  static constexpr int32_t kInput = 1;
  static constexpr int32_t kSearching = 2;
  static constexpr int32_t kFinished = 4;

  // Kinds of the folder combo's entries.
  static constexpr uint8_t kPlaceFolder = 0;
  static constexpr uint8_t kPlaceBrowse = 1;
  static constexpr uint8_t kPlaceRecent = 2;
  static constexpr uint8_t kPlaceComputer = 3;

  // Borrowed: the application, the controller and the pack outlive the
  // pane (the controller owns it).
  CReader_SearchPane(CReader_App* app, CReader_FindController* controller,
                     CReader_ResourcePack* pack);
  ~CReader_SearchPane() override;

  // Makes the window from dialog 10428 of the pack as a child of parent.
  bool CreatePane(HWND parent);

  // ---- the pane (interface thread) ----
  void SetState(int32_t state, int32_t argument);
  int32_t GetState() const { return state_; }
  void SetDocumentBusy(int32_t flag);
  void OnSearch();
  void OnScopeCurrent();
  void OnScopeFolders();
  void OnTextChanged();
  void OnReset(WPARAM wparam);
  // In the input state: the edit box writable or read-only and the Search
  // button enabled as the current document allows (the find module asks
  // whenever it tests whether the pane is visible).
  void RefreshInput();
  void OnFolderSelected();
  void FillFolderCombo();
  void LoadOptions(CReader_SettingsStore* store);
  void SaveOptions(CReader_SettingsStore* store) const;
  // The controls into the fields, and back.
  void ReadControls();
  void WriteControls();
  bool IsInPlace() const { return in_place_; }
  HWND GetEdit() const { return edit_; }
  CReader_FolderCombo* GetFolderCombo() const { return combo_.get(); }
  const CKL_WideString& GetSearchText() const { return search_text_; }
  void SetSearchText(const CKL_WideString& text);
  int32_t GetScope() const { return radio_; }

  bool whole_words = false;
  bool match_case = false;
  bool include_bookmarks = false;
  bool include_comments = false;
  // "bSkippedDocWarning": the skipped-files message is switched off.
  bool skipped_warning_off = false;
  // The modified-document question: ask it, and its last answer (0 "Yes").
  int32_t ask_when_modified = 1;
  int32_t last_answer = 1;

  // ---- the results tree ----
  // Takes ownership of the result. The last two arguments are unused.
  void AddResult(CReader_SearchResult* result, IReader_Document* document = nullptr,
                 const void* rects = nullptr, int32_t flag = 0);
  void ClearResults();
  // The caret item's result is shown; click is set by the click handler.
  void OnResultSelected(bool click);
  void RerunSearch();
  // A click at a point of the tree's client area.
  void OnTreeClick(POINT point);
  // The tip of an item: the path of a document node, "page:  N" of a text
  // or comment hit, nothing for a bookmark hit.
  CKL_WideString InfoTipOf(HTREEITEM item) const;
  HWND GetTree() const;
  int32_t CountRootItems() const;
  int32_t CountItems() const;

  // ---- documents (from the find module's listener) ----
  void OnDocumentLoaded(IReader_Document* document);
  // Holds the interface thread until a worker reading the document has
  // left it; resets the pane when it is the pane's current document.
  void OnDocumentClosing(IReader_Document* document);
  void OnDocumentDestroyed(IReader_Document* document);
  void OnDocumentModified(IReader_Document* document);
  void OnDocumentSaved(IReader_Document* document);
  // Whether the document is marked modified since the search started.
  int32_t IsMarkedModified(IReader_Document* document) const;

  // ---- the worker ----
  bool IsWorkerRunning() const;
  // Any pane's worker runs (the probes wait on it).
  static bool IsAnyWorkerRunning();
  // The process-wide flags and counter of the search.
  static std::atomic<int32_t> s_stop;
  static std::atomic<int32_t> s_doc_gone;
  static std::atomic<int32_t> s_skipped;

  // What the worker reads, copied from the pane when Search is pressed.
  struct Job {
    CKL_WideString pattern;
    uint32_t flags = 0;
    bool bookmarks = false;
    bool comments = false;
    bool current_scope = true;
    IReader_Document* current = nullptr;
    CKL_WideString current_path;
    uint8_t place_kind = kPlaceFolder;
    CKL_WideString place_path;
    std::vector<CKL_WideString> drives;
    HWND window = nullptr;
  };
  static DWORD SearchWorker(LPVOID pane);
  // 0 when the search must stop, else 1.
  int32_t SearchFolder(const CKL_WideString& folder, const CReader_TextSearchSpec& spec);
  // 0 when stopped, 1 searched (or skipped as a form), 2 not opened.
  // A file queued ahead is taken from there unless it is open in the
  // program.
  int32_t SearchDocument(const CKL_WideString& path, const CReader_TextSearchSpec& spec,
                         int32_t is_current, CReader_SearchReadAhead::File* ahead = nullptr);
  // Interface thread: a form that only an XFA engine shows. xfa_kind is
  // the open document's kind (used with is_current).
  bool IsDynamicForm(CPDF_Document* document, int32_t is_current, int32_t xfa_kind);

  // Tests: called by the worker after each page of a document it reads;
  // the document is the open one, or null for a file.
  using PageHook = void (*)(IReader_Document* document, int32_t page_index);
  static void SetPageHook(PageHook hook);

  // Messages of the pane window: 1027 from the find module; the others the
  // worker sends.
  static constexpr UINT kMsgReset = 1027;
  static constexpr UINT kMsgAddResult = 0x8000 + 0x262;
  static constexpr UINT kMsgPlace = kMsgAddResult + 1;
  static constexpr UINT kMsgOpenDocument = kMsgAddResult + 2;
  static constexpr UINT kMsgPageText = kMsgAddResult + 3;
  static constexpr UINT kMsgPageDone = kMsgAddResult + 4;
  static constexpr UINT kMsgDynamicForm = kMsgAddResult + 5;
  static constexpr UINT kMsgWorkerEnd = kMsgAddResult + 6;
  // Posted to itself: shows the result of a file opened for it.
  static constexpr UINT kMsgShowPending = kMsgAddResult + 7;
  // The worker's results of one page (or of the bookmarks) at once, in
  // their order: a sent message costs a round trip of the two threads.
  static constexpr UINT kMsgAddResults = kMsgAddResult + 8;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  struct OpenLookup;
  // The pane's own handling; false leaves the message to the dialog.
  bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  void LayoutInput(int32_t argument);
  void LayoutSearching();
  void LayoutFinished();
  void HideAll();
  void Repaint();
  void Place(UINT id, int32_t x, int32_t y, int32_t width, int32_t height, bool show = true);
  void PlaceTree();
  bool HasLetters() const;
  void FitToWidth(UINT id, int32_t width);
  void EnableChecks(bool enable);
  void EnableSearch(bool enable);
  CKL_WideString Text(uint32_t id) const;
  void StartWorker();
  void WaitForWorker();
  void AddRecentFolder();
  void ShowSkippedFiles(int32_t count);
  bool AskModified();
  void ShowBookmark(IReader_Document* document, int32_t identifier);
  // Borrowed: the open document of that path (ignoring case), or null.
  IReader_Document* FindOpenDocument(const CKL_WideString& path) const;
  void ShowResultIn(IReader_Document* document, const CReader_SearchResult& shown, int32_t modified,
                    bool repeat);
  void ShowPending();
  LRESULT OnWorkerMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // Worker side: messages to the pane.
  bool Send(UINT message, WPARAM wparam, void* data);
  void ShowPlace(const CKL_WideString& path);
  void LeaveDocument();
  // Worker side: hands results to the pane in their order.
  void Deliver(CReader_SearchResults& results);
  // The job's way of reading a file, and a file read here or ahead.
  CReader_SearchFileReader FileReader(const CReader_TextSearchSpec& spec);
  int32_t ReadFile(const CKL_WideString& path, const std::string& password,
                   const CReader_TextSearchSpec& spec);
  int32_t TakeReadAhead(CReader_SearchReadAhead::File& file);
  int32_t SearchPages(const CKL_WideString& path, CPDF_Document* core, int32_t page_count,
                      IReader_Document* open, const CReader_TextSearchSpec& spec);

  CReader_App* app_;
  CReader_FindController* controller_;
  CReader_ResourcePack* pack_;
  bool in_place_ = false;
  HWND edit_ = nullptr;
  HFONT edit_font_ = nullptr;
  HIMAGELIST images_ = nullptr;
  std::unique_ptr<CReader_FolderCombo> combo_;
  std::unique_ptr<FwRecentFileList> recent_;
  std::vector<uint8_t> template_;

  CKL_WideString search_text_;
  int32_t radio_ = 0;
  int32_t state_ = kInput;
  int32_t first_drive_ = -1;
  int32_t last_drive_ = -1;
  int32_t combo_selection_ = 0;
  IReader_Document* current_doc_ = nullptr;
  CKL_WideString current_path_;
  std::vector<std::pair<IReader_Document*, int32_t>> modified_;
  HTREEITEM remembered_ = nullptr;
  std::unique_ptr<CReader_SearchResult> pending_;
  HTREEITEM last_node_ = nullptr;
  // Inside OnResultSelected: the selection changes it makes are not the
  // user's.
  bool selecting_ = false;

  // The worker, its job and the document it reads now.
  HANDLE thread_ = nullptr;
  Job job_;
  std::atomic<IReader_Document*> reading_now_{nullptr};
  // Set when the worker left the document it read (or never entered one).
  HANDLE left_event_ = nullptr;
};

#endif  // TOOLS_TEXT_FIND_CREADER_SEARCHPANE_H_

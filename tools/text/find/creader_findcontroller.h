// CReader_FindController: find next and find previous in the current
// document, one match per command. Each command runs one step of a search
// pass on a worker thread; the pass carries the search through the
// document from command to command (page text, bookmark titles and comment
// texts, wrapping around). The worker reports to the controller's hidden
// message window with sent messages only, so the interface thread shows
// the progress, the match or the end of the search.
//
// Also the find options, the find text of the toolbar's edit box and the
// flags of the full-search pane that the find commands show and hide.
#ifndef TOOLS_TEXT_FIND_CREADER_FINDCONTROLLER_H_
#define TOOLS_TEXT_FIND_CREADER_FINDCONTROLLER_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "tools/text/model/reader_textfind.h"
#include "tools/text/model/reader_texttypes.h"

class CPDF_Document;
class CPDF_Page;
class CReader_App;
class CReader_BookmarkSearch;
class CReader_PageText;
class CReader_Progress;
class CReader_ResourcePack;
class CReader_SearchPane;
class CReader_SettingsStore;
class CReader_TextFindState;
class IReader_Document;

class CReader_FindController {
 public:
  // Messages of the message window. The worker sends 1028, 1026 and 1025
  // (with -1, -1); the commands post 1025 (-1, -1) when they start no
  // worker. 1027 goes to the full-search pane.
  static constexpr UINT kMsgStepEnded = 1025;
  static constexpr UINT kMsgRemoveProgress = 1026;
  static constexpr UINT kMsgPaneReset = 1027;
  static constexpr UINT kMsgShowProgress = 1028;
  static constexpr int32_t kMessageWindowId = 15500;

  // Search states.
  static constexpr int32_t kRunning = 0;
  static constexpr int32_t kFound = 1;
  static constexpr int32_t kNoMatch = 2;
  static constexpr int32_t kCancelled = 4;
  static constexpr int32_t kIdle = 6;
  static constexpr int32_t kNoMoreMatch = 7;

  // Result kinds of the last step.
  static constexpr int32_t kResultNone = 0;
  static constexpr int32_t kResultBookmark = 1;
  static constexpr int32_t kResultComment = 2;
  static constexpr int32_t kResultText = 4;

  // Flags of the search request.
  static constexpr uint32_t kFlagMatchCase = 1;
  static constexpr uint32_t kFlagWholeWords = 2;
  static constexpr uint32_t kFlagBookmarks = 8;
  static constexpr uint32_t kFlagComments = 16;

  // Directions.
  static constexpr int32_t kBackward = 1;
  static constexpr int32_t kForward = 2;

  // Texts of the find module's package used here.
  static constexpr uint32_t kTextSearchingFor = 10459;
  static constexpr uint32_t kTextNoMatches = 15020;
  static constexpr uint32_t kTextNoMoreMatches = 15021;

  // Borrowed: the application outlives the controller; pack (may be null)
  // gives the texts and is borrowed for the controller's life.
  CReader_FindController(CReader_App* app, CReader_ResourcePack* pack);
  // Stops a running step (waiting for the worker), releases the pass and
  // destroys the message window. The options are saved by the owner.
  ~CReader_FindController();
  CReader_FindController(const CReader_FindController&) = delete;
  CReader_FindController& operator=(const CReader_FindController&) = delete;

  // The hidden message window: a child with id 15500 of parent, or, with
  // no parent, a hidden top-level window. False when it cannot be made.
  bool CreateMessageWindow(HWND parent);
  HWND GetMessageWindow() const { return msg_wnd_; }

  // The find next and find previous commands (interface thread).
  void FindNext();
  void FindPrevious();

  // The worker bodies: one step of the pass, forward or backward.
  void SearchForward();
  void SearchBackward();

  // Shows the last step's result in the searched document.
  void ShowResult();
  // Selects (and scrolls to) the annotation with the object number on the
  // page of the current document's view.
  void SelectAnnotation(int32_t page_index, uint32_t objnum);
  // The same in a given document's current view.
  void SelectAnnotationIn(IReader_Document* document, int32_t page_index, uint32_t objnum);
  // Frees the page objects and both searches; the next step starts a pass.
  void ReleaseFindPass();

  // The closing document: a step searching it is asked to stop and
  // awaited (messages the worker sends are delivered meanwhile); then the
  // pass is released.
  void OnDocumentClosing(IReader_Document* document);
  // The document is gone: the controller forgets it.
  void OnDocumentDestroyed(IReader_Document* document);
  void OnDocumentLoaded(IReader_Document* document);
  void OnDocumentModified(IReader_Document* document);

  // The message window's procedure body.
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

  int32_t GetState() const { return state_.load(); }
  // Whether a worker of this controller is still running.
  bool IsWorkerRunning() const;
  // Whether any controller's worker is running (the probes wait on it).
  static bool IsAnyWorkerRunning();

  // Borrowed: the document of the last command, null when none (or when
  // it closed since).
  IReader_Document* GetSearchedDocument() const { return searched_doc_; }
  int32_t GetLastResultPage() const { return last_result_page_; }
  int32_t GetResultKind() const { return result_kind_; }
  int32_t GetCurrentBookmark() const { return cur_bookmark_; }
  int32_t GetCurrentComment() const { return cur_comment_; }
  CReader_CharRange GetLastMatch() const { return CReader_CharRange{match_first_, match_last_}; }
  int32_t GetCurrentPage() const { return cur_page_; }

  // Find text and options.
  const CKL_WideString& GetFindText() const { return find_text_; }
  void SetFindText(const CKL_WideString& text) { find_text_ = text; }
  bool match_case = false;
  bool whole_words = false;
  bool include_bookmarks = false;
  bool include_comments = false;
  uint32_t GetOptionFlags() const;
  // Section "Find": "Option_Case", "Option_WholeWord", "Option_IncBmark",
  // "Option_IncCom", default 0. Nothing without a store.
  void LoadOptions(CReader_SettingsStore* store);
  void SaveOptions(CReader_SettingsStore* store) const;

  // The full-search pane: made on first show as a child of the frame
  // (without a frame, or without its dialog, only the flags change).
  void ShowPane();
  void HidePane();
  bool IsPaneVisible() const;
  int32_t pane_mode = 2;
  int32_t pane_shown = 0;
  HWND GetPaneWindow() const { return pane_wnd_; }
  // Borrowed: the pane, null until first shown.
  CReader_SearchPane* GetPane() const { return pane_.get(); }

 private:
  static DWORD ThreadProc(LPVOID parameter);
  void StartStep(int32_t direction);
  void WaitForWorker();
  // Both bodies' common start: the search request, the pass check and the
  // direction change. False when the step cannot run (no document).
  bool PrepareStep();
  void StartPass();
  void LoadPage();
  void ChangeDirection();
  // False when the step must stop (cancelled).
  bool CheckProgress();
  // The end of a whole cycle of pages and bookmark hits: the state tells
  // whether anything was found in it.
  bool EndOfCycle();
  void EndStep();
  void ClosePage();
  void ReportStep();
  void ReportStepResult();
  void CreateProgress();
  void DestroyProgress();
  CKL_WideString LoadText(uint32_t id) const;

  CReader_App* app_;
  CReader_ResourcePack* pack_;
  HWND msg_wnd_ = nullptr;
  bool own_top_level_ = false;
  HWND pane_wnd_ = nullptr;
  std::unique_ptr<CReader_SearchPane> pane_;
  HANDLE thread_ = nullptr;
  // The interface thread is inside the report of a step.
  bool reporting_ = false;

  CKL_WideString find_text_;
  // Taken on the interface thread when a command starts, read by the
  // worker: the edit box and the options may change while it runs.
  CKL_WideString step_text_;
  uint32_t step_flags_ = 0;

  std::atomic<int32_t> state_{kIdle};
  std::atomic<bool> doc_modified_{false};
  std::atomic<bool> user_cancel_{false};

  // The pass.
  CReader_TextSearchSpec spec_;
  IReader_Document* searched_doc_ = nullptr;
  CPDF_Document* core_doc_ = nullptr;
  int32_t start_page_ = 0;
  int32_t cur_page_ = 0;
  int32_t pages_searched_ = 0;
  int32_t page_count_ = 0;
  CKL_WideString pass_path_;
  CKL_WideString pass_pattern_;
  uint32_t pass_flags_ = 0;
  CKL_WideString step_path_;
  int32_t last_result_page_ = -1;
  int32_t requested_dir_ = kForward;
  int32_t prev_dir_ = kForward;
  int32_t phase_ = 0;
  bool page_changed_ = true;
  std::unique_ptr<CReader_BookmarkSearch> bookmark_search_;
  std::vector<int32_t> bookmark_hits_;
  int32_t bm_cursor_ = -1;
  int32_t bm_visited_ = 0;
  int32_t bm_total_ = 0;
  int32_t cur_bookmark_ = -1;
  std::vector<uint32_t> comment_hits_;
  int32_t cm_cursor_ = -1;
  int32_t cur_comment_ = -1;
  std::unique_ptr<CPDF_Page> page_;
  CReader_PageText* page_text_ = nullptr;
  CReader_TextFindState* find_state_ = nullptr;
  int32_t match_first_ = -1;
  int32_t match_last_ = -1;
  bool any_match_ = false;
  int32_t result_kind_ = kResultNone;
  uint64_t loop_start_ = 0;

  // The progress indicator, made and ended by the interface thread while
  // the worker waits in its send; its text is read there too.
  CReader_Progress* progress_ = nullptr;
  HHOOK escape_hook_ = nullptr;
  CKL_WideString searching_text_;
};

#endif  // TOOLS_TEXT_FIND_CREADER_FINDCONTROLLER_H_

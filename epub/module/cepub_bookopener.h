// Books opened into plug-in tabs: the open sequence the file handler runs,
// the closing sequence of a tab (reading progress to the bookstore plug-in,
// the view state to the file history), and the last session's books.
#ifndef EPUB_MODULE_CEPUB_BOOKOPENER_H_
#define EPUB_MODULE_CEPUB_BOOKOPENER_H_

#include <cstdint>

#include "app/objects/application/creader_plugintab.h"
#include "base/ckl_widestring.h"

class CEPUB_DocManager;
class CEPUB_ModuleService;
class CEPUB_Preferences;
class CReader_App;
class CReader_NavigationHandler;
struct CReader_SessionEntry;
struct EPUB_BookRecord;
struct EPUB_SavedView;

// Message to the bookstore plug-in's main window when a book tab closes:
// wParam and lParam point to the path and the progress (CKL_WideString).
constexpr unsigned kEpubProgressMessage = 10001;

class CEPUB_BookOpener;

// Told about the book tab's window by the program.
class CEPUB_TabCallback : public CReader_PluginWndHandler {
 public:
  explicit CEPUB_TabCallback(CEPUB_BookOpener* opener) : opener_(opener) {}
  void OnActivate(HWND tab) override;
  void OnDeactivate(HWND tab) override;
  void OnSize(HWND tab, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnSetFocus(HWND tab, int32_t reserved) override;
  void OnClose(HWND tab) override;

 private:
  CEPUB_BookOpener* opener_;
};

class CEPUB_BookOpener {
 public:
  // All borrowed; they outlive the opener.
  CEPUB_BookOpener(CReader_App* app, CEPUB_DocManager* books, CEPUB_ModuleService* service,
                   CEPUB_Preferences* preferences);

  // Status-bar owner while a book tab is active; null is none.
  void SetStatusHandler(CReader_NavigationHandler* handler) { statusHandler_ = handler; }
  // Run when a book's pane is to be shown (EPUB books only); may be unset.
  using ShowPaneProc = void (*)(void* context, HWND frame);
  void SetShowPane(ShowPaneProc proc, void* context) {
    showPane_ = proc;
    showPaneContext_ = context;
  }

  // 1 when the book is shown in a tab (a new one or the one holding it).
  int32_t Open(const CKL_WideString& path);
  void Close(HWND tab);
  // 1 when the module took the last session's entry.
  int32_t Restore(const CReader_SessionEntry* entry);
  // 1 when the entry was filled for the tab's book.
  int32_t Record(HWND tab, CReader_SessionEntry* entry);

  void Activated(HWND tab);
  void Deactivated(HWND tab);
  void Resized(HWND tab, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void Focused(HWND tab);

  // trunc(count × percent / 100 − 1 + 0.00001), clamped to the pages.
  static int32_t StartPage(int32_t count, double percent);
  // (current + 1) × 100 / count as "%.10lf".
  static CKL_WideString ProgressText(int32_t current, int32_t count);

 private:
  // Open steps 5-10: the tab, the view, the record; null when no tab came.
  EPUB_BookRecord* ShowInTab(const CKL_WideString& path, class CEPUB_Document* document,
                             const EPUB_SavedView* saved);
  void ShowPane(EPUB_BookRecord* record);
  // The record's view state (Closing step 3).
  void FillState(EPUB_BookRecord* record, float* left, float* top, int32_t* page, float* zoom,
                 int32_t* kind, int32_t* facing, int32_t* mode);

  CReader_App* app_;
  CEPUB_DocManager* books_;
  CEPUB_ModuleService* service_;
  CEPUB_Preferences* preferences_;
  CEPUB_TabCallback tabCallback_;
  CReader_NavigationHandler* statusHandler_ = nullptr;
  ShowPaneProc showPane_ = nullptr;
  void* showPaneContext_ = nullptr;
};

#endif  // EPUB_MODULE_CEPUB_BOOKOPENER_H_

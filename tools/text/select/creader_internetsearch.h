// CReader_InternetSearch: searches selected words on the web. It owns the
// small pop-up search bar shown beside the pointer after a mouse selection
// and takes text dragged off a selection; the application keeps it in its
// transient-window slot as the selection popup and the text drag target.
// A search opens the engine's result page (the address prefix of the
// interface language and the escaped query) in the user's browser.
#ifndef TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCH_H_
#define TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCH_H_

#include <cstdint>
#include <memory>

#include "app/objects/tools/ireader_textselecttool.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "tools/text/select/creader_textdragtarget.h"

class CReader_InternetSearchPrefs;
class CReader_PageView;
class CReader_QuickSearchBar;
class CReader_ResourcePack;
class IReader_App;

class CReader_InternetSearch : public IReader_SelectionPopup, public CReader_TextDragTarget {
 public:
  // The bar's size.
  static constexpr int32_t kBarWidth = 66;
  static constexpr int32_t kBarHeight = 30;
  // At most this many UTF-16 units of a text are searched.
  static constexpr int32_t kMaxQuery = 200;

  // Borrowed: the application, the module's preferences and its resource
  // pack (for the bar's pictures and texts), all outliving the service.
  CReader_InternetSearch(IReader_App* app, CReader_InternetSearchPrefs* prefs,
                         CReader_ResourcePack* pack);
  ~CReader_InternetSearch() override;
  CReader_InternetSearch(const CReader_InternetSearch&) = delete;
  CReader_InternetSearch& operator=(const CReader_InternetSearch&) = delete;

  // Shows the bar at the corner (0-3, see Reader_PlaceSearchBar) of the
  // client point of the page view's window. Nothing when the preferences
  // hide the bar, a bar exists, or the page's document may not have its
  // text copied.
  void ShowBar(CReader_PageView* pv, const CKL_WideString& text, int32_t x, int32_t y,
               int32_t corner);
  void HideBar();
  // Searches the text.
  void AcceptText(const CKL_WideString& text) override;
  // 1 unless the preferences switch the search by drag off.
  int32_t CanAcceptText() override;

  // IReader_SelectionPopup (the Hand tool's text mode): at the pointer, in
  // the active document's page view under it.
  void Hide() override { HideBar(); }
  void Show(const CKL_WideString& text, int32_t direction) override;

  // Borrowed: the bar's window while it is shown, else null.
  HWND GetBarWindow() const;
  IReader_App* GetApp() const { return app_; }
  CReader_ResourcePack* GetPack() const { return pack_; }
  // The module's text of an id (through the language file).
  CKL_WideString LoadText(uint32_t id) const;

 private:
  IReader_App* app_;
  CReader_InternetSearchPrefs* prefs_;
  CReader_ResourcePack* pack_;
  std::unique_ptr<CReader_QuickSearchBar> bar_;
};

// Borrowed: the search service in the application's transient-window slot,
// or null.
CReader_InternetSearch* Reader_GetInternetSearch(IReader_App* app);

// The bar's screen rectangle for the point (x, y): corner 0 right of and
// below it, 1 right and above, 2 left and below, 3 left and above, 5
// pixels off; moved inside the work area when it crosses an edge.
RECT Reader_PlaceSearchBar(int32_t x, int32_t y, int32_t corner, int32_t width, int32_t height,
                           const RECT& work_area);

// Flips WS_EX_LAYERED of the window and sets alpha 128 through
// "SetLayeredWindowAttributes" of "User32.DLL" (colour key 0xFFFFFF with
// flag set, else 0). False, with a message, when the library or the
// function is missing; the window is then left unchanged.
bool Reader_ToggleLayeredWindow(HWND window, int32_t flag);

// The search address: the prefix and the percent-escaped (lower-case
// digits) bytes of the text's first 200 units (one fewer when the 200th
// would split a surrogate pair), in the system code page with
// `system_code_page`, else in UTF-8.
CKL_WideString Reader_SearchURL(const CKL_WideString& prefix, const CKL_WideString& text,
                                bool system_code_page);
// Opens the search of the text for the application's interface language;
// 0 when the prefix is empty or nothing was opened.
int32_t Reader_SearchInternet(IReader_App* app, const CKL_WideString& text);

#endif  // TOOLS_TEXT_SELECT_CREADER_INTERNETSEARCH_H_

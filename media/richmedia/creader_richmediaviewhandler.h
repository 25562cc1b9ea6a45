// CReader_RichMediaViewHandler: RichMedia annotations under the Hand tool.
// It draws their normal appearance, shows the hand, the "Click to
// activate..." tip and the context menu over content that can start, and
// runs the players: activation extracts the assets into a private folder,
// may ask about the site the content connects to, and starts a player
// embedded over the annotation, beside it in a window or full screen. The
// players are kept in start order; closing one removes its folder.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAVIEWHANDLER_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAVIEWHANDLER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CReader_App;
class CReader_DocView;
class CReader_PageView;
class CReader_RichMediaAnnot;
class CReader_RichMediaPlayerDlg;
class CShockwaveFlash;

// One running player.
struct RichMediaPlayerEntry {
  CReader_RichMediaAnnot* annot = nullptr;  // borrowed; closed before it goes
  int32_t embedded = 0;                     // 1: a child of the page view's window
  // Embedded: owned here. Otherwise the host dialog's, which owns itself
  // once made and is forgotten (both set to null) when its window goes.
  CShockwaveFlash* flash = nullptr;
  CReader_RichMediaPlayerDlg* dialog = nullptr;
  KL_RECT rect{};      // embedded: the annotation in page-view pixels when last placed
  std::string folder;  // the extracted assets, with its trailing separator
};

class CReader_RichMediaViewHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_RichMediaViewHandler(CReader_App* app);
  // Deletes the cursor, closes every player and destroys the tip.
  ~CReader_RichMediaViewHandler();
  CReader_RichMediaViewHandler(const CReader_RichMediaViewHandler&) = delete;
  CReader_RichMediaViewHandler& operator=(const CReader_RichMediaViewHandler&) = delete;

  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  void OnDraw(CReader_RichMediaAnnot* annot, CKL_RenderDevice* device, const CKL_Matrix& matrix);

  void OnMouseEnter(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  void OnMouseExit();
  // Over content that can start (no player, something to activate): the
  // hand and the tip, handled; otherwise not handled.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_RichMediaAnnot* annot,
                      const POINT& point);
  // Handled while a document is active.
  int32_t OnLButtonDown();
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  int32_t OnRButtonDown(CReader_RichMediaAnnot* annot);
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_RichMediaAnnot* annot,
                      const POINT& point);

  // The page rules: visible activates at condition "PV", a page view
  // opened at "PO"; a page view closed deactivates at "PC", a page hidden
  // always.
  void OnPageVisible(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  void OnPageHidden(CReader_RichMediaAnnot* annot);
  void OnPageViewOpened(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  void OnPageViewClosed(CReader_RichMediaAnnot* annot);

  // Starts a player of the annotation in the page view; false when none
  // was recorded (no dictionary or folder, or the site was refused).
  bool Activate(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  // Closes the players of the annotation that have a window.
  void Deactivate(CReader_RichMediaAnnot* annot);
  // Closes every player, with or without a window.
  void DeactivateAll();
  // Closes every player that has an annotation and a control.
  void CloseAnnotPlayers();
  // Closes the newest player when it has a window.
  void CloseLastPlayer();
  // Closes the embedded players that have a window.
  void CloseEmbeddedPlayers();
  // Moves the embedded players shown in the view's page views over their
  // annotations again where those moved.
  void RepositionPlayers(CReader_DocView* view);
  // Borrowed: the first player of the annotation when its window lives.
  CShockwaveFlash* IsActive(CReader_RichMediaAnnot* annot) const;

  // An annotation object is going: its players close (with their folders)
  // and nothing keeps pointing at it.
  void OnRelease(CReader_RichMediaAnnot* annot);
  // A host dialog's window is gone: its entry no longer reaches it.
  void ForgetDialog(CReader_RichMediaPlayerDlg* dialog);
  // The next activation opens full screen (the context menu's command).
  void RequestFullScreen() { full_screen_request_ = 1; }

  // Borrowed: the players in start order.
  const std::vector<std::unique_ptr<RichMediaPlayerEntry>>& GetEntries() const { return entries_; }
  // Borrowed: the annotation of a right click not yet answered, or null.
  CReader_RichMediaAnnot* GetRightClickAnnot() const { return right_click_; }
  // Borrowed: the player of the newest embedded activation, or null.
  CShockwaveFlash* GetLastEmbedded() const { return last_embedded_; }
  HWND GetTooltip() const { return tooltip_; }
  // Borrowed: the pointing hand shown over content a click starts (made at
  // its first use).
  HCURSOR GetHandCursor() const;

 private:
  static bool HasWindow(const RichMediaPlayerEntry& entry);
  void CloseEntry(size_t index);
  // Closes, newest last, the entries the test picks.
  template <typename Pick>
  void CloseWhere(Pick pick);
  void SetHandCursor();
  void ShowTooltip(CReader_PageView* page_view, const POINT& point);
  void DestroyTooltip();
  // Whether the site question allows the content (always outside safe
  // reading mode, or with an .flv file at the folder's top).
  bool AllowSite(const std::string& folder, const CKL_WideString& flash_vars);

  CReader_App* app_;
  std::vector<std::unique_ptr<RichMediaPlayerEntry>> entries_;
  mutable bool hand_loaded_ = false;
  mutable HCURSOR hand_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND tooltip_window_ = nullptr;  // the page window the tip's tool belongs to
  CKL_WideString tooltip_text_;
  int32_t full_screen_request_ = 0;
  CShockwaveFlash* last_embedded_ = nullptr;
  CReader_RichMediaAnnot* right_click_ = nullptr;
};

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAVIEWHANDLER_H_

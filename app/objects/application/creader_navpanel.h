// A panel of the document frames' navigation pane and its per-document,
// per-page view. Each built-in panel module makes one CReader_NavPanel and
// registers it with the application object (RegisterToolWithCommand), which
// gives it the command id 45401 plus its position. The frames then drive
// every panel through this interface, in this order: Init at registration;
// per frame, once, a pane page per panel (CreatePanelView with the page's
// window, then ActivatePanelView); ActivatePanelView on every activation of
// the frame; FindPanelView + SyncToPage when the frame's view reports a new
// current page; RemovePanelView when the frame goes; Exit at shutdown, last
// registered first.
//
// A panel that answers MakesViewsOnDemand may have a page's view promised
// instead (DeferPanelView): the frame makes it the first time the page is
// shown or anyone asks the panel for it, so that panes nobody opens cost no
// window.
//
// The slot order is the interface's; the first four slots are those of the
// tool command records they replaced (destructor, Init, Exit, name).
#ifndef APP_OBJECTS_APPLICATION_CREADER_NAVPANEL_H_
#define APP_OBJECTS_APPLICATION_CREADER_NAVPANEL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;

// The record SyncToPageRecord takes by value: a page index and a list that
// the callee frees.
struct CReader_SyncToPageRecord {
  int32_t pageIndex = 0;
  std::unique_ptr<std::vector<intptr_t>> list;
};

class CReader_NavPanelView {
 public:
  // Destroys the view's window.
  virtual ~CReader_NavPanelView() = default;
  virtual int32_t AddBookmark() { return 0; }
  virtual int32_t SyncToPageRecord(CReader_SyncToPageRecord record) {
    record.list.reset();
    return 0;
  }
  // The document view's current page changed; 1 when the view acted.
  virtual int32_t SyncToPage(int32_t /*page_index*/) { return 0; }
  // Null when the view has no window.
  virtual HWND GetWindow() { return nullptr; }
  // Brings the view's window up to date and shows it.
  virtual int32_t Refresh() { return 0; }
  virtual int32_t Reserved7() { return 0; }
  // The page view's rotation.
  virtual void SetRotation(int32_t /*rotation*/) {}
};

// What makes the view promised for a pane page (the document frame that
// placed the page): CreatePanelView and what the frame would have told the
// view until now.
class CReader_NavViewMaker {
 public:
  virtual void MakePanelView(CReader_NavPanel* panel, CPDF_Document* document,
                             HWND page_window) = 0;

 protected:
  ~CReader_NavViewMaker() = default;
};

class CReader_NavPanel {
 public:
  virtual ~CReader_NavPanel() = default;
  // Right after registration.
  virtual void Init(IReader_App* /*app*/) {}
  // Once at shutdown, before the modules are released.
  virtual void Exit() {}
  // The fixed name of the panel's page and menu item ("ShowHideBookmarks").
  virtual CKL_ByteString GetCommandName() = 0;
  virtual CKL_WideString GetTitle() = 0;
  // With its "&" mnemonic; empty shows the title.
  virtual CKL_WideString GetMenuText() = 0;
  virtual CKL_WideString GetTooltip() = 0;
  // Owned by the panel: the view of a core document for one pane page,
  // whose window is the parent of the view's window. Null when it cannot be
  // made.
  virtual CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) = 0;
  // The view made for exactly that document and page window, or null.
  virtual CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) = 0;
  // Removes and deletes that view.
  virtual void RemovePanelView(CPDF_Document* document, HWND page_window) = 0;
  // Makes that view the active one of the document.
  virtual void ActivatePanelView(CPDF_Document* document, HWND page_window) = 0;
  // The active view of a document, or null.
  virtual CReader_NavPanelView* LookupPanelView(CPDF_Document* /*document*/) { return nullptr; }
  // A panel-specific object (the thumbnail panel: the focus page's
  // dictionary).
  virtual intptr_t GetCurrentObject() { return 0; }
  // Owned by the panel: the tab's and the menu item's images.
  virtual CKL_Bitmap* GetLargeIcon() { return nullptr; }
  virtual CKL_Bitmap* GetSmallIcon() { return nullptr; }
  // Non-zero for a panel whose tab sits in the lower group of the panel
  // strip.
  virtual int32_t IsBottomGroupPanel() { return 0; }
  // The view the frame tells of a new current page or rotation
  // (SyncToPage, SetRotation): FindPanelView's. A panel whose views act on
  // neither may hand out its view as it is, without bringing it up to
  // date for a caller that only tells it.
  virtual CReader_NavPanelView* FindViewToSync(CPDF_Document* document, HWND page_window) {
    return FindPanelView(document, page_window);
  }
  // True for a panel each of whose entry points that hands out or acts on
  // a view first makes the promised views it needs (MakeDeferredView[s]),
  // and whose RemovePanelView drops a promise: only such a panel's views
  // may be promised.
  virtual bool MakesViewsOnDemand() { return false; }
  // Whether a new page of document would get a view: false for a panel
  // that keeps one view a document when that view is made or promised
  // already. Such a page is left out, as one whose view is refused.
  virtual bool WouldMakeViewOf(CPDF_Document* /*document*/) { return true; }
  // The control id the windows of this panel's views take: the pane of a
  // promised view carries it from the start, as it does once the view is
  // made, so a layout saved before then names the pane the same. 0: the
  // panel does not say.
  virtual UINT ViewControlId() const { return 0; }

  // The view of document's page_window is made by maker when first needed.
  // maker is borrowed and must stay until the promise is kept or dropped.
  void DeferPanelView(CPDF_Document* document, HWND page_window, CReader_NavViewMaker* maker);
  bool IsViewDeferred(CPDF_Document* document, HWND page_window) const;
  bool HasDeferredViewOf(CPDF_Document* document) const;
  // Forgets promises without making their views: one page's; every one
  // maker gave; all of them.
  void DropDeferredView(CPDF_Document* document, HWND page_window);
  void DropDeferredViewsOf(CReader_NavViewMaker* maker);
  void DropAllDeferredViews() { deferred_views_.clear(); }
  // Keeps the promises now: that page's; every page's of document (every
  // document's for null), in the order they were given.
  void MakeDeferredView(CPDF_Document* document, HWND page_window) {
    if (!deferred_views_.empty()) MakeDeferred(document, page_window, true);
  }
  void MakeDeferredViews(CPDF_Document* document) {
    if (!deferred_views_.empty()) MakeDeferred(document, nullptr, false);
  }

 private:
  struct DeferredView {
    CPDF_Document* document;
    HWND page_window;
    CReader_NavViewMaker* maker;
  };
  void MakeDeferred(CPDF_Document* document, HWND page_window, bool one_page);
  std::vector<DeferredView> deferred_views_;
};

// Fills the menu that lists the navigation panels: a panel without an item
// of its command id gets one at position 0 (so the last registered stands
// first); a panel with one only gets its text and tooltip updated.
void Reader_UpdatePanelMenu(CReader_Menu* menu);

#endif  // APP_OBJECTS_APPLICATION_CREADER_NAVPANEL_H_

// CReader_PopupWndList: the comments module's popup window controllers. It
// makes and destroys them for the markup annotations' popup parts, applies
// the opacity setting to the visible windows, finishes drags when the
// application loses the activation, and puts the windows of a painted view
// back at their page places, so that popups follow scrolling and zooming.
#ifndef MARKUP_COMMENTS_POPUP_CREADER_POPUPWNDLIST_H_
#define MARKUP_COMMENTS_POPUP_CREADER_POPUPWNDLIST_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"

class CPWL_FontResolver;
class CPWL_NoteNotify;
class CReader_DocView;
class CReader_PageView;
class CReader_PopupWndController;
class CReader_PopupWndControllerImp;
class IReader_App;

class CReader_PopupWndList : public CReader_AppEventHandler, public CReader_DocEventHandler {
 public:
  // Registers both listeners with the app (null: none).
  explicit CReader_PopupWndList(IReader_App* app);
  // Destroys every controller and its window, and unregisters.
  ~CReader_PopupWndList() override;
  CReader_PopupWndList(const CReader_PopupWndList&) = delete;
  CReader_PopupWndList& operator=(const CReader_PopupWndList&) = delete;

  virtual void Release() { delete this; }
  // Returns the new controller, owned by the list until DestroyController;
  // null when out of memory.
  virtual CReader_PopupWndController* CreateController(CReader_PageView* page_view,
                                                       CPWL_FontResolver* font_resolver,
                                                       CPWL_NoteNotify* notify);
  // Null and unknown controllers are ignored.
  virtual void DestroyController(CReader_PopupWndController* controller);
  // Every visible window, or those of the page view when one is given.
  virtual void RefreshOpacity(CReader_PageView* page_view);
  virtual void DestroyForView(CReader_DocView* view);

  int32_t CountControllers() const { return static_cast<int32_t>(controllers_.size()); }
  // Borrowed; null out of range.
  CReader_PopupWndControllerImp* GetController(int32_t index) const;

  // CReader_AppEventHandler.
  void OnActivateApp(int32_t active) override;
  // CReader_DocEventHandler.
  void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;
  // A note being typed in keeps its text in the edit until the edit loses
  // the focus: ending the edits of the saved document's windows first puts
  // that text in the annotations the file is written from.
  void OnDocumentWillSave(IReader_Document* document) override;
  void OnAppShutdown() override {}

 private:
  IReader_App* app_;
  std::vector<std::unique_ptr<CReader_PopupWndControllerImp>> controllers_;
};

#endif  // MARKUP_COMMENTS_POPUP_CREADER_POPUPWNDLIST_H_

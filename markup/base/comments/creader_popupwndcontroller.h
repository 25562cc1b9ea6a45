// CReader_PopupWndController: the popup window of one markup annotation in
// one page view, made and destroyed by the comments module
// (IReader_CommentsHost::CreateController / DestroyController). The popup
// part of the annotation drives the window only through it. Every operation
// makes the window on first use and does nothing (answering 0, empty or
// null) when it cannot. The operations keep this order.
#ifndef MARKUP_BASE_COMMENTS_CREADER_POPUPWNDCONTROLLER_H_
#define MARKUP_BASE_COMMENTS_CREADER_POPUPWNDCONTROLLER_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_fwd.h"

class CPWL_NoteItemAccess;
struct POINT;

class CReader_PopupWndController {
 public:
  // Moves and sizes the window (page view window client pixels), remembers
  // its page place and tells the notify object; answers 1.
  virtual int32_t Move(const KL_RECT& rect) = 0;
  virtual void SetNoCopy(int32_t no_copy) = 0;
  virtual void SetReadOnly(int32_t read_only) = 0;
  // While 0 the window and its note call no notify object; the popup part
  // switches it off around its own changes to the note items.
  virtual void SetNotifyEnabled(int32_t enabled) = 0;
  virtual void SetDimWhenInactive(int32_t dim) = 0;
  virtual void Show(int32_t show) = 0;
  // The connector's anchor, in device pixels of the page view.
  virtual void SetAnchor(const POINT& point) = 0;
  // Borrowed: the note's focused item, or null.
  virtual CPWL_NoteItemAccess* GetFocusedItem() = 0;
  // The controller's focused item; null for a null controller.
  static CPWL_NoteItemAccess* GetFocusedItemOf(CReader_PopupWndController* controller) {
    return controller ? controller->GetFocusedItem() : nullptr;
  }
  // As Move, without an answer.
  virtual void MoveTo(const KL_RECT& rect) = 0;
  virtual void ShowConnector(int32_t show) = 0;
  // The icon of the note's caption; -1 shows none.
  virtual void SetIconKind(int32_t kind) = 0;
  virtual void RepaintParentArea() = 0;
  // Null clears the note's focus.
  virtual void FocusItem(CPWL_NoteItemAccess* item) = 0;
  virtual void BringToTop() = 0;
  virtual void RetranslateTexts() = 0;
  virtual void EndEdit() = 0;
  virtual int32_t IsVisible() = 0;
  virtual int32_t IsWindow() = 0;
  // Borrowed: the note's own item (the annotation's), valid while the
  // controller lives; null without a window.
  virtual CPWL_NoteItemAccess* GetOwnItem() = 0;
  virtual int32_t Query() = 0;
  // The window rectangle in the parent's client pixels; zeros without one.
  virtual void GetRect(KL_RECT* out) = 0;
  // The anchor in device pixels; zeros without a window.
  virtual void GetAnchor(POINT* out) = 0;
  virtual HWND GetHwnd() = 0;
  // Back to the remembered page place (after scrolling or zooming).
  virtual void Replace() = 0;
  virtual void RepaintCaptionArea() = 0;
  virtual ~CReader_PopupWndController() = default;
};

#endif  // MARKUP_BASE_COMMENTS_CREADER_POPUPWNDCONTROLLER_H_

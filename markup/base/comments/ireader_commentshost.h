// IReader_CommentsHost: the rest of the comments module's services that the
// markup annotations, their popup parts and their handlers call: the hovered
// annotation, the per-view popup visibility, the popup windows and their
// notify objects, the module's undo items, new-annotation records, the
// Comments menu, the listener list and the re-placing of reply items. The
// comments module implements it; callers reach it through
// Reader_GetCommentsHost on every use and skip their step on null.
#ifndef MARKUP_BASE_COMMENTS_IREADER_COMMENTSHOST_H_
#define MARKUP_BASE_COMMENTS_IREADER_COMMENTSHOST_H_

#include <cstdint>
#include <vector>

#include "base/ckl_rect.h"

class CKL_DateTime;
class CPWL_FontResolver;
class CPWL_NoteNotify;
class CReader_Annot;
class CReader_DocView;
class CReader_MarkupAnnot;
class CReader_PageView;
class CReader_PopupWndController;
class CReader_UndoItem;
class IReader_MenuItem;

// Told of comment changes other modules care about.
class CReader_CommentListener {
 public:
  virtual void OnLockChanged(CReader_Annot* /*annot*/, int32_t /*locked*/) {}
  // A file attachment annotation the comments module made.
  virtual void OnAttachmentCreated(CReader_Annot* /*annot*/) {}

 protected:
  ~CReader_CommentListener() = default;
};

class CReader_CommentListenerList {
 public:
  // 0 for null; a listener already listed is kept once. Borrowed: the
  // listener stays registered until it removes itself.
  virtual int32_t AddListener(CReader_CommentListener* listener) = 0;
  // Null or an unlisted listener changes nothing.
  virtual void RemoveListener(CReader_CommentListener* listener) = 0;

 protected:
  ~CReader_CommentListenerList() = default;
};

// Modes of MakeCreateDeleteUndo and MakeGroupDeleteUndo.
enum : int32_t {
  kCommentUndoCreate = 0,
  kCommentUndoDelete = 1,
};

class IReader_CommentsHost {
 public:
  // Borrowed: the annotation under the mouse (null clears it); the handler
  // base writes it on mouse enter and leave.
  virtual void SetHoverAnnot(CReader_MarkupAnnot* annot) = 0;
  // Whether the view is in the module's per-view map, whose views hide
  // every popup window.
  virtual bool IsViewHidingPopups(CReader_DocView* view) = 0;
  // Returns the popup window controller of the page view, over the font
  // resolver and the notify object (both borrowed for the controller's
  // life); null when none can be made. Owned by the module: end it with
  // DestroyController.
  virtual CReader_PopupWndController* CreateController(CReader_PageView* page_view,
                                                       CPWL_FontResolver* font_resolver,
                                                       CPWL_NoteNotify* notify) = 0;
  // Destroys the window and the controller; null is fine.
  virtual void DestroyController(CReader_PopupWndController* controller) = 0;
  // Returns an owned notify object that writes the window's edits of the
  // page view back to the annotation; release with DestroyNotify. Null when
  // none can be made.
  virtual CPWL_NoteNotify* CreateNotify(CReader_MarkupAnnot* annot,
                                        CReader_PageView* page_view) = 0;
  virtual void DestroyNotify(CPWL_NoteNotify* notify) = 0;

  // Undo items of the module, made from their arguments and not performed.
  // Each returns an owned item (hand it to the undo manager, or end it with
  // its Release), or null.
  // Creating (kCommentUndoCreate) or deleting (kCommentUndoDelete) the
  // annotation with its popup and its replies.
  virtual CReader_UndoItem* MakeCreateDeleteUndo(CReader_MarkupAnnot* annot, int32_t mode) = 0;
  // Deleting a group: its head and members (borrowed for the call).
  virtual CReader_UndoItem* MakeGroupDeleteUndo(CReader_MarkupAnnot* head,
                                                const std::vector<CReader_MarkupAnnot*>& members,
                                                int32_t mode) = 0;
  // A new "Rect" and "M" of the annotation.
  virtual CReader_UndoItem* MakeRectChangeUndo(CReader_MarkupAnnot* annot,
                                               const CKL_FloatRect& old_rect,
                                               const CKL_FloatRect& new_rect,
                                               const CKL_DateTime& old_date,
                                               const CKL_DateTime& new_date) = 0;
  // A new reply annotation, its note item looked up in the page view first
  // (null: every page view of its page).
  virtual CReader_UndoItem* MakeReplyCreateUndo(CReader_MarkupAnnot* reply,
                                                CReader_PageView* page_view) = 0;

  // Records a pasted or newly created annotation in its document's map of
  // new annotations.
  virtual void RegisterNewAnnot(CReader_Annot* annot) = 0;
  // Borrowed: the "Comments" menu, or null.
  virtual IReader_MenuItem* GetCommentsMenu() = 0;
  // Borrowed: the listener list, or null.
  virtual CReader_CommentListenerList* GetListenerList() = 0;
  // Places the popup windows of the annotation's replies again after the
  // annotation moved to another page (or an undo moved it back).
  virtual void ReplaceReplyItems(CReader_MarkupAnnot* annot) = 0;

 protected:
  ~IReader_CommentsHost() = default;
};

#endif  // MARKUP_BASE_COMMENTS_IREADER_COMMENTSHOST_H_

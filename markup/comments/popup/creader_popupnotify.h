// CReader_PopupNotify: what a comment's popup window and its note tree
// report, written back to the annotation dictionaries, the undo history,
// the Comments panel and the comment's popup windows in the other page
// views. One object per popup window (one comment, one page view), made by
// the comments module for the comment's popup part. It also shows the reply
// menu of a note item (review status, checkmark, reply, delete and colour
// commands) and the annotation context menu of the window.
#ifndef MARKUP_COMMENTS_POPUP_CREADER_POPUPNOTIFY_H_
#define MARKUP_COMMENTS_POPUP_CREADER_POPUPNOTIFY_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "widgets/cpwl_noteitem.h"

class CReader_Document;
class CReader_MarkupAnnot;
class CReader_PageView;
class CReader_UndoItem;
class CReader_UndoManager;
class IReader_App;

// Commands of the reply menu (menu 22561).
enum : uint32_t {
  kReplyMenuId = 22561,
  kReplyCmdReply = 22562,
  kReplyCmdDelete = 22563,
  kReplyCmdColor = 22564,
  kReplyCmdStatusNone = 22510,
  kReplyCmdStatusAccepted = 22511,
  kReplyCmdStatusRejected = 22512,
  kReplyCmdStatusCancelled = 22513,
  kReplyCmdStatusCompleted = 22514,
  kReplyCmdMark = 22518,
  kReplyCmdUnmark = 22519,
};

// The comment's "Contents" with a carriage return inserted before every
// line feed that has none, as the note's own edit gives its text.
CKL_WideString Reader_NoteTextOfContents(const CKL_WideString& contents);

class CReader_PopupNotify : public CPWL_NoteNotify {
 public:
  // Borrowed: the comment and the page view outlive the object (the
  // comment's popup part destroys it with the window).
  CReader_PopupNotify(CReader_MarkupAnnot* annot, CReader_PageView* page_view);
  virtual ~CReader_PopupNotify() = default;
  CReader_PopupNotify(const CReader_PopupNotify&) = delete;
  CReader_PopupNotify& operator=(const CReader_PopupNotify&) = delete;

  // The window's own operations: rect in the parent's client pixels.
  void OnMoved(const KL_RECT& rect) override;
  void OnShown(KL_INT32 shown) override;
  void OnActivated(KL_INT32) override {}
  void OnDestroyed() override {}
  // The note tree's.
  void OnItemCreate(CPWL_NoteItemAccess* item) override;
  void OnItemDelete(CPWL_NoteItemAccess* item) override;
  void OnSetAuthorName(CPWL_NoteItemAccess* item) override;
  void OnSetBkColor(CPWL_NoteItemAccess* item) override;
  void OnSetContents(CPWL_NoteItemAccess* item) override;
  void OnSetDateTime(CPWL_NoteItemAccess*) override {}
  void OnSetSubjectName(CPWL_NoteItemAccess* item) override;
  // The reply menu of the item at the screen point.
  void OnPopupMenu(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y) override;
  // The annotation context menu at the screen point (the note's options
  // label, or a right-button release the note did not take).
  void OnPopupMenu(KL_INT32 x, KL_INT32 y) override;

  CReader_MarkupAnnot* GetAnnot() const { return annot_; }
  CReader_PageView* GetPageView() const { return page_view_; }
  // Runs a command of the reply menu on the item, as if chosen there.
  void RunReplyCommand(CPWL_NoteItemAccess* item, uint32_t command, KL_INT32 x, KL_INT32 y);

 private:
  CReader_Document* GetDocument() const;
  bool CanModify() const;
  // Null while the document's history replays a step, or without one.
  CReader_UndoManager* RecordingUndo() const;
  // Hands the item to the undo manager (released without one).
  void Record(CReader_UndoItem* item);
  void ShowItemMenu(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y);
  void ShowAnnotMenu(KL_INT32 x, KL_INT32 y);
  void ReplyToItem(CPWL_NoteItemAccess* item);
  void DeleteItem(CPWL_NoteItemAccess* item);
  void SetStatus(CPWL_NoteItemAccess* item, const CKL_ByteString& state);
  void SetCheckmark(CPWL_NoteItemAccess* item, const CKL_ByteString& state);
  void ChangeColor(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y);
  // The notify flag of the comment's existing windows in the other page
  // views (none is made).
  void SetOtherWndsNotify(bool enabled);

  CReader_MarkupAnnot* annot_;
  CReader_PageView* page_view_;
  IReader_App* app_;
  CKL_WideString text_;
};

#endif  // MARKUP_COMMENTS_POPUP_CREADER_POPUPNOTIFY_H_

// CReader_SetStatusUndoItem: one "Review" state reply added to a comment.
// Undo takes the reply (and its popup annotation) off the page; redo puts
// them back at the end of the page's list.
#ifndef MARKUP_COMMENTS_UNDO_CREADER_SETSTATUSUNDOITEM_H_
#define MARKUP_COMMENTS_UNDO_CREADER_SETSTATUSUNDOITEM_H_

#include "annot/undo/creader_undoitem.h"

class CPDF_Dictionary;
class CReader_Page;

class CReader_SetStatusUndoItem : public CReader_UndoItem {
 public:
  // Borrowed: the reply's dictionary and the page outlive the item. The
  // reply's "Popup" is read now.
  CReader_SetStatusUndoItem(CPDF_Dictionary* reply, CReader_Page* page);

  void Undo() override;
  void Redo() override;
  // "Set Status"; empty without a page.
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 protected:
  ~CReader_SetStatusUndoItem() override = default;

 private:
  CReader_Page* page_;
  CPDF_Dictionary* reply_;
  CPDF_Dictionary* popup_;
};

#endif  // MARKUP_COMMENTS_UNDO_CREADER_SETSTATUSUNDOITEM_H_

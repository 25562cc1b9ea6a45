// CReader_EditInputUndoItem: one step of an in-place text editor (the line
// caption editor, the free text editor), undone and redone by the edit
// widget itself. The widget is borrowed: its owner ends the undo manager's
// secondary history before the widget goes, so no item outlives it.
#ifndef ANNOT_UNDO_CREADER_EDITINPUTUNDOITEM_H_
#define ANNOT_UNDO_CREADER_EDITINPUTUNDOITEM_H_

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"

class CPWL_EditBase;

class CReader_EditInputUndoItem : public CReader_UndoItem {
 public:
  CReader_EditInputUndoItem(CPWL_EditBase* edit, const CKL_WideString& caption)
      : edit_(edit), caption_(caption) {}
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 protected:
  ~CReader_EditInputUndoItem() override = default;

 private:
  CPWL_EditBase* edit_;
  CKL_WideString caption_;
};

#endif  // ANNOT_UNDO_CREADER_EDITINPUTUNDOITEM_H_

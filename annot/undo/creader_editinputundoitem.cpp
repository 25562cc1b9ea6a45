#include "annot/undo/creader_editinputundoitem.h"

#include "widgets/cpwl_edit.h"

void CReader_EditInputUndoItem::Undo() {
  if (edit_) edit_->Undo();
}

void CReader_EditInputUndoItem::Redo() {
  if (edit_) edit_->Redo();
}

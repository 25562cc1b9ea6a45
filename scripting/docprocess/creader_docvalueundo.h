// The undo item of a document properties page that writes one kind of the
// document's settings (its description texts, its initial view): it keeps
// the settings as they were before and after the page applied them and
// writes one or the other back through Write. A page of another kind is an
// alias of this template over its settings and their writer.
#ifndef SCRIPTING_DOCPROCESS_CREADER_DOCVALUEUNDO_H_
#define SCRIPTING_DOCPROCESS_CREADER_DOCVALUEUNDO_H_

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"

class CReader_Document;

template <class Value, void (*Write)(CReader_Document* document, const Value& value)>
class CReader_DocValueUndoItem : public CReader_CaptionedUndoItem {
 public:
  // The document is borrowed: the undo manager drops its items before it.
  CReader_DocValueUndoItem(const Value& before, const Value& after, CReader_Document* document,
                           const CKL_WideString& caption)
      : before_(before), after_(after), document_(document) {
    this->caption = caption;
  }
  void Undo() override { Write(document_, before_); }
  void Redo() override { Write(document_, after_); }

 private:
  Value before_;
  Value after_;
  CReader_Document* document_;
};

#endif  // SCRIPTING_DOCPROCESS_CREADER_DOCVALUEUNDO_H_

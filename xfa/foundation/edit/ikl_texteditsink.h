// What the text-edit engine tells the edit widget that owns it. The engine
// uses none of the notifications' results; only Validate's answer and the
// undo records matter to it.
#ifndef XFA_FOUNDATION_EDIT_IKL_TEXTEDITSINK_H_
#define XFA_FOUNDATION_EDIT_IKL_TEXTEDITSINK_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_TextEditEngine;

// The change the text-changed call reports.
constexpr KL_INT32 KL_TEXTEDIT_CHANGE_INSERT = 0;
constexpr KL_INT32 KL_TEXTEDIT_CHANGE_DELETE = 1;
constexpr KL_INT32 KL_TEXTEDIT_CHANGE_REPLACE = 2;

struct KL_TextEditChange {
  KL_INT32 kind = KL_TEXTEDIT_CHANGE_INSERT;
  CKL_WideString inserted;
  CKL_WideString deleted;
};

class IKL_TextEditEventSink {
 public:
  virtual void OnCaretChanged(CKL_TextEditEngine* engine, KL_INT32 page, bool by_point) = 0;
  virtual void OnTextChanged(CKL_TextEditEngine* engine, const KL_TextEditChange& change) = 0;
  virtual void OnPageCountChanged(CKL_TextEditEngine* engine) = 0;
  virtual void OnSelectionChanged(CKL_TextEditEngine* engine) = 0;
  // Bracket every use of a page by the engine (the widget may load it).
  virtual void OnPageLoad(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32 reserved) = 0;
  virtual void OnPageUnload(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32 reserved) = 0;
  virtual void OnCaretPageChanged(CKL_TextEditEngine* engine, KL_INT32 page) = 0;
  // Borrowed: record is valid during the call only; the widget keeps a copy
  // to hand back to Undo or Redo.
  virtual void OnAddUndoRecord(CKL_TextEditEngine* engine, const KL_BYTE* record,
                               KL_INT32 size) = 0;
  // The text as it would become; false refuses the change.
  virtual bool OnValidate(CKL_TextEditEngine* engine, const CKL_WideString& text) = 0;

 protected:
  ~IKL_TextEditEventSink() = default;
};

#endif  // XFA_FOUNDATION_EDIT_IKL_TEXTEDITSINK_H_

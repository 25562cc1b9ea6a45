#include "xfa/widgets/library/cywl_note.h"

KL_INT32 CYWL_Note::GetClassName(CKL_WideString& out) const {
  out = u"CYWL_Note";
  return 0;
}

KL_INT32 CYWL_NoteWithName::GetClassName(CKL_WideString& out) const {
  out = u" ## classname ## ";
  return 0;
}

namespace {
template <typename T>
CYWL_Note* CopyNote(const T& note) {
  T* copy = new T();
  copy->source = note.source;
  copy->dest = note.dest;
  return copy;
}
}  // namespace

CYWL_Note* CYWL_MsgMouse::Clone() const {
  auto* copy = static_cast<CYWL_MsgMouse*>(CopyNote(*this));
  copy->x = x;
  copy->y = y;
  copy->flags = flags;
  copy->command = command;
  return copy;
}

CYWL_Note* CYWL_MsgMouseWheel::Clone() const {
  auto* copy = static_cast<CYWL_MsgMouseWheel*>(CopyNote(*this));
  copy->x = x;
  copy->y = y;
  copy->flags = flags;
  copy->delta = delta;
  return copy;
}

CYWL_Note* CYWL_MsgKey::Clone() const {
  auto* copy = static_cast<CYWL_MsgKey*>(CopyNote(*this));
  copy->key_code = key_code;
  copy->flags = flags;
  copy->command = command;
  return copy;
}

CYWL_Note* CYWL_MsgSetFocus::Clone() const { return CopyNote(*this); }

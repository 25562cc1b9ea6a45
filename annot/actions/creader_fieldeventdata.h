// The event record of a form field's trigger: the form filler fills it,
// the action handler hands its members to the script's event, and what the
// script changes (value, change text, selection, rc) comes back in it,
// because those members are passed by address.
#ifndef ANNOT_ACTIONS_CREADER_FIELDEVENTDATA_H_
#define ANNOT_ACTIONS_CREADER_FIELDEVENTDATA_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// Members in this order: plug-ins and the form filler lay the record out
// the same way.
class CReader_FieldEventData {
 public:
  // 1 when the Ctrl key is down, else 0.
  int32_t modifier = 0;
  // 0x8000 when the Shift key is down, else 0.
  int32_t shift = 0;
  // How a commit was caused: 0 none, 1 mouse click, 2 Return, 3 Tab.
  int32_t commitKey = 0;
  // The text the keystroke inserts.
  CKL_WideString change;
  // Extra change text supplied by the widget.
  CKL_WideString changeEx;
  // 1 when the event comes from a key.
  int32_t keyDown = 0;
  // The replaced character range.
  int32_t selEnd = 0;
  int32_t selStart = 0;
  // The field's value as the event sees it.
  CKL_WideString value;
  // 1 when the keystroke commits the value.
  int32_t willCommit = 0;
  // 1 when the widget holds as many characters as it may.
  int32_t fieldFull = 0;
  // The script's answer: 1 accepts, 0 refuses.
  int32_t rc = 1;
};

#endif  // ANNOT_ACTIONS_CREADER_FIELDEVENTDATA_H_

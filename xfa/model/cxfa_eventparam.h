// The record a widget event carries through the form's event dispatch and
// into the event scripts of a field.
#ifndef XFA_MODEL_CXFA_EVENTPARAM_H_
#define XFA_MODEL_CXFA_EVENTPARAM_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// Event codes the application sends to every widget around a save.
inline constexpr int32_t kXFAEventPreSave = 22;
inline constexpr int32_t kXFAEventPostSave = 16;

// Flags of CXFA_EventParam::flags.
enum : uint32_t {
  kXFAEventFlagModifier = 0x1,
  kXFAEventFlagShift = 0x2,
  kXFAEventFlagKeyDown = 0x4,
  kXFAEventFlagWillCommit = 0x8,
};

struct CXFA_EventParam {
  // The event code.
  int32_t type = 0;
  // 1 for events the application sends.
  int32_t flag = 0;
  int32_t reserved[6] = {};
  // A keystroke's inserted text and the range it replaces.
  CKL_WideString change;
  int32_t sel_start = 0;
  int32_t sel_end = 0;
  // The value before the change and the text it would become.
  CKL_WideString previous_text;
  CKL_WideString new_text;
  // kXFAEventFlag* bits.
  uint32_t flags = 0;
  // How the value is committed: 0 not, 1 click, 2 Return, 3 Tab.
  int32_t commit_key = 0;
};

#endif  // XFA_MODEL_CXFA_EVENTPARAM_H_

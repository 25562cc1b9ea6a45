// The record a widget event carries through the form's event dispatch and
// into the event scripts of a field.
#ifndef XFA_MODEL_CXFA_EVENTPARAM_H_
#define XFA_MODEL_CXFA_EVENTPARAM_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_WidgetData;

// Event type codes: 0-25 the activities click ... ready, 26 a run of the
// initial calculate pass, 27 a run that exposes its script node as a
// script object, 28 calculate, 29 validate.
enum : int32_t {
  XFA_EVENT_Click = 0,
  XFA_EVENT_Change = 1,
  XFA_EVENT_DocClose = 2,
  XFA_EVENT_DocReady = 3,
  XFA_EVENT_Enter = 4,
  XFA_EVENT_Exit = 5,
  XFA_EVENT_Full = 6,
  XFA_EVENT_IndexChange = 7,
  XFA_EVENT_Initialize = 8,
  XFA_EVENT_Ready = 25,
  XFA_EVENT_InitialCalculate = 26,
  XFA_EVENT_ScriptObject = 27,
  XFA_EVENT_Calculate = 28,
  XFA_EVENT_Validate = 29,
};
// The types of the event-type table (0-27).
inline constexpr int32_t XFA_EVENT_TypeCount = 28;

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
  // The rest of the script-visible event object.
  CKL_WideString full_text;
  int32_t key_down = 0;
  int32_t modifier = 0;
  CKL_WideString new_content_type;
  CKL_WideString prev_content_type;
  int32_t reenter = 0;
  int32_t shift = 0;
  CKL_WideString soap_fault_code;
  CKL_WideString soap_fault_string;
  // Borrowed: the widget data the event is for, or null.
  CXFA_WidgetData* target = nullptr;
  // The value text a calculation run returns.
  CKL_WideString result;
};

#endif  // XFA_MODEL_CXFA_EVENTPARAM_H_

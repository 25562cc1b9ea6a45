// The record a widget event carries through the form's event dispatch.
#ifndef XFA_MODEL_CXFA_EVENTPARAM_H_
#define XFA_MODEL_CXFA_EVENTPARAM_H_

#include <cstdint>

// Event codes the application sends to every widget around a save.
inline constexpr int32_t kXFAEventPreSave = 22;
inline constexpr int32_t kXFAEventPostSave = 16;

struct CXFA_EventParam {
  int32_t type = 0;
  // 1 for events the application sends.
  int32_t flag = 0;
  int32_t reserved[6] = {};
};

#endif  // XFA_MODEL_CXFA_EVENTPARAM_H_

// The thread's framework tooltip, fed by the pump with the mouse messages
// of windows that enabled tooltips.
#ifndef PLATFORM_FRAMEWORK_INTERNAL_FW_TOOLTIPS_H_
#define PLATFORM_FRAMEWORK_INTERNAL_FW_TOOLTIPS_H_

#include "platform/win/win_message.h"

// Finds the tool under the pointer (changing the tooltip's tool when the
// hit test's answer changes) and relays the message to the tooltip.
void FwFilterToolTipMessage(MSG* msg);

#endif  // PLATFORM_FRAMEWORK_INTERNAL_FW_TOOLTIPS_H_

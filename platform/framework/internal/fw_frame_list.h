// The calling thread's top-level framework frames, so that frames other
// than the main window get their idle work too.
#ifndef PLATFORM_FRAMEWORK_INTERNAL_FW_FRAME_LIST_H_
#define PLATFORM_FRAMEWORK_INTERNAL_FW_FRAME_LIST_H_

#include "platform/system/win_types.h"

// WM_IDLEUPDATECMDUI to every live top-level frame of the thread but main
// (the main window gets it from the thread itself) and to its descendants.
void FwIdleUpdateOtherFrames(HWND main);

#endif  // PLATFORM_FRAMEWORK_INTERNAL_FW_FRAME_LIST_H_

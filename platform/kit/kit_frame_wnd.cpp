#include "platform/kit/kit_frame_wnd.h"

const FwRuntimeClass KitFrameWnd::kClass = FwRuntimeClassOf<KitFrameWnd, FwFrameWnd>("KitFrameWnd");
const FwRuntimeClass KitMDIFrameWnd::kClass =
    FwRuntimeClassOf<KitMDIFrameWnd, FwMDIFrameWnd>("KitMDIFrameWnd");
const FwRuntimeClass KitMDIChildWnd::kClass =
    FwRuntimeClassOf<KitMDIChildWnd, FwMDIChildWnd>("KitMDIChildWnd");

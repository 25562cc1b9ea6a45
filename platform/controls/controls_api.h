// The system control classes: "Static", "Button" and "ScrollBar", drawn in
// the layer's plain look from system colours, with Win32's messages,
// notifications, styles, owner draw and WM_CTLCOLOR* protocol.
#ifndef PLATFORM_CONTROLS_CONTROLS_API_H_
#define PLATFORM_CONTROLS_CONTROLS_API_H_

namespace plat {

// Registers every class of the controls library as global classes, once
// per process; later calls do nothing. The program calls it at start-up.
// Never fails.
void RegisterSystemControls();

}  // namespace plat

#endif  // PLATFORM_CONTROLS_CONTROLS_API_H_

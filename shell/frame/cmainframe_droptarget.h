// The main frame's drop target: registered on the frame window, it hands
// drag enter, drop and drop-with-effect to the frame as the private
// messages 3001, 3002 and 3003, whose lParam points at a CMainFrameDropNotice
// on the sender's stack (the messages are refused from other processes).
#ifndef SHELL_FRAME_CMAINFRAME_DROPTARGET_H_
#define SHELL_FRAME_CMAINFRAME_DROPTARGET_H_

#include "platform/framework/fw_ole_drop_target.h"

inline constexpr UINT kReaderDragEnterMessage = 3001;
inline constexpr UINT kReaderDropMessage = 3002;
inline constexpr UINT kReaderDropExMessage = 3003;

struct CMainFrameDropNotice {
  FwOleDataObject* data = nullptr;
  DWORD key_state = 0;
  DROPEFFECT effect = DROPEFFECT_NONE;   // the drop's (default) effect
  DROPEFFECT effects = DROPEFFECT_NONE;  // drop-ex: the effects the source allows
  POINT point{};                         // frame client coordinates
};

class CMainFrameDropTarget : public FwOleDropTarget {
 public:
  // Answers of the frame: 3001 the effect, 3002 TRUE when handled, 3003
  // the effect or -1 to let the plain drop run.
  DROPEFFECT OnDragEnter(FwWnd* wnd, FwOleDataObject* data, DWORD key_state, POINT point) override;
  // The frame is asked once per drag: moving keeps the entry's answer.
  DROPEFFECT OnDragOver(FwWnd* wnd, FwOleDataObject* data, DWORD key_state, POINT point) override;
  void OnDragLeave(FwWnd* wnd) override;
  DROPEFFECT OnDropEx(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT default_effect,
                      DROPEFFECT effects, POINT point) override;
  BOOL OnDrop(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT effect, POINT point) override;

 private:
  DROPEFFECT enter_effect_ = DROPEFFECT_NONE;
};

#endif  // SHELL_FRAME_CMAINFRAME_DROPTARGET_H_

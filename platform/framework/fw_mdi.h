// MDI frames and their child frames over the window system's MDI client.
//
// Routing in an MDI frame: the active child frame first (its active view,
// document and template, then the child itself), then the MDI frame, then
// the application.
#ifndef PLATFORM_FRAMEWORK_FW_MDI_H_
#define PLATFORM_FRAMEWORK_FW_MDI_H_

#include "platform/framework/fw_frame_wnd.h"
#include "platform/win/win_mdi.h"

class FwMDIChildWnd;

// The commands of the MDI frame's window menu.
inline constexpr UINT ID_WINDOW_ARRANGE = 57649, ID_WINDOW_CASCADE = 57650,
                      ID_WINDOW_TILE_HORZ = 57651, ID_WINDOW_TILE_VERT = 57652,
                      ID_WINDOW_SPLIT = 57653;
// The first child id of the MDI client.
inline constexpr UINT FW_IDM_FIRST_MDICHILD = 0xFF00;

class FwMDIFrameWnd : public FwFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Makes the MDI client (CreateClient) instead of a view.
  BOOL OnCreateClient(CREATESTRUCTW* cs, FwCreateContext* context) override;
  // The client as pane 0xE900 with WS_CLIPCHILDREN; window_menu lists the
  // children. FALSE when it could not be made.
  virtual BOOL CreateClient(CREATESTRUCTW* cs, HMENU window_menu);
  // The popup of the frame's menu that lists the children: the one whose
  // first item is a window command, else the second from the right.
  virtual HMENU GetWindowMenuPopup(HMENU bar);

  // Borrowed: the active child frame (and whether it is maximised), null.
  FwMDIChildWnd* MDIGetActive(BOOL* maximised = nullptr) const;
  void MDIActivate(FwWnd* child);
  void MDINext();
  void MDIPrev();
  void MDIMaximize(FwWnd* child);
  void MDIRestore(FwWnd* child);
  void MDITile(UINT how = 0);  // MDITILE_* of the window system
  void MDICascade();
  void MDIIconArrange();
  // Returns the previous frame menu.
  HMENU MDISetMenu(HMENU frame_menu, HMENU window_menu);

  FwFrameWnd* GetActiveFrame() override;
  FwDocument* GetActiveDocument() override;
  void OnUpdateFrameTitle(BOOL add_to_title) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnWindowNew();
  void OnWindowCommand(UINT id);  // cascade, tiles, arrange
  void OnUpdateMDIWindowCmd(FwCmdUI* state);

  HWND m_hWndMDIClient = nullptr;

 private:
  friend class FwMDIChildWnd;
  FwMDIChildWnd* routing_child_ = nullptr;  // the child being asked by this frame
};

class FwMDIChildWnd : public FwFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Creates the child through WM_MDICREATE of the MDI frame's client,
  // with the template's shared menu as its menu.
  BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 FwWnd* parent = nullptr, FwCreateContext* context = nullptr) override;
  BOOL CreateChild(LPCWSTR class_name, LPCWSTR title, DWORD style, const RECT& rect,
                   FwMDIFrameWnd* parent, FwCreateContext* context);
  BOOL DestroyWindow() override;
  // Borrowed: the MDI frame around the child.
  FwMDIFrameWnd* GetMDIFrame() const;
  // -1: maximised when the active child is maximised or the child was made
  // with WS_MAXIMIZE, minimised with WS_MINIMIZE, restored when iconic,
  // shown normally otherwise; a visible child that is not iconic keeps its
  // state. Then activated.
  void ActivateFrame(int cmd = -1) override;
  void OnUpdateFrameTitle(BOOL add_to_title) override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // After the client has let the next child take over, the MDI frame's
  // title and menu follow it (its own menu when no child is left).
  void OnDestroy() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Its view, then itself; then the MDI frame's routing (without asking
  // this child again).
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  // WM_MDIACTIVATE: the active view's activation and the frame's menu.
  virtual void OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd* deactivate_wnd);

  HMENU m_hMenuShared = nullptr;  // the template's menu shown while active

 protected:
  DWORD creation_style_ = 0;  // the style asked for, WS_MAXIMIZE / WS_MINIMIZE kept
};

#endif  // PLATFORM_FRAMEWORK_FW_MDI_H_

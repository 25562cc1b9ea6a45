// The frame of a plug-in tab: a tab of the main frame's document tab bar
// whose view belongs to a plug-in. It asks the plug-in before it closes
// (through the close record's callback or the window handler), tells the
// handler about activation, labels the tab and keeps Save and Print off.
#ifndef SHELL_DOCUMENT_CREADER_PLUGINCHILDFRAME_H_
#define SHELL_DOCUMENT_CREADER_PLUGINCHILDFRAME_H_

#include <memory>
#include <string>

#include "app/objects/application/creader_plugintab.h"
#include "platform/kit/kit_frame_wnd.h"
#include "shell/document/ckelstmultidoctemplate.h"

// The frame's styles after PreCreateWindow: WS_CHILD | WS_VISIBLE |
// WS_MAXIMIZE.
inline constexpr DWORD kPluginFrameStyles = 0x51000000;

class CReader_PluginChildFrame : public KitMDIChildWnd, public IReader_PluginTabFrame {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  CReader_PluginChildFrame();
  ~CReader_PluginChildFrame() override;

  // Keeps a copy of info, replacing an earlier one (null keeps none). The
  // copy takes min(info->size, its own size) bytes; the rest is zero, so
  // a short record has no callback and a long one is never read past the
  // record's own size.
  void SetCloseInfo(const CReader_PluginCloseInfo* info);
  // Borrowed: the copy, or null.
  const CReader_PluginCloseInfo* GetCloseInfo() const { return close_info_.get(); }
  void SetWndHandler(CReader_PluginWndHandler* handler) { handler_ = handler; }
  // Borrowed from the plug-in; null when the tab has none.
  CReader_PluginWndHandler* GetWndHandler() const { return handler_; }
  // The window of the frame's active view, or null.
  HWND GetActiveViewWindow();

  // From the template.
  void SetPluginCloseInfo(const CReader_PluginCloseInfo* info) override { SetCloseInfo(info); }
  void SetPluginWndHandler(CReader_PluginWndHandler* handler) override { SetWndHandler(handler); }

  // The tab's label: the plug-in's title lookup for the document's path,
  // else the document's title.
  std::u16string GetFrameText() const override;

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void ActivateFrame(int cmd = -1) override;
  void OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd* deactivate_wnd) override;
  void OnClose() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  // The status bar's page and layout commands go to the navigation handler
  // of the module whose view the tab shows.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  void OnUpdateDisabled(FwCmdUI* state);

 private:
  std::unique_ptr<CReader_PluginCloseInfo> close_info_;
  CReader_PluginWndHandler* handler_ = nullptr;
};

#endif  // SHELL_DOCUMENT_CREADER_PLUGINCHILDFRAME_H_

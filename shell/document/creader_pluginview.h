// The view of a plug-in tab: an empty window the plug-in takes over. It
// draws nothing; its size and focus changes go to the tab's window handler,
// and a plug-in may take its messages before the view translates them.
// Print, direct print and print preview are the framework view's.
#ifndef SHELL_DOCUMENT_CREADER_PLUGINVIEW_H_
#define SHELL_DOCUMENT_CREADER_PLUGINVIEW_H_

#include <cstdint>

#include "platform/framework/fw_view.h"

class CReader_PluginWndHandler;

// Non-zero when the plug-in took the message.
typedef int32_t (*Reader_PluginPreTranslateProc)(MSG* message);

class CReader_PluginView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  void SetPreTranslateProc(Reader_PluginPreTranslateProc proc) { pre_translate_ = proc; }
  Reader_PluginPreTranslateProc GetPreTranslateProc() const { return pre_translate_; }

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnDraw(FwDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(FwWnd* old) override;

 private:
  // The window handler of the plug-in tab around the view, or null.
  CReader_PluginWndHandler* GetWndHandler() const;

  Reader_PluginPreTranslateProc pre_translate_ = nullptr;
};

#endif  // SHELL_DOCUMENT_CREADER_PLUGINVIEW_H_

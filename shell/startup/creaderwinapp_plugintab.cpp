// The application class's plug-in tabs: a third document template, made
// when the first plug-in opens a window of its own as a tab.
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cplugindoc.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/document/creader_pluginview.h"
#include "shell/startup/creaderwinapp.h"

CKelstMultiDocTemplate* CReaderWinApp::PluginTemplate() {
  if (!plugin_template_) {
    Reader_RegisterDocumentWindowClasses();
    auto made = std::make_unique<CKelstMultiDocTemplate>(
        kReaderPluginTemplateId, &CPluginDoc::kClass, &CReader_PluginChildFrame::kClass,
        &CReader_PluginView::kClass);
    plugin_template_ = made.release();
    AddDocTemplate(plugin_template_);
  }
  return plugin_template_;
}

HWND CReaderWinApp::OpenPluginView(const CKL_WideString& title, int32_t make_visible,
                                   const CReader_PluginCloseInfo* close_info) {
  return PluginTemplate()->OpenPluginDocument(title, make_visible ? TRUE : FALSE, close_info);
}

HWND CReaderWinApp::OpenPluginViewWithPath(const CKL_WideString& title, const CKL_WideString& path,
                                           int32_t make_visible,
                                           CReader_PluginWndHandler* handler) {
  return PluginTemplate()->OpenPluginDocumentWithPath(
      title, path.IsEmpty() ? nullptr : static_cast<const char16_t*>(path),
      make_visible ? TRUE : FALSE, handler);
}

int32_t CReaderWinApp::GetSwitchValueCount(const CKL_WideString& name) {
  return command_line_.GetSwitchParser().GetValueCount(name);
}

bool CReaderWinApp::GetSwitchValue(const CKL_WideString& name, int32_t index,
                                   CKL_WideString& value) {
  return command_line_.GetSwitchParser().GetValueAt(name, index, value);
}

#include "shell/document/cplugindoc.h"

#include "platform/framework/fw_mdi.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/creader_pluginchildframe.h"

const FwRuntimeClass CPluginDoc::kClass = FwRuntimeClassOf<CPluginDoc, FwDocument>("CPluginDoc");

void CPluginDoc::OnCloseDocument() {
  // Plug-ins were written against this: the handler told is the active
  // tab's, also when a document in the background closes.
  auto* main = FwDynamicDowncast<FwMDIFrameWnd>(Reader_GetMainFrame());
  auto* active = main ? FwDynamicDowncast<CReader_PluginChildFrame>(main->MDIGetActive()) : nullptr;
  if (active && active->GetWndHandler())
    active->GetWndHandler()->OnClose(active->GetActiveViewWindow());
  FwDocument::OnCloseDocument();
}

// The document of a plug-in tab: no content of its own, only the tab's
// title and path. Its close tells the active plug-in tab's handler first.
#ifndef SHELL_DOCUMENT_CPLUGINDOC_H_
#define SHELL_DOCUMENT_CPLUGINDOC_H_

#include "platform/framework/fw_document.h"

class CPluginDoc : public FwDocument {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // When the main frame's active child is a plug-in tab with a window
  // handler, that handler hears OnClose with its frame's view (whichever
  // document that frame shows); then the framework's close.
  void OnCloseDocument() override;
};

#endif  // SHELL_DOCUMENT_CPLUGINDOC_H_

// The plug-in's application object: the one framework application of the
// module. It does no start-up work of its own; the stage procedures set
// everything up. Its PreTranslateMessage is what the message filter runs.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_APP_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_APP_H_

#include "platform/framework/fw_app.h"

class CtanvikstoreApp : public FwApp {
 public:
  CtanvikstoreApp();
};

// The module's one instance, constructed by the module entry while the
// library loads (and so bound to the plug-in's module state and the host's
// thread). Borrowed: lives until the library is freed.
CtanvikstoreApp& Store_App();

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_APP_H_

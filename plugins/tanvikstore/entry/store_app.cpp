#include "plugins/tanvikstore/entry/store_app.h"

CtanvikstoreApp::CtanvikstoreApp() = default;

CtanvikstoreApp& Store_App() {
  // Made on the first call, which the module entry makes on the host's
  // thread while the library loads: the framework binds an application to
  // the thread that constructs it, and the library's constructors may run
  // on another (the host maps the plug-in ahead). The framework finds the
  // plug-in's module state from the constructor's own address.
  static CtanvikstoreApp app;
  return app;
}

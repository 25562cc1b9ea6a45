#include "plugins/tanvikstore/entry/store_app.h"

namespace store_app {

// Constructed by the loader inside LoadLibraryW: the framework finds the
// plug-in's module state from the constructor's own address.
CtanvikstoreApp g_app;

}  // namespace store_app

CtanvikstoreApp::CtanvikstoreApp() = default;

CtanvikstoreApp& Store_App() { return store_app::g_app; }

// The PDF core's process-wide modules as the program runs them: the image
// codec set, the graphics engine (with the codecs and the Windows devices),
// the module registry with the full page-data and render modules, and the
// markup modules' looks of annotations without appearance streams; and
// the registry's add-on-missing handler, which asks the application object
// for the add-on while page windows hold back their painting.
#ifndef SHELL_STARTUP_READER_COREMODULES_H_
#define SHELL_STARTUP_READER_COREMODULES_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"

class CKL_CodecModules;

class CReader_CoreModules {
 public:
  CReader_CoreModules() = default;
  // Releases the codec set; Stop must have run (the engine and the
  // registry borrow the set).
  ~CReader_CoreModules();
  CReader_CoreModules(const CReader_CoreModules&) = delete;
  CReader_CoreModules& operator=(const CReader_CoreModules&) = delete;

  // Makes the codec set, starts the graphics engine with it and the
  // Windows devices, makes the registry with it and installs the page-data
  // and render modules, and installs the annotation looks. An engine or
  // registry that is already running (a test that started them) is used
  // and left to its maker. False when memory runs out; what was made stays
  // until Stop.
  bool Start();
  // Removes the annotation looks, destroys the registry, then the graphics
  // engine, each only when Start made it. Nothing after the first call.
  void Stop();

 private:
  CKL_CodecModules* codecs_ = nullptr;
  bool made_registry_ = false;
  bool made_engine_ = false;
};

// The page module's font globals with the program's built-in Simplified
// Chinese data, made at once (start-up does this for a Chinese
// (Simplified) interface, whose texts may need them before any document).
void Reader_PrepareChineseFontGlobals();

// Installs Reader_OnAddOnMissing in the running registry; nothing without
// one.
void Reader_InstallAddOnMissingHandler();
// The registry's handler: tells the application object that the add-on is
// missing, with Reader_OnAddOnObtained as its completion, while the
// pending-work count is raised, then repaints the active page window.
// Answers 0 (the caller does not retry).
KL_INT32 Reader_OnAddOnMissing(const CKL_ByteString& name);
// The completion of an add-on request: the core reloads the add-on's data
// and the active page window repaints at once. A null name does nothing.
void Reader_OnAddOnObtained(const char16_t* name);

#endif  // SHELL_STARTUP_READER_COREMODULES_H_

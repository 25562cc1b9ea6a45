// CReader_WinCryptModule: the built-in "WinCryptModule". It only completes
// the module list and its start-up and shut-down order; nothing looks it up
// for work (certificate security goes through the security module's own
// binding). At most one exists per process.
#ifndef SECURITY_CREADER_WINCRYPTMODULE_H_
#define SECURITY_CREADER_WINCRYPTMODULE_H_

#include "app/objects/application/creader_module.h"

class CReader_WinCryptModule final : public CReader_Module {
 public:
  // The factory entry: the process's module, made on the first call.
  // Returns it owned by the caller (ended through Release); null when out of
  // memory.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  // Destroys the module and clears the process-wide pointer, so a later
  // application in the same process makes a new one.
  void Release() override;
  CKL_ByteString GetName() override { return CKL_ByteString("WinCryptModule"); }

  CReader_App* GetApp() const { return app_; }
  HINSTANCE GetInstance() const { return instance_; }

 private:
  CReader_WinCryptModule(HINSTANCE instance, CReader_App* app) : instance_(instance), app_(app) {}
  ~CReader_WinCryptModule() override;

  HINSTANCE instance_;
  CReader_App* app_;
};

#endif  // SECURITY_CREADER_WINCRYPTMODULE_H_

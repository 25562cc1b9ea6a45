// CReader_TransitionModule: the "Transition Moudle". At start-up it makes
// the twelve page-transition effects, gives them their texts and registers
// them with the application, which releases them at shutdown.
#ifndef TRANSITIONS_CREADER_TRANSITIONMODULE_H_
#define TRANSITIONS_CREADER_TRANSITIONMODULE_H_

#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CReader_App;

class CReader_TransitionModule final : public CReader_Module {
 public:
  // The factory entry: an owned module (ended through Release), or null.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  void Release() override { delete this; }
  // The name as the program has always registered it.
  CKL_ByteString GetName() override { return CKL_ByteString("Transition Moudle"); }

 private:
  CReader_TransitionModule() = default;
  ~CReader_TransitionModule() override = default;
  void Init(HINSTANCE instance, CReader_App* app);

  HINSTANCE instance_ = nullptr;
  CReader_App* app_ = nullptr;
};

#endif  // TRANSITIONS_CREADER_TRANSITIONMODULE_H_

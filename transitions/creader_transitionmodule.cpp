#include "transitions/creader_transitionmodule.h"

#include <new>

#include "app/objects/application/creader_app.h"
#include "transitions/creader_transition.h"
#include "transitions/transitions_resources.h"

CReader_Module* CReader_TransitionModule::Create(HINSTANCE instance, CReader_App* app) {
  auto* module = new (std::nothrow) CReader_TransitionModule();
  if (module) module->Init(instance, app);
  return module;
}

void CReader_TransitionModule::Init(HINSTANCE instance, CReader_App* app) {
  instance_ = instance;
  app_ = app;
  if (!app) return;
  CReader_TransitionPackScope scope;
  for (int32_t i = 0; i < kTransitionStyleCount; ++i) {
    auto* effect = new (std::nothrow) CReader_Transition(static_cast<CReader_TransitionStyle>(i));
    if (!effect) continue;
    effect->SetApp(app);
    effect->LoadTexts(scope.pack());
    if (!app->RegisterTransition(effect)) effect->Release();
  }
}

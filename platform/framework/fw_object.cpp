#include "platform/framework/fw_object.h"

#include <cstring>

#include "platform/framework/fw_module_state.h"

const FwRuntimeClass FwObject::kClass{"FwObject", nullptr, sizeof(FwObject), nullptr};
const FwRuntimeClass FwException::kClass = FwRuntimeClassOf<FwException, FwObject>("FwException");

FwObject* FwRuntimeClass::CreateObject() const { return create ? create() : nullptr; }

bool FwRuntimeClass::IsDerivedFrom(const FwRuntimeClass* other) const {
  for (const FwRuntimeClass* c = this; c; c = c->base) {
    if (c == other) return true;
  }
  return false;
}

const FwRuntimeClass* FwRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  if (const FwRuntimeClass* c = FwGetModuleState()->FindClass(name)) return c;
  return FwModuleState::ForProgram()->FindClass(name);
}

FwObject* FwRuntimeClass::CreateObject(const char* name) {
  const FwRuntimeClass* c = FromName(name);
  return c ? c->CreateObject() : nullptr;
}

BOOL FwException::GetErrorMessage(LPWSTR buffer, UINT size, UINT* help_context) const {
  if (help_context) *help_context = 0;
  if (buffer && size) buffer[0] = 0;
  return FALSE;
}

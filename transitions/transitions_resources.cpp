#include "transitions/transitions_resources.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "platform/resources/resource_pack.h"
#include "transitions_ids.h"

namespace {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(transitions_pack());
  return data;
}

}  // namespace

CReader_TransitionPackScope::CReader_TransitionPackScope()
    : pack_(CReader_ResourcePack::Create(&PackData())) {}

CReader_TransitionPackScope::~CReader_TransitionPackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString Transitions_LoadString(CReader_App* app, CReader_ResourcePack* pack, uint32_t id) {
  if (app && pack) return app->LoadStringFrom(pack, id);
  std::u16string_view text = transitions_pack().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

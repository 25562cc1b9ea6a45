// The PDF core's modules a forms benchmark needs (codecs, the page-data
// module for fonts, the graphics engine), started for one benchmark run and
// put back as they were when it ends.
#ifndef BENCH_FORMS_BENCH_CORE_H_
#define BENCH_FORMS_BENCH_CORE_H_

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace forms_bench {

class CoreModules {
 public:
  CoreModules() {
    CPDF_ModuleRegistry::CreateInstance();
    registry_ = CPDF_ModuleRegistry::Instance();
    registry_->SetCodecModules(modules_);
    registry_->InitPageModule(new CPDF_PageDataModule);
    started_engine_ = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  }
  ~CoreModules() {
    registry_->InitPageModule(new CPDF_PageModule);
    if (started_engine_) KL_DestroyGraphicsEngine();
    registry_->SetCodecModules(nullptr);
    CKL_CodecModules::Delete(modules_);
    CPDF_ModuleRegistry::DestroyInstance();
  }
  CoreModules(const CoreModules&) = delete;
  CoreModules& operator=(const CoreModules&) = delete;

 private:
  CPDF_ModuleRegistry* registry_ = nullptr;
  CKL_CodecModules* modules_ = CKL_CodecModules::New();
  bool started_engine_ = false;
};

}  // namespace forms_bench

#endif  // BENCH_FORMS_BENCH_CORE_H_

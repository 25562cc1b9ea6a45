// The codecs that files with compressed streams need, for one scope: the
// action tests and the action chain fuzz target open such files from
// processes where other suites set the core up their own way.
#ifndef ANNOT_FUZZ_READER_CODECSCOPE_H_
#define ANNOT_FUZZ_READER_CODECSCOPE_H_

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"

// Made for the scope when no one else made them, and taken away with it, so
// suites that set the registry up themselves still find it absent.
class Reader_CodecScope {
 public:
  Reader_CodecScope() {
    if (!CPDF_ModuleRegistry::Instance()) made_ = CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    if (registry && !registry->GetCodecModules()) {
      modules_ = CKL_CodecModules::New();
      registry->SetCodecModules(modules_);
    }
  }
  ~Reader_CodecScope() {
    if (made_)
      CPDF_ModuleRegistry::DestroyInstance();
    else if (modules_ && CPDF_ModuleRegistry::Instance())
      CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
    if (modules_) CKL_CodecModules::Delete(modules_);
  }
  Reader_CodecScope(const Reader_CodecScope&) = delete;
  Reader_CodecScope& operator=(const Reader_CodecScope&) = delete;

 private:
  bool made_ = false;
  CKL_CodecModules* modules_ = nullptr;
};

#endif  // ANNOT_FUZZ_READER_CODECSCOPE_H_

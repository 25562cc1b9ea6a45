#include "pdf/document/cpdf_moduleregistry.h"

#include <unistd.h>

#include <new>

#include "pdf/codecs/ckl_codecmodules.h"

namespace moduleregistry_detail {

CPDF_ModuleRegistry* g_registry = nullptr;

bool IsSecurityParamKey(const CKL_ByteStringView& filter) {
  return filter.AsStdView().starts_with(CPDF_ModuleRegistry::kSecurityParamPrefix);
}

CKL_ByteString SecurityParamKey(const CKL_ByteStringView& filter) {
  return CKL_ByteString(CPDF_ModuleRegistry::kSecurityParamPrefix, filter);
}

// The folder of the running program with its trailing "/"; empty when it
// cannot be found.
CKL_ByteString ProgramFolder() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof(path))) return CKL_ByteString();
  while (length > 0 && path[length - 1] != '/') --length;
  return CKL_ByteString(CKL_ByteStringView(path, static_cast<int>(length)));
}

}  // namespace moduleregistry_detail

bool CPDF_ModuleRegistry::CreateInstance() {
  using moduleregistry_detail::g_registry;
  if (g_registry) return true;
  std::unique_ptr<CPDF_ModuleRegistry> registry(new (std::nothrow) CPDF_ModuleRegistry);
  if (!registry || !registry->render_module_ || !registry->page_module_) return false;
  g_registry = registry.release();
  return true;
}

void CPDF_ModuleRegistry::DestroyInstance() {
  delete moduleregistry_detail::g_registry;
  moduleregistry_detail::g_registry = nullptr;
}

CPDF_ModuleRegistry* CPDF_ModuleRegistry::Instance() { return moduleregistry_detail::g_registry; }

CPDF_ModuleRegistry::CPDF_ModuleRegistry()
    : render_module_(new CPDF_RenderModule), page_module_(new CPDF_PageModule) {}

CPDF_ModuleRegistry::~CPDF_ModuleRegistry() = default;

CKL_JpegModule* CPDF_ModuleRegistry::JpegModule() const {
  return codec_modules_ ? codec_modules_->GetJpegModule() : nullptr;
}

CKL_FaxModule* CPDF_ModuleRegistry::FaxModule() const {
  return codec_modules_ ? codec_modules_->GetFaxModule() : nullptr;
}

CKL_FlateModule* CPDF_ModuleRegistry::FlateModule() const {
  return codec_modules_ ? codec_modules_->GetFlateModule() : nullptr;
}

CKL_JpxModule* CPDF_ModuleRegistry::JpxModule() const {
  return codec_modules_ ? codec_modules_->GetJpxModule() : nullptr;
}

CKL_JBig2Module* CPDF_ModuleRegistry::Jbig2Module() const {
  return codec_modules_ ? codec_modules_->GetJBig2Module() : nullptr;
}

CKL_IccModule* CPDF_ModuleRegistry::IccModule() const {
  return codec_modules_ ? codec_modules_->GetIccModule() : nullptr;
}

void CPDF_ModuleRegistry::InitRenderModule(CPDF_RenderModule* module) {
  if (module) render_module_.reset(module);
}

void CPDF_ModuleRegistry::InitPageModule(CPDF_PageModule* module) {
  if (module) page_module_.reset(module);
}

bool CPDF_ModuleRegistry::RegisterSecurityHandler(const CKL_ByteStringView& filter,
                                                  SecurityHandlerFactory factory, void* param) {
  // Factories and parameters share one map: a filter name that looks like a
  // parameter key would let a document's Filter call a parameter as code.
  if (moduleregistry_detail::IsSecurityParamKey(filter)) return false;
  if (!factory) {
    security_handlers_.RemoveKey(filter);
    return true;
  }
  if (param && !security_handlers_.SetAt(moduleregistry_detail::SecurityParamKey(filter), param))
    return false;
  return security_handlers_.SetAt(filter, reinterpret_cast<void*>(factory));
}

CPDF_SecurityHandler* CPDF_ModuleRegistry::NewSecurityHandler(
    const CKL_ByteStringView& filter) const {
  if (moduleregistry_detail::IsSecurityParamKey(filter)) return nullptr;
  void* factory = nullptr;
  if (!security_handlers_.Lookup(filter, factory) || !factory) return nullptr;
  void* param = nullptr;
  security_handlers_.Lookup(moduleregistry_detail::SecurityParamKey(filter), param);
  return reinterpret_cast<SecurityHandlerFactory>(factory)(param);
}

KL_INT32 CPDF_ModuleRegistry::NotifyAddOnMissing(const CKL_ByteString& name) const {
  return add_on_missing_ ? add_on_missing_(name) : 0;
}

CPDF_FontGlobals* CPDF_ModuleRegistry::GetFontGlobals() const {
  if (!page_module_) return nullptr;
  page_module_->RegisterBuiltinCJKData();
  return page_module_->GetFontGlobals();
}

void CPDF_ModuleRegistry::GetAddOnFilePath(CKL_ByteString& path, const CKL_ByteStringView& module,
                                           const CKL_ByteStringView& file) const {
  path = moduleregistry_detail::ProgramFolder();
  path += file;
}

void PDF_NotifyAddOnAvailable(CPDF_ModuleRegistry* registry, const CKL_ByteStringView& name) {
  if (!registry) return;
  if (name == CKL_ByteStringView(CPDF_ModuleRegistry::kCJKAddOnName)) {
    if (CPDF_PageModule* module = registry->GetPageModule()) module->ReloadCJKData();
  } else if (name == CKL_ByteStringView(CPDF_ModuleRegistry::kDecoderAddOnName)) {
    if (CPDF_RenderModule* module = registry->GetRenderModule()) module->OnDecoderAddOnAvailable();
  }
}

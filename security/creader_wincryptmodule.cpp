#include "security/creader_wincryptmodule.h"

#include <new>

namespace wincrypt_module_detail {

CReader_WinCryptModule* g_module = nullptr;

}  // namespace wincrypt_module_detail

CReader_Module* CReader_WinCryptModule::Create(HINSTANCE instance, CReader_App* app) {
  using wincrypt_module_detail::g_module;
  if (!g_module) g_module = new (std::nothrow) CReader_WinCryptModule(instance, app);
  return g_module;
}

CReader_WinCryptModule::~CReader_WinCryptModule() {
  if (wincrypt_module_detail::g_module == this) wincrypt_module_detail::g_module = nullptr;
}

void CReader_WinCryptModule::Release() { delete this; }

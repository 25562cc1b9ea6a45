#include "app/core/config/creader_modulelanguage.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/config/reader_language.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_file.h"
#include "platform/framework/fw_module_state.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace modulelanguage_detail {

// The module as the current resource module for a block, the previous one
// back on every exit.
class ResourceModuleScope {
 public:
  explicit ResourceModuleScope(HMODULE module) : previous_(FwGetResourceHandle()) {
    FwSetResourceHandle(module);
  }
  ~ResourceModuleScope() { FwSetResourceHandle(previous_); }
  ResourceModuleScope(const ResourceModuleScope&) = delete;
  ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

 private:
  HINSTANCE previous_;
};

// The file-name bytes of a wide path (those that are not UTF-8 carried in
// it); empty for a path that names no file.
std::filesystem::path ToPath(const CKL_WideString& path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return {};
  return std::filesystem::path(
      std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength())));
}

BOOL TranslateChild(HWND hwnd, LPARAM param) {
  const auto* walk =
      reinterpret_cast<const std::pair<const CKL_XMLElement*, CKL_WideString>*>(param);
  Reader_TranslateWindow(walk->first, hwnd, walk->second);
  return TRUE;
}

}  // namespace modulelanguage_detail

CReader_ModuleLanguage::CReader_ModuleLanguage(HMODULE module) : module_(module) {}

CReader_ModuleLanguage::~CReader_ModuleLanguage() = default;

CKL_WideString CReader_ModuleLanguage::GetFilePath(KL_UINT16 id) const {
  const CKL_WideString name = Reader_GetLanguageFileName(id);
  if (name.IsEmpty()) return {};
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileNameW(module_, path, static_cast<DWORD>(std::size(path)));
  CKL_WideString module_path(path, static_cast<int>(length));
  int dot = -1;
  for (int i = 0; i < module_path.GetLength(); ++i)
    if (module_path[i] == u'.') dot = i;
  if (dot < 0) return {};
  return module_path.Left(dot) + name;
}

void CReader_ModuleLanguage::SelectLanguage(KL_UINT16 id) {
  document_.reset();
  const CKL_WideString path = GetFilePath(id);
  if (path.IsEmpty() || id == kReaderEnglishFileLanguage) return;
  std::ifstream in(modulelanguage_detail::ToPath(path), std::ios::binary);
  if (!in) return;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  document_.reset(CKL_XMLElement::Parse(data.data(), data.size()));
}

void CReader_ModuleLanguage::TranslateMenu(HMENU menu, LPCWSTR id) {
  modulelanguage_detail::ResourceModuleScope scope(module_);
  if (!document_ || !menu) return;
  Reader_TranslateModuleMenuItems(document_.get(), menu, Reader_ResourceKey(id), {});
}

void CReader_ModuleLanguage::TranslateDialog(HWND hwnd, LPCWSTR id) {
  if (!document_) return;
  std::pair<const CKL_XMLElement*, CKL_WideString> walk(document_.get(), Reader_ResourceKey(id));
  Reader_TranslateWindow(walk.first, hwnd, walk.second);
  EnumChildWindows(hwnd, modulelanguage_detail::TranslateChild, reinterpret_cast<LPARAM>(&walk));
}

void CReader_ModuleLanguage::LoadString(CKL_WideString& text, UINT id) {
  modulelanguage_detail::ResourceModuleScope scope(module_);
  text = Reader_LookupTranslation(document_.get(), "Strings",
                                  CKL_WideString::FromUTF8(std::to_string(id).c_str()), {}, "text");
  if (!text.IsEmpty()) return;
  const char16_t* resource = nullptr;
  const int length = LoadStringW(FwGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length > 0 && resource) text = CKL_WideString(resource, length);
}

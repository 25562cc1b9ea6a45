#include "shell/startup/reader_redirecturl.h"

#include <vector>

#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_urlencoder.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "shell/startup/reader_sysutils.h"

namespace redirecturl {

CKL_WideString LanguageName() {
  CKL_WideString name = Reader_GetLanguageFileName(Reader_UILanguageId());
  if (name.GetLength() >= 5 && name.Left(5).CompareNoCase(u"lang_") == 0) name = name.Mid(5);
  if (name.GetLength() >= 4 && name.Right(4).CompareNoCase(u".xml") == 0)
    name = name.Left(name.GetLength() - 4);
  return name.IsEmpty() ? CKL_WideString(u"en_us") : name;
}

// Up to, not including, the second ".".
CKL_WideString MajorMinor(const CKL_WideString& version) {
  const int first = version.Find(u'.');
  const int second = first < 0 ? -1 : version.Find(u'.', first + 1);
  return second < 0 ? version : version.Left(second);
}

}  // namespace redirecturl

CKL_WideString Reader_BuildRedirectURL(const CKL_WideString& title) {
  using namespace redirecturl;
  CKL_WideString product, edition;
  if (CReader_App* app = Reader_GetApp()) {
    product = CKL_URLEncoder::Encode(CKL_WideString::FromLocal(app->GetClientName()));
    edition = CKL_URLEncoder::Encode(CKL_WideString::FromLocal(app->GetEmptyName()));
  }
  const CKL_WideString language = LanguageName();
  // The two addresses of the service are installation settings; without
  // one there is no address.
  CKL_WideString url = Reader_GetInstallationSetting(language.CompareNoCase(u"zh_cn") == 0
                                                         ? kReaderSettingRedirectBaseChinese
                                                         : kReaderSettingRedirectBase);
  if (url.IsEmpty()) return url;
  url += title;
  url += u"&product=";
  url += product;
  url += u"&language=";
  url += language;
  url += u"&version=";
  url += MajorMinor(Reader_GetVersionString());
  url += u"&edition=";
  url += edition;
  return url;
}

CKL_WideString Reader_GetFileVersion(const CKL_WideString& library) {
  HMODULE module = LoadLibraryW(library);
  if (!module) return {};
  WCHAR path[4096];
  const DWORD length = GetModuleFileNameW(module, path, 4096);
  FreeLibrary(module);
  if (length == 0 || length >= 4096) return {};
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) return {};
  std::vector<uint8_t> block(size);
  LPVOID data = nullptr;
  UINT data_length = 0;
  if (!GetFileVersionInfoW(path, handle, size, block.data()) ||
      !VerQueryValueW(block.data(), u"\\", &data, &data_length) ||
      data_length < sizeof(VS_FIXEDFILEINFO))
    return {};
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  if (fixed->dwSignature != 0xFEEF04BD) return {};
  CKL_WideString text;
  text.Format(u"%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
              HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  return text;
}

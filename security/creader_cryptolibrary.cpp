#include "security/creader_cryptolibrary.h"

#include <cstring>
#include <type_traits>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/system/win_module.h"

CReader_CryptoLibrary::CReader_CryptoLibrary() {
  // One certificate store: what is imported for reading is what
  // certificate security finds.
  CKL_ByteString folder = PDF_GetCertificateStorePath();
  plat::SetCertificateStoreFolder(
      std::string(static_cast<const char*>(folder), folder.GetLength()));
}

CReader_CryptoLibrary::~CReader_CryptoLibrary() {
  for (HMODULE& library : libraries_) {
    if (library) FreeLibrary(library);
    library = nullptr;
  }
}

HMODULE CReader_CryptoLibrary::GetLibrary(Library library) {
  if (!tried_[library]) {
    tried_[library] = true;
    libraries_[library] = LoadLibraryW(names_[library]);
  }
  return libraries_[library];
}

void CReader_CryptoLibrary::SetLibraryNameForTesting(Library library, const char16_t* name) {
  names_[library] = name;
}

void CReader_CryptoLibrary::SetEntryForTesting(const char* name, void* function) {
  for (Override& entry : overrides_) {
    if (entry.name && std::strcmp(entry.name, name) == 0) {
      entry.function = function;
      return;
    }
  }
  for (Override& entry : overrides_) {
    if (!entry.name) {
      entry = {name, function};
      return;
    }
  }
}

// Entry points are looked up on every call: a binding is cheap to keep and
// the lookup is a short table walk.
template <typename Function, typename... Args>
auto CReader_CryptoLibrary::Call(Library library, const char* name, Args... args) {
  using Result = std::invoke_result_t<Function, Args...>;
  for (const Override& entry : overrides_) {
    if (entry.name && entry.function && std::strcmp(entry.name, name) == 0)
      return reinterpret_cast<Function>(entry.function)(args...);
  }
  HMODULE module = GetLibrary(library);
  if (!module) return Result{};
  auto function = reinterpret_cast<Function>(GetProcAddress(module, name));
  if (!function) return Result{};
  return function(args...);
}

HCRYPTMSG CReader_CryptoLibrary::CryptMsgOpenToDecode(DWORD encoding, DWORD flags, DWORD type,
                                                      HCRYPTPROV_LEGACY prov, PCERT_INFO recipient,
                                                      void* stream_info) {
  return Call<decltype(&::CryptMsgOpenToDecode)>(kCrypt32, "CryptMsgOpenToDecode", encoding, flags,
                                                 type, prov, recipient, stream_info);
}

BOOL CReader_CryptoLibrary::CryptMsgUpdate(HCRYPTMSG msg, const BYTE* data, DWORD size,
                                           BOOL final) {
  return Call<decltype(&::CryptMsgUpdate)>(kCrypt32, "CryptMsgUpdate", msg, data, size, final);
}

BOOL CReader_CryptoLibrary::CryptMsgGetParam(HCRYPTMSG msg, DWORD param, DWORD index, void* data,
                                             DWORD* size) {
  return Call<decltype(&::CryptMsgGetParam)>(kCrypt32, "CryptMsgGetParam", msg, param, index, data,
                                             size);
}

HCERTSTORE CReader_CryptoLibrary::CertOpenSystemStoreA(HCRYPTPROV_LEGACY prov, LPCSTR name) {
  return Call<decltype(&::CertOpenSystemStoreA)>(kCrypt32, "CertOpenSystemStoreA", prov, name);
}

PCCERT_CONTEXT CReader_CryptoLibrary::CertGetSubjectCertificateFromStore(HCERTSTORE store,
                                                                         DWORD encoding,
                                                                         PCERT_INFO info) {
  return Call<decltype(&::CertGetSubjectCertificateFromStore)>(
      kCrypt32, "CertGetSubjectCertificateFromStore", store, encoding, info);
}

BOOL CReader_CryptoLibrary::CryptAcquireCertificatePrivateKey(PCCERT_CONTEXT context, DWORD flags,
                                                              void* para,
                                                              HCRYPTPROV_OR_NCRYPT_KEY_HANDLE* key,
                                                              DWORD* key_spec, BOOL* caller_free) {
  return Call<decltype(&::CryptAcquireCertificatePrivateKey)>(
      kCrypt32, "CryptAcquireCertificatePrivateKey", context, flags, para, key, key_spec,
      caller_free);
}

BOOL CReader_CryptoLibrary::CryptMsgControl(HCRYPTMSG msg, DWORD flags, DWORD control,
                                            const void* para) {
  return Call<decltype(&::CryptMsgControl)>(kCrypt32, "CryptMsgControl", msg, flags, control, para);
}

BOOL CReader_CryptoLibrary::CryptMsgClose(HCRYPTMSG msg) {
  return Call<decltype(&::CryptMsgClose)>(kCrypt32, "CryptMsgClose", msg);
}

BOOL CReader_CryptoLibrary::CertCloseStore(HCERTSTORE store, DWORD flags) {
  return Call<decltype(&::CertCloseStore)>(kCrypt32, "CertCloseStore", store, flags);
}

HCERTSTORE CReader_CryptoLibrary::CertOpenStore(LPCSTR provider, DWORD encoding,
                                                HCRYPTPROV_LEGACY prov, DWORD flags,
                                                const void* para) {
  return Call<decltype(&::CertOpenStore)>(kCrypt32, "CertOpenStore", provider, encoding, prov,
                                          flags, para);
}

DWORD CReader_CryptoLibrary::CryptMsgCalculateEncodedLength(DWORD encoding, DWORD flags, DWORD type,
                                                            const void* encode_info,
                                                            LPSTR inner_content_oid,
                                                            DWORD data_size) {
  return Call<decltype(&::CryptMsgCalculateEncodedLength)>(
      kCrypt32, "CryptMsgCalculateEncodedLength", encoding, flags, type, encode_info,
      inner_content_oid, data_size);
}

HCRYPTMSG CReader_CryptoLibrary::CryptMsgOpenToEncode(DWORD encoding, DWORD flags, DWORD type,
                                                      const void* encode_info,
                                                      LPSTR inner_content_oid, void* stream_info) {
  return Call<decltype(&::CryptMsgOpenToEncode)>(kCrypt32, "CryptMsgOpenToEncode", encoding, flags,
                                                 type, encode_info, inner_content_oid, stream_info);
}

PCCERT_CONTEXT CReader_CryptoLibrary::CertEnumCertificatesInStore(HCERTSTORE store,
                                                                  PCCERT_CONTEXT previous) {
  return Call<decltype(&::CertEnumCertificatesInStore)>(kCrypt32, "CertEnumCertificatesInStore",
                                                        store, previous);
}

BOOL CReader_CryptoLibrary::CertAddCertificateContextToStore(HCERTSTORE store,
                                                             PCCERT_CONTEXT context,
                                                             DWORD disposition,
                                                             PCCERT_CONTEXT* added) {
  return Call<decltype(&::CertAddCertificateContextToStore)>(
      kCrypt32, "CertAddCertificateContextToStore", store, context, disposition, added);
}

PCCERT_CONTEXT CReader_CryptoLibrary::CertDuplicateCertificateContext(PCCERT_CONTEXT context) {
  return Call<decltype(&::CertDuplicateCertificateContext)>(
      kCrypt32, "CertDuplicateCertificateContext", context);
}

DWORD CReader_CryptoLibrary::CertGetNameStringA(PCCERT_CONTEXT context, DWORD type, DWORD flags,
                                                void* type_para, LPSTR name, DWORD capacity) {
  return Call<decltype(&::CertGetNameStringA)>(kCrypt32, "CertGetNameStringA", context, type, flags,
                                               type_para, name, capacity);
}

BOOL CReader_CryptoLibrary::CertGetIntendedKeyUsage(DWORD encoding, PCERT_INFO info, BYTE* usage,
                                                    DWORD size) {
  return Call<decltype(&::CertGetIntendedKeyUsage)>(kCrypt32, "CertGetIntendedKeyUsage", encoding,
                                                    info, usage, size);
}

BOOL CReader_CryptoLibrary::CertSaveStore(HCERTSTORE store, DWORD encoding, DWORD save_as,
                                          DWORD save_to, void* para, DWORD flags) {
  return Call<decltype(&::CertSaveStore)>(kCrypt32, "CertSaveStore", store, encoding, save_as,
                                          save_to, para, flags);
}

BOOL CReader_CryptoLibrary::CryptBinaryToStringA(const BYTE* data, DWORD size, DWORD flags,
                                                 LPSTR text, DWORD* chars) {
  return Call<decltype(&::CryptBinaryToStringA)>(kCrypt32, "CryptBinaryToStringA", data, size,
                                                 flags, text, chars);
}

BOOL CReader_CryptoLibrary::CryptStringToBinaryA(LPCSTR text, DWORD chars, DWORD flags, BYTE* data,
                                                 DWORD* size, DWORD* skip, DWORD* used_flags) {
  return Call<decltype(&::CryptStringToBinaryA)>(kCrypt32, "CryptStringToBinaryA", text, chars,
                                                 flags, data, size, skip, used_flags);
}

BOOL CReader_CryptoLibrary::CertCompareCertificate(DWORD encoding, PCERT_INFO first,
                                                   PCERT_INFO second) {
  return Call<decltype(&::CertCompareCertificate)>(kCrypt32, "CertCompareCertificate", encoding,
                                                   first, second);
}

BOOL CReader_CryptoLibrary::CryptEncryptMessage(const CRYPT_ENCRYPT_MESSAGE_PARA* para,
                                                DWORD recipient_count, PCCERT_CONTEXT* recipients,
                                                const BYTE* data, DWORD size, BYTE* encrypted,
                                                DWORD* encrypted_size) {
  return Call<decltype(&::CryptEncryptMessage)>(kCrypt32, "CryptEncryptMessage", para,
                                                recipient_count, recipients, data, size, encrypted,
                                                encrypted_size);
}

PCCERT_CONTEXT CReader_CryptoLibrary::CertFindCertificateInStore(HCERTSTORE store, DWORD encoding,
                                                                 DWORD find_flags, DWORD find_type,
                                                                 const void* para,
                                                                 PCCERT_CONTEXT previous) {
  return Call<decltype(&::CertFindCertificateInStore)>(kCrypt32, "CertFindCertificateInStore",
                                                       store, encoding, find_flags, find_type, para,
                                                       previous);
}

BOOL CReader_CryptoLibrary::CertDeleteCertificateFromStore(PCCERT_CONTEXT context) {
  return Call<decltype(&::CertDeleteCertificateFromStore)>(
      kCrypt32, "CertDeleteCertificateFromStore", context);
}

BOOL CReader_CryptoLibrary::CertFreeCertificateContext(PCCERT_CONTEXT context) {
  return Call<decltype(&::CertFreeCertificateContext)>(kCrypt32, "CertFreeCertificateContext",
                                                       context);
}

PCCERT_CONTEXT CReader_CryptoLibrary::CertCreateCertificateContext(DWORD encoding,
                                                                   const BYTE* encoded,
                                                                   DWORD size) {
  return Call<decltype(&::CertCreateCertificateContext)>(kCrypt32, "CertCreateCertificateContext",
                                                         encoding, encoded, size);
}

BOOL CReader_CryptoLibrary::CryptAcquireContextA(HCRYPTPROV* prov, LPCSTR container,
                                                 LPCSTR provider, DWORD type, DWORD flags) {
  return Call<decltype(&::CryptAcquireContextA)>(kAdvapi32, "CryptAcquireContextA", prov, container,
                                                 provider, type, flags);
}

BOOL CReader_CryptoLibrary::CryptCreateHash(HCRYPTPROV prov, ALG_ID algorithm, HCRYPTKEY key,
                                            DWORD flags, HCRYPTHASH* hash) {
  return Call<decltype(&::CryptCreateHash)>(kAdvapi32, "CryptCreateHash", prov, algorithm, key,
                                            flags, hash);
}

BOOL CReader_CryptoLibrary::CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD size,
                                          DWORD flags) {
  return Call<decltype(&::CryptHashData)>(kAdvapi32, "CryptHashData", hash, data, size, flags);
}

BOOL CReader_CryptoLibrary::CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* size,
                                              DWORD flags) {
  return Call<decltype(&::CryptGetHashParam)>(kAdvapi32, "CryptGetHashParam", hash, param, data,
                                              size, flags);
}

BOOL CReader_CryptoLibrary::CryptDestroyHash(HCRYPTHASH hash) {
  return Call<decltype(&::CryptDestroyHash)>(kAdvapi32, "CryptDestroyHash", hash);
}

BOOL CReader_CryptoLibrary::CryptReleaseContext(HCRYPTPROV prov, DWORD flags) {
  return Call<decltype(&::CryptReleaseContext)>(kAdvapi32, "CryptReleaseContext", prov, flags);
}

BOOL CReader_CryptoLibrary::CryptGenRandom(HCRYPTPROV prov, DWORD size, BYTE* buffer) {
  return Call<decltype(&::CryptGenRandom)>(kAdvapi32, "CryptGenRandom", prov, size, buffer);
}

BOOL CReader_CryptoLibrary::CryptUIDlgViewContext(DWORD context_type, const void* context,
                                                  HWND parent, LPCWSTR title, DWORD flags,
                                                  void* reserved) {
  return Call<decltype(&::CryptUIDlgViewContext)>(kCryptUI, "CryptUIDlgViewContext", context_type,
                                                  context, parent, title, flags, reserved);
}

PCCERT_CONTEXT CReader_CryptoLibrary::CryptUIDlgSelectCertificateFromStore(
    HCERTSTORE store, HWND parent, LPCWSTR title, LPCWSTR display_string, DWORD dont_use_column,
    DWORD flags, void* reserved) {
  return Call<decltype(&::CryptUIDlgSelectCertificateFromStore)>(
      kCryptUI, "CryptUIDlgSelectCertificateFromStore", store, parent, title, display_string,
      dont_use_column, flags, reserved);
}

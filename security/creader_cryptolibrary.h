// CReader_CryptoLibrary: the run-time binding of the certificate, message,
// hash and random functions of "crypt32.dll", "advapi32.dll" and the
// certificate dialogs of "cryptui.dll". The program does not link them:
// each operation loads its library by name the first time one of its
// functions is needed (once per binding, also when that fails), looks the
// entry point up by name and forwards the call unchanged. A missing library
// or entry point answers 0 (null) without a message, so certificate
// security fails and the rest of the program runs.
#ifndef SECURITY_CREADER_CRYPTOLIBRARY_H_
#define SECURITY_CREADER_CRYPTOLIBRARY_H_

#include "platform/crypt/crypt_api.h"
#include "platform/system/win_fwd.h"

class CReader_CryptoLibrary {
 public:
  enum Library { kCrypt32, kCryptUI, kAdvapi32, kLibraryCount };

  // Hands the layer the core's certificate store folder, so the system
  // store "MY" is the folder the core's decoder reads.
  CReader_CryptoLibrary();
  // Frees each library that was loaded.
  ~CReader_CryptoLibrary();
  CReader_CryptoLibrary(const CReader_CryptoLibrary&) = delete;
  CReader_CryptoLibrary& operator=(const CReader_CryptoLibrary&) = delete;

  HCRYPTMSG CryptMsgOpenToDecode(DWORD encoding, DWORD flags, DWORD type, HCRYPTPROV_LEGACY prov,
                                 PCERT_INFO recipient, void* stream_info);
  BOOL CryptMsgUpdate(HCRYPTMSG msg, const BYTE* data, DWORD size, BOOL final);
  BOOL CryptMsgGetParam(HCRYPTMSG msg, DWORD param, DWORD index, void* data, DWORD* size);
  HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY prov, LPCSTR name);
  PCCERT_CONTEXT CertGetSubjectCertificateFromStore(HCERTSTORE store, DWORD encoding,
                                                    PCERT_INFO info);
  BOOL CryptAcquireCertificatePrivateKey(PCCERT_CONTEXT context, DWORD flags, void* para,
                                         HCRYPTPROV_OR_NCRYPT_KEY_HANDLE* key, DWORD* key_spec,
                                         BOOL* caller_free);
  BOOL CryptMsgControl(HCRYPTMSG msg, DWORD flags, DWORD control, const void* para);
  BOOL CryptMsgClose(HCRYPTMSG msg);
  BOOL CertCloseStore(HCERTSTORE store, DWORD flags);
  HCERTSTORE CertOpenStore(LPCSTR provider, DWORD encoding, HCRYPTPROV_LEGACY prov, DWORD flags,
                           const void* para);
  DWORD CryptMsgCalculateEncodedLength(DWORD encoding, DWORD flags, DWORD type,
                                       const void* encode_info, LPSTR inner_content_oid,
                                       DWORD data_size);
  HCRYPTMSG CryptMsgOpenToEncode(DWORD encoding, DWORD flags, DWORD type, const void* encode_info,
                                 LPSTR inner_content_oid, void* stream_info);
  PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE store, PCCERT_CONTEXT previous);
  BOOL CertAddCertificateContextToStore(HCERTSTORE store, PCCERT_CONTEXT context, DWORD disposition,
                                        PCCERT_CONTEXT* added);
  PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT context);
  DWORD CertGetNameStringA(PCCERT_CONTEXT context, DWORD type, DWORD flags, void* type_para,
                           LPSTR name, DWORD capacity);
  BOOL CertGetIntendedKeyUsage(DWORD encoding, PCERT_INFO info, BYTE* usage, DWORD size);
  BOOL CertSaveStore(HCERTSTORE store, DWORD encoding, DWORD save_as, DWORD save_to, void* para,
                     DWORD flags);
  BOOL CryptBinaryToStringA(const BYTE* data, DWORD size, DWORD flags, LPSTR text, DWORD* chars);
  BOOL CryptStringToBinaryA(LPCSTR text, DWORD chars, DWORD flags, BYTE* data, DWORD* size,
                            DWORD* skip, DWORD* used_flags);
  BOOL CertCompareCertificate(DWORD encoding, PCERT_INFO first, PCERT_INFO second);
  BOOL CryptEncryptMessage(const CRYPT_ENCRYPT_MESSAGE_PARA* para, DWORD recipient_count,
                           PCCERT_CONTEXT* recipients, const BYTE* data, DWORD size,
                           BYTE* encrypted, DWORD* encrypted_size);
  PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE store, DWORD encoding, DWORD find_flags,
                                            DWORD find_type, const void* para,
                                            PCCERT_CONTEXT previous);
  BOOL CertDeleteCertificateFromStore(PCCERT_CONTEXT context);
  BOOL CertFreeCertificateContext(PCCERT_CONTEXT context);
  PCCERT_CONTEXT CertCreateCertificateContext(DWORD encoding, const BYTE* encoded, DWORD size);
  BOOL CryptAcquireContextA(HCRYPTPROV* prov, LPCSTR container, LPCSTR provider, DWORD type,
                            DWORD flags);
  BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                       HCRYPTHASH* hash);
  BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD size, DWORD flags);
  BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* size, DWORD flags);
  BOOL CryptDestroyHash(HCRYPTHASH hash);
  BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags);
  BOOL CryptGenRandom(HCRYPTPROV prov, DWORD size, BYTE* buffer);
  BOOL CryptUIDlgViewContext(DWORD context_type, const void* context, HWND parent, LPCWSTR title,
                             DWORD flags, void* reserved);
  PCCERT_CONTEXT CryptUIDlgSelectCertificateFromStore(HCERTSTORE store, HWND parent, LPCWSTR title,
                                                      LPCWSTR display_string, DWORD dont_use_column,
                                                      DWORD flags, void* reserved);

  // The library's handle, loading it on the first call; null when it
  // cannot be loaded (not tried again). For tests and diagnostics.
  HMODULE GetLibrary(Library library);
  // Replaces a library's file name before it is first loaded (tests make
  // one missing this way).
  void SetLibraryNameForTesting(Library library, const char16_t* name);
  // Answers calls of the entry point by name with function (of the entry's
  // own type) instead of the library's; null restores the library's. Tests
  // make one call fail this way.
  void SetEntryForTesting(const char* name, void* function);

 private:
  template <typename Function, typename... Args>
  auto Call(Library library, const char* name, Args... args);

  struct Override {
    const char* name;
    void* function;
  };
  static constexpr int kOverrideLimit = 4;

  Override overrides_[kOverrideLimit] = {};
  HMODULE libraries_[kLibraryCount] = {};
  bool tried_[kLibraryCount] = {};
  const char16_t* names_[kLibraryCount] = {u"crypt32.dll", u"cryptui.dll", u"advapi32.dll"};
};

#endif  // SECURITY_CREADER_CRYPTOLIBRARY_H_

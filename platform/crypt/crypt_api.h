// Certificates, cryptographic messages, hashes, random bytes and per-user data
// protection with the Win32 names, numbers and record layouts the program
// binds by name ("crypt32.dll", "cryptui.dll", "advapi32.dll"), over
// OpenSSL's libcrypto.
//
// Stores: "memory" stores live in the process; the system store "MY" is the
// certificate store folder handed over with plat::SetCertificateStoreFolder
// (PEM and PKCS#12 files, certificates with their private keys), read on
// every open and never written (adding or deleting fails with
// ERROR_ACCESS_DENIED). Certificate contexts are reference-counted: every
// context handed out is released with CertFreeCertificateContext (the
// enumeration releases the previous one itself), and a context outlives the
// store it came from until it is released. Closing a store, also with
// CERT_CLOSE_STORE_FORCE_FLAG, never frees a context that is still held.
//
// The serialized store (CERT_STORE_PROV_SERIALIZED, CertSaveStore with
// CERT_STORE_SAVE_AS_STORE) is this layer's own format: the magic "KRCS",
// a 32-bit little-endian version 1, then for each certificate a 32-bit
// little-endian length and that many bytes of DER; nothing else, never a
// key. A reader refuses any length that runs past the end and any entry
// that is not exactly one certificate.
//
// Failures answer FALSE (or null) and set the thread's last error to a Win32
// or NTE_/CRYPT_E_ code (the HRESULT's bits as a DWORD).
#ifndef PLATFORM_CRYPT_CRYPT_API_H_
#define PLATFORM_CRYPT_CRYPT_API_H_

#include <string>

#include "platform/system/certificate_store_folder.h"
#include "platform/system/win_types.h"

typedef void* HCERTSTORE;
typedef void* HCRYPTMSG;
typedef ULONG_PTR HCRYPTPROV;
typedef ULONG_PTR HCRYPTHASH;
typedef ULONG_PTR HCRYPTKEY;
typedef ULONG_PTR HCRYPTPROV_OR_NCRYPT_KEY_HANDLE;
typedef ULONG_PTR HCRYPTPROV_LEGACY;
typedef unsigned int ALG_ID;

struct CRYPT_INTEGER_BLOB {
  DWORD cbData;
  BYTE* pbData;
};
typedef CRYPT_INTEGER_BLOB CRYPT_DATA_BLOB, CRYPT_OBJID_BLOB, CERT_NAME_BLOB, DATA_BLOB;
typedef CRYPT_INTEGER_BLOB* PCRYPT_INTEGER_BLOB;
typedef CRYPT_INTEGER_BLOB* PCRYPT_DATA_BLOB;
typedef CRYPT_INTEGER_BLOB* PDATA_BLOB;

struct CRYPT_BIT_BLOB {
  DWORD cbData;
  BYTE* pbData;
  DWORD cUnusedBits;
};

struct CRYPT_ALGORITHM_IDENTIFIER {
  LPSTR pszObjId;
  CRYPT_OBJID_BLOB Parameters;
};

struct CERT_PUBLIC_KEY_INFO {
  CRYPT_ALGORITHM_IDENTIFIER Algorithm;
  CRYPT_BIT_BLOB PublicKey;
};

struct CERT_EXTENSION {
  LPSTR pszObjId;
  BOOL fCritical;
  CRYPT_OBJID_BLOB Value;
};

// The decoded certificate. SerialNumber is little-endian, as Win32 keeps it;
// Issuer and Subject are the DER names.
struct CERT_INFO {
  DWORD dwVersion;
  CRYPT_INTEGER_BLOB SerialNumber;
  CRYPT_ALGORITHM_IDENTIFIER SignatureAlgorithm;
  CERT_NAME_BLOB Issuer;
  FILETIME NotBefore;
  FILETIME NotAfter;
  CERT_NAME_BLOB Subject;
  CERT_PUBLIC_KEY_INFO SubjectPublicKeyInfo;
  CRYPT_BIT_BLOB IssuerUniqueId;
  CRYPT_BIT_BLOB SubjectUniqueId;
  DWORD cExtension;
  CERT_EXTENSION* rgExtension;
};
typedef CERT_INFO* PCERT_INFO;

struct CERT_CONTEXT {
  DWORD dwCertEncodingType;
  BYTE* pbCertEncoded;
  DWORD cbCertEncoded;
  PCERT_INFO pCertInfo;
  HCERTSTORE hCertStore;
};
typedef CERT_CONTEXT* PCERT_CONTEXT;
typedef const CERT_CONTEXT* PCCERT_CONTEXT;

struct CMSG_ENVELOPED_ENCODE_INFO {
  DWORD cbSize;
  HCRYPTPROV_LEGACY hCryptProv;
  CRYPT_ALGORITHM_IDENTIFIER ContentEncryptionAlgorithm;
  void* pvEncryptionAuxInfo;
  DWORD cRecipients;
  PCERT_INFO* rgpRecipients;
};

// hCryptProv carries the key handle of CryptAcquireCertificatePrivateKey.
struct CMSG_CTRL_DECRYPT_PARA {
  DWORD cbSize;
  HCRYPTPROV_OR_NCRYPT_KEY_HANDLE hCryptProv;
  DWORD dwKeySpec;
  DWORD dwRecipientIndex;
};

struct CRYPT_ENCRYPT_MESSAGE_PARA {
  DWORD cbSize;
  DWORD dwMsgEncodingType;
  HCRYPTPROV_LEGACY hCryptProv;
  CRYPT_ALGORITHM_IDENTIFIER ContentEncryptionAlgorithm;
  void* pvEncryptionAuxInfo;
  DWORD dwFlags;
  DWORD dwInnerContentType;
};

// Encodings.
inline constexpr DWORD X509_ASN_ENCODING = 0x00000001;
inline constexpr DWORD PKCS_7_ASN_ENCODING = 0x00010000;

// Store providers: the numbered forms and their names ("Memory", "System",
// "Serialized", compared without case).
inline const LPCSTR CERT_STORE_PROV_MEMORY = reinterpret_cast<LPCSTR>(2);
inline const LPCSTR CERT_STORE_PROV_SERIALIZED = reinterpret_cast<LPCSTR>(6);
inline const LPCSTR CERT_STORE_PROV_SYSTEM_A = reinterpret_cast<LPCSTR>(9);
inline constexpr DWORD CERT_STORE_READONLY_FLAG = 0x00008000;
inline constexpr DWORD CERT_CLOSE_STORE_FORCE_FLAG = 0x00000001;
inline constexpr DWORD CERT_CLOSE_STORE_CHECK_FLAG = 0x00000002;
inline constexpr DWORD CERT_STORE_ADD_NEW = 1;
inline constexpr DWORD CERT_STORE_ADD_USE_EXISTING = 2;
inline constexpr DWORD CERT_STORE_ADD_REPLACE_EXISTING = 3;
inline constexpr DWORD CERT_STORE_ADD_ALWAYS = 4;
inline constexpr DWORD CERT_FIND_ANY = 0;
inline constexpr DWORD CERT_FIND_SUBJECT_CERT = 0x000B0000;
inline constexpr DWORD CERT_FIND_EXISTING = 0x000D0000;
inline constexpr DWORD CERT_STORE_SAVE_AS_STORE = 1;
inline constexpr DWORD CERT_STORE_SAVE_TO_MEMORY = 2;

// Names.
inline constexpr DWORD CERT_NAME_EMAIL_TYPE = 1;
inline constexpr DWORD CERT_NAME_SIMPLE_DISPLAY_TYPE = 4;
inline constexpr DWORD CERT_NAME_ISSUER_FLAG = 0x1;

// Key usage bits of the first byte.
inline constexpr BYTE CERT_DIGITAL_SIGNATURE_KEY_USAGE = 0x80;
inline constexpr BYTE CERT_NON_REPUDIATION_KEY_USAGE = 0x40;
inline constexpr BYTE CERT_KEY_ENCIPHERMENT_KEY_USAGE = 0x20;
inline constexpr BYTE CERT_DATA_ENCIPHERMENT_KEY_USAGE = 0x10;
inline constexpr BYTE CERT_KEY_AGREEMENT_KEY_USAGE = 0x08;
inline constexpr BYTE CERT_KEY_CERT_SIGN_KEY_USAGE = 0x04;

// Messages.
inline constexpr DWORD CMSG_DATA = 1;
inline constexpr DWORD CMSG_ENVELOPED = 3;
inline constexpr DWORD CMSG_TYPE_PARAM = 1;
inline constexpr DWORD CMSG_CONTENT_PARAM = 2;
inline constexpr DWORD CMSG_RECIPIENT_COUNT_PARAM = 17;
inline constexpr DWORD CMSG_RECIPIENT_INFO_PARAM = 19;
inline constexpr DWORD CMSG_CTRL_DECRYPT = 2;
inline constexpr char szOID_RSA_RC4[] = "1.2.840.113549.3.4";
inline constexpr char szOID_RSA_DES_EDE3_CBC[] = "1.2.840.113549.3.7";
inline constexpr char szOID_NIST_AES128_CBC[] = "2.16.840.1.101.3.4.1.2";
inline constexpr char szOID_NIST_AES256_CBC[] = "2.16.840.1.101.3.4.1.42";
inline constexpr char szOID_KEY_USAGE[] = "2.5.29.15";

// Base64.
inline constexpr DWORD CRYPT_STRING_BASE64 = 0x00000001;

// Providers and hashes.
inline constexpr DWORD PROV_RSA_FULL = 1;
inline constexpr DWORD PROV_RSA_AES = 24;
inline constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000;
inline constexpr DWORD CRYPT_NEWKEYSET = 0x00000008;
inline constexpr DWORD CRYPT_DELETEKEYSET = 0x00000010;
inline constexpr ALG_ID CALG_MD5 = 0x00008003;
inline constexpr ALG_ID CALG_SHA1 = 0x00008004;
inline constexpr DWORD HP_ALGID = 0x0001;
inline constexpr DWORD HP_HASHVAL = 0x0002;
inline constexpr DWORD HP_HASHSIZE = 0x0004;
inline constexpr DWORD AT_KEYEXCHANGE = 1;
inline constexpr DWORD CRYPT_ACQUIRE_SILENT_FLAG = 0x00000040;

// Data protection.
inline constexpr DWORD CRYPTPROTECT_UI_FORBIDDEN = 0x1;

// The selection dialog's columns that dwDontUseColumn can hide.
inline constexpr DWORD CRYPTUI_SELECT_ISSUEDTO_COLUMN = 0x000000001;
inline constexpr DWORD CRYPTUI_SELECT_ISSUEDBY_COLUMN = 0x000000002;
inline constexpr DWORD CRYPTUI_SELECT_EXPIRATION_COLUMN = 0x000000008;
inline constexpr DWORD CRYPTUI_SELECT_LOCATION_COLUMN = 0x000000010;

// Error codes (HRESULT bits).
inline constexpr DWORD NTE_BAD_DATA = 0x80090005;
inline constexpr DWORD NTE_BAD_ALGID = 0x80090008;
inline constexpr DWORD NTE_BAD_FLAGS = 0x80090009;
inline constexpr DWORD NTE_BAD_KEYSET = 0x80090016;
inline constexpr DWORD NTE_BAD_PROV_TYPE = 0x80090014;
inline constexpr DWORD NTE_EXISTS = 0x8009000F;
inline constexpr DWORD NTE_FAIL = 0x80090020;
inline constexpr DWORD CRYPT_E_INVALID_MSG_TYPE = 0x80091004;
inline constexpr DWORD CRYPT_E_UNEXPECTED_MSG_TYPE = 0x8009100A;
inline constexpr DWORD CRYPT_E_RECIPIENT_NOT_FOUND = 0x8009100B;
inline constexpr DWORD CRYPT_E_INVALID_INDEX = 0x80091008;
inline constexpr DWORD CRYPT_E_NOT_DECRYPTED = 0x80091010;
inline constexpr DWORD CRYPT_E_NOT_FOUND = 0x80092004;
inline constexpr DWORD CRYPT_E_EXISTS = 0x80092005;
inline constexpr DWORD CRYPT_E_NO_KEY_PROPERTY = 0x8009200B;
inline constexpr DWORD CRYPT_E_ASN1_BADTAG = 0x8009310B;
inline constexpr DWORD CRYPT_E_FILE_ERROR = 0x80092003;

extern "C" {

// Stores.
// Returns an owned store; release with CertCloseStore. provider "MY" of the
// system provider needs the store folder; the memory provider starts empty;
// the serialized provider reads para (a CRYPT_DATA_BLOB*) in the format
// above into a new memory store.
HCERTSTORE CertOpenStore(LPCSTR provider, DWORD encoding, HCRYPTPROV_LEGACY prov, DWORD flags,
                         const void* para);
HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY prov, LPCSTR name);
BOOL CertCloseStore(HCERTSTORE store, DWORD flags);
// Returns the next context (owned; the previous one is released), null at
// the end with CRYPT_E_NOT_FOUND.
PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE store, PCCERT_CONTEXT previous);
// added, when not null, receives an owned context of the store's copy.
BOOL CertAddCertificateContextToStore(HCERTSTORE store, PCCERT_CONTEXT context, DWORD disposition,
                                      PCCERT_CONTEXT* added);
PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE store, DWORD encoding, DWORD find_flags,
                                          DWORD find_type, const void* para,
                                          PCCERT_CONTEXT previous);
// Removes the certificate from its store and releases the context, also on
// failure.
BOOL CertDeleteCertificateFromStore(PCCERT_CONTEXT context);
// Returns an owned context not in any store; release with
// CertFreeCertificateContext. Null with CRYPT_E_ASN1_BADTAG for bytes that
// are not exactly one DER certificate.
PCCERT_CONTEXT CertCreateCertificateContext(DWORD encoding, const BYTE* encoded, DWORD size);
PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT context);
BOOL CertFreeCertificateContext(PCCERT_CONTEXT context);
BOOL CertCompareCertificate(DWORD encoding, PCERT_INFO first, PCERT_INFO second);
// The certificate of the store whose issuer and serial number are info's.
PCCERT_CONTEXT CertGetSubjectCertificateFromStore(HCERTSTORE store, DWORD encoding,
                                                  PCERT_INFO info);
// Returns the characters written or needed, terminating null included (1
// and an empty text when the certificate has no such name).
DWORD CertGetNameStringA(PCCERT_CONTEXT context, DWORD type, DWORD flags, void* type_para,
                         LPSTR name, DWORD capacity);
BOOL CertGetIntendedKeyUsage(DWORD encoding, PCERT_INFO info, BYTE* usage, DWORD size);
BOOL CertSaveStore(HCERTSTORE store, DWORD encoding, DWORD save_as, DWORD save_to, void* para,
                   DWORD flags);

// Messages (CMSG_ENVELOPED only).
HCRYPTMSG CryptMsgOpenToEncode(DWORD encoding, DWORD flags, DWORD type, const void* encode_info,
                               LPSTR inner_content_oid, void* stream_info);
DWORD CryptMsgCalculateEncodedLength(DWORD encoding, DWORD flags, DWORD type,
                                     const void* encode_info, LPSTR inner_content_oid,
                                     DWORD data_size);
HCRYPTMSG CryptMsgOpenToDecode(DWORD encoding, DWORD flags, DWORD type, HCRYPTPROV_LEGACY prov,
                               PCERT_INFO recipient, void* stream_info);
BOOL CryptMsgUpdate(HCRYPTMSG msg, const BYTE* data, DWORD size, BOOL final);
BOOL CryptMsgGetParam(HCRYPTMSG msg, DWORD param, DWORD index, void* data, DWORD* size);
BOOL CryptMsgControl(HCRYPTMSG msg, DWORD flags, DWORD control, const void* para);
BOOL CryptMsgClose(HCRYPTMSG msg);
BOOL CryptEncryptMessage(const CRYPT_ENCRYPT_MESSAGE_PARA* para, DWORD recipient_count,
                         PCCERT_CONTEXT* recipients, const BYTE* data, DWORD size, BYTE* encrypted,
                         DWORD* encrypted_size);
// The private key beside the certificate in "MY": *key receives an owned
// handle (release with CryptReleaseContext; *caller_free is set TRUE).
// CRYPT_E_NO_KEY_PROPERTY when there is none.
BOOL CryptAcquireCertificatePrivateKey(PCCERT_CONTEXT context, DWORD flags, void* para,
                                       HCRYPTPROV_OR_NCRYPT_KEY_HANDLE* key, DWORD* key_spec,
                                       BOOL* caller_free);

// Base64: 76-character lines, each ended by CR LF. With text null, *size
// receives the characters needed with the terminating null; otherwise the
// characters written without it.
BOOL CryptBinaryToStringA(const BYTE* data, DWORD size, DWORD flags, LPSTR text, DWORD* chars);
// Skips white space and refuses any other character outside the alphabet
// and the final padding (ERROR_INVALID_DATA). chars 0 reads to the null.
BOOL CryptStringToBinaryA(LPCSTR text, DWORD chars, DWORD flags, BYTE* data, DWORD* size,
                          DWORD* skip, DWORD* used_flags);

// Providers, hashes and random bytes (the advapi32 entries).
BOOL CryptAcquireContextA(HCRYPTPROV* prov, LPCSTR container, LPCSTR provider, DWORD type,
                          DWORD flags);
BOOL CryptAcquireContextW(HCRYPTPROV* prov, LPCWSTR container, LPCWSTR provider, DWORD type,
                          DWORD flags);
BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags);
BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                     HCRYPTHASH* hash);
BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD size, DWORD flags);
BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* size, DWORD flags);
BOOL CryptDestroyHash(HCRYPTHASH hash);
// Fills all size bytes or answers FALSE; never fewer bytes.
BOOL CryptGenRandom(HCRYPTPROV prov, DWORD size, BYTE* buffer);

// Per-user data protection: AES-256-GCM under the key file
// $XDG_CONFIG_HOME/kelstreader/protect.key (else ~/.config/...), 32 random
// bytes made with mode 0600 on first use. A key file that is not a regular
// file of this user with mode 0600 and 32 bytes makes both calls fail
// (ERROR_ACCESS_DENIED) and is left as it is. entropy, when given, must be
// the same to unprotect. out receives an owned block; release with
// LocalFree.
BOOL CryptProtectData(DATA_BLOB* in, LPCWSTR description, DATA_BLOB* entropy, void* reserved,
                      void* prompt, DWORD flags, DATA_BLOB* out);
BOOL CryptUnprotectData(DATA_BLOB* in, LPWSTR* description, DATA_BLOB* entropy, void* reserved,
                        void* prompt, DWORD flags, DATA_BLOB* out);

// cryptui: a modal list of the store's certificates (subject, issuer,
// expiry and, unless hidden, location). Returns an owned context of the
// chosen one, or null (Cancel, an empty store).
PCCERT_CONTEXT CryptUIDlgSelectCertificateFromStore(HCERTSTORE store, HWND parent, LPCWSTR title,
                                                    LPCWSTR display_string, DWORD dont_use_column,
                                                    DWORD flags, void* reserved);
// A read-only dialog of the certificate's fields and its PEM text.
BOOL CryptUIDlgViewContext(DWORD context_type, const void* context, HWND parent, LPCWSTR title,
                           DWORD flags, void* reserved);

}  // extern "C"

inline constexpr DWORD CERT_STORE_CERTIFICATE_CONTEXT = 1;

namespace plat {

// Asked for the passphrase of a PKCS#12 file of "MY" that does not open with
// an empty one: writes at most capacity bytes and returns the length, or -1
// to skip the file. Null (the default) skips such files.
using CertificatePassphraseCallback = int (*)(const char* file, char* buffer, int capacity);
void SetCertificatePassphraseCallback(CertificatePassphraseCallback callback);

// The protected store for text settings: the protected bytes in Base64
// (one line, no breaks). False, with out unchanged, when protection fails.
bool ProtectToBase64(const std::string& plain, std::string* out);
// False when the text is not Base64 or does not unprotect under this user's
// key; out is then unchanged.
bool UnprotectFromBase64(const std::string& text, std::string* out);

}  // namespace plat

#endif  // PLATFORM_CRYPT_CRYPT_API_H_

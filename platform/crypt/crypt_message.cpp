// Enveloped messages over OpenSSL's CMS: encoding for a list of recipient
// certificates, decoding, recipient information and decryption with a
// certificate's private key; the private key lookup of "MY".
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <cstring>
#include <map>
#include <vector>

#include "base/kl_cryptolibrary.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/internal/crypt_imp.h"
#include "platform/system/win_kernel.h"

namespace crypt_message_detail {

using namespace crypt_imp;

struct CmsFree {
  void operator()(CMS_ContentInfo* cms) const { KL_Crypto().CMS_ContentInfo_free(cms); }
};
struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { KL_Crypto().EVP_CIPHER_free(cipher); }
};
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;

// Messages larger than this are refused before any work.
constexpr size_t kMaxMessage = 64u << 20;

struct Message {
  bool encoding = false;
  bool finished = false;
  std::vector<X509Ptr> recipients;  // encoding
  std::string cipher_name;          // encoding
  std::vector<BYTE> input;
  std::vector<BYTE> output;  // the encoded message, or the decrypted content
  CmsPtr cms;                // decoding
  bool decrypted = false;
};

struct Messages {
  std::mutex mutex;
  std::map<Message*, std::unique_ptr<Message>> live;
};
Messages& Live() {
  static auto* messages = new Messages;
  return *messages;
}

Message* FindMessage(HCRYPTMSG handle) {
  auto it = Live().live.find(static_cast<Message*>(handle));
  return it == Live().live.end() ? nullptr : it->second.get();
}

// The content ciphers by object identifier, with the OpenSSL names.
struct CipherRow {
  const char* oid;
  const char* name;
};
constexpr CipherRow kCiphers[] = {
    {szOID_RSA_RC4, "RC4"},
    {szOID_RSA_DES_EDE3_CBC, "DES-EDE3-CBC"},
    {szOID_NIST_AES128_CBC, "AES-128-CBC"},
    {szOID_NIST_AES256_CBC, "AES-256-CBC"},
};

const char* CipherName(const char* oid) {
  if (!oid) return nullptr;
  for (const CipherRow& row : kCiphers) {
    if (std::strcmp(row.oid, oid) == 0) return row.name;
  }
  return nullptr;
}

// The recipients' certificates of the encode information: each CERT_INFO
// must be one of a live context (the only way the program makes them).
bool CollectRecipients(const CMSG_ENVELOPED_ENCODE_INFO* info, std::vector<X509Ptr>* out) {
  if (!info || info->cRecipients == 0 || !info->rgpRecipients) return false;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  for (DWORD i = 0; i < info->cRecipients; ++i) {
    const CERT_INFO* wanted = info->rgpRecipients[i];
    if (!wanted) return false;
    const CertEntry* entry = FindEntryByInfo(wanted);
    X509* found = entry ? entry->x509.get() : nullptr;
    if (!found || KL_Crypto().X509_up_ref(found) != 1) return false;
    out->emplace_back(found);
  }
  return true;
}

bool Encode(Message* message) {
  if (!LoadProviders() && message->cipher_name == "RC4") {
    SetLastError(NTE_BAD_ALGID);
    return false;
  }
  CipherPtr cipher(KL_Crypto().EVP_CIPHER_fetch(nullptr, message->cipher_name.c_str(), nullptr));
  if (!cipher) {
    KL_Crypto().ERR_clear_error();
    SetLastError(NTE_BAD_ALGID);
    return false;
  }
  STACK_OF(X509)* certs = reinterpret_cast<STACK_OF(X509)*>(KL_Crypto().OPENSSL_sk_new_null());
  if (!certs) return false;
  for (const X509Ptr& cert : message->recipients)
    KL_Crypto().OPENSSL_sk_push(ossl_check_X509_sk_type(certs), ossl_check_X509_type(cert.get()));
  BIO* input = KL_Crypto().BIO_new_mem_buf(
      message->input.empty() ? "" : reinterpret_cast<const char*>(message->input.data()),
      static_cast<int>(message->input.size()));
  CmsPtr cms(input ? KL_Crypto().CMS_encrypt(certs, input, cipher.get(), CMS_BINARY) : nullptr);
  KL_Crypto().BIO_free(input);
  KL_Crypto().OPENSSL_sk_free(ossl_check_X509_sk_type(certs));
  if (!cms) {
    KL_Crypto().ERR_clear_error();
    SetLastError(NTE_FAIL);
    return false;
  }
  unsigned char* der = nullptr;
  const int size = KL_Crypto().i2d_CMS_ContentInfo(cms.get(), &der);
  if (size <= 0) {
    KL_Crypto().ERR_clear_error();
    SetLastError(NTE_FAIL);
    return false;
  }
  message->output.assign(der, der + size);
  KL_Crypto().CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
  return true;
}

bool Decode(Message* message) {
  LoadProviders();
  const unsigned char* cursor = message->input.data();
  CmsPtr cms(message->input.empty()
                 ? nullptr
                 : KL_Crypto().d2i_CMS_ContentInfo(nullptr, &cursor,
                                                   static_cast<long>(message->input.size())));
  if (!cms ||
      KL_Crypto().OBJ_obj2nid(KL_Crypto().CMS_get0_type(cms.get())) != NID_pkcs7_enveloped) {
    KL_Crypto().ERR_clear_error();
    SetLastError(cms ? CRYPT_E_INVALID_MSG_TYPE : CRYPT_E_ASN1_BADTAG);
    return false;
  }
  message->cms = std::move(cms);
  return true;
}

CMS_RecipientInfo* TransportRecipient(Message* message, DWORD index) {
  if (!message->cms) return nullptr;
  STACK_OF(CMS_RecipientInfo)* infos = KL_Crypto().CMS_get0_RecipientInfos(message->cms.get());
  DWORD seen = 0;
  for (int i = 0;
       infos && i < KL_Crypto().OPENSSL_sk_num(ossl_check_const_CMS_RecipientInfo_sk_type(infos));
       ++i) {
    CMS_RecipientInfo* info = static_cast<CMS_RecipientInfo*>(
        KL_Crypto().OPENSSL_sk_value(ossl_check_const_CMS_RecipientInfo_sk_type(infos), i));
    if (KL_Crypto().CMS_RecipientInfo_type(info) != CMS_RECIPINFO_TRANS) continue;
    if (seen++ == index) return info;
  }
  return nullptr;
}

DWORD RecipientCount(Message* message) {
  DWORD count = 0;
  while (TransportRecipient(message, count)) ++count;
  return count;
}

BOOL CopyOut(const void* value, DWORD value_size, void* data, DWORD* size) {
  if (!data) {
    *size = value_size;
    return TRUE;
  }
  if (*size < value_size) {
    *size = value_size;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  if (value_size) std::memcpy(data, value, value_size);
  *size = value_size;
  return TRUE;
}

// A CERT_INFO with the recipient's issuer and serial number, laid out in one
// block after the record, as Win32 returns it.
BOOL RecipientInfo(Message* message, DWORD index, void* data, DWORD* size) {
  CMS_RecipientInfo* info = TransportRecipient(message, index);
  if (!info) {
    SetLastError(CRYPT_E_INVALID_INDEX);
    return FALSE;
  }
  ASN1_OCTET_STRING* key_id = nullptr;
  X509_NAME* issuer = nullptr;
  ASN1_INTEGER* serial = nullptr;
  if (KL_Crypto().CMS_RecipientInfo_ktri_get0_signer_id(info, &key_id, &issuer, &serial) != 1 ||
      !issuer || !serial) {
    KL_Crypto().ERR_clear_error();
    SetLastError(CRYPT_E_RECIPIENT_NOT_FOUND);
    return FALSE;
  }
  unsigned char* name_der = nullptr;
  const int name_size = KL_Crypto().i2d_X509_NAME(issuer, &name_der);
  if (name_size <= 0) {
    KL_Crypto().ERR_clear_error();
    SetLastError(NTE_FAIL);
    return FALSE;
  }
  std::vector<BYTE> serial_le(
      KL_Crypto().ASN1_STRING_get0_data(serial),
      KL_Crypto().ASN1_STRING_get0_data(serial) + KL_Crypto().ASN1_STRING_length(serial));
  std::reverse(serial_le.begin(), serial_le.end());
  const DWORD needed = static_cast<DWORD>(sizeof(CERT_INFO) + serial_le.size() + name_size);
  BOOL ok = TRUE;
  if (!data) {
    *size = needed;
  } else if (*size < needed) {
    *size = needed;
    SetLastError(ERROR_MORE_DATA);
    ok = FALSE;
  } else {
    auto* out = static_cast<CERT_INFO*>(data);
    std::memset(out, 0, sizeof(CERT_INFO));
    BYTE* tail = static_cast<BYTE*>(data) + sizeof(CERT_INFO);
    std::memcpy(tail, serial_le.data(), serial_le.size());
    out->SerialNumber = {static_cast<DWORD>(serial_le.size()), tail};
    tail += serial_le.size();
    std::memcpy(tail, name_der, static_cast<size_t>(name_size));
    out->Issuer = {static_cast<DWORD>(name_size), tail};
    *size = needed;
  }
  KL_Crypto().CRYPTO_free(name_der, OPENSSL_FILE, OPENSSL_LINE);
  return ok;
}

BOOL Decrypt(Message* message, const CMSG_CTRL_DECRYPT_PARA* para) {
  if (!para || !message->cms || message->encoding) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Without the legacy provider an RC4 content cannot be opened (others
  // still can): a failure is then reported as the missing algorithm.
  const bool legacy = LoadProviders();
  CMS_RecipientInfo* info = TransportRecipient(message, para->dwRecipientIndex);
  if (!info) {
    SetLastError(CRYPT_E_INVALID_INDEX);
    return FALSE;
  }
  EVP_PKEY* key = KeyFromHandle(para->hCryptProv);
  if (!key) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The recipient record takes the reference.
  BIO* content = nullptr;
  bool ok = KL_Crypto().CMS_RecipientInfo_set0_pkey(info, key) == 1 &&
            KL_Crypto().CMS_RecipientInfo_decrypt(message->cms.get(), info) == 1;
  if (ok) {
    content = KL_Crypto().BIO_new(KL_Crypto().BIO_s_secmem());
    ok = content && KL_Crypto().CMS_decrypt(message->cms.get(), nullptr, nullptr, nullptr, content,
                                            CMS_BINARY) == 1;
  }
  if (!ok) {
    const unsigned long error = KL_Crypto().ERR_peek_last_error();
    KL_Crypto().ERR_clear_error();
    KL_Crypto().BIO_free(content);
    SetLastError(!legacy || ERR_GET_REASON(error) == EVP_R_UNSUPPORTED_CIPHER ||
                         ERR_GET_REASON(error) == CMS_R_UNKNOWN_CIPHER
                     ? NTE_BAD_ALGID
                     : CRYPT_E_NOT_DECRYPTED);
    return FALSE;
  }
  char* bytes = nullptr;
  const long length =
      KL_Crypto().BIO_ctrl(content, BIO_CTRL_INFO, 0, reinterpret_cast<char*>(&bytes));
  if (length > 0) message->output.assign(bytes, bytes + length);
  KL_Crypto().BIO_free(content);
  message->decrypted = true;
  return TRUE;
}

}  // namespace crypt_message_detail

using namespace crypt_message_detail;

HCRYPTMSG CryptMsgOpenToEncode(DWORD encoding, DWORD flags, DWORD type, const void* encode_info,
                               LPSTR inner_content_oid, void* stream_info) {
  if (type != CMSG_ENVELOPED || stream_info) {
    SetLastError(CRYPT_E_INVALID_MSG_TYPE);
    return nullptr;
  }
  const auto* info = static_cast<const CMSG_ENVELOPED_ENCODE_INFO*>(encode_info);
  const char* cipher = info ? CipherName(info->ContentEncryptionAlgorithm.pszObjId) : nullptr;
  if (!cipher) {
    SetLastError(info ? NTE_BAD_ALGID : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto message = std::make_unique<Message>();
  message->encoding = true;
  message->cipher_name = cipher;
  if (!CollectRecipients(info, &message->recipients)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Live().mutex);
  Message* raw = message.get();
  Live().live[raw] = std::move(message);
  return raw;
}

DWORD CryptMsgCalculateEncodedLength(DWORD encoding, DWORD flags, DWORD type,
                                     const void* encode_info, LPSTR inner_content_oid,
                                     DWORD data_size) {
  const auto* info = static_cast<const CMSG_ENVELOPED_ENCODE_INFO*>(encode_info);
  if (type != CMSG_ENVELOPED || !info || !info->rgpRecipients) {
    SetLastError(CRYPT_E_INVALID_MSG_TYPE);
    return 0;
  }
  // An upper bound: per recipient its issuer, serial and an encrypted key
  // as long as its modulus could be, plus the content and the framing.
  uint64_t total = 256 + uint64_t{data_size} + 64;
  for (DWORD i = 0; i < info->cRecipients; ++i) {
    const CERT_INFO* recipient = info->rgpRecipients[i];
    if (!recipient) return 0;
    total += 128 + recipient->Issuer.cbData + recipient->SerialNumber.cbData +
             recipient->SubjectPublicKeyInfo.PublicKey.cbData;
  }
  return total > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(total);
}

HCRYPTMSG CryptMsgOpenToDecode(DWORD encoding, DWORD flags, DWORD type, HCRYPTPROV_LEGACY prov,
                               PCERT_INFO recipient, void* stream_info) {
  if ((type != 0 && type != CMSG_ENVELOPED) || stream_info) {
    SetLastError(CRYPT_E_INVALID_MSG_TYPE);
    return nullptr;
  }
  auto message = std::make_unique<Message>();
  std::lock_guard<std::mutex> lock(Live().mutex);
  Message* raw = message.get();
  Live().live[raw] = std::move(message);
  return raw;
}

BOOL CryptMsgUpdate(HCRYPTMSG handle, const BYTE* data, DWORD size, BOOL final) {
  std::lock_guard<std::mutex> lock(Live().mutex);
  Message* message = FindMessage(handle);
  if (!message || (!data && size)) {
    SetLastError(message ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (message->finished) {
    SetLastError(0x80091002);  // CRYPT_E_MSG_ERROR
    return FALSE;
  }
  if (message->input.size() + size > kMaxMessage) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (size) message->input.insert(message->input.end(), data, data + size);
  if (!final) return TRUE;
  message->finished = true;
  return (message->encoding ? Encode(message) : Decode(message)) ? TRUE : FALSE;
}

BOOL CryptMsgGetParam(HCRYPTMSG handle, DWORD param, DWORD index, void* data, DWORD* size) {
  std::lock_guard<std::mutex> lock(Live().mutex);
  Message* message = FindMessage(handle);
  if (!message || !size) {
    SetLastError(message ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (param == CMSG_TYPE_PARAM) {
    const DWORD type = CMSG_ENVELOPED;
    return CopyOut(&type, 4, data, size);
  }
  if (param == CMSG_CONTENT_PARAM) {
    if ((message->encoding && message->output.empty()) ||
        (!message->encoding && !message->decrypted)) {
      SetLastError(message->encoding ? 0x80091002 : CRYPT_E_NOT_DECRYPTED);
      return FALSE;
    }
    return CopyOut(message->output.data(), static_cast<DWORD>(message->output.size()), data, size);
  }
  if (message->encoding || !message->cms) {
    SetLastError(0x80091002);  // CRYPT_E_MSG_ERROR: nothing decoded yet
    return FALSE;
  }
  if (param == CMSG_RECIPIENT_COUNT_PARAM) {
    const DWORD count = RecipientCount(message);
    return CopyOut(&count, 4, data, size);
  }
  if (param == CMSG_RECIPIENT_INFO_PARAM) return RecipientInfo(message, index, data, size);
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL CryptMsgControl(HCRYPTMSG handle, DWORD flags, DWORD control, const void* para) {
  std::lock_guard<std::mutex> lock(Live().mutex);
  Message* message = FindMessage(handle);
  if (!message) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (control != CMSG_CTRL_DECRYPT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Decrypt(message, static_cast<const CMSG_CTRL_DECRYPT_PARA*>(para));
}

BOOL CryptMsgClose(HCRYPTMSG handle) {
  std::unique_ptr<Message> message;
  {
    std::lock_guard<std::mutex> lock(Live().mutex);
    auto it = Live().live.find(static_cast<Message*>(handle));
    if (it == Live().live.end()) return handle ? FALSE : TRUE;
    message = std::move(it->second);
    Live().live.erase(it);
  }
  KL_Crypto().OPENSSL_cleanse(message->output.data(), message->output.size());
  KL_Crypto().OPENSSL_cleanse(message->input.data(), message->input.size());
  return TRUE;
}

BOOL CryptEncryptMessage(const CRYPT_ENCRYPT_MESSAGE_PARA* para, DWORD recipient_count,
                         PCCERT_CONTEXT* recipients, const BYTE* data, DWORD size, BYTE* encrypted,
                         DWORD* encrypted_size) {
  if (!para || !encrypted_size || !recipients || recipient_count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<PCERT_INFO> infos;
  for (DWORD i = 0; i < recipient_count; ++i) {
    if (!recipients[i]) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    infos.push_back(recipients[i]->pCertInfo);
  }
  CMSG_ENVELOPED_ENCODE_INFO info{};
  info.cbSize = sizeof(info);
  info.ContentEncryptionAlgorithm = para->ContentEncryptionAlgorithm;
  info.cRecipients = recipient_count;
  info.rgpRecipients = infos.data();
  HCRYPTMSG message =
      CryptMsgOpenToEncode(para->dwMsgEncodingType, 0, CMSG_ENVELOPED, &info, nullptr, nullptr);
  if (!message) return FALSE;
  BOOL ok = CryptMsgUpdate(message, data, size, TRUE) &&
            CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, encrypted, encrypted_size);
  const DWORD error = GetLastError();
  CryptMsgClose(message);
  SetLastError(error);
  return ok;
}

BOOL CryptAcquireCertificatePrivateKey(PCCERT_CONTEXT context, DWORD flags, void* para,
                                       HCRYPTPROV_OR_NCRYPT_KEY_HANDLE* key, DWORD* key_spec,
                                       BOOL* caller_free) {
  if (!key) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *key = 0;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  CertEntry* entry = FindEntry(context);
  if (!entry) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!entry->key) {
    SetLastError(CRYPT_E_NO_KEY_PROPERTY);
    return FALSE;
  }
  const HCRYPTPROV handle = NewKeyHandle(entry->key.get());
  if (!handle) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  *key = handle;
  if (key_spec) *key_spec = AT_KEYEXCHANGE;
  if (caller_free) *caller_free = TRUE;
  return TRUE;
}

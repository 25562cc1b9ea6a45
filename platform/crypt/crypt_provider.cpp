// Provider contexts and key containers, hashes, random bytes and Base64.
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "base/ckl_base64decoder.h"
#include "base/ckl_base64encoder.h"
#include "base/ckl_bytestring.h"
#include "base/kl_cryptolibrary.h"
#include "base/kl_random.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/internal/crypt_imp.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

namespace crypt_provider_detail {

// A provider context, or the private key handle of a certificate (both
// travel as HCRYPTPROV, as on Win32).
struct Handle {
  bool is_key = false;
  crypt_imp::PKeyPtr key;
};

struct Hash {
  ALG_ID algorithm = 0;
  EVP_MD_CTX* context = nullptr;
  BYTE value[EVP_MAX_MD_SIZE] = {};
  unsigned int value_size = 0;
  bool finished = false;
  ~Hash() { KL_Crypto().EVP_MD_CTX_free(context); }
};

struct Tables {
  std::mutex mutex;
  uintptr_t next = 0x1000;
  std::map<uintptr_t, std::unique_ptr<Handle>> handles;
  std::map<uintptr_t, std::unique_ptr<Hash>> hashes;
  // Key containers exist in this process only and hold no keys: the
  // envelopes use the certificates' keys, and the program's acquisitions
  // only need a context.
  std::set<std::string> containers;
};
Tables& Table() {
  static auto* tables = new Tables;
  return *tables;
}

constexpr int kLineChars = 76;

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}
bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

BOOL AcquireContext(HCRYPTPROV* prov, const std::string& container, bool has_container, DWORD type,
                    DWORD flags) {
  if (!prov) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *prov = 0;
  if (type != PROV_RSA_FULL && type != PROV_RSA_AES) {
    SetLastError(NTE_BAD_PROV_TYPE);
    return FALSE;
  }
  const DWORD known = CRYPT_VERIFYCONTEXT | CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET | 0x20 | 0x40;
  if (flags & ~known) {
    SetLastError(NTE_BAD_FLAGS);
    return FALSE;
  }
  std::string name = has_container ? container : std::string();
  Tables& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (flags & CRYPT_DELETEKEYSET) {
    if (!table.containers.erase(name)) {
      SetLastError(NTE_BAD_KEYSET);
      return FALSE;
    }
    return TRUE;
  }
  if (!(flags & CRYPT_VERIFYCONTEXT)) {
    if (flags & CRYPT_NEWKEYSET) {
      if (!table.containers.insert(name).second) {
        SetLastError(NTE_EXISTS);
        return FALSE;
      }
    } else if (!table.containers.count(name)) {
      SetLastError(NTE_BAD_KEYSET);
      return FALSE;
    }
  }
  const uintptr_t id = table.next++;
  table.handles[id] = std::make_unique<Handle>();
  *prov = id;
  return TRUE;
}

}  // namespace crypt_provider_detail

using namespace crypt_provider_detail;

namespace crypt_imp {

EVP_PKEY* KeyFromHandle(HCRYPTPROV_OR_NCRYPT_KEY_HANDLE handle) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  auto it = Table().handles.find(handle);
  if (it == Table().handles.end() || !it->second->is_key) return nullptr;
  EVP_PKEY* key = it->second->key.get();
  return KL_Crypto().EVP_PKEY_up_ref(key) == 1 ? key : nullptr;
}

namespace {

OSSL_PROVIDER* g_default_provider = nullptr;
OSSL_PROVIDER* g_legacy_provider = nullptr;

// The legacy provider keeps a library context of its own that only its
// unloading frees; OpenSSL's own clean-up at exit does not.
void UnloadProviders() {
  if (g_legacy_provider) KL_Crypto().OSSL_PROVIDER_unload(g_legacy_provider);
  if (g_default_provider) KL_Crypto().OSSL_PROVIDER_unload(g_default_provider);
  g_legacy_provider = g_default_provider = nullptr;
}

}  // namespace

bool LoadProviders() {
  // Loading the legacy provider switches off the implicit default one, so
  // both are loaded, once per process.
  static const bool legacy = [] {
    g_default_provider = KL_Crypto().OSSL_PROVIDER_load(nullptr, "default");
    g_legacy_provider = KL_Crypto().OSSL_PROVIDER_load(nullptr, "legacy");
    std::atexit(UnloadProviders);
    return g_legacy_provider != nullptr;
  }();
  return legacy;
}

// A key handle holding its own reference of the key.
HCRYPTPROV NewKeyHandle(EVP_PKEY* key) {
  if (!key || KL_Crypto().EVP_PKEY_up_ref(key) != 1) return 0;
  std::lock_guard<std::mutex> lock(Table().mutex);
  const uintptr_t id = Table().next++;
  auto handle = std::make_unique<Handle>();
  handle->is_key = true;
  handle->key.reset(key);
  Table().handles[id] = std::move(handle);
  return id;
}

}  // namespace crypt_imp

BOOL CryptAcquireContextA(HCRYPTPROV* prov, LPCSTR container, LPCSTR provider, DWORD type,
                          DWORD flags) {
  return AcquireContext(prov, container ? container : "", container != nullptr, type, flags);
}

BOOL CryptAcquireContextW(HCRYPTPROV* prov, LPCWSTR container, LPCWSTR provider, DWORD type,
                          DWORD flags) {
  std::string name = container ? plat::Utf16ToUtf8(container) : std::string();
  return AcquireContext(prov, name, container != nullptr, type, flags);
}

BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  if (!Table().handles.erase(prov)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                     HCRYPTHASH* hash) {
  if (!hash) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *hash = 0;
  const EVP_MD* md = algorithm == CALG_MD5    ? KL_Crypto().EVP_md5()
                     : algorithm == CALG_SHA1 ? KL_Crypto().EVP_sha1()
                                              : nullptr;
  std::lock_guard<std::mutex> lock(Table().mutex);
  if (!Table().handles.count(prov)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!md || key != 0) {
    SetLastError(NTE_BAD_ALGID);
    return FALSE;
  }
  auto record = std::make_unique<Hash>();
  record->algorithm = algorithm;
  record->context = KL_Crypto().EVP_MD_CTX_new();
  if (!record->context || KL_Crypto().EVP_DigestInit_ex(record->context, md, nullptr) != 1) {
    SetLastError(NTE_FAIL);
    return FALSE;
  }
  const uintptr_t id = Table().next++;
  Table().hashes[id] = std::move(record);
  *hash = id;
  return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD size, DWORD flags) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  auto it = Table().hashes.find(hash);
  if (it == Table().hashes.end() || (!data && size)) {
    SetLastError(it == Table().hashes.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (it->second->finished) {
    SetLastError(0x8009000C);  // NTE_BAD_HASH_STATE
    return FALSE;
  }
  if (size && KL_Crypto().EVP_DigestUpdate(it->second->context, data, size) != 1) {
    SetLastError(NTE_FAIL);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* size, DWORD flags) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  auto it = Table().hashes.find(hash);
  if (it == Table().hashes.end() || !size) {
    SetLastError(it == Table().hashes.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Hash& record = *it->second;
  const DWORD digest_size = static_cast<DWORD>(
      KL_Crypto().EVP_MD_get_size(KL_Crypto().EVP_MD_CTX_get0_md(record.context)));
  BYTE scratch[EVP_MAX_MD_SIZE];
  DWORD value_size = 0;
  const BYTE* value = scratch;
  switch (param) {
    case HP_ALGID:
    case HP_HASHSIZE: {
      const DWORD number = param == HP_ALGID ? record.algorithm : digest_size;
      std::memcpy(scratch, &number, 4);
      value_size = 4;
      break;
    }
    case HP_HASHVAL:
      value_size = digest_size;
      value = record.value;
      break;
    default:
      SetLastError(NTE_BAD_DATA);
      return FALSE;
  }
  if (!data) {
    *size = value_size;
    return TRUE;
  }
  if (*size < value_size) {
    *size = value_size;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  if (param == HP_HASHVAL && !record.finished) {
    if (KL_Crypto().EVP_DigestFinal_ex(record.context, record.value, &record.value_size) != 1) {
      SetLastError(NTE_FAIL);
      return FALSE;
    }
    record.finished = true;
  }
  std::memcpy(data, value, value_size);
  *size = value_size;
  return TRUE;
}

BOOL CryptDestroyHash(HCRYPTHASH hash) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  if (!Table().hashes.erase(hash)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptGenRandom(HCRYPTPROV prov, DWORD size, BYTE* buffer) {
  {
    std::lock_guard<std::mutex> lock(Table().mutex);
    if (!Table().handles.count(prov)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  if (!buffer && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Drawn in words from the system's source (getrandom); a failed draw
  // leaves nothing of itself behind.
  KL_UINT32 words[64];
  DWORD done = 0;
  while (done < size) {
    const DWORD chunk = std::min<DWORD>(size - done, sizeof(words));
    if (!KL_Random_GenerateCrypto(words, static_cast<KL_INT32>((chunk + 3) / 4))) {
      KL_Crypto().OPENSSL_cleanse(words, sizeof(words));
      KL_Crypto().OPENSSL_cleanse(buffer, size);
      SetLastError(NTE_FAIL);
      return FALSE;
    }
    std::memcpy(buffer + done, words, chunk);
    done += chunk;
  }
  KL_Crypto().OPENSSL_cleanse(words, sizeof(words));
  return TRUE;
}

BOOL CryptBinaryToStringA(const BYTE* data, DWORD size, DWORD flags, LPSTR text, DWORD* chars) {
  if (!chars || (!data && size) || (flags & 0xFFFF) != CRYPT_STRING_BASE64 || size > 0x3FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CKL_ByteString encoded;
  if (size && CKL_Base64Encoder(u'=').Encode(CKL_ByteStringView(data, static_cast<int>(size)),
                                             encoded) <= 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::string out;
  const size_t length = encoded.GetLength();
  for (size_t i = 0; i < length; i += kLineChars) {
    out.append(static_cast<const char*>(encoded) + i, std::min<size_t>(kLineChars, length - i));
    out.append("\r\n");
  }
  if (!text) {
    *chars = static_cast<DWORD>(out.size()) + 1;
    return TRUE;
  }
  if (*chars < out.size() + 1) {
    *chars = static_cast<DWORD>(out.size()) + 1;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(text, out.data(), out.size());
  text[out.size()] = 0;
  *chars = static_cast<DWORD>(out.size());
  return TRUE;
}

BOOL CryptStringToBinaryA(LPCSTR text, DWORD chars, DWORD flags, BYTE* data, DWORD* size,
                          DWORD* skip, DWORD* used_flags) {
  if (!text || !size || flags != CRYPT_STRING_BASE64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const size_t length = chars ? chars : std::strlen(text);
  std::u16string clean;
  size_t padding = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (IsBase64Space(c)) continue;
    if (c == '=' && padding < 2) {
      ++padding;
      continue;
    }
    if (!IsBase64Char(c) || padding) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    clean.push_back(static_cast<char16_t>(c));
  }
  // Whole groups only: padding completes the last one.
  if ((clean.size() + padding) % 4 != 0 || clean.size() % 4 == 1 ||
      (padding && (clean.size() + padding) % 4 != 0)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  CKL_Base64Decoder decoder(u'=');
  const int needed =
      clean.empty() ? 0 : decoder.Decode(clean.data(), static_cast<int>(clean.size()), nullptr);
  if (skip) *skip = 0;
  if (used_flags) *used_flags = CRYPT_STRING_BASE64;
  if (!data) {
    *size = static_cast<DWORD>(needed);
    return TRUE;
  }
  if (*size < static_cast<DWORD>(needed)) {
    *size = static_cast<DWORD>(needed);
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  if (needed) decoder.Decode(clean.data(), static_cast<int>(clean.size()), data);
  *size = static_cast<DWORD>(needed);
  return TRUE;
}

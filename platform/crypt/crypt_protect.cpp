// Per-user data protection: AES-256-GCM under a key file of the user's
// settings folder. A protected blob is a version byte, a random 96-bit
// nonce, the ciphertext and the 16-byte tag; the optional entropy and the
// version byte are the associated data, so other entropy, another key or
// any changed byte fails the tag.
#include <errno.h>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ckl_base64decoder.h"
#include "base/ckl_base64encoder.h"
#include "base/ckl_bytestring.h"
#include "base/kl_cryptolibrary.h"
#include "base/kl_random.h"
#include "platform/crypt/crypt_api.h"
#include "platform/system/win_kernel.h"

namespace crypt_protect_detail {

constexpr BYTE kVersion = 1;
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kMaxProtected = 16u << 20;

// Wipes the key when the call ends, whichever way.
struct Key {
  BYTE bytes[kKeySize] = {};
  ~Key() { KL_Crypto().OPENSSL_cleanse(bytes, sizeof(bytes)); }
};

std::string SettingsFolder() {
  // A relative XDG variable is ignored (XDG Base Directory).
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/kelstreader";
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.config/kelstreader";
}

bool MakeFolder(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadAll(int fd, BYTE* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const BYTE* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// An existing key file is used only when it is exactly what this code
// makes: a regular file of this user, mode 0600, 32 bytes. Anything else is
// refused and left alone.
DWORD ReadKeyFile(const std::string& path, Key* key) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
  struct stat st {};
  DWORD result = ERROR_ACCESS_DENIED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 07777) == 0600 && st.st_size == static_cast<off_t>(kKeySize) &&
      ReadAll(fd, key->bytes, kKeySize))
    result = ERROR_SUCCESS;
  close(fd);
  return result;
}

DWORD CreateKeyFile(const std::string& path, Key* key) {
  KL_UINT32 words[kKeySize / 4];
  if (!KL_Random_GenerateCrypto(words, kKeySize / 4)) return NTE_FAIL;
  std::memcpy(key->bytes, words, kKeySize);
  KL_Crypto().OPENSSL_cleanse(words, sizeof(words));
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED;
  const bool written = WriteAll(fd, key->bytes, kKeySize) && fsync(fd) == 0;
  close(fd);
  if (!written) {
    unlink(path.c_str());
    return ERROR_WRITE_FAULT;
  }
  return ERROR_SUCCESS;
}

DWORD LoadKey(Key* key) {
  const std::string folder = SettingsFolder();
  if (folder.empty() || !MakeFolder(folder)) return ERROR_PATH_NOT_FOUND;
  const std::string path = folder + "/protect.key";
  DWORD result = ReadKeyFile(path, key);
  if (result != ERROR_FILE_NOT_FOUND) return result;
  result = CreateKeyFile(path, key);
  // Another process made it first: take the one it made.
  if (result == ERROR_ALREADY_EXISTS) result = ReadKeyFile(path, key);
  return result;
}

struct CipherContext {
  EVP_CIPHER_CTX* context = KL_Crypto().EVP_CIPHER_CTX_new();
  ~CipherContext() { KL_Crypto().EVP_CIPHER_CTX_free(context); }
};

bool AddAssociated(EVP_CIPHER_CTX* context, bool encrypt, const DATA_BLOB* entropy) {
  int ignored = 0;
  auto update = encrypt ? KL_Crypto().EVP_EncryptUpdate : KL_Crypto().EVP_DecryptUpdate;
  if (update(context, nullptr, &ignored, &kVersion, 1) != 1) return false;
  if (entropy && entropy->cbData)
    return entropy->pbData && update(context, nullptr, &ignored, entropy->pbData,
                                     static_cast<int>(entropy->cbData)) == 1;
  return true;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL ToLocalBlob(std::vector<BYTE>& bytes, DATA_BLOB* out) {
  auto* block = static_cast<BYTE*>(LocalAlloc(0, bytes.empty() ? 1 : bytes.size()));
  if (!block) {
    KL_Crypto().OPENSSL_cleanse(bytes.data(), bytes.size());
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  KL_Crypto().OPENSSL_cleanse(bytes.data(), bytes.size());
  out->pbData = block;
  out->cbData = static_cast<DWORD>(bytes.size());
  return TRUE;
}

}  // namespace crypt_protect_detail

using namespace crypt_protect_detail;

BOOL CryptProtectData(DATA_BLOB* in, LPCWSTR description, DATA_BLOB* entropy, void* reserved,
                      void* prompt, DWORD flags, DATA_BLOB* out) {
  if (!in || !out || (!in->pbData && in->cbData) || in->cbData > kMaxProtected)
    return Fail(ERROR_INVALID_PARAMETER);
  out->pbData = nullptr;
  out->cbData = 0;
  Key key;
  if (DWORD error = LoadKey(&key)) return Fail(error);
  std::vector<BYTE> blob(1 + kNonceSize + in->cbData + kTagSize);
  blob[0] = kVersion;
  KL_UINT32 nonce[kNonceSize / 4];
  if (!KL_Random_GenerateCrypto(nonce, kNonceSize / 4)) return Fail(NTE_FAIL);
  std::memcpy(&blob[1], nonce, kNonceSize);
  CipherContext cipher;
  int length = 0;
  BYTE* body = blob.data() + 1 + kNonceSize;
  const bool ok = cipher.context &&
                  KL_Crypto().EVP_EncryptInit_ex(cipher.context, KL_Crypto().EVP_aes_256_gcm(),
                                                 nullptr, key.bytes, &blob[1]) == 1 &&
                  AddAssociated(cipher.context, true, entropy) &&
                  KL_Crypto().EVP_EncryptUpdate(cipher.context, body, &length,
                                                in->pbData ? in->pbData : &blob[0],
                                                static_cast<int>(in->cbData)) == 1 &&
                  KL_Crypto().EVP_EncryptFinal_ex(cipher.context, body + length, &length) == 1 &&
                  KL_Crypto().EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_GET_TAG, kTagSize,
                                                  body + in->cbData) == 1;
  if (!ok) return Fail(NTE_FAIL);
  return ToLocalBlob(blob, out);
}

BOOL CryptUnprotectData(DATA_BLOB* in, LPWSTR* description, DATA_BLOB* entropy, void* reserved,
                        void* prompt, DWORD flags, DATA_BLOB* out) {
  if (description) *description = nullptr;
  if (!in || !out || !in->pbData || in->cbData > kMaxProtected + 64)
    return Fail(ERROR_INVALID_PARAMETER);
  out->pbData = nullptr;
  out->cbData = 0;
  if (in->cbData < 1 + kNonceSize + kTagSize || in->pbData[0] != kVersion)
    return Fail(ERROR_INVALID_DATA);
  Key key;
  if (DWORD error = LoadKey(&key)) return Fail(error);
  const size_t body_size = in->cbData - 1 - kNonceSize - kTagSize;
  const BYTE* body = in->pbData + 1 + kNonceSize;
  std::vector<BYTE> plain(body_size + 1);
  BYTE tag[kTagSize];
  std::memcpy(tag, body + body_size, kTagSize);
  CipherContext cipher;
  int length = 0;
  const bool ok =
      cipher.context &&
      KL_Crypto().EVP_DecryptInit_ex(cipher.context, KL_Crypto().EVP_aes_256_gcm(), nullptr,
                                     key.bytes, in->pbData + 1) == 1 &&
      AddAssociated(cipher.context, false, entropy) &&
      KL_Crypto().EVP_DecryptUpdate(cipher.context, plain.data(), &length, body,
                                    static_cast<int>(body_size)) == 1 &&
      KL_Crypto().EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
      KL_Crypto().EVP_DecryptFinal_ex(cipher.context, plain.data() + length, &length) == 1;
  if (!ok) {
    KL_Crypto().OPENSSL_cleanse(plain.data(), plain.size());
    return Fail(ERROR_INVALID_DATA);
  }
  plain.resize(body_size);
  return ToLocalBlob(plain, out);
}

bool plat::ProtectToBase64(const std::string& plain, std::string* out) {
  if (!out) return false;
  DATA_BLOB in{static_cast<DWORD>(plain.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
  DATA_BLOB blob{};
  if (plain.size() > kMaxProtected ||
      !CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &blob))
    return false;
  CKL_ByteString text;
  CKL_Base64Encoder(u'=').Encode(CKL_ByteStringView(blob.pbData, static_cast<int>(blob.cbData)),
                                 text);
  LocalFree(blob.pbData);
  if (text.IsEmpty()) return false;
  out->assign(static_cast<const char*>(text), text.GetLength());
  return true;
}

bool plat::UnprotectFromBase64(const std::string& text, std::string* out) {
  if (!out || text.empty()) return false;
  DWORD size = 0;
  if (!CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            nullptr, &size, nullptr, nullptr) ||
      size == 0)
    return false;
  std::vector<BYTE> bytes(size);
  if (!CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            bytes.data(), &size, nullptr, nullptr))
    return false;
  DATA_BLOB in{size, bytes.data()};
  DATA_BLOB plain{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &plain))
    return false;
  out->assign(reinterpret_cast<const char*>(plain.pbData), plain.cbData);
  KL_Crypto().OPENSSL_cleanse(plain.pbData, plain.cbData);
  LocalFree(plain.pbData);
  return true;
}

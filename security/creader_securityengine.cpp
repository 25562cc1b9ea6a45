#include "security/creader_securityengine.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/kl_memory.h"
#include "base/kl_random.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/kl_rc4.h"
#include "security/creader_cryptolibrary.h"

namespace security_engine_detail {

constexpr int kKeySize = 100;

struct ProcessKey {
  KL_UINT32 words[kKeySize / 4] = {};
  bool ok = false;
};

// Drawn once per process; never stored anywhere.
const ProcessKey& PasswordKey() {
  static ProcessKey key;
  static std::once_flag once;
  std::call_once(once, [] { key.ok = KL_Random_GenerateCrypto(key.words, kKeySize / 4); });
  return key;
}

// The fixed key of certificate data, built when needed.
void BuildBlockKey(KL_BYTE key[kKeySize]) {
  KL_UINT32 state = 0x5EC0B10Cu;
  for (int i = 0; i < kKeySize; ++i) {
    state = state * 1103515245u + 12345u;
    key[i] = static_cast<KL_BYTE>(state >> 16);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace security_engine_detail

using namespace security_engine_detail;

CKL_ByteString CReader_SecurityEngine::ScramblePassword(const CKL_ByteString& bytes) const {
  const ProcessKey& key = PasswordKey();
  if (!key.ok || bytes.IsEmpty()) return {};
  CKL_ByteString copy(static_cast<const char*>(bytes), bytes.GetLength());
  char* buffer = copy.GetBuffer(copy.GetLength());
  if (!buffer) return {};
  PDF_RC4Crypt(buffer, copy.GetLength(), key.words, kKeySize);
  copy.ReleaseBuffer(bytes.GetLength());
  return copy;
}

CKL_ByteString CReader_SecurityEngine::ToHex(const CKL_ByteString& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  CKL_ByteString out;
  for (int i = 0; i < bytes.GetLength(); ++i) {
    const auto byte = static_cast<KL_BYTE>(bytes[i]);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

CKL_ByteString CReader_SecurityEngine::FromHex(const CKL_ByteString& text) {
  CKL_ByteString out;
  for (int i = 0; i + 1 < text.GetLength(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) break;
    out += static_cast<char>((high << 4) | low);
  }
  return out;
}

CKL_ByteString CReader_SecurityEngine::EncodePassword(const CKL_ByteString& bytes) const {
  return ToHex(ScramblePassword(bytes));
}

CKL_ByteString CReader_SecurityEngine::DecodePassword(const CKL_ByteString& text) const {
  if (text.GetLength() % 2) return {};
  return ScramblePassword(FromHex(text));
}

void CReader_SecurityEngine::ScrambleBlock(KL_BYTE* buffer, KL_INT32 length) const {
  if (!buffer || length <= 0) return;
  KL_BYTE key[kKeySize];
  BuildBlockKey(key);
  PDF_RC4Crypt(buffer, length, key, kKeySize);
}

CKL_ByteString CReader_SecurityEngine::Base64Encode(const CKL_ByteString& bytes) const {
  if (!crypto_) return {};
  const auto* data = reinterpret_cast<const BYTE*>(static_cast<const char*>(bytes));
  DWORD chars = 0;
  if (!crypto_->CryptBinaryToStringA(data, static_cast<DWORD>(bytes.GetLength()),
                                     CRYPT_STRING_BASE64, nullptr, &chars) ||
      chars == 0 || chars > 0x7fffffff)
    return {};
  CKL_ByteString text;
  char* buffer = text.GetBuffer(static_cast<int>(chars));
  if (!buffer) return {};
  if (!crypto_->CryptBinaryToStringA(data, static_cast<DWORD>(bytes.GetLength()),
                                     CRYPT_STRING_BASE64, buffer, &chars)) {
    text.ReleaseBuffer(0);
    return {};
  }
  text.ReleaseBuffer(static_cast<int>(chars));
  return text;
}

bool CReader_SecurityEngine::Base64Decode(const CKL_ByteString& text, KL_BYTE** out,
                                          KL_UINT32* length) const {
  if (!out || !length) return false;
  *out = nullptr;
  *length = 0;
  if (!crypto_ || text.IsEmpty()) return false;
  DWORD size = 0;
  if (!crypto_->CryptStringToBinaryA(text, static_cast<DWORD>(text.GetLength()),
                                     CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr) ||
      size == 0)
    return false;
  auto* buffer = static_cast<KL_BYTE*>(KL_AllocArray(size, 1));
  if (!buffer) return false;
  if (!crypto_->CryptStringToBinaryA(text, static_cast<DWORD>(text.GetLength()),
                                     CRYPT_STRING_BASE64, buffer, &size, nullptr, nullptr)) {
    KL_Free(buffer);
    return false;
  }
  *out = buffer;
  *length = size;
  return true;
}

CKL_ByteString CReader_SecurityEngine::DigestText(const KL_BYTE* data, KL_INT32 length) {
  KL_BYTE digest[16];
  PDF_MD5Digest(data, data ? length : 0, digest);
  CKL_ByteString text;
  for (KL_BYTE byte : digest) {
    char part[4];
    std::snprintf(part, sizeof(part), "%x", byte);
    text += part;
  }
  return text;
}

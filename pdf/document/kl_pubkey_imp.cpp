#include "pdf/document/kl_pubkey_imp.h"

#include <algorithm>
#include <cstring>

#include "base/kl_random.h"
#include "pdf/codecs/kl_crypto_imp.h"

namespace pubkey_imp {

bool KeyBlobReader::Read(CryptoPP::Integer& value) {
  const size_t size = static_cast<size_t>(blob_.GetLength());
  if (size - offset_ < 4) return false;
  const KL_BYTE* field = blob_.GetRawPtr() + offset_;
  const size_t length = crypto_imp::LoadBE32(field);
  if (length > size - offset_ - 4) return false;
  value.Decode(field + 4, length);
  offset_ += 4 + length;
  return true;
}

bool WriteKeyBlob(std::initializer_list<const CryptoPP::Integer*> values, size_t width,
                  CKL_ByteString& out) {
  size_t total = 0;
  for (const CryptoPP::Integer* value : values)
    total += 4 + std::max<size_t>(value->ByteCount(), width);
  if (total > 0x7fffffff) return false;
  CKL_ByteString blob;
  char* buffer = blob.GetBuffer(static_cast<int>(total));
  if (!buffer) return false;
  KL_BYTE* p = reinterpret_cast<KL_BYTE*>(buffer);
  for (const CryptoPP::Integer* value : values) {
    const size_t length = std::max<size_t>(value->ByteCount(), width);
    crypto_imp::StoreBE32(p, static_cast<KL_UINT32>(length));
    value->Encode(p + 4, length);
    p += 4 + length;
  }
  blob.ReleaseBuffer(static_cast<int>(total));
  out = std::move(blob);
  return true;
}

CryptoPP::Integer DecodeMagnitude(CKL_ByteStringView bytes) {
  return CryptoPP::Integer(bytes.GetRawPtr(), static_cast<size_t>(bytes.GetLength()));
}

bool AssignBytes(const CryptoPP::byte* bytes, size_t size, CKL_ByteString& out) {
  if (size > 0x7fffffff) return false;
  CKL_ByteString result(bytes, static_cast<int>(size));
  if (result.GetLength() != static_cast<int>(size)) return false;
  out = std::move(result);
  return true;
}

bool EncodeMagnitude(const CryptoPP::Integer& value, CKL_ByteString& out) {
  CryptoPP::SecByteBlock bytes(value.ByteCount());
  value.Encode(bytes, bytes.size());
  return AssignBytes(bytes, bytes.size(), out);
}

void CryptoSource::GenerateBlock(CryptoPP::byte* output, size_t size) {
  CryptoPP::FixedSizeSecBlock<KL_UINT32, 64> words;
  while (size > 0) {
    const size_t chunk = std::min(size, words.SizeInBytes());
    const KL_INT32 count = static_cast<KL_INT32>((chunk + 3) / 4);
    if (!KL_Random_GenerateCrypto(words, count)) {
      throw CryptoPP::Exception(CryptoPP::Exception::OTHER_ERROR, "random source failed");
    }
    std::memcpy(output, words, chunk);
    output += chunk;
    size -= chunk;
  }
}

std::unique_ptr<KeyGenerator> NewKeyGenerator(CKL_ByteStringView seed) {
  constexpr size_t kEntropy = KeyGenerator::SECURITY_STRENGTH;
  constexpr size_t kNonce = KeyGenerator::SECURITY_STRENGTH / 2;
  CryptoPP::SecByteBlock input(kEntropy + kNonce);
  CryptoSource().GenerateBlock(input, input.size());
  return std::make_unique<KeyGenerator>(input.data(), kEntropy, input.data() + kEntropy, kNonce,
                                        seed.GetRawPtr(), static_cast<size_t>(seed.GetLength()));
}

}  // namespace pubkey_imp

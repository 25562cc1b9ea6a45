#include "pdf/document/cpdf_objectcipher.h"

#include <string.h>

#include <algorithm>

#include "base/ckl_binarybuf.h"
#include "base/kl_random.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/kl_rc4.h"

namespace objectcipher_detail {

constexpr KL_UINT32 kBlock = 16;
constexpr KL_UINT32 kMaxBufferSize = 0x7fffffff;

// An AES decryption in progress: the first block of the data is the
// initialisation vector; afterwards one full block is always held back
// until more data comes or the end is reached, because the last block
// carries the padding.
struct AESDecryptState {
  PDF_AESContext aes;
  KL_BYTE block[kBlock];
  KL_BOOL first;    // the next full block is the vector
  KL_UINT32 count;  // bytes held in block
};

template <typename State>
State* NewState() {
  return static_cast<State*>(KL_Alloc(sizeof(State)));
}

template <typename State>
void FreeState(State* state) {
  PDF_WipeSecret(state, sizeof(State));
  KL_Free(state);
}

// Appends size bytes without content and returns where they start; null
// when room cannot be made.
KL_BYTE* AppendRoom(CKL_BinaryBuf& out, KL_UINT32 size) {
  KL_UINT32 old_size = static_cast<KL_UINT32>(out.GetSize());
  if (size > kMaxBufferSize - old_size) return nullptr;
  if (out.AppendBlock(nullptr, static_cast<int>(size)) == 0) return nullptr;
  return out.GetBuffer() + old_size;
}

bool DecryptAESChunk(AESDecryptState* state, const KL_BYTE* data, KL_UINT32 size,
                     CKL_BinaryBuf& out) {
  // Complete the vector, or a block begun by the previous call.
  if (state->first || (state->count > 0 && state->count < kBlock)) {
    KL_UINT32 take = std::min(kBlock - state->count, size);
    if (take > 0) memcpy(state->block + state->count, data, take);
    state->count += take;
    data += take;
    size -= take;
  }
  if (state->count == kBlock) {
    if (state->first) {
      PDF_AESSetIV(&state->aes, state->block);
      state->first = 0;
    } else {
      if (size == 0) return true;  // may be the last block
      KL_BYTE* plain = AppendRoom(out, kBlock);
      if (!plain) return false;
      PDF_AESDecryptCBC(&state->aes, plain, state->block, kBlock);
    }
    state->count = 0;
  }
  if (state->count > 0 || size == 0) return true;

  // Whole blocks straight into the output, keeping the last full one back.
  KL_UINT32 whole = size / kBlock * kBlock;
  KL_UINT32 rest = size - whole;
  if (rest == 0) {
    whole -= kBlock;
    rest = kBlock;
  }
  if (whole > 0) {
    KL_BYTE* plain = AppendRoom(out, whole);
    if (!plain) return false;
    PDF_AESDecryptCBC(&state->aes, plain, data, static_cast<KL_INT32>(whole));
  }
  memcpy(state->block, data + whole, rest);
  state->count = rest;
  return true;
}

bool EndAESDecrypt(AESDecryptState* state, CKL_BinaryBuf& out) {
  if (state->first || state->count != kBlock) return true;
  PDF_AESDecryptCBC(&state->aes, state->block, state->block, kBlock);
  KL_UINT32 pad = state->block[kBlock - 1];
  if (pad > kBlock) return true;
  KL_UINT32 keep = pad == 0 ? kBlock : kBlock - pad;
  return keep == 0 || out.AppendBlock(state->block, static_cast<int>(keep)) != 0;
}

}  // namespace objectcipher_detail

bool CPDF_ObjectCipher::DecryptData(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                                    KL_UINT32 size, CKL_BinaryBuf& out) {
  KL_UINT32 reserve = PlainSizeBound(size);
  if (reserve > objectcipher_detail::kMaxBufferSize - static_cast<KL_UINT32>(out.GetSize()) ||
      !out.ExpandBuf(static_cast<int>(reserve))) {
    return false;
  }
  void* context = BeginDecrypt(objnum, generation);
  bool ok = DecryptChunk(context, data, size, out);
  return EndDecrypt(context, out) && ok;
}

bool CPDF_ObjectCipher::DecryptString(KL_UINT32 objnum, KL_UINT32 generation,
                                      CKL_ByteString& text) {
  CKL_BinaryBuf plain;
  if (!DecryptData(objnum, generation,
                   reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(text)),
                   static_cast<KL_UINT32>(text.GetLength()), plain)) {
    return false;
  }
  CKL_ByteString result(plain.GetBuffer(), plain.GetSize());
  if (plain.GetSize() > 0 && result.IsEmpty()) return false;
  text = std::move(result);
  return true;
}

CPDF_StandardObjectCipher::~CPDF_StandardObjectCipher() {
  PDF_WipeSecret(file_key_, sizeof(file_key_));
  PDF_WipeSecret(&aes_, sizeof(aes_));
}

bool CPDF_StandardObjectCipher::Setup(CPDF_Dictionary* /*encrypt_dict*/,
                                      CPDF_SecurityHandler* handler) {
  if (!handler) return false;
  KL_INT32 cipher = PDF_CIPHER_NONE;
  const KL_BYTE* key = nullptr;
  KL_INT32 key_length = 0;
  if (!handler->CipherParams(cipher, key, key_length)) return false;
  return SetupWithKey(cipher, key, key_length);
}

bool CPDF_StandardObjectCipher::SetupWithKey(KL_INT32 cipher, const KL_BYTE* key,
                                             KL_INT32 key_length) {
  if (key_length < 0 || key_length > PDF_MAX_FILE_KEY) return false;
  if (cipher != PDF_CIPHER_NONE && key_length > 0 && !key) return false;
  cipher_ = cipher;
  key_length_ = key_length;
  PDF_WipeSecret(file_key_, sizeof(file_key_));
  if (cipher != PDF_CIPHER_NONE && key_length > 0) memcpy(file_key_, key, key_length);
  return true;
}

KL_INT32 CPDF_StandardObjectCipher::ObjectKey(KL_UINT32 objnum, KL_UINT32 generation,
                                              KL_BYTE* key) const {
  if (cipher_ == PDF_CIPHER_AES && key_length_ == PDF_MAX_FILE_KEY) {
    memcpy(key, file_key_, PDF_MAX_FILE_KEY);
    return PDF_MAX_FILE_KEY;
  }
  const KL_BYTE suffix[9] = {static_cast<KL_BYTE>(objnum),
                             static_cast<KL_BYTE>(objnum >> 8),
                             static_cast<KL_BYTE>(objnum >> 16),
                             static_cast<KL_BYTE>(generation),
                             static_cast<KL_BYTE>(generation >> 8),
                             's',
                             'A',
                             'l',
                             'T'};
  PDF_MD5Context md5;
  PDF_MD5Start(&md5);
  PDF_MD5Update(&md5, file_key_, key_length_);
  PDF_MD5Update(&md5, suffix, cipher_ == PDF_CIPHER_AES ? 9 : 5);
  PDF_MD5Finish(&md5, key);
  PDF_WipeSecret(&md5, sizeof(md5));
  return cipher_ == PDF_CIPHER_AES ? 16 : std::min(key_length_ + 5, 16);
}

KL_UINT32 CPDF_StandardObjectCipher::PlainSizeBound(KL_UINT32 size) const {
  if (cipher_ != PDF_CIPHER_AES) return size;
  return size > objectcipher_detail::kBlock ? size - objectcipher_detail::kBlock : 0;
}

void* CPDF_StandardObjectCipher::BeginDecrypt(KL_UINT32 objnum, KL_UINT32 generation) {
  using objectcipher_detail::AESDecryptState;
  KL_BYTE key[PDF_MAX_FILE_KEY];
  void* context = nullptr;
  if (cipher_ == PDF_CIPHER_AES) {
    AESDecryptState* state = objectcipher_detail::NewState<AESDecryptState>();
    if (state) {
      KL_INT32 length = ObjectKey(objnum, generation, key);
      PDF_AESSetKey(&state->aes, 16, key, length);
      state->first = 1;
      state->count = 0;
    }
    context = state;
  } else if (cipher_ == PDF_CIPHER_RC4) {
    PDF_RC4Context* state = objectcipher_detail::NewState<PDF_RC4Context>();
    if (state) PDF_RC4Init(state, key, ObjectKey(objnum, generation, key));
    context = state;
  }
  PDF_WipeSecret(key, sizeof(key));
  return context;
}

bool CPDF_StandardObjectCipher::DecryptChunk(void* context, const KL_BYTE* data, KL_UINT32 size,
                                             CKL_BinaryBuf& out) {
  if (size > objectcipher_detail::kMaxBufferSize) return false;
  if (cipher_ == PDF_CIPHER_AES) {
    if (!context) return false;
    return objectcipher_detail::DecryptAESChunk(
        static_cast<objectcipher_detail::AESDecryptState*>(context), data, size, out);
  }
  if (cipher_ == PDF_CIPHER_RC4 && !context) return false;
  if (size == 0) return true;
  KL_BYTE* plain = objectcipher_detail::AppendRoom(out, size);
  if (!plain) return false;
  memcpy(plain, data, size);
  if (cipher_ == PDF_CIPHER_RC4)
    PDF_RC4Process(static_cast<PDF_RC4Context*>(context), plain, static_cast<KL_INT32>(size));
  return true;
}

bool CPDF_StandardObjectCipher::EndDecrypt(void* context, CKL_BinaryBuf& out) {
  using objectcipher_detail::AESDecryptState;
  if (cipher_ == PDF_CIPHER_AES) {
    if (!context) return false;
    auto* state = static_cast<AESDecryptState*>(context);
    bool ok = objectcipher_detail::EndAESDecrypt(state, out);
    objectcipher_detail::FreeState(state);
    return ok;
  }
  if (cipher_ == PDF_CIPHER_RC4) {
    if (!context) return false;
    objectcipher_detail::FreeState(static_cast<PDF_RC4Context*>(context));
  }
  return true;
}

KL_UINT32 CPDF_StandardObjectCipher::CipherSizeBound(KL_UINT32 /*objnum*/, KL_UINT32 /*generation*/,
                                                     const KL_BYTE* /*data*/,
                                                     KL_UINT32 size) const {
  if (cipher_ != PDF_CIPHER_AES) return size;
  return size > 0xFFFFFFFFu - 2 * objectcipher_detail::kBlock
             ? 0
             : size + 2 * objectcipher_detail::kBlock;
}

bool CPDF_StandardObjectCipher::Encrypt(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                                        KL_UINT32 size, KL_BYTE* out, KL_UINT32& out_size) {
  using objectcipher_detail::kBlock;
  if (cipher_ != PDF_CIPHER_RC4 && cipher_ != PDF_CIPHER_AES) return true;
  if (size > objectcipher_detail::kMaxBufferSize - 2 * kBlock) return false;
  KL_UINT32 whole = size / kBlock * kBlock;
  KL_UINT32 needed = cipher_ == PDF_CIPHER_AES ? whole + 2 * kBlock : size;
  if (out_size < needed || (needed > 0 && !out) || (size > 0 && !data)) return false;

  KL_UINT32 iv[4];
  if (cipher_ == PDF_CIPHER_AES && !KL_Random_GenerateCrypto(iv, 4)) return false;
  KL_BYTE key[PDF_MAX_FILE_KEY];
  KL_INT32 key_length = ObjectKey(objnum, generation, key);
  if (cipher_ == PDF_CIPHER_RC4) {
    if (size > 0 && out != data) memmove(out, data, size);
    PDF_RC4Crypt(out, static_cast<KL_INT32>(size), key, key_length);
  } else {
    // The vector goes in front, so the data moves up one block first (out
    // may be data itself), then is encrypted in place.
    if (size > 0) memmove(out + kBlock, data, size);
    memcpy(out, iv, kBlock);
    PDF_AESSetKey(&aes_, 16, key, key_length);
    PDF_AESSetIV(&aes_, iv);
    KL_BYTE* last = out + kBlock + whole;
    PDF_AESEncryptCBC(&aes_, out + kBlock, out + kBlock, static_cast<KL_INT32>(whole));
    KL_UINT32 rest = size - whole;
    memset(last + rest, static_cast<int>(kBlock - rest), kBlock - rest);
    PDF_AESEncryptCBC(&aes_, last, last, kBlock);
  }
  PDF_WipeSecret(key, sizeof(key));
  out_size = needed;
  return true;
}

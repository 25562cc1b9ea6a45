// CPDF_ObjectCipher: per-object encryption and decryption of strings and
// streams with a key derived from the file key and the number and
// generation of the object that holds them (ISO 32000-1, 7.6.2), and
// CPDF_StandardObjectCipher, its implementation for RC4 and for AES-128 and
// AES-256 in CBC mode (16-byte initialisation vector in front of the data,
// PKCS#5 padding).
#ifndef PDF_DOCUMENT_CPDF_OBJECTCIPHER_H_
#define PDF_DOCUMENT_CPDF_OBJECTCIPHER_H_

#include "base/ckl_bytestring.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/fwd.h"
#include "pdf/document/kl_aes.h"

// Decryption is progressive: BeginDecrypt opens a context for one object,
// DecryptChunk takes the data in pieces of any size, EndDecrypt appends the
// last bytes and frees the context. EndDecrypt must be called exactly once
// per context, also after empty input; contexts of different objects are
// independent. Damaged data gives wrong bytes, never an error: a false
// result always means memory ran out.
//
// A cipher is set up once and owned by the parser (reading) or the writer
// (writing); deleted through the virtual destructor. After setup it is
// read-only, except that Encrypt re-keys an internal context: Encrypt must
// not run on two threads at once for the same cipher.
class CPDF_ObjectCipher : public CKL_Object {
 public:
  virtual ~CPDF_ObjectCipher() = default;

  // Takes cipher and key from the handler. Borrowed: the handler is only
  // read during the call; the dictionary is not read by the standard
  // cipher. False refuses the file.
  [[nodiscard]] virtual bool Setup(CPDF_Dictionary* encrypt_dict,
                                   CPDF_SecurityHandler* handler) = 0;
  // At most the number of plain bytes that size encrypted bytes give.
  virtual KL_UINT32 PlainSizeBound(KL_UINT32 size) const = 0;
  // Returns an opaque context owned by the cipher until EndDecrypt; null
  // when nothing is decrypted (DecryptChunk then copies) or when memory runs
  // out (DecryptChunk then fails).
  virtual void* BeginDecrypt(KL_UINT32 objnum, KL_UINT32 generation) = 0;
  // Appends to out the plain bytes of data that are ready. False when
  // memory runs out.
  [[nodiscard]] virtual bool DecryptChunk(void* context, const KL_BYTE* data, KL_UINT32 size,
                                          CKL_BinaryBuf& out) = 0;
  // Appends the last plain bytes and frees the context. False when memory
  // runs out (the context is freed all the same).
  [[nodiscard]] virtual bool EndDecrypt(void* context, CKL_BinaryBuf& out) = 0;
  // The output size Encrypt needs for size plain bytes; 0 when it would not
  // fit in 32 bits.
  virtual KL_UINT32 CipherSizeBound(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                                    KL_UINT32 size) const = 0;
  // Encrypts size bytes of data into out, whose size the caller passes in
  // out_size (at least CipherSizeBound); out_size receives the encrypted
  // length. data and out may be the same buffer. False when out_size is too
  // small or no random vector can be drawn.
  [[nodiscard]] virtual bool Encrypt(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                                     KL_UINT32 size, KL_BYTE* out, KL_UINT32& out_size) = 0;

  // Decrypts size bytes of data of the object in one pass, appending the
  // plain bytes to out (reserved with PlainSizeBound first). False when
  // memory runs out.
  [[nodiscard]] bool DecryptData(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                                 KL_UINT32 size, CKL_BinaryBuf& out);
  // Replaces the string's bytes by their decryption with the key of the
  // object. False when memory runs out (the string is then unchanged).
  bool DecryptString(KL_UINT32 objnum, KL_UINT32 generation, CKL_ByteString& text);
};

class CPDF_StandardObjectCipher final : public CPDF_ObjectCipher {
 public:
  CPDF_StandardObjectCipher() = default;
  // Wipes the key material.
  ~CPDF_StandardObjectCipher() override;
  CPDF_StandardObjectCipher(const CPDF_StandardObjectCipher&) = delete;
  CPDF_StandardObjectCipher& operator=(const CPDF_StandardObjectCipher&) = delete;

  // Asks the handler's CipherParams; false when that fails or the key
  // length lies outside 0 to PDF_MAX_FILE_KEY.
  [[nodiscard]] bool Setup(CPDF_Dictionary* encrypt_dict, CPDF_SecurityHandler* handler) override;
  // Sets cipher and key directly (for keys of the caller's own). False,
  // with nothing set, when key_length lies outside 0 to PDF_MAX_FILE_KEY
  // (or key is null with a positive length).
  [[nodiscard]] bool SetupWithKey(KL_INT32 cipher, const KL_BYTE* key, KL_INT32 key_length);

  // AES: size - 16 (the vector), else size.
  KL_UINT32 PlainSizeBound(KL_UINT32 size) const override;
  void* BeginDecrypt(KL_UINT32 objnum, KL_UINT32 generation) override;
  [[nodiscard]] bool DecryptChunk(void* context, const KL_BYTE* data, KL_UINT32 size,
                                  CKL_BinaryBuf& out) override;
  // AES: the last block loses the padding its last byte p counts (p above
  // 16 drops the block, 0 keeps it whole); a partial block is dropped.
  [[nodiscard]] bool EndDecrypt(void* context, CKL_BinaryBuf& out) override;
  // AES: size + 32 (vector and padding), else size.
  KL_UINT32 CipherSizeBound(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                            KL_UINT32 size) const override;
  // No cipher: out is left untouched and true returned. RC4: size bytes.
  // AES: a vector from the cryptographic random source, the whole blocks,
  // then a last block padded with bytes of value 16 - (size mod 16):
  // (size / 16 + 2) x 16 bytes.
  [[nodiscard]] bool Encrypt(KL_UINT32 objnum, KL_UINT32 generation, const KL_BYTE* data,
                             KL_UINT32 size, KL_BYTE* out, KL_UINT32& out_size) override;

  KL_INT32 GetCipher() const { return cipher_; }
  KL_INT32 GetKeyLength() const { return key_length_; }

 private:
  // The key of an object: the file key itself for AES-256, else the MD5
  // digest of the file key, the object number and generation (and "sAlT"
  // for AES), of which the first min(key length + 5, 16) bytes are used
  // (all 16 for AES). Writes 32 bytes at key; returns the length to use.
  KL_INT32 ObjectKey(KL_UINT32 objnum, KL_UINT32 generation, KL_BYTE* key) const;

  KL_BYTE file_key_[PDF_MAX_FILE_KEY] = {};
  KL_INT32 key_length_ = 0;
  KL_INT32 cipher_ = PDF_CIPHER_NONE;
  // Keyed by every Encrypt with AES.
  PDF_AESContext aes_ = {};
};

#endif  // PDF_DOCUMENT_CPDF_OBJECTCIPHER_H_

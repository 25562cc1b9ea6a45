// The password entries of the standard security handler for writing:
// O and U of revisions 2 to 4 (ISO 32000-1, 7.6.3.4, algorithms 3 to 5),
// and O, U, OE, UE and Perms of revisions 5 and 6 (ISO 32000-2, 7.6.4.4).
#include "pdf/document/cpdf_standardsecurityhandler.h"

#include <string.h>

#include <algorithm>

#include "base/kl_random.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/kl_aes.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"

namespace stdsecurity_write_detail {

// Both salts of revisions 5 and 6 are drawn from the file key and this word,
// so a re-saved file keeps them. Not a secret; it only has to stay the same.
constexpr char kSaltWord[5] = {'K', 'S', 'a', 'l', 't'};

// Wipes a local secret on every path out of its scope.
class WipeOnExit {
 public:
  WipeOnExit(void* data, size_t size) : data_(data), size_(size) {}
  ~WipeOnExit() { PDF_WipeSecret(data_, size_); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  void* data_;
  size_t size_;
};

const KL_BYTE* BytesOf(const CKL_ByteStringView& view) {
  return reinterpret_cast<const KL_BYTE*>(view.GetPtr());
}

void PadPasswordForWrite(const CKL_ByteStringView& password, KL_BYTE padded[32]) {
  size_t length = std::min<size_t>(password.GetLength(), 32);
  if (length) memcpy(padded, BytesOf(password), length);
  memcpy(padded + length, kPDF_PasswordPadding, 32 - length);
}

// RC4 with the key, then with the key XORed with 1 to 19 (revisions 3, 4).
void RC4TwentyRounds(KL_BYTE* data, KL_INT32 size, const KL_BYTE* key, KL_INT32 key_length) {
  KL_BYTE round_key[16];
  WipeOnExit wipe(round_key, sizeof(round_key));
  for (int i = 0; i < 20; ++i) {
    for (KL_INT32 k = 0; k < key_length; ++k) round_key[k] = key[k] ^ static_cast<KL_BYTE>(i);
    PDF_RC4Crypt(data, size, round_key, key_length);
  }
}

bool RandomBytes(KL_BYTE* out, size_t size) {
  KL_UINT32 words[8];
  if (size > sizeof(words)) return false;
  if (!KL_Random_GenerateCrypto(words, static_cast<KL_INT32>((size + 3) / 4))) return false;
  memcpy(out, words, size);
  PDF_WipeSecret(words, sizeof(words));
  return true;
}

void AES256EncryptZeroIV(const KL_BYTE key[32], const KL_BYTE* in, KL_BYTE* out, KL_INT32 size) {
  static const KL_BYTE kZeroIV[16] = {};
  PDF_AESContext aes;
  WipeOnExit wipe(&aes, sizeof(aes));
  PDF_AESSetKey(&aes, 16, key, 32);
  PDF_AESSetIV(&aes, kZeroIV);
  PDF_AESEncryptCBC(&aes, out, in, size);
}

// The password hash of revision 5 (SHA-256) or 6 (algorithm 2.B).
bool PasswordHash(KL_INT32 revision, const CKL_ByteStringView& password, const KL_BYTE salt[8],
                  const KL_BYTE* user_data, KL_BYTE hash[32]) {
  if (revision >= 6) return PDF_ComputeHashR6(password, salt, user_data, hash);
  PDF_SHA256Context sha;
  WipeOnExit wipe(&sha, sizeof(sha));
  PDF_SHA256Start(&sha);
  PDF_SHA256Update(&sha, password.GetPtr(), password.GetLength());
  PDF_SHA256Update(&sha, salt, 8);
  if (user_data) PDF_SHA256Update(&sha, user_data, 48);
  PDF_SHA256Finish(&sha, hash);
  return true;
}

// Writes O and OE (owner) or U and UE (user) for one password. The owner
// entry hashes the U already in the dictionary. False, with nothing
// written, when that U is shorter than 48 bytes or memory runs out.
bool PutAES256Entries(CPDF_Dictionary* dict, KL_INT32 revision, const KL_BYTE file_key[32],
                      const CKL_ByteStringView& password, bool owner) {
  KL_BYTE salts[20];
  PDF_SHA1Context sha;
  PDF_SHA1Start(&sha);
  PDF_SHA1Update(&sha, file_key, 32);
  PDF_SHA1Update(&sha, kSaltWord, sizeof(kSaltWord));
  PDF_SHA1Finish(&sha, salts);
  PDF_WipeSecret(&sha, sizeof(sha));
  const KL_BYTE* validation_salt = salts;
  const KL_BYTE* key_salt = salts + 8;

  CKL_ByteString user_entry;
  const KL_BYTE* user_data = nullptr;
  if (owner) {
    user_entry = dict->GetString("U");
    if (user_entry.GetLength() < 48) return false;
    user_data = reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(user_entry));
  }

  KL_BYTE entry[48];
  KL_BYTE intermediate_key[32];
  KL_BYTE encrypted_key[32];
  WipeOnExit wipe_key(intermediate_key, sizeof(intermediate_key));
  if (!PasswordHash(revision, password, validation_salt, user_data, entry)) return false;
  memcpy(entry + 32, validation_salt, 8);
  memcpy(entry + 40, key_salt, 8);
  if (!PasswordHash(revision, password, key_salt, user_data, intermediate_key)) return false;
  AES256EncryptZeroIV(intermediate_key, file_key, encrypted_key, 32);

  dict->PutString(owner ? "O" : "U", CKL_ByteString(entry, 48));
  dict->PutString(owner ? "OE" : "UE", CKL_ByteString(encrypted_key, 32));
  return true;
}

void PutPermsEntry(CPDF_Dictionary* dict, const KL_BYTE file_key[32], KL_INT32 permissions,
                   bool encrypt_metadata) {
  KL_BYTE block[16];
  KL_UINT32 p = static_cast<KL_UINT32>(permissions);
  for (int i = 0; i < 4; ++i) block[i] = static_cast<KL_BYTE>(p >> (8 * i));
  memset(block + 4, 0xFF, 4);
  block[8] = encrypt_metadata ? 'T' : 'F';
  block[9] = 'a';
  block[10] = 'd';
  block[11] = 'b';
  // The last four bytes mean nothing and only hide the others; when the
  // random source fails they stay zero, which weakens nothing.
  if (!RandomBytes(block + 12, 4)) memset(block + 12, 0, 4);
  KL_BYTE encrypted[16];
  AES256EncryptZeroIV(file_key, block, encrypted, 16);
  dict->PutString("Perms", CKL_ByteString(encrypted, 16));
}

}  // namespace stdsecurity_write_detail

bool CPDF_StandardSecurityHandler::OnCreate(CPDF_Dictionary* encrypt_dict,
                                            const CPDF_Array* file_id,
                                            const CKL_ByteStringView& user_password,
                                            const CKL_ByteStringView& owner_password) {
  using namespace stdsecurity_write_detail;
  if (!LoadDict(encrypt_dict)) return false;
  file_id_ = file_id;
  const CKL_ByteStringView& owner = owner_password.IsEmpty() ? user_password : owner_password;

  if (revision_ >= 5) {
    KL_BYTE key[32];
    WipeOnExit wipe(key, sizeof(key));
    // Never a predictable key: without the cryptographic source there is
    // no file.
    if (!RandomBytes(key, sizeof(key))) return false;
    CKL_ByteString old_user = encrypt_dict->GetString("U");
    if (!PutAES256Entries(encrypt_dict, revision_, key, user_password, false)) return false;
    if (!PutAES256Entries(encrypt_dict, revision_, key, owner, true)) {
      encrypt_dict->PutString("U", old_user);
      encrypt_dict->Remove("UE");
      return false;
    }
    PutPermsEntry(encrypt_dict, key, permissions_, EncryptsMetadata());
    memcpy(file_key_, key, sizeof(key));
    return true;
  }

  // Revisions 2 to 4; LoadDict keeps their key length within 16 bytes.
  KL_INT32 n = key_length_;
  KL_BYTE digest[16];
  KL_BYTE padded[32];
  WipeOnExit wipe_digest(digest, sizeof(digest));
  WipeOnExit wipe_padded(padded, sizeof(padded));
  PadPasswordForWrite(owner, padded);
  PDF_MD5Digest(padded, 32, digest);
  if (revision_ >= 3) {
    // Each round hashes the key-length prefix, as other readers expect of
    // keys shorter than 16 bytes.
    for (int i = 0; i < 50; ++i) PDF_MD5Digest(digest, n, digest);
  }
  KL_BYTE owner_entry[32];
  PadPasswordForWrite(user_password, owner_entry);
  if (revision_ >= 3)
    RC4TwentyRounds(owner_entry, 32, digest, n);
  else
    PDF_RC4Crypt(owner_entry, 32, digest, n);
  encrypt_dict->PutString("O", CKL_ByteString(owner_entry, 32));

  if (!PDF_ComputeStandardFileKey(encrypt_dict, user_password, file_key_, n, false, file_id))
    return false;

  KL_BYTE user_entry[32];
  if (revision_ >= 3) {
    PDF_MD5Context md5;
    PDF_MD5Start(&md5);
    PDF_MD5Update(&md5, kPDF_PasswordPadding, 32);
    if (file_id) {
      CKL_ByteString identifier = file_id->GetString(0);
      PDF_MD5Update(&md5, static_cast<const char*>(identifier), identifier.GetLength());
    }
    PDF_MD5Finish(&md5, user_entry);
    RC4TwentyRounds(user_entry, 16, file_key_, n);
    PDF_MD5Digest(user_entry, 16, user_entry + 16);
  } else {
    memcpy(user_entry, kPDF_PasswordPadding, 32);
    PDF_RC4Crypt(user_entry, 32, file_key_, n);
  }
  encrypt_dict->PutString("U", CKL_ByteString(user_entry, 32));
  return true;
}

void CPDF_StandardSecurityHandler::SetPermissionEntries(CPDF_Dictionary* encrypt_dict,
                                                        KL_INT32 permissions,
                                                        bool encrypt_metadata) const {
  if (!encrypt_dict) return;
  encrypt_dict->PutInteger("P", permissions);
  encrypt_dict->PutBoolean("EncryptMetadata", encrypt_metadata);
  if (revision_ >= 5)
    stdsecurity_write_detail::PutPermsEntry(encrypt_dict, file_key_, permissions, encrypt_metadata);
}

bool CPDF_StandardSecurityHandler::SetPasswordEntries(
    CPDF_Dictionary* encrypt_dict, const CKL_ByteStringView* user_password,
    const CKL_ByteStringView& owner_password) const {
  using namespace stdsecurity_write_detail;
  if (!encrypt_dict || revision_ < 5) return false;
  if (!user_password) {
    if (encrypt_dict->GetString("U").GetLength() < 48) return false;
    return PutAES256Entries(encrypt_dict, revision_, file_key_, owner_password, true);
  }
  const CKL_ByteStringView& owner = owner_password.IsEmpty() ? *user_password : owner_password;
  CKL_ByteString old_user = encrypt_dict->GetString("U");
  CKL_ByteString old_user_key = encrypt_dict->GetString("UE");
  if (!PutAES256Entries(encrypt_dict, revision_, file_key_, *user_password, false)) return false;
  if (!PutAES256Entries(encrypt_dict, revision_, file_key_, owner, true)) {
    encrypt_dict->PutString("U", old_user);
    encrypt_dict->PutString("UE", old_user_key);
    return false;
  }
  return true;
}

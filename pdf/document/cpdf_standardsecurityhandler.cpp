#include "pdf/document/cpdf_standardsecurityhandler.h"

#include <string.h>

#include <algorithm>
#include <memory>

#include "base/kl_memory.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/kl_aes.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/kl_sha2.h"
#include "pdf/document/pdf_textstring.h"

const KL_BYTE kPDF_PasswordPadding[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

namespace stdsecurity_detail {

// Wipes a local secret when it goes out of scope, on every path.
template <typename T>
class ScopedWipe {
 public:
  explicit ScopedWipe(T& secret) : secret_(secret) {}
  ~ScopedWipe() { PDF_WipeSecret(&secret_, sizeof(T)); }
  ScopedWipe(const ScopedWipe&) = delete;
  ScopedWipe& operator=(const ScopedWipe&) = delete;

 private:
  T& secret_;
};

const KL_BYTE* Bytes(const CKL_ByteStringView& view) {
  return reinterpret_cast<const KL_BYTE*>(view.GetPtr());
}
const KL_BYTE* Bytes(const CKL_ByteString& text) {
  return reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(text));
}

// The password cut to 32 bytes and filled up with the padding.
void PadPassword(const CKL_ByteStringView& password, KL_BYTE padded[32]) {
  size_t length = std::min<size_t>(password.GetLength(), 32);
  if (length) memcpy(padded, Bytes(password), length);
  memcpy(padded + length, kPDF_PasswordPadding, 32 - length);
}

// The first string of the trailer's ID array; whether there is an array.
bool FileIdentifier(const CPDF_Array* file_id, CKL_ByteString& identifier) {
  if (!file_id) return false;
  identifier = file_id->GetString(0);
  return true;
}

// The RC4 passes of revisions 3 and 4 over data: the key XORed with each
// step value in turn.
void RC4Rounds(KL_BYTE* data, KL_INT32 size, const KL_BYTE* key, KL_INT32 key_length, int from,
               int to) {
  KL_BYTE round_key[16];
  int step = from <= to ? 1 : -1;
  for (int i = from;; i += step) {
    for (KL_INT32 k = 0; k < key_length; ++k) round_key[k] = key[k] ^ static_cast<KL_BYTE>(i);
    PDF_RC4Crypt(data, size, round_key, key_length);
    if (i == to) break;
  }
  PDF_WipeSecret(round_key, sizeof(round_key));
}

// MD5 of the padded password, hashed 50 more times from revision 3 on: the
// RC4 key of the owner entry. Each round hashes the first round_bytes of the
// previous digest: the key length for files written by other producers (which
// agree on this for keys shorter than 16 bytes), 16 for the files earlier
// versions of this program wrote.
void OwnerKeyDigest(const CKL_ByteStringView& owner_password, KL_INT32 revision,
                    KL_INT32 round_bytes, KL_BYTE digest[16]) {
  KL_BYTE padded[32];
  PadPassword(owner_password, padded);
  PDF_MD5Digest(padded, 32, digest);
  if (revision >= 3) {
    for (int i = 0; i < 50; ++i) PDF_MD5Digest(digest, round_bytes, digest);
  }
  PDF_WipeSecret(padded, sizeof(padded));
}

void SHA256Of(const CKL_ByteStringView& password, const KL_BYTE* salt, const KL_BYTE* user_data,
              KL_BYTE hash[32]) {
  PDF_SHA256Context sha;
  PDF_SHA256Start(&sha);
  PDF_SHA256Update(&sha, password.GetPtr(), password.GetLength());
  PDF_SHA256Update(&sha, salt, 8);
  if (user_data) PDF_SHA256Update(&sha, user_data, 48);
  PDF_SHA256Finish(&sha, hash);
  PDF_WipeSecret(&sha, sizeof(sha));
}

// One AES-256 decryption without chaining (zero vector) of size bytes.
void AES256DecryptZeroIV(const KL_BYTE* key, const KL_BYTE* in, KL_BYTE* out, KL_INT32 size) {
  static const KL_BYTE kZeroIV[16] = {};
  PDF_AESContext aes;
  PDF_AESSetKey(&aes, 16, key, 32);
  PDF_AESSetIV(&aes, kZeroIV);
  PDF_AESDecryptCBC(&aes, out, in, size);
  PDF_WipeSecret(&aes, sizeof(aes));
}

// The PDFDocEncoding bytes of a UTF-8 password that has characters beyond
// ASCII; empty when it has none, is no UTF-8, or has a character
// PDFDocEncoding lacks. Callers wipe the result.
CKL_ByteString DocEncodingForm(const CKL_ByteStringView& password) {
  const KL_BYTE* bytes = Bytes(password);
  if (std::none_of(bytes, bytes + password.GetLength(), [](KL_BYTE b) { return b >= 0x80; }))
    return CKL_ByteString();
  CKL_WideString wide = CKL_WideString::FromUTF8(password.GetPtr(), password.GetLength());
  CKL_ByteString again = wide.UTF8Encode();
  const bool utf8 = CKL_ByteStringView(again) == password;
  PDF_WipeString(again);
  CKL_ByteString form;
  if (utf8) PDF_WideToTextString(form, wide, wide.GetLength(), false);
  if (wide.GetLength() > 0) PDF_WipeSecret(wide.GetBuffer(0), sizeof(char16_t) * wide.GetLength());
  if (form.GetLength() >= 2 && static_cast<KL_BYTE>(form[0]) == 0xFE &&
      static_cast<KL_BYTE>(form[1]) == 0xFF)
    PDF_WipeString(form);
  return form;
}

}  // namespace stdsecurity_detail

bool PDF_ComputeStandardFileKey(const CPDF_Dictionary* encrypt_dict,
                                const CKL_ByteStringView& password, KL_BYTE* key,
                                KL_INT32 key_length, bool ignore_metadata,
                                const CPDF_Array* file_id) {
  using namespace stdsecurity_detail;
  if (!encrypt_dict || key_length < 0 || key_length > 16) return false;
  KL_BYTE padded[32];
  KL_BYTE digest[16];
  PDF_MD5Context md5;
  ScopedWipe wipe_padded(padded);
  ScopedWipe wipe_digest(digest);
  ScopedWipe wipe_md5(md5);

  PadPassword(password, padded);
  PDF_MD5Start(&md5);
  PDF_MD5Update(&md5, padded, 32);
  CKL_ByteString owner_entry = encrypt_dict->GetString("O");
  PDF_MD5Update(&md5, Bytes(owner_entry), owner_entry.GetLength());
  KL_UINT32 permissions = static_cast<KL_UINT32>(encrypt_dict->GetIntegerBits("P", 0));
  const KL_BYTE permission_bytes[4] = {
      static_cast<KL_BYTE>(permissions), static_cast<KL_BYTE>(permissions >> 8),
      static_cast<KL_BYTE>(permissions >> 16), static_cast<KL_BYTE>(permissions >> 24)};
  PDF_MD5Update(&md5, permission_bytes, 4);
  CKL_ByteString identifier;
  if (FileIdentifier(file_id, identifier))
    PDF_MD5Update(&md5, Bytes(identifier), identifier.GetLength());
  KL_INT32 revision = encrypt_dict->GetInteger("R");
  // Here a number 0 counts as false too, unlike EncryptsMetadata.
  bool metadata_in_clear =
      encrypt_dict->HasKey("EncryptMetadata") && encrypt_dict->GetInteger("EncryptMetadata") == 0;
  if (!ignore_metadata && revision >= 3 && metadata_in_clear) {
    static const KL_BYTE kNoMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    PDF_MD5Update(&md5, kNoMetadata, 4);
  }
  PDF_MD5Finish(&md5, digest);
  if (revision >= 3) {
    for (int i = 0; i < 50; ++i) PDF_MD5Digest(digest, key_length, digest);
  }
  if (key_length) memcpy(key, digest, key_length);
  return true;
}

bool PDF_ComputeHashR6(const CKL_ByteStringView& password, const KL_BYTE* salt,
                       const KL_BYTE* user_data, KL_BYTE* hash) {
  using namespace stdsecurity_detail;
  const size_t password_length = password.GetLength();
  const size_t user_length = user_data ? 48 : 0;
  // K is at most a SHA-512 digest; K1 is 64 repetitions of its sequence.
  const size_t max_sequence = password_length + 64 + user_length;
  if (max_sequence > KL_MAX_ALLOC_SIZE / 64) return false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> buffer(
      static_cast<KL_BYTE*>(KL_Alloc(max_sequence * 64)));
  if (!buffer) return false;
  KL_BYTE* k1 = buffer.get();

  KL_BYTE k[64];
  ScopedWipe wipe_k(k);
  SHA256Of(password, salt, user_data, k);
  size_t k_length = 32;
  PDF_AESContext aes;
  ScopedWipe wipe_aes(aes);
  size_t sequence = 0;
  for (int round = 0;;) {
    sequence = password_length + k_length + user_length;
    if (password_length) memcpy(k1, password.GetPtr(), password_length);
    memcpy(k1 + password_length, k, k_length);
    if (user_data) memcpy(k1 + password_length + k_length, user_data, 48);
    for (size_t filled = sequence; filled < sequence * 64; filled *= 2)
      memcpy(k1 + filled, k1, std::min(filled, sequence * 64 - filled));

    PDF_AESSetKey(&aes, 16, k, 16);
    PDF_AESSetIV(&aes, k + 16);
    PDF_AESEncryptCBC(&aes, k1, k1, static_cast<KL_INT32>(sequence * 64));
    // The first 16 bytes of E as a number modulo 3: 256 is 1 modulo 3, so
    // the sum of the bytes has the same remainder.
    unsigned sum = 0;
    for (int i = 0; i < 16; ++i) sum += k1[i];
    KL_INT32 e_length = static_cast<KL_INT32>(sequence * 64);
    switch (sum % 3) {
      case 0:
        PDF_SHA256Digest(k1, e_length, k);
        k_length = 32;
        break;
      case 1:
        PDF_SHA384Digest(k1, e_length, k);
        k_length = 48;
        break;
      default:
        PDF_SHA512Digest(k1, e_length, k);
        k_length = 64;
        break;
    }
    ++round;
    if (round >= 64 && round >= k1[e_length - 1] + 32) break;
  }
  memcpy(hash, k, 32);
  PDF_WipeSecret(k1, max_sequence * 64);
  return true;
}

CPDF_StandardSecurityHandler::~CPDF_StandardSecurityHandler() {
  PDF_WipeSecret(file_key_, sizeof(file_key_));
}

bool CPDF_StandardSecurityHandler::Setup(CPDF_Parser* parser, CPDF_Dictionary* encrypt_dict) {
  if (!parser) return SetupWithPassword(encrypt_dict, nullptr, CKL_ByteStringView());
  CKL_ByteString password = parser->Password();
  bool ok = SetupWithPassword(encrypt_dict, parser->GetFileID(), password);
  PDF_WipeString(password);
  parser_ = parser;
  return ok;
}

bool CPDF_StandardSecurityHandler::SetupWithPassword(CPDF_Dictionary* encrypt_dict,
                                                     const CPDF_Array* file_id,
                                                     const CKL_ByteStringView& password) {
  file_id_ = file_id;
  owner_access_ = 0;
  dictionary_unusable_ = false;
  if (!LoadDict(encrypt_dict)) {
    dictionary_unusable_ = true;
    return false;
  }
  if (cipher_ == PDF_CIPHER_NONE) return true;
  if (OpenWithPassword(password)) return true;
  dictionary_unusable_ = !EntriesUsable();
  return false;
}

bool CPDF_StandardSecurityHandler::EntriesUsable() const {
  if (key_length_ == 0) return false;
  const KL_INT32 user_length = encrypt_dict_->GetString("U").GetLength();
  if (revision_ <= 4) return user_length >= 16;
  if (user_length < 48 || encrypt_dict_->GetString("O").GetLength() < 48 ||
      encrypt_dict_->GetString("Perms").GetLength() < 16)
    return false;
  return encrypt_dict_->GetString("UE").GetLength() >= 32 ||
         encrypt_dict_->GetString("OE").GetLength() >= 32;
}

bool CPDF_StandardSecurityHandler::LoadDict(CPDF_Dictionary* encrypt_dict) {
  encrypt_dict_ = encrypt_dict;
  if (!encrypt_dict) return false;
  version_ = encrypt_dict->GetInteger("V");
  revision_ = encrypt_dict->GetInteger("R");
  permissions_ = encrypt_dict->GetIntegerBits("P", -1);
  if (!PDF_GetCryptFilterParams(encrypt_dict, cipher_, key_length_)) return false;
  // From revision 5 on the file key is the 32 bytes UE and OE wrap, whatever
  // Length says: a shorter key would open the file and decrypt every object
  // wrongly.
  if (revision_ > 4 && cipher_ == PDF_CIPHER_AES) key_length_ = PDF_MAX_FILE_KEY;
  // The keys of revisions 2 to 4 come from an MD5 digest: 16 bytes at most.
  return cipher_ == PDF_CIPHER_NONE || revision_ > 4 || key_length_ <= 16;
}

bool CPDF_StandardSecurityHandler::OpenWithPassword(const CKL_ByteStringView& password) {
  if (CheckPassword(password, true, file_key_)) {
    // An empty owner password grants owner rights only when it is the user
    // password as well.
    if (!password.IsEmpty() || CheckPassword(CKL_ByteStringView(), false, file_key_)) {
      owner_access_ = 1;
      return true;
    }
    return false;
  }
  return CheckPassword(password, false, file_key_);
}

bool CPDF_StandardSecurityHandler::CipherParams(KL_INT32& cipher, const KL_BYTE*& key,
                                                KL_INT32& key_length) const {
  cipher = cipher_;
  key = file_key_;
  key_length = key_length_;
  return true;
}

bool CPDF_StandardSecurityHandler::EncryptsMetadata() const {
  return !encrypt_dict_ || encrypt_dict_->GetBoolean("EncryptMetadata", 1) != 0;
}

CPDF_ObjectCipher* CPDF_StandardSecurityHandler::NewObjectCipher() {
  return new CPDF_StandardObjectCipher();
}

bool CPDF_StandardSecurityHandler::CheckPassword(const CKL_ByteStringView& password, bool owner,
                                                 KL_BYTE* key) {
  if (!encrypt_dict_) return false;
  if (revision_ > 4) return CheckPasswordAES256(password, owner, key);
  KL_BYTE scratch[PDF_MAX_FILE_KEY];
  stdsecurity_detail::ScopedWipe wipe(scratch);
  if (!key) key = scratch;
  auto check = [&](const CKL_ByteStringView& bytes) {
    if (owner) return CheckOwnerPassword(bytes, key);
    return CheckUserPassword(bytes, false, key) || CheckUserPassword(bytes, true, key);
  };
  if (check(password)) return true;
  // Typed passwords reach the core as the system's bytes, UTF-8 here, while
  // other programs hash the PDFDocEncoding bytes of the text for these
  // revisions: a non-ASCII password of their files is tried in that form.
  CKL_ByteString doc_form = stdsecurity_detail::DocEncodingForm(password);
  if (doc_form.IsEmpty()) return false;
  const bool opened = check(doc_form);
  PDF_WipeString(doc_form);
  return opened;
}

bool CPDF_StandardSecurityHandler::CheckUserPassword(const CKL_ByteStringView& password,
                                                     bool ignore_metadata, KL_BYTE* key) {
  using namespace stdsecurity_detail;
  if (!encrypt_dict_ || !key) return false;
  if (!PDF_ComputeStandardFileKey(encrypt_dict_, password, key, key_length_, ignore_metadata,
                                  file_id_)) {
    return false;
  }
  CKL_ByteString user_entry = encrypt_dict_->GetString("U");
  if (user_entry.GetLength() < 16) return false;
  KL_BYTE check[32];
  ScopedWipe wipe_check(check);
  if (revision_ <= 2) {
    memcpy(check, kPDF_PasswordPadding, 32);
    PDF_RC4Crypt(check, 32, key, key_length_);
    return memcmp(check, Bytes(user_entry), 16) == 0;
  }
  memcpy(check, Bytes(user_entry), 16);
  RC4Rounds(check, 16, key, key_length_, 19, 0);
  KL_BYTE expected[16];
  PDF_MD5Context md5;
  PDF_MD5Start(&md5);
  PDF_MD5Update(&md5, kPDF_PasswordPadding, 32);
  CKL_ByteString identifier;
  if (FileIdentifier(file_id_, identifier))
    PDF_MD5Update(&md5, Bytes(identifier), identifier.GetLength());
  PDF_MD5Finish(&md5, expected);
  return memcmp(check, expected, 16) == 0;
}

CKL_ByteString CPDF_StandardSecurityHandler::GetUserPasswordFromOwner(
    const CKL_ByteStringView& owner_password) const {
  return UserPasswordFromOwner(owner_password, key_length_);
}

CKL_ByteString CPDF_StandardSecurityHandler::UserPasswordFromOwner(
    const CKL_ByteStringView& owner_password, KL_INT32 round_bytes) const {
  using namespace stdsecurity_detail;
  if (!encrypt_dict_ || key_length_ > 16 || key_length_ <= 0) return CKL_ByteString();
  KL_BYTE digest[16];
  KL_BYTE user[32];
  ScopedWipe wipe_digest(digest);
  ScopedWipe wipe_user(user);
  OwnerKeyDigest(owner_password, revision_, round_bytes, digest);

  // An O shorter than the usual 32 bytes decrypts to as many bytes.
  CKL_ByteString owner_entry = encrypt_dict_->GetString("O");
  KL_INT32 length = std::min(owner_entry.GetLength(), 32);
  if (length > 0) memcpy(user, Bytes(owner_entry), length);
  if (revision_ <= 2)
    PDF_RC4Crypt(user, length, digest, key_length_);
  else
    RC4Rounds(user, length, digest, key_length_, 19, 0);
  while (length > 0 && user[length - 1] == kPDF_PasswordPadding[length - 1]) --length;
  return CKL_ByteString(user, length);
}

bool CPDF_StandardSecurityHandler::CheckOwnerPassword(const CKL_ByteStringView& password,
                                                      KL_BYTE* key) {
  auto check = [&](KL_INT32 round_bytes) {
    CKL_ByteString user_password = UserPasswordFromOwner(password, round_bytes);
    bool ok =
        CheckUserPassword(user_password, false, key) || CheckUserPassword(user_password, true, key);
    PDF_WipeString(user_password);
    return ok;
  };
  if (check(key_length_)) return true;
  // Short revision 3-4 keys as earlier versions of this program derived them.
  return revision_ >= 3 && key_length_ < 16 && check(16);
}

bool CPDF_StandardSecurityHandler::CheckPasswordAES256(const CKL_ByteStringView& password,
                                                       bool owner, KL_BYTE* key) {
  using namespace stdsecurity_detail;
  if (!encrypt_dict_) return false;
  CKL_ByteString owner_entry = encrypt_dict_->GetString("O");
  CKL_ByteString user_entry = encrypt_dict_->GetString("U");
  if (owner_entry.GetLength() < 48 || user_entry.GetLength() < 48) return false;
  const KL_BYTE* entry = Bytes(owner ? owner_entry : user_entry);
  const KL_BYTE* user_data = owner ? Bytes(user_entry) : nullptr;

  auto hash_with = [&](const KL_BYTE* salt, KL_BYTE out[32]) {
    if (revision_ >= 6) return PDF_ComputeHashR6(password, salt, user_data, out);
    SHA256Of(password, salt, user_data, out);
    return true;
  };
  KL_BYTE hash[32];
  ScopedWipe wipe_hash(hash);
  if (!hash_with(entry + 32, hash) || memcmp(hash, entry, 32) != 0) return false;
  if (!key) return true;

  KL_BYTE intermediate[32];
  ScopedWipe wipe_intermediate(intermediate);
  if (!hash_with(entry + 40, intermediate)) return false;
  CKL_ByteString wrapped_key = encrypt_dict_->GetString(owner ? "OE" : "UE");
  if (wrapped_key.GetLength() < 32) return false;
  KL_BYTE file_key[32];
  ScopedWipe wipe_file_key(file_key);
  AES256DecryptZeroIV(intermediate, Bytes(wrapped_key), file_key, 32);

  // Perms must confirm the key: the permissions and the metadata flag it
  // carries are checked against the dictionary's.
  CKL_ByteString perms_entry = encrypt_dict_->GetString("Perms");
  if (perms_entry.GetLength() < 16) return false;
  KL_BYTE perms[16];
  ScopedWipe wipe_perms(perms);
  AES256DecryptZeroIV(file_key, Bytes(perms_entry), perms, 16);
  if (perms[9] != 'a' || perms[10] != 'd' || perms[11] != 'b') return false;
  KL_UINT32 permissions =
      perms[0] | KL_UINT32(perms[1]) << 8 | KL_UINT32(perms[2]) << 16 | KL_UINT32(perms[3]) << 24;
  if (static_cast<KL_INT32>(permissions) != permissions_) return false;
  if ((perms[8] == 'T' && !EncryptsMetadata()) || (perms[8] == 'F' && EncryptsMetadata()))
    return false;
  memcpy(key, file_key, 32);
  return true;
}

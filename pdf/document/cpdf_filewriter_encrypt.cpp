// The writer's encryption settings: none, a given dictionary and cipher, or
// new passwords under the standard security handler.
#include <memory>

#include "base/kl_random.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_standardsecurityhandler.h"

namespace filewriter_encrypt_detail {

constexpr KL_INT32 kCipherRC4 = 1;
constexpr KL_INT32 kCipherAES = 2;
constexpr KL_INT32 kCipherRC4R6 = 3;

// The encryption dictionary of SetPasswordEncryption, without the
// password entries. Null when memory runs out.
CPDF_ObjectPtr<CPDF_Dictionary> BuildPasswordDict(KL_INT32 permissions, KL_INT32 cipher_kind,
                                                  KL_INT32 key_length, bool encrypt_metadata) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  if (!dict) return dict;
  // Plain RC4 with encrypted metadata keeps the older form without crypt
  // filters, which every reader understands.
  const bool crypt_filters = !(cipher_kind == kCipherRC4 && encrypt_metadata);
  const bool long_key = key_length > 16;
  dict->PutName("Filter", "Standard");
  dict->PutInteger("V", crypt_filters ? (long_key ? 5 : 4) : 2);
  dict->PutInteger("R", !crypt_filters ? 3 : !long_key ? 4 : cipher_kind == kCipherRC4R6 ? 6 : 5);
  dict->PutInteger("P", permissions);
  dict->PutInteger("Length", key_length * 8);
  if (!encrypt_metadata) dict->PutBoolean("EncryptMetadata", false);
  if (crypt_filters) {
    CPDF_Dictionary* filter = CPDF_Dictionary::Create();
    CPDF_Dictionary* filters = CPDF_Dictionary::Create();
    if (!filter || !filters) {
      if (filter) filter->Release();
      if (filters) filters->Release();
      return nullptr;
    }
    filter->PutInteger("Length", key_length);
    filter->PutName("CFM", cipher_kind != kCipherAES ? "V2" : long_key ? "AESV3" : "AESV2");
    filter->PutName("AuthEvent", "DocOpen");
    filters->Put("StdCF", filter);
    dict->Put("CF", filters);
    dict->PutName("StrF", "StdCF");
    dict->PutName("StmF", "StdCF");
  }
  return dict;
}

// Key lengths the ciphers define: RC4 of 40 to 128 bits (the revision 5 and
// 6 forms take 32 bytes), AES of 128 or 256 bits.
bool KeyLengthSuits(KL_INT32 cipher_kind, KL_INT32 key_length) {
  if (cipher_kind == kCipherAES) return key_length == 16 || key_length == 32;
  if (cipher_kind != kCipherRC4 && cipher_kind != kCipherRC4R6) return false;
  return (key_length >= 5 && key_length <= 16) || key_length == 32;
}

}  // namespace filewriter_encrypt_detail

void CPDF_FileWriter::DeleteReplacedDict() {
  if (!encrypt_dict_ || !document_) return;
  const KL_UINT32 objnum = encrypt_dict_->GetObjNum();
  if (objnum == 0 || objnum == CPDF_Object::kDeletedObjNum) return;
  // The file's own dictionary stays: the parser still decrypts with it, and
  // a full save leaves it out by itself.
  if (parser_ && (encrypt_dict_ == parser_->GetEncryptDict() ||
                  parser_->GetEntryType(objnum) != CPDF_Parser::kFree))
    return;
  if (CPDF_IndirectObjectTable* table = document_->GetObjectTable()) table->DeleteObject(objnum);
}

void CPDF_FileWriter::DropEncryption() {
  DeleteReplacedDict();
  ReleaseOwnEncryption();
  // A private copy made for re-saving is the writer's too.
  if (owns_cloned_dict_ && encrypt_dict_) encrypt_dict_->Release();
  owns_cloned_dict_ = 0;
  security_changed_ = 1;
  encrypt_dict_ = nullptr;
  cipher_ = nullptr;
  made_file_id_.Empty();
}

void CPDF_FileWriter::UseEncryption(CPDF_Dictionary* encrypt_dict, CPDF_ObjectCipher* cipher,
                                    bool encrypt_metadata) {
  DropEncryption();
  encrypt_dict_ = encrypt_dict;
  cipher_ = cipher;
  encrypt_metadata_ = encrypt_metadata ? 1 : 0;
}

bool CPDF_FileWriter::SetPasswordEncryption(KL_INT32 permissions,
                                            const CKL_ByteStringView& user_password,
                                            const CKL_ByteStringView& owner_password,
                                            KL_INT32 cipher_kind, KL_INT32 key_length,
                                            bool encrypt_metadata) {
  using namespace filewriter_encrypt_detail;
  if (!document_ || !KeyLengthSuits(cipher_kind, key_length)) return false;
  CPDF_ObjectPtr<CPDF_Dictionary> dict =
      BuildPasswordDict(permissions, cipher_kind, key_length, encrypt_metadata);
  if (!dict) return false;
  // Everything that can fail happens before the output's encryption is
  // touched: a failure must not leave a file encrypted with a key that was
  // never drawn.
  CPDF_StandardSecurityHandler handler;
  const CPDF_Array* file_id = parser_ ? parser_->GetFileID() : nullptr;
  // Keys of revisions 2 to 4 hash the file identifier, and readers look
  // for it: a source without one gets a new identifier, written with the
  // file.
  CKL_ByteString made_id;
  CPDF_ObjectPtr<CPDF_Array> made_id_array;
  if (!file_id) {
    KL_UINT32 words[4];
    if (!KL_Random_GenerateCrypto(words, 4)) return false;
    made_id = CKL_ByteString(reinterpret_cast<const uint8_t*>(words), sizeof(words));
    made_id_array.reset(CPDF_Array::Create());
    if (!made_id_array || !made_id_array->AppendString(made_id) ||
        !made_id_array->AppendString(made_id))
      return false;
    file_id = made_id_array.get();
  }
  if (!handler.OnCreate(dict.get(), file_id, user_password, owner_password)) return false;
  std::unique_ptr<CPDF_StandardObjectCipher> cipher(new CPDF_StandardObjectCipher());
  if (!cipher || !cipher->Setup(dict.get(), &handler)) return false;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (!table || !table->AddObject(dict.get())) return false;

  DropEncryption();
  // The table holds the dictionary now; the writer keeps a reference it
  // gives back with Release, which leaves the table's object alone.
  encrypt_dict_ = dict.release();
  cipher_ = cipher.release();
  made_file_id_ = made_id;
  owns_encryption_ = 1;
  encrypt_metadata_ = encrypt_metadata ? 1 : 0;
  return true;
}

void CPDF_FileWriter::RecomputeAES256Entries(bool set_permissions, KL_INT32 permissions,
                                             bool encrypt_metadata, bool set_user,
                                             const CKL_ByteStringView& user_password,
                                             bool set_owner,
                                             const CKL_ByteStringView& owner_password) {
  if (!parser_ || !encrypt_dict_ || encrypt_dict_->GetInteger("R") < 5) return;
  // The handler's file key belongs to the file's own dictionary: entries
  // computed with it for any other encryption would lock the output.
  if (owns_encryption_ || cipher_ != parser_->GetObjectCipher()) return;
  if (!owns_cloned_dict_ && encrypt_dict_ != parser_->GetEncryptDict()) return;
  CPDF_SecurityHandler* security = parser_->GetSecurityHandler();
  CPDF_StandardSecurityHandler* handler = security ? security->AsStandardHandler() : nullptr;
  if (!handler) return;

  CPDF_Object* copy = encrypt_dict_->Clone(false);
  if (!copy) return;
  if (owns_cloned_dict_) encrypt_dict_->Release();
  encrypt_dict_ = copy->AsDictionary();
  owns_cloned_dict_ = 1;

  if (set_permissions) handler->SetPermissionEntries(encrypt_dict_, permissions, encrypt_metadata);
  if (!set_user && !set_owner) return;
  // A failure (a damaged U, no memory) leaves the copy's entries as they
  // were, which the file key still opens.
  if (set_user)
    (void)handler->SetPasswordEntries(encrypt_dict_, &user_password, owner_password);
  else
    (void)handler->SetPasswordEntries(encrypt_dict_, nullptr, owner_password);
}

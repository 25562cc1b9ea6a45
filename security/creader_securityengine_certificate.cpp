// Certificate security of documents: the file key of a recipient set's
// envelopes, the "Adobe.PubSec" dictionary, the record applied through the
// document's file writer, and the record read back from an opened file.
#include <cstring>
#include <memory>

#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"
#include "platform/system/win_kernel.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitysettings.h"

namespace security_certificate {

constexpr char CertkFilterName[] = "DefaultCryptFilter";
constexpr char CertkSubFilter[] = "adbe.pkcs7.s5";
constexpr KL_INT32 CertkRevision = 131102;
constexpr KL_INT32 CertkRevisionAES256 = 131103;
constexpr KL_BYTE CertkClearMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};

bool CertIsAES256(const CReader_SecuritySettings* record) {
  return record->cipher == 2 && record->key_length == 32;
}

// Wipes the key and the seed when the apply ends, however it ends.
struct CertSecrets {
  KL_BYTE seed[CReader_RecipientSet::kSeedSize] = {};
  KL_BYTE key[32] = {};
  ~CertSecrets() {
    std::memset(seed, 0, sizeof(seed));
    std::memset(key, 0, sizeof(key));
  }
};

// The metadata flag and recipients of the dictionary holding them.
void CertReadRecipients(const CPDF_Dictionary* holder, CReader_CertificateSettings* record) {
  record->dont_encrypt_metadata = holder->GetBoolean("EncryptMetadata", 1) ? 0 : 1;
  const CPDF_Array* recipients = holder->GetArray("Recipients");
  if (!recipients) return;
  CReader_RecipientSet* set = record->GetRecipients();
  for (KL_INT32 i = 0; i < recipients->GetCount(); ++i)
    set->AddFromEnvelope(recipients->GetString(i));
}

}  // namespace security_certificate

using namespace security_certificate;

bool CReader_SecurityEngine::DeriveCertificateKey(const std::vector<CKL_ByteString>& envelopes,
                                                  const KL_BYTE seed[20], bool encrypt_metadata,
                                                  KL_INT32 key_length, KL_BYTE* key) {
  if (!seed || !key) return false;
  if (key_length == 16) {
    PDF_SHA1Context context;
    PDF_SHA1Start(&context);
    PDF_SHA1Update(&context, seed, CReader_RecipientSet::kSeedSize);
    for (const CKL_ByteString& envelope : envelopes)
      PDF_SHA1Update(&context, static_cast<const char*>(envelope), envelope.GetLength());
    if (!encrypt_metadata) PDF_SHA1Update(&context, CertkClearMetadata, 4);
    KL_BYTE digest[20];
    PDF_SHA1Finish(&context, digest);
    std::memcpy(key, digest, 16);
    std::memset(digest, 0, sizeof(digest));
    return true;
  }
  if (key_length == 32) {
    PDF_SHA256Context context;
    PDF_SHA256Start(&context);
    PDF_SHA256Update(&context, seed, CReader_RecipientSet::kSeedSize);
    for (const CKL_ByteString& envelope : envelopes)
      PDF_SHA256Update(&context, static_cast<const char*>(envelope), envelope.GetLength());
    if (!encrypt_metadata) PDF_SHA256Update(&context, CertkClearMetadata, 4);
    PDF_SHA256Finish(&context, key);
    return true;
  }
  return false;
}

CPDF_Dictionary* CReader_SecurityEngine::BuildCertificateEncryptDict(
    IReader_Document* document, const CReader_CertificateSettings* record,
    const std::vector<CKL_ByteString>& envelopes) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_IndirectObjectTable* table = core ? core->GetObjectTable() : nullptr;
  if (!table || !record) return nullptr;
  const bool aes256 = CertIsAES256(record);
  const char* method = aes256                                            ? "AESV3"
                       : record->cipher == 1 && record->key_length == 16 ? "V2"
                                                                         : "AESV2";
  CPDF_ObjectPtr<CPDF_Dictionary> filter(CPDF_Dictionary::Create());
  CPDF_ObjectPtr<CPDF_Array> recipients(CPDF_Array::Create());
  if (!filter || !recipients) return nullptr;
  filter->PutName("CFM", method);
  for (const CKL_ByteString& envelope : envelopes) {
    if (!recipients->AppendString(envelope)) return nullptr;
  }
  filter->Put("Recipients", recipients.release());
  filter->PutBoolean("EncryptMetadata", record->dont_encrypt_metadata == 0);

  CPDF_ObjectPtr<CPDF_Dictionary> filters(CPDF_Dictionary::Create());
  CPDF_ObjectPtr<CPDF_Dictionary> encrypt(CPDF_Dictionary::Create());
  if (!filters || !encrypt) return nullptr;
  filters->Put(CertkFilterName, filter.release());
  encrypt->Put("CF", filters.release());
  encrypt->PutName("Filter", "Adobe.PubSec");
  encrypt->PutName("SubFilter", CertkSubFilter);
  encrypt->PutInteger("V", aes256 ? 5 : 4);
  encrypt->PutInteger("R", aes256 ? CertkRevisionAES256 : CertkRevision);
  encrypt->PutName("StmF", CertkFilterName);
  encrypt->PutName("StrF", CertkFilterName);
  if (!table->AddObject(encrypt.get())) return nullptr;
  // The table holds it now.
  return encrypt.release();
}

bool CReader_SecurityEngine::ApplySettings(CReader_App* app, IReader_Document* document,
                                           CReader_CertificateSettings* record) {
  if (!document || !record) return false;
  if (!ApplyCertificateSecurity(app, document, record)) return false;
  document->SetSecured(1);
  return true;
}

bool CReader_SecurityEngine::ApplySettings(CReader_App* app, IReader_Document* document,
                                           CReader_SecuritySettings* record) {
  if (!record) return false;
  if (record->IsCertificate())
    return ApplySettings(app, document, static_cast<CReader_CertificateSettings*>(record));
  return ApplySettings(app, document, static_cast<CReader_PasswordSettings*>(record));
}

bool CReader_SecurityEngine::ApplyCertificateSecurity(CReader_App* /*app*/,
                                                      IReader_Document* document,
                                                      CReader_CertificateSettings* record) {
  if (!document || !record) return false;
  CReader_RecipientSet* set = record->GetRecipients();
  if (!set) return true;
  ::SetLastError(0);
  CertSecrets secrets;
  std::vector<CKL_ByteString> envelopes;
  // Every group must get its envelope: a file written with an empty one
  // could never be opened by that group's recipients.
  if (!set->BuildEnvelopes(&envelopes, secrets.seed) || envelopes.empty()) return false;
  for (const CKL_ByteString& envelope : envelopes) {
    if (envelope.IsEmpty()) return false;
  }
  const bool encrypt_metadata = record->dont_encrypt_metadata == 0;
  // Only the pairs the dictionary can name: anything else is 128-bit AES.
  const bool rc4 = record->cipher == 1 && record->key_length == 16;
  const KL_INT32 key_length = CertIsAES256(record) ? 32 : 16;
  const KL_INT32 cipher = rc4 ? 1 : 2;
  if (!DeriveCertificateKey(envelopes, secrets.seed, encrypt_metadata, key_length, secrets.key))
    return false;
  CPDF_StandardObjectCipher* object_cipher = record->NewObjectCipher();
  if (!object_cipher || !object_cipher->SetupWithKey(cipher, secrets.key, key_length)) return false;
  CPDF_FileWriter* writer = document->GetFileWriter();
  if (!writer) return true;
  CPDF_Dictionary* encrypt = BuildCertificateEncryptDict(document, record, envelopes);
  if (!encrypt) return false;
  writer->DropEncryption();
  writer->UseEncryption(encrypt, object_cipher, encrypt_metadata);
  document->SetChangeMark();
  return true;
}

CReader_SecuritySettings* CReader_SecurityEngine::ReadCertificateSettings(
    CReader_App* app, IReader_Document* document) {
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  if (!encrypt) return nullptr;
  auto record = std::make_unique<CReader_CertificateSettings>(app);
  record->made_here = 0;
  record->GetRecipients()->Open();
  const KL_INT32 version = encrypt->GetInteger("V");
  const bool own_form = encrypt->GetString("SubFilter") == CertkSubFilter;
  CKL_ByteString name = encrypt->GetString("StrF");
  if (name == "Identity") name = encrypt->GetString("StmF");
  if (version == 4 || !own_form) {
    if (name.IsEmpty() || name == "Identity") {
      CertReadRecipients(encrypt, record.get());
    } else {
      const CPDF_Dictionary* filters = encrypt->GetDict("CF");
      if (const CPDF_Dictionary* filter = filters ? filters->GetDict(name) : nullptr)
        CertReadRecipients(filter, record.get());
    }
  } else if (!(name == "Identity")) {
    const CPDF_Dictionary* filters = encrypt->GetDict("CF");
    if (const CPDF_Dictionary* filter = filters ? filters->GetDict(name) : nullptr)
      CertReadRecipients(filter, record.get());
  }
  if (CPDF_SecurityHandler* handler = parser->GetSecurityHandler()) {
    KL_INT32 cipher = 0;
    const KL_BYTE* key = nullptr;
    KL_INT32 key_length = 0;
    if (handler->CipherParams(cipher, key, key_length)) {
      record->cipher = cipher;
      record->key_length = key_length;
    }
  }
  return record.release();
}

// CPDF_PublicKeySecurityHandler: the public-key (certificate) security
// handler of the PDF standard, Filter "Adobe.PubSec" (ISO 32000-1, 7.6.4).
// The file carries in Recipients one PKCS#7 enveloped-data object (RFC 5652)
// per group of recipients; whoever holds the private key of one recipient
// certificate decrypts a 20-byte seed and four permission bytes from it, and
// the file key is a digest of that seed and of every recipient object.
//
// The enveloped data is opened by a replaceable recipient decoder. The
// default one looks for the recipient's certificate and private key in the
// user's certificate store: a folder of PEM or PKCS#12 files, by default
// $XDG_CONFIG_HOME/pagory/certificates (~/.config/pagory/certificates).
#ifndef PDF_DOCUMENT_CPDF_PUBLICKEYSECURITYHANDLER_H_
#define PDF_DOCUMENT_CPDF_PUBLICKEYSECURITYHANDLER_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/fwd.h"

// Bytes of the decrypted recipient content: the seed and the permissions.
constexpr KL_UINT32 PDF_RECIPIENT_SEED_SIZE = 20;
constexpr KL_UINT32 PDF_RECIPIENT_CONTENT_SIZE = 24;

// Certificate security never grants owner rights. Key lengths between 21
// and 31 bytes (neither a SHA-1 nor a SHA-256 key) and recipient content
// shorter than 24 bytes are refused.
class CPDF_PublicKeySecurityHandler final : public CPDF_SecurityHandler {
 public:
  CPDF_PublicKeySecurityHandler() = default;
  // Wipes the file key.
  ~CPDF_PublicKeySecurityHandler() override;
  CPDF_PublicKeySecurityHandler(const CPDF_PublicKeySecurityHandler&) = delete;
  CPDF_PublicKeySecurityHandler& operator=(const CPDF_PublicKeySecurityHandler&) = delete;

  // Opens the file with the first recipient object that PDF_DecodeRecipient
  // decrypts. The parser is not used (may be null). Borrowed: the
  // dictionary only during the call. False when the crypt filter is
  // unsupported, the recipient dictionary or Recipients is missing or
  // empty, or no recipient object can be decrypted.
  [[nodiscard]] bool Setup(CPDF_Parser* parser, CPDF_Dictionary* encrypt_dict) override;

  // -1 until a recipient object was decrypted, then its four permission
  // bytes (most significant first).
  KL_INT32 PermissionBits() const override { return permissions_; }
  bool HasOwnerAccess() const override { return false; }
  // Always succeeds. Borrowed: key, valid while the handler lives.
  bool CipherParams(KL_INT32& cipher, const KL_BYTE*& key, KL_INT32& key_length) const override;
  // EncryptMetadata of the dictionary holding Recipients; true when absent.
  bool EncryptsMetadata() const override { return encrypt_metadata_ != 0; }
  // Returns an owned CPDF_StandardObjectCipher; delete it. Null when memory
  // runs out.
  CPDF_ObjectCipher* NewObjectCipher() override;

 private:
  KL_BOOL owner_access_ = 0;
  KL_INT32 permissions_ = -1;
  KL_INT32 cipher_ = PDF_CIPHER_NONE;
  KL_INT32 key_length_ = 0;
  KL_BYTE file_key_[PDF_MAX_FILE_KEY] = {};
  KL_BOOL encrypt_metadata_ = 1;
};

// A recipient decoder: decrypts one PKCS#7 enveloped-data object (DER bytes
// at data, size bytes) into out, whose capacity the caller passes in
// out_size; on success out_size receives the content's length. False when
// the data is not enveloped data, no recipient can be decrypted with the
// keys at hand, or the content does not fit.
using PDF_RecipientDecoder = bool (*)(const KL_BYTE* data, KL_UINT32 size, KL_BYTE* out,
                                      KL_UINT32* out_size);

// The decoder every certificate handler uses; PDF_DecodeRecipientOpenSSL
// unless replaced. Process-wide and unprotected: set it before documents
// are opened.
extern PDF_RecipientDecoder PDF_DecodeRecipient;

// The default decoder: tries every certificate of the certificate store
// that has its private key beside it (in the same or another file of the
// store) and is named as a recipient of the data. Reads the store on each
// call, except while a handler's Setup runs: that reads it once for all
// the recipient objects of its file.
bool PDF_DecodeRecipientOpenSSL(const KL_BYTE* data, KL_UINT32 size, KL_BYTE* out,
                                KL_UINT32* out_size);

// The certificate store folder (UTF-8 path). Empty means the default
// location above. Process-wide, as PDF_DecodeRecipient.
void PDF_SetCertificateStorePath(const CKL_ByteString& path);
// The folder the default decoder reads.
CKL_ByteString PDF_GetCertificateStorePath();

// Asked for the passphrase of a PKCS#12 file or an encrypted PEM key that
// does not open with an empty one: file is the file's UTF-8 path; writes
// at most capacity bytes of passphrase to buffer and returns its length,
// or -1 to skip the file. Null (the default) skips such files.
using PDF_CertificatePassphraseCallback = KL_INT32 (*)(const char* file, char* buffer,
                                                       KL_INT32 capacity);
void PDF_SetCertificatePassphraseCallback(PDF_CertificatePassphraseCallback callback);

#endif  // PDF_DOCUMENT_CPDF_PUBLICKEYSECURITYHANDLER_H_

// CReader_SecurityEngine: the encodings the security settings records and
// the policy file use, and the password security of documents: applying a
// record through the document's file writer, reading the security a file
// was opened with, the permissions-password tests and the summary texts of
// a permission value (creader_securityengine_password.cpp).
//
// EncodePassword and DecodePassword are the in-memory form of a record's
// passwords only: RC4 under 100 random bytes drawn once per process, so two
// runs encode one password differently and the output means nothing
// outside the process. It is never written to a file (the policy file
// writes passwords through the protected store). ScrambleBlock covers the
// policy file's certificate data, which is public, with a fixed key.
#ifndef SECURITY_CREADER_SECURITYENGINE_H_
#define SECURITY_CREADER_SECURITYENGINE_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

#include <vector>

class CPDF_Dictionary;
class CReader_App;
class CReader_CertificateSettings;
class CReader_CryptoLibrary;
class CReader_PasswordSettings;
class CReader_SecuritySettings;
class IReader_Document;

// The four texts a permission value shows in the dialogs.
struct CReader_PermissionTexts {
  CKL_WideString printing;
  CKL_WideString copying;
  CKL_WideString accessible;
  CKL_WideString changes;
};

class CReader_SecurityEngine {
 public:
  // Borrowed: crypto (may be null) outlives the engine.
  explicit CReader_SecurityEngine(CReader_CryptoLibrary* crypto) : crypto_(crypto) {}

  // ScramblePassword then ToHex: twice as long as the input. Empty for
  // empty input, and when the process key cannot be drawn.
  CKL_ByteString EncodePassword(const CKL_ByteString& bytes) const;
  // An odd length gives empty; a character that is no hexadecimal digit
  // ends the text there (the bytes before it are kept); then
  // ScramblePassword.
  CKL_ByteString DecodePassword(const CKL_ByteString& text) const;
  // RC4 in place under the fixed block key; nothing for a null buffer.
  void ScrambleBlock(KL_BYTE* buffer, KL_INT32 length) const;
  // CryptBinaryToStringA's Base64 (its line breaks included) through the
  // binding; empty without the binding or on failure.
  CKL_ByteString Base64Encode(const CKL_ByteString& bytes) const;
  // CryptStringToBinaryA through the binding into *out, an owned block
  // (release with KL_Free), and its size into *length. False, with *out
  // null and *length 0, without the binding, on failure or for size 0.
  bool Base64Decode(const CKL_ByteString& text, KL_BYTE** out, KL_UINT32* length) const;
  // The MD5 digest of the bytes, each byte printed with "%x" (no leading
  // zero): 16 to 32 characters.
  static CKL_ByteString DigestText(const KL_BYTE* data, KL_INT32 length);

  // RC4 of a copy under the process key; the same call undoes it. Empty
  // when the key cannot be drawn.
  CKL_ByteString ScramblePassword(const CKL_ByteString& bytes) const;
  // Two upper-case hexadecimal digits per byte, high half first.
  static CKL_ByteString ToHex(const CKL_ByteString& bytes);
  // Pairs of digits (either case) up to the first character that is not a
  // digit; a trailing lone digit is dropped.
  static CKL_ByteString FromHex(const CKL_ByteString& text);

  // Password security. A password passes to the PDF core as the bytes of
  // the system code page.
  static CKL_ByteString PasswordBytes(const CKL_WideString& password);
  // Applies a password record (ApplyPasswordSecurity) and sets the
  // document's secured flag. False, with the document's security, flag,
  // permissions and writer as they were, when the writer refused the new
  // encryption.
  bool ApplySettings(CReader_App* app, IReader_Document* document,
                     CReader_PasswordSettings* record);
  // Applies a certificate record (ApplyCertificateSecurity) and sets the
  // secured flag. False, with the document's security, flag, permissions
  // and writer as they were and the thread's last error code telling why
  // (0 when none was given), when the recipient set made no seed or an
  // empty envelope or the cipher refused the key.
  bool ApplySettings(CReader_App* app, IReader_Document* document,
                     CReader_CertificateSettings* record);
  // Either kind of record (a policy's clone), by its kind.
  bool ApplySettings(CReader_App* app, IReader_Document* document,
                     CReader_SecuritySettings* record);
  // True when applied, or when there is nothing to apply to (no writer).
  bool ApplyPasswordSecurity(CReader_App* app, IReader_Document* document,
                             CReader_PasswordSettings* record);
  // True when applied, or when there is nothing to apply (no recipient set)
  // or nothing to apply to (no writer; the record's cipher is still set
  // up). The writer borrows the record's dictionary and cipher: the record
  // must outlive the writer's use of them.
  bool ApplyCertificateSecurity(CReader_App* app, IReader_Document* document,
                                CReader_CertificateSettings* record);
  // The file key over seed, then each envelope in order, then FF FF FF FF
  // when metadata stays clear: the first 16 bytes of its SHA-1 digest for
  // 16-byte keys, else all 32 of its SHA-256 digest. Writes key_length
  // bytes to key (16 or 32; other lengths derive nothing and answer false).
  static bool DeriveCertificateKey(const std::vector<CKL_ByteString>& envelopes,
                                   const KL_BYTE seed[20], bool encrypt_metadata,
                                   KL_INT32 key_length, KL_BYTE* key);
  // The "Adobe.PubSec" dictionary of the record's cipher with one
  // "DefaultCryptFilter" holding the envelopes, added to the document's
  // object table. Borrowed: owned by the table; null without a core
  // document or when memory runs out.
  static CPDF_Dictionary* BuildCertificateEncryptDict(IReader_Document* document,
                                                      const CReader_CertificateSettings* record,
                                                      const std::vector<CKL_ByteString>& envelopes);
  // Returns an owned record of the security the file was opened with (delete
  // it), or null for an unencrypted file, a missing parser or a filter this
  // engine does not read. May set the document's permissions to -4 when the
  // user proved the permissions password.
  CReader_SecuritySettings* ReadSettings(CReader_App* app, IReader_Document* document);
  // 1 when the bytes are the permissions password of the document's
  // standard handler; 0 otherwise and without a handler.
  static int32_t CheckPermissionsPassword(IReader_Document* document,
                                          const CKL_ByteString& password);
  // Whether the document's security keeps a permissions password apart
  // from the open password, from its record (may be null) or else the file.
  static bool HasPermissionPassword(IReader_Document* document, CReader_SecuritySettings* record);
  // The printing, copying, accessibility and changes texts of P.
  static CReader_PermissionTexts PermissionSummary(CReader_App* app, int32_t permissions);
  // A recovered user password of 32 bytes or more cut where the rest starts
  // the standard 32-byte padding.
  static CKL_ByteString CutPadding(const CKL_ByteString& password);

 private:
  // The "Adobe.PubSec" branch of ReadSettings.
  CReader_SecuritySettings* ReadCertificateSettings(CReader_App* app, IReader_Document* document);

  CReader_CryptoLibrary* crypto_;
};

#endif  // SECURITY_CREADER_SECURITYENGINE_H_

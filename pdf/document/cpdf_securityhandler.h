// CPDF_SecurityHandler: the interface through which the file parser and the
// file writer talk to the security handler an encrypted file names in the
// Filter entry of its encryption dictionary (ISO 32000-1, 7.6), and the
// crypt-filter reading that every handler shares.
#ifndef PDF_DOCUMENT_CPDF_SECURITYHANDLER_H_
#define PDF_DOCUMENT_CPDF_SECURITYHANDLER_H_

#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_StandardSecurityHandler;

// Cipher codes of CipherParams and of the object ciphers.
constexpr KL_INT32 PDF_CIPHER_NONE = 0;
constexpr KL_INT32 PDF_CIPHER_RC4 = 1;
constexpr KL_INT32 PDF_CIPHER_AES = 2;  // AES-128 or AES-256 by the key length

// Longest file key in bytes.
constexpr KL_INT32 PDF_MAX_FILE_KEY = 32;

// A handler is created per opened file by the parser, set up once and owned
// by the parser until it closes (also when Setup fails); it belongs to the
// thread that uses that parser. After Setup it is read-only. Plug-ins may
// register handlers of their own by filter name (CPDF_ModuleRegistry).
// Deleted through the virtual destructor.
class CPDF_SecurityHandler : public CKL_Object {
 public:
  virtual ~CPDF_SecurityHandler() = default;

  // Reads the encryption dictionary and opens the file: checks the password
  // (or certificate) and derives the file key. Borrowed: the parser (may be
  // null for a handler used without one) and the dictionary must outlive the
  // handler. False refuses the file.
  [[nodiscard]] virtual bool Setup(CPDF_Parser* parser, CPDF_Dictionary* encrypt_dict) = 0;
  // The P value of the standard: permission flags, -1 (all bits) when
  // nothing restricts. Owner access does not widen it.
  virtual KL_INT32 PermissionBits() const = 0;
  // Whether the file was opened with owner rights.
  virtual bool HasOwnerAccess() const = 0;
  // The cipher (PDF_CIPHER_*) and the file key strings and streams are
  // decrypted with. Borrowed: key points into the handler, valid while it
  // lives; key_length is 0 to PDF_MAX_FILE_KEY. False when the handler has
  // no key to give.
  virtual bool CipherParams(KL_INT32& cipher, const KL_BYTE*& key, KL_INT32& key_length) const = 0;
  // Whether the document's metadata stream is encrypted too; true unless
  // the handler says otherwise.
  virtual bool EncryptsMetadata() const { return true; }
  // Returns an owned object cipher, not yet set up; delete it. Null when
  // memory runs out.
  virtual CPDF_ObjectCipher* NewObjectCipher() = 0;
  // Borrowed: this handler as the standard security handler, or null.
  virtual CPDF_StandardSecurityHandler* AsStandardHandler() { return nullptr; }
};

// The cipher and key length (in bytes) that the encryption dictionary's
// V, Length and crypt filters (CF, StmF, StrF) select. Only one crypt
// filter per file is supported: StmF and StrF must name the same filter
// (two absent names count as the same); "Identity" gives PDF_CIPHER_NONE.
// A Length below 40 counts as bytes, 40 and more as bits. False (cipher
// and key_length then unspecified) when CF or the named filter is missing,
// StmF differs from StrF, or the key length lies outside 0 to
// PDF_MAX_FILE_KEY.
[[nodiscard]] bool PDF_GetCryptFilterParams(const CPDF_Dictionary* encrypt_dict, KL_INT32& cipher,
                                            KL_INT32& key_length);

// Whether the encryption dictionary puts embedded files under a crypt
// filter of their own: an EFF entry naming another filter than StmF (an
// absent StmF counts as Identity). Streams are decrypted with the StmF
// filter alone, so the attachments of such a file read as the bytes stored,
// and written again under other encryption (or none) they are lost. Never
// fails; false for null or a dictionary without crypt filters (V below 4).
bool PDF_HasOwnAttachmentFilter(const CPDF_Dictionary* encrypt_dict);

// Overwrites size bytes in a way the compiler keeps even right before the
// memory is freed: for keys and passwords.
void PDF_WipeSecret(void* data, size_t size);
// Overwrites the string's bytes (a buffer shared with other strings stays
// intact for them) and empties it: for passwords held in strings.
void PDF_WipeString(CKL_ByteString& text);

#endif  // PDF_DOCUMENT_CPDF_SECURITYHANDLER_H_

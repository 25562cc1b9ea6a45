// CPDF_StandardSecurityHandler: the password-based security handler of the
// PDF standard (Filter "Standard"), revisions 2 to 6 (ISO 32000-1, 7.6.3;
// ISO 32000-2, 7.6.4), with RC4 and AES crypt filters; and the key
// derivations it shares with the writer.
//
// Passwords are bytes, used as given: revisions 2 to 4 look at their first
// 32 bytes, revisions 5 and 6 at every byte (no normalisation).
#ifndef PDF_DOCUMENT_CPDF_STANDARDSECURITYHANDLER_H_
#define PDF_DOCUMENT_CPDF_STANDARDSECURITYHANDLER_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/fwd.h"

// Revisions 2 to 4 (MD5-based keys) accept key lengths up to 16 bytes; a
// longer Length refuses the file. Revisions 5 and 6 with AES use the 32-byte
// file key whatever Length says. Revisions below 2 are read as revision 2,
// above 6 as revision 6.
class CPDF_StandardSecurityHandler final : public CPDF_SecurityHandler {
 public:
  CPDF_StandardSecurityHandler() = default;
  // Wipes the file key.
  ~CPDF_StandardSecurityHandler() override;
  CPDF_StandardSecurityHandler(const CPDF_StandardSecurityHandler&) = delete;
  CPDF_StandardSecurityHandler& operator=(const CPDF_StandardSecurityHandler&) = delete;

  // Opens the file with the password stored in the parser and the parser's
  // file identifier (SetupWithPassword). The password is tried as owner
  // password first: a non-empty one that matches grants owner access; an
  // empty one does so only when it opens the file as user password too.
  // Borrowed: the parser and the dictionary must outlive the handler.
  [[nodiscard]] bool Setup(CPDF_Parser* parser, CPDF_Dictionary* encrypt_dict) override;
  // Setup without a parser: the file identifier array (the trailer's ID,
  // may be null: then no identifier enters the keys) and the password are
  // given. Borrowed: the dictionary and file_id must outlive the handler.
  // False when the dictionary cannot be read (unsupported crypt filter or
  // key length) or the password opens nothing.
  [[nodiscard]] bool SetupWithPassword(CPDF_Dictionary* encrypt_dict, const CPDF_Array* file_id,
                                       const CKL_ByteStringView& password);

  // After a refused Setup or SetupWithPassword: whether the dictionary
  // itself is at fault, so that no password could open the file (a crypt
  // filter that cannot be read, a key length of 0 or beyond what the
  // revision allows, password entries too short for the revision) rather
  // than the password being wrong.
  bool IsDictionaryUnusable() const { return dictionary_unusable_; }

  KL_INT32 PermissionBits() const override { return permissions_; }
  bool HasOwnerAccess() const override { return owner_access_ != 0; }
  // Always succeeds. Borrowed: key, valid while the handler lives.
  bool CipherParams(KL_INT32& cipher, const KL_BYTE*& key, KL_INT32& key_length) const override;
  // The boolean EncryptMetadata of the dictionary; true when absent or not a
  // boolean.
  bool EncryptsMetadata() const override;
  // Returns an owned CPDF_StandardObjectCipher; delete it. Null when memory
  // runs out.
  CPDF_ObjectCipher* NewObjectCipher() override;
  CPDF_StandardSecurityHandler* AsStandardHandler() override { return this; }

  // Whether the password opens the file as owner (owner set) or user
  // password. On success the file key is written to key (32 bytes; may be
  // null); on failure key is left undefined. The handler must have read its
  // dictionary (Setup or SetupWithPassword, even a refused one).
  [[nodiscard]] bool CheckPassword(const CKL_ByteStringView& password, bool owner, KL_BYTE* key);
  // Revisions 2 to 4. ignore_metadata leaves the four 0xFF bytes of
  // unencrypted metadata out of the key. key: 32 bytes, not null.
  [[nodiscard]] bool CheckUserPassword(const CKL_ByteStringView& password, bool ignore_metadata,
                                       KL_BYTE* key);
  [[nodiscard]] bool CheckOwnerPassword(const CKL_ByteStringView& password, KL_BYTE* key);
  // Revisions 2 to 4: the user password recovered from an owner password,
  // in its padded form with the trailing bytes that equal the padding
  // removed (an empty user password comes back empty, a non-empty one
  // usually as 32 bytes). Garbage for a wrong owner password. Callers wipe
  // it (PDF_WipeSecret) when done.
  CKL_ByteString GetUserPasswordFromOwner(const CKL_ByteStringView& owner_password) const;
  // Revisions 5 and above. key: 32 bytes for the file key, or null to test
  // the password alone (then Perms is not checked).
  [[nodiscard]] bool CheckPasswordAES256(const CKL_ByteStringView& password, bool owner,
                                         KL_BYTE* key);

  // Writing side (cpdf_standardsecurityhandler_write.cpp).
  //
  // For a handler made to write a new file: reads V, R, P and the crypt
  // filter of the dictionary the writer built, writes O and U (and OE, UE
  // and Perms for revisions 5 and 6) for the two passwords and sets the
  // file key. An empty owner password means the user password. file_id:
  // the trailer's ID array, or null. Borrowed: the dictionary and file_id
  // must outlive the handler. False, with nothing written, when the
  // dictionary names an unsupported filter or key length, or no random key
  // can be drawn.
  [[nodiscard]] bool OnCreate(CPDF_Dictionary* encrypt_dict, const CPDF_Array* file_id,
                              const CKL_ByteStringView& user_password,
                              const CKL_ByteStringView& owner_password);
  // Revisions 5 and 6: writes P, EncryptMetadata and Perms into a
  // dictionary (for instance a copy of this handler's) with this handler's
  // file key; below revision 5 only P and EncryptMetadata. The handler is
  // not changed.
  void SetPermissionEntries(CPDF_Dictionary* encrypt_dict, KL_INT32 permissions,
                            bool encrypt_metadata) const;
  // Revisions 5 and 6: rewrites the password entries of a dictionary with
  // this handler's file key. A null user_password keeps U and UE and
  // rewrites O and OE with the owner password as given (also an empty
  // one); otherwise U and UE are rewritten too and an empty owner password
  // means the user password. The handler is not changed. False, with
  // nothing written, below revision 5, and when the kept U is shorter than
  // 48 bytes.
  [[nodiscard]] bool SetPasswordEntries(CPDF_Dictionary* encrypt_dict,
                                        const CKL_ByteStringView* user_password,
                                        const CKL_ByteStringView& owner_password) const;

  KL_INT32 GetVersion() const { return version_; }
  KL_INT32 GetRevision() const { return revision_; }

 private:
  // GetUserPasswordFromOwner with the owner key's 50 MD5 rounds over the
  // first round_bytes of each digest.
  CKL_ByteString UserPasswordFromOwner(const CKL_ByteStringView& owner_password,
                                       KL_INT32 round_bytes) const;

  // Reads V, R, P and the crypt filter. False for an unsupported filter or
  // key length.
  bool LoadDict(CPDF_Dictionary* encrypt_dict);
  bool OpenWithPassword(const CKL_ByteStringView& password);
  // Whether the key length and the password entries are long enough for
  // any password check of the revision to pass.
  bool EntriesUsable() const;

  KL_INT32 version_ = 0;
  KL_INT32 revision_ = 0;
  CPDF_Parser* parser_ = nullptr;
  CPDF_Dictionary* encrypt_dict_ = nullptr;
  KL_BOOL owner_access_ = 0;
  bool dictionary_unusable_ = false;
  KL_INT32 permissions_ = -1;
  KL_INT32 cipher_ = PDF_CIPHER_NONE;
  KL_BYTE file_key_[PDF_MAX_FILE_KEY] = {};
  KL_INT32 key_length_ = 0;
  // The trailer's ID array, borrowed from the parser or the caller of
  // SetupWithPassword; null when the file has none.
  const CPDF_Array* file_id_ = nullptr;
};

// The 32-byte password padding of the standard security handler.
extern const KL_BYTE kPDF_PasswordPadding[32];

// The file key of revisions 2 to 4 (ISO 32000-1, 7.6.3.3, algorithm 2) for
// the password, written to key_length bytes at key. The identifier is the
// first string of file_id (left out when file_id is null); ignore_metadata
// leaves out the four 0xFF bytes that unencrypted metadata adds. False,
// with nothing written, when key_length lies outside 0 to 16.
[[nodiscard]] bool PDF_ComputeStandardFileKey(const CPDF_Dictionary* encrypt_dict,
                                              const CKL_ByteStringView& password, KL_BYTE* key,
                                              KL_INT32 key_length, bool ignore_metadata,
                                              const CPDF_Array* file_id);

// The password hash of revision 6 (ISO 32000-2, 7.6.4.3.4, algorithm 2.B)
// over the password, the 8-byte salt and the 48-byte user data (null for
// none), written to 32 bytes at hash. False, with nothing written, when
// memory runs out.
[[nodiscard]] bool PDF_ComputeHashR6(const CKL_ByteStringView& password, const KL_BYTE* salt,
                                     const KL_BYTE* user_data, KL_BYTE* hash);

#endif  // PDF_DOCUMENT_CPDF_STANDARDSECURITYHANDLER_H_

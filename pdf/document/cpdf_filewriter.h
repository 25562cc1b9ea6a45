// CPDF_FileWriter: writes a document as a complete new PDF file (full save)
// or as an update appended to the file it was opened from (incremental save,
// ISO 32000-1, 7.5.6), in numbered stages that a caller can run a piece at a
// time.
#ifndef PDF_DOCUMENT_CPDF_FILEWRITER_H_
#define PDF_DOCUMENT_CPDF_FILEWRITER_H_

#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_position.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// Write flags.
// Append an update to the existing file instead of rewriting it.
constexpr KL_DWORD PDF_WRITE_INCREMENTAL = 1;
// With PDF_WRITE_INCREMENTAL: the stored bytes are not copied into the
// output (the caller appends the output to the existing file); positions are
// still counted from the existing file's size.
constexpr KL_DWORD PDF_WRITE_NO_ORIGINAL = 2;
// Begin only sets up; the caller drives Step.
constexpr KL_DWORD PDF_WRITE_PROGRESSIVE = 4;

// A writer belongs to one document and may run several times; Begin starts
// over. It neither clears modified flags (the caller's ResetModified) nor
// changes the page list or the parser. Objects that cannot be loaded are
// left out of the file and of its cross-reference table; a failed read or
// write ends the run with -1 and nothing is rolled back, except that
// BeginFile only replaces its target once the whole file is written.
//
// The output's encryption starts as the parser's (the same dictionary and
// object cipher); the encryption settings change it through the protected
// fields, setting security_changed_, which makes an incremental save a full
// rewrite and every object re-written instead of copied.
class CPDF_FileWriter {
 public:
  // Stages (-1: not running or finished).
  static constexpr KL_INT32 kStageSetup = 0;
  static constexpr KL_INT32 kStageHeader = 10;
  static constexpr KL_INT32 kStageCopy = 15;
  static constexpr KL_INT32 kStageObjectsStart = 20;
  static constexpr KL_INT32 kStageExistingObjects = 21;
  static constexpr KL_INT32 kStageHeldStart = 25;
  static constexpr KL_INT32 kStageHeldObjects = 26;
  static constexpr KL_INT32 kStageXrefStart = 80;
  static constexpr KL_INT32 kStageXrefFull = 81;
  static constexpr KL_INT32 kStageXrefIncremental = 82;
  static constexpr KL_INT32 kStageTrailer = 90;
  static constexpr KL_INT32 kStageDone = 100;

  // Bytes copied from the existing file per pause check.
  static constexpr KL_UINT32 kCopyBlockSize = 4096;
  // Entries of the incremental table per pause check.
  static constexpr KL_UINT32 kXrefEntriesPerPause = 100;

  // Borrowed: the document (and its parser, which may be null for a
  // document built in memory) must outlive the writer.
  explicit CPDF_FileWriter(CPDF_Document* document);
  // Closes an owned output (a file begun by BeginFile and not finished is
  // removed) and releases the writer's own encryption objects.
  virtual ~CPDF_FileWriter();
  CPDF_FileWriter(const CPDF_FileWriter&) = delete;
  CPDF_FileWriter& operator=(const CPDF_FileWriter&) = delete;

  // Writes to a new file in the target's folder and, once the file is
  // complete, renames it over the target, so that saving over the file the
  // document was read from keeps the source intact while it is read, and a
  // failed save leaves the target as it was. False when the file cannot be
  // made or the run fails. With PDF_WRITE_PROGRESSIVE true means started:
  // Step completes (or abandons) the file.
  bool BeginFileA(const CKL_ByteStringView& path, KL_DWORD flags);
  // A wide path names the file-name bytes it stands for (KL_SystemFileName).
  bool BeginFile(const CKL_WideStringView& path, KL_DWORD flags);
  // Borrowed: output must stay alive until the run ends. False for a null
  // output. With PDF_WRITE_PROGRESSIVE returns true at once; otherwise runs
  // Step without pauses and returns whether it completed.
  bool Begin(IKL_FileWrite* output, KL_DWORD flags);
  // Runs until the file is complete (0), a failure (-1) or a pause asked by
  // pause (may be null: no pauses), which returns the current stage (> 0).
  // A finished or failed writer answers -1.
  KL_INT32 Step(IKL_PauseCheck* pause);

  // The offset and byte length of object objnum in the written file; 0 when
  // it was not written or the number is outside the arrays.
  KL_UINT32 GetObjectOffset(KL_UINT32 objnum) const;
  KL_UINT32 GetObjectSize(KL_UINT32 objnum) const;

  // Whether streams without a Filter are flate-compressed (on by default).
  void SetCompress(bool compress) { compress_ = compress ? 1 : 0; }

  // Encryption of the output (cpdf_filewriter_encrypt.cpp). Each change
  // makes the next save a full rewrite with every object written anew,
  // unless PDF_WRITE_NO_ORIGINAL is given.
  //
  // A file whose attachments are under a crypt filter of their own
  // (PDF_HasOwnAttachmentFilter) is written only with its own encryption:
  // a run under any other encryption, or none, fails (-1) before writing,
  // since the attachments' stored bytes would become unreadable.
  //
  // The output is not encrypted.
  void DropEncryption();
  // The output is encrypted with the dictionary and cipher, which are
  // borrowed: they must outlive the writer.
  void UseEncryption(CPDF_Dictionary* encrypt_dict, CPDF_ObjectCipher* cipher,
                     bool encrypt_metadata);
  // Protects the output with new passwords under the standard security
  // handler: cipher_kind 1 RC4, 2 AES (3 as 1, but revision 6 with a key
  // over 16 bytes); key_length in bytes. The new encryption dictionary is
  // added to the document's object table. An empty owner password means
  // the user password. False, with the output's encryption unchanged, when
  // the key length does not suit the cipher, no random key can be drawn, or
  // memory runs out.
  [[nodiscard]] bool SetPasswordEncryption(KL_INT32 permissions,
                                           const CKL_ByteStringView& user_password,
                                           const CKL_ByteStringView& owner_password,
                                           KL_INT32 cipher_kind, KL_INT32 key_length,
                                           bool encrypt_metadata);
  // Re-saving a file of revision 5 or 6 opened with the standard security
  // handler: rewrites P, EncryptMetadata and Perms (set_permissions) and the
  // password entries (set_user: both passwords as given, an empty owner
  // password meaning the user password; set_owner alone keeps the user
  // entries) in a private copy of the file's dictionary, keeping the file
  // key, so an incremental save stays possible. Does nothing for other
  // files, or when the output's encryption is no longer the file's own.
  void RecomputeAES256Entries(bool set_permissions, KL_INT32 permissions, bool encrypt_metadata,
                              bool set_user, const CKL_ByteStringView& user_password,
                              bool set_owner, const CKL_ByteStringView& owner_password);

 protected:
  // The wrapper writer's seams: where the first byte lands, and the trailer.
  void SetStartOffset(KL_FILESIZE offset) { start_offset_ = offset; }
  // Appends the trailer (from "trailer" or the stream object to "%%EOF").
  // False when memory runs out.
  virtual bool BuildTrailer(CKL_ByteTextBuf& text);
  KL_FILESIZE GetXrefOffset() const { return xref_offset_; }
  CPDF_Document* GetDocument() const { return document_; }
  KL_UINT32 LastObjNum() const;

  // Encryption of the output. The dictionary starts as the parser's (owned
  // by it); the cipher as the parser's object cipher.
  KL_BOOL security_changed_ = 0;
  CPDF_Dictionary* encrypt_dict_ = nullptr;
  KL_BOOL owns_cloned_dict_ = 0;
  // The identifier the password encryption was keyed with when the source
  // had none; the trailer then carries it as /ID (empty otherwise).
  CKL_ByteString made_file_id_;
  KL_BOOL owns_encryption_ = 0;
  CPDF_ObjectCipher* cipher_ = nullptr;
  KL_BOOL encrypt_metadata_ = 0;
  // Releases the dictionary and cipher the writer made (owns_encryption_).
  void ReleaseOwnEncryption();
  // Whether a run now would write the source's attachments under other
  // encryption than they were read with (see DropEncryption).
  bool LosesAttachments() const;
  // Deletes from the document an encryption dictionary made since the file
  // was opened (by SetPasswordEncryption or a caller of UseEncryption) that
  // other encryption replaces, so no save writes it.
  void DeleteReplacedDict();

 private:
  KL_INT32 RunStart(IKL_PauseCheck* pause);
  KL_INT32 RunObjects(IKL_PauseCheck* pause);
  KL_INT32 RunXref(IKL_PauseCheck* pause);
  KL_INT32 RunTrailer();
  KL_INT32 Setup();
  KL_INT32 CopyOriginal(IKL_PauseCheck* pause);
  // -1 on failure, else 1 when paused and next otherwise.
  KL_INT32 WriteExistingObjects(IKL_PauseCheck* pause);
  KL_INT32 WriteHeldObjects(IKL_PauseCheck* pause);
  KL_INT32 WriteFullXref(IKL_PauseCheck* pause);
  KL_INT32 WriteIncrementalXref(IKL_PauseCheck* pause);
  // Writes existing object objnum (full save). False on a failed write.
  bool WriteExistingObject(KL_UINT32 objnum);
  // Writes object as indirect object objnum, recording offset and size.
  bool WriteIndirectObject(KL_UINT32 objnum, const CPDF_Object* object);
  bool WriteStreamObject(KL_UINT32 objnum, const CPDF_Stream* stream, CKL_ByteTextBuf& text);
  // Object text with strings encrypted for objnum when a cipher is set.
  bool AppendObject(CKL_ByteTextBuf& text, const CPDF_Object* object, KL_UINT32 objnum);
  bool AppendEncryptedString(CKL_ByteTextBuf& text, const CPDF_String* string, KL_UINT32 objnum);
  bool IsClearObject(KL_UINT32 objnum, const CPDF_Object* object) const;
  bool WriteBytes(const void* data, size_t size);
  bool Write(const CKL_ByteTextBuf& text) {
    return WriteBytes(text.GetBuffer(), static_cast<size_t>(text.GetSize()));
  }
  // Ends the run (stage -1) and closes the output; false when the run or
  // the closing failed.
  bool FinishRun(bool success);
  // Releases an owned output: a complete file is flushed and renamed over
  // its target, an incomplete one removed. Returns whether that succeeded.
  bool CloseOutput(bool success);
  bool BeginNamedFile(const CKL_ByteString& path, KL_DWORD flags);

  CPDF_Document* document_;
  CPDF_Parser* parser_;
  KL_BOOL compress_ = 1;
  // The catalog's Metadata stream when it is written in the clear.
  const CPDF_Stream* metadata_ = nullptr;
  // The object holding the parser's encryption dictionary (written in the
  // clear); 0 when there is none or the encryption changed.
  KL_UINT32 encrypt_objnum_ = 0;
  // The file's own encryption dictionary once other encryption (or none)
  // replaced it: a full save leaves it out, as nothing refers to it.
  KL_UINT32 replaced_encrypt_objnum_ = 0;
  IKL_FileWrite* output_ = nullptr;
  KL_BOOL owns_output_ = 0;
  // With an owned output: the temporary file and the target it replaces.
  CKL_ByteString temp_path_;
  CKL_ByteString target_path_;
  KL_FILESIZE start_offset_ = 0;
  KL_FILESIZE offset_ = 0;
  KL_INT32 stage_ = -1;
  KL_DWORD flags_ = 0;
  KL_UINT32 cursor_ = 0;
  KL_POSITION map_position_ = nullptr;
  KL_UINT32 entries_since_pause_ = 0;
  KL_FILESIZE xref_offset_ = 0;
  std::vector<KL_UINT32> offsets_;
  std::vector<KL_UINT32> sizes_;
  // Full save: which existing numbers the table held when the objects
  // stage began (those are written from the table).
  std::vector<bool> held_;
};

#endif  // PDF_DOCUMENT_CPDF_FILEWRITER_H_

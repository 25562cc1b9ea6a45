// What happens between an attached file and the disk: opening it (a copy
// in a fresh private temporary folder, shown in the viewer or handed to the
// desktop), saving it where the user chooses, choosing and attaching a
// file, and replacing the embedded data from a file. Guarded by the blocked
// file types and the per-extension policies under
// "Annotation\FileAttachment\Permit": 0 ask, 1 always, 2 never.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTFILE_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTFILE_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "pdf/document/fwd.h"
#include "platform/system/win_fwd.h"

class CReader_App;
class CReader_EmbeddedFileSpec;
class IReader_Document;

// The largest file that is attached: 64 MiB (exactly that is accepted).
inline constexpr KL_INT64 kReaderMaxAttachmentSize = 67108864;
// The settings section of the policies.
inline constexpr char16_t kReaderAttachmentPolicySection[] = u"Annotation\\FileAttachment\\Permit";

class CReader_AttachmentFile : public CKL_Object {
 public:
  // Borrowed: app and spec must outlive the object; spec may be null, and
  // then every operation does nothing and fails.
  CReader_AttachmentFile(CReader_App* app, CReader_EmbeddedFileSpec* spec);
  virtual ~CReader_AttachmentFile() = default;

  // Writes a copy of the attachment into a new numbered folder below the
  // private temporary folder and opens it: PDF documents and types a
  // document handler takes in the viewer, others read-only through the
  // desktop. The policy, the prompt, the safe reading mode and the checks on
  // the name come first. True when opened.
  bool Open();
  // The copy's path after a successful Open, else empty.
  const CKL_WideString& GetOpenedPath() const { return opened_path_; }
  // Borrowed: the document Open opened in the viewer, else null.
  IReader_Document* GetOpenedDocument() const { return opened_document_; }
  // Borrowed: the active document at the last Open that wrote a copy.
  IReader_Document* GetSourceDocument() const { return source_document_; }

  // Writes the decoded data to a file chosen in the save dialog; true when
  // written. A cancelled dialog and a failed write are silent.
  bool Save();
  // Chooses a file in the open dialog and attaches it.
  bool ChooseAndAttach();
  // Embeds the file at path (data, "UF", "Subtype", "Params"); true when
  // done. Messages report a blocked type, a file that cannot be read and a
  // file over 64 MiB.
  bool AttachFile(const CKL_WideString& path);
  // Replaces the embedded data by the file's ("Filter" and "DecodeParms"
  // removed, "UF" and "Subtype" kept, "Params" renewed).
  bool UpdateFromFile(const CKL_WideString& path, CPDF_Document* document);
  bool IsIndirect(CPDF_Document* document) const;

  // 0, 1 or 2; 2 for an empty or blocked extension.
  int GetOpenPolicy(const CKL_WideString& extension) const;
  int GetSavePolicy(const CKL_WideString& extension) const { return GetOpenPolicy(extension); }
  // False, storing nothing, for an empty or blocked extension.
  bool SetPolicy(const CKL_WideString& extension, int value);
  bool DeletePolicy(const CKL_WideString& extension);
  // Appends every stored extension that is not blocked and its value.
  void ListPolicies(CKL_WideStringArray* extensions, CKL_ArrayTemplate<int>* values) const;

  // Shows the open (open set) or save dialog; the chosen path, or empty
  // when cancelled. filter holds zero-separated pairs.
  CKL_WideString ChooseFile(bool open, HWND owner, const CKL_WideString& filter,
                            const CKL_WideString& default_name,
                            const CKL_WideString& default_extension);

  // The extension of a path's last component without its dot; empty
  // without one.
  static CKL_WideString GetExtension(const CKL_WideString& path);
  // GetExtension of the attachment's file name.
  CKL_WideString GetAttachmentExtension() const;
  // The tail from the last "." with the dot, lower-cased; empty without a
  // dot.
  static CKL_ByteString GetDottedExtension(const CKL_ByteString& path);
  // The MIME type of an extension (without dot, case-sensitive);
  // "text/plain" for every one not in the table.
  static CKL_ByteString GetMimeType(const CKL_WideString& extension);

 private:
  bool EmbedFile(const CKL_WideString& path, bool replace);
  enum class CopyResult { kWritten, kBadPath, kFailed };
  // kBadPath when no file of that name can be made in the folder (the
  // illegal-name case); kFailed when the data cannot be written.
  CopyResult WriteCopy(const CKL_WideString& folder, const CKL_WideString& name,
                       CKL_WideString& copy_path);
  HWND MainWindow() const;

  CReader_App* app_;
  CReader_EmbeddedFileSpec* spec_;
  CKL_WideString opened_path_;
  IReader_Document* opened_document_ = nullptr;
  IReader_Document* source_document_ = nullptr;
};

// Whether files of the extension (without dot; lower-cased in place) may
// never be opened, saved or attached: empty, one of the built-in types, or
// holding one of \ / : * ? " < > |.
bool Reader_IsBlockedAttachmentType(CKL_WideString& extension);
// The tail of path from its last "." with the dot, lower-cased.
CKL_WideString Reader_GetDottedExtensionW(const CKL_WideString& path);
// Whether the desktop would run a file of the extension (without dot)
// rather than show it: such attachments are never opened.
bool Reader_IsRunnableAttachmentType(const CKL_WideString& extension);
// The name an opened attachment's copy takes: the last component of the
// stored name (after "/" or "\"); empty when that is empty, "." or "..",
// or holds a control character or one of : * ? " < > |. A surrogate
// without its pair (which names no file) becomes U+FFFD, and a name longer
// than a file name may be, less room for a retry's number, loses the end of
// the part before its extension; empty when the extension alone is too
// long.
CKL_WideString Reader_AttachmentCopyName(const CKL_WideString& name);
// The name the save dialog offers: the same last component, which may hold
// : * ? " < > | (the user's file system decides); empty when it is empty,
// "." or "..", or holds a control character. A name longer than a file name
// may be loses the end of the part before its extension, or, when the
// extension alone is too long, its own end; characters are never split.
CKL_WideString Reader_AttachmentSaveName(const CKL_WideString& name);

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTFILE_H_

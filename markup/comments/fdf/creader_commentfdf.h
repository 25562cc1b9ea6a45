// CReader_CommentFdf: comments exchanged as FDF files. Export writes the
// comment annotations of a document (the fourteen markup subtypes with
// their popups, the annotations they point to and their replies) into an
// FDF file; import reads them back into the same or another document,
// skipping comments whose "NM" is already on their page and relinking reply
// threads. The three commands of the Comments menu run them with their
// dialogs and messages. Make one on the stack for each command or call.
#ifndef MARKUP_COMMENTS_FDF_CREADER_COMMENTFDF_H_
#define MARKUP_COMMENTS_FDF_CREADER_COMMENTFDF_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CKL_ByteTextBuf;
class CReader_App;
class IReader_Document;

// The command ids of RunCommand.
enum : uint32_t {
  kCommentCommandImport = 22581,
  kCommentCommandExport = 22582,
  kCommentCommandMail = 22711,
};

class CReader_CommentFdf {
 public:
  // Borrowed: the app outlives the object (may be null: every command then
  // does nothing and Import and Export fail).
  explicit CReader_CommentFdf(CReader_App* app) : app_(app) {}

  // 22581 ImportWithDialog, 22582 ExportWithDialog, 22711 ExportToMail;
  // other ids do nothing. 1 when the id is one of them.
  int32_t RunCommand(uint32_t command);

  // The commands on the app's current document. The two file commands
  // report the outcome in an information box with the path; a cancelled
  // dialog ends them quietly.
  void ImportWithDialog();
  void ExportWithDialog();
  // Exports into "<file title>.FDF" in the temporary folder, mails it with
  // the file attached and deletes it, whatever happened.
  void ExportToMail();

  // Reads the comments of the FDF file at the path into the document; with
  // mark_changed the document is marked changed when a comment came in.
  // False, with the document unchanged, when the file cannot be read or
  // parsed or has no FDF dictionary or "Annots".
  bool Import(IReader_Document* document, const CKL_WideString& path, bool mark_changed);
  // The same over bytes in memory (borrowed for the call).
  bool ImportMemory(IReader_Document* document, const uint8_t* data, uint32_t size,
                    bool mark_changed);
  // Writes the document's comments to an FDF file at the path: under a
  // temporary name first, renamed over the path once whole, so a failed
  // export leaves an old file as it was. False without a document or path
  // and when any step fails.
  bool Export(IReader_Document* document, const CKL_WideString& path);
  // The same file text appended to text; false with nothing appended on
  // failure.
  bool ExportTo(IReader_Document* document, CKL_ByteTextBuf& text);

  // The name ExportWithDialog proposes: the path cut before the last "." of
  // its file name (a leading dot excepted), with ".fdf" appended.
  static CKL_WideString ProposedExportPath(const CKL_WideString& document_path);
  // The e-mail export's file: the folder (ending in a separator) followed
  // by the document's file name cut before its last "." and ".FDF".
  static CKL_WideString MailExportPath(const CKL_WideString& folder,
                                       const CKL_WideString& document_path);

 private:
  // The message box with the application's title and the information icon.
  void ShowMessage(const CKL_WideString& text);

  CReader_App* app_;
};

// Whether the subtype is one of the fourteen exchanged comment kinds.
bool Reader_IsFdfCommentSubtype(const CKL_ByteString& subtype);

#endif  // MARKUP_COMMENTS_FDF_CREADER_COMMENTFDF_H_

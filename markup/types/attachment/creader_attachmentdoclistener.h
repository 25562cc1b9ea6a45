// The attachments opened in the viewer as documents of their own, kept as
// private data of the documents: on the source document the documents
// opened from its attachments, on each opened document where it came from.
// Saving an opened document writes it back into its attachment; saving or
// closing the source saves its changed opened documents first, and closing
// it closes them. The page-structure listener keeps the annotation rows'
// page numbers right by reading them again.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTDOCLISTENER_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTDOCLISTENER_H_

#include <cstdint>
#include <vector>

#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_App;
class CReader_AttachmentsNotify;

// One document's record.
struct CReader_OpenedAttachment {
  // Set on an opened document: where it came from.
  IReader_Document* source = nullptr;
  CKL_WideString path;
  int32_t page_index = 0;
  CPDF_Dictionary* spec = nullptr;
  int32_t is_annot = 0;
  CPDF_Dictionary* object = nullptr;
  // Set on a source document: the documents opened from its attachments.
  std::vector<IReader_Document*> opened;
};

class CReader_AttachmentDocListener : public CReader_DocEventHandler {
 public:
  // Borrowed: both outlive the listener; notify may be null.
  CReader_AttachmentDocListener(CReader_App* app, CReader_AttachmentsNotify* notify)
      : app_(app), notify_(notify) {}
  ~CReader_AttachmentDocListener() override;
  CReader_AttachmentDocListener(const CReader_AttachmentDocListener&) = delete;
  CReader_AttachmentDocListener& operator=(const CReader_AttachmentDocListener&) = delete;

  // Records that opened was opened from source's attachment spec (object:
  // the annotation dictionary or the file specification).
  void AddOpened(IReader_Document* source, IReader_Document* opened, const CKL_WideString& path,
                 CPDF_Dictionary* spec, int32_t is_annot, CPDF_Dictionary* object,
                 int32_t page_index);
  // Borrowed: the open document opened from spec, or null.
  IReader_Document* FindOpened(const CPDF_Dictionary* spec) const;
  bool IsOpen(const CPDF_Dictionary* spec) const { return FindOpened(spec) != nullptr; }
  // Borrowed: the document's record, or null.
  CReader_OpenedAttachment* GetRecord(IReader_Document* document) const;

  void OnDocumentWillSave(IReader_Document* document) override;
  void OnDocumentSaved(IReader_Document* document) override;
  void OnDocChanged(IReader_Document* document) override;
  // The attachments panel's buttons for the document, as they stand now.
  void UpdateButtons(IReader_Document* document);
  void OnDocumentWillClose(IReader_Document* document) override;

 private:
  CReader_OpenedAttachment* EnsureRecord(IReader_Document* document);

  CReader_App* app_;
  CReader_AttachmentsNotify* notify_;
};

// Page insertion, deletion, replacement and exchange drop the annotation
// rows before and read them again after.
class CReader_AttachmentAnnotListener : public CReader_DocChangeListener {
 public:
  explicit CReader_AttachmentAnnotListener(CReader_AttachmentsNotify* notify) : notify_(notify) {}
  void OnPagesWillInsert(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesDidInsert(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesWillDelete(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesDidDelete(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesWillReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                          const CKL_DWordArray* pages) override;
  void OnPagesDidReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                         const CKL_DWordArray* pages) override;
  void OnPagesWillExchange(IReader_Document* doc, int32_t a, int32_t b) override;
  void OnPagesDidExchange(IReader_Document* doc, int32_t a, int32_t b) override;

 private:
  CReader_AttachmentsNotify* notify_;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTDOCLISTENER_H_

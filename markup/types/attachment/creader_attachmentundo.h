// The undo steps of file attachments: creating an attachment annotation,
// adding, deleting and describing a document attachment, changing an
// annotation's icon, moving it (also to another page) and editing its
// description. Each keeps the page and the dictionary, finds the annotation
// again on every Undo and Redo (doing nothing when it is gone) and ends by
// marking the document changed.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTUNDO_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTUNDO_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_datetime.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_Page;
class IReader_Document;

// The module's undo captions.
enum : uint32_t {
  kAttachCaptionCreate = 23706,
  kAttachCaptionDelete = 23707,
  kAttachCaptionIcon = 23708,
  kAttachCaptionMove = 23709,
  kAttachCaptionDescription = 23710,
  kAttachCaptionIconGroup = 23717,
};

class CReader_AttachmentCreateUndo : public CReader_UndoItem {
 public:
  // Borrowed: the page and the dictionaries belong to the document.
  CReader_AttachmentCreateUndo(CReader_Page* page, CPDF_Dictionary* dict,
                               CPDF_Dictionary* popup_dict, const CKL_DateTime& modified);
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 private:
  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  CPDF_Dictionary* popup_dict_;
  CKL_DateTime modified_;
};

class CReader_DocAttachmentUndo : public CReader_UndoItem {
 public:
  enum Kind : int32_t { kAdd = 0, kDelete = 1, kDescription = 2 };
  // Borrowed: spec is an indirect object of the document.
  CReader_DocAttachmentUndo(IReader_Document* document, CPDF_Dictionary* spec, int32_t kind,
                            const CKL_WideString& old_description = {},
                            const CKL_WideString& new_description = {});
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 private:
  void Remove();
  void ReAdd();
  void Describe(const CKL_WideString& text);

  IReader_Document* document_;
  CPDF_Dictionary* spec_;
  int32_t kind_;
  CKL_WideString old_description_;
  CKL_WideString new_description_;
};

// Undo and Redo exchange the recorded icon and date with the current ones.
class CReader_AttachmentIconUndo : public CReader_UndoItem {
 public:
  CReader_AttachmentIconUndo(CReader_Page* page, CPDF_Dictionary* dict, int32_t icon,
                             const CKL_DateTime& modified);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 private:
  void Exchange();

  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  int32_t icon_;
  CKL_DateTime modified_;
};

// The recorded state of a move: the page it is on, its box, "Rotate", the
// popup's placement and the date.
struct CReader_AttachmentMoveState {
  CReader_Page* page = nullptr;
  CKL_FloatRect rect;
  int32_t rotate = 0;
  bool has_popup_rect = false;
  CKL_FloatRect popup_rect;
  CKL_DateTime modified;
};

class CReader_AttachmentMoveUndo : public CReader_UndoItem {
 public:
  // before: where the annotation was; after: where it is now.
  CReader_AttachmentMoveUndo(CPDF_Dictionary* dict, const CReader_AttachmentMoveState& before,
                             const CReader_AttachmentMoveState& after);
  void Undo() override { Apply(after_, before_); }
  void Redo() override { Apply(before_, after_); }
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 private:
  // Moves the annotation from the state it is in (from) to to.
  void Apply(const CReader_AttachmentMoveState& from, const CReader_AttachmentMoveState& to);

  CPDF_Dictionary* dict_;
  CReader_AttachmentMoveState before_;
  CReader_AttachmentMoveState after_;
};

class CReader_AttachmentDescUndo : public CReader_UndoItem {
 public:
  CReader_AttachmentDescUndo(CReader_Page* page, CPDF_Dictionary* dict,
                             const CKL_WideString& old_contents, const CKL_WideString& new_contents,
                             const CKL_DateTime& old_modified, const CKL_DateTime& new_modified);
  void Undo() override { Apply(old_contents_, old_modified_); }
  void Redo() override { Apply(new_contents_, new_modified_); }
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 private:
  void Apply(const CKL_WideString& contents, const CKL_DateTime& modified);

  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  CKL_WideString old_contents_;
  CKL_WideString new_contents_;
  CKL_DateTime old_modified_;
  CKL_DateTime new_modified_;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTUNDO_H_

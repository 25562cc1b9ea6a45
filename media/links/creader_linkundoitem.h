// CReader_LinkUndoItem: one undo step that created or deleted a link. It
// keeps the page and the link's dictionary (both borrowed: the document
// owns them) and finds the link's object again on every Undo and Redo, so
// it survives the object being made anew.
#ifndef MEDIA_LINKS_CREADER_LINKUNDOITEM_H_
#define MEDIA_LINKS_CREADER_LINKUNDOITEM_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_Page;

// Kinds of CReader_LinkUndoItem.
enum : int32_t {
  kLinkUndoCreated = 0,
  kLinkUndoDeleted = 1,
};

class CReader_LinkUndoItem final : public CReader_UndoItem {
 public:
  // Borrowed: the page and dictionary must outlive the item (the
  // document's undo stack ends with the document).
  CReader_LinkUndoItem(CReader_Page* page, CPDF_Dictionary* dict, int32_t kind)
      : page_(page), dict_(dict), kind_(kind) {}
  void SetCaption(const CKL_WideString& caption) { caption_ = caption; }

  // Undo of a creation and Redo of a deletion take the link off the page;
  // the other two add the dictionary back at the end of the page's
  // annotations.
  void Undo() override { Flip(kind_ == kLinkUndoDeleted); }
  void Redo() override { Flip(kind_ == kLinkUndoCreated); }
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_LinkUndoItem() override = default;
  void Flip(bool add);

  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  int32_t kind_;
  CKL_WideString caption_;
};

#endif  // MEDIA_LINKS_CREADER_LINKUNDOITEM_H_

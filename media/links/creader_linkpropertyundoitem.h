// CReader_LinkPropertyUndoItem: one change of a link's appearance property
// (border width, highlight mode, border style or colour) as an undo step.
// It keeps the page and the link's dictionary (borrowed: the document owns
// them), the property's kind and, per kind, the value Undo restores and
// the one Redo restores; each flip reads the current value into the other
// side first.
#ifndef MEDIA_LINKS_CREADER_LINKPROPERTYUNDOITEM_H_
#define MEDIA_LINKS_CREADER_LINKPROPERTYUNDOITEM_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_LinkAnnot;
class CReader_Page;

// Kinds of CReader_LinkPropertyUndoItem, also the index of its value
// pairs.
enum : int32_t {
  kLinkPropertyWidth = 0,
  kLinkPropertyHighlight = 1,
  kLinkPropertyStyle = 2,
  kLinkPropertyColor = 3,
  kLinkPropertyCount = 4,
};

// The link's value of the kind (a colour as 0x00BBGGRR, 0 without "C"), and
// its change (a colour always written as RGB).
uint32_t Link_ReadProperty(CReader_LinkAnnot* link, int32_t kind);
void Link_WriteProperty(CReader_LinkAnnot* link, int32_t kind, uint32_t value);

class CReader_LinkPropertyUndoItem final : public CReader_UndoItem {
 public:
  // Borrowed: the page and dictionary must outlive the item. Both colour
  // values start as pure red (255), the others as 0.
  CReader_LinkPropertyUndoItem(CReader_Page* page, CPDF_Dictionary* dict, int32_t kind);
  void SetCaption(const CKL_WideString& caption) { caption_ = caption; }
  // The values of the kind Undo and Redo write (colours as 0x00BBGGRR).
  void SetValues(int32_t kind, uint32_t undo_value, uint32_t redo_value);

  void Undo() override { Flip(true); }
  void Redo() override { Flip(false); }
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_LinkPropertyUndoItem() override = default;
  void Flip(bool undo);

  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  int32_t kind_;
  CKL_WideString caption_;
  struct Pair {
    uint32_t undo_value;
    uint32_t redo_value;
  };
  Pair values_[kLinkPropertyCount];
};

#endif  // MEDIA_LINKS_CREADER_LINKPROPERTYUNDOITEM_H_

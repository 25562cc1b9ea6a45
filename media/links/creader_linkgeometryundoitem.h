// The undo steps of link geometry: CReader_LinkGeometryUndoItem for a move
// or resize on the link's page, CReader_LinkPageMoveUndoItem for a move to
// another page. Each keeps the page(s) and the link's dictionary (both
// borrowed: the document owns them) and finds the link's object again on
// every Undo and Redo. A rectangle link keeps its "Rect" before and after,
// a quadrilateral link its four vertices.
#ifndef MEDIA_LINKS_CREADER_LINKGEOMETRYUNDOITEM_H_
#define MEDIA_LINKS_CREADER_LINKGEOMETRYUNDOITEM_H_

#include <cstdint>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_Page;

// Kinds of the geometry items.
enum : int32_t {
  kLinkGeometryRect = 0,
  kLinkGeometryQuad = 1,
};

// The geometry of a link at one moment.
struct CReader_LinkGeometry {
  CKL_FloatRect rect;
  std::vector<CKL_PointF> quad;
};

class CReader_LinkGeometryUndoItem final : public CReader_UndoItem {
 public:
  // Borrowed: the page and dictionary must outlive the item.
  CReader_LinkGeometryUndoItem(CReader_Page* page, CPDF_Dictionary* dict, int32_t kind)
      : page_(page), dict_(dict), kind_(kind) {}
  void SetCaption(const CKL_WideString& caption) { caption_ = caption; }
  void SetBefore(const CReader_LinkGeometry& before) { before_ = before; }
  void SetAfter(const CReader_LinkGeometry& after) { after_ = after; }

  void Undo() override { Apply(before_, &after_); }
  void Redo() override { Apply(after_, &before_); }
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_LinkGeometryUndoItem() override = default;
  // Writes `geometry`; a rectangle link's current "Rect" becomes `other`'s.
  void Apply(const CReader_LinkGeometry& geometry, CReader_LinkGeometry* other);

  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  int32_t kind_;
  CKL_WideString caption_;
  CReader_LinkGeometry before_;
  CReader_LinkGeometry after_;
};

class CReader_LinkPageMoveUndoItem final : public CReader_UndoItem {
 public:
  // Borrowed: both pages and the dictionary must outlive the item.
  CReader_LinkPageMoveUndoItem(CReader_Page* source, CReader_Page* target, CPDF_Dictionary* dict,
                               int32_t kind)
      : source_(source), target_(target), dict_(dict), kind_(kind) {}
  void SetCaption(const CKL_WideString& caption) { caption_ = caption; }
  void SetBefore(const CReader_LinkGeometry& before) { before_ = before; }
  void SetAfter(const CReader_LinkGeometry& after) { after_ = after; }

  // Undo moves the link from the target back to the source page with its
  // old geometry; Redo the other way. Nothing when the link is not on the
  // page it should leave.
  void Undo() override { Move(target_, source_, before_); }
  void Redo() override { Move(source_, target_, after_); }
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_LinkPageMoveUndoItem() override = default;
  void Move(CReader_Page* from, CReader_Page* to, const CReader_LinkGeometry& geometry);

  CReader_Page* source_;
  CReader_Page* target_;
  CPDF_Dictionary* dict_;
  int32_t kind_;
  CKL_WideString caption_;
  CReader_LinkGeometry before_;
  CReader_LinkGeometry after_;
};

// Writes the geometry of the kind into the link and rebuilds its
// appearance.
class CReader_LinkAnnot;
void Link_WriteGeometry(CReader_LinkAnnot* link, int32_t kind,
                        const CReader_LinkGeometry& geometry);
// The link's current geometry.
CReader_LinkGeometry Link_ReadGeometry(CReader_LinkAnnot* link);

#endif  // MEDIA_LINKS_CREADER_LINKGEOMETRYUNDOITEM_H_

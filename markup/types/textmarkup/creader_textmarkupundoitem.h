// Undo items of the text markups: CReader_TextMarkupUndoItem records the
// creation of a markup or a change of its colour or opacity (with its
// modified date), CReader_ReplaceUndoItem the grouping of a replace mark's
// strike-out under its caret. Both hold the page and dictionaries, never
// annotation objects: each undo and redo finds the annotation again and
// does nothing when it is gone.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPUNDOITEM_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPUNDOITEM_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_datetime.h"

class CPDF_Dictionary;
class CReader_MarkupAnnot;
class CReader_Page;
class IReader_App;

// Kinds of CReader_TextMarkupUndoItem and of Reader_MakeTextMarkupCaption.
enum : int32_t {
  kTextMarkupUndoNone = -1,
  kTextMarkupUndoCreated = 0,
  kTextMarkupUndoColor = 2,
  kTextMarkupUndoOpacity = 3,
};

// "Create '%s'" (kind 0) or "Change '%s' %s" with "Color" (2) or
// "Opacity" (3), named by the dictionary's "Subj" or, without one,
// "Annotions"; empty for another kind.
CKL_WideString Reader_MakeTextMarkupCaption(IReader_App* app, int32_t kind,
                                            CPDF_Dictionary* annot_dict);

class CReader_TextMarkupUndoItem : public CReader_UndoItem {
 public:
  // Takes the annotation's page, dictionary and popup dictionary. app is
  // borrowed and outlives the item (the application ends after every
  // document's history).
  CReader_TextMarkupUndoItem(IReader_App* app, CReader_MarkupAnnot* annot);

  void MarkCreated() { kind_ = kTextMarkupUndoCreated; }
  void SetColors(uint32_t old_color, uint32_t new_color);
  void SetOpacities(int32_t old_opacity, int32_t new_opacity);
  void SetDates(const CKL_DateTime& old_date, const CKL_DateTime& new_date, bool had_date);
  int32_t GetKind() const { return kind_; }

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 private:
  ~CReader_TextMarkupUndoItem() override = default;
  void Apply(bool undo);
  void ApplyCreated(bool undo);

  IReader_App* app_;
  CReader_Page* page_ = nullptr;
  CPDF_Dictionary* dict_ = nullptr;
  CPDF_Dictionary* popup_dict_ = nullptr;
  int32_t kind_ = kTextMarkupUndoNone;
  uint32_t old_color_ = 0, new_color_ = 0;
  int32_t old_opacity_ = 100, new_opacity_ = 100;
  bool dates_ = false;
  bool had_date_ = false;
  CKL_DateTime old_date_, new_date_;
  int32_t list_visible_ = 1;
};

class CReader_ReplaceUndoItem : public CReader_UndoItem {
 public:
  // Takes the caret's page and dictionary.
  explicit CReader_ReplaceUndoItem(CReader_MarkupAnnot* caret);
  void SetStrikeOut(CReader_MarkupAnnot* strike_out);

  // Undo ungroups the strike-out; redo joins it to the caret again.
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return {}; }
  void Release() override { delete this; }

 private:
  ~CReader_ReplaceUndoItem() override = default;

  CReader_Page* page_ = nullptr;
  CPDF_Dictionary* caret_dict_ = nullptr;
  CPDF_Dictionary* strike_dict_ = nullptr;
};

// Joins the strike-out to the caret ("RT" /Group, "IRT" to the caret) and
// rebuilds the caret's relation lists.
void Reader_JoinReplaceGroup(CReader_MarkupAnnot* strike_out, CReader_MarkupAnnot* caret);

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPUNDOITEM_H_

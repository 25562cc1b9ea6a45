// The undo steps of free text annotations: creation, geometry (move,
// resize, arrange, move to another page) and the property changes (typing
// and nine format properties). A step keeps the page and the annotation
// dictionary, never the annotation object: every undo and redo looks the
// object up on the page again and does nothing when it is gone. Captions
// are loaded from the "FreeText" module's texts each time they are asked
// for.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTUNDO_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTUNDO_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "markup/types/freetext/creader_freetextannot.h"

class CPDF_Dictionary;
class CReader_Page;
class IReader_App;

// The free text geometry at one moment: "Rect", "RD", "CL" and "M".
struct CReader_FreeTextGeometry {
  CKL_FloatRect rect;
  bool has_rd = false;
  CReader_FreeTextMargins rd;
  // "CL" as it was: absent, or its points with or without a knee.
  bool has_callout_line = false;
  CKL_PointF start;
  bool has_knee = false;
  CKL_PointF knee;
  CKL_PointF end;
  // "M" as stored, so that an undo gives back the very text.
  bool has_modified = false;
  CKL_ByteString modified;
};

CReader_FreeTextGeometry Reader_TakeFreeTextGeometry(CReader_FreeTextAnnot* annot);
// Writes "Rect", the margins when write_rd, and "CL" for a callout that
// had one. "M": the stored text, or with remove_missing_date and no date
// in the snapshot, "M" removed.
void Reader_WriteFreeTextGeometry(CReader_FreeTextAnnot* annot, const CReader_FreeTextGeometry& g,
                                  bool write_rd, bool remove_missing_date);

// The display name of the annotation's intent in undo captions:
// "Textbox", "Typewriter" or "Callout" (the module's texts 26515, 26514,
// 26516).
CKL_WideString Reader_GetFreeTextIntentTitle(IReader_App* app, const CPDF_Dictionary* dict);

class CReader_FreeTextUndoItem : public CReader_UndoItem {
 public:
  // Borrowed: the page (its document outlives the history) and the
  // dictionary (owned by the document's objects).
  CReader_FreeTextUndoItem(CReader_Page* page, CPDF_Dictionary* dict);
  void Release() override { delete this; }

  CReader_Page* GetPage() const { return page_; }
  CPDF_Dictionary* GetDict() const { return dict_; }

 protected:
  ~CReader_FreeTextUndoItem() override;
  // Borrowed: the page's object of the dictionary, or null.
  CReader_FreeTextAnnot* Find(CReader_Page* page) const;
  // The caption with "%s" filled by the intent's title.
  CKL_WideString IntentCaption(uint32_t id) const;

  CReader_Page* page_;
  IReader_App* app_;
  CPDF_Dictionary* dict_;
};

class CReader_FreeTextCreateUndo final : public CReader_FreeTextUndoItem {
 public:
  // popup_dict: the annotation's popup annotation, or null.
  CReader_FreeTextCreateUndo(CReader_Page* page, CPDF_Dictionary* dict,
                             CPDF_Dictionary* popup_dict);
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override;

 private:
  ~CReader_FreeTextCreateUndo() override = default;
  CPDF_Dictionary* popup_dict_;
};

class CReader_FreeTextGeometryUndo final : public CReader_FreeTextUndoItem {
 public:
  // page: where the annotation was before the change; target: where it is
  // after it. move 1 captions "Move '%s'", 0 "Change '%s'".
  CReader_FreeTextGeometryUndo(CReader_Page* page, CPDF_Dictionary* dict,
                               const CReader_FreeTextGeometry& before,
                               const CReader_FreeTextGeometry& after, CReader_Page* target,
                               int32_t move);
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override;
  int32_t IsMove() const { return move_; }

 private:
  ~CReader_FreeTextGeometryUndo() override = default;
  void Apply(bool undo);

  CReader_FreeTextGeometry before_;
  CReader_FreeTextGeometry after_;
  CReader_Page* target_;
  int32_t move_;
};

// The property kinds, each with its caption.
enum class CReader_FreeTextProperty : int32_t {
  kTyping,
  kFont,
  kFontSize,
  kBorderColor,
  kTextColor,
  kFillColor,
  kAlignment,
  kCharSpace,
  kHorzScale,
  kLineLeading,
};

// One value of a property: the field of its kind is the one used
// (contents for typing, name for the font, number for size, spacing and
// leading, color for the colours, integer for alignment and scale;
// present says whether a fill colour exists).
struct CReader_FreeTextPropertyValue {
  CKL_WideString contents;
  CKL_ByteString name;
  float number = 0;
  uint32_t color = 0;
  int32_t integer = 0;
  bool present = true;
};

class CReader_FreeTextPropertyUndo final : public CReader_FreeTextUndoItem {
 public:
  CReader_FreeTextPropertyUndo(CReader_Page* page, CPDF_Dictionary* dict,
                               const CReader_FreeTextGeometry& before,
                               const CReader_FreeTextGeometry& after, CReader_FreeTextProperty kind,
                               const CReader_FreeTextPropertyValue& old_value,
                               const CReader_FreeTextPropertyValue& new_value);
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override;
  void ApplyOld(CReader_FreeTextAnnot* annot) { ApplyValue(annot, old_value_); }
  void ApplyNew(CReader_FreeTextAnnot* annot) { ApplyValue(annot, new_value_); }
  CReader_FreeTextProperty GetKind() const { return kind_; }

 private:
  ~CReader_FreeTextPropertyUndo() override = default;
  void Apply(bool undo);
  void ApplyValue(CReader_FreeTextAnnot* annot, const CReader_FreeTextPropertyValue& value);

  CReader_FreeTextGeometry before_;
  CReader_FreeTextGeometry after_;
  CReader_FreeTextProperty kind_;
  CReader_FreeTextPropertyValue old_value_;
  CReader_FreeTextPropertyValue new_value_;
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTUNDO_H_

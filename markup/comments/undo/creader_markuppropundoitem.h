// Undo items of one property change and of one move or resize of a markup
// annotation. Like every comment undo item they hold the annotation's
// dictionary and page and find the annotation object again each time they
// are applied; a missing annotation makes them do nothing.
#ifndef MARKUP_COMMENTS_UNDO_CREADER_MARKUPPROPUNDOITEM_H_
#define MARKUP_COMMENTS_UNDO_CREADER_MARKUPPROPUNDOITEM_H_

#include <cstdint>
#include <string>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_datetime.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_MarkupAnnot;
class CReader_Page;

// Property kinds of CReader_MarkupPropUndoItem; 4, 12 and 15 are unused.
enum : int32_t {
  kPropUndoDatesOnly = -1,
  kPropUndoOpacity = 0,
  kPropUndoColor = 1,
  kPropUndoFillColor = 2,
  kPropUndoBorderWidth = 3,
  kPropUndoCloudyStyle = 5,
  kPropUndoBorderStyle = 6,
  kPropUndoDashStyle = 7,
  kPropUndoCloudIntensity = 8,
  kPropUndoLineStart = 9,
  kPropUndoLineEnd = 10,
  kPropUndoShowTextInLine = 11,
  kPropUndoAuthor = 13,
  kPropUndoSubject = 14,
};

// The markup object of the dictionary while the page still holds it, or
// null.
CReader_MarkupAnnot* Reader_FindMarkupOnPage(CReader_Page* page, const CPDF_Dictionary* dict);

class CReader_MarkupPropUndoItem : public CReader_UndoItem {
 public:
  // Five words per value block: word 0 the value, word 1 the "has colour"
  // or "no fill" flag; the text kinds keep their texts beside the words.
  struct Value {
    int32_t words[5] = {0, 0, 0, 0, 0};
    std::u16string text;
  };

  // Kind -1, zero values and no dates; the dictionary and the page are the
  // annotation's.
  explicit CReader_MarkupPropUndoItem(CReader_MarkupAnnot* annot);

  // One setter per kind; each stores the kind and both values.
  void SetOpacity(int32_t old_percent, int32_t new_percent);
  void SetColor(uint32_t old_color, bool old_has, uint32_t new_color, bool new_has);
  void SetFillColor(uint32_t old_color, bool old_none, uint32_t new_color, bool new_none);
  void SetBorderWidth(int32_t old_width, int32_t new_width);
  void SetCloudyStyle(int32_t old_style, int32_t new_style);
  void SetBorderStyle(int32_t old_style, int32_t new_style);
  // Predefined dash styles 1-6 (0 is applied as 1).
  void SetDashStyle(int32_t old_style, int32_t new_style);
  void SetCloudIntensity(int32_t old_value, int32_t new_value);
  void SetLineStart(int32_t old_code, int32_t new_code);
  void SetLineEnd(int32_t old_code, int32_t new_code);
  // The old value is the inverted flag.
  void SetShowTextInLine(int32_t flag);
  void SetAuthor(const CKL_WideString& old_text, const CKL_WideString& new_text);
  void SetSubject(const CKL_WideString& old_text, const CKL_WideString& new_text);
  void SetDates(const CKL_DateTime& old_date, const CKL_DateTime& new_date);

  void Apply(bool undo);
  void Undo() override { Apply(true); }
  void Redo() override { Apply(false); }
  // "Change '%s' Property" with the annotation's subject read now.
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

  int32_t GetKind() const { return kind_; }
  const Value& GetOld() const { return old_; }
  const Value& GetNew() const { return new_; }

 protected:
  ~CReader_MarkupPropUndoItem() override = default;

 private:
  void SetWords(int32_t kind, int32_t old0, int32_t old1, int32_t new0, int32_t new1);
  void ApplyValue(CReader_MarkupAnnot* annot, const Value& value);

  int32_t kind_ = kPropUndoDatesOnly;
  CPDF_Dictionary* dict_ = nullptr;
  CReader_Page* page_ = nullptr;
  Value old_;
  Value new_;
  CReader_UndoValues<CKL_DateTime> dates_;
  int32_t dates_recorded_ = 0;
};

class CReader_MarkupMoveUndoItem : public CReader_UndoItem {
 public:
  // The dictionary, page and subject ("Subj") of the annotation.
  explicit CReader_MarkupMoveUndoItem(CReader_MarkupAnnot* annot);

  void SetRects(const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect);
  void SetDates(const CKL_DateTime& old_date, const CKL_DateTime& new_date);

  void Apply(bool undo);
  void Undo() override { Apply(true); }
  void Redo() override { Apply(false); }
  // "Move '%s'" with the subject the annotation had when the item was made.
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 protected:
  ~CReader_MarkupMoveUndoItem() override = default;

 private:
  CPDF_Dictionary* dict_ = nullptr;
  CReader_Page* page_ = nullptr;
  CReader_UndoValues<CKL_FloatRect> rects_;
  CReader_UndoValues<CKL_DateTime> dates_;
  CKL_WideString subject_;
};

#endif  // MARKUP_COMMENTS_UNDO_CREADER_MARKUPPROPUNDOITEM_H_

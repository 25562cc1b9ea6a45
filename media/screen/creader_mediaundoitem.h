// The undo steps of every change the media family makes to a Screen or
// Sound annotation. Each item names its annotation by page and dictionary,
// never by object (the object may be released and made anew meanwhile),
// and finds the object again on its page at every step. After writing a
// value back it repaints the annotation (when the item says so), refreshes
// the property box and marks the document changed; an annotation no longer
// on its page makes the write do nothing, the refreshes still happen.
#ifndef MEDIA_SCREEN_CREADER_MEDIAUNDOITEM_H_
#define MEDIA_SCREEN_CREADER_MEDIAUNDOITEM_H_

#include <cstdint>

#include "annot/annots/creader_baseannot.h"
#include "annot/undo/creader_undoitem.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPDF_Object;
class CReader_Page;

class CReader_MediaUndoItem : public CReader_UndoItem {
 public:
  // Borrowed: the page and the dictionary must outlive the item (the
  // document's undo stack ends with the document).
  CReader_MediaUndoItem(CReader_Page* page, CPDF_Dictionary* dict, const CKL_WideString& caption);
  // The annotation's page and dictionary.
  CReader_MediaUndoItem(CReader_BaseAnnot* annot, const CKL_WideString& caption);

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 protected:
  ~CReader_MediaUndoItem() override = default;
  // Writes the value before the change (undo) or after it.
  virtual void Apply(bool undo) = 0;
  // With the repaint flag: the annotation's appearance rebuilt and shown
  // in every view of its page.
  void RefreshAppearance();
  void RefreshPropertyBox();
  // Borrowed: the annotation's object on the item's page, or null.
  CReader_BaseAnnot* FindAnnot() const;

  CReader_Page* page_;
  CPDF_Dictionary* dict_;
  CKL_WideString caption_;
  bool repaint_ = false;
};

// One entry of a dictionary of the annotation (the annotation's own, its
// "MK", a rendition...) set to a value: a text as a PDF text string (empty
// removes the key), an object as a reference to it (null removes the key),
// a number, an integer. One template over the value type.
template <typename Value>
class CReader_MediaEntryUndoItem final : public CReader_MediaUndoItem {
 public:
  using CReader_MediaUndoItem::CReader_MediaUndoItem;
  // The target is the annotation's dictionary, a direct dictionary inside
  // it (found again by its key at every step) or an indirect object of the
  // document. Objects are borrowed indirect objects of the document.
  void Set(CPDF_Dictionary* target, const CKL_ByteString& key, const Value& old_value,
           const Value& new_value, bool repaint);

 private:
  ~CReader_MediaEntryUndoItem() override = default;
  void Apply(bool undo) override;
  CPDF_Dictionary* Target() const;

  CPDF_Dictionary* target_ = nullptr;  // null: the annotation's child target_key_
  CKL_ByteString target_key_;
  CKL_ByteString key_;
  Value old_value_{};
  Value new_value_{};
};

using CReader_MediaTextUndoItem = CReader_MediaEntryUndoItem<CKL_WideString>;
using CReader_MediaObjectUndoItem = CReader_MediaEntryUndoItem<CPDF_Object*>;
using CReader_MediaNumberUndoItem = CReader_MediaEntryUndoItem<float>;
using CReader_MediaIntegerUndoItem = CReader_MediaEntryUndoItem<int32_t>;

// A property the annotation object writes itself (border width and style,
// colour), on the object found on the page. One template over the setter.
template <typename Value, void (CReader_BaseAnnot::*Setter)(Value)>
class CReader_MediaAnnotSetterUndoItem final : public CReader_MediaUndoItem {
 public:
  using CReader_MediaUndoItem::CReader_MediaUndoItem;
  void Set(Value old_value, Value new_value);

 private:
  ~CReader_MediaAnnotSetterUndoItem() override = default;
  void Apply(bool undo) override;

  Value old_value_{};
  Value new_value_{};
};

using CReader_MediaBorderWidthUndoItem =
    CReader_MediaAnnotSetterUndoItem<int32_t, &CReader_BaseAnnot::SetBorderWidth>;
using CReader_MediaBorderStyleUndoItem =
    CReader_MediaAnnotSetterUndoItem<int32_t, &CReader_BaseAnnot::SetBorderStyle>;
// Colours as 0x00BBGGRR ("C").
using CReader_MediaColorUndoItem =
    CReader_MediaAnnotSetterUndoItem<uint32_t, &CReader_BaseAnnot::SetColor>;

// Swaps the screen's icon fit with the one the item holds.
class CReader_MediaIconFitUndoItem final : public CReader_MediaUndoItem {
 public:
  using CReader_MediaUndoItem::CReader_MediaUndoItem;
  // Takes the values of the fit ("SW", "S", "FB", "A"), before the new one
  // is written.
  void Capture(const CPDF_Dictionary* fit);

 private:
  ~CReader_MediaIconFitUndoItem() override = default;
  void Apply(bool undo) override;

  int32_t scale_method_ = 0;
  bool proportional_ = false;
  bool fit_bounds_ = false;
  float x_ = 0.5f;
  float y_ = 0.5f;
};

// Swaps the Sound annotation's "Name" with the item's ("Ear" when the
// annotation has none).
class CReader_SoundIconUndoItem final : public CReader_MediaUndoItem {
 public:
  CReader_SoundIconUndoItem(CReader_BaseAnnot* annot, const CKL_WideString& caption,
                            const CKL_ByteString& old_name);

 private:
  ~CReader_SoundIconUndoItem() override = default;
  void Apply(bool undo) override;

  CKL_ByteString name_;
};

// A move or resize, possibly to another page; the item's page follows the
// annotation. A screen moved between pages keeps its picture upright: its
// rotation changes by the difference of the pages' Rotate.
class CReader_MediaMoveUndoItem final : public CReader_MediaUndoItem {
 public:
  using CReader_MediaUndoItem::CReader_MediaUndoItem;
  // Both pages null: the item's page before and after.
  void SetRects(const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect,
                CReader_Page* page_before, CReader_Page* page_after);

 private:
  ~CReader_MediaMoveUndoItem() override = default;
  void Apply(bool undo) override;

  CReader_Page* page_before_ = nullptr;
  CReader_Page* page_after_ = nullptr;
  CKL_FloatRect old_rect_;
  CKL_FloatRect new_rect_;
};

// A creation or deletion: the same dictionary is taken off its page and
// added back at the end of "Annots".
class CReader_MediaCreateDeleteUndoItem final : public CReader_MediaUndoItem {
 public:
  using CReader_MediaUndoItem::CReader_MediaUndoItem;
  void MarkCreated() { kind_ = 0; }
  void MarkDeleted() { kind_ = 1; }

 private:
  ~CReader_MediaCreateDeleteUndoItem() override = default;
  void Apply(bool undo) override;

  int32_t kind_ = -1;
};

#endif  // MEDIA_SCREEN_CREADER_MEDIAUNDOITEM_H_

#include "media/screen/creader_mediaundoitem.h"

#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_iconfit.h"

namespace media_undo {

// Device pixels around a moved annotation's old place that are repainted,
// and page units around a removed one.
constexpr int32_t kMoveMargin = 3;
constexpr float kRemoveMargin = 5.0f;

CPDF_IndirectObjectTable* TableOf(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  return pdf ? pdf->GetObjectTable() : nullptr;
}

void PutEntry(CPDF_Dictionary* target, const CKL_ByteString& key, const CKL_WideString& value,
              CPDF_IndirectObjectTable*) {
  if (value.IsEmpty()) {
    target->Remove(key);
    return;
  }
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, value, value.GetLength());
  target->PutString(key, bytes);
}

void PutEntry(CPDF_Dictionary* target, const CKL_ByteString& key, CPDF_Object* value,
              CPDF_IndirectObjectTable* table) {
  if (!value) {
    target->Remove(key);
    return;
  }
  // Only an indirect object can be referred to; a direct one belongs to
  // its parent.
  if (table && value->GetObjNum()) target->PutReference(key, table, value->GetObjNum());
}

void PutEntry(CPDF_Dictionary* target, const CKL_ByteString& key, float value,
              CPDF_IndirectObjectTable*) {
  target->PutNumber(key, value);
}

void PutEntry(CPDF_Dictionary* target, const CKL_ByteString& key, int32_t value,
              CPDF_IndirectObjectTable*) {
  target->PutInteger(key, value);
}

// The key under which parent holds child directly; empty when it does not.
CKL_ByteString ChildKey(const CPDF_Dictionary* parent, const CPDF_Dictionary* child) {
  KL_POSITION position = parent->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = parent->NextEntry(position, key);
    if (value == child) return key;
  }
  return CKL_ByteString();
}

// The page's inherited Rotate as a reduced value.
int64_t RotateOf(CReader_Page* page) {
  return Media_GetPageRotation(page ? page->GetPageDict() : nullptr);
}

// The rectangle grown by kMoveMargin device pixels in the page's first
// view, back in page space; the rectangle itself without a view.
CKL_FloatRect GrowInView(CReader_Page* page, const CKL_FloatRect& rect) {
  CReader_PageView* view = page ? page->GetPageView(0) : nullptr;
  CKL_FloatRect out = rect;
  out.Normalize();
  if (!view) return out;
  KL_RECT device;
  view->PageRectToDevice(out, &device);
  device.Normalize();
  float left = 0, top = 0, right = 0, bottom = 0;
  view->DeviceToPage(device.left - kMoveMargin, device.top - kMoveMargin, &left, &top);
  view->DeviceToPage(device.right + kMoveMargin, device.bottom + kMoveMargin, &right, &bottom);
  out = CKL_FloatRect(left, right, bottom, top);
  out.Normalize();
  return out;
}

}  // namespace media_undo

using namespace media_undo;

CReader_MediaUndoItem::CReader_MediaUndoItem(CReader_Page* page, CPDF_Dictionary* dict,
                                             const CKL_WideString& caption)
    : page_(page), dict_(dict), caption_(caption) {}

CReader_MediaUndoItem::CReader_MediaUndoItem(CReader_BaseAnnot* annot,
                                             const CKL_WideString& caption)
    : page_(annot ? annot->GetOwnerPage() : nullptr),
      dict_(annot ? annot->GetAnnotDict() : nullptr),
      caption_(caption) {}

void CReader_MediaUndoItem::Undo() {
  Apply(true);
  RefreshAppearance();
  RefreshPropertyBox();
  Reader_MarkPageChanged(page_);
}

void CReader_MediaUndoItem::Redo() {
  Apply(false);
  RefreshAppearance();
  RefreshPropertyBox();
  Reader_MarkPageChanged(page_);
}

CReader_BaseAnnot* CReader_MediaUndoItem::FindAnnot() const {
  if (!page_ || !dict_) return nullptr;
  return dynamic_cast<CReader_BaseAnnot*>(page_->FindAnnotByDict(dict_));
}

void CReader_MediaUndoItem::RefreshAppearance() {
  if (!repaint_) return;
  CReader_BaseAnnot* annot = FindAnnot();
  if (!annot) return;
  annot->ClearCachedAppearance();
  annot->ResetAppearance();
  page_->InvalidateAnnot(nullptr, annot);
}

void CReader_MediaUndoItem::RefreshPropertyBox() {
  CReader_Document* document = page_ ? page_->GetDocument() : nullptr;
  CReader_PropertyBox* box = Reader_GetPropertyBox(document ? document->GetApp() : nullptr);
  if (box && box->IsVisible() && box->GetCurrentKind() == 0) box->Update(0);
}

template <typename Value>
void CReader_MediaEntryUndoItem<Value>::Set(CPDF_Dictionary* target, const CKL_ByteString& key,
                                            const Value& old_value, const Value& new_value,
                                            bool repaint) {
  target_ = target;
  target_key_ = CKL_ByteString();
  // A direct dictionary of the annotation is found again by its key, so
  // the item holds no pointer into the annotation between steps.
  if (target && dict_ && target != dict_ && !target->GetObjNum()) {
    target_key_ = ChildKey(dict_, target);
    if (!target_key_.IsEmpty()) target_ = nullptr;
  } else if (target == dict_) {
    target_ = nullptr;
  }
  key_ = key;
  old_value_ = old_value;
  new_value_ = new_value;
  repaint_ = repaint;
}

template <typename Value>
CPDF_Dictionary* CReader_MediaEntryUndoItem<Value>::Target() const {
  if (target_) return target_;
  if (!dict_ || target_key_.IsEmpty()) return dict_;
  if (CPDF_Dictionary* child = dict_->GetDict(target_key_)) return child;
  CPDF_Dictionary* child = CPDF_Dictionary::Create();
  if (!child) return nullptr;
  dict_->Put(target_key_, child);
  return dict_->GetDict(target_key_);
}

template <typename Value>
void CReader_MediaEntryUndoItem<Value>::Apply(bool undo) {
  if (key_.IsEmpty()) return;
  if (CPDF_Dictionary* target = Target())
    PutEntry(target, key_, undo ? old_value_ : new_value_, TableOf(page_));
}

template class CReader_MediaEntryUndoItem<CKL_WideString>;
template class CReader_MediaEntryUndoItem<CPDF_Object*>;
template class CReader_MediaEntryUndoItem<float>;
template class CReader_MediaEntryUndoItem<int32_t>;

template <typename Value, void (CReader_BaseAnnot::*Setter)(Value)>
void CReader_MediaAnnotSetterUndoItem<Value, Setter>::Set(Value old_value, Value new_value) {
  old_value_ = old_value;
  new_value_ = new_value;
  repaint_ = true;
}

template <typename Value, void (CReader_BaseAnnot::*Setter)(Value)>
void CReader_MediaAnnotSetterUndoItem<Value, Setter>::Apply(bool undo) {
  if (CReader_BaseAnnot* annot = FindAnnot()) (annot->*Setter)(undo ? old_value_ : new_value_);
}

template class CReader_MediaAnnotSetterUndoItem<int32_t, &CReader_BaseAnnot::SetBorderWidth>;
template class CReader_MediaAnnotSetterUndoItem<int32_t, &CReader_BaseAnnot::SetBorderStyle>;
template class CReader_MediaAnnotSetterUndoItem<uint32_t, &CReader_BaseAnnot::SetColor>;

void CReader_MediaIconFitUndoItem::Capture(const CPDF_Dictionary* fit) {
  repaint_ = true;
  if (!fit) return;
  const CPDF_IconFit reader(const_cast<CPDF_Dictionary*>(fit));
  scale_method_ = reader.GetScaleMethod();
  proportional_ = reader.IsProportionalScale();
  fit_bounds_ = reader.GetFittingBounds();
  reader.GetIconPosition(x_, y_);
}

void CReader_MediaIconFitUndoItem::Apply(bool /*undo*/) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(FindAnnot());
  if (!screen) return;
  const int32_t scale_method = scale_method_;
  const bool proportional = proportional_, fit_bounds = fit_bounds_;
  const float x = x_, y = y_;
  if (CPDF_Dictionary* current = screen->GetIconFit()) Capture(current);
  CPDF_Dictionary* fit = CPDF_Dictionary::Create();
  if (!fit) return;
  CPDF_IconFit writer(fit);
  writer.SetScaleMethod(scale_method);
  writer.SetProportionalScale(proportional);
  writer.SetFittingBounds(fit_bounds);
  writer.SetIconPosition(x, y);
  screen->SetIconFit(fit);
}

CReader_SoundIconUndoItem::CReader_SoundIconUndoItem(CReader_BaseAnnot* annot,
                                                     const CKL_WideString& caption,
                                                     const CKL_ByteString& old_name)
    : CReader_MediaUndoItem(annot, caption), name_(old_name) {
  repaint_ = true;
}

void CReader_SoundIconUndoItem::Apply(bool /*undo*/) {
  if (!dict_) return;
  const CKL_ByteString name = name_;
  name_ = dict_->HasKey("Name") ? dict_->GetString("Name") : CKL_ByteString("Ear");
  dict_->PutName("Name", name);
}

void CReader_MediaMoveUndoItem::SetRects(const CKL_FloatRect& old_rect,
                                         const CKL_FloatRect& new_rect, CReader_Page* page_before,
                                         CReader_Page* page_after) {
  repaint_ = true;
  old_rect_ = old_rect;
  new_rect_ = new_rect;
  if (page_before && page_after) {
    page_before_ = page_before;
    page_after_ = page_after;
  } else {
    page_before_ = page_after_ = page_;
  }
}

void CReader_MediaMoveUndoItem::Apply(bool undo) {
  CReader_Page* from = undo ? page_after_ : page_before_;
  CReader_Page* to = undo ? page_before_ : page_after_;
  if (!from || !to || !dict_) return;
  CReader_Annot* annot = from->FindAnnotByDict(dict_);
  if (!annot) return;
  if (from != to) {
    if (!from->MoveAnnotToPage(to, annot)) return;
    // The picture turns with the pages' Rotate: + the page it enters, - the
    // one it leaves. The terms are reduced and summed in 64 bits, so a
    // stored "R" or Rotate near the 32-bit limits cannot overflow.
    if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot)) {
      screen->SetRotation(Media_NormalizeRotation(static_cast<int64_t>(screen->GetRotation()) +
                                                  RotateOf(to) - RotateOf(from)));
    }
    page_ = to;
  }
  dict_->PutRect("Rect", undo ? old_rect_ : new_rect_);
  from->InvalidateRects(nullptr, {GrowInView(from, undo ? new_rect_ : old_rect_)});
}

void CReader_MediaCreateDeleteUndoItem::Apply(bool undo) {
  if (kind_ < 0 || !page_ || !dict_) return;
  const bool add = undo ? kind_ == 1 : kind_ == 0;
  if (add) {
    // Never twice in "Annots".
    if (page_->FindAnnotByDict(dict_)) return;
    if (CReader_Annot* annot = page_->AddAnnotFromDict(dict_, -1))
      page_->InvalidateAnnot(nullptr, annot);
    return;
  }
  CReader_Annot* annot = page_->FindAnnotByDict(dict_);
  if (!annot) return;
  CKL_FloatRect rect = dict_->GetRect("Rect");
  rect.Normalize();
  page_->RemoveAnnot(annot);
  const float m = kRemoveMargin;
  page_->InvalidateRects(
      nullptr, {CKL_FloatRect(rect.left - m, rect.right + m, rect.bottom - m, rect.top + m)});
}

#include "pdf/interactive/cpdf_annotlist.h"

#include <algorithm>

#include "base/kl_memory.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_appearanceparses.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_rendersettings.h"

CPDF_AnnotList::CPDF_AnnotList(CPDF_Page* page) {
  if (!page || !page->GetPageDict()) return;
  page_dict_ = page->GetPageDict();
  document_ = page->document_;
  CPDF_IndirectObjectTable* table = document_ ? document_->GetObjectTable() : nullptr;
  // Other lists of this page may load on other threads; the conversion of
  // direct dictionaries and the regenerated widget appearances are made by
  // one of them at a time.
  KL_ScopedLock lock(table ? table->GetLock() : nullptr);
  CPDF_Array* annots = page_dict_->GetArray("Annots");
  if (!annots) return;
  bool regenerate = false;
  if (document_ && document_->GetRoot()) {
    if (const CPDF_Dictionary* form = document_->GetRoot()->GetDict("AcroForm"))
      regenerate = form->GetBoolean("NeedAppearances", 0) != 0;
  }
  regenerate = regenerate && CPDF_InteractiveForm::IsUpdateAPEnabled();
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_Object* raw = annots->GetRawValue(i);
    // A stream's dictionary is no annotation dictionary.
    CPDF_Object* value = annots->GetValue(i);
    CPDF_Dictionary* dict = value && value->IsDictionary() ? value->AsDictionary() : nullptr;
    if (!dict) continue;
    if (raw == dict && !dict->IsIndirect()) {
      // A reference takes the dictionary's place in the array.
      if (table && PDF_AddObjectInPlace(table, dict) != 0) dict = annots->GetDict(i);
      if (!dict) continue;
    }
    auto* annot = new CPDF_Annotation(dict);
    annot->list_ = this;
    annots_.push_back(annot);
    if (regenerate && CPDF_Annotation::GetSubtype(dict) == "Widget")
      PDF_BuildWidgetAppearance(document_, dict);
  }
}

CPDF_AnnotList::~CPDF_AnnotList() {
  for (CPDF_Annotation* annot : annots_) delete annot;
}

void CPDF_AnnotList::ParseAppearance(CPDF_FormXObject* form) {
  if (!parses_) parses_ = std::make_unique<CPDF_AppearanceParses>();
  parses_->Parse(form);
}

CKL_RefPtr<CPDF_TwinAppearance> CPDF_AnnotList::GetTwinAppearance(CPDF_IndirectObjectTable* table,
                                                                  KL_UINT32 objnum,
                                                                  const CKL_ByteString& key) {
  for (const CKL_RefPtr<CPDF_TwinAppearance>& twin : twins_)
    if (twin->GetKey() == key) return twin;
  CKL_RefPtr<CPDF_TwinAppearance> twin = CPDF_TwinAppearance::Make(table, objnum, key);
  if (!twin) return twin;
  if (twins_.size() < kKeptTwins) {
    twins_.push_back(twin);
  } else {
    twins_[next_twin_] = twin;
    next_twin_ = (next_twin_ + 1) % kKeptTwins;
  }
  return twin;
}

CPDF_Document* CPDF_AnnotList::GetScratchDocument() {
  if (!scratch_) {
    std::unique_ptr<CPDF_Document> scratch = CPDF_Document::ConstructNew();
    if (!scratch || !scratch->InitEmpty()) return nullptr;
    scratch_ = std::move(scratch);
  }
  return scratch_.get();
}

CPDF_Annotation* CPDF_AnnotList::GetAt(KL_INT32 index) const {
  return index >= 0 && index < Count() ? annots_[static_cast<size_t>(index)] : nullptr;
}

void CPDF_AnnotList::DisplayAnnots(CPDF_Page* page, CKL_RenderDevice* device,
                                   const CKL_Matrix* matrix, bool show_widgets,
                                   const CPDF_RenderSettings* settings) {
  if (!device) return;
  const bool printing = device->GetDeviceClass() == 2 ||
                        (settings && (settings->flags_ & CPDF_Annotation::kPrintRenderFlag));
  const KL_RECT clip = device->GetClipBox();
  DisplayAnnotsPass(page, device, nullptr, printing, matrix,
                    show_widgets ? kNonWidgets | kWidgets : kNonWidgets, settings, &clip);
}

void CPDF_AnnotList::DisplayAnnotsPass(CPDF_Page* page, CKL_RenderDevice* device,
                                       CPDF_RenderLayerList* context, bool printing,
                                       const CKL_Matrix* matrix, KL_INT32 pass_mask,
                                       const CPDF_RenderSettings* settings, const KL_RECT* clip) {
  const CKL_Matrix identity;
  const CKL_Matrix& transform = matrix ? *matrix : identity;
  for (const bool widgets : {false, true}) {
    if (!(pass_mask & (widgets ? kWidgets : kNonWidgets))) continue;
    for (size_t i = 0; i < annots_.size(); ++i) {
      CPDF_Annotation* annot = annots_[i];
      CPDF_Dictionary* dict = annot->GetAnnotDict();
      if ((annot->GetSubtype() == "Widget") != widgets) continue;
      const KL_INT32 flags = annot->GetFlags();
      if (flags & CPDF_Annotation::kHidden) continue;
      if (printing ? !(flags & CPDF_Annotation::kPrint) : (flags & CPDF_Annotation::kNoView) != 0)
        continue;
      if (settings && settings->oc_context_ && dict &&
          !settings->oc_context_->CheckOCGVisible(dict->GetDict("OC")))
        continue;
      if (clip) {
        CKL_FloatRect box = annot->GetRect();
        box.Transform(transform);
        KL_RECT outer = box.GetOuterRect();
        outer.Intersect(*clip);
        if (outer.right <= outer.left || outer.bottom <= outer.top) continue;
      }
      if (context) {
        annot->DrawInContext(page, context, transform, CPDF_Annotation::kNormal);
      } else if (!annot->DrawAppearance(page, device, transform, CPDF_Annotation::kNormal,
                                        settings)) {
        annot->DrawBorder(device, &transform, settings);
      }
    }
  }
}

KL_INT32 CPDF_AnnotList::GetIndex(const CPDF_Annotation* annot) const {
  const auto it = std::find(annots_.begin(), annots_.end(), annot);
  return it == annots_.end() ? -1 : static_cast<KL_INT32>(it - annots_.begin());
}

CPDF_Array* CPDF_AnnotList::GetAnnotsArray() const {
  return page_dict_ ? page_dict_->GetArray("Annots") : nullptr;
}

KL_INT32 CPDF_AnnotList::FindElement(const CPDF_Array* annots, const CPDF_Dictionary* dict) const {
  if (!annots || !dict) return -1;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    const CPDF_Object* raw = annots->GetRawValue(i);
    if (raw == dict) return i;
    if (raw && raw->IsReference() && dict->IsIndirect() &&
        raw->AsReference()->GetRefObjNum() == dict->GetObjNum() && annots->GetDict(i) == dict)
      return i;
  }
  return -1;
}

void CPDF_AnnotList::InsertElement(CPDF_Annotation* annot, KL_INT32 before_index) {
  if (!page_dict_ || !annot->GetAnnotDict()) return;
  CPDF_Array* annots = GetAnnotsArray();
  if (!annots) {
    annots = CPDF_Array::Create();
    if (!annots) return;
    page_dict_->Put("Annots", annots);
    annots = GetAnnotsArray();
    if (!annots) return;
  }
  if (FindElement(annots, annot->GetAnnotDict()) >= 0) return;
  KL_INT32 position = -1;
  if (CPDF_Annotation* next = GetAt(before_index))
    position = FindElement(annots, next->GetAnnotDict());
  CPDF_Reference* reference = annot->GetReference();
  if (!reference) return;
  if (position < 0) position = annots->GetCount();
  annots->InsertAt(position, reference);
}

CPDF_Annotation* CPDF_AnnotList::FindByDict(const CPDF_Dictionary* dict) const {
  if (!dict) return nullptr;
  std::lock_guard<std::mutex> lock(irt_mutex_);
  if (!by_dict_valid_) {
    by_dict_.clear();
    // The first of two annotations of one dictionary answers, as a walk
    // of the list would.
    by_dict_shared_ = false;
    for (CPDF_Annotation* annot : annots_) {
      if (annot->GetAnnotDict() && !by_dict_.emplace(annot->GetAnnotDict(), annot).second)
        by_dict_shared_ = true;
    }
    by_dict_valid_ = true;
  }
  const auto found = by_dict_.find(dict);
  return found == by_dict_.end() ? nullptr : found->second;
}

KL_INT32 CPDF_AnnotList::CountIRTNotesOf(const CPDF_Dictionary* dict) const {
  std::lock_guard<std::mutex> lock(irt_mutex_);
  return static_cast<KL_INT32>(IRTNotesLocked(dict).size());
}

CPDF_Annotation* CPDF_AnnotList::GetIRTNoteOf(const CPDF_Dictionary* dict, KL_INT32 n) const {
  std::lock_guard<std::mutex> lock(irt_mutex_);
  const std::vector<CPDF_Annotation*>& notes = IRTNotesLocked(dict);
  return n >= 0 && static_cast<size_t>(n) < notes.size() ? notes[static_cast<size_t>(n)] : nullptr;
}

const std::vector<CPDF_Annotation*>& CPDF_AnnotList::IRTNotesLocked(
    const CPDF_Dictionary* dict) const {
  static const std::vector<CPDF_Annotation*> kNone;
  const uint64_t edits = PDF_IRTEditCount();
  if (!irt_valid_ || irt_edits_ != edits) {
    irt_index_.clear();
    for (CPDF_Annotation* annot : annots_) {
      const CPDF_Dictionary* own = annot->GetAnnotDict();
      if (const CPDF_Dictionary* target = own ? own->GetDict("IRT") : nullptr)
        irt_index_[target].push_back(annot);
    }
    // Reading "IRT" may load objects, which is no edit of them.
    irt_edits_ = PDF_IRTEditCount();
    irt_valid_ = irt_edits_ == edits;
  }
  const auto found = dict ? irt_index_.find(dict) : irt_index_.end();
  return found == irt_index_.end() ? kNone : found->second;
}

void CPDF_AnnotList::ForgetAnnot(CPDF_Annotation* annot) {
  std::lock_guard<std::mutex> lock(irt_mutex_);
  const CPDF_Dictionary* own = annot->GetAnnotDict();
  if (by_dict_valid_ && own) {
    const auto found = by_dict_.find(own);
    if (by_dict_shared_) {
      by_dict_valid_ = false;
    } else if (found != by_dict_.end() && found->second == annot) {
      by_dict_.erase(found);
    }
  }
  if (!irt_valid_ || irt_edits_ != PDF_IRTEditCount()) {
    irt_valid_ = false;
    return;
  }
  // Unchanged since the index was made, "IRT" leads where it led then.
  const CPDF_Dictionary* target = own ? own->GetDict("IRT") : nullptr;
  if (!target) return;
  const auto found = irt_index_.find(target);
  if (found == irt_index_.end()) {
    irt_valid_ = false;
    return;
  }
  std::vector<CPDF_Annotation*>& notes = found->second;
  const auto at = std::find(notes.begin(), notes.end(), annot);
  if (at == notes.end()) {
    irt_valid_ = false;
    return;
  }
  notes.erase(at);
  if (notes.empty()) irt_index_.erase(found);
}

void CPDF_AnnotList::NoteInserted(CPDF_Annotation* annot, size_t at) {
  std::lock_guard<std::mutex> lock(irt_mutex_);
  const CPDF_Dictionary* own = annot->GetAnnotDict();
  // A second annotation of one dictionary: which answers depends on their
  // places.
  if (by_dict_valid_ && own && !by_dict_.emplace(own, annot).second) by_dict_valid_ = false;
  if (!irt_valid_ || irt_edits_ != PDF_IRTEditCount()) {
    irt_valid_ = false;
    return;
  }
  const CPDF_Dictionary* target = own ? own->GetDict("IRT") : nullptr;
  // Reading "IRT" may load objects, which the index then cannot vouch for.
  if (irt_edits_ != PDF_IRTEditCount()) {
    irt_valid_ = false;
    return;
  }
  if (!target) return;
  std::vector<CPDF_Annotation*>& notes = irt_index_[target];
  if (notes.empty() || at + 1 == annots_.size())
    notes.push_back(annot);
  else
    irt_valid_ = false;
}

void CPDF_AnnotList::RemoveElement(CPDF_Annotation* annot) {
  CPDF_Array* annots = GetAnnotsArray();
  const KL_INT32 position = FindElement(annots, annot->GetAnnotDict());
  if (position >= 0) annots->RemoveAt(position);
}

void CPDF_AnnotList::Insert(KL_INT32 index, CPDF_Annotation* annot) {
  if (!annot) return;
  KL_INT32 before = index;
  if (GetIndex(annot) < 0) {
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), annots_.size());
    annots_.insert(annots_.begin() + static_cast<std::ptrdiff_t>(at), annot);
    annot->list_ = this;
    NoteInserted(annot, at);
    before = static_cast<KL_INT32>(at) + 1;
  } else if (GetAt(index) == annot) {
    before = index + 1;
  }
  InsertElement(annot, before);
}

void CPDF_AnnotList::Remove(KL_INT32 index) {
  CPDF_Annotation* annot = GetAt(index);
  if (!annot) return;
  annots_.erase(annots_.begin() + index);
  ForgetAnnot(annot);
  RemoveElement(annot);
  delete annot;
}

CPDF_Annotation* CPDF_AnnotList::Detach(KL_INT32 index) {
  CPDF_Annotation* annot = GetAt(index);
  if (!annot) return nullptr;
  annots_.erase(annots_.begin() + index);
  ForgetAnnot(annot);
  RemoveElement(annot);
  // A made appearance lives in this list's scratch document.
  annot->ClearCachedAP();
  annot->list_ = nullptr;
  return annot;
}

void CPDF_AnnotList::DiscardAt(KL_INT32 index) {
  CPDF_Annotation* annot = GetAt(index);
  if (!annot) return;
  annots_.erase(annots_.begin() + index);
  ForgetAnnot(annot);
  delete annot;
}

void CPDF_AnnotList::Replace(KL_INT32 index, CPDF_Annotation* annot) {
  CPDF_Annotation* old = GetAt(index);
  // An annotation the list holds already would be destroyed or owned twice.
  if (!old || !annot || GetIndex(annot) >= 0) return;
  annots_[static_cast<size_t>(index)] = annot;
  annot->list_ = this;
  ForgetRelations();
  if (page_dict_ && annot->GetAnnotDict()) {
    CPDF_Array* annots = GetAnnotsArray();
    const KL_INT32 position = FindElement(annots, old->GetAnnotDict());
    if (position >= 0 && FindElement(annots, annot->GetAnnotDict()) < 0) {
      if (CPDF_Reference* reference = annot->GetReference()) {
        if (!annots->ReplaceAt(position, reference)) reference->Release();
      }
    } else if (position >= 0) {
      annots->RemoveAt(position);
    } else {
      InsertElement(annot, index + 1);
    }
  }
  delete old;
}

void CPDF_AnnotList::MoveWithin(KL_INT32 index, KL_INT32 new_index) {
  CPDF_Annotation* annot = GetAt(index);
  if (!annot) return;
  annots_.erase(annots_.begin() + index);
  ForgetRelations();
  RemoveElement(annot);
  const size_t at = new_index < 0 || static_cast<size_t>(new_index) > annots_.size()
                        ? annots_.size()
                        : static_cast<size_t>(new_index);
  annots_.insert(annots_.begin() + static_cast<std::ptrdiff_t>(at), annot);
  InsertElement(annot, static_cast<KL_INT32>(at) + 1);
}

void CPDF_AnnotList::MoveToFirst(KL_INT32 index) { MoveWithin(index, 0); }

void CPDF_AnnotList::MoveToLast(KL_INT32 index) { MoveWithin(index, -1); }

void CPDF_AnnotList::MoveTo(CPDF_Annotation* annot, KL_INT32 new_index) {
  const KL_INT32 old_index = annot ? GetIndex(annot) : -1;
  if (old_index < 0 || old_index == new_index) return;
  if (new_index < 0) {
    MoveToLast(old_index);
    return;
  }
  MoveWithin(old_index, old_index < new_index ? new_index - 1 : new_index);
}

void CPDF_AnnotList::RemoveAll() {
  for (CPDF_Annotation* annot : annots_) delete annot;
  annots_.clear();
  ForgetRelations();
  if (page_dict_) page_dict_->Remove("Annots");
}

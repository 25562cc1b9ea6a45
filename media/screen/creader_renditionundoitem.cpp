#include "media/screen/creader_renditionundoitem.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/core/media_renditions.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_rendition.h"

namespace rendition_undo {

CPDF_Document* DocumentOf(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return document ? document->GetPDFDocument() : nullptr;
}

// Registers a direct object as an indirect one of the table and puts a
// reference where it was stored; the object itself stays where callers
// hold it. False when it is stored nowhere that can take a reference.
bool MakeIndirectInPlace(CPDF_Object* object, CPDF_IndirectObjectTable* table) {
  if (!object) return false;
  if (object->GetObjNum()) return true;
  CPDF_Object* parent = object->GetParent();
  CPDF_Dictionary* dict = parent ? parent->AsDictionary() : nullptr;
  CPDF_Array* array = parent ? parent->AsArray() : nullptr;
  CKL_ByteString key;
  KL_INT32 index = -1;
  if (dict) {
    KL_POSITION position = dict->FirstPosition();
    while (position && key.IsEmpty()) {
      CKL_ByteString entry;
      if (dict->NextEntry(position, entry) == object) key = entry;
    }
  } else if (array) {
    for (KL_INT32 i = 0; i < array->GetCount() && index < 0; ++i)
      if (array->GetRawValue(i) == object) index = i;
  }
  if (key.IsEmpty() && index < 0) return false;
  if (!table->AddObject(object)) return false;
  // The old entry is released, which leaves an indirect object to its
  // table.
  if (dict) {
    dict->PutReference(key, table, object->GetObjNum());
    if (dict->GetDict(key) == object) return true;
  } else if (array->ReplaceAt(index, object, table)) {
    return true;
  }
  return false;
}

// Every play and screen parameter goes into the best-effort dictionaries.
constexpr bool kBestEffort = true;

}  // namespace rendition_undo

using namespace rendition_undo;

CReader_RenditionListUndoItem::CReader_RenditionListUndoItem(CReader_Page* page,
                                                             CPDF_Dictionary* action, int32_t index,
                                                             const CKL_WideString& caption)
    : CReader_MediaUndoItem(page, CPDF_Action(action).GetAnnot(), caption),
      trigger_(action ? Media_GetTriggerKey(action) : CKL_ByteString()),
      action_(action),
      index_(index),
      rendition_(CPDF_Action(action).GetRendition(index)) {
  // The item keeps the action and the rendition while the document lets
  // them go (a removed rendition, a detached action); direct ones would be
  // freed with their entries, so they become indirect objects first, the
  // same objects in the same places.
  CPDF_Document* document = DocumentOf(page);
  if (!document) return;
  if (!MakeIndirectInPlace(action_, document->GetObjectTable())) action_ = nullptr;
  if (!MakeIndirectInPlace(rendition_, document->GetObjectTable())) rendition_ = nullptr;
}

void CReader_RenditionListUndoItem::Apply(bool undo) {
  if (!action_ || !rendition_) return;
  switch (kind_) {
    case kAdded:
      undo ? Remove() : Insert();
      break;
    case kRemoved:
      undo ? Insert() : Remove();
      break;
    case kMovedUp:
      Move(undo ? 1 : -1);
      break;
    case kMovedDown:
      Move(undo ? -1 : 1);
      break;
    default:
      break;
  }
}

void CReader_RenditionListUndoItem::Remove() {
  CPDF_Action action(action_);
  action.RemoveRendition(rendition_);
  if (action.CountRenditions() == 0) Media_DetachRenditionAction(action_);
}

void CReader_RenditionListUndoItem::Insert() {
  CPDF_Document* document = DocumentOf(page_);
  CPDF_Action action(action_);
  CPDF_Dictionary* annot = action.GetAnnot();
  if (!annot || !document) return;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 action_num = action_->GetObjNum();
  if (!trigger_.IsEmpty()) {
    // Removing the last rendition may have taken "AA" away with the
    // action's key; it comes back with it.
    CPDF_Dictionary* aa = annot->GetDict("AA");
    if (!aa) {
      aa = CPDF_Dictionary::Create();
      if (aa) annot->Put("AA", aa);
      aa = annot->GetDict("AA");
    }
    if (aa && !aa->HasKey(trigger_) && action_num) aa->PutReference(trigger_, table, action_num);
  } else if (!annot->HasKey("A") && action_num) {
    annot->PutReference("A", table, action_num);
  }
  action.InsertRendition(document, rendition_, index_);
}

void CReader_RenditionListUndoItem::Move(int32_t step) {
  CPDF_Action action(action_);
  const int32_t count = action.CountRenditions();
  const int32_t target = index_ + step;
  if (target < 0 || target >= count) return;
  CPDF_Document* document = DocumentOf(page_);
  if (!document) return;
  action.RemoveRendition(rendition_);
  index_ = target;
  action.InsertRendition(document, rendition_, index_);
}

CReader_RenditionSettingsUndoItem::CReader_RenditionSettingsUndoItem(CReader_Page* page,
                                                                     CPDF_Dictionary* rendition,
                                                                     const CKL_WideString& caption)
    : CReader_MediaUndoItem(page, nullptr, caption), rendition_(rendition) {}

void CReader_RenditionSettingsUndoItem::Apply(bool undo) {
  CPDF_Document* document = DocumentOf(page_);
  if (!rendition_ || !document) return;
  CPDF_Rendition rendition(rendition_);
  CReader_RenditionChanges& c = changes_;
  auto pick = [undo](const auto& change) -> const auto& {
    return undo ? change.old_value : change.new_value;
  };
  auto flip = [](CReader_RenditionChanges::Toggle& toggle) {
    toggle.value = !toggle.value;
    return toggle.value;
  };
  if (c.name.changed) {
    const CKL_WideString& name = pick(c.name);
    if (name.IsEmpty()) {
      rendition_->Remove("N");
    } else {
      CKL_ByteString bytes;
      PDF_WideToTextString(bytes, name, name.GetLength());
      rendition_->PutString("N", bytes);
    }
  }
  if (c.clip_file.changed && pick(c.clip_file) && pick(c.clip_file)->GetObjNum())
    rendition.SetMediaClipFile(document, pick(c.clip_file));
  if (c.content_type.changed) rendition.SetMediaClipContentType(pick(c.content_type));
  if (c.permission.changed) rendition.SetPermission(pick(c.permission));
  if (c.alt_texts.changed) rendition.SetMediaClipAltTexts(pick(c.alt_texts));
  if (c.duration.changed) rendition.SetDuration(pick(c.duration), kBestEffort);
  if (c.volume.changed) rendition.SetVolume(pick(c.volume), kBestEffort);
  if (c.named.changed) Media_SetRenditionNamed(document, rendition, flip(c.named));
  if (c.show_controls.changed) rendition.SetControlBarVisible(flip(c.show_controls), kBestEffort);
  if (c.repeat_count.changed) rendition.SetRepeatCount(pick(c.repeat_count), kBestEffort);
  if (c.window_type.changed) rendition.SetWindowType(pick(c.window_type), kBestEffort);
  if (c.background_color.changed)
    rendition.SetScreenBackgroundColor(pick(c.background_color), kBestEffort);
  if (c.title_bar.changed) rendition.SetFloatingWindowTitleBar(flip(c.title_bar), kBestEffort);
  if (c.user_may_close.changed)
    rendition.SetFloatingWindowCloseButton(flip(c.user_may_close), kBestEffort);
  if (c.title_texts.changed) rendition.SetFloatingWindowTitle(pick(c.title_texts), kBestEffort);
  if (c.resize.changed) rendition.SetFloatingWindowResizeType(pick(c.resize), kBestEffort);
  if (c.position.changed) rendition.SetFloatingWindowPosition(pick(c.position), kBestEffort);
  if (c.relative_to.changed)
    rendition.SetFloatingWindowRelativeType(pick(c.relative_to), kBestEffort);
  if (c.offscreen.changed) rendition.SetFloatingWindowOffscreen(pick(c.offscreen), kBestEffort);
  if (c.dimensions.changed) {
    const CReader_RenditionChanges::Size& size = pick(c.dimensions);
    rendition.SetFloatingWindowSize(size.width, size.height, kBestEffort);
  }
}

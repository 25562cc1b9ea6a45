#include "annot/modules/creader_annotselectionsource.h"

#include <algorithm>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotgroupprovider.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace annot_selection_source_detail {

enum : uint32_t { kTextLock = 20060, kTextProperties = 20084 };

CPDF_Dictionary* DictOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? core->GetAnnotDict() : nullptr;
}

int32_t IsLocked(CReader_Annot* annot) {
  CPDF_Dictionary* dict = DictOf(annot);
  return dict && (dict->GetInteger("F") & kReaderAnnotFlagLocked) ? 1 : 0;
}

void TellGroupProvider(CReader_AnnotCapture* router, CReader_Annot* annot, int32_t locked) {
  CReader_AnnotGroupProvider* groups = router ? router->GetGroupProvider() : nullptr;
  if (groups && groups->Contains(annot)) groups->OnLockChanged(annot, locked);
}

// One annotation's Locked state before and after. It finds the annotation
// again on its page, so it outlives the annotation object being made anew.
class LockUndoItem : public CReader_UndoItem {
 public:
  LockUndoItem(IReader_App* app, CReader_AnnotCapture* router, IReader_Document* document,
               int32_t page_index, CKL_ByteString name, CPDF_Dictionary* dict, int32_t old_state,
               int32_t new_state)
      : app_(app),
        router_(router),
        document_(document),
        page_index_(page_index),
        name_(std::move(name)),
        dict_(dict),
        old_state_(old_state),
        new_state_(new_state) {}

  void Undo() override { Apply(old_state_); }
  void Redo() override { Apply(new_state_); }
  CKL_WideString GetCaption() override { return {}; }
  void Release() override { delete this; }

 private:
  void Apply(int32_t state) {
    CReader_Page* page = document_ ? document_->GetPage(page_index_) : nullptr;
    CReader_Annot* annot = Find(page);
    if (!annot) return;
    Reader_SetAnnotLocked(annot, state);
    TellGroupProvider(router_, annot, state);
    document_->SetChangeMark();
    CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
    if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
  }

  CReader_Annot* Find(CReader_Page* page) {
    if (!page) return nullptr;
    // A page made again has no annotation objects until asked for them.
    if (page->CountAnnots() == 0 && page->GetCorePage()) page->LoadAnnots();
    if (!name_.IsEmpty()) return Reader_FindAnnotByName(page, name_);
    // Without a name the dictionary, which stays in the file, finds it.
    for (int32_t i = 0; i < page->CountAnnots(); ++i) {
      CReader_Annot* annot = page->GetAnnot(i);
      if (DictOf(annot) == dict_) return annot;
    }
    return nullptr;
  }

  IReader_App* app_;
  CReader_AnnotCapture* router_;
  IReader_Document* document_;
  int32_t page_index_;
  CKL_ByteString name_;
  CPDF_Dictionary* dict_;
  int32_t old_state_;
  int32_t new_state_;
};

}  // namespace annot_selection_source_detail

using namespace annot_selection_source_detail;

CReader_Annot* Reader_FindAnnotByName(CReader_Page* page, const CKL_ByteString& name) {
  if (!page || name.IsEmpty()) return nullptr;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CReader_Annot* annot = page->GetAnnot(i);
    CPDF_Dictionary* dict = DictOf(annot);
    if (dict && dict->GetString("NM") == name) return annot;
  }
  return nullptr;
}

void Reader_SetAnnotLocked(CReader_Annot* annot, int32_t locked) {
  CPDF_Dictionary* dict = DictOf(annot);
  if (!dict) return;
  const int32_t flags = dict->GetInteger("F");
  dict->PutInteger("F", locked ? flags | kReaderAnnotFlagLocked : flags & ~kReaderAnnotFlagLocked);
}

CReader_AnnotSelectionSource::CReader_AnnotSelectionSource(
    IReader_App* app, CReader_AnnotCapture* router, std::function<CKL_WideString(uint32_t)> texts)
    : app_(app), router_(router), texts_(std::move(texts)) {}

IReader_Document* CReader_AnnotSelectionSource::GetDocument() {
  return app_ ? app_->GetActiveDocument() : nullptr;
}

int32_t CReader_AnnotSelectionSource::CountSelected() {
  IReader_Document* document = GetDocument();
  return document ? document->GetSelectedAnnotCount() : 0;
}

void* CReader_AnnotSelectionSource::GetSelected(int32_t index) {
  IReader_Document* document = GetDocument();
  return document && index >= 0 && index < document->GetSelectedAnnotCount()
             ? document->GetSelectedAnnot(index)
             : nullptr;
}

void CReader_AnnotSelectionSource::GetKinds(std::vector<CKL_WideString>* kinds) {
  if (!kinds) return;
  kinds->clear();
  const int32_t count = CountSelected();
  for (int32_t i = 0; i < count; ++i) {
    auto* annot = static_cast<CReader_Annot*>(GetSelected(i));
    if (!annot) continue;
    // The kind name is the subtype, with a blank and the tool name only
    // for an object that has one (the free text kinds): pages match these
    // names exactly, and a plain "Square" must not read "Square ".
    const CKL_ByteString tool = annot->GetToolName();
    const CKL_ByteString key = tool.IsEmpty() ? annot->GetSubtype() : Reader_GetAnnotKindKey(annot);
    const CKL_WideString wide =
        CKL_WideString::FromUTF8(static_cast<const char*>(key), key.GetLength());
    if (std::find(kinds->begin(), kinds->end(), wide) == kinds->end()) kinds->push_back(wide);
  }
}

int32_t CReader_AnnotSelectionSource::IsAnyLocked() {
  const int32_t count = CountSelected();
  for (int32_t i = 0; i < count; ++i)
    if (IsLocked(static_cast<CReader_Annot*>(GetSelected(i)))) return 1;
  return 0;
}

int32_t CReader_AnnotSelectionSource::CanEditKind(const CKL_WideString& kind) {
  CKL_ByteString subtype, name;
  Reader_SplitAnnotKindKey(kind.UTF8Encode(), &subtype, &name);
  CReader_AnnotHandler* handler = router_ ? router_->GetHandlerByType(subtype) : nullptr;
  return handler ? handler->CanEdit(GetDocument(), name) : 0;
}

CKL_WideString CReader_AnnotSelectionSource::GetTitle(const CKL_WideString& kind) {
  if (kind.IsEmpty()) return texts_ ? texts_(kTextProperties) : CKL_WideString();
  CKL_ByteString subtype, name;
  Reader_SplitAnnotKindKey(kind.UTF8Encode(), &subtype, &name);
  CReader_AnnotHandler* handler = router_ ? router_->GetHandlerByType(subtype) : nullptr;
  return handler ? handler->GetKindTitle(name) : CKL_WideString();
}

CReader_AnnotLockProperty::CReader_AnnotLockProperty(IReader_App* app, CReader_AnnotCapture* router,
                                                     CReader_PropertySource* source,
                                                     std::function<CKL_WideString(uint32_t)> texts)
    : app_(app), router_(router), source_(source), texts_(std::move(texts)) {}

void CReader_AnnotLockProperty::SetLocked(int32_t locked) {
  IReader_Document* document = source_ ? source_->GetDocument() : nullptr;
  if (!document) return;
  locked = locked ? 1 : 0;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  // Kept a group even with one member: the item has no caption of its own.
  if (undo) undo->BeginGroup(document, texts_ ? texts_(kTextLock) : CKL_WideString(), 1);
  const int32_t count = source_->CountSelected();
  for (int32_t i = 0; i < count; ++i) {
    auto* annot = static_cast<CReader_Annot*>(source_->GetSelected(i));
    CPDF_Dictionary* dict = DictOf(annot);
    if (!dict || IsLocked(annot) == locked) continue;
    Reader_SetAnnotLocked(annot, locked);
    CReader_Page* page = annot->GetOwnerPage();
    if (undo && page) {
      undo->AddItem(document,
                    new LockUndoItem(app_, router_, document, page->GetIndex(),
                                     dict->GetString("NM"), dict, 1 - locked, locked),
                    0);
    }
    TellGroupProvider(router_, annot, locked);
  }
  if (undo) undo->EndGroup(document);
  document->SetChangeMark();
}

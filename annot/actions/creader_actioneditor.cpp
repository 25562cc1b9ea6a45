// The action editor of the built-in providers: adds and edits of types 2-9
// through the dialog service's modal dialogs, and "Go to a page view"
// through its modeless picker, which reports back in OnGoToViewPicked.
#include <utility>

#include "annot/actions/creader_actionproviders.h"
#include "annot/actions/creader_actionundo.h"
#include "annot/actions/reader_actionchain.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

// What the picker carries from its start to its report.
struct CReader_BuiltinActionProvider::PickContext {
  IReader_Document* document = nullptr;
  std::vector<Target> targets;
  int32_t trigger = 0;
  int32_t type = 1;
  // Null when adding.
  CPDF_Dictionary* action = nullptr;
};

namespace action_editor_detail {

bool IsPageOf(CPDF_Document* pdf, const CPDF_Dictionary* page) {
  if (!pdf || !page) return false;
  for (KL_INT32 i = 0; i < pdf->PageCount(); ++i)
    if (pdf->PageDictAt(i) == page) return true;
  return false;
}

}  // namespace action_editor_detail

int32_t CReader_BuiltinActionProvider::AddAction(CReader_ActionRecord* record) {
  if (!record) return 0;
  CReader_ActionRecord added = *record;
  added.action = nullptr;
  added.predecessor = nullptr;
  return EditAction(&added);
}

int32_t CReader_BuiltinActionProvider::EditAction(CReader_ActionRecord* record) {
  CReader_DialogService* service = CReader_GlobalWnd::FromApp(app_);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  IReader_Document* document = Document();
  if (!record || !service || !undo || !document) return 0;
  const std::vector<Target> targets = Targets();
  if (targets.empty()) return 0;
  const int32_t type = record->type;
  if (type == 1) {
    StartPicker(document, targets, record);
    return 0;
  }
  if (type < 2 || type > 9) return 0;
  const bool editing = record->action != nullptr;
  const CReader_ActionValues initial = editing
                                           ? Reader_ReadActionValues(document, type, record->action)
                                           : Reader_EmptyActionValues();
  CReader_ActionValues values = initial;
  HWND parent = box_ ? box_->GetWindow() : nullptr;
  if (!Reader_RunActionDialog(service, parent, document, type, &values)) return 0;
  if (Reader_ActionValuesEqual(type, initial, values)) return 0;
  const CKL_WideString password = FtpPassword();
  BeginGroup(undo, document, editing ? kReaderTextEditAction : kReaderTextAddAction);
  for (const Target& each : targets) {
    // A bookmark's destination becomes its first action, so the new one
    // goes after it.
    if (!editing && kind_ == 1) Reader_DestToAction(document, each.dict);
    CPDF_Dictionary* after = nullptr;
    bool in_array = false;
    CPDF_Dictionary* written =
        Reader_WriteAction(document, each.dict, KeyOf(record->trigger), type, values,
                           record->action, &after, &in_array, password);
    if (!written) continue;
    CReader_ActionUndoTarget undo_target =
        UndoTarget(document, each.dict, record->trigger, written);
    if (editing)
      Push(undo, document,
           Reader_NewEditUndo(type, std::move(undo_target), initial, values, password));
    else
      Push(undo, document, new CReader_AddActionUndo(std::move(undo_target), after, in_array));
  }
  EndGroup(undo, document);
  return 1;
}

void CReader_BuiltinActionProvider::StartPicker(IReader_Document* document,
                                                const std::vector<Target>& targets,
                                                CReader_ActionRecord* record) {
  CReader_DialogService* service = CReader_GlobalWnd::FromApp(app_);
  if (!service) return;
  if (box_) box_->Hide();
  auto* context = new PickContext;
  context->document = document;
  context->targets = targets;
  context->trigger = record->trigger;
  context->type = record->type;
  context->action = record->action;
  IReader_DocView* view = document->GetCurrentView();
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  CReader_PageView* page_view = nullptr;
  if (IsAnnotations() && view && targets[0].annot) {
    if (CReader_Page* page = targets[0].annot->GetOwnerPage())
      page_view = view->GetPageView(page->GetIndex());
  }
  auto release = [](void* data) { delete static_cast<PickContext*>(data); };
  if (!service->PickGoToView(window, page_view, context, release, this)) {
    delete context;
    if (box_) box_->Show(kind_);
  }
}

int32_t CReader_BuiltinActionProvider::OnGoToViewPicked(int32_t confirmed, void* data,
                                                        IReader_Document* shown,
                                                        CReader_PageView* page_view,
                                                        const CReader_GoToViewState& state) {
  auto* context = static_cast<PickContext*>(data);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = context ? context->document : nullptr;
  bool go = confirmed && document && shown && page && app_ && app_->IsDocumentOpen(document);
  CPDF_Document* pdf = go ? document->GetPDFDocument() : nullptr;
  if (go && kind_ == 2)
    go = !context->targets.empty() && action_editor_detail::IsPageOf(pdf, context->targets[0].dict);
  if (go) {
    CReader_UndoManager* undo = Reader_GetUndoManager(app_);
    const bool editing = context->action != nullptr;
    BeginGroup(undo, document, editing ? kReaderTextEditAction : kReaderTextAddAction);
    CKL_WideString path;
    if (shown != document) shown->GetFilePath(path, 0);
    for (const Target& each : context->targets) {
      if (IsAnnotations() && !document->IsLiveAnnot(each.annot, each.serial)) continue;
      if (!editing && kind_ == 1) Reader_DestToAction(document, each.dict);
      const CReader_DestRecord old_dest =
          editing ? Reader_DestRecordOf(pdf, context->action) : CReader_DestRecord();
      CPDF_Array* dest = Reader_DestFromView(page->GetIndex(), state);
      CReader_DestRecord new_dest;
      new_dest.path = path;
      new_dest.page = page->GetIndex();
      if (dest) {
        new_dest.fit = dest->GetString(1);
        for (KL_INT32 i = 2; i < dest->GetCount() && i < 6; ++i)
          new_dest.numbers[i - 2] = dest->GetNumber(i);
      }
      CPDF_Dictionary* after = nullptr;
      bool in_array = false;
      CPDF_Dictionary* written = Reader_WriteGoTo(document, each.dict, KeyOf(context->trigger),
                                                  path, dest, context->action, &after, &in_array);
      if (!written) continue;
      CReader_ActionUndoTarget undo_target =
          UndoTarget(document, each.dict, context->trigger, written);
      if (editing)
        Push(undo, document, new CReader_EditGoToUndo(std::move(undo_target), old_dest, new_dest));
      else
        Push(undo, document, new CReader_AddActionUndo(std::move(undo_target), after, in_array));
    }
    EndGroup(undo, document);
  }
  if (box_) box_->Show(kind_);
  return 1;
}

#include "forms/creader_editfieldfiller.h"

#include <map>

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/modules/creader_pwleditimehandler.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_fieldundoitems.h"
#include "forms/creader_fillerresourcedata.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_widget.h"

namespace editfieldfiller {

constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;

// The Edit menu's questions and steps go to the edit that has the focus;
// without one, every question answers no and every step does nothing.
template <typename Ask>
int32_t EditCan(CPWL_Edit* edit, Ask ask) {
  return edit && (edit->*ask)() ? 1 : 0;
}

template <typename Step>
void EditDo(CPWL_Edit* edit, Step step) {
  if (edit) (edit->*step)();
}

// The secondary history's callback carries 32 bits only, so each document
// whose edit has the focus gets a small token for the callback to find it.
std::map<uint32_t, IReader_Document*>& SecondaryDocuments() {
  static std::map<uint32_t, IReader_Document*> documents;
  return documents;
}

uint32_t RegisterSecondary(IReader_Document* doc) {
  static uint32_t next = 0;
  auto& documents = SecondaryDocuments();
  for (const auto& [token, known] : documents)
    if (known == doc) return token;
  uint32_t token = ++next;
  documents[token] = doc;
  return token;
}

void ForgetSecondary(IReader_Document* doc) {
  auto& documents = SecondaryDocuments();
  for (auto it = documents.begin(); it != documents.end(); ++it) {
    if (it->second == doc) {
      documents.erase(it);
      return;
    }
  }
}

// A step of the main history while an edit types in place: the editing
// ends first, by taking the focus from the field.
void ClearFocusAnnot(uint32_t token) {
  auto& documents = SecondaryDocuments();
  auto it = documents.find(token);
  if (it != documents.end() && it->second) it->second->SetFocusAnnot(nullptr);
}

IReader_InputPanel* InputPanelOf(CPWL_Wnd* widget) {
  auto* data = static_cast<CReader_FillerWidgetData*>(widget->GetAttachedData());
  CReader_PageView* page_view = data ? data->page_view : nullptr;
  return page_view ? static_cast<IReader_InputPanel*>(page_view->GetPenInputPanel()) : nullptr;
}

}  // namespace editfieldfiller

namespace efd = editfieldfiller;

// ---- CReader_FillerEditHooks -----------------------------------------------

CReader_FillerEditHooks::CReader_FillerEditHooks(CReader_FieldFiller* filler) : filler_(filler) {}

CReader_FillerEditHooks::~CReader_FillerEditHooks() {
  // The edit is gone by now; only the document's history is left to mend.
  if (!focused_edit_) return;
  if (CReader_Document* doc = filler_->GetAnnot()->GetDocument()) {
    if (CReader_UndoManager* undo = Reader_GetUndoManager(filler_->GetApp()))
      undo->EndSecondary(doc);
    efd::ForgetSecondary(doc);
  }
}

void CReader_FillerEditHooks::OnSetFocus(CPWL_Wnd* widget) {
  if (!widget || widget->GetClassName() != "CPWL_Edit") return;
  auto* edit = static_cast<CPWL_Edit*>(widget);
  CReader_Document* doc = filler_->GetAnnot()->GetDocument();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(filler_->GetApp()); undo && doc)
    undo->BeginSecondary(doc, efd::ClearFocusAnnot, efd::RegisterSecondary(doc));
  // The edit hears of its focus again whenever a keystroke script's change
  // is applied; the input method's handler it has stays.
  bool has_handler = false;
  for (const auto& entry : ime_handlers_) has_handler = has_handler || entry.first == edit;
  if (!has_handler) {
    auto handler = std::make_unique<CReader_PWLEditIMEHandler>(edit);
    if (IReader_InputPanel* panel = efd::InputPanelOf(edit)) {
      panel->SetIMEHandler(handler.get());
      panel->Show();
    }
    ime_handlers_.emplace_back(edit, std::move(handler));
  }
  edit->SetEditEventSink(this);
  focused_edit_ = edit;
}

void CReader_FillerEditHooks::OnKillFocus(CPWL_Wnd* widget) {
  if (!widget || widget->GetClassName() != "CPWL_Edit") return;
  auto* edit = static_cast<CPWL_Edit*>(widget);
  if (IReader_InputPanel* panel = efd::InputPanelOf(edit)) {
    panel->Hide();
    panel->ClearIMEHandler();
  }
  for (size_t i = ime_handlers_.size(); i-- > 0;) {
    if (ime_handlers_[i].first == edit) ime_handlers_.erase(ime_handlers_.begin() + i);
  }
  CReader_Document* doc = filler_->GetAnnot()->GetDocument();
  if (doc) {
    if (CReader_UndoManager* undo = Reader_GetUndoManager(filler_->GetApp()))
      undo->EndSecondary(doc);
    efd::ForgetSecondary(doc);
  }
  edit->SetEditEventSink(nullptr);
  if (focused_edit_ == edit) focused_edit_ = nullptr;
}

void CReader_FillerEditHooks::OnAddUndo(CPWL_Edit* edit) {
  CReader_Document* doc = filler_->GetAnnot()->GetDocument();
  CReader_UndoManager* undo = Reader_GetUndoManager(filler_->GetApp());
  if (!doc || !undo) return;
  undo->AddItem(
      doc,
      new CReader_InputUndoItem(edit, Reader_LoadFillerString(filler_->GetApp(), kFillerTextInput)),
      1);
}

// ---- CReader_EditFieldFiller ------------------------------------------------

CReader_EditFieldFiller::CReader_EditFieldFiller(CReader_App* app, CReader_Widget* widget)
    : CReader_FieldFiller(app, widget) {}

int32_t CReader_EditFieldFiller::OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) {
  if (character == editfieldfiller::kReturn && ReturnEndsEditing()) {
    CReader_PageView* page_view = FindPageView();
    SetFocused(IsFocused() ? 0 : 1);
    InvalidateViewBBox(page_view);
    if (!IsFocused()) {
      if (!CommitValue(page_view)) return 0;
      DestroyWidget(page_view);
      return 1;
    }
    if (CPWL_Wnd* widget = GetWidget(page_view, true)) widget->SetFocus();
  } else if (character == editfieldfiller::kEscape) {
    EndEditing(FindPageView(), true);
    return 1;
  }
  return CReader_FieldFiller::OnChar(annot, character, flags);
}

// --- Edit menu -----------------------------------------------------------------

int32_t CReader_EditFieldFiller::CanSelectAll(IReader_Document* doc) {
  return editfieldfiller::EditCan(CommandEdit(doc), &CPWL_Edit::CanSelectAll);
}

int32_t CReader_EditFieldFiller::CanDelete(IReader_Document* doc) {
  return editfieldfiller::EditCan(CommandEdit(doc), &CPWL_Edit::CanClear);
}

int32_t CReader_EditFieldFiller::CanCopy(IReader_Document* doc) {
  return editfieldfiller::EditCan(CommandEdit(doc), &CPWL_Edit::CanCopy);
}

int32_t CReader_EditFieldFiller::CanCut(IReader_Document* doc) {
  return editfieldfiller::EditCan(CommandEdit(doc), &CPWL_Edit::CanCut);
}

int32_t CReader_EditFieldFiller::CanPaste(IReader_Document* doc) {
  return editfieldfiller::EditCan(CommandEdit(doc), &CPWL_Edit::CanPaste);
}

void CReader_EditFieldFiller::SelectAll(IReader_Document* doc) {
  editfieldfiller::EditDo(CommandEdit(doc), &CPWL_Edit::SelectAll);
}

void CReader_EditFieldFiller::Delete(IReader_Document* doc) {
  editfieldfiller::EditDo(CommandEdit(doc), &CPWL_Edit::Clear);
}

void CReader_EditFieldFiller::Copy(IReader_Document* doc) {
  editfieldfiller::EditDo(CommandEdit(doc), &CPWL_Edit::CopyToClipboard);
}

void CReader_EditFieldFiller::Cut(IReader_Document* doc) {
  editfieldfiller::EditDo(CommandEdit(doc), &CPWL_Edit::CutToClipboard);
}

void CReader_EditFieldFiller::Paste(IReader_Document* doc) {
  editfieldfiller::EditDo(CommandEdit(doc), &CPWL_Edit::PasteFromClipboard);
}

void CReader_EditFieldFiller::DeselectAll(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->SetSel(-1, -1);
}

// --- Trigger runs --------------------------------------------------------------

void CReader_EditFieldFiller::FillEventData(CReader_PageView* page_view, int32_t trigger,
                                            CReader_FieldEventData& data) {
  switch (trigger) {
    case kFillerTriggerFocus:
    case kFillerTriggerBlur:
      data.value = GetAnnot()->GetValue(false);
      break;
    case kFillerTriggerKeystroke:
      if (CPWL_Edit* edit = PageEdit(page_view)) {
        data.fieldFull = edit->IsFull() ? 1 : 0;
        data.value = edit->GetText();
        if (data.fieldFull) {
          data.change.Empty();
          data.changeEx.Empty();
        }
      }
      break;
    case kFillerTriggerValidate:
      if (CPWL_Edit* edit = PageEdit(page_view)) data.value = edit->GetText();
      break;
    default:
      break;
  }
}

void CReader_EditFieldFiller::ApplyEventData(CReader_PageView* page_view, int32_t trigger,
                                             CReader_FieldEventData& data) {
  if (trigger != kFillerTriggerKeystroke) return;
  CPWL_Edit* edit = PageEdit(page_view);
  if (!edit) return;
  edit->SetFocus();
  edit->SetSel(data.selStart, data.selEnd);
  edit->ReplaceSelection(data.change);
}

CPWL_Wnd* CReader_EditFieldFiller::ResetWidget(CReader_PageView* page_view, bool restore_value) {
  return RebuildWidget(page_view, restore_value);
}

int32_t CReader_EditFieldFiller::IsWidgetFull(CReader_PageView* page_view) {
  CPWL_Edit* edit = PageEdit(page_view);
  return edit && edit->IsFull() ? 1 : 0;
}

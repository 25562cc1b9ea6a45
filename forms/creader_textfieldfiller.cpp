#include "forms/creader_textfieldfiller.h"

#include <map>

#include "annot/framework/actions/creader_fieldeventdata.h"
#include "annot/framework/modules/creader_pwleditimehandler.h"
#include "annot/framework/modules/creader_spellcheckholder.h"
#include "annot/framework/modules/creader_systemhandle.h"
#include "annot/framework/undo/creader_undomanager.h"
#include "annot/framework/undo/creader_undomodule.h"
#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_fieldundoitems.h"
#include "forms/creader_fillerresourcedata.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfontresolver.h"
#include "forms/creader_widget.h"

namespace textfiller {

// The undo manager's callback data is 32 bits wide, too narrow for a
// document pointer, so each focused edit's document is kept here under a
// cookie for as long as its secondary history is on.
std::map<uint32_t, IReader_Document*>& SecondaryDocuments() {
  static std::map<uint32_t, IReader_Document*> documents;
  return documents;
}

uint32_t NextCookie() {
  static uint32_t next = 0;
  if (++next == 0) ++next;
  return next;
}

// A main-history undo while an edit is typed into: the editing ends first,
// by taking the focus from the field.
void EndEditingForUndo(uint32_t cookie) {
  auto found = SecondaryDocuments().find(cookie);
  if (found == SecondaryDocuments().end()) return;
  IReader_Document* document = found->second;
  if (document) document->SetFocusAnnot(nullptr);
}

IReader_Document* DocumentOf(CReader_Widget* widget) {
  CReader_Page* page = widget->GetOwnerPage();
  return page ? page->GetDocument() : nullptr;
}

CReader_PageView* PageViewOf(CPWL_Wnd* widget) {
  auto* data = static_cast<CReader_FillerWidgetData*>(widget->GetAttachedData());
  return data ? data->page_view : nullptr;
}

IReader_InputPanel* InputPanelOf(CPWL_Wnd* widget) {
  CReader_PageView* page_view = PageViewOf(widget);
  return page_view ? static_cast<IReader_InputPanel*>(page_view->GetPenInputPanel()) : nullptr;
}

}  // namespace textfiller

CReader_TextFieldFiller::CReader_TextFieldFiller(CReader_App* app, CReader_Widget* widget)
    : CReader_EditFieldFiller(app, widget) {}

CReader_TextFieldFiller::~CReader_TextFieldFiller() { DestroyAllWidgets(); }

CPWL_Edit* CReader_TextFieldFiller::GetEdit(CReader_PageView* page_view, bool create) {
  return static_cast<CPWL_Edit*>(GetWidget(page_view, create));
}

// --- Focus and keys ------------------------------------------------------------

int32_t CReader_TextFieldFiller::OnSetFocus(CReader_Annot* annot) {
  int32_t result = CReader_FieldFiller::OnSetFocus(annot);
  if (CReader_FormFiller::KeyDownFromLastInput()) {
    if (CPWL_Edit* edit = GetEdit(FindPageView(), false)) edit->SelectAll();
  }
  return result;
}

bool CReader_TextFieldFiller::ReturnEndsEditing() const {
  return (GetAnnot()->GetFieldFlags() & kTextFieldFlagMultiLine) == 0;
}

// --- Edit menu -----------------------------------------------------------------

CPWL_Edit* CReader_TextFieldFiller::CommandEdit(IReader_Document* doc) {
  if (!doc) return nullptr;
  CReader_DocView* view = doc->GetCurrentView();
  if (!view) return nullptr;
  CReader_PageView* page_view = nullptr;
  CReader_Annot* focus = doc->GetFocusAnnot();
  CReader_Page* page = focus ? focus->GetOwnerPage() : nullptr;
  if (page)
    page_view = view->GetPageView(page->GetIndex());
  else if (!focus)
    page_view = view->GetCurrentPageView();
  return page_view ? GetEdit(page_view, false) : nullptr;
}

// --- Trigger runs --------------------------------------------------------------

void CReader_TextFieldFiller::SaveWidgetState(CReader_PageView* page_view) {
  CPWL_Edit* edit = GetEdit(page_view, false);
  if (!edit) return;
  edit->GetSel(saved_sel_start_, saved_sel_end_);
  saved_text_ = edit->GetText();
}

void CReader_TextFieldFiller::RestoreWidgetState(CReader_PageView* page_view) {
  CPWL_Edit* edit = GetEdit(page_view, true);
  if (!edit) return;
  edit->SetText(saved_text_);
  edit->SetSel(saved_sel_start_, saved_sel_end_);
}

int32_t CReader_TextFieldFiller::IsValueChanged(CReader_PageView* page_view) {
  CPWL_Edit* edit = GetEdit(page_view, false);
  if (!edit) return 0;
  return edit->GetText() != GetAnnot()->GetValue(false) ? 1 : 0;
}

void CReader_TextFieldFiller::StoreValue(CReader_PageView* page_view) {
  CPWL_Edit* edit = GetEdit(page_view, false);
  if (!edit) return;
  CReader_Widget* widget = GetAnnot();
  CKL_WideString old_value = widget->GetValue(false);
  CKL_WideString new_value = edit->GetText();
  widget->SetValue(new_value, false);
  widget->ResetFieldAppearance(true);
  widget->UpdateField();
  CReader_Page* page = widget->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (document) document->SetChangeMark();
  CReader_UndoManager* undo = Reader_GetUndoManager(GetApp());
  if (!undo || !document) return;
  undo->AddItem(
      document,
      new CReader_ValueUndoItem(GetApp(), page, widget->GetAnnotDict(), old_value, new_value), 0);
}

// --- Making the edit -----------------------------------------------------------

void CReader_TextFieldFiller::MakeCreateParam(CPWL_CreateParam& param) {
  CReader_FieldFiller::MakeCreateParam(param);
  CReader_Widget* widget = GetAnnot();
  const int32_t flags = widget->GetFieldFlags();
  if (flags & kTextFieldFlagPassword) param.style |= PWL_EDIT_PASSWORD;
  if (!(flags & kTextFieldFlagDoNotSpellCheck)) {
    param.style |= PWL_EDIT_SPELLCHECK;
    if (!spell_checker_)
      spell_checker_ = std::make_unique<CReader_SpellCheckAdapter>(GetApp(), u"FORMFILL");
    param.spell_check = spell_checker_.get();
  }
  const bool no_scroll = (flags & kTextFieldFlagDoNotScroll) != 0;
  if (flags & kTextFieldFlagMultiLine) {
    param.style |= PWL_EDIT_MULTILINE | PWL_EDIT_TOP | PWL_EDIT_AUTOWRAP;
    if (!no_scroll) param.style |= PWL_STYLE_VSCROLL;
  } else {
    param.style |= PWL_EDIT_VCENTER;
    if (!no_scroll) param.style |= PWL_EDIT_AUTOSCROLL;
  }
  if (flags & kTextFieldFlagComb) param.style |= PWL_EDIT_COMB;
  if (flags & kTextFieldFlagRichText) param.style |= PWL_EDIT_RICHTEXT;
  param.style |= PWL_EDIT_UNDO;
  switch (widget->GetAlignment()) {
    case 1:
      param.style |= PWL_EDIT_HCENTER;
      break;
    case 2:
      param.style |= PWL_EDIT_RIGHT;
      break;
    default:
      param.style |= PWL_EDIT_LEFT;
      break;
  }
  if (!font_resolver_) {
    font_resolver_ =
        std::make_unique<CReader_FormFontResolver>(widget, Reader_GetSystemHandle(GetApp()));
    font_resolver_->Setup(nullptr);
  }
  param.font_provider = font_resolver_.get();
  param.focus_handler = &focus_relay_;
}

CPWL_Wnd* CReader_TextFieldFiller::NewWidget(const CPWL_CreateParam& param,
                                             CReader_PageView* /*page_view*/) {
  auto edit = std::make_unique<CPWL_Edit>();
  edit->Create(param);
  edit->SetFillerHooks(Reader_GetFormFiller(GetApp()));
  const int32_t max_len = GetAnnot()->GetMaxLen();
  if (max_len > 0) {
    if (param.style & PWL_EDIT_COMB) {
      edit->SetCombCells(max_len);
      edit->SetVerticalAlignment(1, true);
    } else {
      edit->SetMaxLength(max_len);
    }
  }
  edit->SetText(GetAnnot()->GetValue(false));
  return edit.release();
}

// --- The edit's focus ----------------------------------------------------------

void CReader_TextFieldFiller::FocusRelay::OnSetFocus(CPWL_Wnd* widget) {
  if (widget && widget->GetClassName() == "CPWL_Edit")
    owner_->OnEditFocused(static_cast<CPWL_Edit*>(widget));
}

void CReader_TextFieldFiller::FocusRelay::OnKillFocus(CPWL_Wnd* widget) {
  if (widget && widget->GetClassName() == "CPWL_Edit")
    owner_->OnEditUnfocused(static_cast<CPWL_Edit*>(widget));
}

void CReader_TextFieldFiller::OnEditFocused(CPWL_Edit* edit) {
  // The edit hears of its focus again whenever a keystroke script's change
  // is applied; the handler, the history and the cookie it has stay.
  bool has_handler = false;
  for (const auto& entry : ime_handlers_) has_handler = has_handler || entry.first == edit;
  if (!has_handler) {
    auto handler = std::make_unique<CReader_PWLEditIMEHandler>(edit);
    if (IReader_InputPanel* panel = textfiller::InputPanelOf(edit)) {
      panel->SetIMEHandler(handler.get());
      panel->Show();
    }
    ime_handlers_.emplace_back(edit, std::move(handler));
  }

  IReader_Document* document = textfiller::DocumentOf(GetAnnot());
  CReader_UndoManager* undo = Reader_GetUndoManager(GetApp());
  if (undo && document) {
    if (!secondary_cookie_) {
      secondary_cookie_ = textfiller::NextCookie();
      textfiller::SecondaryDocuments()[secondary_cookie_] = document;
    }
    undo->BeginSecondary(document, &textfiller::EndEditingForUndo, secondary_cookie_);
  }
  edit->SetEditEventSink(&edit_sink_);
}

void CReader_TextFieldFiller::OnEditUnfocused(CPWL_Edit* edit) {
  if (IReader_InputPanel* panel = textfiller::InputPanelOf(edit)) {
    panel->Hide();
    panel->ClearIMEHandler();
  }
  for (size_t i = ime_handlers_.size(); i-- > 0;) {
    if (ime_handlers_[i].first == edit) ime_handlers_.erase(ime_handlers_.begin() + i);
  }
  if (secondary_cookie_) {
    textfiller::SecondaryDocuments().erase(secondary_cookie_);
    secondary_cookie_ = 0;
  }
  IReader_Document* document = textfiller::DocumentOf(GetAnnot());
  if (CReader_UndoManager* undo = Reader_GetUndoManager(GetApp()); undo && document)
    undo->EndSecondary(document);
  edit->SetEditEventSink(nullptr);
}

void CReader_TextFieldFiller::EditSink::OnAddUndo(CPWL_Edit* edit) { owner_->AddInputUndo(edit); }

void CReader_TextFieldFiller::AddInputUndo(CPWL_Edit* edit) {
  IReader_Document* document = textfiller::DocumentOf(GetAnnot());
  CReader_UndoManager* undo = Reader_GetUndoManager(GetApp());
  if (!undo || !document) return;
  undo->AddItem(
      document,
      new CReader_InputUndoItem(edit, Reader_LoadFillerString(GetApp(), kFillerTextInput)), 1);
}

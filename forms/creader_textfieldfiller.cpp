#include "forms/creader_textfieldfiller.h"

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_fieldundoitems.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfontresolver.h"
#include "forms/creader_widget.h"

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
  // Compared with the text the edit started from, not with the stored
  // value: the edit cuts a value to its length or cells and re-parses its
  // line breaks and tabs, which is no change of the user's.
  const auto* data = static_cast<const CReader_FillerWidgetData*>(edit->GetAttachedData());
  const CKL_WideString& start = data ? data->start_text : GetAnnot()->GetValue(false);
  return edit->GetText() != start ? 1 : 0;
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
  param.focus_handler = &edit_hooks_;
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
  if (auto* data = static_cast<CReader_FillerWidgetData*>(edit->GetAttachedData()))
    data->start_text = edit->GetText();
  return edit.release();
}

#include "forms/creader_choicefillers.h"

#include <algorithm>
#include <utility>

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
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
#include "widgets/cpwl_combobox.h"
#include "widgets/cpwl_listbox.h"

namespace choicefillers_detail {

void* IndexKey(int32_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }

CReader_FormFontResolver* EnsureFontResolver(std::unique_ptr<CReader_FormFontResolver>& resolver,
                                             CReader_App* app, CReader_Widget* widget) {
  if (!resolver) {
    resolver = std::make_unique<CReader_FormFontResolver>(widget, Reader_GetSystemHandle(app));
    resolver->Setup(nullptr);
  }
  return resolver.get();
}

void MarkChanged(CReader_Widget* widget) {
  if (CReader_Document* doc = widget->GetDocument()) doc->SetChangeMark();
}

void AddMainUndoItem(CReader_App* app, CReader_Widget* widget, CReader_UndoItem* item) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (!undo) {
    item->Release();
    return;
  }
  undo->AddItem(widget->GetDocument(), item, 0);
}

}  // namespace choicefillers_detail

namespace cfd = choicefillers_detail;

// ---- CReader_ComboBoxFiller ------------------------------------------------

CReader_ComboBoxFiller::CReader_ComboBoxFiller(CReader_App* app, CReader_Widget* widget)
    : CReader_EditFieldFiller(app, widget) {}

CReader_ComboBoxFiller::~CReader_ComboBoxFiller() { DestroyAllWidgets(); }

bool CReader_ComboBoxFiller::IsEditable() const {
  return (GetAnnot()->GetFieldFlags() & kChoiceFlagEdit) != 0;
}

CPWL_ComboBox* CReader_ComboBoxFiller::GetCombo(CReader_PageView* page_view) {
  return static_cast<CPWL_ComboBox*>(GetWidget(page_view, false));
}

int32_t CReader_ComboBoxFiller::ChosenIndex(CPWL_ComboBox* combo) const {
  // Every key the combo gets forgets the chosen index, Return included. In
  // a combo that cannot be typed into, what the list shows is still the
  // user's choice; without this, Return would commit "nothing chosen".
  int32_t chosen = combo->GetChosenIndex();
  if (chosen < 0 && !IsEditable() && combo->GetList())
    chosen = combo->GetList()->GetSelectedIndex();
  return chosen;
}

int32_t CReader_ComboBoxFiller::OnSetFocus(CReader_Annot* annot) {
  int32_t result = CReader_FieldFiller::OnSetFocus(annot);
  if (CReader_FormFiller::KeyDownFromLastInput() && IsEditable()) {
    if (CPWL_Edit* edit = PageEdit(FindPageView())) edit->SelectAll();
  }
  return result;
}

CPWL_Edit* CReader_ComboBoxFiller::PageEdit(CReader_PageView* page_view) {
  CPWL_ComboBox* combo = GetCombo(page_view);
  return combo ? combo->GetEdit() : nullptr;
}

CPWL_Edit* CReader_ComboBoxFiller::CommandEdit(IReader_Document* doc) {
  if (!doc) return nullptr;
  CReader_DocView* view = doc->GetCurrentView();
  if (!view) return nullptr;
  return PageEdit(view->GetCurrentPageView());
}

void CReader_ComboBoxFiller::SaveWidgetState(CReader_PageView* page_view) {
  CPWL_ComboBox* combo = GetCombo(page_view);
  if (!combo) return;
  saved_index_ = ChosenIndex(combo);
  if (CPWL_Edit* edit = combo->GetEdit()) {
    edit->GetSel(saved_sel_start_, saved_sel_end_);
    saved_text_ = edit->GetText();
  }
}

void CReader_ComboBoxFiller::RestoreWidgetState(CReader_PageView* page_view) {
  auto* combo = static_cast<CPWL_ComboBox*>(GetWidget(page_view, true));
  if (!combo) return;
  if (saved_index_ < 0) {
    if (CPWL_Edit* edit = combo->GetEdit()) {
      edit->SetText(saved_text_);
      edit->SetSel(saved_sel_start_, saved_sel_end_);
    }
  } else {
    combo->ChooseIndex(saved_index_);
  }
}

void CReader_ComboBoxFiller::OnAfterSelChange(bool& gone) {
  if (!(GetAnnot()->GetFieldFlags() & kChoiceFlagCommitOnSelChange) || !IsFocused()) return;
  CReader_PageView* page_view = FindPageView();
  if (CommitValue(page_view)) {
    EndEditing(page_view, true);
    gone = true;
  }
}

int32_t CReader_ComboBoxFiller::IsValueChanged(CReader_PageView* page_view) {
  CPWL_ComboBox* combo = GetCombo(page_view);
  if (!combo) return 0;
  int32_t chosen = ChosenIndex(combo);
  if (!IsEditable() || chosen >= 0) return chosen != GetAnnot()->GetSelectedIndex(0) ? 1 : 0;
  // As for text fields: the text the combo started from, since its edit
  // re-parses line breaks and tabs of the stored value.
  const auto* data = static_cast<const CReader_FillerWidgetData*>(combo->GetAttachedData());
  const CKL_WideString& start = data ? data->start_text : GetAnnot()->GetValue(false);
  return combo->GetText() != start ? 1 : 0;
}

void CReader_ComboBoxFiller::StoreValue(CReader_PageView* page_view) {
  CPWL_ComboBox* combo = GetCombo(page_view);
  if (!combo) return;
  CReader_Widget* widget = GetAnnot();
  CKL_WideString text = combo->GetText();
  int32_t chosen = ChosenIndex(combo);
  bool typed = IsEditable() && (chosen < 0 || text != widget->GetOptionLabel(chosen));
  // Nothing chosen and nothing typed: there is no value to store.
  if (!typed && chosen < 0) return;
  CKL_WideString old_value;
  int32_t old_index = -1;
  if (typed) {
    old_value = widget->GetValue(false);
    widget->SetValue(text, false);
    chosen = -1;
  } else {
    old_index = widget->GetSelectedIndex(0);
    widget->SetOptionSelection(chosen, true, false);
  }
  widget->ResetFieldAppearance(true);
  widget->UpdateField();
  cfd::MarkChanged(widget);
  cfd::AddMainUndoItem(
      GetApp(), widget,
      new CReader_ChoiceUndoItem(GetApp(), widget->GetOwnerPage(), widget->GetAnnotDict(),
                                 typed ? 1 : 0, old_value, text, old_index, chosen));
}

void CReader_ComboBoxFiller::MakeCreateParam(CPWL_CreateParam& param) {
  CReader_FieldFiller::MakeCreateParam(param);
  if (IsEditable()) param.style |= PWL_COMBOBOX_EDITABLE;
  param.font_provider = cfd::EnsureFontResolver(font_resolver_, GetApp(), GetAnnot());
  param.focus_handler = &edit_hooks_;
}

CPWL_Wnd* CReader_ComboBoxFiller::NewWidget(const CPWL_CreateParam& param, CReader_PageView*) {
  auto combo = std::make_unique<CPWL_ComboBox>();
  combo->Create(param);
  combo->SetFillerHooks(Reader_GetFormFiller(GetApp()));
  CReader_Widget* widget = GetAnnot();
  int32_t selected = widget->GetSelectedIndex(0);
  CKL_WideString display =
      selected < 0 ? widget->GetValue(false) : widget->GetOptionLabel(selected);
  for (int32_t i = 0; i < widget->CountOptions(); ++i) combo->AddItem(widget->GetOptionLabel(i));
  combo->ChooseIndex(selected);
  combo->SetText(display);
  if (auto* data = static_cast<CReader_FillerWidgetData*>(combo->GetAttachedData()))
    data->start_text = combo->GetText();
  return combo.release();
}

// ---- CReader_ListBoxFiller -------------------------------------------------

CReader_ListBoxFiller::CReader_ListBoxFiller(CReader_App* app, CReader_Widget* widget)
    : CReader_FieldFiller(app, widget) {
  initial_selection_.InitHashTable(CKL_MapPtrToPtr::kDefaultTableSize);
}

CReader_ListBoxFiller::~CReader_ListBoxFiller() { DestroyAllWidgets(); }

bool CReader_ListBoxFiller::IsMultiSelect() const {
  return (GetAnnot()->GetFieldFlags() & kChoiceFlagMultiSelect) != 0;
}

CPWL_ListBox* CReader_ListBoxFiller::GetList(CReader_PageView* page_view) {
  return static_cast<CPWL_ListBox*>(GetWidget(page_view, false));
}

void CReader_ListBoxFiller::FillEventData(CReader_PageView* page_view, int32_t trigger,
                                          CReader_FieldEventData& data) {
  CReader_Widget* widget = GetAnnot();
  if (trigger == kFillerTriggerFocus || trigger == kFillerTriggerBlur) {
    if (IsMultiSelect()) {
      data.value = CKL_WideString();
    } else if (int32_t selected = widget->GetSelectedIndex(0); selected >= 0) {
      data.value = widget->GetOptionLabel(selected);
    }
  } else if (trigger == kFillerTriggerValidate) {
    if (IsMultiSelect()) {
      data.value = CKL_WideString();
    } else if (CPWL_ListBox* list = GetList(page_view)) {
      if (int32_t selected = list->GetSelectedIndex(); selected >= 0)
        data.value = widget->GetOptionLabel(selected);
    }
  }
}

void CReader_ListBoxFiller::ApplyEventData(CReader_PageView*, int32_t, CReader_FieldEventData&) {}

void CReader_ListBoxFiller::SaveWidgetState(CReader_PageView* page_view) {
  CPWL_ListBox* list = GetList(page_view);
  if (!list) return;
  saved_selection_.clear();
  for (int32_t i = 0; i < list->GetCount(); ++i)
    if (list->IsIndexSelected(i)) saved_selection_.push_back(i);
}

void CReader_ListBoxFiller::RestoreWidgetState(CReader_PageView* page_view) {
  // A list made here starts from the saved selection instead of the field's:
  // selecting in a multiple-selection list only adds, so restoring over the
  // field's selection would bring back options the user had just cleared.
  bool fresh = GetList(page_view) == nullptr;
  restoring_ = fresh;
  auto* list = static_cast<CPWL_ListBox*>(GetWidget(page_view, true));
  restoring_ = false;
  if (!list || fresh) return;
  for (int32_t index : saved_selection_) list->Select(index);
}

CPWL_Wnd* CReader_ListBoxFiller::ResetWidget(CReader_PageView* page_view, bool restore_value) {
  return RebuildWidget(page_view, restore_value);
}

void CReader_ListBoxFiller::OnAfterSelChange(bool& gone) {
  if (!(GetAnnot()->GetFieldFlags() & kChoiceFlagCommitOnSelChange) || !IsFocused()) return;
  CReader_PageView* page_view = FindPageView();
  if (CommitValue(page_view)) {
    EndEditing(page_view, true);
    gone = true;
  }
}

int32_t CReader_ListBoxFiller::IsValueChanged(CReader_PageView* page_view) {
  CPWL_ListBox* list = GetList(page_view);
  if (!list) return 0;
  CReader_Widget* widget = GetAnnot();
  if (IsMultiSelect()) {
    int32_t selected = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      if (!list->IsIndexSelected(i)) continue;
      void* unused = nullptr;
      if (!initial_selection_.Lookup(cfd::IndexKey(i), unused)) return 1;
      ++selected;
    }
    return selected != initial_selection_.GetCount() ? 1 : 0;
  }
  if (widget->CountSelectedItems() != 1) return 1;
  return widget->GetSelectedIndex(0) != list->GetSelectedIndex() ? 1 : 0;
}

void CReader_ListBoxFiller::StoreValue(CReader_PageView* page_view) {
  CPWL_ListBox* list = GetList(page_view);
  if (!list) return;
  CReader_Widget* widget = GetAnnot();
  std::vector<int32_t> old_selection;
  const std::vector<bool> was_selected = widget->GetOptionSelections();
  for (size_t i = 0; i < was_selected.size(); ++i)
    if (was_selected[i]) old_selection.push_back(static_cast<int32_t>(i));
  int32_t old_top = widget->GetTopVisibleIndex();
  int32_t new_top = list->GetFirstVisible();

  widget->ClearSelection(false);
  std::vector<int32_t> new_selection;
  if (IsMultiSelect()) {
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      if (list->IsIndexSelected(i)) new_selection.push_back(i);
    }
    widget->SetOptionSelectionsInTurn(new_selection);
  } else if (int32_t selected = list->GetSelectedIndex(); selected >= 0) {
    widget->SetOptionSelection(selected, true, false);
    new_selection.push_back(selected);
  }
  widget->SetTopVisibleIndex(new_top);
  widget->ResetFieldAppearance(true);
  widget->UpdateField();
  cfd::MarkChanged(widget);
  cfd::AddMainUndoItem(GetApp(), widget,
                       new CReader_ListUndoItem(GetApp(), widget->GetOwnerPage(),
                                                widget->GetAnnotDict(), std::move(old_selection),
                                                std::move(new_selection), old_top, new_top));
}

void CReader_ListBoxFiller::MakeCreateParam(CPWL_CreateParam& param) {
  CReader_FieldFiller::MakeCreateParam(param);
  if (IsMultiSelect()) param.style |= PWL_LISTBOX_MULTIPLESEL;
  param.style |= PWL_STYLE_VSCROLL;
  if (param.style & PWL_STYLE_AUTOFONTSIZE) param.font_size = kAutoFontSize;
  param.font_provider = cfd::EnsureFontResolver(font_resolver_, GetApp(), GetAnnot());
}

CPWL_Wnd* CReader_ListBoxFiller::NewWidget(const CPWL_CreateParam& param, CReader_PageView*) {
  auto list = std::make_unique<CPWL_ListBox>();
  list->Create(param);
  list->SetFillerHooks(Reader_GetFormFiller(GetApp()));
  CReader_Widget* widget = GetAnnot();
  for (int32_t i = 0; i < widget->CountOptions(); ++i) list->AddItem(widget->GetOptionLabel(i));
  if (param.style & PWL_LISTBOX_MULTIPLESEL) {
    initial_selection_.RemoveAll();
    bool first = true;
    const std::vector<bool> selections = widget->GetOptionSelections();
    for (int32_t i = 0; i < static_cast<int32_t>(selections.size()); ++i) {
      if (!selections[static_cast<size_t>(i)]) continue;
      if (!restoring_) {
        if (first) list->SetCaret(i);
        list->Select(i);
      }
      first = false;
      initial_selection_.SetAt(cfd::IndexKey(i), nullptr);
    }
    if (restoring_) {
      for (size_t n = 0; n < saved_selection_.size(); ++n) {
        if (n == 0) list->SetCaret(saved_selection_[n]);
        list->Select(saved_selection_[n]);
      }
    }
  } else if (restoring_ && !saved_selection_.empty()) {
    list->Select(saved_selection_.front());
  } else {
    const std::vector<bool> selections = widget->GetOptionSelections();
    const auto first = std::find(selections.begin(), selections.end(), true);
    if (first != selections.end()) list->Select(static_cast<int32_t>(first - selections.begin()));
  }
  list->SetFirstVisible(widget->GetTopVisibleIndex());
  return list.release();
}

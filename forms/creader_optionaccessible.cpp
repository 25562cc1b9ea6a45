#include "forms/creader_optionaccessible.h"

#include "app/objects/application/creader_app.h"
#include "forms/creader_fieldaccessible.h"
#include "forms/creader_formresourcedata.h"
#include "forms/creader_widget.h"
#include "forms/internal/accessible_util.h"

namespace optionaccess {

constexpr uint32_t kTextDeselect = 27004;
constexpr uint32_t kTextSelect = 27040;

}  // namespace optionaccess

namespace forms {

using access_util::AnswerLong;
using access_util::AnswerText;
using access_util::IsSelf;

CReader_OptionAccessible* CReader_OptionAccessible::Create(CReader_FieldAccessible* parent,
                                                           int32_t index) {
  auto* object = new CReader_OptionAccessible(parent, index);
  object->AddRef();
  return object;
}

CReader_Widget* CReader_OptionAccessible::ChoiceWidget() const {
  if (!parent_ || !parent_->IsChoice()) return nullptr;
  return index_ >= 0 && index_ < parent_->CountOptions() ? parent_->GetWidget() : nullptr;
}

HRESULT CReader_OptionAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  if (!parent_) return E_FAIL;
  parent_->AddRef();
  *parent = parent_;
  return S_OK;
}

HRESULT CReader_OptionAccessible::get_accChildCount(LONG*) { return E_NOTIMPL; }
HRESULT CReader_OptionAccessible::get_accChild(VARIANT, IDispatch**) { return E_NOTIMPL; }

HRESULT CReader_OptionAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name || !IsSelf(child)) return E_INVALIDARG;
  *name = nullptr;
  CReader_Widget* widget = ChoiceWidget();
  return widget ? AnswerText(widget->GetOptionLabel(index_), name) : E_NOTIMPL;
}

HRESULT CReader_OptionAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value || !IsSelf(child)) return E_INVALIDARG;
  *value = nullptr;
  CReader_Widget* widget = ChoiceWidget();
  return widget ? AnswerText(widget->GetOptionValue(index_), value) : E_NOTIMPL;
}

HRESULT CReader_OptionAccessible::get_accDescription(VARIANT, BSTR*) { return E_NOTIMPL; }

HRESULT CReader_OptionAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role || !IsSelf(child)) return E_INVALIDARG;
  VariantInit(role);
  AnswerLong(role, ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CReader_OptionAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state || !IsSelf(child)) return E_INVALIDARG;
  VariantInit(state);
  // Options are drawn by their field, never as objects of their own.
  LONG bits = STATE_SYSTEM_INVISIBLE;
  if (!parent_ || !parent_->IsEditable()) {
    bits |= STATE_SYSTEM_UNAVAILABLE;
  } else if (parent_->IsReadOnly()) {
    bits |= STATE_SYSTEM_READONLY;
  } else if (CReader_Widget* widget = ChoiceWidget(); widget && widget->IsOptionSelected(index_)) {
    bits |= STATE_SYSTEM_SELECTED;
  }
  AnswerLong(state, bits);
  return S_OK;
}

HRESULT CReader_OptionAccessible::get_accHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_OptionAccessible::get_accHelpTopic(BSTR*, VARIANT, LONG*) { return E_NOTIMPL; }
HRESULT CReader_OptionAccessible::get_accKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_OptionAccessible::get_accFocus(VARIANT*) { return E_NOTIMPL; }
HRESULT CReader_OptionAccessible::get_accSelection(VARIANT*) { return E_NOTIMPL; }

HRESULT CReader_OptionAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action || !IsSelf(child)) return E_INVALIDARG;
  *action = nullptr;
  if (!parent_ || !parent_->CanAct()) return E_FAIL;
  CReader_Widget* widget = ChoiceWidget();
  if (!widget) return DISP_E_MEMBERNOTFOUND;
  IReader_App* app = Reader_GetApp();
  if (!widget->IsOptionSelected(index_))
    return AnswerText(Reader_LoadFormString(app, optionaccess::kTextSelect), action);
  if (widget->GetFieldType() == kWidgetTypeListBox && widget->IsMultiSelect())
    return AnswerText(Reader_LoadFormString(app, optionaccess::kTextDeselect), action);
  return AnswerText(CKL_WideString(), action);
}

HRESULT CReader_OptionAccessible::accSelect(LONG flags, VARIANT child) {
  if (!IsSelf(child)) return E_INVALIDARG;
  if (!parent_ || !parent_->CanAct()) return E_FAIL;
  CReader_Widget* widget = ChoiceWidget();
  if (!widget) return E_NOTIMPL;
  const bool multiple = widget->GetFieldType() == kWidgetTypeListBox && widget->IsMultiSelect();
  if (multiple && flags == SELFLAG_ADDSELECTION) {
    widget->SetOptionSelection(index_, true, true);
  } else if (multiple && flags == SELFLAG_REMOVESELECTION) {
    widget->SetOptionSelection(index_, false, true);
  } else if (flags == SELFLAG_TAKESELECTION) {
    widget->ClearSelection(true);
    widget->SetOptionSelection(index_, true, true);
    if (widget->GetFieldType() == kWidgetTypeComboBox)
      widget->SetValue(widget->GetOptionLabel(index_), true);
  }
  // Clients must not repeat the selection: it has been made.
  return E_NOTIMPL;
}

HRESULT CReader_OptionAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                              VARIANT child) {
  if (!left || !top || !width || !height || !IsSelf(child)) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  return S_OK;
}

HRESULT CReader_OptionAccessible::accNavigate(LONG, VARIANT, VARIANT*) { return E_NOTIMPL; }

HRESULT CReader_OptionAccessible::accHitTest(LONG, LONG, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  return S_FALSE;
}

HRESULT CReader_OptionAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsSelf(child)) return E_INVALIDARG;
  if (!parent_ || !parent_->CanAct()) return E_FAIL;
  CReader_Widget* widget = ChoiceWidget();
  if (!widget) return E_NOTIMPL;
  const bool multiple = widget->GetFieldType() == kWidgetTypeListBox && widget->IsMultiSelect();
  if (!widget->IsOptionSelected(index_)) {
    if (!multiple) widget->ClearSelection(true);
    widget->SetOptionSelection(index_, true, true);
    if (widget->GetFieldType() == kWidgetTypeComboBox)
      widget->SetValue(widget->GetOptionLabel(index_), true);
  } else if (multiple) {
    widget->SetOptionSelection(index_, false, true);
  }
  // Clients must not repeat the action: it has been carried out.
  return E_NOTIMPL;
}

HRESULT CReader_OptionAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CReader_OptionAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace forms

#include "forms/creader_fieldaccessible.h"

#include <algorithm>

#include "annot/actions/creader_fieldeventdata.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_rect.h"
#include "forms/creader_formresourcedata.h"
#include "forms/creader_optionaccessible.h"
#include "forms/creader_selectionenum.h"
#include "forms/creader_widget.h"
#include "forms/internal/accessible_util.h"

namespace fieldaccess {

using forms::access_util::AnswerText;

// Annotation flags that keep a widget from being shown.
constexpr int32_t kHiddenAnnotFlags = 0x01 | 0x02 | 0x20;
// Document permissions any of which lets a field be filled.
constexpr uint32_t kFillPermissions[] = {256, 32, 8};
// The mouse-up trigger of a widget.
constexpr int32_t kTriggerMouseUp = 3;

// Texts of the default actions in the forms string table.
constexpr uint32_t kTextClick = 27002;
constexpr uint32_t kTextDeselect = 27004;
constexpr uint32_t kTextSelect = 27040;

HRESULT AnswerFormText(uint32_t id, BSTR* out) {
  return AnswerText(Reader_LoadFormString(Reader_GetApp(), id), out);
}

}  // namespace fieldaccess

namespace forms {

using access_util::AnswerDispatch;
using access_util::AnswerLong;
using access_util::AnswerText;
using access_util::IsSelf;

CReader_FieldAccessible* CReader_FieldAccessible::Create(CReader_Widget* widget,
                                                         CReader_PageView* page_view) {
  auto* object = new CReader_FieldAccessible(widget, page_view);
  object->AddRef();
  return object;
}

CReader_FieldAccessible::CReader_FieldAccessible(CReader_Widget* widget,
                                                 CReader_PageView* page_view)
    : CReader_AnnotAccessible(widget, page_view),
      selection_(CReader_SelectionEnum::Create(this, false)) {}

CReader_FieldAccessible::~CReader_FieldAccessible() {
  selection_->Disconnect();
  selection_->Release();
}

void CReader_FieldAccessible::Disconnect() {
  widget_ = nullptr;
  page_view_ = nullptr;
}

int32_t CReader_FieldAccessible::GetFieldType() const {
  return widget_ ? widget_->GetFieldType() : kWidgetTypeUnknown;
}

bool CReader_FieldAccessible::IsChoice() const {
  const int32_t type = GetFieldType();
  return type == kWidgetTypeComboBox || type == kWidgetTypeListBox;
}

bool CReader_FieldAccessible::IsVisible() const {
  return widget_ && (widget_->GetFlags() & fieldaccess::kHiddenAnnotFlags) == 0;
}

bool CReader_FieldAccessible::IsEditable() const {
  CReader_Document* document = widget_ ? widget_->GetDocument() : nullptr;
  if (!document) return false;
  for (uint32_t bit : fieldaccess::kFillPermissions) {
    if (document->CheckPermission(bit)) return true;
  }
  return false;
}

bool CReader_FieldAccessible::IsReadOnly() const { return widget_ && widget_->IsReadOnly(); }

bool CReader_FieldAccessible::CanAct() const {
  return IsVisible() && !IsReadOnly() && (IsEditable() || GetFieldType() == kWidgetTypePushButton);
}

int32_t CReader_FieldAccessible::CountOptions() const {
  return IsChoice() ? widget_->CountOptions() : 0;
}

CReader_OptionAccessible* CReader_FieldAccessible::GetOptionAccessible(int32_t index) {
  if (index < 0 || index >= CountOptions()) return nullptr;
  if (static_cast<size_t>(index) >= children_.size()) children_.resize(index + 1, nullptr);
  if (!children_[index]) children_[index] = CReader_OptionAccessible::Create(this, index);
  return static_cast<CReader_OptionAccessible*>(children_[index]);
}

HRESULT CReader_FieldAccessible::AnswerOption(int32_t index, VARIANT* out) {
  CReader_OptionAccessible* option = GetOptionAccessible(index);
  if (!option) return E_FAIL;
  AnswerDispatch(out, option);
  return S_OK;
}

HRESULT CReader_FieldAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  if (!IsPageViewValid()) return E_FAIL;
  auto* object = static_cast<IUnknown*>(page_view_->GetAccessible());
  if (!object) return S_FALSE;
  return SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent)))
             ? S_OK
             : S_FALSE;
}

HRESULT CReader_FieldAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = CountOptions();
  return S_OK;
}

HRESULT CReader_FieldAccessible::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (child.vt != VT_I4) return E_INVALIDARG;
  // The object itself, as a client that walks the children from 0 expects.
  if (child.lVal == CHILDID_SELF) {
    AddRef();
    *out = this;
    return S_OK;
  }
  if (!IsChoice()) return E_FAIL;
  if (child.lVal < 1 || child.lVal > CountOptions()) return E_INVALIDARG;
  CReader_OptionAccessible* option = GetOptionAccessible(child.lVal - 1);
  if (!option) return E_FAIL;
  option->AddRef();
  *out = option;
  return S_OK;
}

HRESULT CReader_FieldAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name || !IsSelf(child)) return E_INVALIDARG;
  *name = nullptr;
  if (!widget_) return E_FAIL;
  return AnswerText(widget_->GetFullName(), name);
}

HRESULT CReader_FieldAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value || !IsSelf(child)) return E_INVALIDARG;
  *value = nullptr;
  if (!widget_) return E_FAIL;
  // A password field shows only mask characters on the page; its value
  // must not reach a screen reader in the clear either.
  if (widget_->GetFieldType() == kWidgetTypeTextField && widget_->IsPassword())
    return AnswerText(CKL_WideString(), value);
  return AnswerText(widget_->GetValue(false), value);
}

HRESULT CReader_FieldAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description || !IsSelf(child)) return E_INVALIDARG;
  *description = nullptr;
  if (!widget_) return E_FAIL;
  return AnswerText(widget_->GetAlternateName(), description);
}

HRESULT CReader_FieldAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role || !IsSelf(child)) return E_INVALIDARG;
  VariantInit(role);
  static constexpr LONG kRoles[] = {
      0,
      ROLE_SYSTEM_PUSHBUTTON,
      ROLE_SYSTEM_CHECKBUTTON,
      ROLE_SYSTEM_RADIOBUTTON,
      ROLE_SYSTEM_COMBOBOX,
      ROLE_SYSTEM_LIST,
      ROLE_SYSTEM_TEXT,
      ROLE_SYSTEM_WINDOW,
  };
  const int32_t type = GetFieldType();
  AnswerLong(role,
             type >= kWidgetTypePushButton && type <= kWidgetTypeSignature ? kRoles[type] : 0);
  return S_OK;
}

HRESULT CReader_FieldAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state || !IsSelf(child)) return E_INVALIDARG;
  VariantInit(state);
  const int32_t type = GetFieldType();
  LONG bits = 0;
  if (!IsVisible()) {
    bits = STATE_SYSTEM_INVISIBLE;
  } else if (!IsEditable() && type != kWidgetTypePushButton) {
    bits = STATE_SYSTEM_UNAVAILABLE;
  } else if (IsReadOnly()) {
    bits = STATE_SYSTEM_READONLY;
  } else {
    bits = STATE_SYSTEM_FOCUSABLE;
    if ((type == kWidgetTypeCheckBox || type == kWidgetTypeRadioButton) && widget_->IsChecked())
      bits |= STATE_SYSTEM_CHECKED;
    if (type == kWidgetTypeListBox && widget_->IsMultiSelect())
      bits |= STATE_SYSTEM_MULTISELECTABLE;
    CReader_Document* document = widget_->GetDocument();
    if (document && document->GetFocusAnnot() == widget_) bits |= STATE_SYSTEM_FOCUSED;
  }
  if (IsVisible() && type == kWidgetTypeTextField && widget_->IsPassword())
    bits |= STATE_SYSTEM_PROTECTED;
  AnswerLong(state, bits);
  return S_OK;
}

HRESULT CReader_FieldAccessible::get_accHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_FieldAccessible::get_accHelpTopic(BSTR*, VARIANT, LONG*) { return E_NOTIMPL; }
HRESULT CReader_FieldAccessible::get_accKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }

HRESULT CReader_FieldAccessible::get_accFocus(VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  if (!IsChoice()) return E_NOTIMPL;
  if (CountOptions() == 0) return E_FAIL;
  if (current_option_ < 0 || current_option_ >= CountOptions()) return E_FAIL;
  return AnswerOption(current_option_, child);
}

HRESULT CReader_FieldAccessible::get_accSelection(VARIANT* children) {
  if (!children) return E_INVALIDARG;
  VariantInit(children);
  if (!IsChoice()) return E_NOTIMPL;
  if (CountOptions() == 0) return E_FAIL;
  const int32_t selected = widget_->CountSelectedItems();
  if (selected == 1) {
    AnswerLong(children, widget_->GetSelectedIndex(0) + 1);
  } else if (selected > 1) {
    // Every client that asks starts at the first selected option, however
    // far an earlier one read.
    selection_->Reset();
    selection_->AddRef();
    children->vt = VT_UNKNOWN;
    children->punkVal = selection_;
  }
  return S_OK;
}

HRESULT CReader_FieldAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action || !IsSelf(child)) return E_INVALIDARG;
  *action = nullptr;
  if (!CanAct()) return E_FAIL;
  switch (GetFieldType()) {
    case kWidgetTypePushButton:
      return fieldaccess::AnswerFormText(fieldaccess::kTextClick, action);
    case kWidgetTypeCheckBox:
      return fieldaccess::AnswerFormText(
          widget_->IsChecked() ? fieldaccess::kTextDeselect : fieldaccess::kTextSelect, action);
    case kWidgetTypeRadioButton:
      if (widget_->IsChecked()) return DISP_E_MEMBERNOTFOUND;
      return fieldaccess::AnswerFormText(fieldaccess::kTextSelect, action);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT CReader_FieldAccessible::accSelect(LONG flags, VARIANT child) {
  if (!IsChoice()) return E_NOTIMPL;
  const int32_t count = CountOptions();
  if (count == 0) return E_FAIL;
  if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > count) return E_INVALIDARG;
  if (flags == SELFLAG_TAKEFOCUS) {
    current_option_ = child.lVal - 1;
    return S_OK;
  }
  if (flags != SELFLAG_TAKESELECTION && flags != SELFLAG_ADDSELECTION &&
      flags != SELFLAG_REMOVESELECTION)
    return E_NOTIMPL;
  CReader_OptionAccessible* option = GetOptionAccessible(child.lVal - 1);
  if (!option) return E_FAIL;
  VARIANT self;
  VariantInit(&self);
  AnswerLong(&self, CHILDID_SELF);
  return option->accSelect(flags, self);
}

bool CReader_FieldAccessible::ScreenRect(LONG& left, LONG& top, LONG& right, LONG& bottom) const {
  if (!IsPageViewValid()) return false;
  KL_RECT device{};
  page_view_->PageRectToDevice(widget_->GetRect(), &device);
  // Without a window the client coordinates stand.
  int32_t x0 = std::min(device.left, device.right);
  int32_t y0 = std::min(device.top, device.bottom);
  int32_t x1 = std::max(device.left, device.right);
  int32_t y1 = std::max(device.top, device.bottom);
  page_view_->ClientToScreen(x0, y0, &x0, &y0);
  page_view_->ClientToScreen(x1, y1, &x1, &y1);
  left = x0;
  top = y0;
  right = x1;
  bottom = y1;
  return true;
}

HRESULT CReader_FieldAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                             VARIANT child) {
  if (!left || !top || !width || !height || !IsSelf(child)) return E_INVALIDARG;
  LONG l = 0, t = 0, r = 0, b = 0;
  if (!ScreenRect(l, t, r, b)) return E_FAIL;
  *left = l;
  *top = t;
  *width = r - l;
  *height = b - t;
  return S_OK;
}

HRESULT CReader_FieldAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || !IsSelf(start)) return E_INVALIDARG;
  VariantInit(end);
  if (!IsChoice()) return E_NOTIMPL;
  const int32_t count = CountOptions();
  if (count == 0) return E_FAIL;
  const int32_t last = count - 1;
  switch (direction) {
    case NAVDIR_DOWN:
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
      if (current_option_ >= last) return E_FAIL;
      ++current_option_;
      break;
    case NAVDIR_LASTCHILD:
      current_option_ = last;
      break;
    case NAVDIR_FIRSTCHILD:
      current_option_ = 0;
      break;
    case NAVDIR_UP:
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
      if (current_option_ <= 0) return E_FAIL;
      // Options may have gone since the option was current.
      current_option_ = std::min(current_option_ - 1, last);
      break;
    default:
      return E_NOTIMPL;
  }
  return AnswerOption(current_option_, end);
}

HRESULT CReader_FieldAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  LONG l = 0, t = 0, r = 0, b = 0;
  if (!ScreenRect(l, t, r, b)) return E_FAIL;
  if (x < l || x >= r || y < t || y >= b) return S_FALSE;
  AnswerLong(child, CHILDID_SELF);
  return S_OK;
}

HRESULT CReader_FieldAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsSelf(child)) return E_INVALIDARG;
  if (!CanAct() || !IsPageViewValid()) return E_FAIL;
  CReader_FieldEventData data;
  widget_->OnTrigger(fieldaccess::kTriggerMouseUp, &data, page_view_);
  // The script may have closed the page or the document.
  if (!widget_) return E_NOTIMPL;
  const int32_t type = widget_->GetFieldType();
  if (type == kWidgetTypeCheckBox)
    widget_->SetCheck(!widget_->IsChecked(), true);
  else if (type == kWidgetTypeRadioButton)
    widget_->SetCheck(true, true);
  // Clients must not repeat the action: it has been carried out.
  return E_NOTIMPL;
}

HRESULT CReader_FieldAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT CReader_FieldAccessible::put_accValue(VARIANT child, BSTR value) {
  if (!IsSelf(child)) return E_INVALIDARG;
  if (!CanAct()) return E_FAIL;
  const CKL_WideString text =
      value ? CKL_WideString(value, static_cast<int>(SysStringLen(value))) : CKL_WideString();
  switch (widget_->GetFieldType()) {
    case kWidgetTypeCheckBox:
    case kWidgetTypeRadioButton:
    case kWidgetTypeTextField:
      widget_->SetValue(text, true);
      break;
    case kWidgetTypeComboBox:
      if (widget_->IsEditable()) {
        widget_->SetValue(text, true);
        break;
      }
      [[fallthrough]];
    case kWidgetTypeListBox: {
      widget_->ClearSelection(true);
      const int32_t count = widget_->CountOptions();
      for (int32_t i = 0; i < count; ++i) {
        if (widget_->GetOptionValue(i) == text) {
          widget_->SetOptionSelection(i, true, true);
          break;
        }
      }
      break;
    }
    default:
      break;
  }
  return S_OK;
}

}  // namespace forms

// What accessibility clients see of a form field: one field object per
// widget and page view (CReader_Widget::GetAccessibleObject makes it and
// keeps one reference), one option object per option of a combo or list box
// made on demand, and an enumerator over the selected options.
//
// The widget, the page view and a parent are borrowed. Clients may keep
// their references after the owner is gone, so each owner cuts the link
// before it lets go (the widget its field object, the field object its
// options and its enumerator): from then on the objects refuse with E_FAIL
// instead of reading freed memory.
#ifndef FORMS_CREADER_FIELDACCESSIBLE_H_
#define FORMS_CREADER_FIELDACCESSIBLE_H_

#include <cstdint>
#include <vector>

#include "platform/com/oleacc_api.h"

class CReader_PageView;
class CReader_Widget;

namespace forms {

class CReader_OptionAccessible;
class CReader_SelectionEnum;

// The reference count and the IUnknown and IDispatch sides shared by the
// objects here; there is no type information, so the four IDispatch
// operations answer E_NOTIMPL.
class CReader_AccessibleBase : public IAccessible {
 public:
  CReader_AccessibleBase(const CReader_AccessibleBase&) = delete;
  CReader_AccessibleBase& operator=(const CReader_AccessibleBase&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* arg_error) override;

  // The owner's last word before it releases its reference.
  virtual void Disconnect() {}

 protected:
  CReader_AccessibleBase() = default;
  virtual ~CReader_AccessibleBase() = default;

 private:
  LONG refs_ = 0;
};

// An annotation shown in a page view, with its child objects.
class CReader_AnnotAccessible : public CReader_AccessibleBase {
 protected:
  CReader_AnnotAccessible(CReader_Widget* widget, CReader_PageView* page_view)
      : widget_(widget), page_view_(page_view) {}
  // Disconnects and releases the children.
  ~CReader_AnnotAccessible() override;

  // The page-view test of the annotation's page: false once the page view
  // no longer shows it or the widget is gone.
  bool IsPageViewValid() const;

  CReader_Widget* widget_;
  CReader_PageView* page_view_;
  // One reference each; null for a child not made yet.
  std::vector<CReader_AccessibleBase*> children_;
};

class CReader_FieldAccessible final : public CReader_AnnotAccessible {
 public:
  // Answers the new object with one reference, owned by the caller.
  static CReader_FieldAccessible* Create(CReader_Widget* widget, CReader_PageView* page_view);

  void Disconnect() override;

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  // Borrowed, null once disconnected.
  CReader_Widget* GetWidget() const { return widget_; }
  // The public field type of the widget, 0 once disconnected.
  int32_t GetFieldType() const;
  bool IsChoice() const;
  bool IsVisible() const;
  bool IsEditable() const;
  bool IsReadOnly() const;
  bool CanAct() const;
  int32_t CountOptions() const;
  // Borrowed (the field object keeps one reference): the option's object,
  // made on first use; null for an index outside the options.
  CReader_OptionAccessible* GetOptionAccessible(int32_t index);

 private:
  CReader_FieldAccessible(CReader_Widget* widget, CReader_PageView* page_view);
  ~CReader_FieldAccessible() override;

  // The option's object as VT_DISPATCH in out (one reference for the caller).
  HRESULT AnswerOption(int32_t index, VARIANT* out);
  // The widget's rectangle in screen coordinates; false when the page view
  // no longer shows it.
  bool ScreenRect(LONG& left, LONG& top, LONG& right, LONG& bottom) const;

  int32_t current_option_ = 0;
  CReader_SelectionEnum* selection_ = nullptr;
};

class CReader_OptionAccessible final : public CReader_AccessibleBase {
 public:
  // One reference, owned by the caller.
  static CReader_OptionAccessible* Create(CReader_FieldAccessible* parent, int32_t index);

  void Disconnect() override { parent_ = nullptr; }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  CReader_OptionAccessible(CReader_FieldAccessible* parent, int32_t index)
      : parent_(parent), index_(index) {}

  // The parent's widget when the parent is a combo or list box and the
  // index names one of its options; else null.
  CReader_Widget* ChoiceWidget() const;

  CReader_FieldAccessible* parent_;
  int32_t index_;
};

class CReader_SelectionEnum final : public IEnumVARIANT {
 public:
  // One reference, owned by the caller. The field object's own enumerator
  // borrows the field; a clone keeps a reference on it, since no one else
  // cuts its link.
  static CReader_SelectionEnum* Create(CReader_FieldAccessible* field, bool hold_field);

  CReader_SelectionEnum(const CReader_SelectionEnum&) = delete;
  CReader_SelectionEnum& operator=(const CReader_SelectionEnum&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

  void Disconnect() { field_ = nullptr; }

 private:
  CReader_SelectionEnum(CReader_FieldAccessible* field, bool hold_field);
  ~CReader_SelectionEnum();

  // Selected options of the field, 0 once disconnected.
  int32_t CountSelected() const;

  LONG refs_ = 0;
  CReader_FieldAccessible* field_;
  bool holds_field_;
  int32_t position_ = 0;
};

}  // namespace forms

#endif  // FORMS_CREADER_FIELDACCESSIBLE_H_

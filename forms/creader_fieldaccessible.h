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

#include "forms/creader_accessiblebase.h"

namespace forms {

class CReader_OptionAccessible;
class CReader_SelectionEnum;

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

}  // namespace forms

#endif  // FORMS_CREADER_FIELDACCESSIBLE_H_

// The accessible object of one option of a combo or list box, made by its
// field object on demand and disconnected by it before it goes.
#ifndef FORMS_CREADER_OPTIONACCESSIBLE_H_
#define FORMS_CREADER_OPTIONACCESSIBLE_H_

#include <cstdint>

#include "forms/creader_accessiblebase.h"

namespace forms {

class CReader_FieldAccessible;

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

}  // namespace forms

#endif  // FORMS_CREADER_OPTIONACCESSIBLE_H_

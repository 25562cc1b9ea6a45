// What accessibility clients see of form fields: access.pdf opened with the
// forms module, its widgets' accessible objects asked in process the way a
// screen reader asks them, and the values they set read back with
// python3-pikepdf from a saved copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annot/actions/creader_actionhandler.h"
#include "annot/tests/annot_router_fakes.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tests/pdf_test_util.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_fieldaccessible.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/form_module_fixture.h"
#include "forms/tests/form_test_support.h"
#include "forms/tests/recording_runtime.h"
#include "platform/com/oleacc_api.h"
#include "platform/system/win_constants.h"

namespace fieldaccess_test {
namespace {

namespace fs = std::filesystem;
using forms_test::Utf8;
using forms_test::Wide;

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}
const VARIANT kSelf = Child(CHILDID_SELF);

std::string Text(BSTR text) {
  std::string out = text ? Utf8(CKL_WideString(text, static_cast<int>(SysStringLen(text)))) : "";
  SysFreeString(text);
  return out;
}

// The answer and text of a BSTR query.
struct Answer {
  HRESULT hr;
  std::string text;
};
template <typename Object, typename Query>
Answer Ask(Object* object, Query query, VARIANT child = kSelf) {
  BSTR text = nullptr;
  const HRESULT hr = (object->*query)(child, &text);
  return {hr, Text(text)};
}

LONG Long(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*query)(VARIANT, VARIANT*)) {
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ((object->*query)(kSelf, &out), S_OK);
  EXPECT_EQ(out.vt, VT_I4);
  return out.lVal;
}

// A VARIANT that releases what it holds.
struct Holder {
  Holder() { VariantInit(&v); }
  ~Holder() { VariantClear(&v); }
  VARIANT v;
};

// The name of the option object a VT_DISPATCH answer holds.
std::string OptionName(const VARIANT& v) {
  if (v.vt != VT_DISPATCH || !v.pdispVal) return "<none>";
  IAccessible* option = nullptr;
  if (FAILED(v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&option))))
    return "<not accessible>";
  const std::string name = Ask(option, &IAccessible::get_accName).text;
  option->Release();
  return name;
}

struct AccessFixture : form_fixture::FormModuleFixture {
  AccessFixture() : FormModuleFixture(form_fixture::FormData("access.pdf")) {
    app.SetActionHandler(&actions);
    host.scripting = 1;
    app.SetScriptRuntimeProvider(&recording);
    // As the reader's page windows do, the page lists the view showing it.
    if (page && page_view) page->AddPageView(page_view);
  }
  ~AccessFixture() {
    Close();
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
  }
  // Closes the document as the reader does: the widgets go with it.
  void Close() {
    if (!document) return;
    document->KillFocusAnnot(0);
    if (page && page_view) page->RemovePageView(page_view);
    document->RemoveView(&view->view);
    view.reset();
    document.reset();
    page = nullptr;
    page_view = nullptr;
  }

  // Borrowed: the field object of the widget in the page view.
  IAccessible* Field(const std::string& name, int index = 0) {
    CReader_Widget* widget = Widget(name, index);
    EXPECT_NE(widget, nullptr) << name;
    return widget ? static_cast<IAccessible*>(widget->GetAccessibleObject(page_view)) : nullptr;
  }
  std::string Selection(const std::string& name) {
    return forms_test::SelectedOptions(Widget(name));
  }
  forms_test::RecordingRuntime* Runtime() {
    document->GetScriptRuntime();
    return recording.last;
  }

  CReader_ActionHandler actions{&app};
  forms_test::RecordingRuntimeProvider recording;
};

TEST(FieldAccessible, AnswersRolesNamesDescriptionsValuesAndStatesPerField) {
  AccessFixture fx;
  constexpr LONG kFocusable = STATE_SYSTEM_FOCUSABLE;
  struct Case {
    const char* field;
    LONG role;
    const char* name;
    const char* description;
    std::optional<std::string> value;
    LONG state;
  } cases[] = {
      {"push", ROLE_SYSTEM_PUSHBUTTON, "push", "Press me", std::nullopt, kFocusable},
      {"chk", ROLE_SYSTEM_CHECKBUTTON, "chk", "", std::nullopt, kFocusable},
      {"grp", ROLE_SYSTEM_RADIOBUTTON, "grp", "", std::nullopt, kFocusable},
      {"pick", ROLE_SYSTEM_COMBOBOX, "pick", "", "b", kFocusable},
      {"ed", ROLE_SYSTEM_COMBOBOX, "ed", "", "x", kFocusable},
      {"multi", ROLE_SYSTEM_LIST, "multi", "", std::nullopt,
       kFocusable | STATE_SYSTEM_MULTISELECTABLE},
      {"txt", ROLE_SYSTEM_TEXT, "txt", "Your name", "hello", kFocusable},
      {"ro", ROLE_SYSTEM_TEXT, "ro", "", "fixed", STATE_SYSTEM_READONLY},
      {"hid", ROLE_SYSTEM_TEXT, "hid", "", "h", STATE_SYSTEM_INVISIBLE},
      {"sig", ROLE_SYSTEM_WINDOW, "sig", "", std::nullopt, kFocusable},
      {"parent.kid", ROLE_SYSTEM_TEXT, "parent.kid", "", "k", kFocusable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    IAccessible* field = fx.Field(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Long(field, &IAccessible::get_accRole), c.role);
    EXPECT_EQ(Ask(field, &IAccessible::get_accName).text, c.name);
    EXPECT_EQ(Ask(field, &IAccessible::get_accDescription).text, c.description);
    if (c.value) {
      EXPECT_EQ(Ask(field, &IAccessible::get_accValue).text, *c.value);
    }
    EXPECT_EQ(Long(field, &IAccessible::get_accState), c.state);
    // Only the object itself is asked about by these.
    EXPECT_EQ(Ask(field, &IAccessible::get_accName, Child(1)).hr, E_INVALIDARG);
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(Ask(field, &IAccessible::get_accValue, empty).hr, E_INVALIDARG);
  }

  // One object per widget and page view, which the widget handler hands on.
  IAccessible* txt = fx.Field("txt");
  EXPECT_EQ(fx.Field("txt"), txt);
  EXPECT_EQ(fx.handler()->GetAccessible(fx.page_view, fx.Widget("txt")), txt);
  EXPECT_NE(fx.Field("grp", 1), fx.Field("grp", 0));

  // The focused field says so.
  ASSERT_TRUE(fx.document->SetFocusAnnot(fx.Widget("txt")));
  EXPECT_EQ(Long(txt, &IAccessible::get_accState), kFocusable | STATE_SYSTEM_FOCUSED);

  // The COM side: IAccessible, IDispatch and IUnknown, no type information.
  IUnknown* unknown = nullptr;
  ASSERT_EQ(txt->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  IEnumVARIANT* wrong = nullptr;
  EXPECT_EQ(txt->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&wrong)), E_NOINTERFACE);
  UINT count = 0;
  EXPECT_EQ(txt->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(Ask(txt, &IAccessible::get_accHelp).hr, E_NOTIMPL);
  EXPECT_EQ(Ask(txt, &IAccessible::get_accKeyboardShortcut).hr, E_NOTIMPL);
}

TEST(FieldAccessible, KeepsAPasswordFromClientsAndMarksItProtected) {
  AccessFixture fx;
  IAccessible* pw = fx.Field("pw");
  ASSERT_NE(pw, nullptr);
  const Answer value = Ask(pw, &IAccessible::get_accValue);
  EXPECT_EQ(value.hr, S_OK);
  EXPECT_EQ(value.text, "");
  EXPECT_EQ(Long(pw, &IAccessible::get_accState), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PROTECTED);
  EXPECT_EQ(Ask(fx.Field("txt"), &IAccessible::get_accValue).text, "hello");

  // A client may still type into it, and still reads nothing back.
  BSTR typed = SysAllocString(u"n3w");
  EXPECT_EQ(pw->put_accValue(kSelf, typed), S_OK);
  SysFreeString(typed);
  EXPECT_EQ(Utf8(fx.Widget("pw")->GetValue(false)), "n3w");
  EXPECT_EQ(Ask(pw, &IAccessible::get_accValue).text, "");
}

TEST(FieldAccessible, NamesDefaultActionsByTypeStateAndPermission) {
  AccessFixture fx;
  struct Case {
    const char* field;
    HRESULT hr;
    const char* text;
  } cases[] = {
      {"push", S_OK, "Click"},
      {"chk", S_OK, "Select"},
      {"grp", S_OK, "Select"},
      {"txt", DISP_E_MEMBERNOTFOUND, ""},
      {"pick", DISP_E_MEMBERNOTFOUND, ""},
      {"ro", E_FAIL, ""},
      {"hid", E_FAIL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const Answer answer = Ask(fx.Field(c.field), &IAccessible::get_accDefaultAction);
    EXPECT_EQ(answer.hr, c.hr);
    EXPECT_EQ(answer.text, c.text);
  }
  fx.Widget("chk")->SetCheck(true, true);
  EXPECT_EQ(Ask(fx.Field("chk"), &IAccessible::get_accDefaultAction).text, "Deselect");
  fx.Widget("grp")->SetCheck(true, true);
  EXPECT_EQ(Ask(fx.Field("grp"), &IAccessible::get_accDefaultAction).hr, DISP_E_MEMBERNOTFOUND);
  // A hidden field does nothing.
  EXPECT_EQ(fx.Field("hid")->accDoDefaultAction(kSelf), E_FAIL);

  // Options: select the unselected, deselect in a multiple-selection list,
  // nothing to say for the chosen item of a combo box.
  IDispatch* dispatch = nullptr;
  auto option_action = [&](const char* field, LONG id) {
    IAccessible* parent = fx.Field(field);
    EXPECT_EQ(parent->get_accChild(Child(id), &dispatch), S_OK);
    auto* option = static_cast<IAccessible*>(dispatch);
    Answer answer = Ask(option, &IAccessible::get_accDefaultAction);
    option->Release();
    return answer;
  };
  EXPECT_EQ(option_action("pick", 1).text, "Select");
  const Answer chosen = option_action("pick", 2);
  EXPECT_EQ(chosen.hr, S_OK);
  EXPECT_EQ(chosen.text, "");
  EXPECT_EQ(option_action("multi", 1).text, "Deselect");
  EXPECT_EQ(option_action("multi", 2).text, "Select");

  // Without the right to fill in forms only the push button acts.
  fx.owner.permissions = 0;
  EXPECT_EQ(Ask(fx.Field("push"), &IAccessible::get_accDefaultAction).text, "Click");
  EXPECT_EQ(Long(fx.Field("push"), &IAccessible::get_accState), STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(Long(fx.Field("txt"), &IAccessible::get_accState), STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(Ask(fx.Field("chk"), &IAccessible::get_accDefaultAction).hr, E_FAIL);
  EXPECT_EQ(option_action("multi", 2).hr, E_FAIL);
  EXPECT_EQ(fx.Field("push")->accDoDefaultAction(kSelf), E_NOTIMPL);
  EXPECT_NE(fx.Runtime()->Summary().find("Mouse Up:push"), std::string::npos)
      << fx.Runtime()->Summary();
  BSTR text = SysAllocString(u"no");
  EXPECT_EQ(fx.Field("txt")->put_accValue(kSelf, text), E_FAIL);
  SysFreeString(text);
  EXPECT_EQ(Utf8(fx.Widget("txt")->GetValue(false)), "hello");
}

TEST(FieldAccessible, NavigatesOptionsAndAnswersChildren) {
  AccessFixture fx;
  IAccessible* multi = fx.Field("multi");
  LONG count = 0;
  ASSERT_EQ(multi->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  {
    Holder end;
    ASSERT_EQ(multi->accNavigate(NAVDIR_LASTCHILD, kSelf, &end.v), S_OK);
    EXPECT_EQ(OptionName(end.v), "o2");
  }
  Holder refused;
  EXPECT_EQ(multi->accNavigate(NAVDIR_NEXT, kSelf, &refused.v), E_FAIL);
  EXPECT_EQ(refused.v.vt, VT_EMPTY);
  {
    Holder end;
    ASSERT_EQ(multi->accNavigate(NAVDIR_FIRSTCHILD, kSelf, &end.v), S_OK);
    EXPECT_EQ(OptionName(end.v), "o0");
  }
  EXPECT_EQ(multi->accNavigate(NAVDIR_PREVIOUS, kSelf, &refused.v), E_FAIL);
  {
    Holder end;
    ASSERT_EQ(multi->accNavigate(NAVDIR_DOWN, kSelf, &end.v), S_OK);
    EXPECT_EQ(OptionName(end.v), "o1");
    Holder focus;
    ASSERT_EQ(multi->get_accFocus(&focus.v), S_OK);
    EXPECT_EQ(OptionName(focus.v), "o1");
  }
  EXPECT_EQ(multi->accNavigate(9, kSelf, &refused.v), E_NOTIMPL);
  EXPECT_EQ(multi->accNavigate(NAVDIR_NEXT, Child(1), &refused.v), E_INVALIDARG);
  EXPECT_EQ(fx.Field("txt")->accNavigate(NAVDIR_NEXT, kSelf, &refused.v), E_NOTIMPL);
  EXPECT_EQ(fx.Field("txt")->get_accFocus(&refused.v), E_NOTIMPL);

  // Children: 0 the object itself, 1..3 the options, whose parent is the
  // field; nothing beyond.
  IDispatch* child = nullptr;
  ASSERT_EQ(multi->get_accChild(Child(0), &child), S_OK);
  EXPECT_EQ(child, static_cast<IDispatch*>(multi));
  child->Release();
  EXPECT_EQ(multi->get_accChild(Child(4), &child), E_INVALIDARG);
  EXPECT_EQ(fx.Field("txt")->get_accChild(Child(1), &child), E_FAIL);
  ASSERT_EQ(multi->get_accChild(Child(3), &child), S_OK);
  auto* option = static_cast<IAccessible*>(child);
  EXPECT_EQ(Ask(option, &IAccessible::get_accName).text, "o2");
  EXPECT_EQ(Ask(option, &IAccessible::get_accValue).text, "o2");
  EXPECT_EQ(Long(option, &IAccessible::get_accRole), ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(Long(option, &IAccessible::get_accState),
            STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_SELECTED);
  IDispatch* parent = nullptr;
  ASSERT_EQ(option->get_accParent(&parent), S_OK);
  EXPECT_EQ(parent, static_cast<IDispatch*>(multi));
  parent->Release();
  LONG box[4] = {1, 1, 1, 1};
  EXPECT_EQ(option->accLocation(&box[0], &box[1], &box[2], &box[3], kSelf), S_OK);
  EXPECT_EQ(box[0] | box[1] | box[2] | box[3], 0);
  Holder hit;
  EXPECT_EQ(option->accHitTest(20, 20, &hit.v), S_FALSE);
  EXPECT_EQ(hit.v.vt, VT_EMPTY);
  option->Release();

  // The combo box's options carry labels apart from export values; an
  // unselected option of an editable field says only that it is invisible.
  ASSERT_EQ(fx.Field("pick")->get_accChild(Child(2), &child), S_OK);
  option = static_cast<IAccessible*>(child);
  EXPECT_EQ(Ask(option, &IAccessible::get_accName).text, "Bee");
  EXPECT_EQ(Ask(option, &IAccessible::get_accValue).text, "b");
  option->Release();
  ASSERT_EQ(fx.Field("pick")->get_accChild(Child(1), &child), S_OK);
  option = static_cast<IAccessible*>(child);
  EXPECT_EQ(Long(option, &IAccessible::get_accState), STATE_SYSTEM_INVISIBLE);
  fx.owner.permissions = 0;
  EXPECT_EQ(Long(option, &IAccessible::get_accState),
            STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE);
  option->Release();
}

TEST(FieldAccessible, EnumeratesTheSelectedOptions) {
  AccessFixture fx;
  IAccessible* multi = fx.Field("multi");
  Holder selection;
  ASSERT_EQ(multi->get_accSelection(&selection.v), S_OK);
  ASSERT_EQ(selection.v.vt, VT_UNKNOWN);
  IEnumVARIANT* items = nullptr;
  ASSERT_EQ(selection.v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)),
            S_OK);
  VARIANT got[2];
  ULONG fetched = 9;
  ASSERT_EQ(items->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].vt, VT_I4);
  EXPECT_EQ(got[0].lVal, 1);
  EXPECT_EQ(got[1].lVal, 3);
  EXPECT_EQ(items->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(items->Next(1, nullptr, &fetched), E_INVALIDARG);

  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(items->Clone(&clone), S_OK);
  ASSERT_EQ(clone->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(got[0].lVal, 1);
  EXPECT_EQ(got[1].lVal, 3);
  clone->Release();

  EXPECT_EQ(items->Reset(), S_OK);
  EXPECT_EQ(items->Skip(1), S_OK);
  ASSERT_EQ(items->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(got[0].lVal, 3);
  EXPECT_EQ(items->Skip(5), S_FALSE);
  items->Release();

  // A later client starts at the first selected option again.
  Holder again;
  ASSERT_EQ(multi->get_accSelection(&again.v), S_OK);
  ASSERT_EQ(again.v.vt, VT_UNKNOWN);
  auto* same = static_cast<IEnumVARIANT*>(again.v.punkVal);
  ASSERT_EQ(same->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(got[0].lVal, 1);

  // One selected option is its child id, none is empty; other fields have
  // no selection to give.
  Holder one;
  ASSERT_EQ(fx.Field("pick")->get_accSelection(&one.v), S_OK);
  EXPECT_EQ(one.v.vt, VT_I4);
  EXPECT_EQ(one.v.lVal, 2);
  fx.Widget("pick")->ClearSelection(true);
  Holder none;
  ASSERT_EQ(fx.Field("pick")->get_accSelection(&none.v), S_OK);
  EXPECT_EQ(none.v.vt, VT_EMPTY);
  EXPECT_EQ(fx.Field("txt")->get_accSelection(&none.v), E_NOTIMPL);
}

TEST(FieldAccessible, ActsOnChecksSelectionsAndValuesAndTheSavedFileKeepsThem) {
  AccessFixture fx;
  // A check box toggles after its button-up script, a radio button checks.
  IAccessible* chk = fx.Field("chk");
  EXPECT_EQ(chk->accDoDefaultAction(kSelf), E_NOTIMPL);
  EXPECT_TRUE(fx.Widget("chk")->IsChecked());
  EXPECT_NE(fx.Runtime()->Summary().find("Mouse Up:chk"), std::string::npos)
      << fx.Runtime()->Summary();
  EXPECT_EQ(Long(chk, &IAccessible::get_accState), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
  EXPECT_EQ(chk->accDoDefaultAction(Child(1)), E_INVALIDARG);
  EXPECT_EQ(fx.Field("grp", 1)->accDoDefaultAction(kSelf), E_NOTIMPL);
  EXPECT_TRUE(fx.Widget("grp", 1)->IsChecked());
  EXPECT_FALSE(fx.Widget("grp", 0)->IsChecked());
  EXPECT_NE(fx.Runtime()->Summary().find("Mouse Up:grp"), std::string::npos);

  // Selections: add and remove in the multiple-selection list, take it in
  // the combo box (whose value follows), focus without selecting.
  IAccessible* multi = fx.Field("multi");
  EXPECT_EQ(multi->accSelect(SELFLAG_ADDSELECTION, Child(2)), E_NOTIMPL);
  EXPECT_EQ(fx.Selection("multi"), "0 1 2");
  EXPECT_EQ(multi->accSelect(SELFLAG_REMOVESELECTION, Child(1)), E_NOTIMPL);
  EXPECT_EQ(fx.Selection("multi"), "1 2");
  EXPECT_EQ(multi->accSelect(SELFLAG_ADDSELECTION, Child(4)), E_INVALIDARG);
  EXPECT_EQ(multi->accSelect(SELFLAG_EXTENDSELECTION, Child(1)), E_NOTIMPL);
  IAccessible* pick = fx.Field("pick");
  EXPECT_EQ(pick->accSelect(SELFLAG_TAKESELECTION, Child(3)), E_NOTIMPL);
  EXPECT_EQ(fx.Selection("pick"), "2");
  EXPECT_EQ(Utf8(fx.Widget("pick")->GetValue(false)), "c");
  EXPECT_EQ(pick->accSelect(SELFLAG_TAKEFOCUS, Child(1)), S_OK);
  EXPECT_EQ(fx.Selection("pick"), "2");
  Holder focus;
  ASSERT_EQ(pick->get_accFocus(&focus.v), S_OK);
  EXPECT_EQ(OptionName(focus.v), "a");
  EXPECT_EQ(fx.Field("txt")->accSelect(SELFLAG_TAKESELECTION, Child(1)), E_NOTIMPL);

  // An option's default action selects it.
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(fx.Field("ed")->get_accChild(Child(2), &dispatch), S_OK);
  EXPECT_EQ(static_cast<IAccessible*>(dispatch)->accDoDefaultAction(kSelf), E_NOTIMPL);
  dispatch->Release();
  EXPECT_EQ(fx.Selection("ed"), "1");

  // Values per type.
  auto put = [&](const char* field, const char16_t* text) {
    BSTR value = SysAllocString(text);
    const HRESULT hr = fx.Field(field)->put_accValue(kSelf, value);
    SysFreeString(value);
    return hr;
  };
  EXPECT_EQ(put("txt", u"world"), S_OK);
  EXPECT_EQ(put("ed", u"typed"), S_OK);
  EXPECT_EQ(put("pick", u"nothing like it"), S_OK);
  EXPECT_EQ(fx.Selection("pick"), "");
  EXPECT_EQ(put("pick", u"b"), S_OK);
  EXPECT_EQ(fx.Selection("pick"), "1");
  EXPECT_EQ(put("multi", u"o0"), S_OK);
  EXPECT_EQ(fx.Selection("multi"), "0");
  EXPECT_EQ(put("chk", u"Off"), S_OK);
  EXPECT_FALSE(fx.Widget("chk")->IsChecked());
  EXPECT_EQ(put("push", u"ignored"), S_OK);
  EXPECT_EQ(put("sig", u"ignored"), S_OK);
  EXPECT_EQ(put("ro", u"changed"), E_FAIL);
  EXPECT_EQ(Utf8(fx.Widget("txt")->GetValue(false)), "world");
  EXPECT_EQ(Utf8(fx.Widget("ed")->GetValue(false)), "typed");

  if (std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-pikepdf missing";
  const fs::path saved = fs::temp_directory_path() / "fieldaccess_saved.pdf";
  ASSERT_TRUE(pdftest::Save(fx.document->GetPDFDocument(), saved.string()));
  const std::string values = pdftest::Shell(
      PAGORY_PYTHON
      " -c \"import pikepdf,sys\n"
      "p = pikepdf.open(sys.argv[1])\n"
      "for f in p.Root.AcroForm.Fields:\n"
      "  v = f.get('/V')\n"
      "  print(str(f.T) + '=' + (','.join(str(x) for x in v) if isinstance(v, pikepdf.Array)"
      " else str(v)))\" " +
      pdftest::Quote(saved.string()));
  fs::remove(saved);
  EXPECT_NE(values.find("txt=world\n"), std::string::npos) << values;
  EXPECT_NE(values.find("ed=typed\n"), std::string::npos) << values;
  EXPECT_NE(values.find("pick=b\n"), std::string::npos) << values;
  EXPECT_NE(values.find("multi=o0\n"), std::string::npos) << values;
  EXPECT_NE(values.find("chk=/Off\n"), std::string::npos) << values;
  EXPECT_NE(values.find("grp=/b\n"), std::string::npos) << values;
}

TEST(FieldAccessible, LocatesAndHitTestsTheWidgetWhileThePageViewShowsIt) {
  AccessFixture fx;
  IAccessible* push = fx.Field("push");
  // The first field lies at (10, 360)-(150, 380) of a 400-point page laid
  // out at one pixel per point.
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(push->accLocation(&left, &top, &width, &height, kSelf), S_OK);
  int32_t x = 10, y = 20;
  fx.page_view->ClientToScreen(10, 20, &x, &y);
  EXPECT_EQ(left, x);
  EXPECT_EQ(top, y);
  EXPECT_EQ(width, 140);
  EXPECT_EQ(height, 20);
  Holder inside;
  ASSERT_EQ(push->accHitTest(left + 5, top + 5, &inside.v), S_OK);
  EXPECT_EQ(inside.v.vt, VT_I4);
  EXPECT_EQ(inside.v.lVal, CHILDID_SELF);
  Holder outside;
  EXPECT_EQ(push->accHitTest(left + width, top + 5, &outside.v), S_FALSE);
  EXPECT_EQ(outside.v.vt, VT_EMPTY);

  // The parent is the page view's object.
  IDispatch* parent = nullptr;
  ASSERT_EQ(push->get_accParent(&parent), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(parent), static_cast<IUnknown*>(fx.page_view->GetAccessible()));
  parent->Release();

  // Once the page view no longer shows the page, nothing of it is answered.
  fx.page->RemovePageView(fx.page_view);
  EXPECT_EQ(push->get_accParent(&parent), E_FAIL);
  EXPECT_EQ(push->accLocation(&left, &top, &width, &height, kSelf), E_FAIL);
  EXPECT_EQ(push->accHitTest(left, top, &outside.v), E_FAIL);
  EXPECT_EQ(push->accDoDefaultAction(kSelf), E_FAIL);
  fx.page->AddPageView(fx.page_view);
  EXPECT_EQ(push->accLocation(&left, &top, &width, &height, kSelf), S_OK);
}

TEST(FieldAccessible, ObjectsClientsKeepOutliveTheDocumentAndRefuseThen) {
  AccessFixture fx;
  IAccessible* multi = fx.Field("multi");
  multi->AddRef();
  IDispatch* option = nullptr;
  ASSERT_EQ(multi->get_accChild(Child(1), &option), S_OK);
  Holder selection;
  ASSERT_EQ(multi->get_accSelection(&selection.v), S_OK);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(static_cast<IEnumVARIANT*>(selection.v.punkVal)->Clone(&clone), S_OK);

  fx.Close();
  Answer name = Ask(multi, &IAccessible::get_accName);
  EXPECT_EQ(name.hr, E_FAIL);
  LONG count = 7;
  EXPECT_EQ(multi->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(multi->accDoDefaultAction(kSelf), E_FAIL);
  BSTR value = SysAllocString(u"x");
  EXPECT_EQ(multi->put_accValue(kSelf, value), E_FAIL);
  SysFreeString(value);
  auto* item = static_cast<IAccessible*>(option);
  EXPECT_EQ(Ask(item, &IAccessible::get_accName).hr, E_NOTIMPL);
  EXPECT_EQ(item->accDoDefaultAction(kSelf), E_FAIL);
  VARIANT got[1];
  ULONG fetched = 3;
  EXPECT_EQ(clone->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // The option outlives its parent's reference too.
  multi->Release();
  IDispatch* parent = nullptr;
  EXPECT_EQ(item->get_accParent(&parent), S_OK);
  if (parent) parent->Release();
  clone->Release();
  option->Release();
}

}  // namespace
}  // namespace fieldaccess_test

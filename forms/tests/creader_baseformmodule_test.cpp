// The "BaseForm" module: forms for opened documents, the widgets regenerated
// for NeedAppearances at first show and before a save, the forms service,
// and password values kept out of saved files.
#include "forms/creader_baseformmodule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "forms/ireader_widgetdelegates.h"
#include "forms/tests/form_module_fixture.h"
#include "forms/tests/widget_delegate_fakes.h"
#include "forms/tests/widget_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_field.h"

namespace baseform_test {
namespace {

using form_fixture::FormData;
using form_fixture::FormModuleFixture;

const char* const kWidgetFields[] = {"push", "check", "radio",    "combo",  "list",
                                     "text", "sig",   "readonly", "hidden", "password"};

std::map<std::string, int32_t> Ages(FormModuleFixture& f) {
  std::map<std::string, int32_t> ages;
  for (const char* name : kWidgetFields) {
    CReader_Widget* widget = f.Widget(name);
    ages[name] = widget ? widget->GetAppearanceAge() : -1;
  }
  if (CReader_Widget* second = f.Widget("radio", 1)) ages["radio#2"] = second->GetAppearanceAge();
  return ages;
}

CPDF_Dictionary* FieldDict(FormModuleFixture& f, const char* name) {
  CReader_Widget* widget = f.Widget(name);
  CPDF_Field* field = widget ? widget->GetFormField() : nullptr;
  return field ? field->GetFieldDict() : nullptr;
}

TEST(BaseFormModule, GivesAnOpenedDocumentItsFormAndMakesAWidgetPerControl) {
  FormModuleFixture f(FormData("handler_widgets.pdf"));
  ASSERT_NE(f.form(), nullptr);
  EXPECT_EQ(f.form()->GetFormsService(), static_cast<IReader_FormsService*>(f.module));
  EXPECT_EQ(Reader_GetBaseFormModule(&f.app), static_cast<IReader_FormsService*>(f.module));
  for (const char* name : kWidgetFields) {
    CReader_Widget* widget = f.Widget(name);
    ASSERT_NE(widget, nullptr) << name;
    // The pair went into the form's control map.
    EXPECT_EQ(f.form()->GetWidget(widget->GetFormControl()), widget) << name;
  }
  ASSERT_NE(f.Widget("radio", 1), nullptr);
  EXPECT_EQ(f.Widget("sig")->GetTypeName(), CKL_ByteString("Signature"));
  // NeedAppearances: the document got its (empty) list of regenerated
  // widgets.
  ASSERT_NE(Reader_GetRegeneratedWidgetList(f.document.get()), nullptr);
}

TEST(BaseFormModule, DocumentWithoutNeedAppearancesGetsNoWidgetList) {
  FormModuleFixture f(FormData("handler_plain.pdf"));
  ASSERT_NE(f.form(), nullptr);
  EXPECT_EQ(Reader_GetRegeneratedWidgetList(f.document.get()), nullptr);
}

TEST(BaseFormModule, ReleasedWidgetsLeaveTheFormAndTheList) {
  FormModuleFixture f(FormData("handler_widgets.pdf"), false);
  CReader_Widget* text = f.Widget("text");
  ASSERT_NE(text, nullptr);
  CPDF_FormControl* control = text->GetFormControl();
  for (CReader_Annot* annot : f.page->GetAnnotObjects())
    f.handler()->OnPageViewOpened(nullptr, annot);
  CReader_WidgetList* list = Reader_GetRegeneratedWidgetList(f.document.get());
  ASSERT_NE(list, nullptr);
  const size_t shown = list->size();
  ASSERT_EQ(std::count(list->begin(), list->end(), text), 1);
  // The page object goes with its widgets (only the pointers are compared
  // afterwards).
  f.document->ReloadPageSilently(0);
  EXPECT_EQ(std::count(list->begin(), list->end(), text), 0);
  EXPECT_EQ(shown, 11u);
  EXPECT_TRUE(list->empty());
  f.page = f.document->GetPage(0);
  // The form makes the control's widget anew on its page when asked.
  CReader_Widget* again = f.form()->GetWidget(control);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetFormControl(), control);
}

TEST(BaseFormModule, FirstShowRegeneratesEveryWidgetOnceAndSaveSkipsThem) {
  FormModuleFixture f(FormData("handler_widgets.pdf"));
  const std::map<std::string, int32_t> loaded = Ages(f);
  f.router.OnPageViewOpened(f.page_view);
  const std::map<std::string, int32_t> shown = Ages(f);
  for (const auto& [name, age] : loaded) EXPECT_EQ(shown.at(name), age + 1) << name;
  // A second page view of the document regenerates nothing more.
  f.router.OnPageViewOpened(f.page_view);
  EXPECT_EQ(Ages(f), shown);
  CReader_WidgetList* list = Reader_GetRegeneratedWidgetList(f.document.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), shown.size());

  f.app.FireDocumentWillSave(f.document.get(), 0);
  EXPECT_EQ(Ages(f), shown) << "widgets regenerated at first show are not regenerated again";
  EXPECT_TRUE(list->empty());
  EXPECT_FALSE(f.core_form()->NeedAppearances());
  f.app.FireDocumentSaved(f.document.get(), 0);
}

TEST(BaseFormModule, SaveRegeneratesWidgetsNotShownAndClearsNeedAppearances) {
  FormModuleFixture f(FormData("handler_widgets.pdf"));
  const std::map<std::string, int32_t> loaded = Ages(f);
  f.app.FireDocumentWillSave(f.document.get(), 0);
  for (const auto& [name, age] : Ages(f)) EXPECT_EQ(age, loaded.at(name) + 1) << name;
  EXPECT_FALSE(f.core_form()->NeedAppearances());
  for (const char* name : kWidgetFields) {
    CPDF_Dictionary* ap = f.Widget(name)->GetAnnotDict()->GetDict("AP");
    EXPECT_TRUE(ap && ap->HasKey("N")) << name;
  }
  f.app.FireDocumentSaved(f.document.get(), 0);
}

TEST(BaseFormModule, ControlWithoutWidgetKeepsNeedAppearances) {
  FormModuleFixture f(FormData("handler_orphan.pdf"));
  const std::map<std::string, int32_t> loaded = Ages(f);
  f.app.FireDocumentWillSave(f.document.get(), 0);
  // The regenerations still run.
  EXPECT_EQ(Ages(f).at("text"), loaded.at("text") + 1);
  EXPECT_TRUE(f.core_form()->NeedAppearances());
  f.app.FireDocumentSaved(f.document.get(), 0);
}

TEST(BaseFormModule, PageWidgetOfNoFieldKeepsNeedAppearances) {
  FormModuleFixture f(FormData("handler_stray.pdf"));
  f.app.FireDocumentWillSave(f.document.get(), 0);
  // Nothing can regenerate that widget's appearance, so readers must still
  // make it.
  EXPECT_TRUE(f.core_form()->NeedAppearances());
  f.app.FireDocumentSaved(f.document.get(), 0);
}

TEST(BaseFormModule, WithoutNeedAppearancesSaveRegeneratesNothing) {
  FormModuleFixture f(FormData("handler_plain.pdf"));
  const std::map<std::string, int32_t> loaded = Ages(f);
  f.router.OnPageViewOpened(f.page_view);
  f.app.FireDocumentWillSave(f.document.get(), 0);
  EXPECT_EQ(Ages(f), loaded);
  f.app.FireDocumentSaved(f.document.get(), 0);
}

TEST(BaseFormModule, PasswordValueStaysOutOfTheSavedFileAndBackInTheDocument) {
  FormModuleFixture f(FormData("handler_widgets.pdf"));
  CPDF_Dictionary* password = FieldDict(f, "password");
  ASSERT_NE(password, nullptr);
  ASSERT_EQ(password->GetWideText("V"), CKL_WideString(u"s3cret"));
  CReader_Widget* widget = f.Widget("password");
  widget->SetValue(CKL_WideString(u"typed s3cret"), false);

  pdftest::TempDir dir;
  const std::string path = dir.Path("saved.pdf");
  f.app.FireDocumentWillSave(f.document.get(), 0);
  EXPECT_FALSE(password->HasKey("V"));
  // Other fields keep their values.
  EXPECT_EQ(FieldDict(f, "text")->GetWideText("V"), CKL_WideString(u"hello world"));
  ASSERT_TRUE(pdftest::Save(f.parser->GetDocument(), path));
  f.app.FireDocumentSaved(f.document.get(), 0);
  EXPECT_EQ(password->GetWideText("V"), CKL_WideString(u"typed s3cret"));
  EXPECT_EQ(widget->GetValue(false), CKL_WideString(u"typed s3cret"));

  int status = 0;
  const std::string qdf =
      pdftest::Shell("qpdf --qdf --object-streams=disable " + pdftest::Quote(path) + " -", &status);
  if (status == 127) GTEST_SKIP() << "qpdf is not installed";
  EXPECT_EQ(qdf.find("s3cret"), std::string::npos);
  EXPECT_NE(qdf.find("hello world"), std::string::npos);
}

TEST(BaseFormModule, PasswordValueComesBackAtTheNextSaveWhenASaveFailed) {
  FormModuleFixture f(FormData("handler_plain.pdf"));
  CPDF_Dictionary* password = FieldDict(f, "password");
  ASSERT_NE(password, nullptr);
  f.app.FireDocumentWillSave(f.document.get(), 0);
  ASSERT_FALSE(password->HasKey("V"));
  // No saved step came; the next save starts from the typed value and
  // takes it out again.
  f.app.FireDocumentWillSave(f.document.get(), 0);
  EXPECT_FALSE(password->HasKey("V"));
  f.app.FireDocumentSaved(f.document.get(), 0);
  EXPECT_EQ(password->GetWideText("V"), CKL_WideString(u"s3cret"));
}

TEST(BaseFormModule, PasswordValueLeavesTheBoundXFAFieldForTheSaveToo) {
  FormModuleFixture f(FormData("handler_plain.pdf"));
  widget_test::FakeXFA xfa;
  widget_test::FakeField& bound = xfa.Add("password");
  bound.raw = u"s3cret";
  f.owner.xfa_kind = 2;
  f.document->SetXFAFormDocument(&xfa);
  f.app.FireDocumentWillSave(f.document.get(), 0);
  EXPECT_TRUE(bound.raw.IsEmpty()) << "the XFA data written with the file holds no password";
  f.app.FireDocumentSaved(f.document.get(), 0);
  EXPECT_EQ(bound.raw, CKL_WideString(u"s3cret"));
  f.document->SetXFAFormDocument(nullptr);
}

class ResetListener final : public CReader_FormResetListener {
 public:
  void OnBeforeReset(CReader_InterForm*) override {}
  void OnAfterReset(CReader_InterForm*) override {}
};

TEST(BaseFormModule, ServiceAttachesTheFillerAndHandsTheResetListenerToLaterForms) {
  // The filler outlives the fixture, whose widgets it sees released.
  std::vector<std::string> log;
  delegate_fakes::FakeFiller filler(&log, 1);
  FormModuleFixture f(FormData("handler_widgets.pdf"));
  IReader_FormsService* service = Reader_GetBaseFormModule(&f.app);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->GetApp(), &f.app);
  service->SetFormFiller(&filler);
  EXPECT_EQ(f.handler()->GetFormFiller(), &filler);
  f.UseTool("Hand");
  EXPECT_EQ(f.handler()->OnLButtonDown(f.page_view, f.Widget("text"), 0, POINT{5, 5}), 1);
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [](const std::string& call) { return call.starts_with("filler:OnLButtonDown("); }),
            1);
  // The first document's form was made before the listener was set.
  EXPECT_EQ(f.form()->GetResetListener(), nullptr);
  ResetListener listener;
  service->SetResetListener(&listener);
  CReader_Document second(&f.owner);
  second.Initialize(f.parser->GetDocument());
  f.app.FireDocumentOpened(&second);
  CReader_InterForm* form = Reader_GetDocumentInterForm(&second);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetResetListener(), &listener);
}

TEST(BaseFormModule, HighlightSwitchAndColoursGoThroughTheService) {
  FormModuleFixture f(FormData("handler_widgets.pdf"));
  IReader_FormsService* service = f.module;
  service->SetHighlightOn(0);
  EXPECT_EQ(service->IsHighlightOn(), 0);
  service->SetHighlightOn(1);
  EXPECT_EQ(service->IsHighlightOn(), 1);
  service->SetHighlightColor(0x00123456);
  EXPECT_EQ(service->GetHighlightColor(), 0x00123456u);
  EXPECT_EQ(f.form()->GetHighlightColor(), 0x00123456u);
}

TEST(BaseFormModule, TenDocumentsEachGetTheirFormAndEndCleanly) {
  for (int i = 0; i < 10; ++i) {
    FormModuleFixture f(FormData(i % 2 ? "handler_widgets.pdf" : "handler_orphan.pdf"));
    ASSERT_NE(f.form(), nullptr) << i;
    f.router.OnPageViewOpened(f.page_view);
    EXPECT_NE(f.Widget("combo"), nullptr) << i;
  }
}

}  // namespace
}  // namespace baseform_test

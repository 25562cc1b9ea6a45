// Categories 55 and 56 through GetEntry: the field tree by full names, new
// fields by type, controls under a point and by page, the calculation
// order, the widget walk across pages, FDF export and import, and the
// plug-in's notification record with its size rule and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_interform_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

// Pages 3, 4 and 13 (widgets on 3 and 13 only); on page 3 two overlapping
// widgets, 6 later in Annots than 5.
std::vector<std::string> Objects() {
  return {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R 8 0 R] /CO [6 0 "
      "R] /DA (/Helv 0 Tf 0 g) >> >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 13 0 R] /Count 3 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 6 0 R] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
      "<< /FT /Tx /T (a) /V (one) /Type /Annot /Subtype /Widget /Rect [0 0 50 50] /P 3 0 R >>",
      "<< /FT /Tx /T (b) /V (two) /Type /Annot /Subtype /Widget /Rect [25 25 75 75] /P 3 0 R >>",
      "<< /FT /Ch /T (c) /Opt [(x) (y)] /V (x) /DV (y) /Type /Annot /Subtype /Widget /Rect [0 0 "
      "9 9] /P 13 0 R >>",
      "<< /T (group) /Kids [9 0 R 10 0 R] >>",
      "<< /FT /Tx /T (k1) /Parent 8 0 R >>",
      "<< /FT /Tx /T (k2) /Parent 8 0 R >>",
      "<< /Length 0 >>\nstream\n\nendstream",
      "<< >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [7 0 R] >>",
  };
}

struct Trace {
  std::string log;
  int32_t refuse_value = 0;
};
int32_t OnBeforeValue(void* data, HFT_PDFFormField, HFT_WideString) {
  Trace* trace = static_cast<Trace*>(data);
  trace->log += "BV ";
  return trace->refuse_value;
}
int32_t OnAfterValue(void* data, HFT_PDFFormField) {
  static_cast<Trace*>(data)->log += "AV ";
  return 0;
}
int32_t OnBeforeReset(void* data, HFT_PDFInteractiveForm) {
  static_cast<Trace*>(data)->log += "BR ";
  return 0;
}
int32_t OnAfterReset(void* data, HFT_PDFInteractiveForm) {
  static_cast<Trace*>(data)->log += "AR ";
  return 0;
}

// Page data lets the form make and load its fonts.
class HFTInteractiveForm : public page_test::PageDataSuite {
 protected:
  void SetUp() override { form_ = HFT_T(PDFInteractiveForm, New)(doc_.get(), 0); }
  void TearDown() override { HFT_T(PDFInteractiveForm, Destroy)(form_); }
  HFT_PDFFormField Named(const char16_t* name) {
    return HFT_T(PDFInteractiveForm, GetField)(form_, 0, name);
  }
  std::u16string Value(const char16_t* name) {
    Wide value;
    HFT_T(PDFFormField, GetValue)(Named(name), &value.h);
    return value.str();
  }
  Doc doc_{Objects()};
  HFT_PDFInteractiveForm form_ = nullptr;
};

TEST_F(HFTInteractiveForm, FieldTreeByFullNames) {
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFields)(form_, u""), 5);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFields)(form_, u"group"), 2);
  Wide name;
  HFT_T(PDFFormField, GetFullName)
  (HFT_T(PDFInteractiveForm, GetField)(form_, 1, u"group"), &name.h);
  EXPECT_EQ(name.str(), u"group.k2");
  HFT_WideStringArray names = HFT_T(WideStringArray, New)();
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetAllFieldNames)(form_, &names), 1);
  EXPECT_EQ(HFT_T(WideStringArray, GetSize)(names), 5);
  HFT_T(WideStringArray, Release)(names);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountInternalFields)(form_, u""), 4);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountInternalFields)(form_, u"group"), 2);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetInternalField)(form_, 1, u"group"), doc_.Dict(10));
  HFT_PDFFormField a = Named(u"a");
  EXPECT_EQ(HFT_T(PDFInteractiveForm, IsValidFormField)(form_, a), 1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFieldByDict)(form_, doc_.Dict(5)), a);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetDocument)(form_), doc_.get());
}

TEST_F(HFTInteractiveForm, NewFieldsByType) {
  struct Case {
    const char16_t* name;
    int32_t type;
    bool made;
  };
  const Case cases[] = {{u"n1", 1, true},  {u"n2", 3, true},  {u"n3", 6, true},
                        {u"n4", 0, false}, {u"n5", 8, false}, {u"", 6, false}};
  for (const Case& c : cases) {
    Wide name(c.name);
    HFT_PDFFormField field = HFT_T(PDFInteractiveForm, NewField)(form_, &name.h, c.type);
    EXPECT_EQ(field != nullptr, c.made) << c.type;
    if (field) {
      EXPECT_EQ(HFT_T(PDFFormField, GetFieldType)(field), c.type);
    }
  }
  Wide existing(u"a");
  EXPECT_EQ(HFT_T(PDFInteractiveForm, NewField)(form_, &existing.h, 6), Named(u"a"));
  EXPECT_EQ(HFT_T(PDFInteractiveForm, IsUpdated)(form_), 1);
  HFT_T(PDFInteractiveForm, ClearUpdated)(form_);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, IsUpdated)(form_), 0);
}

TEST_F(HFTInteractiveForm, ControlsByPagePointAndWalk) {
  HFT_PDFObject holder_object = HFT_T(PDFObject, ParseFromString)("null");
  // A page holder: one pointer, the page dictionary.
  HFT_PDFAction page = HFT_T(PDFAction, New)(doc_.Dict(3));
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountPageControls)(form_, page), 2);
  HFT_PDFFormControl later = HFT_T(PDFInteractiveForm, GetPageControl)(form_, page, 1);
  EXPECT_EQ(HFT_T(PDFFormControl, GetWidget)(later), doc_.Dict(6));
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetControlAtPoint)(form_, page, 30, 30), later);
  EXPECT_EQ(HFT_T(PDFFormControl,
                  GetWidget)(HFT_T(PDFInteractiveForm, GetControlAtPoint)(form_, page, 10, 10)),
            doc_.Dict(5));
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetControlAtPoint)(form_, page, 150, 150), nullptr);
  HFT_T(PDFAction, Destroy)(page);
  HFT_T(PDFObject, Release)(holder_object);

  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetPageWithWidget)(form_, 0, 1), 2);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetPageWithWidget)(form_, 2, 1), 0);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetPageWithWidget)(form_, 0, 0), 2);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetPageWithWidget)(form_, 7, 1), -1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountControls)(form_, u""), 3);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetControl)(form_, 1, u"a"), nullptr);
}

TEST_F(HFTInteractiveForm, CalculationOrder) {
  HFT_PDFFormField a = Named(u"a");
  HFT_PDFFormField b = Named(u"b");
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFieldsInCalculationOrder)(form_), 1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, InsertFieldInCalculationOrder)(form_, b, 5), 0);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFieldsInCalculationOrder)(form_), 1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, InsertFieldInCalculationOrder)(form_, a, 0), 0);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, FindFieldInCalculationOrder)(form_, b), 1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFieldInCalculationOrder)(form_, 0), a);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, InsertFieldInCalculationOrder)(form_, nullptr, 0), -1);
  HFT_T(PDFInteractiveForm, RemoveFieldInCalculationOrder)(form_, a);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFieldsInCalculationOrder)(form_), 1);
}

TEST_F(HFTInteractiveForm, FdfRoundTripRestoresValues) {
  HFT_FDFDocument fdf = HFT_T(PDFInteractiveForm, ExportToFDF)(form_, u"form.pdf");
  ASSERT_NE(fdf, nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, ResetForm)(form_, 0), 1);
  EXPECT_EQ(Value(u"c"), u"y");
  EXPECT_EQ(HFT_T(PDFInteractiveForm, ImportFromFDF)(form_, fdf, 0), 1);
  EXPECT_EQ(Value(u"a"), u"one");
  EXPECT_EQ(Value(u"b"), u"two");
  EXPECT_EQ(Value(u"c"), u"x");
  HFT_T(FDFDocument, Destroy)(fdf);
}

TEST_F(HFTInteractiveForm, NotifyRecordCallsAndRefuses) {
  Trace trace;
  auto record = hft_test::CallbackRecord<HFT_FormNotifyRecord>(&trace);
  record.BeforeValueChange = OnBeforeValue;
  record.AfterValueChange = OnAfterValue;
  record.BeforeFormReset = OnBeforeReset;
  record.AfterFormReset = OnAfterReset;
  HFT_PDFFormNotify notify = HFT_T(PDFFormNotify, New)(&record);
  HFT_T(PDFInteractiveForm, SetFormNotify)(form_, notify);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFormNotify)(form_), notify);
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(Named(u"a"), u"new", 1), 1);
  trace.refuse_value = -1;
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(Named(u"b"), u"nope", 1), 0);
  EXPECT_EQ(Value(u"b"), u"two");
  trace.refuse_value = 0;
  EXPECT_EQ(HFT_T(PDFInteractiveForm, ResetForm)(form_, 1), 1);
  EXPECT_EQ(trace.log.rfind("BV AV BV BR ", 0), 0u) << trace.log;
  EXPECT_EQ(trace.log.substr(trace.log.size() - 3), "AR ") << trace.log;
  HFT_T(PDFInteractiveForm, SetFormNotify)(form_, nullptr);
  HFT_T(PDFFormNotify, Destroy)(notify);

  // A record of 12 bytes reaches no callback: every notification answers 0.
  Trace unused;
  HFT_FormNotifyRecord short_record = record;
  short_record.clientData = &unused;
  short_record.size = 12;
  HFT_PDFFormNotify quiet = HFT_T(PDFFormNotify, New)(&short_record);
  HFT_T(PDFInteractiveForm, SetFormNotify)(form_, quiet);
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(Named(u"b"), u"fine", 1), 1);
  EXPECT_EQ(Value(u"b"), u"fine");
  EXPECT_EQ(unused.log, "");
  HFT_T(PDFInteractiveForm, SetFormNotify)(form_, nullptr);
  HFT_T(PDFFormNotify, Destroy)(quiet);
  HFT_T(PDFFormNotify, Destroy)(nullptr);
}

TEST_F(HFTInteractiveForm, FontsAndDefaultAppearance) {
  Bytes name;
  HFT_PDFFont helv = HFT_T(PDFInteractiveForm, AddStandardFont)(doc_.get(), "Helvetica");
  ASSERT_NE(helv, nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, AddStandardFont)(doc_.get(), ""), nullptr);
  HFT_T(PDFInteractiveForm, AddFormFont)(form_, helv, &name.h);
  EXPECT_FALSE(name.str().empty());
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFormFonts)(form_), 1);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFormFontByName)(form_, name.str().c_str()), helv);
  Bytes found;
  EXPECT_EQ(HFT_T(PDFInteractiveForm, FindFormFont)(form_, helv, &found.h), 1);
  EXPECT_EQ(found.str(), name.str());
  HFT_PDFFont by_name = nullptr;
  EXPECT_EQ(HFT_T(PDFInteractiveForm, FindFormFontByName)(form_, "Helvetica", &by_name, &found.h),
            1);
  EXPECT_EQ(by_name, helv);
  Bytes da;
  HFT_T(PDFInteractiveForm, GetDefaultAppearance)(form_, &da.h);
  EXPECT_EQ(da.str(), "/Helv 0 Tf 0 g");
  HFT_T(PDFInteractiveForm, RemoveFormFontByName)(form_, name.str().c_str());
  EXPECT_EQ(HFT_T(PDFInteractiveForm, CountFormFonts)(form_), 0);

  Bytes generated;
  HFT_PDFDictionary resources = HFT_T(
      PDFObject, GetDict)(HFT_T(PDFObject, ParseFromString)("<< /Font << /ZiTi0 1 0 R >> >>"));
  HFT_T(PDFInteractiveForm, GenerateNewResourceName)(resources, "Font", 0, nullptr, &generated.h);
  EXPECT_EQ(generated.str().rfind("ZiTi", 0), 0u) << generated.str();
  EXPECT_NE(generated.str(), "ZiTi0");
  HFT_T(PDFObject, Release)(reinterpret_cast<HFT_PDFObject>(resources));
}

TEST(HFTFormNull, MemberEntriesOfNoFormOrControlAnswerTheirFallback) {
  // The form's and the controls' entries that call one member share one
  // step; each keeps its own answer without an object (a control's
  // highlighting is "invert", 1; no page with a widget is -1).
  const HFT_PDFInteractiveForm form = nullptr;
  const HFT_PDFFormControl control = nullptr;
  hft_test::ExpectAnswers({
      {"NeedAppearances", HFT_T(PDFInteractiveForm, NeedAppearances)(form), 0},
      {"CountFieldsInCalculationOrder",
       HFT_T(PDFInteractiveForm, CountFieldsInCalculationOrder)(form), 0},
      {"CountFormFonts", HFT_T(PDFInteractiveForm, CountFormFonts)(form), 0},
      {"GetFormAlignment", HFT_T(PDFInteractiveForm, GetFormAlignment)(form), 0},
      {"ResetForm", HFT_T(PDFInteractiveForm, ResetForm)(form, 1), 0},
      {"GetPageWithWidget", HFT_T(PDFInteractiveForm, GetPageWithWidget)(form, 0, 1), -1},
      {"IsUpdated", HFT_T(PDFInteractiveForm, IsUpdated)(form), 0},
      {"IsChecked", HFT_T(PDFFormControl, IsChecked)(control), 0},
      {"IsDefaultChecked", HFT_T(PDFFormControl, IsDefaultChecked)(control), 0},
      {"GetHighlightingMode", HFT_T(PDFFormControl, GetHighlightingMode)(control), 1},
      {"GetRotation", HFT_T(PDFFormControl, GetRotation)(control), 0},
      {"GetTextPosition", HFT_T(PDFFormControl, GetTextPosition)(control), 0},
      {"GetControlAlignment", HFT_T(PDFFormControl, GetControlAlignment)(control), 0},
  });
  // The members that answer an object give no handle.
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetDocument)(form), nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFormDict)(form), nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFieldInCalculationOrder)(form, 0), nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetDefaultFormFont)(form), nullptr);
  EXPECT_EQ(HFT_T(PDFInteractiveForm, GetFormNotify)(form), nullptr);
  EXPECT_EQ(HFT_T(PDFFormControl, GetInteractiveForm)(control), nullptr);
  EXPECT_EQ(HFT_T(PDFFormControl, GetField)(control), nullptr);
  EXPECT_EQ(HFT_T(PDFFormControl, GetWidget)(control), nullptr);
  EXPECT_EQ(HFT_T(PDFFormControl, GetDefaultControlFont)(control), nullptr);
  EXPECT_EQ(HFT_T(PDFFormField, GetInteractiveForm)(nullptr), nullptr);
  EXPECT_EQ(HFT_T(PDFFormField, GetFieldDict)(nullptr), nullptr);
  EXPECT_EQ(HFT_T(PDFFormField, GetFont)(nullptr), nullptr);
}

}  // namespace hft_interform_test

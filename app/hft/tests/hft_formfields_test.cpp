// Category 57 through GetEntry on the fields of a loaded form: the two type
// numberings, values inherited along Parent, rich text inline or as a
// stream, options and selections, check states, and notifications that a
// Before answer can refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"

namespace hft_formfields_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

// 4 text (with a kid 5 that inherits V and DA), 6 rich text, 7 radio, 8
// check box, 9 combo box, 10 list box, 11 push button, 12 signature.
std::vector<std::string> Objects() {
  return {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R "
      "11 0 R 12 0 R] /DA (/Helv 0 Tf 0 g) >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 7 0 R 8 0 R] >>",
      "<< /FT /Tx /T (person) /V (Ann) /DV (Bob) /TU (Who) /Kids [5 0 R] >>",
      "<< /Parent 4 0 R /T (name) /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R >>",
      "<< /FT /Tx /T (rich) /Ff 33554432 >>",
      "<< /FT /Btn /T (radio) /Ff 32768 /Type /Annot /Subtype /Widget /Rect [20 0 30 10] /P 3 0 "
      "R /AP << /N << /A 13 0 R /Off 13 0 R >> >> /AS /Off >>",
      "<< /FT /Btn /T (check) /Type /Annot /Subtype /Widget /Rect [40 0 50 10] /P 3 0 R /AP << "
      "/N << /Yes 13 0 R /Off 13 0 R >> >> /AS /Off /V /Off >>",
      "<< /FT /Ch /T (combo) /Ff 131072 /Opt [(a) (b) [(cv) (C)]] /V (b) /TI 1 >>",
      "<< /FT /Ch /T (list) /Opt [(x) (y) (z)] >>",
      "<< /FT /Btn /T (push) /Ff 65536 >>",
      "<< /FT /Sig /T (sign) >>",
      "<< /Length 0 >>\nstream\n\nendstream",
  };
}

// Records the notifications and refuses the Before ones while refusing is
// set.
class RecordingNotify : public IPDF_FormNotify {
 public:
  KL_INT32 BeforeValueChange(CPDF_Field*, CKL_WideString&) override { return Log("BV"); }
  KL_INT32 AfterValueChange(CPDF_Field*) override { return Log("AV"); }
  KL_INT32 BeforeSelectionChange(CPDF_Field*, CKL_WideString&) override { return Log("BS"); }
  KL_INT32 AfterSelectionChange(CPDF_Field*) override { return Log("AS"); }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field*, const std::vector<KL_BYTE>&) override {
    return Log("AC");
  }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm*) override { return Log("BR"); }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm*) override { return Log("AR"); }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm*) override { return Log("BI"); }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm*) override { return Log("AI"); }
  KL_INT32 Log(const char* what) {
    log += std::string(log.empty() ? "" : " ") + what;
    return refuse && what[0] == 'B' ? -1 : 0;
  }
  std::string log;
  bool refuse = false;
};

class HFTFormField : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ =
        std::make_unique<CPDF_InteractiveForm>(reinterpret_cast<CPDF_Document*>(doc_.get()), false);
    form_->SetFormNotify(&notify_);
  }
  void TearDown() override { form_->SetFormNotify(nullptr); }
  HFT_PDFFormField Field(uint32_t dict) {
    return reinterpret_cast<HFT_PDFFormField>(
        form_->GetFieldByDict(reinterpret_cast<CPDF_Dictionary*>(doc_.Dict(dict))));
  }
  std::u16string Value(HFT_PDFFormField field) {
    Wide value;
    HFT_T(PDFFormField, GetValue)(field, &value.h);
    return value.str();
  }
  Doc doc_{Objects()};
  RecordingNotify notify_;
  std::unique_ptr<CPDF_InteractiveForm> form_;
};

TEST_F(HFTFormField, TwoTypeNumberings) {
  struct Case {
    uint32_t dict;
    int32_t internal;
    int32_t public_type;
  };
  const Case cases[] = {{5, 4, 6}, {6, 5, 6},  {7, 2, 3},  {8, 3, 2},
                        {9, 8, 4}, {10, 7, 5}, {11, 1, 1}, {12, 9, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    HFT_PDFFormField field = Field(c.dict);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(HFT_T(PDFFormField, GetType)(field), c.internal);
    EXPECT_EQ(HFT_T(PDFFormField, GetFieldType)(field), c.public_type);
  }
}

TEST_F(HFTFormField, NamesAndInheritedValues) {
  // The kid is the terminal field; the parent gives it V, DV and TU.
  HFT_PDFFormField text = Field(5);
  EXPECT_EQ(Field(4), nullptr);
  Wide name;
  HFT_T(PDFFormField, GetFullName)(text, &name.h);
  EXPECT_EQ(name.str(), u"person.name");
  EXPECT_EQ(Value(text), u"Ann");
  Wide dv;
  HFT_T(PDFFormField, GetDefaultValue)(text, &dv.h);
  EXPECT_EQ(dv.str(), u"Bob");
  HFT_T(PDFFormField, GetAlternateName)(text, &name.h);
  EXPECT_EQ(name.str(), u"Who");
  HFT_T(PDFFormField, SetMappingName)(text, u"map");
  HFT_T(PDFFormField, GetMappingName)(text, &name.h);
  EXPECT_EQ(name.str(), u"map");
  ASSERT_EQ(HFT_T(PDFFormField, CountControls)(text), 1);
  HFT_PDFFormControl control = HFT_T(PDFFormField, GetControl)(text, 0);
  EXPECT_EQ(HFT_T(PDFFormField, GetControlIndex)(text, control), 0);
  EXPECT_EQ(HFT_T(PDFFormField, GetControl)(text, 1), nullptr);
  EXPECT_EQ(HFT_T(PDFFormField, GetControl)(text, -1), nullptr);
  EXPECT_EQ(HFT_T(PDFFormField, GetFieldDict)(text), doc_.Dict(5));
}

TEST_F(HFTFormField, RichTextInlineUpTo64Bytes) {
  HFT_PDFFormField rich = Field(6);
  const std::string inline_text(64, 'r');
  HFT_T(PDFFormField, SetRichTextStringBytes)(rich, inline_text.c_str());
  HFT_PDFObject rv = HFT_T(PDFDictionary, GetElement)(doc_.Dict(6), "RV");
  EXPECT_EQ(HFT_T(PDFObject, GetType)(rv), 3);
  const std::string stream_text(65, 's');
  HFT_T(PDFFormField, SetRichTextStringBytes)(rich, stream_text.c_str());
  rv = HFT_T(PDFDictionary, GetElement)(doc_.Dict(6), "RV");
  ASSERT_EQ(HFT_T(PDFObject, GetType)(rv), 9);
  EXPECT_NE(HFT_T(PDFReference, GetObjNum)(rv), 0u);
  Wide text;
  HFT_T(PDFFormField, GetRichTextString)(rich, &text.h);
  EXPECT_EQ(text.str(), std::u16string(65, u's'));
  HFT_T(PDFFormField, SetRichTextStringBytes)(rich, "");
  EXPECT_EQ(HFT_T(PDFDictionary, GetElement)(doc_.Dict(6), "RV"), nullptr);
}

TEST_F(HFTFormField, NotificationsByTypeAndRefusal) {
  HFT_PDFFormField text = Field(5);
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(text, u"Cy", 1), 1);
  EXPECT_EQ(notify_.log, "BV AV");
  EXPECT_EQ(Value(text), u"Cy");
  notify_.log.clear();
  notify_.refuse = true;
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(text, u"Dee", 1), 0);
  EXPECT_EQ(Value(text), u"Cy");
  // Without the notify flag nothing is asked.
  notify_.log.clear();
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(text, u"Eve", 0), 1);
  EXPECT_EQ(notify_.log, "");
  notify_.refuse = false;

  HFT_PDFFormField list = Field(10);
  EXPECT_EQ(HFT_T(PDFFormField, SelectOption)(list, 2, 1, 1), 1);
  EXPECT_EQ(notify_.log, "BS AS");
  EXPECT_EQ(HFT_T(PDFFormField, IsOptionSelected)(list, 2), 1);
  notify_.log.clear();

  HFT_PDFFormField check = Field(8);
  EXPECT_EQ(HFT_T(PDFFormField, CheckControl)(check, 0, 1, 1), 1);
  EXPECT_EQ(notify_.log, "AC");
  Bytes as;
  HFT_T(PDFObject, GetString)(HFT_T(PDFDictionary, GetElement)(doc_.Dict(8), "AS"), &as.h);
  EXPECT_EQ(as.str(), "Yes");
  notify_.log.clear();

  HFT_PDFFormField combo = Field(9);
  EXPECT_EQ(HFT_T(PDFFormField, SetValue)(combo, u"a", 1), 1);
  EXPECT_EQ(notify_.log, "BV AV");
}

TEST_F(HFTFormField, OptionsAndSelectionEdges) {
  HFT_PDFFormField combo = Field(9);
  EXPECT_EQ(HFT_T(PDFFormField, CountOptions)(combo), 3);
  Wide text;
  HFT_T(PDFFormField, GetOptionValue)(combo, 2, &text.h);
  EXPECT_EQ(text.str(), u"cv");
  HFT_T(PDFFormField, GetOptionLabel)(combo, 2, &text.h);
  EXPECT_EQ(text.str(), u"C");
  EXPECT_EQ(HFT_T(PDFFormField, FindOption)(combo, u"cv"), 2);
  EXPECT_EQ(HFT_T(PDFFormField, FindOptionValue)(combo, u"a", 3), -1);
  EXPECT_EQ(HFT_T(PDFFormField, FindOptionValue)(combo, u"a", -5), 0);
  EXPECT_EQ(HFT_T(PDFFormField, GetSelectedIndex)(combo, 0), 1);

  EXPECT_EQ(HFT_T(PDFFormField, SetOptionValue)(combo, 0, u"av", 0), 1);
  HFT_T(PDFFormField, GetOptionValue)(combo, 0, &text.h);
  EXPECT_EQ(text.str(), u"av");
  EXPECT_EQ(HFT_T(PDFFormField, SetOptionValue)(combo, 0, u"", 0), 0);
  EXPECT_EQ(HFT_T(PDFFormField, SetOptionValue)(combo, 3, u"x", 0), 0);

  EXPECT_EQ(HFT_T(PDFFormField, GetTopVisibleIndex)(combo), 1);
  HFT_T(PDFFormField, SetTopVisibleIndex)(combo, 0);
  EXPECT_EQ(HFT_T(PDFDictionary, GetElement)(doc_.Dict(9), "TI"), nullptr);
  EXPECT_EQ(HFT_T(PDFFormField, GetTopVisibleIndex)(combo), 0);

  HFT_PDFFormField list = Field(10);
  EXPECT_EQ(HFT_T(PDFFormField, SelectOption)(list, 2, 1, 0), 1);
  EXPECT_EQ(HFT_T(PDFFormField, SelectOption)(list, 0, 1, 0), 1);
  ASSERT_EQ(HFT_T(PDFFormField, CountSelectedOptions)(list), 2);
  EXPECT_EQ(HFT_T(PDFFormField, GetSelectedOptionIndex)(list, 0), 0);
  EXPECT_EQ(HFT_T(PDFFormField, GetSelectedOptionIndex)(list, 1), 2);
  EXPECT_EQ(HFT_T(PDFFormField, GetSelectedOptionIndex)(list, 2), -1);
  EXPECT_EQ(HFT_T(PDFFormField, ClearSelectedOptions)(list, 0), 1);
  EXPECT_EQ(HFT_T(PDFFormField, CountSelectedOptions)(list), 0);

  HFT_T(PDFFormField, SetItemDefaultSelection)(list, 1, 1);
  EXPECT_EQ(HFT_T(PDFFormField, GetDefaultSelectedItem)(list), 1);
  EXPECT_EQ(HFT_T(PDFFormField, IsItemDefaultSelected)(list, 1), 1);
  EXPECT_EQ(HFT_T(PDFFormField, InsertOption)(list, u"w", 99, 0), 3);
  EXPECT_EQ(HFT_T(PDFFormField, DeleteOption)(list, 3, 0), 1);
  EXPECT_EQ(HFT_T(PDFFormField, ClearOptions)(list, 0), 1);
  EXPECT_EQ(HFT_T(PDFFormField, CountOptions)(list), 0);
}

TEST(HFTFormFieldNull, EveryMemberEntryAnswersItsFallbackWithoutAField) {
  // The entries that call one member of the field share one step: without a
  // field each answers what it always answered and changes nothing.
  const HFT_PDFFormField none = nullptr;
  hft_test::ExpectAnswers({
      {"GetType", HFT_T(PDFFormField, GetType)(none), 0},
      {"GetFieldType", HFT_T(PDFFormField, GetFieldType)(none), 0},
      {"CountControls", HFT_T(PDFFormField, CountControls)(none), 0},
      {"GetMaxLen", HFT_T(PDFFormField, GetMaxLen)(none), 0},
      {"CountSelectedItems", HFT_T(PDFFormField, CountSelectedItems)(none), 0},
      {"GetSelectedIndex", HFT_T(PDFFormField, GetSelectedIndex)(none, 0), -1},
      {"GetDefaultSelectedItem", HFT_T(PDFFormField, GetDefaultSelectedItem)(none), -1},
      {"CountOptions", HFT_T(PDFFormField, CountOptions)(none), 0},
      {"GetTopVisibleIndex", HFT_T(PDFFormField, GetTopVisibleIndex)(none), 0},
      {"CountSelectedOptions", HFT_T(PDFFormField, CountSelectedOptions)(none), 0},
      {"GetSelectedOptionIndex", HFT_T(PDFFormField, GetSelectedOptionIndex)(none, 0), -1},
      {"ResetField", HFT_T(PDFFormField, ResetField)(none, 1), 0},
      {"ClearSelection", HFT_T(PDFFormField, ClearSelection)(none, 1), 0},
      {"IsItemSelected", HFT_T(PDFFormField, IsItemSelected)(none, 0), 0},
      {"SetItemSelection", HFT_T(PDFFormField, SetItemSelection)(none, 0, 1, 1), 0},
      {"IsItemDefaultSelected", HFT_T(PDFFormField, IsItemDefaultSelected)(none, 0), 0},
      {"DeleteOption", HFT_T(PDFFormField, DeleteOption)(none, 0, 1), 0},
      {"ClearOptions", HFT_T(PDFFormField, ClearOptions)(none, 1), 0},
      {"CheckControl", HFT_T(PDFFormField, CheckControl)(none, 0, 1, 1), 0},
      {"DefaultCheckControl", HFT_T(PDFFormField, DefaultCheckControl)(none, 0, 1), 0},
      {"IsOptionSelected", HFT_T(PDFFormField, IsOptionSelected)(none, 0), 0},
      {"SelectOption", HFT_T(PDFFormField, SelectOption)(none, 0, 1, 1), 0},
      {"ClearSelectedOptions", HFT_T(PDFFormField, ClearSelectedOptions)(none, 1), 0},
  });
  HFT_T(PDFFormField, SetMaxLen)(none, 5);
  HFT_T(PDFFormField, SetItemDefaultSelection)(none, 0, 1);
  HFT_T(PDFFormField, RefreshCheckExportValues)(none, 1);
  HFT_T(PDFFormField, SetTopVisibleIndex)(none, 2);
}

}  // namespace hft_formfields_test

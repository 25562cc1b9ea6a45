// The per-tool defaults: what the markup annotation writes into a settings
// store over in-memory hives, and what the readers make of stored texts.
#include "markup/base/creader_annotdefaults.h"

#include <memory>

#include "app/core/config/creader_settingsstore.h"
#include "gtest/gtest.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/tests/markup_test_support.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"

namespace markup_test {
namespace annotdefaults_test {

class AnnotDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    hives_ = plat::SettingsStore::CreateInMemory();
    plat::SettingsStore::SetCurrent(hives_.get());
    fw_app_ = std::make_unique<FwApp>(u"Pagory");
    fw_app_->SetRegistryKey(u"Tanvik");
    store_ = std::make_unique<CReader_SettingsStore>();
  }
  void TearDown() override {
    store_.reset();
    fw_app_.reset();
    plat::SettingsStore::SetCurrent(nullptr);
  }
  std::string Text(const char16_t* section, const char16_t* key) {
    return std::string(store_->ReadString(section, key, u"<none>").UTF8Encode());
  }
  uint32_t Int(const char16_t* section, const char16_t* key) {
    return store_->ReadInt(section, key, 0xDEAD);
  }

  std::unique_ptr<plat::SettingsStore> hives_;
  std::unique_ptr<FwApp> fw_app_;
  std::unique_ptr<CReader_SettingsStore> store_;
};

std::string Pattern(const CReader_DashPattern& pattern) {
  std::string out = std::to_string(pattern.GetPhase()) + ":";
  for (uint32_t i = 0; i < pattern.GetCount(); ++i)
    out += "(" + std::to_string(pattern.GetPair(i).dash) + "," +
           std::to_string(pattern.GetPair(i).gap) + ")";
  return out;
}

TEST_F(AnnotDefaults, EveryKeyRoundTripsThroughTheStore) {
  MarkupSetup setup("markup.pdf");
  ASSERT_TRUE(setup.page);
  const CKL_WideString square = kDefaultsSquare;
  // sq1: cloudy effect, dashed "BS", "IC", CMYK black.
  TestMarkupAnnot* sq1 = setup.Annot("sq1");
  ASSERT_TRUE(sq1);
  store_->WriteInt(kDefaultsSquare, u"FillColor", 0x123456);
  for (auto save : {&CReader_MarkupAnnot::SaveThickness, &CReader_MarkupAnnot::SaveBorderType,
                    &CReader_MarkupAnnot::SaveDashPattern, &CReader_MarkupAnnot::SaveCloudyPattern,
                    &CReader_MarkupAnnot::SaveColor, &CReader_MarkupAnnot::SaveFillColor,
                    &CReader_MarkupAnnot::SaveLineStarting, &CReader_MarkupAnnot::SaveLineEnding,
                    &CReader_MarkupAnnot::SaveOpacity, &CReader_MarkupAnnot::SaveAuthor,
                    &CReader_MarkupAnnot::SaveSubject})
    EXPECT_TRUE((sq1->*save)(store_.get(), square));
  EXPECT_EQ(Int(kDefaultsSquare, u"Thickness"), 12u);
  EXPECT_EQ(Text(kDefaultsSquare, u"BorderType"), "Cloudy");
  EXPECT_EQ(Text(kDefaultsSquare, u"DashPattern"), "0 3 3");
  EXPECT_EQ(Int(kDefaultsSquare, u"CloudyPattern"), 2u);
  EXPECT_EQ(Int(kDefaultsSquare, u"Color"), 0u);
  EXPECT_EQ(Int(kDefaultsSquare, u"HasSetting"), 1u);
  EXPECT_EQ(Int(kDefaultsSquare, u"FillColor"), 0x0080FFu);
  EXPECT_EQ(Text(kDefaultsSquare, u"LineStarting"), "None");
  EXPECT_EQ(Int(kDefaultsSquare, u"Opacity"), 100u);  // no "CA"
  EXPECT_EQ(Text(kDefaultsSquare, u"Author"), "");

  EXPECT_EQ(CReader_AnnotDefaults::GetThickness(store_.get(), square, 1), 12);
  EXPECT_EQ(CReader_AnnotDefaults::GetBorderType(store_.get(), square, 1), kDefaultsBorderCloudy);
  EXPECT_EQ(CReader_AnnotDefaults::GetCloudyPattern(store_.get(), square, 0), 2);
  EXPECT_EQ(CReader_AnnotDefaults::GetColor(store_.get(), square, 5), 0u);
  EXPECT_TRUE(CReader_AnnotDefaults::HasSetting(store_.get(), square));
  EXPECT_EQ(CReader_AnnotDefaults::GetFillColor(store_.get(), square, 0), 0x0080FFu);
  EXPECT_EQ(CReader_AnnotDefaults::GetOpacity(store_.get(), square, 50), 100);
  EXPECT_EQ(CReader_AnnotDefaults::GetLineStarting(store_.get(), square, 7), kLineEndNone);
  EXPECT_EQ(CReader_AnnotDefaults::GetAuthor(store_.get(), square, u"x"), CKL_WideString());

  // sq2 has no "IC": "HasSetting" 0 and the stored "FillColor" stays.
  TestMarkupAnnot* sq2 = setup.Annot("sq2");
  EXPECT_TRUE(sq2->SaveFillColor(store_.get(), square));
  EXPECT_EQ(Int(kDefaultsSquare, u"HasSetting"), 0u);
  EXPECT_EQ(Int(kDefaultsSquare, u"FillColor"), 0x0080FFu);
  EXPECT_FALSE(CReader_AnnotDefaults::HasSetting(store_.get(), square));
  EXPECT_EQ(CReader_AnnotDefaults::GetHasSetting(store_.get(), square), 0);
  // Dashed "BS" without a cloudy effect; "Border" dash arrays.
  EXPECT_TRUE(setup.Annot("circ")->SaveBorderType(store_.get(), square));
  EXPECT_EQ(Text(kDefaultsSquare, u"BorderType"), "Dashed");
  EXPECT_TRUE(setup.Annot("circ")->SaveDashPattern(store_.get(), square));
  EXPECT_EQ(Text(kDefaultsSquare, u"DashPattern"), "0 3 2");
  EXPECT_TRUE(sq2->SaveBorderType(store_.get(), square));
  EXPECT_EQ(Text(kDefaultsSquare, u"BorderType"), "Solid");

  // Note keys, and the line endings of a line.
  const CKL_WideString text_section = kDefaultsText;
  TestMarkupAnnot* note = setup.Annot("note1");
  EXPECT_TRUE(note->SaveAuthor(store_.get(), text_section));
  EXPECT_TRUE(note->SaveSubject(store_.get(), text_section));
  EXPECT_TRUE(note->SaveOpacity(store_.get(), text_section));
  EXPECT_TRUE(note->SaveColor(store_.get(), text_section));
  EXPECT_EQ(CReader_AnnotDefaults::GetAuthor(store_.get(), text_section, u""), u"Alice");
  EXPECT_EQ(CReader_AnnotDefaults::GetSubject(store_.get(), text_section, u""), u"Note");
  EXPECT_EQ(CReader_AnnotDefaults::GetOpacity(store_.get(), text_section, 0), 33);
  EXPECT_EQ(CReader_AnnotDefaults::GetColor(store_.get(), text_section, 0), 0x00FFFFu);
  const CKL_WideString line_section = kDefaultsLine;
  TestMarkupAnnot* line = setup.Annot("line1");
  EXPECT_TRUE(line->SaveLineStarting(store_.get(), line_section));
  EXPECT_TRUE(line->SaveLineEnding(store_.get(), line_section));
  EXPECT_EQ(Text(kDefaultsLine, u"LineStarting"), "Circle");
  EXPECT_EQ(Text(kDefaultsLine, u"LineEnding"), "OpenArrow");
  EXPECT_EQ(CReader_AnnotDefaults::GetLineStarting(store_.get(), line_section, 0), kLineEndCircle);
  EXPECT_EQ(CReader_AnnotDefaults::GetLineEnding(store_.get(), line_section, 0), kLineEndOpenArrow);
  EXPECT_FALSE(note->SaveAuthor(nullptr, text_section));
  EXPECT_EQ(note->SaveDefaults(store_.get(), text_section), 0);
}

// A line type whose line start is a code outside the names.
class OddLine : public TestMarkupAnnot {
 public:
  using TestMarkupAnnot::TestMarkupAnnot;
  bool GetLineStart(int32_t& code) override {
    code = 12;
    return true;
  }
};

TEST_F(AnnotDefaults, StoredTextsAndSpelledSections) {
  struct Case {
    const char* text;
    const char* pattern;
  } dashes[] = {
      {"2 4 1 3", "2:(4,1)"},
      {"2 4 1 3 5", "2:(4,1)(3,5)"},
      {"7", "0:"},
      {"", "0:"},
      {"0 3 3", "0:(3,3)"},
      {"  5   6 7 ", "5:(6,7)"},
      {"x y z", "0:(0,0)"},
      {"1 99999999999 -4", "1:(2147483647,-4)"},
  };
  CReader_DashPattern fallback;
  fallback.SetCount(1);
  fallback.GetPair(0) = CReader_DashPair{9, 9};
  for (const Case& c : dashes) {
    SCOPED_TRACE(c.text);
    store_->WriteString(kDefaultsInk, u"DashPattern", CKL_WideString::FromUTF8(c.text));
    CReader_DashPattern pattern;
    CReader_AnnotDefaults::GetDashPattern(pattern, store_.get(), kDefaultsInk, fallback);
    EXPECT_EQ(Pattern(pattern), c.pattern);
  }
  CReader_DashPattern pattern;
  CReader_AnnotDefaults::GetDashPattern(pattern, store_.get(), kDefaultsCircle, fallback);
  EXPECT_EQ(Pattern(pattern), "0:(9,9)");  // the default when nothing is stored

  store_->WriteString(kDefaultsLine, u"LineStarting", u"Arrow");
  EXPECT_EQ(CReader_AnnotDefaults::GetLineStarting(store_.get(), kDefaultsLine, 5), 5);
  for (const char16_t* name :
       {u"Solid", u"Dashed", u"Beveled", u"Inset", u"Underline", u"Cloudy", u"Other"}) {
    store_->WriteString(kDefaultsCircle, u"BorderType", name);
    static int32_t expected = 1;
    const int32_t code = CReader_AnnotDefaults::GetBorderType(store_.get(), kDefaultsCircle, 0);
    EXPECT_EQ(code, expected <= 6 ? expected : 0) << std::string(CKL_WideString(name).UTF8Encode());
    ++expected;
  }
  // The two sections keep the spelling they were stored under.
  EXPECT_EQ(CKL_WideString(kDefaultsDistance), u"Annotation\\Disatnce");
  EXPECT_EQ(CKL_WideString(kDefaultsArea), u"Annotaion\\Area");
  store_->WriteInt(kDefaultsDistance, u"Thickness", 4);
  store_->WriteInt(kDefaultsArea, u"Opacity", 40);
  EXPECT_EQ(store_->ReadInt(u"Annotation\\Disatnce", u"Thickness", 0), 4u);
  EXPECT_EQ(CReader_AnnotDefaults::GetOpacity(store_.get(), u"Annotaion\\Area", 100), 40);
  EXPECT_EQ(CReader_AnnotDefaults::GetThickness(nullptr, kDefaultsInk, 3), 3);

  MarkupSetup setup("markup.pdf");
  CReader_Annot* original = setup.page->FindAnnotByDict(setup.Annot("line1")->GetAnnotDict());
  OddLine odd(original->GetCoreAnnot(), setup.page);
  EXPECT_TRUE(odd.SaveLineStarting(store_.get(), kDefaultsLine));
  EXPECT_EQ(Text(kDefaultsLine, u"LineStarting"), "None");
}

}  // namespace annotdefaults_test
}  // namespace markup_test

// Category 59 through GetEntry on the controls of a loaded form: MK
// colours and captions, highlighting, the rectangle in the core's order,
// on states, actions falling back to the field, default appearances and
// icon fits written into the plug-in's holders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace hft_formcontrols_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

// 4: a push button with MK, an A of its own and a field action; 5: a check
// box whose appearance has only Off; 6: a text field with a DA.
std::vector<std::string> Objects() {
  return {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] /DA (/Helv 0 Tf "
      "0 g) >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R 6 0 R] >>",
      "<< /FT /Btn /Ff 65536 /T (push) /Type /Annot /Subtype /Widget /Rect [10 20 30 40] /P 3 0 "
      "R /MK << /BC [1 0 0] /BG [0.5] /CA (Go) /RC (Over) /IF << /SW /S >> >> /H /P >>",
      "<< /FT /Btn /T (check) /Type /Annot /Subtype /Widget /Rect [40 40 50 50] /P 3 0 R /A << "
      "/S /URI /URI (x) >> /AP << /N << /Off 7 0 R >> >> /MK << /BC [0 0 0 1] >> >>",
      "<< /FT /Tx /T (name) /Type /Annot /Subtype /Widget /Rect [60 60 90 70] /P 3 0 R /DA "
      "(/Helv 12 Tf 1 0 0 rg) /Q 2 >>",
      "<< /Length 0 >>\nstream\n\nendstream",
  };
}

class HFTFormControl : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ =
        std::make_unique<CPDF_InteractiveForm>(reinterpret_cast<CPDF_Document*>(doc_.get()), false);
  }
  HFT_PDFFormControl Control(uint32_t widget) {
    return reinterpret_cast<HFT_PDFFormControl>(
        form_->GetControlByDict(reinterpret_cast<CPDF_Dictionary*>(doc_.Dict(widget))));
  }
  Doc doc_{Objects()};
  std::unique_ptr<CPDF_InteractiveForm> form_;
};

TEST_F(HFTFormControl, WidgetRectTypeAndOwners) {
  HFT_PDFFormControl push = Control(4);
  ASSERT_NE(push, nullptr);
  float rect[4] = {0, 0, 0, 0};
  HFT_T(PDFFormControl, GetRect)(push, rect);
  EXPECT_FLOAT_EQ(rect[0], 10);
  EXPECT_FLOAT_EQ(rect[1], 30);
  EXPECT_FLOAT_EQ(rect[2], 20);
  EXPECT_FLOAT_EQ(rect[3], 40);
  EXPECT_EQ(HFT_T(PDFFormControl, GetType)(push), 1);
  EXPECT_EQ(HFT_T(PDFFormControl, GetType)(Control(5)), 3);
  EXPECT_EQ(HFT_T(PDFFormControl, GetType)(Control(6)), 4);
  EXPECT_EQ(HFT_T(PDFFormControl, GetWidget)(push), doc_.Dict(4));
  EXPECT_EQ(
      reinterpret_cast<CPDF_InteractiveForm*>(HFT_T(PDFFormControl, GetInteractiveForm)(push)),
      form_.get());
  EXPECT_NE(HFT_T(PDFFormControl, GetField)(push), nullptr);
}

TEST_F(HFTFormControl, ColoursByKeyWithTypesAndComponents) {
  struct Case {
    uint32_t widget;
    bool background;
    int32_t type;
    float first;
  };
  const Case cases[] = {{4, false, 2, 1}, {4, true, 1, 0.5f}, {5, false, 3, 0}, {6, false, 0, 0}};
  // CMYK converts as 1 - min(1, c + k) per channel: black.
  int32_t cmyk = 0;
  EXPECT_EQ(HFT_T(PDFFormControl, GetBorderColor)(Control(5), &cmyk), 0xFF000000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    HFT_PDFFormControl control = Control(c.widget);
    int32_t type = -1;
    float components[4] = {9, 9, 9, 9};
    if (c.background) {
      HFT_T(PDFFormControl, GetBackgroundColor)(control, &type);
      EXPECT_EQ(type, c.type);
      EXPECT_FLOAT_EQ(HFT_T(PDFFormControl, GetOriginalBackgroundColorComponent)(control, 0),
                      c.first);
      HFT_T(PDFFormControl, GetOriginalBackgroundColor)(control, &type, components);
    } else {
      HFT_T(PDFFormControl, GetBorderColor)(control, &type);
      EXPECT_EQ(type, c.type);
      EXPECT_FLOAT_EQ(HFT_T(PDFFormControl, GetOriginalBorderColorComponent)(control, 0), c.first);
      HFT_T(PDFFormControl, GetOriginalBorderColor)(control, &type, components);
    }
    EXPECT_EQ(type, c.type);
    EXPECT_FLOAT_EQ(components[0], c.first);
  }
  HFT_PDFFormControl push = Control(4);
  HFT_T(PDFFormControl, SetBackgroundColor)(push, 2, 0xFFFF0000u);
  int32_t type = 0;
  EXPECT_EQ(HFT_T(PDFFormControl, GetBackgroundColor)(push, &type), 0xFFFF0000u);
  EXPECT_EQ(type, 2);
  EXPECT_FLOAT_EQ(HFT_T(PDFFormControl, GetOriginalBackgroundColorComponent)(push, 0), 1);
  EXPECT_FLOAT_EQ(HFT_T(PDFFormControl, GetOriginalBackgroundColorComponent)(push, 2), 0);
}

TEST_F(HFTFormControl, CaptionsHighlightingAndMK) {
  HFT_PDFFormControl push = Control(4);
  Wide caption;
  HFT_T(PDFFormControl, GetNormalCaption)(push, &caption.h);
  EXPECT_EQ(caption.str(), u"Go");
  HFT_T(PDFFormControl, GetRolloverCaption)(push, &caption.h);
  EXPECT_EQ(caption.str(), u"Over");
  HFT_T(PDFFormControl, SetDownCaptionBytes)(push, "Down");
  HFT_T(PDFFormControl, GetDownCaption)(push, &caption.h);
  EXPECT_EQ(caption.str(), u"Down");
  HFT_T(PDFFormControl, SetNormalCaption)(push, u"Stop");
  HFT_T(PDFFormControl, GetNormalCaption)(push, &caption.h);
  EXPECT_EQ(caption.str(), u"Stop");
  EXPECT_EQ(HFT_T(PDFFormControl, HasMKEntry)(push, "AC"), 1);
  HFT_T(PDFFormControl, RemoveMKEntry)(push, "AC");
  EXPECT_EQ(HFT_T(PDFFormControl, HasMKEntry)(push, "AC"), 0);

  EXPECT_EQ(HFT_T(PDFFormControl, GetHighlightingMode)(push), 3);
  EXPECT_EQ(HFT_T(PDFFormControl, GetHighlightingMode)(Control(5)), 1);
  HFT_T(PDFFormControl, SetHighlightingMode)(push, 2);
  EXPECT_EQ(HFT_T(PDFFormControl, GetHighlightingMode)(push), 2);
  HFT_T(PDFFormControl, SetRotation)(push, 90);
  EXPECT_EQ(HFT_T(PDFFormControl, GetRotation)(push), 90);
  HFT_T(PDFFormControl, SetTextPosition)(push, 3);
  EXPECT_EQ(HFT_T(PDFFormControl, GetTextPosition)(push), 3);
}

TEST_F(HFTFormControl, OnStateActionsAndIconFit) {
  Bytes on;
  HFT_T(PDFFormControl, GetOnStateName)(Control(5), &on.h);
  EXPECT_EQ(on.str(), "Yes");

  HFT_PDFAction action = HFT_T(PDFAction, New)(nullptr);
  HFT_T(PDFFormControl, GetAction)(Control(5), &action);
  EXPECT_EQ(HFT_T(PDFAction, GetType)(action), 6);
  HFT_T(PDFFormControl, GetAction)(Control(4), &action);
  EXPECT_EQ(HFT_T(PDFAction, GetDict)(action), nullptr);
  HFT_T(PDFAction, Destroy)(action);

  HFT_PDFIconFit fit = HFT_T(PDFIconFit, New)(nullptr);
  HFT_T(PDFFormControl, GetIconFit)(Control(4), &fit);
  EXPECT_EQ(HFT_T(PDFIconFit, GetScaleMethod)(fit), 2);
  HFT_T(PDFIconFit, Destroy)(fit);
}

TEST_F(HFTFormControl, DefaultAppearanceAndAlignment) {
  HFT_PDFFormControl text = Control(6);
  Bytes da;
  HFT_T(PDFFormControl, GetDefaultAppearance)(text, &da.h);
  EXPECT_EQ(da.str(), "/Helv 12 Tf 1 0 0 rg");
  // The string handle serves as a default-appearance handle.
  HFT_PDFDefaultAppearance as_da = reinterpret_cast<HFT_PDFDefaultAppearance>(da.h);
  uint32_t argb = 0;
  int32_t type = 0;
  HFT_T(PDFDefaultAppearance, GetColor)(as_da, &argb, &type, 0);
  EXPECT_EQ(type, 2);
  HFT_T(PDFDefaultAppearance, SetFont)(as_da, "Cour", 8);
  HFT_T(PDFFormControl, SetDefaultAppearance)(text, as_da);
  Bytes again;
  HFT_T(PDFFormControl, GetDefaultAppearance)(text, &again.h);
  EXPECT_NE(again.str().find("/Cour 8 Tf"), std::string::npos) << again.str();
  Bytes inherited;
  HFT_T(PDFFormControl, GetDefaultAppearance)(Control(4), &inherited.h);
  EXPECT_EQ(inherited.str(), "/Helv 0 Tf 0 g");
  EXPECT_EQ(HFT_T(PDFFormControl, GetControlAlignment)(text), 2);
  HFT_T(PDFFormControl, SetControlAlignment)(text, 1);
  EXPECT_EQ(HFT_T(PDFFormControl, GetControlAlignment)(text), 1);
}

// A radio button of an option list without appearance names its state by
// its own index.
TEST(HFTFormControlOnState, RadioOfAnOptionListAnswersItsIndex) {
  Doc doc({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Annots [5 0 R 6 0 R] >>",
      "<< /FT /Btn /Ff 32768 /T (r) /Opt [(a) (b)] /Kids [5 0 R 6 0 R] >>",
      "<< /Parent 4 0 R /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /P 3 0 R >>",
      "<< /Parent 4 0 R /Type /Annot /Subtype /Widget /Rect [10 0 19 9] /P 3 0 R >>",
  });
  CPDF_InteractiveForm form(reinterpret_cast<CPDF_Document*>(doc.get()), false);
  for (uint32_t widget : {5u, 6u}) {
    Bytes on;
    HFT_T(PDFFormControl, GetOnStateName)
    (reinterpret_cast<HFT_PDFFormControl>(
         form.GetControlByDict(reinterpret_cast<CPDF_Dictionary*>(doc.Dict(widget)))),
     &on.h);
    EXPECT_EQ(on.str(), std::to_string(widget - 5));
  }
}

TEST_F(HFTFormControl, EveryKeyedEntryWritesAndReadsItsOwnKey) {
  // The captions, icons and colours share one step per kind, each entry
  // naming its key of MK: every setter writes its key alone, and its getter
  // reads it back.
  struct Caption {
    const char* key;
    void (*get)(HFT_PDFFormControl, HFT_WideString*);
    void (*set)(HFT_PDFFormControl, const char16_t*);
    void (*set_bytes)(HFT_PDFFormControl, const char*);
    void (*set_icon)(HFT_PDFFormControl, HFT_PDFStream);
    HFT_PDFStream (*get_icon)(HFT_PDFFormControl);
    const char* icon_key;
  } kinds[] = {
      {"CA", HFT_T(PDFFormControl, GetNormalCaption), HFT_T(PDFFormControl, SetNormalCaption),
       HFT_T(PDFFormControl, SetNormalCaptionBytes), HFT_T(PDFFormControl, SetNormalIcon),
       HFT_T(PDFFormControl, GetNormalIcon), "I"},
      {"RC", HFT_T(PDFFormControl, GetRolloverCaption), HFT_T(PDFFormControl, SetRolloverCaption),
       HFT_T(PDFFormControl, SetRolloverCaptionBytes), HFT_T(PDFFormControl, SetRolloverIcon),
       HFT_T(PDFFormControl, GetRolloverIcon), "RI"},
      {"AC", HFT_T(PDFFormControl, GetDownCaption), HFT_T(PDFFormControl, SetDownCaption),
       HFT_T(PDFFormControl, SetDownCaptionBytes), HFT_T(PDFFormControl, SetDownIcon),
       HFT_T(PDFFormControl, GetDownIcon), "IX"},
  };
  for (const Caption& kind : kinds) {
    SCOPED_TRACE(kind.key);
    // A fresh control each time, so that only this kind's keys are set.
    Doc doc{Objects()};
    CPDF_InteractiveForm form(reinterpret_cast<CPDF_Document*>(doc.get()), false);
    HFT_PDFFormControl control = reinterpret_cast<HFT_PDFFormControl>(
        form.GetControlByDict(reinterpret_cast<CPDF_Dictionary*>(doc.Dict(6))));
    ASSERT_NE(control, nullptr);
    HFT_PDFDictionary widget = doc.Dict(6);
    kind.set(control, u"wide");
    HFT_PDFDictionary mk = HFT_T(PDFDictionary, GetDict)(widget, "MK");
    ASSERT_NE(mk, nullptr);
    for (const char* other : {"CA", "RC", "AC"})
      EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(mk, other) != 0, other == std::string(kind.key))
          << other;
    Wide caption;
    kind.get(control, &caption.h);
    EXPECT_EQ(caption.str(), u"wide");
    kind.set_bytes(control, "bytes");
    kind.get(control, &caption.h);
    EXPECT_EQ(caption.str(), u"bytes");
    kind.set_icon(control, reinterpret_cast<HFT_PDFStream>(doc.Object(7)));
    for (const char* other : {"I", "RI", "IX"})
      EXPECT_EQ(HFT_T(PDFDictionary, HasKey)(mk, other) != 0, other == std::string(kind.icon_key))
          << other;
    EXPECT_EQ(kind.get_icon(control), reinterpret_cast<HFT_PDFStream>(doc.Object(7)));
  }

  // The border colour under BC, the background's under BG.
  HFT_PDFFormControl text = Control(6);
  HFT_T(PDFFormControl, SetBorderColor)(text, 2, 0xFF00FF00u);
  HFT_PDFDictionary mk = HFT_T(PDFDictionary, GetDict)(doc_.Dict(6), "MK");
  ASSERT_NE(mk, nullptr);
  EXPECT_TRUE(HFT_T(PDFDictionary, HasKey)(mk, "BC"));
  EXPECT_FALSE(HFT_T(PDFDictionary, HasKey)(mk, "BG"));
  int32_t type = 0;
  EXPECT_EQ(HFT_T(PDFFormControl, GetBorderColor)(text, &type), 0xFF00FF00u);
  EXPECT_EQ(type, 2);
  EXPECT_FLOAT_EQ(HFT_T(PDFFormControl, GetOriginalBorderColorComponent)(text, 1), 1);
}

}  // namespace hft_formcontrols_test

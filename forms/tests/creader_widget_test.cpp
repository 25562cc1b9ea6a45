// The widget object over widgets.pdf (a text field "name", a push button
// "btn", check boxes "chk" and "broken" (its state has no appearance), a
// signature "sig", a combo box "combo", two radio buttons "radio" whose on
// states share a stream, NM "xfa_r1" and "xfa_r2", and "outer.inner", a
// widget without "FT" and "P" below a field missing from "Fields") and
// appearance_loops.pdf (appearance dictionaries that refer to themselves).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/tests/widget_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "widgets/tooltip/creader_annottooltip.h"

namespace creader_widget_test {

namespace {

using widget_test::WidgetDoc;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(bytes, bytes.GetLength());
}

std::string WidgetKeys(const std::string& pdf, const std::string& name) {
  return widget_test::Shell("qpdf --json=2 '" + pdf + "' 2>/dev/null | " PAGORY_PYTHON " '" +
                            widget_test::DataPath("widget_keys.py") + "' '" + name + "'");
}

TEST(WidgetTest, TypesNamesAndTheAnnotationSlots) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  const struct {
    const char* name;
    int32_t type;
    const char* type_name;
  } cases[] = {
      {"name", kWidgetTypeTextField, "TextField"},
      {"btn", kWidgetTypePushButton, "PushButton"},
      {"chk", kWidgetTypeCheckBox, "CheckBox"},
      {"sig", kWidgetTypeSignature, "Signature"},
      {"combo", kWidgetTypeComboBox, "ComboBox"},
      {"xfa_r1", kWidgetTypeRadioButton, "RadioButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_Widget* widget = doc.Widget(c.name);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetFieldType(), c.type);
    EXPECT_EQ(std::string(widget->GetTypeName()), c.type_name);
    EXPECT_EQ(std::string(widget->GetToolName()), c.type_name);
    EXPECT_EQ(widget->GetKind(), 3);
  }
  // Widgets get no generated name.
  CReader_Widget* text = doc.Widget("name");
  text->EnsureName();
  EXPECT_FALSE(text->GetAnnotDict()->HasKey("NM"));
  // One radio group; a check box is in none.
  EXPECT_TRUE(doc.Widget("xfa_r1")->IsSameRadioGroup(doc.Widget("xfa_r2")));
  EXPECT_FALSE(doc.Widget("xfa_r1")->IsSameRadioGroup(doc.Widget("chk")));
  EXPECT_FALSE(doc.Widget("chk")->IsSameRadioGroup(doc.Widget("chk")));
}

TEST(WidgetTest, AWidgetWithoutFieldTypeIsFoundThroughItsGrandparent) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* deep = doc.Widget("outer.inner");
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->GetFieldType(), kWidgetTypeTextField);
  EXPECT_EQ(Utf8(deep->GetValue(false)), "deep");
}

TEST(WidgetTest, FacadeWritesWhereTheFileFormatSaysAndReadsBack) {
  if (!widget_test::HasTool("qpdf") || !widget_test::HasTool(PAGORY_PYTHON))
    GTEST_SKIP() << "qpdf or python3 missing";
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* w = doc.Widget("btn");
  ASSERT_TRUE(w);
  w->SetBackgroundColor(0x000000FF);  // red as 0x00BBGGRR
  w->SetBorderColor(0x00FF0000);      // blue
  w->SetNormalCaption(u"Go");
  w->SetRolloverCaption(u"Over");
  w->SetDownCaption(u"Down");
  w->SetIconFit(false, true, 2, 0.25f, 0.75f);
  w->SetTextPosition(3);
  w->SetRotate(-90);
  w->SetHighlightMode(3);
  w->SetTextColor(0x0000FF00);  // green
  w->SetFontName("Helv");
  w->SetFontSize(9);
  w->SetRequired(true);
  w->SetReadOnly(true);
  w->SetAActionScript(12, u"event.rc = true;");
  CPDF_Stream* icon = doc.Widget("name")->GetAnnotDict()->GetDict("AP")
                          ? static_cast<CPDF_Stream*>(
                                doc.Widget("name")->GetAnnotDict()->GetDict("AP")->GetValue("N"))
                          : nullptr;
  ASSERT_TRUE(icon);
  w->SetNormalIcon(icon);
  // Read back through the object first.
  uint32_t color = 0;
  EXPECT_TRUE(w->GetBackgroundColor(color));
  EXPECT_EQ(color, 0x000000FFu);
  EXPECT_TRUE(w->GetBorderColor(color));
  EXPECT_EQ(color, 0x00FF0000u);
  EXPECT_TRUE(w->GetTextColor(color));
  EXPECT_EQ(color, 0x0000FF00u);
  EXPECT_EQ(w->GetRotate(), -90);
  EXPECT_EQ(w->GetHighlightMode(), 3);
  EXPECT_EQ(std::string(w->GetFontResourceName()), "Helv");
  EXPECT_EQ(std::string(w->GetFontName()), "Helvetica");
  EXPECT_FLOAT_EQ(w->GetFontSize(), 9);
  bool proportional = true, bounds = false;
  int32_t method = 0;
  float x = 0, y = 0;
  w->GetIconFit(proportional, bounds, method, x, y);
  EXPECT_FALSE(proportional);
  EXPECT_TRUE(bounds);
  EXPECT_EQ(method, 2);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  EXPECT_EQ(Utf8(w->GetAActionScript(12)), "event.rc = true;");
  EXPECT_TRUE(w->IsRequired());
  EXPECT_EQ(w->GetNormalIcon(), icon);

  const std::string path = widget_test::TempPath("facade.pdf");
  ASSERT_TRUE(doc.Save(path));
  const std::string keys = WidgetKeys(path, "btn");
  for (const char* want : {
           "/MK/BG=[1 0 0]",
           "/MK/BC=[0 0 1]",
           "/MK/CA=Go",
           "/MK/RC=Over",
           "/MK/AC=Down",
           "/MK/IF/A=[0.25 0.75]",
           "/MK/IF/FB=true",
           "/MK/IF/S=/A",
           "/MK/IF/SW=/S",
           "/MK/TP=3",
           "/MK/R=-90",
           "/H=/P",
           "/Ff=65539",
           "/AA/K/S=/JavaScript",
           "/AA/K/JS=event.rc = true;",
       }) {
    EXPECT_NE(keys.find(std::string(want) + "\n"), std::string::npos) << want << "\n" << keys;
  }
  EXPECT_NE(keys.find("/DA=/Helv 9 Tf 0 1 0 rg"), std::string::npos) << keys;
  EXPECT_NE(keys.find("/MK/I/Subtype=/Form"), std::string::npos) << keys;
  // Removing a colour takes the entry away.
  w->RemoveBorderColor();
  EXPECT_FALSE(w->HasBorderColor());
  EXPECT_FALSE(w->GetBorderColor(color));
  EXPECT_EQ(color, 0u);
  w->SetAActionScript(12, CKL_WideString());
  EXPECT_FALSE(w->HasAActionEntry(12));
}

TEST(WidgetTest, FieldTriggersComeFromTheFieldAndPageTriggersFromTheWidget) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* w = doc.Widget("xfa_r1");
  ASSERT_TRUE(w);
  w->SetAActionScript(14, u"validate();");
  // Stored on the field (the radio group), not on the kid.
  EXPECT_TRUE(w->GetFormField()->GetFieldDict()->GetDict("AA"));
  EXPECT_FALSE(w->GetAnnotDict()->HasKey("AA"));
  EXPECT_EQ(Utf8(doc.Widget("xfa_r2")->GetAActionScript(14)), "validate();");
  EXPECT_FALSE(w->GetAAction(10).GetDict());  // a page's trigger
  EXPECT_FALSE(w->GetAAction(12).GetDict());  // a field trigger it lacks
  EXPECT_FALSE(w->HasTriggerAction(12));
  EXPECT_TRUE(w->HasTriggerAction(14));
  w->RemoveAAction(14);
  EXPECT_FALSE(w->HasAActionEntry(14));
  EXPECT_TRUE(w->GetAActionScript(14).IsEmpty());
}

TEST(WidgetTest, SetFieldNameLeavesSignatureNamesAlone) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* w = doc.Widget("name");
  ASSERT_TRUE(w);
  w->SetFieldName(u"sig");
  EXPECT_EQ(Utf8(w->GetFullName()), "name");
  w->SetFieldName(u"renamed");
  EXPECT_EQ(Utf8(w->GetFullName()), "renamed");
}

TEST(WidgetTest, ValuesOptionsChecksAndFlags) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* text = doc.Widget("name");
  ASSERT_TRUE(text);
  text->SetValue(u"xyz", false);
  EXPECT_EQ(Utf8(text->GetValue(true)), "xyz");
  text->SetMaxLen(5);
  EXPECT_EQ(text->GetMaxLen(), 5);
  EXPECT_EQ(Utf8(text->GetAlternateName()), "Your name");

  CReader_Widget* combo = doc.Widget("combo");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->CountOptions(), 3);
  EXPECT_GE(combo->InsertOption(u"d", -1, false), 0);
  EXPECT_EQ(combo->CountOptions(), 4);
  EXPECT_TRUE(combo->DeleteOption(0, true));
  EXPECT_EQ(combo->CountOptions(), 3);
  EXPECT_EQ(Utf8(combo->GetOptionLabel(0)), "b");
  combo->SetOptionSelection(1, true, false);
  EXPECT_TRUE(combo->IsOptionSelected(1));
  EXPECT_EQ(combo->GetSelectedIndex(0), 1);

  CReader_Widget* check = doc.Widget("chk");
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->IsChecked());
  check->SetCheck(false, false);
  EXPECT_FALSE(check->IsChecked());

  // One table row per flag bit: the setter sets exactly that bit.
  struct Flag {
    bool (CReader_Widget::*get)() const;
    void (CReader_Widget::*set)(bool);
    uint32_t bit;
  };
  const Flag flags[] = {
      {&CReader_Widget::IsReadOnly, &CReader_Widget::SetReadOnly, 0x1},
      {&CReader_Widget::IsRequired, &CReader_Widget::SetRequired, 0x2},
      {&CReader_Widget::IsMultiLine, &CReader_Widget::SetMultiLine, 0x1000},
      {&CReader_Widget::IsPassword, &CReader_Widget::SetPassword, 0x2000},
      {&CReader_Widget::IsEditable, &CReader_Widget::SetEditable, 0x40000},
      {&CReader_Widget::IsSorted, &CReader_Widget::SetSorted, 0x80000},
      {&CReader_Widget::IsFileSelect, &CReader_Widget::SetFileSelect, 0x100000},
      {&CReader_Widget::IsMultiSelect, &CReader_Widget::SetMultiSelect, 0x200000},
      {&CReader_Widget::IsDoNotSpellCheck, &CReader_Widget::SetDoNotSpellCheck, 0x400000},
      {&CReader_Widget::IsDoNotScroll, &CReader_Widget::SetDoNotScroll, 0x800000},
      {&CReader_Widget::IsComb, &CReader_Widget::SetComb, 0x1000000},
      {&CReader_Widget::IsRichText, &CReader_Widget::SetRichText, 0x2000000},
      {&CReader_Widget::IsCommitOnSelChange, &CReader_Widget::SetCommitOnSelChange, 0x4000000},
  };
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.bit);
    const int32_t before = text->GetFieldFlags();
    (text->*f.set)(true);
    EXPECT_TRUE((text->*f.get)());
    EXPECT_EQ(static_cast<uint32_t>(text->GetFieldFlags()), before | f.bit);
    (text->*f.set)(false);
    EXPECT_FALSE((text->*f.get)());
    EXPECT_EQ(text->GetFieldFlags(), before & ~static_cast<int32_t>(f.bit));
  }
}

// Refuses every change before it happens.
class RefusingNotify : public IPDF_FormNotify {
 public:
  KL_INT32 BeforeValueChange(CPDF_Field*, CKL_WideString&) override { return -1; }
  KL_INT32 AfterValueChange(CPDF_Field*) override { return 0; }
  KL_INT32 BeforeSelectionChange(CPDF_Field*, CKL_WideString&) override { return -1; }
  KL_INT32 AfterSelectionChange(CPDF_Field*) override { return 0; }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field*, const std::vector<KL_BYTE>&) override { return 0; }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm*) override { return 0; }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm*) override { return 0; }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm*) override { return 0; }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm*) override { return 0; }
};

TEST(WidgetTest, ARefusedOptionDeleteIsTriedAgainWithoutNotification) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  RefusingNotify refusing;
  CPDF_InteractiveForm* core = doc.form->GetCoreForm();
  IPDF_FormNotify* own = core->GetFormNotify();
  core->SetFormNotify(&refusing);
  for (const char* name : {"combo", "list"}) {
    SCOPED_TRACE(name);
    CReader_Widget* choice = doc.Widget(name);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->DeleteOption(0, true));
    EXPECT_EQ(choice->CountOptions(), 2);
    EXPECT_EQ(Utf8(choice->GetOptionLabel(0)), "b");
    // Outside the options nothing is deleted either way.
    EXPECT_FALSE(choice->DeleteOption(5, true));
  }
  core->SetFormNotify(own);
}

TEST(WidgetTest, AStateWithoutAppearanceDrawsAGreyOutline) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* broken = doc.Widget("broken");  // [40 70 60 90]
  ASSERT_TRUE(broken);
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(400, 400, KL_DIB_Rgb));
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(&bitmap, 0, false, nullptr, false);
  const CKL_Matrix page_to_device(1, 0, 0, -1, 0, 400);
  EXPECT_EQ(broken->DrawAppearance(&device, page_to_device, kAppearanceNormal, nullptr), 1);
  auto grey_at = [&](int x, int y) {
    const KL_BYTE* pixel = bitmap.GetScanline(y) + x * 3;
    return pixel[0] < 0xF0 && pixel[0] == pixel[1] && pixel[1] == pixel[2];
  };
  // Some pixel of each edge turned grey; the inside stays white.
  bool left = false, top = false;
  for (int d = -1; d <= 1; ++d) {
    left = left || grey_at(40 + d, 320);
    top = top || grey_at(50, 310 + d);
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(top);
  EXPECT_FALSE(grey_at(50, 320));
  // Checked, it names a state that has a stream.
  broken->SetCheck(true, false);
  EXPECT_TRUE(broken->IsAppearanceValid(kAppearanceNormal));
}

TEST(WidgetTest, AppearanceAgesAndValidity) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* text = doc.Widget("name");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetAppearanceAge(), 0);
  text->ResetAppearance(nullptr, false);
  EXPECT_EQ(text->GetAppearanceAge(), 1);
  EXPECT_EQ(text->GetValueAge(), 0);
  text->ResetAppearanceFromValue();
  EXPECT_EQ(text->GetAppearanceAge(), 2);
  EXPECT_EQ(text->GetValueAge(), 1);
  // A push button regenerates, but never from a value.
  CReader_Widget* button = doc.Widget("btn");
  button->ResetAppearanceFromValue();
  EXPECT_EQ(button->GetAppearanceAge(), 1);
  EXPECT_EQ(button->GetValueAge(), 0);

  const struct {
    const char* name;
    int32_t mode;
    bool valid;
  } cases[] = {
      {"name", 0, true}, {"name", 2, true},     // no "D": "N" stands in
      {"chk", 0, true},  {"broken", 0, false},  // "AS" /Maybe has no stream
      {"sig", 0, false},                        // no "AP"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc.Widget(c.name)->IsAppearanceValid(c.mode), c.valid);
  }
  // XFA kind 1: every widget reports an appearance.
  EXPECT_EQ(doc.Widget("sig")->HasAppearance(), 0);
  doc.owner.xfa_kind = 1;
  EXPECT_EQ(doc.Widget("sig")->HasAppearance(), 1);
}

TEST(WidgetTest, SharedAppearanceStreamsAreCountedOverTheWholeForm) {
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* r1 = doc.Widget("xfa_r1");
  CReader_Widget* chk = doc.Widget("chk");
  ASSERT_TRUE(r1 && chk);
  CPDF_Dictionary* r1_states = r1->GetAnnotDict()->GetDict("AP")->GetDict("N");
  CPDF_Dictionary* chk_states = chk->GetAnnotDict()->GetDict("AP")->GetDict("N");
  const uint32_t shared = r1_states->GetValue("r1")->GetObjNum();
  const uint32_t own = chk_states->GetValue("Yes")->GetObjNum();
  EXPECT_TRUE(r1->IsAppearanceShared(shared));
  EXPECT_EQ(r1->IsSharedStream(shared), 1);
  EXPECT_FALSE(chk->IsAppearanceShared(own));
  EXPECT_FALSE(chk->IsAppearanceShared(0));
}

// A state dictionary that refers back to "AP" or to itself, and an "AP"
// that is its own "N": once made the search recurse without end.
TEST(WidgetTest, SelfReferringAppearanceDictionariesEndInBoundedTime) {
  WidgetDoc doc("appearance_loops.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* back = doc.Widget("back");
  CReader_Widget* self = doc.Widget("self");
  ASSERT_TRUE(back && self);
  const uint32_t ap_of_back = back->GetAnnotDict()->GetDict("AP")->GetObjNum();
  const uint32_t ap_of_self = self->GetAnnotDict()->GetDict("AP")->GetObjNum();
  const uint32_t states = back->GetAnnotDict()->GetDict("AP")->GetDict("N")->GetObjNum();
  // The state dictionary names itself once and is named by "N" once.
  EXPECT_TRUE(back->IsAppearanceShared(states));
  // "Back" names the "AP" once: not shared.
  EXPECT_FALSE(back->IsAppearanceShared(ap_of_back));
  // "N" and "D" both name the "AP" itself.
  EXPECT_TRUE(self->IsAppearanceShared(ap_of_self));
  // Regenerating every widget of the document ends, and so does writing a
  // new stream, which asks whether the old one is shared.
  for (auto& widget : doc.widgets) {
    widget->ResetAppearance(nullptr, true);
    widget->IsAppearanceValid(0);
    widget->WriteAppearance(kAppearanceNormal, CKL_FloatRect(0, 20, 0, 20), CKL_Matrix(), "0 g",
                            CKL_ByteString(), true);
  }
  EXPECT_EQ(back->GetAppearanceAge(), 1);
}

// A page view placed at (100, 50) with one pixel per point and y down.
class PlacedView : public CReader_PageView {
 public:
  explicit PlacedView(CReader_Page* page) : CReader_PageView(page, nullptr, nullptr) {}
  void PageRectToDevice(const CKL_FloatRect& r, KL_RECT* out) override {
    out->left = static_cast<int32_t>(r.left + 100);
    out->right = static_cast<int32_t>(r.right + 100);
    out->top = static_cast<int32_t>(50 + 400 - r.top);
    out->bottom = static_cast<int32_t>(50 + 400 - r.bottom);
  }
};

TEST(WidgetTest, HighlightDarkensTheWidgetByTheHighlightColour) {
  plat::test::UiSession ui;
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  CReader_Widget* text = doc.Widget("name");  // [10 10 110 30]: device (110, 420)-(210, 440)
  ASSERT_TRUE(text);
  PlacedView view(doc.document->GetPage(0));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 500);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto paint = [&](COLORREF left_half, COLORREF right_half) {
    HBRUSH a = CreateSolidBrush(left_half);
    HBRUSH b = CreateSolidBrush(right_half);
    const RECT l{0, 0, 160, 500}, r{160, 0, 400, 500};
    FillRect(dc, &l, a);
    FillRect(dc, &r, b);
    DeleteObject(a);
    DeleteObject(b);
  };
  auto near = [](COLORREF got, COLORREF want) {
    for (int shift : {0, 8, 16}) {
      const int g = static_cast<int>((got >> shift) & 0xFF),
                w = static_cast<int>((want >> shift) & 0xFF);
      if (g - w > 1 || w - g > 1) return false;
    }
    return true;
  };
  // White under the widget's left half, black under its right half.
  paint(RGB(255, 255, 255), RGB(0, 0, 0));
  text->DrawHighlight(&view, dc);
  EXPECT_TRUE(near(GetPixel(dc, 120, 430), doc.service.highlight_color))
      << std::hex << GetPixel(dc, 120, 430);
  EXPECT_TRUE(near(GetPixel(dc, 200, 430), RGB(0, 0, 0)));
  // Outside the widget nothing changes.
  EXPECT_TRUE(near(GetPixel(dc, 105, 430), RGB(255, 255, 255)));
  // Coloured text keeps its colour under a highlight that lacks it: a yellow
  // highlight does not turn blue ink black.
  doc.service.highlight_color = RGB(255, 224, 15);
  paint(RGB(0, 0, 255), RGB(255, 255, 255));
  text->DrawHighlight(&view, dc);
  EXPECT_TRUE(near(GetPixel(dc, 120, 430), RGB(0, 0, 255))) << std::hex << GetPixel(dc, 120, 430);
  EXPECT_TRUE(near(GetPixel(dc, 200, 430), RGB(255, 224, 15)));
  doc.service.highlight_color = 0x00FFCC99;
  // A required field takes the required colour.
  text->SetRequired(true);
  paint(RGB(255, 255, 255), RGB(0, 0, 0));
  text->DrawHighlight(&view, dc);
  EXPECT_TRUE(near(GetPixel(dc, 120, 430), doc.service.required_color));
  // No highlight without one of the three permissions, nor when it is off.
  for (uint32_t permissions : {0x0u, 0x4u | 0x10u}) {
    doc.owner.permissions = permissions;
    paint(RGB(255, 255, 255), RGB(0, 0, 0));
    text->DrawHighlight(&view, dc);
    EXPECT_TRUE(near(GetPixel(dc, 120, 430), RGB(255, 255, 255))) << permissions;
  }
  for (uint32_t permissions : {256u, 32u, 8u}) {
    doc.owner.permissions = permissions;
    paint(RGB(255, 255, 255), RGB(0, 0, 0));
    text->DrawHighlight(&view, dc);
    EXPECT_FALSE(near(GetPixel(dc, 120, 430), RGB(255, 255, 255))) << permissions;
  }
  doc.service.highlight = 0;
  paint(RGB(255, 255, 255), RGB(0, 0, 0));
  text->DrawHighlight(&view, dc);
  EXPECT_TRUE(near(GetPixel(dc, 120, 430), RGB(255, 255, 255)));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(WidgetTest, HighlightTintsThePaperAndKeepsTheInk) {
  // Pixels 0x00RRGGBB, colours 0x00BBGGRR (a yellow highlight).
  const uint32_t yellow = RGB(255, 224, 15);
  const struct {
    uint32_t pixel, want;
  } cases[] = {
      {0xFFFFFF, 0xFFE00F},  // paper takes the highlight
      {0x000000, 0x000000},  // black ink stays black
      {0x0000FF, 0x0000FF},  // blue ink stays blue
      {0xFF0000, 0xFF0000},  // red ink stays red
      {0x808080, 0x807008},  // grey darkens as by the colour
      {0x8080FF, 0x807087},  // the anti-aliased edge of blue ink mixes both
  };
  for (const auto& c : cases) {
    const uint32_t got = CReader_Widget::HighlightPixel(c.pixel, yellow);
    for (int shift : {0, 8, 16}) {
      const int g = static_cast<int>((got >> shift) & 0xFF),
                w = static_cast<int>((c.want >> shift) & 0xFF);
      EXPECT_LE(std::abs(g - w), 1) << std::hex << c.pixel << " -> " << got;
    }
  }
}

TEST(WidgetTest, TooltipsShowTheAlternateNameOrTheCaptionBelowThePoint) {
  plat::test::UiSession ui;
  WidgetDoc doc("widgets.pdf");
  ASSERT_TRUE(doc.ok());
  HWND owner = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 400, 400});
  auto tip_of = [](HWND owner_window) -> HWND {
    return FindWindowExW(owner_window, nullptr, u"KelstReaderAnnotTooltipClass", nullptr);
  };
  const struct {
    const char* widget;
    const char16_t* shown;  // null: no tooltip
  } cases[] = {
      {"name", u"Your name"},  // "TU"
      {"btn", u"Press"},       // the caption
      {"chk", nullptr},        // a check box shows no caption
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget);
    CReader_Widget* widget = doc.Widget(c.widget);
    ASSERT_TRUE(widget);
    widget->ShowTooltip(owner, POINT{60, 70}, CKL_WideString());
    HWND tip = tip_of(owner);
    if (!c.shown) {
      EXPECT_EQ(tip, nullptr);
      continue;
    }
    ASSERT_TRUE(tip);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 90);
    ASSERT_TRUE(widget->GetTooltip());
    EXPECT_EQ(widget->GetTooltip()->GetContents(), CKL_WideString(c.shown));
    widget->HideTooltip();
    EXPECT_FALSE(IsWindow(tip));
  }
  // A given text wins.
  CReader_Widget* check = doc.Widget("chk");
  check->ShowTooltip(owner, POINT{5, 5}, u"Given");
  EXPECT_TRUE(tip_of(owner));
  check->HideTooltip();
  EXPECT_FALSE(tip_of(owner));
  DestroyWindow(owner);
}

}  // namespace

}  // namespace creader_widget_test

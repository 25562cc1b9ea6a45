#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/objects/tests/app_test_fakes.h"
#include "forms/creader_fieldundoitems.h"
#include "forms/creader_fillerresourcedata.h"
#include "forms/reader_formattext.h"
#include "forms/tests/form_module_fixture.h"
#include "forms/tests/textfiller_fixture.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_field.h"

namespace fieldundo_test {
namespace {

using forms_test::Utf8;
using forms_test::Wide;

// Items end through Release.
struct ItemRelease {
  void operator()(CReader_UndoItem* item) const { item->Release(); }
};
using ItemPtr = std::unique_ptr<CReader_UndoItem, ItemRelease>;

TEST(FormatText, ReplacesOnlyTheFirstPercentSAndWritesOtherSequencesAsTheyStand) {
  struct Case {
    const char16_t* pattern;
    const char* expected;
  } cases[] = {
      {u"Change '%s' Value", "Change 'Name' Value"},
      {u"%s", "Name"},
      {u"no conversion", "no conversion"},
      {u"%s and %s", "Name and %s"},
      {u"%d %n %x %%s %s", "%d %n %x %%s Name"},
      {u"%%%s", "%%Name"},
      {u"100%", "100%"},
      {u"%", "%"},
      {u"", ""},
      {u"%S %ls %1$s", "%S %ls %1$s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(Reader_FormatText(CKL_WideString(c.pattern), u"Name")), c.expected)
        << Utf8(CKL_WideString(c.pattern));
  }
  // The value is inserted as it is, "%" and all.
  EXPECT_EQ(Utf8(Reader_FormatText(u"<%s>", u"50%s")), "<50%s>");
}

TEST(FieldUndoItems, LongNamesKeepTheirFirstCharacterAndLastNine) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Name", "Name"},
      {"TenLetters", "TenLetters"},
      {"ElevenChars", "E...evenChars"},
      {"PersonalData.Address", "P...a.Address"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(Reader_ShortFieldName(Wide(c.name))), c.shown) << c.name;
  // Counted in 16-bit units: a name of ten non-ASCII letters stays whole.
  EXPECT_EQ(Reader_ShortFieldName(u"ÄÖÜäöüßÉÈÊ").GetLength(), 10);
}

TEST(FieldUndoItems, InputStepsWithoutCaptionReadInput) {
  ItemPtr unnamed(new CReader_InputUndoItem(nullptr, CKL_WideString()));
  EXPECT_EQ(Utf8(unnamed->GetCaption()), "Input");
  ItemPtr named(new CReader_InputUndoItem(nullptr, u"Eingabe"));
  EXPECT_EQ(Utf8(named->GetCaption()), "Eingabe");
  // Without an edit the steps do nothing.
  unnamed->Undo();
  unnamed->Redo();
}

TEST(FieldUndoItems, FillerTextsComeFromTheBuiltInPack) {
  app_test::AppFixture f;
  EXPECT_EQ(Utf8(Reader_LoadFillerString(&f.app, kFillerTextChangeValue)), "Change '%s' Value");
  EXPECT_EQ(Utf8(Reader_LoadFillerString(&f.app, kFillerTextInput)), "Input");
  EXPECT_TRUE(Reader_LoadFillerString(nullptr, kFillerTextInput).IsEmpty());
}

class FieldItemTest : public ::testing::Test {
 protected:
  CReader_Page* page() { return fx.page; }
  CPDF_Dictionary* Dict(const char* name) {
    CReader_Widget* widget = fx.Widget(name);
    return widget ? widget->GetAnnotDict() : nullptr;
  }
  textfiller_test::FillerFixture fx;
};

TEST_F(FieldItemTest, CaptionNamesTheFieldShortened) {
  ItemPtr name(new CReader_ValueUndoItem(&fx.app, page(), Dict("Name"), u"a", u"b"));
  EXPECT_EQ(Utf8(name->GetCaption()), "Change 'Name' Value");
  ItemPtr address(
      new CReader_ValueUndoItem(&fx.app, page(), Dict("PersonalData.Address"), u"a", u"b"));
  EXPECT_EQ(Utf8(address->GetCaption()), "Change 'P...a.Address' Value");
}

TEST_F(FieldItemTest, ATranslatedCaptionCannotMakeTheFormatterReadMissingArguments) {
  app_test::LanguageDir languages;
  languages.Activate(49014, "<Item id=\"25502\" text=\"%n%d '%s' %s %x\"/>");
  ItemPtr name(new CReader_ValueUndoItem(&fx.app, page(), Dict("Name"), u"a", u"b"));
  EXPECT_EQ(Utf8(name->GetCaption()), "%n%d 'Name' %s %x");
  languages.Activate(0);
}

TEST_F(FieldItemTest, ValueItemRestoresAndReappliesTheValue) {
  CReader_Widget* widget = fx.Widget("Name");
  widget->SetValue(u"new", false);
  ItemPtr item(new CReader_ValueUndoItem(&fx.app, page(), Dict("Name"), u"old", u"new"));
  fx.document->ClearModified();
  item->Undo();
  EXPECT_EQ(fx.Value("Name"), "old");
  EXPECT_TRUE(fx.document->IsModified());
  item->Redo();
  EXPECT_EQ(fx.Value("Name"), "new");
}

TEST_F(FieldItemTest, UndoDropsTheWidgetsSoTheNextOneShowsTheRestoredValue) {
  ASSERT_TRUE(fx.Focus("Name"));
  fx.document->KillFocusAnnot(0);
  ASSERT_NE(fx.Edit("Name"), nullptr);  // a text field keeps its edit
  ItemPtr item(new CReader_ValueUndoItem(&fx.app, page(), Dict("Name"), u"before", u"old"));
  item->Undo();
  EXPECT_EQ(fx.Edit("Name"), nullptr);
  EXPECT_EQ(fx.Value("Name"), "before");
  // A redo keeps the widgets.
  fx.Filler("Name")->GetWidget(fx.page_view, true);
  item->Redo();
  EXPECT_NE(fx.Edit("Name"), nullptr);
}

TEST_F(FieldItemTest, AnItemWhoseControlIsGoneDoesNothingAndHasNoCaption) {
  CPDF_Dictionary* stray = CPDF_Dictionary::Create();
  ItemPtr item(new CReader_ValueUndoItem(&fx.app, page(), stray, u"a", u"b"));
  EXPECT_TRUE(item->GetCaption().IsEmpty());
  fx.document->ClearModified();
  item->Undo();
  item->Redo();
  EXPECT_FALSE(fx.document->IsModified());
  ItemPtr nothing(new CReader_ValueUndoItem(&fx.app, page(), nullptr, u"a", u"b"));
  EXPECT_TRUE(nothing->GetCaption().IsEmpty());
  nothing->Undo();
  item.reset();
  stray->Release();
}

// Choice, list and check items on the widget fixture's choice and button
// fields.
class ChoiceItemTest : public ::testing::Test {
 protected:
  ChoiceItemTest() : fx(form_fixture::FormData("widgets.pdf")) {}
  CPDF_Dictionary* Dict(const char* name, int index = 0) {
    CReader_Widget* widget = fx.Widget(name, index);
    return widget ? widget->GetAnnotDict() : nullptr;
  }
  std::vector<int> Selection(const char* name) {
    std::vector<int> selected;
    CReader_Widget* widget = fx.Widget(name);
    for (int32_t i = 0; widget && i < widget->CountSelectedItems(); ++i)
      selected.push_back(widget->GetSelectedIndex(i));
    return selected;
  }
  form_fixture::FormModuleFixture fx;
};

TEST_F(ChoiceItemTest, ListItemRestoresTheSelectionAndTopIndex) {
  CReader_Widget* list = fx.Widget("list");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsMultiSelect());
  ItemPtr item(new CReader_ListUndoItem(&fx.app, fx.page, Dict("list"), {0, 2}, {1}, 0, 1));
  item->Undo();
  EXPECT_EQ(Selection("list"), (std::vector<int>{0, 2}));
  EXPECT_EQ(list->GetTopVisibleIndex(), 0);
  item->Redo();
  EXPECT_EQ(Selection("list"), (std::vector<int>{1}));
  EXPECT_EQ(list->GetTopVisibleIndex(), 1);
  ItemPtr cleared(new CReader_ListUndoItem(&fx.app, fx.page, Dict("list"), {}, {1}, 0, 0));
  cleared->Undo();
  EXPECT_TRUE(Selection("list").empty());
}

TEST_F(ChoiceItemTest, RadioItemBringsBackThePreviousRadioOrNone) {
  CReader_Widget* first = fx.Widget("radio", 0);
  CReader_Widget* second = fx.Widget("radio", 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetCheck(true, false);
  second->SetCheck(true, false);
  ItemPtr item(
      new CReader_CheckUndoItem(&fx.app, fx.page, Dict("radio", 1), 0, Dict("radio", 0), 1));
  item->Undo();
  EXPECT_TRUE(first->IsChecked());
  EXPECT_FALSE(second->IsChecked());
  item->Redo();
  EXPECT_TRUE(second->IsChecked());
  EXPECT_FALSE(first->IsChecked());

  // The first check of a group that had none: undo leaves every radio off.
  ItemPtr first_check(new CReader_CheckUndoItem(&fx.app, fx.page, Dict("radio", 1), 0, nullptr, 1));
  first_check->Undo();
  EXPECT_FALSE(first->IsChecked());
  EXPECT_FALSE(second->IsChecked());
}

}  // namespace
}  // namespace fieldundo_test

// Text, numeric and password fields on laid-out forms, driven through the
// widget handler: typing with its events, commit on leaving, the display
// and edit pictures, limits and combs, read-only fields and hit codes.
#include "xfa/model/pagewidgets/cxfa_texteditwidget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/system/clock.h"
#include "xfa/model/pagewidgets/cxfa_barcodewidget.h"
#include "xfa/model/pagewidgets/cxfa_datetimeeditwidget.h"
#include "xfa/model/pagewidgets/cxfa_imageeditwidget.h"
#include "xfa/model/pagewidgets/cxfa_signaturewidget.h"
#include "xfa/model/tests/xfa_fieldwidget_test_util.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/widgets/xfa/cxfa_ywldatetimepicker.h"
#include "xfa/widgets/xfa/cxfa_ywledit.h"

namespace cxfa_editwidgets_test {

using xfa_fieldwidget_test::Box;
using xfa_fieldwidget_test::FieldWidgetTest;
using xfa_fieldwidget_test::Font;
using xfa_fieldwidget_test::Letter;
using xfa_fieldwidget_test::Logs;

std::string Field(const std::string& name, float y, const std::string& ui,
                  const std::string& inside = "", const std::string& attrs = "") {
  return "<field " + Box(name, 0, y, 200, 20) + attrs + "><ui>" + ui + "</ui>" + Font() + inside +
         "</field>";
}

class EditWidgetTest : public FieldWidgetTest {
 protected:
  CXFA_TextEditWidget* Edit(const std::u16string& name) {
    return static_cast<CXFA_TextEditWidget*>(Widget(name));
  }
  void Type(CXFA_Widget* widget, const std::u16string& text) {
    for (char16_t c : text) handler->OnChar(widget, c, 0);
  }
  std::string EditText(CXFA_TextEditWidget* widget) {
    CKL_WideString text;
    widget->GetEdit()->GetText(text);
    return xfa_test_runtime::Narrow(text);
  }
};

TEST_F(EditWidgetTest, TypingRaisesChangeAndLeavingCommits) {
  Run(Letter(Field("t", 0, "<textEdit/>", Logs("change") + Logs("enter") + Logs("exit")) +
             Field("other", 40, "<textEdit/>")));
  CXFA_TextEditWidget* t = Edit(u"t");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->GetEdit(), nullptr);
  EXPECT_EQ(handler->OnSetFocus(t, nullptr), 1);
  Type(t, u"ab");
  EXPECT_EQ(Value(u"t"), "");  // nothing committed while typing
  EXPECT_EQ(handler->OnSetFocus(Edit(u"other"), t), 1);
  EXPECT_EQ(Value(u"t"), "ab");
  const std::vector<std::string> expected = {"4 t", "1 t", "1 t", "5 t"};
  EXPECT_EQ(Log(), expected);
  // The edit menu: undo works while focused, the history goes on leaving.
  handler->OnSetFocus(t, Edit(u"other"));
  Type(t, u"c");
  EXPECT_EQ(t->CanUndo(), 1);
  EXPECT_EQ(t->Undo(), 1);
  EXPECT_EQ(EditText(t), "ab");
  EXPECT_EQ(t->SelectAll(), 1);
  CKL_WideString copied;
  EXPECT_EQ(t->Copy(copied), 1);
  EXPECT_EQ(xfa_test_runtime::Narrow(copied), "ab");
  handler->OnSetFocus(Edit(u"other"), t);
  EXPECT_EQ(t->CanUndo(), 0);
}

TEST_F(EditWidgetTest, DisplayPictureUnfocusedEditPictureFocused) {
  Run(Letter(Field("n", 0, "<textEdit/><picture>num{zzz9.9}</picture>",
                   "<value><decimal>1234.5</decimal></value><format><picture>num{$z,zz9.99}"
                   "</picture></format>",
                   " locale=\"en_US\"")));
  CXFA_TextEditWidget* n = Edit(u"n");
  ASSERT_NE(n, nullptr);
  CKL_WideString display, edit;
  CXFA_WidgetData* data = n->GetWidgetData();
  data->GetFormattedValue(display, kXFAValueDisplay);
  data->GetFormattedValue(edit, kXFAValueEdit);
  EXPECT_EQ(EditText(n), xfa_test_runtime::Narrow(display));
  handler->OnSetFocus(n, nullptr);
  EXPECT_EQ(EditText(n), xfa_test_runtime::Narrow(edit));
  handler->OnSetFocus(nullptr, n);
  EXPECT_EQ(EditText(n), xfa_test_runtime::Narrow(display));
  EXPECT_EQ(Value(u"n"), "1234.5");
}

TEST_F(EditWidgetTest, LimitsAndCombs) {
  Run(Letter(
      Field("comb0", 0, "<textEdit><comb/></textEdit>") +
      Field("comb4", 30, "<textEdit><comb numberOfCells=\"4\"/></textEdit>") +
      Field("max3", 60, "<textEdit/>", "<value><text maxChars=\"3\"/></value>" + Logs("full"))));
  const struct {
    const char16_t* name;
    int32_t limit;
    bool comb;
    const char* typed;
  } kCases[] = {
      {u"comb0", 1, true, "x"},
      {u"comb4", 4, true, "xxxx"},
      {u"max3", 3, false, "xxx"},
  };
  for (const auto& c : kCases) {
    CXFA_TextEditWidget* w = Edit(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetEdit()->GetLimit(), c.limit) << xfa_test_runtime::Narrow(c.name);
    EXPECT_EQ((w->GetEdit()->GetStylesEx() & YWL_EDIT_COMB) != 0, c.comb);
    handler->OnSetFocus(w, nullptr);
    Type(w, u"xxxxxx");
    EXPECT_EQ(EditText(w), c.typed) << xfa_test_runtime::Narrow(c.name);
    handler->OnSetFocus(nullptr, w);
  }
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "6 max3"), 3);
}

TEST_F(EditWidgetTest, ReadOnlyFieldSelectsButTakesNoInput) {
  Run(Letter(Field("ro", 0, "<textEdit/>", "<value><text>fixed</text></value>" + Logs("mouseDown"),
                   " access=\"readOnly\"")));
  CXFA_TextEditWidget* ro = Edit(u"ro");
  ASSERT_NE(ro, nullptr);
  EXPECT_TRUE(ro->GetEdit()->GetStylesEx() & YWL_EDIT_READONLY);
  EXPECT_EQ(ro->OnLButtonDown(0, 10, 10), 1);
  EXPECT_EQ(ro->OnRButtonDown(0, 10, 10), 0);
  handler->OnSetFocus(ro, nullptr);
  Type(ro, u"zz");
  EXPECT_EQ(EditText(ro), "fixed");
  EXPECT_EQ(ro->CanCut(), 0);
  EXPECT_EQ(ro->CanPaste(), 0);
}

TEST_F(EditWidgetTest, NumericFieldsValidateAndPasswordsMask) {
  Run(Letter(
      Field("num", 0, "<numericEdit/>", "<value><decimal/></value>") +
      Field("pic", 30, "<numericEdit/><picture>num{z9}</picture>", "<value><decimal/></value>") +
      Field("pw", 60, "<passwordEdit passwordChar=\"#\"/>")));
  CXFA_TextEditWidget* num = Edit(u"num");
  ASSERT_NE(num, nullptr);
  handler->OnSetFocus(num, nullptr);
  Type(num, u"1a2");
  EXPECT_EQ(EditText(num), "12");
  CXFA_TextEditWidget* pic = Edit(u"pic");
  handler->OnSetFocus(pic, num);
  Type(pic, u"1a");
  EXPECT_EQ(EditText(pic), "1a");  // the picture decides on commit
  CXFA_TextEditWidget* pw = Edit(u"pw");
  ASSERT_NE(pw, nullptr);
  EXPECT_TRUE(pw->GetEdit()->GetStylesEx() & YWL_EDIT_PASSWORD);
}

TEST_F(EditWidgetTest, HitCodesOverTextAndCaption) {
  Run(Letter(Field("cap", 0, "<textEdit/>",
                   "<caption reserve=\"50pt\"><value><text>Name</text></value></caption>")));
  CXFA_TextEditWidget* w = Edit(u"cap");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(handler->OnHitTest(w, 100, 10), kXFAHitText);
  EXPECT_EQ(handler->OnHitTest(w, 10, 10), kXFAHitCaption);
}

}  // namespace cxfa_editwidgets_test

namespace cxfa_editwidgets_test {

class DateWidgetTest : public EditWidgetTest {
 protected:
  CXFA_DateTimeEditWidget* Date(const std::u16string& name) {
    return static_cast<CXFA_DateTimeEditWidget*>(Widget(name));
  }
};

TEST_F(DateWidgetTest, ModesByValueKindAndTodayFromTheClock) {
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  Run(Letter(Field("d", 0, "<dateTimeEdit/>", "<value><date>2024-03-05</date></value>") +
             Field("t", 30, "<dateTimeEdit/>", "<value><time>10:00:00</time></value>") +
             Field("none", 60, "<dateTimeEdit/>") +
             Field("dt", 90, "<dateTimeEdit/>", "<value><dateTime/></value>")));
  plat::SetClock(nullptr);
  const struct {
    const char16_t* name;
    KL_INT32 mode;
  } kCases[] = {{u"d", 0}, {u"t", 1}, {u"none", 0}, {u"dt", 2}};
  for (const auto& c : kCases) {
    CXFA_DateTimeEditWidget* w = Date(c.name);
    ASSERT_NE(w, nullptr) << xfa_test_runtime::Narrow(c.name);
    ASSERT_NE(w->GetPicker(), nullptr);
    EXPECT_EQ(w->GetPicker()->GetDropDownMode(), c.mode) << xfa_test_runtime::Narrow(c.name);
  }
  CXFA_YWLDateTimePicker* d = Date(u"d")->GetPicker();
  KL_INT32 y = 0, m = 0, day = 0;
  d->GetCurSel(y, m, day);
  EXPECT_EQ(y * 10000 + m * 100 + day, 20240305);
  auto* today = static_cast<IYWL_DateTimePickerDP*>(d->GetDataProvider());
  ASSERT_NE(today, nullptr);
  today->GetToday(d, y, m, day);
  EXPECT_EQ(y * 10000 + m * 100 + day, 20250115);  // the virtual clock's day
}

TEST_F(DateWidgetTest, PickedDayIsWrittenWithTheEditPictureAndCommitted) {
  Run(Letter(Field("d", 0, "<dateTimeEdit/><picture>date{YYYY-MM-DD}</picture>",
                   "<value><date>2024-03-05</date></value>" + Logs("change"))));
  CXFA_DateTimeEditWidget* w = Date(u"d");
  ASSERT_NE(w, nullptr);
  handler->OnSetFocus(w, nullptr);
  w->OnDateTimeChanged(w->GetPicker(), 2024, 3, 9);
  EXPECT_EQ(host.focus_drops, 1);
  EXPECT_EQ(EditText(w), "2024-03-09");
  handler->OnSetFocus(nullptr, w);
  EXPECT_EQ(Value(u"d"), "2024-03-09");
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "1 d"), 1);
}

}  // namespace cxfa_editwidgets_test

namespace cxfa_editwidgets_test {

TEST_F(EditWidgetTest, SignatureAndBarcodeTakeNoInput) {
  Run(Letter(Field("sig", 0, "<signature/>",
                   "<caption reserve=\"50pt\"><value><text>Sign</text></value></caption>") +
             Field("bar", 30, "<barcode type=\"code128\"/>", "<value><text>123</text></value>")));
  auto* sig = dynamic_cast<CXFA_SignatureWidget*>(Widget(u"sig"));
  auto* bar = dynamic_cast<CXFA_BarcodeWidget*>(Widget(u"bar"));
  ASSERT_TRUE(sig && bar);
  EXPECT_EQ(sig->GetHostedWidget(), nullptr);
  EXPECT_EQ(handler->OnHitTest(sig, 10, 10), kXFAHitCaption);
  EXPECT_EQ(handler->OnHitTest(sig, 100, 10), kXFAHitWidget);
  EXPECT_EQ(handler->OnHitTest(sig, 300, 10), 0u);
  EXPECT_EQ(sig->OnLButtonDown(0, 100, 10), 0);
  EXPECT_EQ(sig->SignatureOperation1(), 0);
  EXPECT_EQ(sig->SignatureOperation2(), 0);
  EXPECT_EQ(handler->OnHitTest(bar, 100, 40), 0u);
  EXPECT_EQ(bar->OnChar(u'1', 0), 0);
  EXPECT_EQ(handler->OnSetFocus(bar, nullptr), 1);
  EXPECT_EQ(Value(u"bar"), "123");
}

}  // namespace cxfa_editwidgets_test

namespace cxfa_editwidgets_test {

// Small files named as images: a PNG, a file named .JPG that holds JPEG
// bytes, and a text file.
TEST_F(EditWidgetTest, ImagePickedFromAFileBecomesTheValue) {
  Run(Letter(Field("img", 0, "<imageEdit/>", "<value><image/></value>" + Logs("mouseDown"))));
  auto* img = dynamic_cast<CXFA_ImageEditWidget*>(Widget(u"img"));
  ASSERT_NE(img, nullptr);
  const std::string dir = ::testing::TempDir();
  const std::string jpg = dir + "/photo.JPG";
  // The bytes of a file need not decode to be stored.
  const std::string bytes = std::string("\xFF\xD8\xFF\xE0", 4) + "not really a picture";
  {
    std::ofstream(jpg, std::ios::binary) << bytes;
    std::ofstream(dir + "/notes.txt") << "plain";
  }
  const struct {
    std::string file;
    std::string content_type;
    std::string content;
  } kCases[] = {
      {dir + "/notes.txt", "", ""},
      {dir + "/missing.png", "", ""},
      {jpg, "image/jpg", "/9j/4G5vdCByZWFsbHkgYSBwaWN0dXJl"},
  };
  for (const auto& c : kCases) {
    app_host.chosen_file = c.file;
    EXPECT_EQ(img->OnLButtonDown(0, 100, 10), 1) << c.file;
    CXFA_ImageData image = img->GetWidgetData()->GetImageData();
    CKL_WideString type, content;
    image.GetContentType(type);
    image.GetContent(content);
    EXPECT_EQ(xfa_test_runtime::Narrow(type), c.content_type) << c.file;
    EXPECT_EQ(xfa_test_runtime::Narrow(content), c.content) << c.file;
  }
  EXPECT_EQ(app_host.file_filter, "text6");
  // Cancel changes nothing.
  app_host.chosen_file.clear();
  EXPECT_EQ(img->OnLButtonDown(0, 100, 10), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "9 img"), 4);
}

}  // namespace cxfa_editwidgets_test

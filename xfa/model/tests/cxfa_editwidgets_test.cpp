// Text, numeric and password fields on laid-out forms, driven through the
// widget handler: typing with its events, commit on leaving, the display
// and edit pictures, limits and combs, read-only fields and hit codes.
#include "xfa/model/pagewidgets/cxfa_texteditwidget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/ckl_refptr.h"
#include "platform/system/clock.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/pagewidgets/cxfa_barcodewidget.h"
#include "xfa/model/pagewidgets/cxfa_datetimeeditwidget.h"
#include "xfa/model/pagewidgets/cxfa_imageeditwidget.h"
#include "xfa/model/pagewidgets/cxfa_signaturewidget.h"
#include "xfa/model/tests/xfa_fieldwidget_test_util.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widget.h"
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

// Counts the key messages that reach it as an event target of the widget
// library.
class KeyCounter : public CYWL_Widget {
 public:
  using CYWL_Widget::CYWL_Widget;
  KL_INT32 ProcessMessage(CYWL_Note* message) override {
    if (message->GetClassID() == YWL_CLASSID_MSGKEY) ++keys;
    return 1;
  }
  int keys = 0;
};

TEST_F(EditWidgetTest, TabIsPassedOnOnceWhateverTheNumberOfFields) {
  // Each field's edit is an event target and passes a Tab it receives on to
  // every target; the copy must not be passed on again by the other edits
  // (which made every order of them: a dozen fields never ended).
  std::string fields;
  for (int i = 0; i < 7; ++i) fields += Field("f" + std::to_string(i), i * 30.0f, "<textEdit/>");
  Run(Letter(fields));
  CXFA_TextEditWidget* first = Edit(u"f0");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(handler->OnSetFocus(first, nullptr), 1);
  CYWL_WidgetProperties props;
  auto counter = CKL_RefPtr<KeyCounter>::Adopt(new KeyCounter(props, nullptr));
  ASSERT_EQ(counter->RegisterEventTarget(), 0);
  handler->OnKeyDown(first, YWL_VK_TAB, 0);
  EXPECT_EQ(counter->keys, 1);
  handler->OnKeyDown(first, YWL_VK_TAB, 0);
  EXPECT_EQ(counter->keys, 2);
  counter->UnregisterEventTarget();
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

TEST_F(EditWidgetTest, TheValuesDigitCountsBoundWhatIsTyped) {
  // Counts far beyond any text (a hostile form) accept what unlimited
  // counts accept; before, each keystroke built a picture of that many
  // places (gigabytes, then std::bad_alloc).
  const struct {
    const char* digits;
    const char* shown;
  } cases[] = {
      {"leadDigits=\"2\" fracDigits=\"1\"", "12.4"},
      {"leadDigits=\"-1\" fracDigits=\"-1\"", "123.45"},
      {"leadDigits=\"2000000000\" fracDigits=\"2000000000\"", "123.45"},
      {"leadDigits=\"2000000000\" fracDigits=\"1\"", "123.4"},
  };
  std::string fields;
  for (size_t i = 0; i < std::size(cases); ++i)
    fields += Field("n" + std::to_string(i), i * 30.0f, "<numericEdit/>",
                    std::string("<value><decimal ") + cases[i].digits + "/></value>");
  Run(Letter(fields));
  CXFA_Widget* previous = nullptr;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].digits);
    CXFA_TextEditWidget* n = Edit(u"n" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    ASSERT_NE(n, nullptr);
    handler->OnSetFocus(n, previous);
    Type(n, u"123.45");
    EXPECT_EQ(EditText(n), cases[i].shown);
    previous = n;
  }
}

TEST_F(EditWidgetTest, HitCodesOverTextAndCaption) {
  const std::string caption =
      "<caption reserve=\"50pt\"><value><text>Name</text></value></caption>";
  Run(Letter(Field("text", 0, "<textEdit/>", caption) +
             Field("number", 30, "<numericEdit/>", caption) +
             Field("secret", 60, "<passwordEdit/>", caption) +
             Field("date", 90, "<dateTimeEdit/>", caption) +
             Field("combo", 120, "<choiceList textEntry=\"1\"/>",
                   caption + "<items><text>A</text></items>")));
  for (const char16_t* name : {u"text", u"number", u"secret", u"date", u"combo"}) {
    CXFA_Widget* w = Widget(name);
    ASSERT_NE(w, nullptr) << xfa_test_runtime::Narrow(name);
    CKL_RectF rect;
    w->GetRect(rect);
    EXPECT_EQ(handler->OnHitTest(w, 100, rect.top + 10), kXFAHitText)
        << xfa_test_runtime::Narrow(name);
    EXPECT_EQ(handler->OnHitTest(w, 10, rect.top + 10), kXFAHitCaption)
        << xfa_test_runtime::Narrow(name);
  }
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

namespace cxfa_editwidgets_test {

// A flowed form whose two multi-line text fields run over a page break:
// one with its caption above, one with its caption below.
std::string SplitForm() {
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\n";
  auto field = [&](const std::string& name, const std::string& placement) {
    return "<field name=\"" + name +
           "\" w=\"200pt\" minH=\"20pt\"><ui><textEdit multiLine=\"1\"/>"
           "</ui>" +
           Font() + "<caption placement=\"" + placement +
           "\" reserve=\"14pt\"><value><text>Notes</text></value></caption><value><text>" + lines +
           "</text></value></field>";
  };
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"tb\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" x=\"0pt\" "
         "y=\"0pt\" w=\"612pt\" h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" "
         "long=\"11in\"/></pageArea></pageSet><field name=\"pad\" w=\"200pt\" h=\"600pt\"><ui>"
         "<textEdit/></ui></field>" +
         field("top", "top") +
         "<field name=\"pad2\" w=\"200pt\" h=\"320pt\"><ui><textEdit/></ui></field>" +
         field("bottom", "bottom") + "</subform></template></xdp:xdp>";
}

TEST_F(EditWidgetTest, SplitTextFieldShowsItsCaptionOnOnePiece) {
  Run(SplitForm());
  CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
  const struct {
    const char16_t* name;
    bool caption_on_first;
  } kCases[] = {{u"top", true}, {u"bottom", false}};
  for (const auto& c : kCases) {
    const std::string name = xfa_test_runtime::Narrow(c.name);
    CXFA_LayoutItem* first = processor->GetLayoutItem(Node(c.name));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr) << "not split: " << name;
    auto* one = static_cast<CXFA_TextEditWidget*>(CXFA_WidgetFactory::GetWidget(first));
    auto* two = static_cast<CXFA_TextEditWidget*>(CXFA_WidgetFactory::GetWidget(first->next));
    ASSERT_TRUE(one && two && one->GetEdit() && two->GetEdit()) << name;
    CXFA_TextEditWidget* with = c.caption_on_first ? one : two;
    CXFA_TextEditWidget* without = c.caption_on_first ? two : one;
    EXPECT_NEAR(with->GetCaptionRect().height, 14, 0.01) << name;
    EXPECT_EQ(without->GetCaptionRect().height, 0) << name;
    CKL_RectF rect;
    without->GetRect(rect);
    EXPECT_NEAR(without->GetUIRect().height, rect.height, 0.01) << name;
    // The second piece starts below the text the first one shows.
    EXPECT_EQ(one->GetEdit()->GetVOffset(), 0) << name;
    EXPECT_NEAR(two->GetEdit()->GetVOffset(), one->GetUIRect().height, 0.01) << name;
    EXPECT_EQ(handler->OnHitTest(without, rect.left + 5, rect.top + 2), kXFAHitText) << name;
  }
  // A commit on one piece shows on the other.
  CXFA_LayoutItem* first = processor->GetLayoutItem(Node(u"top"));
  auto* one = static_cast<CXFA_TextEditWidget*>(CXFA_WidgetFactory::GetWidget(first));
  auto* two = static_cast<CXFA_TextEditWidget*>(CXFA_WidgetFactory::GetWidget(first->next));
  handler->OnSetFocus(one, nullptr);
  one->SelectAll();
  Type(one, u"short");
  EXPECT_EQ(one->CommitWidgetValue(), 1);
  EXPECT_EQ(Value(u"top"), "short");
  EXPECT_EQ(EditText(two), "short");
  // Leaving the auto-sized field lays the form out again.
  handler->OnSetFocus(nullptr, one);
  EXPECT_EQ(Value(u"top"), "short");
  CXFA_Widget* relaid = CXFA_WidgetFactory::GetWidget(processor->GetLayoutItem(Node(u"top")));
  ASSERT_NE(relaid, nullptr);
  EXPECT_EQ(EditText(static_cast<CXFA_TextEditWidget*>(relaid)), "short");
}

// The comb lines take the ui border's first edge.
TEST_F(EditWidgetTest, CombCellsUseTheUIBorderEdge) {
  Run(Letter(Field("edged", 0,
                   "<textEdit><border><edge thickness=\"2pt\"><color value=\"255,0,0\"/></edge>"
                   "</border><comb numberOfCells=\"4\"/></textEdit>") +
             Field("plain", 30, "<textEdit><comb numberOfCells=\"4\"/></textEdit>")));
  CXFA_YWLBorderData border;
  ASSERT_TRUE(Edit(u"edged")->GetBorder(border, Edit(u"edged")->GetEdit()));
  EXPECT_EQ(border.color, 0xFFFF0000u);
  EXPECT_NEAR(border.thickness, 2.0f, 0.01);
  EXPECT_FALSE(Edit(u"plain")->GetBorder(border, Edit(u"plain")->GetEdit()));
  // Drawn: a red line crosses the field at the first cell boundary.
  CKL_Bitmap bitmap;
  Paint(Edit(u"edged"), bitmap, 220, 30);
  const std::vector<float> xs = Edit(u"edged")->GetEdit()->CombLineXs();
  ASSERT_FALSE(xs.empty());
  CKL_RectF ui = Edit(u"edged")->GetUIRect();
  int red = 0;
  for (int x = 0; x < 220; ++x) {
    const uint32_t pixel = xfa_fieldwidget_test::Opaque(bitmap, x, static_cast<int>(ui.top + 10));
    if ((pixel & 0xFFFFFF) == 0xFF0000) ++red;
  }
  EXPECT_GE(red, 3 * 2);  // the comb's three lines, two pixels wide each
}

}  // namespace cxfa_editwidgets_test

namespace cxfa_editwidgets_test {

// Two image fields bound to one data value, by reference and globally: a
// pick in one shows in both and reaches the data.
TEST_F(EditWidgetTest, PickedImageReachesTheFieldsBoundWithIt) {
  const std::string png = ::testing::TempDir() + "/dot.png";
  std::ofstream(png, std::ios::binary) << std::string(
      "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
      "\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x0C\x49\x44\x41\x54\x78\x9C\x63"
      "\xF8\xCF\xC0\x00\x00\x03\x01\x01\x00\xC9\xFE\x92\xEF\x00\x00\x00\x00\x49\x45\x4E\x44\xAE"
      "\x42\x60\x82",
      69);
  const std::string base64 =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/"
      "pLvAAAAAElFTkSuQmCC";
  const std::string by_ref = "<value><image/></value><bind match=\"dataRef\" ref=\"$record.pic\"/>";
  const std::string global = "<value><image/></value><bind match=\"global\"/>";
  auto in_subform = [](const std::string& name, float y, const std::string& field) {
    return "<subform " + Box(name, 0, y, 300, 30) + ">" + field + "</subform>";
  };
  const struct {
    const char* how;
    std::string content;
    const char16_t* first;
    const char16_t* second;
  } kCases[] = {
      {"by reference",
       Field("img", 0, "<imageEdit/>", by_ref) + Field("copy", 30, "<imageEdit/>", by_ref), u"img",
       u"copy"},
      {"globally",
       in_subform("s1", 0, Field("pic", 0, "<imageEdit/>", global)) +
           in_subform("s2", 40, Field("pic", 0, "<imageEdit/>", global)),
       nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    std::string xdp = Letter(c.content);
    xdp.insert(xdp.rfind("</xdp:xdp>"),
               "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>"
               "<form1><pic/></form1></xfa:data></xfa:datasets>");
    if (doc) doc_handler->ReleaseDoc(doc);
    doc = nullptr;
    Run(xdp);
    std::vector<CXFA_ImageEditWidget*> widgets;
    if (c.first) {
      widgets = {dynamic_cast<CXFA_ImageEditWidget*>(Widget(c.first)),
                 dynamic_cast<CXFA_ImageEditWidget*>(Widget(c.second))};
    } else {
      CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
      CXFA_NodeTreeWalker walker(processor->GetFormRoot());
      for (CXFA_Node* node = walker.GetRoot(); node; node = walker.MoveToNext()) {
        if (node->GetClassNameString() != u"field") continue;
        widgets.push_back(dynamic_cast<CXFA_ImageEditWidget*>(
            CXFA_WidgetFactory::GetWidget(processor->GetLayoutItem(node))));
      }
    }
    ASSERT_EQ(widgets.size(), 2u) << c.how;
    ASSERT_TRUE(widgets[0] && widgets[1]) << c.how;
    ASSERT_EQ(widgets[1]->GetImage(), nullptr) << c.how;
    app_host.chosen_file = png;
    EXPECT_EQ(widgets[0]->OnLButtonDown(0, 100, 10), 1) << c.how;
    for (CXFA_ImageEditWidget* w : widgets) {
      CKL_WideString content;
      w->GetWidgetData()->GetImageData().GetContent(content);
      EXPECT_EQ(xfa_test_runtime::Narrow(content), base64) << c.how;
      EXPECT_NE(w->GetImage(), nullptr) << c.how;  // decoded for drawing
    }
    CXFA_Node* data = widgets[0]->GetWidgetData()->GetBoundDataNode();
    ASSERT_NE(data, nullptr) << c.how;
    CKL_WideString stored;
    data->GetContent(stored, true, false);
    EXPECT_EQ(xfa_test_runtime::Narrow(stored), base64) << c.how;
    // The red dot fills the field's height: the value's image element
    // says fit, not the data node it is bound to.
    CKL_Bitmap bitmap;
    Paint(widgets[0], bitmap, 220, 30);
    EXPECT_EQ(xfa_fieldwidget_test::Opaque(bitmap, 15, 10), 0xFFFF0000u) << c.how;
  }
}

}  // namespace cxfa_editwidgets_test

namespace cxfa_editwidgets_test {

// Each field shows its value through the display picture, switches to the
// edit picture while focused, and a text typed in the edit form is stored
// raw and shown in the display form again.
TEST_F(EditWidgetTest, PictureSwitchingWithRealPictures) {
  const struct {
    const char* locale;
    const char* ui;
    const char* value;
    const char* display;
    const char* edit;
    const char* shown;
    const char* focused;
    const char* typed;
    const char* stored;
    const char* shown_after;
  } kCases[] = {
      {"en_US", "numericEdit", "<decimal>1234.5</decimal>", "num{$z,zz9.99}", "num{zzz9.99}",
       "$1,234.50", "1234.50", "77.1", "77.10", "$77.10"},
      {"de_DE", "numericEdit", "<decimal>1234.5</decimal>", "num{zzz9.99}", "num{zzz9.9}",
       "1234,50", "1234,5", "8,2", "8.20", "8,20"},
      {"en_US", "textEdit", "<text>123456789</text>", "text{999-99-9999}", "text{999999999}",
       "123-45-6789", "123456789", "987654321", "987654321", "987-65-4321"},
      {"en_US", "dateTimeEdit", "<date>2024-03-05</date>", "date{MMMM D, YYYY}", "date{MM/DD/YYYY}",
       "March 5, 2024", "03/05/2024", "12/24/2025", "2025-12-24", "December 24, 2025"},
      {"de_DE", "dateTimeEdit", "<date>2024-03-05</date>", "date{D. MMMM YYYY}", "date{DD.MM.YYYY}",
       "5. M\xE4rz 2024", "05.03.2024", "06.04.2024", "2024-04-06", "6. April 2024"},
  };
  for (const auto& c : kCases) {
    const std::string label = std::string(c.locale) + " " + c.ui + " " + c.display;
    Log().clear();
    if (doc) doc_handler->ReleaseDoc(doc);
    doc = nullptr;
    Run(Letter(Field("f", 0, std::string("<") + c.ui + "/><picture>" + c.edit + "</picture>",
                     std::string("<value>") + c.value + "</value><format><picture>" + c.display +
                         "</picture></format>",
                     std::string(" locale=\"") + c.locale + "\"") +
               Field("other", 40, "<textEdit/>")));
    CXFA_TextEditWidget* f = Edit(u"f");
    ASSERT_TRUE(f && f->GetEdit()) << label;
    EXPECT_EQ(EditText(f), c.shown) << label;
    handler->OnSetFocus(f, nullptr);
    EXPECT_EQ(EditText(f), c.focused) << label;
    f->SelectAll();
    const CKL_WideString typed = xfa_test_runtime::Widen(c.typed);
    Type(f, std::u16string(static_cast<const char16_t*>(typed), typed.GetLength()));
    handler->OnSetFocus(Edit(u"other"), f);
    EXPECT_EQ(Value(u"f"), c.stored) << label;
    EXPECT_EQ(EditText(Edit(u"f")), c.shown_after) << label;
  }
}

}  // namespace cxfa_editwidgets_test

// The field widget base: caption and ui layout, hit codes, input
// forwarding with its events, the highlight, and the calculate-override
// questions of a commit.
#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/pagewidgets/cxfa_checkbuttonwidget.h"
#include "xfa/model/tests/xfa_fieldwidget_test_util.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widget.h"

namespace cxfa_fieldwidget_test {

using xfa_fieldwidget_test::Box;
using xfa_fieldwidget_test::FieldWidgetTest;
using xfa_fieldwidget_test::Font;
using xfa_fieldwidget_test::Letter;
using xfa_fieldwidget_test::Logs;

// A hosted widget that records what reaches it and answers 19 over the
// left half of itself, 1 over the rest.
class TextAreaWidget : public CYWL_Widget {
 public:
  KL_INT32 ProcessMessage(CYWL_Note* message) override {
    std::string entry = std::to_string(message->GetClassID());
    if (message->GetClassID() == YWL_CLASSID_MSGMOUSE)
      entry += " " + std::to_string(static_cast<CYWL_MsgMouse*>(message)->command);
    if (message->GetClassID() == YWL_CLASSID_MSGKEY)
      entry += " " + std::to_string(static_cast<CYWL_MsgKey*>(message)->command) + " " +
               std::to_string(static_cast<CYWL_MsgKey*>(message)->key_code);
    received.push_back(entry);
    return 1;
  }
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y) override {
    const CKL_RectF& r = properties_->rect;
    if (!YWL_RectContains({0, 0, r.width, r.height}, x, y)) return 0;
    return x < r.width / 2 ? 19 : 1;
  }
  std::vector<std::string> received;
};

// A field kind of the tests' own over that widget (text fields get their
// widget class with a later change).
class TextAreaField : public CXFA_FieldWidget {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;
  int32_t LoadWidget() override {
    if (!hosted_) {
      auto* widget = new TextAreaWidget;
      widget->Initialize();
      SetHostedWidget(widget);
    }
    return CXFA_FieldWidget::LoadWidget();
  }
  TextAreaWidget* Hosted() { return static_cast<TextAreaWidget*>(hosted_); }
};

class FieldWidgetBaseTest : public FieldWidgetTest {
 protected:
  // A field of the test kind over the named field's node, loaded.
  std::unique_ptr<TextAreaField> MakeField(const std::u16string& name) {
    CXFA_Node* node = Node(name);
    EXPECT_NE(node, nullptr);
    CXFA_LayoutItem* item = view->GetLayoutProcessor()->GetLayoutItem(node);
    auto field =
        std::make_unique<TextAreaField>(view->GetPageView(0), CXFA_WidgetData::FromNode(node));
    field->SetDocView(view);
    field->SetLayoutItem(item);
    field->ModifyStatus(kXFAWidgetStatusVisible, 0);
    field->LoadWidget();
    return field;
  }
};

std::string TextField(const std::string& name, const std::string& inside,
                      const std::string& attrs = "") {
  return "<field " + Box(name, 10, 10, 100, 40) + attrs + "><ui><textEdit/></ui>" + Font() +
         inside + "</field>";
}

std::string Caption(const std::string& attrs, const std::string& text = "Name") {
  return "<caption" + attrs + "><value><text>" + text + "</text></value>" + Font() + "</caption>";
}

TEST_F(FieldWidgetBaseTest, CaptionPlacementsShareTheRectangle) {
  Run(Letter(TextField("left", Caption(" reserve=\"20pt\"")) +
             TextField("top", Caption(" placement=\"top\" reserve=\"20pt\"")) +
             TextField("right", Caption(" placement=\"right\" reserve=\"20pt\"")) +
             TextField("bottom", Caption(" placement=\"bottom\" reserve=\"20pt\"")) +
             TextField("inline", Caption(" placement=\"inline\" reserve=\"20pt\"")) +
             TextField("hidden", Caption(" presence=\"hidden\" reserve=\"20pt\"")) +
             TextField("margins", Caption(" reserve=\"20pt\"><margin leftInset=\"2pt\"/", "M") +
                                      "<margin leftInset=\"5pt\" topInset=\"4pt\"/>") +
             TextField("natural", Caption(""))));
  const struct {
    const char16_t* name;
    CKL_RectF caption, ui;
  } kCases[] = {
      {u"left", {10, 10, 20, 40}, {30, 10, 80, 40}},
      {u"top", {10, 10, 100, 20}, {10, 30, 100, 20}},
      {u"right", {90, 10, 20, 40}, {10, 10, 80, 40}},
      {u"bottom", {10, 30, 100, 20}, {10, 10, 100, 20}},
      {u"inline", {10, 10, 100, 40}, {10, 10, 100, 40}},
      // Hidden: no space and no caption part.
      {u"hidden", {0, 0, 0, 0}, {10, 10, 100, 40}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    auto field = MakeField(c.name);
    const CKL_RectF& cap = field->GetCaptionRect();
    const CKL_RectF& ui = field->GetUIRect();
    EXPECT_NEAR(cap.left, c.caption.left, 0.01);
    EXPECT_NEAR(cap.top, c.caption.top, 0.01);
    EXPECT_NEAR(cap.width, c.caption.width, 0.01);
    EXPECT_NEAR(cap.height, c.caption.height, 0.01);
    EXPECT_NEAR(ui.left, c.ui.left, 0.01);
    EXPECT_NEAR(ui.top, c.ui.top, 0.01);
    EXPECT_NEAR(ui.width, c.ui.width, 0.01);
    EXPECT_NEAR(ui.height, c.ui.height, 0.01);
  }
  // The field's margin shrinks both parts; the caption's own margin only
  // the caption, which keeps it inside its part.
  auto margins = MakeField(u"margins");
  EXPECT_NEAR(margins->GetCaptionRect().left, 17, 0.01);
  EXPECT_NEAR(margins->GetCaptionRect().top, 14, 0.01);
  EXPECT_NEAR(margins->GetCaptionRect().width, 20, 0.01);
  EXPECT_NEAR(margins->GetUIRect().left, 35, 0.01);
  EXPECT_NEAR(margins->GetUIRect().top, 14, 0.01);
  EXPECT_NEAR(margins->GetUIRect().width, 75, 0.01);
  // Reserve 0: the caption takes exactly the text's natural width.
  auto natural = MakeField(u"natural");
  CXFA_TextLayout* text = natural->GetWidgetData()->GetTextLayout();
  ASSERT_NE(text, nullptr);
  CKL_SizeF size;
  text->CalcSize(CKL_SizeF(), CKL_SizeF(), size);
  EXPECT_GT(size.width, 5);
  EXPECT_NEAR(natural->GetCaptionRect().width, size.width, 0.01);
  EXPECT_NEAR(natural->GetUIRect().left, 10 + size.width, 0.01);
  EXPECT_NEAR(natural->GetUIRect().width, 100 - size.width, 0.01);
  // The hosted widget takes the ui part.
  CKL_RectF hosted;
  natural->GetHostedWidget()->GetWidgetRect(hosted, false);
  EXPECT_NEAR(hosted.left, natural->GetUIRect().left, 0.01);
  EXPECT_NEAR(hosted.width, natural->GetUIRect().width, 0.01);
}

TEST_F(FieldWidgetBaseTest, HitCodesOfCaptionTextAreaAndField) {
  Run(Letter(TextField("f", Caption(" reserve=\"20pt\"")) +
             TextField("h", Caption(" presence=\"hidden\" reserve=\"20pt\""), " x=\"200pt\"")));
  auto field = MakeField(u"f");
  // The ui part spans x 30..110: its left half is the text area.
  const struct {
    float x, y;
    uint32_t code;
  } kPoints[] = {{15, 20, 11},    {35, 20, 19}, {69.9f, 49.9f, 19}, {70, 20, 1},
                 {109.9f, 10, 1}, {110, 20, 0}, {20, 50, 0},        {9.9f, 20, 0}};
  for (const auto& p : kPoints)
    EXPECT_EQ(handler->OnHitTest(field.get(), p.x, p.y), p.code) << p.x << "," << p.y;
  // The handler passes the code on; a field that is not visible is never
  // hit.
  field->ModifyStatus(0, kXFAWidgetStatusVisible);
  EXPECT_EQ(handler->OnHitTest(field.get(), 35, 20), 0u);
  // A hidden caption takes no space: never 11.
  auto hidden = MakeField(u"h");
  for (float x = 200; x < 300; x += 5) EXPECT_NE(hidden->OnHitTest(x, 20), 11u) << x;
}

TEST_F(FieldWidgetBaseTest, InputReachesTheHostedWidgetWithItsEvents) {
  const std::string events = Logs("enter") + Logs("exit") + Logs("mouseEnter") + Logs("mouseExit") +
                             Logs("mouseDown") + Logs("mouseUp") + Logs("click");
  Run(Letter(TextField("open", events) +
             TextField("locked", events, " access=\"readOnly\" y=\"100pt\"")));
  auto open = MakeField(u"open");
  TextAreaWidget* hosted = open->Hosted();
  // Keys go to the focused widget.
  EXPECT_EQ(handler->OnSetFocus(open.get(), nullptr), 1);
  EXPECT_EQ(open->OnMouseEnter(), 1);
  EXPECT_EQ(open->OnLButtonDown(0, 50, 20), 1);
  EXPECT_EQ(open->OnLButtonUp(0, 50, 20), 1);
  EXPECT_EQ(open->OnChar('a', 0), 1);
  EXPECT_EQ(open->OnKeyDown(0x25, 0), 1);
  // Tab is the host's: answered, never sent.
  EXPECT_EQ(open->OnChar(9, 0), 1);
  // A release without a press sends nothing and raises nothing.
  EXPECT_EQ(open->OnLButtonUp(0, 50, 20), 0);
  EXPECT_EQ(open->OnMouseWheel(0, 120, 50, 20), 0);
  EXPECT_EQ(open->OnMouseExit(), 1);
  const std::string mouse = std::to_string(YWL_CLASSID_MSGMOUSE);
  const std::string key = std::to_string(YWL_CLASSID_MSGKEY);
  const std::string focus = std::to_string(YWL_CLASSID_MSGSETFOCUS);
  const std::vector<std::string> expected = {focus,        mouse + " 12", mouse + " 1",
                                             mouse + " 2", key + " 3 97", key + " 1 37",
                                             mouse + " 11"};
  EXPECT_EQ(hosted->received, expected);
  const std::vector<std::string> events_run = {"4 open",  "10 open", "9 open",
                                               "12 open", "0 open",  "11 open"};
  EXPECT_EQ(Log(), events_run);

  // A read-only field takes no presses and no characters, but enter, exit
  // and moves still reach it.
  handler->OnSetFocus(nullptr, open.get());
  Log().clear();
  auto locked = MakeField(u"locked");
  EXPECT_EQ(locked->OnLButtonDown(0, 50, 120), 0);
  EXPECT_EQ(locked->OnLButtonUp(0, 50, 120), 0);
  EXPECT_EQ(locked->OnChar('a', 0), 0);
  EXPECT_EQ(locked->OnMouseMove(0, 50, 120), 1);
  EXPECT_EQ(handler->OnSetFocus(locked.get(), nullptr), 1);
  EXPECT_TRUE(locked->IsFocused());
  EXPECT_EQ(handler->OnSetFocus(nullptr, locked.get()), 1);
  EXPECT_FALSE(locked->IsFocused());
  const std::vector<std::string> locked_events = {"4 locked", "5 locked"};
  EXPECT_EQ(Log(), locked_events);
  const std::vector<std::string> locked_received = {mouse + " 10", focus, focus};
  EXPECT_EQ(locked->Hosted()->received, locked_received);
}

// The calculate override of a check button: what the user is asked and
// whether the click commits.
TEST_F(FieldWidgetBaseTest, CalculatedValuesAskBeforeTheyChange) {
  auto check = [](const std::string& name, float y, const std::string& override_kind) {
    return "<field " + Box(name, 10, y, 100, 20) +
           "><ui><checkButton/></ui><items><integer>1</integer><integer>0</integer></items>"
           "<calculate override=\"" +
           override_kind +
           "\"><script>log</script><message><text>Sure?</text></message>"
           "</calculate></field>";
  };
  Run(Letter(check("disabled", 10, "disabled") + check("ignore", 40, "ignore") +
             check("error", 70, "error") + check("warning", 100, "warning")));
  const struct {
    const char16_t* name;
    int32_t answer;
    const char* committed;
    const char* asked;
    uint32_t buttons;
  } kCases[] = {
      {u"disabled", XFA_IDYes, "1", "", 0},
      {u"ignore", XFA_IDYes, "0", "", 0},
      {u"error", XFA_IDYes, "0", "text4", XFA_MB_OK},
      {u"warning", XFA_IDNo, "0", "Sure?\r\ntext3", XFA_MB_YesNo},
      {u"warning", XFA_IDYes, "1", "Sure?\r\ntext3", XFA_MB_YesNo},
  };
  for (const auto& c : kCases) {
    const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    SCOPED_TRACE(name + " " + std::to_string(c.answer));
    auto* widget = static_cast<CXFA_CheckButtonWidget*>(Widget(c.name));
    ASSERT_NE(widget, nullptr);
    // Each case starts from off.
    widget->GetWidgetData()->SetCheckState(1, false);
    widget->UpdateFromData();
    app_host.asked.clear();
    app_host.answer = c.answer;
    const CKL_RectF& box = widget->GetUIRect();
    Click(widget, box.left + 5, box.top + 5);
    EXPECT_EQ(Value(c.name), c.committed);
    if (*c.asked) {
      ASSERT_EQ(app_host.asked.size(), 1u);
      EXPECT_EQ(app_host.asked[0].text, c.asked);
      EXPECT_EQ(app_host.asked[0].title, "text2");
      EXPECT_EQ(app_host.asked[0].buttons, c.buttons);
    } else {
      EXPECT_TRUE(app_host.asked.empty());
    }
  }
}

TEST_F(FieldWidgetBaseTest, HighlightFillsOpenFieldsOnly) {
  const std::string items = "<ui><checkButton/></ui><items><integer>1</integer></items>";
  Run(Letter("<field " + Box("open", 10, 10, 100, 20) + ">" + items + "</field><field " +
             Box("locked", 10, 40, 100, 20) + " access=\"readOnly\">" + items + "</field>"));
  CXFA_Widget* open = Widget(u"open");
  CXFA_Widget* locked = Widget(u"locked");
  ASSERT_TRUE(open && locked);
  // Without a caption the box sits at the right edge: x 100..110.
  const struct {
    CXFA_Widget* widget;
    uint32_t flags;
    int y;
    uint32_t expected;
  } kCases[] = {
      {open, 0x200, 12, 0xFF00C000}, {open, 0, 12, 0xFFFFFFFF}, {locked, 0x200, 42, 0xFFFFFFFF}};
  for (const auto& c : kCases) {
    CKL_Bitmap bitmap;
    Paint(c.widget, bitmap, 120, 70, c.flags);
    EXPECT_EQ(xfa_fieldwidget_test::Opaque(bitmap, 101, c.y), c.expected) << c.y << c.flags;
    // Nothing outside the ui part.
    EXPECT_EQ(xfa_fieldwidget_test::Opaque(bitmap, 50, c.y), 0xFFFFFFFFu);
  }
  // The colour is the host's at the time of drawing.
  host.highlight = 0xFF0000FF;
  CKL_Bitmap again;
  Paint(open, again, 120, 70, 0x200);
  EXPECT_EQ(xfa_fieldwidget_test::Opaque(again, 101, 12), 0xFF0000FFu);
}

// Dark pixels in the rows of the bitmap.
int CountDark(const CKL_Bitmap& bitmap, int top, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      if ((xfa_fieldwidget_test::Opaque(bitmap, x, y) & 0xFF) < 0x80) ++dark;
  return dark;
}

TEST_F(FieldWidgetBaseTest, CaptionsDrawOnlyWithRoomAndWhenVisible) {
  const std::string items = "<ui><checkButton/></ui><items><integer>1</integer></items>";
  auto field = [&](const std::string& name, float y, const std::string& caption_attrs) {
    return "<field " + Box(name, 10, y, 100, 30) + ">" + items + Font() +
           Caption(" placement=\"top\"" + caption_attrs, "WWWW") + "</field>";
  };
  Run(Letter(field("shown", 10, " reserve=\"14pt\"") + field("thin", 50, " reserve=\"0.1pt\"") +
             field("invisible", 90, " reserve=\"14pt\" presence=\"invisible\"")));
  CKL_Bitmap shown, thin, invisible;
  Paint(Widget(u"shown"), shown, 120, 130);
  Paint(Widget(u"thin"), thin, 120, 130);
  Paint(Widget(u"invisible"), invisible, 120, 130);
  EXPECT_GT(CountDark(shown, 10, 24), 10);
  EXPECT_EQ(CountDark(thin, 45, 60), 0);
  // Invisible takes its room but draws nothing.
  EXPECT_EQ(CountDark(invisible, 90, 104), 0);
  EXPECT_NEAR(static_cast<CXFA_FieldWidget*>(Widget(u"invisible"))->GetCaptionRect().height, 14,
              0.01);
}

}  // namespace cxfa_fieldwidget_test

// Check buttons and push buttons on laid-out forms, driven through the
// widget handler: box layout, marks, clicks with their events (alone and
// in exclusion groups, rotated, read-only), and the push button's
// captions and highlights.
#include "xfa/model/pagewidgets/cxfa_checkbuttonwidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xfa/model/pagewidgets/cxfa_pushbuttonwidget.h"
#include "xfa/model/tests/xfa_fieldwidget_test_util.h"
#include "xfa/widgets/library/cywl_checkbox.h"
#include "xfa/widgets/library/cywl_widget.h"

namespace cxfa_buttonwidgets_test {

using xfa_fieldwidget_test::Box;
using xfa_fieldwidget_test::FieldWidgetTest;
using xfa_fieldwidget_test::Font;
using xfa_fieldwidget_test::Letter;
using xfa_fieldwidget_test::Logs;
using xfa_fieldwidget_test::Opaque;

std::string Check(const std::string& name, float x, float y, const std::string& inside,
                  const std::string& attrs = "", const std::string& ui = "") {
  return "<field " + Box(name, x, y, 100, 20) + attrs + "><ui><checkButton" + ui +
         "/></ui><items><integer>1</integer><integer>0</integer></items>" + inside + "</field>";
}

std::string Caption(const std::string& attrs) {
  return "<caption" + attrs + "><value><text>Yes</text></value>" + Font() + "</caption>";
}

class ButtonWidgetTest : public FieldWidgetTest {
 protected:
  CXFA_CheckButtonWidget* CheckWidget(const std::u16string& name) {
    return static_cast<CXFA_CheckButtonWidget*>(Widget(name));
  }
  // A click in the middle of the check button's box, through the handler.
  void ClickBox(CXFA_CheckButtonWidget* widget) {
    const CKL_RectF& box = widget->GetUIRect();
    Click(widget, box.left + box.width / 2, box.top + box.height / 2);
  }
};

TEST_F(ButtonWidgetTest, BoxLayoutFollowsCaptionAndAlignment) {
  const std::string para = "<para hAlign=\"center\" vAlign=\"middle\"/>";
  Run(Letter(Check("left0", 0, 0, Caption(" reserve=\"0pt\"")) +
             Check("nocap", 0, 30, "<para hAlign=\"left\"/>") +
             Check("centered", 0, 60, Caption(" reserve=\"30pt\"") + para) +
             Check("righted", 0, 90, Caption(" reserve=\"30pt\"") + "<para hAlign=\"right\"/>") +
             Check("bottomed", 0, 120, Caption(" reserve=\"30pt\"") + "<para vAlign=\"bottom\"/>") +
             Check("top", 0, 150, Caption(" placement=\"top\" reserve=\"0pt\"")) +
             Check("big", 0, 180, "", "", " size=\"16pt\"") +
             Check("tight", 0, 210, "<margin leftInset=\"48pt\" rightInset=\"48pt\"/>")));
  const struct {
    const char16_t* name;
    float box_x, box_y, size, caption_width;
  } kCases[] = {
      // Reserve 0 beside the box: the caption takes all but the box.
      {u"left0", 90, 0, 10, 90},
      // No caption: the right edge, whatever hAlign says.
      {u"nocap", 90, 30, 10, 0},
      {u"centered", 60, 65, 10, 30},
      {u"righted", 90, 90, 10, 30},
      {u"bottomed", 30, 130, 10, 30},
      // Above: the caption takes the height but the box.
      {u"top", 0, 160, 10, 100},
      {u"big", 84, 180, 16, 0},
      // A margin narrower than the box keeps the box's width from the
      // unshrunk left edge, at the right edge of that.
      {u"tight", 0, 210, 10, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    CXFA_CheckButtonWidget* widget = CheckWidget(c.name);
    ASSERT_NE(widget, nullptr);
    const CKL_RectF& ui = widget->GetUIRect();
    EXPECT_NEAR(ui.left, c.box_x, 0.01);
    EXPECT_NEAR(ui.top, c.box_y, 0.01);
    EXPECT_NEAR(ui.width, c.size, 0.01);
    EXPECT_NEAR(ui.height, c.size, 0.01);
    EXPECT_NEAR(widget->GetCaptionRect().width, c.caption_width, 0.01);
    // The box takes the ui part.
    CKL_RectF hosted;
    widget->GetHostedWidget()->GetWidgetRect(hosted, false);
    EXPECT_NEAR(hosted.left, ui.left, 0.01);
    EXPECT_NEAR(hosted.width, c.size, 0.01);
  }
}

TEST_F(ButtonWidgetTest, MarksChooseTheBoxStyle) {
  const struct {
    const char* ui;
    uint32_t styles;
  } kCases[] = {{" mark=\"check\"", 0x0000},
                {" mark=\"circle\"", 0x0400},
                {" mark=\"cross\"", 0x0800},
                {" mark=\"diamond\"", 0x0C00},
                {" mark=\"square\"", 0x1000},
                {" mark=\"star\"", 0x1400},
                {"", 0x0800},
                {" shape=\"round\"", 0x0400},
                {" shape=\"round\" mark=\"star\"", 0x1400},
                {" allowNeutral=\"1\"", 0x0840}};
  std::string fields;
  for (size_t i = 0; i < std::size(kCases); ++i)
    fields +=
        Check("c" + std::to_string(i), 0, 30.0f * static_cast<float>(i), "", "", kCases[i].ui);
  Run(Letter(fields));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string name = "c" + std::to_string(i);
    CXFA_CheckButtonWidget* widget = CheckWidget(std::u16string(name.begin(), name.end()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetHostedWidget()->GetStylesEx() & 0x1C40, kCases[i].styles) << kCases[i].ui;
  }
  // A default mark on a round button draws a circle: the box's middle
  // takes the mark, its corner stays white.
  CXFA_CheckButtonWidget* round = CheckWidget(u"c7");
  round->SetBoxState(0);
  const CKL_RectF& box = round->GetUIRect();
  const int cx = static_cast<int>(box.left + box.width / 2);
  const int cy = static_cast<int>(box.top + box.height / 2);
  const int left = static_cast<int>(box.left);
  const int top = static_cast<int>(box.top);
  CKL_Bitmap plain;
  Paint(round, plain, 120, 240);
  EXPECT_EQ(Opaque(plain, cx, cy), 0xFF000000u);
  EXPECT_EQ(Opaque(plain, left, top), 0xFFFFFFFFu);
  EXPECT_EQ(Opaque(plain, left + 1, cy), 0xFFFFFFFFu);
  // The highlight comes after the box and is an ellipse: the corner stays
  // white, the inside takes the host's colour.
  CKL_Bitmap lit;
  Paint(round, lit, 120, 240, 0x200);
  EXPECT_EQ(Opaque(lit, left, top), 0xFFFFFFFFu);
  EXPECT_EQ(Opaque(lit, left + 1, cy), 0xFF00C000u);
  EXPECT_EQ(Opaque(lit, cx, cy), 0xFF00C000u);
}

TEST_F(ButtonWidgetTest, ClickCommitsAndRunsTheEvents) {
  const std::string events = Logs("change") + Logs("mouseUp") + Logs("click");
  Run(Letter(Check("alone", 0, 0, events) + Check("turned", 100, 100, events, " rotate=\"90\"") +
             Check("locked", 0, 200, events, " access=\"readOnly\"") +
             Check("guarded", 0, 300, events, " access=\"protected\"")));
  CXFA_CheckButtonWidget* alone = CheckWidget(u"alone");
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(Value(u"alone"), "");
  ClickBox(alone);
  EXPECT_EQ(Value(u"alone"), "1");
  ClickBox(alone);
  EXPECT_EQ(Value(u"alone"), "0");
  const std::vector<std::string> twice = {"1 alone", "1 alone", "1 alone",
                                          "1 alone", "1 alone", "1 alone"};
  EXPECT_EQ(Log(), twice);
  EXPECT_GT(host.changes, 0);
  // The box asked to be drawn again; the handler passed that on.
  EXPECT_GT(host.invalidations, 0);
  // The page finds the field under a point of its box, not beside it.
  auto* page = static_cast<CXFA_FormPageView*>(view->GetPageView(0));
  const CKL_RectF& ui = alone->GetUIRect();
  EXPECT_EQ(page->GetWidgetAtPoint(ui.left + 2, ui.top + 2), alone);
  EXPECT_EQ(page->GetWidgetAtPoint(ui.left - 30, ui.top + 2), nullptr);

  // Rotated a quarter about its top-left corner: the handler maps the
  // page point of the box back into the field.
  Log().clear();
  CXFA_CheckButtonWidget* turned = CheckWidget(u"turned");
  ASSERT_NE(turned, nullptr);
  CKL_Matrix rotate;
  turned->GetRotateMatrix(rotate);
  const CKL_RectF& box = turned->GetUIRect();
  float x = box.left + box.width / 2;
  float y = box.top + box.height / 2;
  rotate.TransformPoint(x, y);
  EXPECT_EQ(turned->OnHitTest(x, y), 0u);  // unmapped, the page point misses
  EXPECT_EQ(handler->OnHitTest(turned, x, y), 1u);
  Click(turned, x, y);
  EXPECT_EQ(Value(u"turned"), "1");
  EXPECT_EQ(Log().size(), 3u);

  // Read-only and protected fields are never pressed: no commit, no event.
  for (const char16_t* name : {u"locked", u"guarded"}) {
    Log().clear();
    CXFA_CheckButtonWidget* widget = CheckWidget(name);
    ASSERT_NE(widget, nullptr);
    ClickBox(widget);
    EXPECT_EQ(Value(name), "");
    EXPECT_TRUE(Log().empty());
  }
}

TEST_F(ButtonWidgetTest, ExclusionGroupClickRunsGroupAndFieldEventsInOrder) {
  const std::string events = Logs("change") + Logs("mouseUp") + Logs("click");
  Run(Letter("<exclGroup " + Box("group", 0, 0, 200, 60) + ">" + events +
             Check("r1", 0, 0, events, "", " shape=\"round\"") + "<field " +
             Box("r2", 0, 30, 100, 20) +
             "><ui><checkButton shape=\"round\"/></ui><items><integer>2</integer></items>" +
             events + "</field></exclGroup>"));
  CXFA_CheckButtonWidget* r1 = CheckWidget(u"r1");
  CXFA_CheckButtonWidget* r2 = CheckWidget(u"r2");
  ASSERT_TRUE(r1 && r2);
  // Inside a group the box is a radio button.
  EXPECT_EQ(r1->GetHostedWidget()->GetClassID(), YWL_CLASSID_RADIOBUTTON);
  ClickBox(r1);
  // One record for all five, whose type stays change.
  const std::vector<std::string> order = {"1 group", "1 r1", "1 r1", "1 group", "1 r1"};
  EXPECT_EQ(Log(), order);
  EXPECT_EQ(Value(u"r1"), "1");
  EXPECT_EQ(Value(u"group"), "1");
  Log().clear();
  ClickBox(r2);
  EXPECT_EQ(Value(u"group"), "2");
  EXPECT_EQ(Value(u"r2"), "2");
  // The other button follows the group once the box is refreshed.
  r1->UpdateFromData();
  EXPECT_EQ(r1->GetBoxState(), 1);
  // Clicking an on radio button again changes nothing, yet mouseUp and
  // click still run.
  Log().clear();
  ClickBox(r2);
  const std::vector<std::string> unchanged = {"1 r2", "1 group", "1 r2"};
  EXPECT_EQ(Log(), unchanged);
}

TEST_F(ButtonWidgetTest, BoxStateKeepsOneStateBit) {
  Run(Letter(Check("three", 0, 0, "", "", " allowNeutral=\"1\"")));
  CXFA_CheckButtonWidget* widget = CheckWidget(u"three");
  ASSERT_NE(widget, nullptr);
  CYWL_Widget* box = widget->GetHostedWidget();
  const struct {
    int32_t state;
    KL_UINT32 bits;
  } kSteps[] = {{0, YWL_CHECKBOX_CHECKED}, {2, YWL_CHECKBOX_NEUTRAL},
                {0, YWL_CHECKBOX_CHECKED}, {1, 0},
                {2, YWL_CHECKBOX_NEUTRAL}, {1, 0}};
  for (const auto& step : kSteps) {
    widget->SetBoxState(step.state);
    EXPECT_EQ(box->GetStates() & (YWL_CHECKBOX_CHECKED | YWL_CHECKBOX_NEUTRAL), step.bits)
        << step.state;
    EXPECT_EQ(widget->GetBoxState(), step.state);
  }
}

TEST_F(ButtonWidgetTest, UnloadingReleasesTheHostedWidgetsAndReloadingMakesThemAgain) {
  Run(Letter(Check("a", 0, 0, "") +
             "<field name=\"b\" x=\"0pt\" y=\"40pt\" w=\"80pt\" h=\"20pt\"><ui><button "
             "highlight=\"push\"/></ui><caption><value><text>B</text></value></caption><items>"
             "<text name=\"rollover\">R</text></items></field>"));
  auto* page = static_cast<CXFA_FormPageView*>(view->GetPageView(0));
  auto* box = CheckWidget(u"a");
  auto* button = static_cast<CXFA_PushButtonWidget*>(Widget(u"b"));
  ASSERT_TRUE(box && button);
  ASSERT_NE(button->GetRolloverLayout(), nullptr);
  const KL_INT32 loaded = CYWL_Object::GetLiveCount();
  page->UnloadPageView();
  EXPECT_EQ(box->GetHostedWidget(), nullptr);
  EXPECT_EQ(button->GetHostedWidget(), nullptr);
  EXPECT_EQ(button->GetRolloverLayout(), nullptr);
  EXPECT_EQ(CYWL_Object::GetLiveCount(), loaded - 2);
  // Input without a hosted widget is not handled.
  EXPECT_EQ(handler->OnLButtonDown(box, 0, 95, 5), 0);
  page->LoadPageView();
  EXPECT_NE(box->GetHostedWidget(), nullptr);
  EXPECT_NE(button->GetRolloverLayout(), nullptr);
  EXPECT_EQ(CYWL_Object::GetLiveCount(), loaded);
  // Loaded twice, nothing more is made.
  box->LoadWidget();
  EXPECT_EQ(CYWL_Object::GetLiveCount(), loaded);
}

std::string PushButton(const std::string& name, float y, const std::string& highlight,
                       const std::string& items) {
  return "<field " + Box(name, 0, y, 100, 30) + "><ui><button highlight=\"" + highlight +
         "\"/></ui>" + Font() + "<caption><value><text>Normal</text></value>" + Font() +
         "<para hAlign=\"center\" vAlign=\"middle\"/></caption>"
         "<border><edge thickness=\"2pt\"/></border>" +
         items + Logs("click") + "</field>";
}

class PushButtonTest : public ButtonWidgetTest {
 protected:
  // The pictures of the button at rest, hovered, and pressed under the
  // pointer.
  void Pictures(const std::u16string& name, CKL_Bitmap& rest, CKL_Bitmap& hover, CKL_Bitmap& down) {
    CXFA_Widget* widget = Widget(name);
    ASSERT_NE(widget, nullptr);
    CKL_RectF r;
    widget->GetRect(r);
    const float x = r.left + 50;
    const float y = r.top + 15;
    const int bottom = static_cast<int>(r.top + r.height) + 2;
    Paint(widget, rest, 110, bottom);
    handler->OnMouseMove(widget, 0, x, y);
    Paint(widget, hover, 110, bottom);
    handler->OnLButtonDown(widget, 0, x, y);
    Paint(widget, down, 110, bottom);
    handler->OnLButtonUp(widget, 0, x, y);
    handler->OnMouseExit(widget);
  }
  static bool Same(const CKL_Bitmap& a, const CKL_Bitmap& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        if (Opaque(a, x, y) != Opaque(b, x, y)) return false;
    return true;
  }
};

TEST_F(PushButtonTest, RolloverAndDownCaptionsFollowThePointer) {
  const std::string items =
      "<items><text name=\"rollover\">Over</text><text name=\"down\">Down</text></items>";
  Run(Letter(PushButton("push", 0, "push", items) + PushButton("plain", 40, "push", "") +
             PushButton("inverted", 80, "inverted", items)));
  auto* push = static_cast<CXFA_PushButtonWidget*>(Widget(u"push"));
  ASSERT_NE(push, nullptr);
  EXPECT_NE(push->GetRolloverLayout(), nullptr);
  EXPECT_NE(push->GetDownLayout(), nullptr);
  CKL_Bitmap rest, hover, down;
  Pictures(u"push", rest, hover, down);
  EXPECT_FALSE(Same(rest, hover));
  EXPECT_FALSE(Same(hover, down));
  EXPECT_FALSE(Same(rest, down));
  // Back at rest after the pointer left: the normal caption again.
  CKL_Bitmap after;
  Paint(push, after, 110, rest.GetHeight());
  EXPECT_TRUE(Same(rest, after));
  // The release over the button is its click.
  const std::vector<std::string> clicked = {"0 push"};
  EXPECT_EQ(Log(), clicked);

  // Without the items: the normal caption in every state.
  CKL_Bitmap plain_rest, plain_hover, plain_down;
  Pictures(u"plain", plain_rest, plain_hover, plain_down);
  EXPECT_TRUE(Same(plain_rest, plain_hover));
  EXPECT_TRUE(Same(plain_rest, plain_down));

  // Inverted: no caption items (they need push); the press inverts the
  // inside of the border, inset by its width.
  auto* inverted = static_cast<CXFA_PushButtonWidget*>(Widget(u"inverted"));
  EXPECT_EQ(inverted->GetRolloverLayout(), nullptr);
  CYWL_Widget* button = inverted->GetHostedWidget();
  auto* provider = static_cast<IXFA_PushButtonDP*>(button->GetDataProvider());
  EXPECT_NEAR(provider->GetHighlightInset(button), 2, 0.01);
  EXPECT_EQ(provider->GetForegroundColor(button), 0xFF000000u);
  EXPECT_EQ(provider->GetBackgroundColor(button), 0xFFFFFFFFu);
  EXPECT_EQ(provider->GetReserved(button), 0);
  CKL_Bitmap inv_rest, inv_hover, inv_down;
  Pictures(u"inverted", inv_rest, inv_hover, inv_down);
  EXPECT_TRUE(Same(inv_rest, inv_hover));
  EXPECT_NE(Opaque(inv_down, 5, 85), Opaque(inv_rest, 5, 85));
  // The border's edge keeps its own colour.
  EXPECT_EQ(Opaque(inv_down, 0, 100), Opaque(inv_rest, 0, 100));
}

TEST_F(PushButtonTest, OutlineAndNoneHighlights) {
  Run(Letter(PushButton("outline", 0, "outline", "") + PushButton("none", 40, "none", "")));
  CKL_Bitmap rest, hover, down;
  Pictures(u"outline", rest, hover, down);
  EXPECT_TRUE(Same(rest, hover));
  EXPECT_FALSE(Same(rest, down));
  CKL_Bitmap none_rest, none_hover, none_down;
  Pictures(u"none", none_rest, none_hover, none_down);
  EXPECT_TRUE(Same(none_rest, none_down));
  EXPECT_EQ(static_cast<CXFA_FieldWidget*>(Widget(u"none"))->GetHostedWidget()->GetStylesEx() & 7,
            0u);
}

}  // namespace cxfa_buttonwidgets_test

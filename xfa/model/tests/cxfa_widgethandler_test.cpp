// The widget handler of a document view: focus changes, hit tests of
// hidden widgets, event availability and dispatch, widget creation, the
// edit operations, and scripts that change the form inside a click.
#include "xfa/model/cxfa_widgethandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/pagewidgets/cxfa_checkbuttonwidget.h"
#include "xfa/model/pagewidgets/cxfa_drawwidget.h"
#include "xfa/model/pagewidgets/cxfa_pushbuttonwidget.h"
#include "xfa/model/tests/xfa_fieldwidget_test_util.h"
#include "xfa/model/tests/xfa_io_test_util.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"

namespace cxfa_widgethandler_test {

using xfa_fieldwidget_test::Box;
using xfa_fieldwidget_test::FieldWidgetTest;
using xfa_fieldwidget_test::Letter;
using xfa_fieldwidget_test::Logs;

std::string Check(const std::string& name, float y, const std::string& inside,
                  const std::string& attrs = "") {
  return "<field " + Box(name, 10, y, 100, 20) + attrs +
         "><ui><checkButton/></ui><items><integer>1</integer><integer>0</integer></items>" +
         inside + "</field>";
}

class WidgetHandlerTest : public FieldWidgetTest {};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The XML in the canonical form xmllint writes; the text itself without
// the tool.
std::string Canonical(const std::string& xml) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("xfa_created_" + std::to_string(getpid()) + ".xml");
  { std::ofstream(path, std::ios::binary) << xml; }
  std::string out;
  if (FILE* pipe = popen(("xmllint --c14n " + path.string() + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) out.clear();
  }
  std::filesystem::remove(path);
  return out;
}

TEST_F(WidgetHandlerTest, FocusMovesKillFirstAndSkipsHiddenWidgets) {
  const std::string events = Logs("enter") + Logs("exit");
  Run(Letter(Check("a", 10, events) + Check("b", 40, events)));
  CXFA_Widget* a = Widget(u"a");
  CXFA_Widget* b = Widget(u"b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(handler->OnSetFocus(nullptr, nullptr), 0);
  EXPECT_EQ(handler->OnSetFocus(a, nullptr), 1);
  EXPECT_TRUE(a->IsFocused());
  // Again onto itself: it loses the focus and takes it back.
  EXPECT_EQ(handler->OnSetFocus(a, a), 1);
  EXPECT_TRUE(a->IsFocused());
  // A widget that does not hold the focus is never told to lose it.
  EXPECT_EQ(handler->OnSetFocus(b, b), 1);
  const std::vector<std::string> moves = {"4 a", "5 a", "4 a", "4 b"};
  EXPECT_EQ(Log(), moves);
  // Null: the old widget only loses the focus.
  Log().clear();
  EXPECT_EQ(handler->OnSetFocus(nullptr, b), 1);
  EXPECT_FALSE(b->IsFocused());
  const std::vector<std::string> away = {"5 b"};
  EXPECT_EQ(Log(), away);
  // A widget that is not visible never gets the focus nor a hit; the old
  // one still loses it.
  Log().clear();
  b->ModifyStatus(0, kXFAWidgetStatusVisible);
  EXPECT_EQ(handler->OnSetFocus(b, a), 1);
  EXPECT_FALSE(a->IsFocused());
  EXPECT_FALSE(b->IsFocused());
  const std::vector<std::string> lost = {"5 a"};
  EXPECT_EQ(Log(), lost);
  const CKL_RectF& box = static_cast<CXFA_FieldWidget*>(b)->GetUIRect();
  EXPECT_EQ(handler->OnHitTest(b, box.left + 1, box.top + 1), 0u);
  EXPECT_EQ(handler->OnHitTest(a, 12, 12), 17u);
}

TEST_F(WidgetHandlerTest, EventsByTypeAndWhatRefusesThem) {
  Run(Letter(Check("f", 10,
                   Logs("click") + "<calculate><script>log</script></calculate>"
                                   "<validate><script>log</script></validate>") +
             Check("bare", 40, "") + "<draw " + Box("d", 10, 80, 50, 20) + ">" + Logs("click") +
             "<value><text>x</text></value></draw>"));
  CXFA_WidgetData* field = handler->GetWidgetData(Widget(u"f"));
  CXFA_WidgetData* bare = handler->GetWidgetData(Widget(u"bare"));
  CXFA_WidgetData* draw = handler->GetWidgetData(Node(u"d"));
  ASSERT_TRUE(field && bare && draw);
  EXPECT_EQ(handler->GetWidgetData(Node(u"f")), field);
  const struct {
    CXFA_WidgetData* data;
    int32_t type;
    bool has;
  } kHas[] = {{field, 0, true},   {field, 1, false},  {field, 28, true},  {field, 29, true},
              {field, 30, false}, {field, 31, false}, {field, -1, false}, {field, 27, false},
              {bare, 28, false},  {bare, 29, false},  {draw, 0, false},   {nullptr, 0, false}};
  for (const auto& c : kHas) EXPECT_EQ(handler->HasEvent(c.data, c.type), c.has) << c.type;
  // Asking created nothing.
  EXPECT_EQ(bare->GetCalculate(false), nullptr);
  EXPECT_EQ(bare->GetValidate(), nullptr);

  const struct {
    CXFA_WidgetData* data;
    int32_t type;
    int32_t validations;
    int32_t result;
    size_t logged;
  } kRun[] = {{field, 0, 1, 1, 1},   {field, 1, 1, -1, 0},  {field, 30, 1, -1, 0},
              {field, 31, 1, -1, 0}, {field, -3, 1, -1, 0}, {field, 29, 0, -2, 0},
              {field, 29, 1, 1, 1},  {draw, 0, 1, -1, 0},   {nullptr, 0, 1, -1, 0}};
  for (const auto& c : kRun) {
    SCOPED_TRACE(c.type);
    Log().clear();
    host.validations = c.validations;
    CXFA_EventParam param;
    param.type = c.type;
    param.target = c.data;
    EXPECT_EQ(handler->ProcessEvent(c.data, &param), c.result);
    EXPECT_EQ(Log().size(), c.logged);
  }
  EXPECT_EQ(handler->ProcessEvent(field, nullptr), -1);
  // The widget form and the node form run the same.
  Log().clear();
  CXFA_EventParam click;
  EXPECT_EQ(handler->ProcessEvent(Widget(u"f"), &click), 1);
  EXPECT_EQ(handler->RunEvent(field, &click), 1);
  EXPECT_EQ(Log().size(), 2u);
  // A calculation runs with its dependents as a top-level call.
  Log().clear();
  CXFA_EventParam calculate;
  calculate.type = XFA_EVENT_Calculate;
  handler->ProcessEvent(field, &calculate);
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(WidgetHandlerTest, PropertiesForwardToTheWidget) {
  Run(Letter(Check("f", 10, "<assist><toolTip>Tip</toolTip></assist>", " rotate=\"90\"")));
  CXFA_Widget* widget = Widget(u"f");
  ASSERT_NE(widget, nullptr);
  CKL_ByteString name;
  handler->GetName(widget, name);
  EXPECT_TRUE(name == "XFA_Field");
  CKL_WideString text;
  EXPECT_TRUE(handler->GetName(widget, text, 0));
  EXPECT_EQ(xfa_test_runtime::Narrow(text), "f");
  // The SOM forms need the scripting runtime's services (not installed
  // here); they still answer true.
  EXPECT_TRUE(handler->GetName(widget, text, 2));
  EXPECT_TRUE(handler->GetToolTip(widget, text));
  EXPECT_EQ(xfa_test_runtime::Narrow(text), "Tip");
  EXPECT_EQ(handler->GetPageView(widget), view->GetPageView(0));
  EXPECT_EQ(handler->GetStatus(widget), widget->GetStatus());
  // Turned a quarter about its top-left corner (10, 10): 20 wide, 100 high.
  CKL_RectF rect;
  handler->GetRotatedRect(widget, rect);
  EXPECT_NEAR(rect.width, 20, 0.01);
  EXPECT_NEAR(rect.height, 100, 0.01);
  // The focus rectangle of a check button is its box, rotated.
  EXPECT_EQ(handler->GetBBox(widget, rect, 0x12345, 1), 1);
  EXPECT_NEAR(rect.width, 10, 0.01);
  EXPECT_EQ(handler->GetBBox(widget, rect, 0, 0), 1);
  EXPECT_NEAR(rect.width, 612, 0.1);
  int key = 0;
  handler->SetPrivateData(widget, &key, &key, nullptr);
  EXPECT_EQ(handler->GetPrivateData(widget, &key), &key);
  EXPECT_EQ(handler->OnSetCursor(widget, 0, 0), 1);
  // Only combo boxes open a list: a check button is left alone.
  handler->OpenDropDown(widget);
}

// A widget whose edit operations answer their own numbers.
class NumberedWidget : public CXFA_Widget {
 public:
  int32_t CanUndo() override { return 29; }
  int32_t CanRedo() override { return 30; }
  int32_t Undo() override { return 31; }
  int32_t Redo() override { return 32; }
  int32_t CanCopy() override { return 33; }
  int32_t CanCut() override { return 34; }
  int32_t CanPaste() override { return 35; }
  int32_t CanSelectAll() override { return 36; }
  int32_t CanDelete() override { return 37; }
  int32_t CanDeSelect() override { return 38; }
  int32_t Copy(CKL_WideString& text) override {
    text = u"copied";
    return 39;
  }
  int32_t Cut(CKL_WideString& text) override {
    text = u"cut";
    return 40;
  }
  int32_t Paste(const CKL_WideString& text) override { return text == u"p" ? 41 : 0; }
  int32_t SelectAll() override { return 42; }
  int32_t Delete() override { return 43; }
  int32_t DeSelect() override { return 44; }
};

TEST(WidgetEditHandlerTest, EachCommandReachesItsWidgetSlot) {
  NumberedWidget widget;
  CXFA_WidgetEditHandler edit;
  CXFA_WidgetHandler handler;
  CKL_WideString text;
  const int32_t answers[] = {
      edit.CanCopy(&widget),      edit.CanCut(&widget),    edit.CanPaste(&widget),
      edit.CanSelectAll(&widget), edit.CanDelete(&widget), edit.CanDeSelect(&widget),
      edit.Copy(&widget, text),   edit.Cut(&widget, text), edit.Paste(&widget, u"p"),
      edit.SelectAll(&widget),    edit.Delete(&widget),    edit.DeSelect(&widget),
      edit.CanUndo(&widget),      edit.CanRedo(&widget),   edit.Undo(&widget),
      edit.Redo(&widget)};
  const int32_t expected[] = {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 29, 30, 31, 32};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(answers[i], expected[i]) << i;
  EXPECT_TRUE(text == u"cut");
  const int32_t menu[] = {
      handler.CanUndo(&widget),    handler.CanRedo(&widget),   handler.CanPaste(&widget),
      handler.CanCopy(&widget),    handler.CanCut(&widget),    handler.CanSelectAll(&widget),
      handler.Copy(&widget, text), handler.Cut(&widget, text), handler.Paste(&widget, u"p"),
      handler.SelectAll(&widget),  handler.Undo(&widget),      handler.Redo(&widget)};
  const int32_t menu_expected[] = {29, 30, 35, 33, 34, 36, 39, 40, 41, 42, 31, 32};
  for (size_t i = 0; i < std::size(menu_expected); ++i) EXPECT_EQ(menu[i], menu_expected[i]) << i;
  // Without a view the handler makes nothing.
  EXPECT_EQ(handler.CreateWidget(nullptr, kXFAWidgetKindCheckBox, nullptr), nullptr);
}

TEST_F(WidgetHandlerTest, CreatedContainersGetTheirWidgetClass) {
  Run(Letter("<subform " + Box("host", 0, 0, 400, 400) + " layout=\"tb\"/>"));
  CXFA_Widget* parent = Widget(u"host");
  ASSERT_NE(parent, nullptr);
  const struct {
    int32_t kind;
    const char* widget_name;  // empty: no widget class yet
  } kKinds[] = {{1, "XFA_Field"},
                {2, "XFA_Field"},
                {3, "XFA_Field"},
                {4, ""},
                {5, ""},
                {6, ""},
                {7, ""},
                {8, ""},
                {9, ""},
                {10, ""},
                {11, ""},
                {12, ""},
                {13, "XFA_Draw"},
                {14, "XFA_Draw"},
                {15, "XFA_Draw"},
                {16, "XFA_Draw"},
                {17, "XFA_Draw"},
                {18, "XFA_ExclGroup"},
                {19, "XFA_SubForm"}};
  for (const auto& c : kKinds) {
    SCOPED_TRACE(c.kind);
    CXFA_Widget* made = handler->CreateWidget(parent, c.kind, nullptr);
    if (!*c.widget_name) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    CKL_ByteString name;
    handler->GetName(made, name);
    EXPECT_TRUE(name == c.widget_name);
  }
  CXFA_Node* host_node = Node(u"host");
  ASSERT_NE(host_node, nullptr);
  // Every kind made one container in the form and one in the template.
  int containers = 0;
  for (CXFA_Node* child = host_node->GetFirstChild(); child; child = child->GetNextSibling())
    if (child->GetKind() == XFA_NODEKIND_Form) ++containers;
  EXPECT_EQ(containers, 19);
  int templates = 0;
  for (CXFA_Node* child = host_node->GetPrototype()->GetFirstChild(); child;
       child = child->GetNextSibling())
    if (child->GetElement() == 58 || child->GetElement() == 149 || child->GetElement() == 70 ||
        child->GetElement() == 80)
      ++templates;
  EXPECT_EQ(templates, 19);
  // The push button is ready to show: its caption and bind.
  auto* button = static_cast<CXFA_PushButtonWidget*>(
      host_node->GetFirstChild()
          ? CXFA_WidgetFactory::GetWidget(
                view->GetLayoutProcessor()->GetLayoutItem(host_node->GetFirstChild()))
          : nullptr);
  ASSERT_NE(button, nullptr);
  CXFA_Node* caption = button->GetWidgetData()->GetCaption(false);
  ASSERT_NE(caption, nullptr);
  CXFA_Node* value = CXFA_CaptionData(caption).GetValue();
  ASSERT_TRUE(value && value->GetFirstChild());
  EXPECT_EQ(xfa_test_runtime::Narrow(value->GetFirstChild()->GetContentString(true)), "Button");
  CXFA_Node* bind = button->GetWidgetData()->GetBind(false);
  ASSERT_NE(bind, nullptr);
  CKL_WideString match;
  bind->GetAttribute(u"match", match, false, true);
  EXPECT_EQ(xfa_test_runtime::Narrow(match), "none");
  // The template and form fragments, canonical, equal the committed ones.
  // The template is written from its nodes; the form packet holds what
  // the form keeps of its own (the push button's caption).
  const bool canonical_tool = std::system("command -v xmllint >/dev/null 2>&1") == 0;
  if (!canonical_tool) std::printf("xmllint is not installed: the fragments are not compared\n");
  for (const char16_t* packet : {u"template", u"form"}) {
    if (!canonical_tool) break;
    const std::string name(packet, packet + std::char_traits<char16_t>::length(packet));
    SCOPED_TRACE(name);
    xfa_io_test::MemoryWrite out;
    ASSERT_TRUE(form()->ExportPacket(packet, &out, true, nullptr,
                                     name == "template" ? XFA_EXPORT_TemplateNodes : 0));
    const std::string expected_path =
        std::string(XFA_MODEL_DIR "/tests/data/created/") + name + ".c14n.xml";
    EXPECT_EQ(Canonical(out.data), ReadFile(expected_path)) << out.data;
  }
  // Unknown kinds make nothing.
  EXPECT_EQ(handler->CreateWidget(parent, 0, nullptr), nullptr);
  EXPECT_EQ(handler->CreateWidget(parent, 20, nullptr), nullptr);
  // Without a parent the nodes are made but held by no tree: the document
  // keeps them to free them at close.
  CXFA_Document* dom = form()->GetXFADocument();
  const size_t purged = dom->GetPurgeList().size();
  EXPECT_EQ(handler->CreateWidget(nullptr, kXFAWidgetKindCheckBox, nullptr), nullptr);
  EXPECT_EQ(dom->GetPurgeList().size(), purged + 2);
  // Before a sibling: the new container takes its place.
  CXFA_Node* first = host_node->GetFirstChild();
  CXFA_Widget* first_widget =
      CXFA_WidgetFactory::GetWidget(view->GetLayoutProcessor()->GetLayoutItem(first));
  CXFA_Widget* front = handler->CreateWidget(parent, kXFAWidgetKindSubform, first_widget);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(host_node->GetFirstChild(), front->GetWidgetData()->GetNode());
}

// Scripts that change the form's structure inside the click of a check
// button: the handler's update depth holds the relayout off until the
// click is over, and the next update lays the form out again.
TEST_F(WidgetHandlerTest, ClickScriptsChangingTheFormRunInsideTheGuard) {
  const struct {
    const char* script;
    int instances;
  } kScripts[] = {{"remove $form.form1._item 0", 1}, {"add $form.form1._item", 3}, {"reset", 2}};
  for (const auto& c : kScripts) {
    const char* script = c.script;
    SCOPED_TRACE(script);
    TearDown();
    SetUp();
    Run(Letter(
        "<subform name=\"item\" layout=\"tb\" w=\"200pt\"><occur min=\"0\" max=\"5\" "
        "initial=\"2\"/>" +
        Check("c", 0,
              "<event activity=\"click\"><script>" + std::string(script) + "</script></event>") +
        "</subform>"));
    CXFA_Node* item = Node(u"item");
    ASSERT_NE(item, nullptr);
    CXFA_Widget* widget = Widget(u"c");
    ASSERT_NE(widget, nullptr);
    const CKL_RectF& box = static_cast<CXFA_FieldWidget*>(widget)->GetUIRect();
    Click(widget, box.left + 5, box.top + 5);
    view->UpdateForm();
    EXPECT_EQ(view->GetLayoutStatus(), 100);
    int instances = 0;
    // The clicked instance may be gone: count from the form's root.
    for (CXFA_Node* child = Node(u"form1")->GetFirstChild(); child; child = child->GetNextSibling())
      if (child->GetElement() == 80 && !child->HasFlag(XFA_NODEFLAG_Removed) &&
          xfa_test_runtime::NameOf(child) == u"item")
        ++instances;
    EXPECT_EQ(instances, c.instances);
    // The form still draws and takes input after the change.
    if (CXFA_Widget* again = Widget(u"c")) {
      CKL_Bitmap bitmap;
      Paint(again, bitmap, 300, 300);
      handler->OnMouseMove(again, 0, 15, 15);
    }
  }
}

}  // namespace cxfa_widgethandler_test

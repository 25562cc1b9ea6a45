// An opened form run through its document view: merge with the data,
// layout, the events, calculations and validations in their order, the
// update after changes, global binds, bindItems, resets, removed
// instances and the redraw batch, with the test script runtime.
#include "xfa/model/document/cxfa_formdocview.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_submitdata.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_appimpl.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/document/xfa_valuexml.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_io_test_util.h"
#include "xfa/model/tests/xfa_random_values.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"

namespace cxfa_formdocview_test {

using xfa_test_runtime::Narrow;
using xfa_test_runtime::Widen;

// Counts the redraws and answers the two switches as set.
class SwitchHost final : public xfa_formdoc_test::RecordingDocHost {
 public:
  struct Redraw {
    int32_t page;
    CKL_RectF rect;
  };
  void InvalidateRect(int32_t page, const CKL_RectF& rect, uint32_t) override {
    redraws.push_back({page, rect});
  }
  int32_t IsCalculationsEnabled(CXFA_FormDoc*) override { return calculations; }
  int32_t IsValidationsEnabled(CXFA_FormDoc*) override { return validations; }
  void SetChangeMark(CXFA_FormDoc*) override { ++changes; }
  void PageViewEvent(CXFA_PageView*, uint32_t event) override { page_events.push_back(event); }
  std::vector<uint32_t> page_events;
  int32_t SubmitData(CXFA_FormDoc*, CXFA_SubmitData* submit) override {
    submits.emplace_back(Narrow(submit->GetTarget()), submit->GetFormat());
    return submit_answer;
  }
  std::vector<std::pair<std::string, int32_t>> submits;
  int32_t submit_answer = 1;
  void WidgetEvent(CXFA_Widget* widget, CXFA_WidgetData*, uint32_t event,
                   XFA_WidgetEventArgs* args) override {
    widget_events.push_back({widget, event, args ? args->a : -1, args ? args->b : -1});
    // The texts of an added item live only for the call.
    if (event == kXFAWidgetEventItemAdded && args)
      added.emplace_back(Narrow(*reinterpret_cast<const CKL_WideString*>(args->a)),
                         Narrow(*reinterpret_cast<const CKL_WideString*>(args->b)));
  }
  std::vector<std::pair<std::string, std::string>> added;
  struct WidgetEventRecord {
    CXFA_Widget* widget;
    uint32_t event;
    intptr_t a, b;
  };
  std::vector<WidgetEventRecord> widget_events;
  std::vector<Redraw> redraws;
  int32_t calculations = 1;
  int32_t validations = 1;
  int changes = 0;
};

std::string Package(const std::string& fields, const std::string& data) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">"
         "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
         "<subform name=\"form1\" layout=\"tb\">"
         "<pageSet><pageArea name=\"p\"><contentArea x=\"0.5in\" y=\"0.5in\" w=\"7in\" h=\"9in\"/>"
         "<medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/></pageArea></pageSet>" +
         fields +
         "</subform></template>"
         "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>" +
         data + "</xfa:data></xfa:datasets></xdp:xdp>";
}

std::string Field(const std::string& name, const std::string& inside) {
  return "<field name=\"" + name + "\" w=\"2in\" h=\"0.5in\">" + inside + "</field>";
}

std::string Event(const std::string& activity, const std::string& script,
                  const std::string& ref = "") {
  return "<event activity=\"" + activity + "\"" + (ref.empty() ? "" : " ref=\"" + ref + "\"") +
         "><script>" + script + "</script></event>";
}

class FormDocViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.reset(XFA_CreateApp(&app_host));
    ASSERT_TRUE(app);
    handler = app->GetDocHandler();
  }
  void TearDown() override {
    runtime.reset();
    if (doc) handler->ReleaseDoc(doc);
  }
  // Opens and lays the form out as the application does.
  void Run(const std::string& xdp) {
    pdf = std::make_unique<xfa_formdoc_test::TestPDF>();
    pdf->SetXFA(xdp);
    doc = app->CreateDoc(&host, pdf->document.get());
    ASSERT_NE(doc, nullptr);
    if (with_scripts) runtime = std::make_unique<xfa_test_runtime::Installed>(form());
    handler->StartLoad(doc);
    ASSERT_EQ(handler->DoLoad(doc, nullptr), CXFA_DocHandler::kLoaded);
    handler->FinishLoad(doc);
    view = static_cast<CXFA_FormDocView*>(handler->CreateDocView(doc, 0));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->StartLayout(0), 0);
    ASSERT_EQ(view->DoLayout(0), 100);
    view->FinishLayout();
  }
  CXFA_FormDocument* form() { return static_cast<CXFA_FormDocument*>(doc); }
  CXFA_Node* Find(const std::string& som) {
    std::vector<CXFA_Node*> found;
    xfa_test_runtime::Resolve(nullptr, Widen(som), 0, found);
    return found.empty() ? nullptr : found.front();
  }
  CXFA_WidgetData* Widget(const std::string& som) { return CXFA_WidgetData::FromNode(Find(som)); }
  std::string Value(const std::string& som) {
    CKL_WideString text;
    CXFA_WidgetData* data = Widget(som);
    if (!data || !data->GetFormattedValue(text, kXFAValueRaw)) return "<none>";
    return Narrow(text);
  }
  std::string Content(const std::string& som) {
    CXFA_Node* node = Find(som);
    CKL_WideString text;
    if (!node || !node->GetContent(text, false, false)) return "<none>";
    return Narrow(text);
  }
  std::string Datasets(int32_t flags = 0) {
    xfa_io_test::MemoryWrite out;
    handler->ExportPacket(doc, "datasets", &out, 0, 0, flags);
    return out.data;
  }

  xfa_formdoc_test::ConsoleAppHost app_host;
  SwitchHost host;
  std::unique_ptr<CXFA_App> app;
  CXFA_DocHandler* handler = nullptr;
  std::unique_ptr<xfa_formdoc_test::TestPDF> pdf;
  CXFA_FormDoc* doc = nullptr;
  std::unique_ptr<xfa_test_runtime::Installed> runtime;
  bool with_scripts = true;
  CXFA_FormDocView* view = nullptr;
};

TEST_F(FormDocViewTest, OpenedFormTakesItsDataAndRunsItsEventsInOrder) {
  Run(Package(
      Field("a", "<ui><textEdit/></ui>" + Event("initialize", "log") + Event("docReady", "log") +
                     Event("ready", "log", "$form") + Event("ready", "log", "$layout")) +
          Field("b", "<ui><textEdit/></ui><value><text>x</text></value>") +
          Field("c",
                "<ui><numericEdit/></ui><calculate><script>return 42</script>"
                "</calculate>"),
      "<form1><a>7</a></form1>"));
  EXPECT_EQ(view->GetLayoutStatus(), 100);
  // Initialize during the merge, the form-ready events when it is done,
  // the layout-ready ones after the layout, docReady last.
  const std::vector<std::string> order = {"8 a", "25 a", "25 a", "3 a"};
  EXPECT_EQ(xfa_test_runtime::g_state.log, order);
  EXPECT_EQ(Value("$form.form1.a"), "7");
  EXPECT_EQ(Value("$form.form1.b"), "x");
  EXPECT_EQ(Value("$form.form1.c"), "42");
  // A field without data makes its data node with its value.
  EXPECT_EQ(Content("$record.b"), "x");
  EXPECT_EQ(view->CountUnboundWidgets(), 0u);

  ASSERT_EQ(view->CountPageViews(), 1);
  CXFA_PageView* page = view->GetPageView(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(view->GetPageView(0), page);
  EXPECT_EQ(view->GetPageView(1), nullptr);
  EXPECT_EQ(view->GetPageView(-1), nullptr);
  EXPECT_EQ(view->GetPageViewIndex(page), 0);
  EXPECT_NEAR(view->GetPageRect(0).right, 612.0f, 0.1f);
  EXPECT_NEAR(view->GetPageRect(0).top, 792.0f, 0.1f);

  std::vector<CXFA_Node*> fields;
  view->GetObjectsOnPage(0, u"field", false, fields);
  EXPECT_EQ(fields.size(), 3u);
  std::vector<CXFA_Node*> page_area;
  view->GetObjectsOnPage(0, u"pageArea", false, page_area);
  ASSERT_EQ(page_area.size(), 1u);
  EXPECT_EQ(page_area[0]->GetClassNameString(), u"pageArea");
  std::vector<CXFA_Node*> none;
  view->GetObjectsOnPage(0, u"field", true, none);
  EXPECT_TRUE(none.empty());
}

// Generated forms of 1 to 6 fields, each with every event of the first
// layout: the whole form's initialize events come first, then its initial
// calculations, its validations, the form-ready, layout-ready and docReady
// events, each group in document order and each with its own target.
TEST_F(FormDocViewTest, RunOrderOfGeneratedForms) {
  for (int count : {1, 2, 3, 6}) {
    std::string fields;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
      const std::string name = "f" + std::to_string(i);
      fields += Field(name, "<ui><textEdit/></ui>" + Event("docReady", "log") +
                                Event("ready", "log", "$layout") + Event("ready", "log", "$form") +
                                Event("initialize", "log") +
                                "<calculate><script>log\nreturn v</script></calculate>"
                                "<validate><script>log</script></validate>");
    }
    for (const char* type : {"8 ", "26 ", "29 ", "25 ", "25 ", "3 "})
      for (int i = 0; i < count; ++i) expected.push_back(type + ("f" + std::to_string(i)));
    if (doc) {
      runtime.reset();
      handler->ReleaseDoc(doc);
      doc = nullptr;
    }
    Run(Package("<subform name=\"s\" layout=\"tb\">" + fields + "</subform>", ""));
    EXPECT_EQ(xfa_test_runtime::g_state.log, expected) << count;
    EXPECT_EQ(view->CountQueuedValidations(), 0u) << count;
  }
}

// A host that refuses calculations and validations: nothing of them runs
// and both stay queued for the next pass.
TEST_F(FormDocViewTest, RefusedCalculationsAndValidationsStayQueued) {
  host.calculations = 0;
  host.validations = 0;
  std::string fields;
  for (int i = 0; i < 3; ++i)
    fields +=
        Field("f" + std::to_string(i), Event("initialize", "log") +
                                           "<calculate><script>log\nreturn 1</script></calculate>"
                                           "<validate><script>log</script></validate>");
  Run(Package(fields, ""));
  EXPECT_EQ(xfa_test_runtime::g_state.log, (std::vector<std::string>{"8 f0", "8 f1", "8 f2"}));
  EXPECT_EQ(view->CountQueuedValidations(), 3u);
  view->UpdateForm();
  EXPECT_EQ(view->CountQueuedValidations(), 3u);
  EXPECT_EQ(view->RunInitialCalculations(), 0);
  EXPECT_EQ(xfa_test_runtime::g_state.log.size(), 3u);
  host.calculations = 1;
  host.validations = 1;
  EXPECT_EQ(view->RunInitialCalculations(), 1);
  EXPECT_EQ(view->RunQueuedValidations(), 1);
  EXPECT_EQ(xfa_test_runtime::g_state.log,
            (std::vector<std::string>{"8 f0", "8 f1", "8 f2", "26 f0", "26 f1", "26 f2", "29 f0",
                                      "29 f1", "29 f2"}));
}

// 1,000 random values of each type in fields of an opened form under the
// built-in en_US, de_DE, fr_FR and zh_CN: set through the edit picture,
// the edit text comes back, and the data keeps the canonical value.
TEST_F(FormDocViewTest, EditTextRoundTripsInAnOpenedForm) {
  const char* locales[] = {"en_US", "de_DE", "fr_FR", "zh_CN"};
  const struct {
    const char* content;
    const char* ui;
  } kinds[] = {{"date", "dateTimeEdit"},
               {"time", "dateTimeEdit"},
               {"dateTime", "dateTimeEdit"},
               {"float", "numericEdit"},
               {"text", "textEdit"}};
  std::string fields;
  for (const char* locale : locales)
    for (const auto& kind : kinds)
      fields += "<field name=\"" + std::string(kind.content) + "_" + locale + "\" locale=\"" +
                locale + "\" w=\"1in\" h=\"0.2in\"><ui><" + kind.ui + "/></ui><value><" +
                kind.content + "/></value></field>";
  Run(Package(fields, ""));
  std::mt19937 random(2281);
  for (const char* locale : locales) {
    for (const auto& kind : kinds) {
      const std::string name = std::string(kind.content) + "_" + locale;
      CXFA_WidgetData* data = Widget("$form.form1." + name);
      ASSERT_NE(data, nullptr) << name;
      const std::string content_name(kind.content);
      const std::u16string content(content_name.begin(), content_name.end());
      for (int i = 0; i < 1000; ++i) {
        const std::string canonical = xfa_random_values::Canonical(random, content);
        data->SetValueText(Widen(canonical), kXFAValueRaw, -1);
        CKL_WideString edit;
        data->GetFormattedValue(edit, kXFAValueEdit);
        data->SetValueText(edit, kXFAValueEdit, -1);
        CKL_WideString again;
        data->GetFormattedValue(again, kXFAValueEdit);
        ASSERT_EQ(Narrow(again), Narrow(edit)) << name << " " << canonical;
        // The short forms of the calendar types may drop a century or the
        // seconds; numbers and texts reach the data whole.
        if (content_name == "float" || content_name == "text") {
          ASSERT_EQ(Content("$record." + name), canonical) << name;
        }
      }
    }
  }
}

// Stands in for the page widgets of a later layer.
class PieceWidget final : public CXFA_Widget {
 public:
  CXFA_PageView* GetPageView() override { return nullptr; }
  int32_t GetRotate() override { return 0; }
};

TEST_F(FormDocViewTest, WidgetsOfAContainerFollowItsLayoutPieces) {
  std::string rows;
  for (int i = 0; i < 30; ++i) rows += Field("r" + std::to_string(i), "<ui><textEdit/></ui>");
  Run(Package("<subform name=\"s\" layout=\"tb\" w=\"7in\">" + rows + "</subform>", ""));
  CXFA_WidgetData* data = Widget("$form.form1.s");
  ASSERT_NE(data, nullptr);
  CXFA_LayoutItem* first = view->GetLayoutProcessor()->GetLayoutItem(data->GetNode());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);  // the subform runs over two pages
  // The factory made a subform widget for each piece.
  CXFA_Widget* made = data->GetNextWidget(nullptr);
  ASSERT_NE(made, nullptr);
  CKL_ByteString name;
  made->GetName(name);
  EXPECT_EQ(name, "XFA_SubForm");
  EXPECT_EQ(made->GetLayoutItem(), first);
  ASSERT_NE(data->GetNextWidget(made), nullptr);
  EXPECT_EQ(data->GetNextWidget(made)->GetLayoutItem(), first->next);
  EXPECT_TRUE(made->IsVisible());
  PieceWidget one, two;
  first->SetUserData(kXFAPageWidgetKey, &one, nullptr);
  first->next->SetUserData(kXFAPageWidgetKey, &two, nullptr);
  EXPECT_EQ(data->GetNextWidget(nullptr), &one);
  EXPECT_EQ(data->GetNextWidget(&one), &two);
  EXPECT_EQ(data->GetNextWidget(&two), nullptr);
  PieceWidget stranger;
  EXPECT_EQ(data->GetNextWidget(&stranger), nullptr);

  host.widget_events.clear();
  data->NotifyWidgets(6, 3, 0, nullptr);
  data->NotifyWidgets(7, 1, 2, &two);
  ASSERT_EQ(host.widget_events.size(), 3u);
  EXPECT_EQ(host.widget_events[0].widget, &one);
  EXPECT_EQ(host.widget_events[1].widget, &two);
  EXPECT_EQ(host.widget_events[1].event, 6u);
  EXPECT_EQ(host.widget_events[1].a, 3);
  EXPECT_EQ(host.widget_events[2].widget, &two);
  EXPECT_EQ(host.widget_events[2].event, 7u);
  EXPECT_EQ(host.widget_events[2].b, 2);
  first->SetUserData(kXFAPageWidgetKey, nullptr, nullptr);
  first->next->SetUserData(kXFAPageWidgetKey, nullptr, nullptr);
}

// The host draws a static form's widgets: it hears of items added to and
// removed from a list, for each widget of the field.
TEST_F(FormDocViewTest, ListItemsReachTheHostOfALaidOutStaticForm) {
  Run(Package(Field("l", "<ui><choiceList/></ui><items><text>a</text></items>"), ""));
  CXFA_WidgetData* list = Widget("$form.form1.l");
  ASSERT_NE(list, nullptr);
  CXFA_LayoutItem* item = view->GetLayoutProcessor()->GetLayoutItem(list->GetNode());
  ASSERT_NE(item, nullptr);
  PieceWidget widget;
  item->SetUserData(kXFAPageWidgetKey, &widget, nullptr);
  host.widget_events.clear();
  list->InsertItem(u"Two", u"2", -1, false);
  list->InsertItem(u"Three", u"", 0, false);
  EXPECT_TRUE(list->DeleteItem(1, false));
  EXPECT_FALSE(list->DeleteItem(7, false));
  ASSERT_EQ(host.widget_events.size(), 3u);
  EXPECT_EQ(host.widget_events[0].widget, &widget);
  EXPECT_EQ(host.added,
            (std::vector<std::pair<std::string, std::string>>{{"Two", "2"}, {"Three", "Three"}}));
  EXPECT_EQ(host.widget_events[2].event, kXFAWidgetEventItemRemoved);
  EXPECT_EQ(host.widget_events[2].a, 1);
  // Without a complete layout the host hears nothing.
  item->SetUserData(kXFAPageWidgetKey, nullptr, nullptr);
  view->ResetLayout();
  host.widget_events.clear();
  list->InsertItem(u"Four", u"4", -1, false);
  EXPECT_TRUE(host.widget_events.empty());
}

// A static form's host hears of every value set from outside the widgets:
// by a calculation, a content change and a reset, before and after each.
TEST_F(FormDocViewTest, StaticFormValueChangesAreAnnouncedAroundThem) {
  Run(Package(Field("a", "<ui><textEdit/></ui><value><text>d</text></value>") +
                  Field("c",
                        "<ui><textEdit/></ui><calculate><script>touch $form.form1.a\n"
                        "return calc</script></calculate>"),
              ""));
  CXFA_WidgetData* a = Widget("$form.form1.a");
  CXFA_WidgetData* c = Widget("$form.form1.c");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);
  CXFA_LayoutItem* item_a = view->GetLayoutProcessor()->GetLayoutItem(a->GetNode());
  CXFA_LayoutItem* item_c = view->GetLayoutProcessor()->GetLayoutItem(c->GetNode());
  PieceWidget widget_a, widget_c;
  item_a->SetUserData(kXFAPageWidgetKey, &widget_a, nullptr);
  item_c->SetUserData(kXFAPageWidgetKey, &widget_c, nullptr);
  auto events = [this] {
    std::vector<std::pair<CXFA_Widget*, uint32_t>> out;
    for (const auto& record : host.widget_events) out.emplace_back(record.widget, record.event);
    host.widget_events.clear();
    return out;
  };
  host.widget_events.clear();
  c->SetValueText(u"old", kXFAValueRaw, -1);
  EXPECT_EQ(c->ProcessCalculate(), 1);
  EXPECT_EQ(events(),
            (std::vector<std::pair<CXFA_Widget*, uint32_t>>{{&widget_c, 6}, {&widget_c, 7}}));
  EXPECT_EQ(c->ProcessCalculate(), -1);  // same value: nothing
  EXPECT_TRUE(events().empty());
  a->GetNode()->SetContent(u"typed", true);
  EXPECT_EQ(events(),
            (std::vector<std::pair<CXFA_Widget*, uint32_t>>{{&widget_a, 6}, {&widget_a, 7}}));
  view->ResetData(nullptr);
  EXPECT_EQ(events(), (std::vector<std::pair<CXFA_Widget*, uint32_t>>{
                          {&widget_a, 6}, {&widget_a, 7}, {&widget_c, 6}, {&widget_c, 7}}));
  EXPECT_EQ(Value("$form.form1.a"), "d");
  item_a->SetUserData(kXFAPageWidgetKey, nullptr, nullptr);
  item_c->SetUserData(kXFAPageWidgetKey, nullptr, nullptr);
}

TEST_F(FormDocViewTest, DocCloseEventsRunAtClose) {
  Run(Package(Field("a", Event("docClose", "log")), ""));
  EXPECT_TRUE(xfa_test_runtime::g_state.log.empty());
  form()->Close();
  EXPECT_EQ(xfa_test_runtime::g_state.log, std::vector<std::string>{"2 a"});
}

TEST_F(FormDocViewTest, ChangedFieldsAreCalculatedOnceAtTheUpdate) {
  Run(Package(Field("a", "<ui><numericEdit/></ui>") +
                  Field("b",
                        "<ui><numericEdit/></ui><calculate><script>touch $form.form1.a\n"
                        "log\nreturn 5</script></calculate>"),
              "<form1><a>1</a></form1>"));
  xfa_test_runtime::g_state.log.clear();
  const int changes = host.changes;
  // Changed from outside twice: queued once, the data follows.
  Find("$form.form1.a")->SetContent(u"2", true);
  Find("$form.form1.a")->SetContent(u"3", true);
  EXPECT_EQ(view->CountQueuedCalculations(), 1u);
  EXPECT_EQ(Value("$form.form1.a"), "3");
  EXPECT_EQ(Content("$record.a"), "3");
  EXPECT_GT(host.changes, changes);
  view->UpdateForm();
  EXPECT_EQ(view->CountQueuedCalculations(), 0u);
  // a's own calculation is none; b reads a and runs once.
  EXPECT_EQ(xfa_test_runtime::g_state.log, std::vector<std::string>{"28 b"});
}

TEST_F(FormDocViewTest, UpdateInsideTheUpdateDoesNothing) {
  // b's calculation changes a again and asks for an update: run inside the
  // update it would recurse without end; a waits for the next update.
  Run(Package(Field("a", "<ui><textEdit/></ui>") +
                  Field("b",
                        "<ui><textEdit/></ui><calculate><script>touch $form.form1.a\n"
                        "content $form.form1.a again\nupdate\nlog\nreturn z</script>"
                        "</calculate>"),
              ""));
  view->UpdateForm();
  xfa_test_runtime::g_state.log.clear();
  Find("$form.form1.a")->SetContent(u"q", true);
  view->UpdateForm();
  EXPECT_EQ(xfa_test_runtime::g_state.log, std::vector<std::string>{"28 b"});
  EXPECT_EQ(Value("$form.form1.b"), "z");
  EXPECT_EQ(Value("$form.form1.a"), "again");
  EXPECT_EQ(view->CountQueuedCalculations(), 1u);
}

TEST_F(FormDocViewTest, SwitchedOffCalculationsAndValidationsWait) {
  host.calculations = 0;
  host.validations = 0;
  Run(Package(Field("c",
                    "<calculate><script>log\nreturn 1</script></calculate>"
                    "<validate><script>log</script></validate>"),
              ""));
  EXPECT_TRUE(xfa_test_runtime::g_state.log.empty());
  EXPECT_EQ(view->CountQueuedValidations(), 1u);
  EXPECT_EQ(view->RunInitialCalculations(), 0);
  host.calculations = 1;
  host.validations = 1;
  EXPECT_EQ(view->RunInitialCalculations(), 1);
  EXPECT_EQ(view->RunQueuedValidations(), 1);
  EXPECT_EQ(view->CountQueuedValidations(), 0u);
  EXPECT_EQ(xfa_test_runtime::g_state.log, (std::vector<std::string>{"26 c", "29 c"}));
}

TEST_F(FormDocViewTest, GlobalFieldsShareOneDataNode) {
  const std::string global = "<ui><textEdit/></ui><bind match=\"global\"/>";
  Run(Package("<subform name=\"s1\">" + Field("g", global) + "</subform>" +
                  "<subform name=\"s2\">" + Field("g", global) + "</subform>",
              "<form1><g>hello</g></form1>"));
  EXPECT_EQ(Value("$form.form1.s1.g"), "hello");
  EXPECT_EQ(Value("$form.form1.s2.g"), "hello");
  CXFA_WidgetData* first = Widget("$form.form1.s1.g");
  ASSERT_NE(first, nullptr);
  first->SetValueText(u"bye", kXFAValueRaw, -1);
  first->NotifyValueChanged();
  EXPECT_EQ(Value("$form.form1.s2.g"), "bye");
  EXPECT_EQ(Content("$record.g"), "bye");
}

// Without a scripting runtime no data answers the name: the first field
// makes its own data node in the data tree and the group shares it. (A
// private node, owned by the first field alone, was freed twice at close.)
TEST_F(FormDocViewTest, GlobalFieldsWithoutDataShareTheirNewDataNode) {
  with_scripts = false;
  const std::string global = "<ui><textEdit/></ui><bind match=\"global\"/>";
  Run(Package("<subform name=\"s1\">" + Field("g", global) + "</subform>" +
                  "<subform name=\"s2\">" + Field("g", global) + "</subform>",
              "<form1><other>1</other></form1>"));
  // Found by walking the form: names resolve through the runtime.
  std::vector<CXFA_Node*> fields;
  CXFA_NodeTreeWalker walker(view->GetLayoutProcessor()->GetFormRoot());
  for (CXFA_Node* node = walker.GetRoot(); node; node = walker.MoveToNext()) {
    CKL_WideString name;
    if (node->GetClassNameString() == u"field" && node->GetAttribute(u"name", name, false, true) &&
        name == u"g")
      fields.push_back(node);
  }
  ASSERT_EQ(fields.size(), 2u);
  CXFA_Node* first = fields[0];
  CXFA_Node* second = fields[1];
  ASSERT_NE(first->GetBindingNode(), nullptr);
  EXPECT_EQ(first->GetBindingNode(), second->GetBindingNode());
  EXPECT_NE(first->GetBindingNode()->GetParent(), nullptr);
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(first);
  data->SetValueText(u"shared", kXFAValueRaw, -1);
  data->NotifyValueChanged();
  EXPECT_EQ(Narrow([&] {
              CKL_WideString text;
              CXFA_WidgetData::FromNode(second)->GetFormattedValue(text, kXFAValueRaw);
              return text;
            }()),
            "shared");
  form()->Close();
}

TEST_F(FormDocViewTest, BindItemsFillTheListFromData) {
  const std::string list =
      "<ui><choiceList/></ui><items><text>old</text></items>"
      "<bindItems ref=\"$record.opts.opt[*]\" labelRef=\"label\" valueRef=\"code\"/>";
  const std::string same =
      "<ui><choiceList/></ui><bindItems ref=\"$record.opts.opt[*]\" labelRef=\"label\"/>";
  Run(Package(Field("l", list) + Field("m", same),
              "<form1><opts><opt><label>One</label><code>1</code></opt>"
              "<opt><label>Two</label><code>2</code></opt></opts></form1>"));
  struct Case {
    const char* som;
    int32_t form;
    std::vector<std::string> items;
  } cases[] = {
      {"$form.form1.l", kXFAValueRaw, {"One", "Two"}},
      {"$form.form1.l", kXFAValueDisplay, {"1", "2"}},
      {"$form.form1.m", kXFAValueDisplay, {"One", "Two"}},
  };
  for (const Case& c : cases) {
    CXFA_WidgetData* data = Widget(c.som);
    ASSERT_NE(data, nullptr) << c.som;
    std::vector<std::string> items;
    for (int32_t i = 0; i < data->CountChoiceListItems(); ++i) {
      CKL_WideString text;
      data->GetChoiceListItem(text, i, c.form);
      items.push_back(Narrow(text));
    }
    EXPECT_EQ(items, c.items) << c.som << " " << c.form;
  }
}

TEST_F(FormDocViewTest, ResetGivesTheTemplateValuesBack) {
  Run(Package(Field("a", "<ui><textEdit/></ui><value><text>d</text></value>") +
                  Field("n", "<ui><numericEdit/></ui>"),
              "<form1><a>v</a><n>12</n></form1>"));
  EXPECT_EQ(Value("$form.form1.a"), "v");
  form()->ResetData(0);
  form()->FinishReset();
  EXPECT_EQ(Value("$form.form1.a"), "d");
  EXPECT_EQ(Content("$record.a"), "d");
  EXPECT_EQ(Value("$form.form1.n"), "");
  EXPECT_EQ(Content("$record.n"), "");
}

TEST_F(FormDocViewTest, PasswordValuesNeverReachTheData) {
  Run(Package(Field("pw", "<ui><passwordEdit/></ui>") + Field("t", "<ui><textEdit/></ui>"),
              "<form1><pw>old-secret</pw><t>text</t></form1>"));
  // Read from the file, but a new value empties the data node.
  EXPECT_EQ(Value("$form.form1.pw"), "old-secret");
  Find("$form.form1.pw")->SetContent(u"new-secret", true);
  EXPECT_EQ(Value("$form.form1.pw"), "new-secret");
  EXPECT_EQ(Content("$record.pw"), "");
  view->UpdateDataFromWidgets();
  const std::string datasets = Datasets();
  EXPECT_EQ(datasets.find("secret"), std::string::npos) << datasets;
  EXPECT_NE(datasets.find("text"), std::string::npos) << datasets;
  // Nor the saved form state or the whole package.
  for (const char* packet : {"form", "xdp"}) {
    xfa_io_test::MemoryWrite out;
    ASSERT_EQ(handler->ExportPacket(doc, packet, &out, 1, 0, 0), 1) << packet;
    EXPECT_EQ(out.data.find("secret"), std::string::npos) << packet << "\n" << out.data;
  }
  // A submission carries it; the data stays without it.
  const std::string submitted = Datasets(CXFA_DocHandler::kExportForSubmission);
  EXPECT_NE(submitted.find(">new-secret</pw>"), std::string::npos) << submitted;
  EXPECT_EQ(Content("$record.pw"), "");
  EXPECT_EQ(Datasets(), datasets);
}

TEST_F(FormDocViewTest, SubmitEventsGoToTheHost) {
  Run(Package(Field("b",
                    "<ui><button/></ui><event activity=\"click\"><submit "
                    "target=\"http://example.invalid/in\" format=\"xml\"/></event>"),
              ""));
  CXFA_WidgetData* button = Widget("$form.form1.b");
  ASSERT_NE(button, nullptr);
  CXFA_EventParam param;
  param.type = XFA_EVENT_Click;
  EXPECT_EQ(button->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Click), &param), 1);
  ASSERT_EQ(host.submits.size(), 1u);
  EXPECT_EQ(host.submits[0].first, "http://example.invalid/in");
  EXPECT_EQ(host.submits[0].second, CXFA_SubmitData::kFormatXml);
  host.submit_answer = 0;
  EXPECT_EQ(button->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Click), &param), 0);
}

TEST_F(FormDocViewTest, RemovedInstancesTakeTheirDataAlong) {
  const std::string rows =
      "<subform name=\"rows\"><subform name=\"row\"><occur min=\"0\" max=\"-1\"/>" +
      Field("v", "<ui><textEdit/></ui>") + "</subform></subform>";
  Run(Package(rows, "<form1><rows><row><v>1</v></row><row><v>2</v></row></rows></form1>"));
  EXPECT_EQ(Value("$form.form1.rows.row[1].v"), "2");
  CXFA_Node* manager = Find("$form.form1.rows._row");
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(CXFA_Node::CountInstances(manager), 2);
  ASSERT_NE(CXFA_Node::RemoveInstance(manager, 0), nullptr);
  EXPECT_EQ(Content("$record.rows.row[0].v"), "2");
  EXPECT_EQ(Find("$record.rows.row[1]"), nullptr);
  // The last row leaves its group empty: the group goes too, the data
  // root stays.
  ASSERT_NE(CXFA_Node::RemoveInstance(manager, 0), nullptr);
  EXPECT_EQ(Find("$record.rows"), nullptr);
  EXPECT_NE(Find("$data.form1"), nullptr);
  // A new instance after the update gets its value and data again.
  CXFA_Node::InsertInstance(manager, 0, true);
  view->UpdateForm();
  EXPECT_EQ(Value("$form.form1.rows.row.v"), "");
}

// Data that fields outside the removed instance share stays for them: a
// global value, and a node a dataRef binds outside the instance too.
TEST_F(FormDocViewTest, RemovedInstancesLeaveSharedDataBehind) {
  const std::string global = "<ui><textEdit/></ui><bind match=\"global\"/>";
  const std::string total = "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"$record.total\"/>";
  const std::string rows = Field("g", global) + Field("t", total) +
                           "<subform name=\"row\"><occur min=\"0\" max=\"-1\"/>" +
                           Field("v", "<ui><textEdit/></ui>") + Field("g", global) +
                           Field("t", total) + "</subform>";
  Run(Package(rows,
              "<form1><g>shared</g><total>9</total><row><v>1</v></row><row><v>2</v></row>"
              "</form1>"));
  EXPECT_EQ(Value("$form.form1.row[0].g"), "shared");
  EXPECT_EQ(Value("$form.form1.row[0].t"), "9");
  CXFA_Node* manager = Find("$form.form1._row");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(CXFA_Node::RemoveInstance(manager, 0), nullptr);
  EXPECT_EQ(Content("$record.g"), "shared");
  EXPECT_EQ(Content("$record.total"), "9");
  EXPECT_EQ(Content("$record.row[0].v"), "2");
  EXPECT_EQ(Find("$record.row[1]"), nullptr);
  // The fields left still write into the file's data.
  Widget("$form.form1.g")->SetValueText(u"changed", kXFAValueRaw, -1);
  EXPECT_EQ(Content("$record.g"), "changed");
}

TEST_F(FormDocViewTest, RedrawsAreJoinedPerPageAndSentOnce) {
  Run(Package(Field("a", ""), ""));
  CXFA_PageView* page = view->GetPageView(0);
  ASSERT_NE(page, nullptr);
  host.redraws.clear();
  view->AddDirtyRect(page, CKL_RectF{10, 20, 30, 40});
  view->AddDirtyRect(page, CKL_RectF{5, 50, 10, 20});
  view->FlushDirtyRects();
  ASSERT_EQ(host.redraws.size(), 1u);
  EXPECT_EQ(host.redraws[0].page, 0);
  EXPECT_FLOAT_EQ(host.redraws[0].rect.left, 5);
  EXPECT_FLOAT_EQ(host.redraws[0].rect.top, 20);
  EXPECT_FLOAT_EQ(host.redraws[0].rect.width, 35);
  EXPECT_FLOAT_EQ(host.redraws[0].rect.height, 50);
  view->FlushDirtyRects();
  EXPECT_EQ(host.redraws.size(), 1u);
}

TEST_F(FormDocViewTest, NamesFindWidgetDataAndTheFormAnswersOverTheView) {
  Run(Package("<exclGroup name=\"g\">" + Field("r1", "<ui><checkButton/></ui>") + "</exclGroup>" +
                  Field("a", "<ui><textEdit/></ui>"),
              ""));
  CXFA_WidgetData* a = view->GetWidgetDataByName(u"form1.a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(form()->GetNodeByName(u"form1.a"), a->GetNode());
  EXPECT_EQ(view->GetWidgetDataByName(u"form1.missing"), nullptr);
  // A text field has its page widget.
  EXPECT_NE(view->GetWidgetByName(u"form1.a"), nullptr);
  CXFA_ScriptNodeRef root;
  view->GetFormRoot(root);
  EXPECT_EQ(root.GetXFANode(), Find("$form.form1")->GetParent());
  EXPECT_EQ(view->GetWidgetDataOfScriptNode(CXFA_ScriptNodeRef::CreateForNode(a->GetNode()).Get()),
            a);
  CXFA_Node* button = Find("$form.form1.g.r1");
  EXPECT_EQ(form()->GetExclusionGroup(button), Find("$form.form1.g"));
  EXPECT_EQ(form()->GetExclusionGroup(a->GetNode()), nullptr);
  EXPECT_EQ(view->IsStaticAndLaidOut(), 1);
  // A reload lays the form out again from its data.
  view->ReloadLayout();
  EXPECT_EQ(view->GetLayoutStatus(), 100);
  EXPECT_NE(view->GetWidgetDataByName(u"form1.a"), nullptr);
  view->ResetLayout();
  EXPECT_EQ(view->GetLayoutStatus(), 0);
  EXPECT_EQ(view->CountPageViews(), 0);
}

TEST_F(FormDocViewTest, DataRefBindsFindMakeAndCopyTheirData) {
  const std::string fields =
      Field("x", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"$record.info.first\"/>") +
      Field("y", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"$record.made.here\"/>") +
      Field("q", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"$record.a(b).c\"/>") +
      "<subform name=\"row\"><occur min=\"0\" max=\"-1\"/>"
      "<bind match=\"dataRef\" ref=\"$record.items.item[*]\"/>" +
      Field("v", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"val\"/>") + "</subform>";
  Run(Package(fields,
              "<form1><info><first>Ann</first></info><items><item><val>1</val></item>"
              "<item><val>2</val></item><item><val>3</val></item></items></form1>"));
  EXPECT_EQ(Value("$form.form1.x"), "Ann");
  // A missing plain path is made; a path with a predicate is not.
  EXPECT_NE(Find("$record.made.here"), nullptr);
  EXPECT_EQ(Find("$record.a"), nullptr);
  CXFA_Node* manager = Find("$form.form1._row");
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(CXFA_Node::CountInstances(manager), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Value("$form.form1.row[" + std::to_string(i) + "].v"), std::to_string(i + 1)) << i;
  }
  // An instance past the data gets a copy of the last data group.
  ASSERT_NE(CXFA_Node::InsertInstance(manager, 3, true), nullptr);
  view->UpdateForm();
  EXPECT_EQ(Content("$record.items.item[3].val"), "3");
  EXPECT_EQ(Value("$form.form1.row[3].v"), "3");
  // The copy is bound: a new value reaches it, not the group it came from.
  Widget("$form.form1.row[3].v")->SetValueText(u"4", kXFAValueRaw, -1);
  EXPECT_EQ(Content("$record.items.item[3].val"), "4");
  EXPECT_EQ(Content("$record.items.item[2].val"), "3");
}

TEST_F(FormDocViewTest, BindingCasesOfGeneratedTemplates) {
  const std::string fields =
      Field("list",
            "<ui><choiceList/></ui><bindItems ref=\"$record.opts.opt[*]\" labelRef=\"$\"/>") +
      Field("second", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"$record.opts.opt[1]\"/>") +
      "<subform name=\"a\"><occur min=\"0\" max=\"-1\"/>"
      "<bind match=\"dataRef\" ref=\"$record.rows.row[*]\"/>" +
      Field("v", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"v\"/>") + "</subform>" +
      "<subform name=\"b\"><occur min=\"0\" max=\"-1\"/>"
      "<bind match=\"dataRef\" ref=\"$record.rows.row[*]\"/>" +
      Field("v", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"v\"/>") + "</subform>";
  Run(Package(fields,
              "<form1><opts><opt>x</opt><opt>y</opt><opt>z</opt></opts>"
              "<rows><row><v>1</v></row><row><v>2</v></row><row><v>3</v></row></rows></form1>"));
  // labelRef "$" without valueRef: label and value are the node's value.
  CXFA_WidgetData* list = Widget("$form.form1.list");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> labels, values;
  for (int32_t i = 0; i < list->CountChoiceListItems(); ++i) {
    CKL_WideString text;
    list->GetChoiceListItem(text, i, kXFAValueRaw);
    labels.push_back(Narrow(text));
    list->GetChoiceListItem(text, i, kXFAValueDisplay);
    values.push_back(Narrow(text));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(values, labels);
  // An index in the ref picks that match.
  EXPECT_EQ(Value("$form.form1.second"), "y");
  // Two siblings with one ref: the second starts after the first's match
  // and has one instance fewer.
  ASSERT_NE(Find("$form.form1._a"), nullptr);
  ASSERT_NE(Find("$form.form1._b"), nullptr);
  EXPECT_EQ(CXFA_Node::CountInstances(Find("$form.form1._a")), 3);
  EXPECT_EQ(CXFA_Node::CountInstances(Find("$form.form1._b")), 2);
  EXPECT_EQ(Value("$form.form1.a[0].v"), "1");
  EXPECT_EQ(Value("$form.form1.b[0].v"), "2");
}

TEST_F(FormDocViewTest, OneOfChildrenFollowTheWidgetKind) {
  Run(Package(Field("d", "<ui/><value><date/></value>") +
                  Field("c", "<ui><checkButton/></ui><value/>") +
                  Field("n",
                        "<ui><numericEdit/></ui><value/><border><fill/></border>"
                        "<caption><value/></caption>"),
              ""));
  struct Case {
    const char* container;
    const char16_t* property;
    const char16_t* expected;
  } cases[] = {
      {"$form.form1.d", u"ui", u"dateTimeEdit"}, {"$form.form1.d", u"value", u"date"},
      {"$form.form1.c", u"ui", u"checkButton"},  {"$form.form1.c", u"value", u"text"},
      {"$form.form1.n", u"value", u"float"},     {"$form.form1.n", u"border", nullptr},
  };
  for (const Case& c : cases) {
    CXFA_Node* container = Find(c.container);
    ASSERT_NE(container, nullptr) << c.container;
    CXFA_Node* property = container->GetChildByClassName(0, c.property, false);
    ASSERT_NE(property, nullptr) << c.container;
    CXFA_Node* child = view->GetOneOfChild(property);
    if (!c.expected) {
      EXPECT_EQ(child, nullptr) << c.container;
      continue;
    }
    ASSERT_NE(child, nullptr) << c.container << " " << Narrow(CKL_WideString(c.property));
    EXPECT_EQ(child->GetClassNameString(), c.expected) << c.container;
    EXPECT_EQ(view->GetOneOfChild(property), child);
  }
  CXFA_Node* n = Find("$form.form1.n");
  CXFA_Node* fill =
      n->GetChildByClassName(0, u"border", false)->GetChildByClassName(0, u"fill", false);
  ASSERT_NE(view->GetOneOfChild(fill), nullptr);
  EXPECT_EQ(view->GetOneOfChild(fill)->GetClassNameString(), u"solid");
  CXFA_Node* caption_value =
      n->GetChildByClassName(0, u"caption", false)->GetChildByClassName(0, u"value", false);
  ASSERT_NE(view->GetOneOfChild(caption_value), nullptr);
  EXPECT_EQ(view->GetOneOfChild(caption_value)->GetClassNameString(), u"text");
}

TEST_F(FormDocViewTest, ValuesWriteThroughTheirDataRef) {
  const std::string bound = "<bind match=\"dataRef\" ref=\"$record.one\"/>";
  Run(Package(
      Field("t", "<ui><textEdit/></ui>" + bound) + Field("p", "<ui><passwordEdit/></ui>" + bound) +
          Field("m", "<ui><textEdit/></ui><bind match=\"dataRef\" ref=\"$record.many[*]\"/>") +
          Field("u", "<ui><textEdit/></ui>"),
      "<form1><one>1</one><many>a</many><many>b</many></form1>"));
  CXFA_WidgetData* t = Widget("$form.form1.t");
  ASSERT_NE(t, nullptr);
  t->SetValueText(u"new", kXFAValueRaw, 0);
  EXPECT_TRUE(t->WriteValueThroughDataRef());
  EXPECT_EQ(Content("$record.one"), "new");
  CXFA_WidgetData* p = Widget("$form.form1.p");
  p->SetValueText(u"hidden", kXFAValueRaw, 0);
  EXPECT_FALSE(p->WriteValueThroughDataRef());
  EXPECT_EQ(Content("$record.one"), "new");
  EXPECT_FALSE(Widget("$form.form1.m")->WriteValueThroughDataRef());
  EXPECT_FALSE(Widget("$form.form1.u")->WriteValueThroughDataRef());
}

TEST_F(FormDocViewTest, ValueXMLKeepsWhatTheDataDoesNot) {
  const std::string none = "<bind match=\"none\"/>";
  Run(Package(
      Field("t", "<ui><textEdit/></ui><value><text>a &lt; b</text></value>" + none) +
          Field("named", "<ui><textEdit/></ui><value><text>v</text></value>") +
          "<field w=\"1in\" h=\"1in\"><ui><textEdit/></ui><value><text>nameless</text>"
          "</value></field>" +
          Field("n", "<ui><numericEdit/></ui><value><decimal>1.5</decimal></value>" + none) +
          Field("d", "<ui><dateTimeEdit/></ui><value><date>2009-12-24</date></value>" + none) +
          Field("pw", "<ui><passwordEdit/></ui><value><text>secret</text></value>" + none),
      ""));
  CXFA_Node* form1 = Find("$form.form1");
  ASSERT_NE(form1, nullptr);
  // Typed values reach a private data node; a password's never does.
  Widget("$form.form1.n")->SetValueText(u"2.25", kXFAValueRaw, -1);
  Widget("$form.form1.pw")->SetValueText(u"typed", kXFAValueRaw, -1);
  struct Case {
    CXFA_Node* node;
    std::string xml;
  } cases[] = {
      {Find("$form.form1.t"), "<value><text>a &lt; b</text></value>"},
      {Find("$form.form1.named"), ""},
      {form1->GetChildByClassName(2, u"field", false), "<value><text>nameless</text></value>"},
      {Find("$form.form1.n"), "<value><decimal>2.25</decimal></value>"},
      {Find("$form.form1.d"), "<value><date>2009-12-24</date></value>"},
      {Find("$form.form1.pw"), ""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.node, nullptr) << c.xml;
    CKL_WideTextBuf out;
    XFA_ExportValueXML(c.node, out);
    const std::u16string text(reinterpret_cast<const char16_t*>(out.GetBuffer()),
                              out.GetSize() / 2);
    EXPECT_EQ(std::string(text.begin(), text.end()), c.xml);
  }
  // Read back: the value element's text becomes the value.
  auto* value = new CKL_XMLElementNode(u"value");
  auto* text = new CKL_XMLElementNode(u"text");
  text->SetTextData(u"back");
  value->InsertChild(text, -1);
  XFA_ImportValueXML(Find("$form.form1.t"), value);
  value->Release();
  EXPECT_EQ(Value("$form.form1.t"), "back");
}

// The saved form state: fields whose data does not keep their value write
// it as value XML into the form packet; imported back, after a reset and a
// reload, each kind of field has its value again.
TEST_F(FormDocViewTest, FormPacketValuesComeBackThroughTheImport) {
  const std::string none = "<bind match=\"none\"/>";
  const std::string abc = "<items><text>a</text><text>b</text><text>c</text></items>";
  const std::string template_xdp =
      Package(Field("t", "<ui><textEdit/></ui>" + none) +
                  Field("dec", "<ui><numericEdit/></ui><value><decimal/></value>" + none) +
                  Field("flt", "<ui><numericEdit/></ui><value><float/></value>" + none) +
                  Field("d", "<ui><dateTimeEdit/></ui><value><date/></value>" + none) +
                  Field("tm", "<ui><dateTimeEdit/></ui><value><time/></value>" + none) +
                  Field("dt", "<ui><dateTimeEdit/></ui><value><dateTime/></value>" + none) +
                  Field("one", "<ui><choiceList/></ui>" + abc + none) +
                  Field("many", "<ui><choiceList open=\"multiSelect\"/></ui>" + abc + none) +
                  Field("cb",
                        "<ui><checkButton/></ui><items><integer>1</integer><integer>0</integer>"
                        "</items>" +
                            none) +
                  "<exclGroup name=\"g\">" +
                  Field("r1", "<ui><checkButton/></ui><items><text>x</text></items>" + none) +
                  Field("r2", "<ui><checkButton/></ui><items><text>y</text></items>" + none) +
                  "</exclGroup>" + Field("img", "<ui><imageEdit/></ui>" + none),
              "");
  Run(template_xdp);
  struct Case {
    const char* som;
    const char16_t* value;
  } cases[] = {
      {"$form.form1.t", u"hello"},     {"$form.form1.dec", u"12.5"},
      {"$form.form1.flt", u"3.25"},    {"$form.form1.d", u"2009-12-24"},
      {"$form.form1.tm", u"10:30:00"}, {"$form.form1.dt", u"2009-12-24T10:30:00"},
      {"$form.form1.one", u"b"},
  };
  for (const Case& c : cases) {
    CXFA_WidgetData* data = Widget(c.som);
    ASSERT_NE(data, nullptr) << c.som;
    data->SetValueText(c.value, kXFAValueRaw, -1);
  }
  Widget("$form.form1.many")->SetItemState(0, true, true);
  Widget("$form.form1.many")->SetItemState(2, true, true);
  Widget("$form.form1.cb")->SetCheckState(0, true);
  Widget("$form.form1.g.r2")->SetCheckState(0, true);
  Widget("$form.form1.img")->SetImageEditValue(u"image/png", u"", u"iVBORw0KGgo=");

  xfa_io_test::MemoryWrite saved;
  ASSERT_EQ(handler->ExportPacket(doc, "form", &saved, 1, 0, 0), 1);
  for (const char* markup :
       {"<text>hello</text>", "<decimal>12.5</decimal>", "<float>3.25</float>",
        "<date>2009-12-24</date>", "<time>10:30:00</time>",
        "<dateTime>2009-12-24T10:30:00</dateTime>", "<text>b</text>", "iVBORw0KGgo="})
    EXPECT_NE(saved.data.find(markup), std::string::npos) << markup << "\n" << saved.data;

  form()->ResetData(0);
  form()->FinishReset();
  EXPECT_EQ(Value("$form.form1.t"), "");
  xfa_io_test::MemoryRead back(saved.data);
  ASSERT_EQ(view->ImportData(&back, 1), 1);
  view->ReloadLayout();
  ASSERT_EQ(view->GetLayoutStatus(), 100);
  for (const Case& c : cases) EXPECT_EQ(Value(c.som), Narrow(CKL_WideString(c.value))) << c.som;
  EXPECT_EQ(Widget("$form.form1.cb")->GetCheckState(), 0);
  EXPECT_EQ(Widget("$form.form1.g.r2")->GetCheckState(), 0);
  EXPECT_EQ(Widget("$form.form1.g.r1")->GetCheckState(), 1);
  EXPECT_EQ(Value("$form.form1.g"), "y");
  EXPECT_EQ(Value("$form.form1.many"), "a\nc");
  std::vector<int32_t> selected;
  Widget("$form.form1.many")->GetSelectedItems(selected);
  EXPECT_EQ(selected, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(Content("$form.form1.img"), "iVBORw0KGgo=");
  CKL_WideString type;
  Widget("$form.form1.img")->GetImageData().GetContentType(type);
  EXPECT_EQ(Narrow(type), "image/png");

  // Applied once per merge: a change and a reset made afterwards stay.
  Widget("$form.form1.t")->SetValueText(u"changed", kXFAValueRaw, -1);
  view->UpdateForm();
  EXPECT_EQ(Value("$form.form1.t"), "changed");
  form()->ResetData(0);
  form()->FinishReset();
  EXPECT_EQ(Value("$form.form1.t"), "");

  // The same state saved inside the package comes back when it is opened.
  std::string package = template_xdp;
  package.insert(package.find("</xdp:xdp>"), saved.data);
  runtime.reset();
  handler->ReleaseDoc(doc);
  doc = nullptr;
  Run(package);
  for (const Case& c : cases) EXPECT_EQ(Value(c.som), Narrow(CKL_WideString(c.value))) << c.som;
  EXPECT_EQ(Value("$form.form1.many"), "a\nc");
  EXPECT_EQ(Value("$form.form1.g"), "y");
}

// Regression: a draw whose value is a line, an arc, a rectangle or an
// image wrote no value into the saved form, and reading it back took
// text only, so what a script changed in it (a line's slope and hand, an
// arc's angles, an image's aspect and link) was lost; an image field's
// aspect went the same way.
TEST_F(FormDocViewTest, GraphicValuesComeBackWithTheSavedForm) {
  const auto draw = [](const std::string& name, const std::string& value) {
    return "<draw name=\"" + name + "\" w=\"2in\" h=\"1in\"><value>" + value + "</value></draw>";
  };
  const std::string template_xdp = Package(
      draw("ln", "<line slope=\"\\\"><edge thickness=\"2pt\"/></line>") +
          draw("round", "<arc sweepAngle=\"180\"/>") + draw("box", "<rectangle/>") +
          draw("pic", "<image contentType=\"image/png\">iVBORw0KGgo=</image>") +
          draw("plain", "<line/>") + Field("img", "<ui><imageEdit/></ui><bind match=\"none\"/>"),
      "");
  Run(template_xdp);
  struct Case {
    const char* som;
    uint32_t element;
    std::vector<std::pair<const char16_t*, const char16_t*>> attributes;
  } cases[] = {
      {"$form.form1.ln", 186, {{u"slope", u"/"}, {u"hand", u"left"}}},
      {"$form.form1.round", 10, {{u"circular", u"1"}, {u"hand", u"right"}}},
      {"$form.form1.box", 142, {{u"hand", u"left"}}},
      {"$form.form1.pic", 76, {{u"aspect", u"none"}, {u"href", u"logo & co.png"}}},
  };
  const auto content_of = [&](const char* som, uint32_t element) -> CXFA_Node* {
    CXFA_Node* node = Find(som);
    CXFA_Node* value = node ? node->GetChildByElement(0, 163, true) : nullptr;
    return value ? value->GetChildByElement(0, element, true) : nullptr;
  };
  // What each attribute reads once set.
  std::vector<std::string> written;
  for (const Case& c : cases) {
    CXFA_Node* content = content_of(c.som, c.element);
    ASSERT_NE(content, nullptr) << c.som;
    for (const auto& [name, value] : c.attributes) {
      ASSERT_TRUE(content->SetAttribute(name, value, true)) << c.som;
      CKL_WideString read;
      content->GetAttribute(name, read, false, false);
      written.push_back(Narrow(read));
    }
  }
  Widget("$form.form1.img")->SetImageEditValue(u"image/png", u"", u"iVBORw0KGgo=");
  ASSERT_TRUE(content_of("$form.form1.img", 76)->SetAttribute(u"aspect", u"actual", true));

  xfa_io_test::MemoryWrite saved;
  ASSERT_EQ(handler->ExportPacket(doc, "form", &saved, 1, 0, 0), 1);
  for (const char* markup :
       {"<value><line hand=\"left\" slope=\"/\"/></value>", "href=\"logo &amp; co.png\"",
        "aspect=\"actual\">iVBORw0KGgo=</image>"})
    EXPECT_NE(saved.data.find(markup), std::string::npos) << markup << "\n" << saved.data;
  // A draw nothing changed writes no value.
  EXPECT_EQ(saved.data.find("name=\"plain\"\n>"), std::string::npos) << saved.data;

  // Saved inside the package, the state comes back when it is opened.
  std::string package = template_xdp;
  package.insert(package.find("</xdp:xdp>"), saved.data);
  runtime.reset();
  handler->ReleaseDoc(doc);
  doc = nullptr;
  Run(package);
  size_t next = 0;
  for (const Case& c : cases) {
    CXFA_Node* content = content_of(c.som, c.element);
    ASSERT_NE(content, nullptr) << c.som;
    for (const auto& attribute : c.attributes) {
      CKL_WideString read;
      EXPECT_TRUE(content->GetAttribute(attribute.first, read, false, false)) << c.som;
      EXPECT_EQ(Narrow(read), written[next++]) << c.som;
    }
  }
  CKL_WideString picture;
  content_of("$form.form1.pic", 76)->GetContent(picture, true, false);
  EXPECT_EQ(Narrow(picture), "iVBORw0KGgo=");
  CKL_WideString aspect;
  EXPECT_TRUE(content_of("$form.form1.img", 76)->GetAttribute(u"aspect", aspect, false, false));
  EXPECT_EQ(Narrow(aspect), "actual");
  EXPECT_EQ(Content("$form.form1.img"), "iVBORw0KGgo=");
}

// Regression: an image field without data showed nothing: its template's
// picture never reached the field or its new data node.
TEST_F(FormDocViewTest, AnImageFieldWithoutDataTakesItsTemplatePicture) {
  Run(Package(Field("img",
                    "<ui><imageEdit/></ui><value><image contentType=\"image/jpeg\" "
                    "href=\"a.jpg\">/9j/4AAQ</image></value>") +
                  Field("none", "<ui><imageEdit/></ui>"),
              ""));
  EXPECT_EQ(Content("$form.form1.img"), "/9j/4AAQ");
  CXFA_Node* data = Find("$form.form1.img")->GetBindingNode();
  ASSERT_NE(data, nullptr);
  CKL_WideString text;
  data->GetContent(text, false, false);
  EXPECT_EQ(Narrow(text), "/9j/4AAQ");
  CKL_WideString type;
  CKL_WideString href;
  Widget("$form.form1.img")->GetImageData().GetContentType(type);
  Widget("$form.form1.img")->GetImageData().GetHref(href);
  EXPECT_EQ(Narrow(type), "image/jpeg");
  EXPECT_EQ(Narrow(href), "a.jpg");
  // Without a template picture the field stays empty.
  EXPECT_EQ(Content("$form.form1.none"), "");
  // Data wins over the template.
  runtime.reset();
  handler->ReleaseDoc(doc);
  doc = nullptr;
  Run(Package(Field("img",
                    "<ui><imageEdit/></ui><value><image contentType=\"image/jpeg\">/9j/4AAQ"
                    "</image></value>"),
              "<form1><img>iVBORw0KGgo=</img></form1>"));
  EXPECT_EQ(Content("$form.form1.img"), "iVBORw0KGgo=");
}

// Regression: every merge and layout after the first moved the old form
// into the purge list, which only a data import or closing emptied, and
// the data stayed bound to the old nodes, so the new merge lost the values
// and added empty data nodes: memory grew with every relayout.
TEST_F(FormDocViewTest, ARelayoutFreesTheFormItReplacesAndKeepsTheData) {
  std::string fields;
  std::string data;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "f" + std::to_string(i);
    fields += Field(name, "<ui><textEdit/></ui>");
    if (i % 2 == 0) data += "<" + name + ">" + std::to_string(i) + "</" + name + ">";
  }
  Run(Package(fields, "<form1>" + data + "</form1>"));
  Widget("$form.form1.f1")->SetValueText(u"typed", kXFAValueRaw, -1);
  const std::string datasets = Datasets();
  view->ReloadLayout();
  ASSERT_EQ(view->GetLayoutStatus(), 100);
  CXFA_Document* dom = form()->GetXFADocument();
  EXPECT_TRUE(dom->GetPurgeList().empty());
  EXPECT_EQ(Value("$form.form1.f0"), "0");
  EXPECT_EQ(Value("$form.form1.f1"), "typed");
  EXPECT_EQ(Value("$form.form1.f18"), "18");
  EXPECT_EQ(Datasets(), datasets);
  // The new field and its data node name each other again.
  CXFA_Node* field = Find("$form.form1.f2");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->GetBindingNode(), nullptr);
  EXPECT_EQ(field->GetBindingNode()->GetBindingNode(), field);

  // What a relayout keeps, measured: the heap in use, large blocks
  // included. (A sanitizer's allocator counts 0.)
  const auto in_use = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  for (int i = 0; i < 20; ++i) view->ReloadLayout();
  const size_t before = in_use();
  for (int i = 0; i < 200; ++i) view->ReloadLayout();
  const size_t after = in_use();
  // About 35 kB a relayout were kept: 7 MB.
  EXPECT_LT(after, before + (256u << 10)) << before << " -> " << after;
  EXPECT_TRUE(dom->GetPurgeList().empty());
  // The data did not grow (each merge added a copy of every field's node).
  EXPECT_EQ(Datasets().size(), datasets.size());
}

// A relayout asked for by a script of the old form: the old nodes stay
// while the script and the events after it run on them, and go with the
// next relayout.
TEST_F(FormDocViewTest, ARelayoutFromAScriptOfTheOldFormWaitsForTheScript) {
  Run(Package(Field("a", "<ui><textEdit/></ui>") +
                  Field("b", "<ui><button/></ui>" + Event("click", "relayout\nlog") +
                                 Event("click", "log")),
              "<form1><a>1</a></form1>"));
  CXFA_WidgetData* button = Widget("$form.form1.b");
  ASSERT_NE(button, nullptr);
  CXFA_Node* old_button = button->GetNode();
  xfa_test_runtime::g_state.log.clear();
  CXFA_EventParam param;
  param.type = XFA_EVENT_Click;
  button->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Click), &param);
  EXPECT_EQ(xfa_test_runtime::g_state.log, (std::vector<std::string>{"0 b", "0 b"}));
  CXFA_Document* dom = form()->GetXFADocument();
  EXPECT_FALSE(dom->IsScriptRunning());
  EXPECT_FALSE(dom->GetPurgeList().empty());
  EXPECT_NE(Find("$form.form1.b"), old_button);
  EXPECT_EQ(Value("$form.form1.a"), "1");
  view->ReloadLayout();
  EXPECT_TRUE(dom->GetPurgeList().empty());
  EXPECT_EQ(Value("$form.form1.a"), "1");
}

TEST_F(FormDocViewTest, PagesAddedAfterTheLayoutReachTheHost) {
  const std::string rows =
      "<subform name=\"row\" w=\"4in\" h=\"1in\"><occur min=\"1\" max=\"-1\"/>" +
      Field("v", "<ui><textEdit/></ui>") + "</subform>";
  Run(Package(rows, ""));
  // The pages of the first layout come before it is complete: unseen.
  EXPECT_TRUE(host.page_events.empty());
  ASSERT_EQ(view->CountPageViews(), 1);
  CXFA_Node* manager = Find("$form.form1._row");
  ASSERT_NE(manager, nullptr);
  for (int i = 0; i < 12; ++i) CXFA_Node::InsertInstance(manager, 1, true);
  view->UpdateForm();
  ASSERT_EQ(view->CountPageViews(), 2);
  EXPECT_EQ(host.page_events, (std::vector<uint32_t>{0, 1}));
  EXPECT_NE(view->GetPageView(1), nullptr);
  EXPECT_NE(view->GetPageView(1), view->GetPageView(0));
  // Fewer rows again: the page goes, the host hears it go.
  for (int i = 0; i < 12; ++i) CXFA_Node::RemoveInstance(manager, 1);
  view->UpdateForm();
  EXPECT_EQ(view->CountPageViews(), 1);
  EXPECT_EQ(host.page_events, (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(FormDocViewTest, ImportedDataIsMergedAndLaidOutAgain) {
  Run(Package(Field("a", "<ui><textEdit/></ui>" + Event("initialize", "log")),
              "<form1><a>1</a></form1>"));
  EXPECT_EQ(Value("$form.form1.a"), "1");
  xfa_io_test::MemoryRead package(Package(Field("a", ""), "<form1><a>2</a></form1>"));
  ASSERT_EQ(view->ImportData(&package, 1), 1);
  EXPECT_EQ(view->GetLayoutStatus(), 0);
  EXPECT_EQ(view->CountPageViews(), 0);
  xfa_test_runtime::g_state.log.clear();
  view->ReloadLayout();
  EXPECT_EQ(view->GetLayoutStatus(), 100);
  EXPECT_EQ(view->CountPageViews(), 1);
  EXPECT_EQ(Value("$form.form1.a"), "2");
  // The new form's events run again.
  EXPECT_EQ(xfa_test_runtime::g_state.log, std::vector<std::string>{"8 a"});
}

TEST_F(FormDocViewTest, ImportedDatasetsReplaceTheValuesOnReload) {
  Run(Package(Field("a", "<ui><textEdit/></ui>") + Field("b", "<ui><textEdit/></ui>"),
              "<form1><a>1</a><b>5</b></form1>"));
  EXPECT_EQ(Value("$form.form1.a"), "1");
  // A datasets stream alone, with an XML declaration before its root.
  xfa_io_test::MemoryRead datasets(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>"
      "<form1><a>2</a></form1></xfa:data></xfa:datasets>");
  ASSERT_EQ(view->ImportData(&datasets, 0), 1);
  view->ReloadLayout();
  ASSERT_EQ(view->GetLayoutStatus(), 100);
  EXPECT_EQ(Value("$form.form1.a"), "2");
  // A value the stream does not name keeps its old one.
  EXPECT_EQ(Value("$form.form1.b"), "5");
}

// Records the system-font requests that reach it; finds none.
class AskedFonts final : public CXFA_PDFFontProvider {
 public:
  std::vector<std::pair<std::string, KL_UINT32>> asked;

 protected:
  CKL_TextFont* LoadSystemFont(CXFA_FormDocument*, const CKL_WideString& name, KL_UINT32 flags,
                               KL_UINT16) override {
    asked.emplace_back(Narrow(name), flags);
    return nullptr;
  }
};

TEST_F(FormDocViewTest, RenderFontAsksForTheTypefaceInItsStyle) {
  AskedFonts fonts;
  fonts.Init();
  app->SetFontProvider(&fonts);
  Run(Package(Field("a", "<font typeface=\"Frutiger\" weight=\"bold\" posture=\"italic\"/>") +
                  Field("b", ""),
              ""));
  EXPECT_EQ(Widget("$form.form1.a")->GetRenderFont(), nullptr);
  ASSERT_FALSE(fonts.asked.empty());
  EXPECT_EQ(fonts.asked.front().first, "Frutiger");
  EXPECT_EQ(fonts.asked.front().second & (XFA_FONTSTYLE_Bold | XFA_FONTSTYLE_Italic),
            XFA_FONTSTYLE_Bold | XFA_FONTSTYLE_Italic);
  fonts.asked.clear();
  Widget("$form.form1.b")->GetRenderFont();
  ASSERT_FALSE(fonts.asked.empty());
  EXPECT_EQ(fonts.asked.front(), (std::pair<std::string, KL_UINT32>("Courier", 0)));
  handler->ReleaseDoc(doc);
  doc = nullptr;
  app->SetFontProvider(nullptr);
}

}  // namespace cxfa_formdocview_test

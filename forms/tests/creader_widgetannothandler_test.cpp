// The widget annotation handler: routing of every operation to the override,
// signature, design and filler delegates with their fallbacks, the handling
// test over tools, field types, flags and permissions, and the widgets'
// making, drawing and release.
#include "forms/creader_widgetannothandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annot/annots/creader_annotserializer.h"
#include "forms/tests/form_module_fixture.h"
#include "forms/tests/widget_delegate_fakes.h"
#include "pdf/document/cpdf_dictionary.h"

namespace widget_handler_test {
namespace {

using delegate_fakes::Arg;
using form_fixture::FormData;
using form_fixture::FormModuleFixture;

// How the override handler takes part in an operation.
enum class Over { kNone, kTakes, kAnswers };
// What an operation returns, for formatting a delegate's answer.
enum class Ret { kVoid, kInt, kRect, kPointer, kText };

std::string Format(Ret ret, int32_t value) {
  switch (ret) {
    case Ret::kVoid:
      return "-";
    case Ret::kRect:
      return Arg(KL_RECT{value, value, value, value});
    default:
      return std::to_string(value);
  }
}

std::string Result(int32_t value) { return std::to_string(value); }
std::string Result(const KL_RECT& rect) { return Arg(rect); }
std::string Result(const void* pointer) {
  return std::to_string(reinterpret_cast<intptr_t>(pointer));
}
std::string Result(const CKL_WideString& text) {
  return text.IsEmpty() ? std::string("\"\"")
                        : std::string(static_cast<const char*>(text.UTF8Encode()));
}

struct Row {
  int slot;  // the operation's place in CReader_AnnotHandler
  const char* op;
  Ret ret;
  Over over;
  const char* over_answer;   // with Over::kAnswers
  const char* signature_op;  // the signature handler's operation, or null
  const char* design_op;     // null: the design handler takes no part
  const char* filler_op;     // null: the form filler takes no part
  std::string args;
  std::string design_args;          // empty: args
  std::string fallback;             // without a delegate
  std::string fallback_signature;   // empty: fallback
  std::string fallback_design;      // empty: fallback
  bool design_else_filler = false;  // design mode without a design handler goes to the filler
  std::function<std::string()> call;
};

struct Scenario {
  const char* name;
  bool override_attached;
  bool override_on;
  bool signature;
  bool design;
  bool filler;
  const char* tool;
  bool signature_widget;
};

const Scenario kScenarios[] = {
    {"nothing attached", false, false, false, false, false, "Hand", false},
    {"filler", false, false, false, false, true, "Hand", false},
    {"filler, Pencil", false, false, false, false, true, "Pencil", false},
    {"override off", true, false, true, true, true, "Hand", false},
    {"override on", true, true, true, true, true, "Hand", false},
    {"override on alone", true, true, false, false, false, "Hand", false},
    {"override on, signature widget", true, true, true, true, true, "Hand", true},
    {"signature", false, false, true, true, true, "Annot", true},
    {"signature missing", false, false, false, true, true, "Hand", true},
    {"design", false, false, false, true, true, "Annot", false},
    {"design, creation tool", false, false, false, true, true, "ComboBox Tool", false},
    {"design tool without design handler", false, false, false, false, true, "TextField Tool",
     false},
};

bool IsDesignTool(const std::string& tool) {
  return tool == "Annot" || tool.find(" Tool") != std::string::npos;
}

struct Expected {
  std::optional<std::string> log;
  std::string result;
};

// Rule R read from the row's columns.
Expected Expect(const Row& row, const Scenario& s) {
  const bool override_on = s.override_attached && s.override_on;
  if (override_on && row.over == Over::kTakes)
    return {"override:" + std::string(row.op) + "(" + row.args + ")", Format(row.ret, 41)};
  if (override_on && row.over == Over::kAnswers) return {std::nullopt, row.over_answer};
  auto or_fallback = [&](const std::string& special) {
    return special.empty() ? row.fallback : special;
  };
  if (s.signature_widget) {
    if (s.signature && row.signature_op)
      return {"signature:" + std::string(row.signature_op) + "(" + row.args + ")",
              Format(row.ret, 42)};
    return {std::nullopt, or_fallback(row.fallback_signature)};
  }
  const bool filler = s.filler && row.filler_op;
  const std::string filler_log =
      filler ? "filler:" + std::string(row.filler_op ? row.filler_op : "") + "(" + row.args + ")"
             : "";
  if (override_on || IsDesignTool(s.tool)) {
    if (s.design && row.design_op)
      return {"design:" + std::string(row.design_op) + "(" +
                  (row.design_args.empty() ? row.args : row.design_args) + ")",
              Format(row.ret, 43)};
    if (row.design_else_filler && filler) return {filler_log, Format(row.ret, 44)};
    return {std::nullopt, or_fallback(row.fallback_design)};
  }
  if (filler) return {filler_log, Format(row.ret, 44)};
  return {std::nullopt, row.fallback};
}

struct RoutingFixture : FormModuleFixture {
  explicit RoutingFixture(bool place_view = true)
      : FormModuleFixture(FormData("handler_widgets.pdf"), place_view) {
    auto& names = delegate_fakes::Names();
    names.clear();
    names[page_view] = "pv";
    names[&target_view] = "pv2";
    names[page] = "page";
    names[dc] = "dc";
    names[device] = "dev";
    names[nullptr] = "null";
    names[static_cast<IReader_Document*>(document.get())] = "doc";
  }
  // The fakes end before the base's document, whose widgets still reach
  // the handler.
  ~RoutingFixture() {
    if (CReader_WidgetAnnotHandler* h = handler()) {
      h->LeaveOverrideMode(0);
      h->SetOverrideHandler(nullptr);
      h->SetSignatureHandler(nullptr);
      h->SetDesignHandler(nullptr);
      h->SetFormFiller(nullptr);
    }
  }
  void Attach(const Scenario& s) {
    CReader_WidgetAnnotHandler* h = handler();
    h->SetOverrideHandler(s.override_attached ? &override_handler : nullptr);
    if (s.override_on) {
      h->EnterOverrideMode(5);
    } else {
      h->LeaveOverrideMode(6);
    }
    h->SetSignatureHandler(s.signature ? &signature : nullptr);
    h->SetDesignHandler(s.design ? &design : nullptr);
    h->SetFormFiller(s.filler ? &filler : nullptr);
    UseTool(s.tool);
    log.clear();
  }

  std::vector<std::string> log;
  delegate_fakes::FakeOverride override_handler{&log};
  delegate_fakes::FakeSignature signature{&log};
  delegate_fakes::FakeDesign design{&log};
  delegate_fakes::FakeFiller filler{&log};
  char target_view_storage = 0;
  CReader_PageView& target_view = *reinterpret_cast<CReader_PageView*>(&target_view_storage);
  HDC dc = reinterpret_cast<HDC>(0x1d);
  CKL_RenderDevice* device = reinterpret_cast<CKL_RenderDevice*>(0x2d);
};

TEST(WidgetAnnotHandler, EveryOperationReachesTheDelegateRuleRNamesOrAnswersItsFallback) {
  RoutingFixture f;
  CReader_WidgetAnnotHandler* h = f.handler();
  ASSERT_NE(h, nullptr);
  for (const Scenario& s : kScenarios) {
    CReader_Widget* widget = f.Widget(s.signature_widget ? "sig" : "text");
    ASSERT_NE(widget, nullptr);
    delegate_fakes::Names()[widget] = "w";
    const CKL_ByteString kind = widget->GetTypeName();
    const std::string k = static_cast<const char*>(kind);
    // The serialized widget carries its "FT" ("Sig" for signatures).
    CKL_XMLElement item("Annot");
    CReader_AnnotSerializer serializer(f.parser->GetDocument());
    ASSERT_EQ(CReader_AnnotSerializer::ExportAnnot(widget, &serializer, &item), 1);
    delegate_fakes::Names()[&item] = "item";
    KL_RECT box{0, 0, 0, 0};
    f.page_view->PageRectToDevice(widget->GetRect(), &box);
    box.Normalize();
    const std::string device_box = Arg(box);
    const POINT p{3, 4};
    const POINT q{5, 6};
    const KL_RECT r1{1, 2, 3, 4};
    const KL_RECT r2{5, 6, 7, 8};
    const CKL_FloatRect fr(10, 30, 20, 40);
    CKL_Matrix matrix;
    CReader_PageView* pv = f.page_view;
    CReader_PageView* pv2 = &f.target_view;
    HDC dc = f.dc;
    // No device: a signature widget without its handler draws its normal
    // appearance, which needs a real one.
    CKL_RenderDevice* dev = nullptr;
    const std::string w = "w";
    const std::string pvw = "pv w";

    const std::vector<Row> rows = {
        {1, "IsSelectable", Ret::kInt, Over::kAnswers, "1", "IsSelectable", nullptr, nullptr, k,
         "", "0", "0", "1", false, [&] { return Result(h->IsSelectable(kind)); }},
        {2, "CanResize", Ret::kInt, Over::kAnswers, "0", "CanResize", "CanResize", nullptr, k, "",
         "0", "", "", false, [&] { return Result(h->CanResize(kind)); }},
        {3, "CanMove", Ret::kInt, Over::kAnswers, "0", "CanMove", "CanMove", nullptr, k, "", "0",
         "", "", false, [&] { return Result(h->CanMove(kind)); }},
        {9, "DeleteAnnot", Ret::kVoid, Over::kNone, "", "DeleteAnnot", "DeleteAnnot", nullptr, w,
         "", "-", "", "", false, [&] {
           h->DeleteAnnot(widget);
           return std::string("-");
         }},
        {10, "GetViewBBox", Ret::kRect, Over::kTakes, "", "GetViewBBox", "GetViewBBox",
         "GetViewBBox", pvw, "", "[0 0 0 0]", device_box, device_box, false,
         [&] { return Result(h->GetViewBBox(pv, widget)); }},
        {12, "OnDraw", Ret::kVoid, Over::kTakes, "", "OnDraw", "OnDraw", "OnDraw",
         "pv dc w null m [1 2 3 4] 7", "", "-", "", "", true, [&] {
           h->OnDraw(pv, dc, widget, dev, matrix, r1, 7);
           return std::string("-");
         }},
        {14, "OnCreated", Ret::kVoid, Over::kNone, "", "OnCreated", "OnCreated", "OnCreated", w,
         "", "-", "", "", false, [&] {
           h->OnCreated(widget);
           return std::string("-");
         }},
        {15, "OnLoaded", Ret::kVoid, Over::kNone, "", "OnLoaded", "OnLoad", "OnLoad", w, "", "-",
         "", "", true, [&] {
           h->OnLoaded(widget);
           return std::string("-");
         }},
        {16, "OnWillDelete", Ret::kVoid, Over::kNone, "", "OnWillDelete", "OnDelete", nullptr, w,
         "", "-", "", "", false, [&] {
           h->OnWillDelete(widget);
           return std::string("-");
         }},
        {17, "OnRelease", Ret::kVoid, Over::kNone, "", "OnRelease", "OnRelease", "OnRelease", w,
         "", "-", "", "", false, [&] {
           h->OnRelease(widget);
           return std::string("-");
         }},
        {18, "OnMouseEnter", Ret::kVoid, Over::kTakes, "", "OnMouseEnter", "OnMouseEnter",
         "OnMouseEnter", pvw, "", "-", "", "", false, [&] {
           h->OnMouseEnter(pv, widget);
           return std::string("-");
         }},
        {19, "OnMouseExit", Ret::kVoid, Over::kTakes, "", "OnMouseExit", "OnMouseExit",
         "OnMouseExit", pvw, "", "-", "", "", false, [&] {
           h->OnMouseExit(pv, widget);
           return std::string("-");
         }},
        {20, "OnLButtonDown", Ret::kInt, Over::kTakes, "", "OnLButtonDown", "OnLButtonDown",
         "OnLButtonDown", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnLButtonDown(pv, widget, 9, p)); }},
        {21, "OnLButtonUp", Ret::kInt, Over::kTakes, "", "OnLButtonUp", "OnLButtonUp",
         "OnLButtonUp", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnLButtonUp(pv, widget, 9, p)); }},
        {22, "OnLButtonDblClk", Ret::kInt, Over::kTakes, "", "OnLButtonDblClk", "OnLButtonDblClk",
         "OnLButtonDblClk", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnLButtonDblClk(pv, widget, 9, p)); }},
        {23, "OnMouseMove", Ret::kInt, Over::kTakes, "", "OnMouseMove", "OnMouseMove",
         "OnMouseMove", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnMouseMove(pv, widget, 9, p)); }},
        {24, "OnMouseWheel", Ret::kInt, Over::kTakes, "", "OnMouseWheel", "OnMouseWheel",
         "OnMouseWheel", "pv w 9 -120 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnMouseWheel(pv, widget, 9, -120, p)); }},
        {25, "OnRButtonDown", Ret::kInt, Over::kTakes, "", "OnRButtonDown", "OnRButtonDown",
         "OnRButtonDown", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnRButtonDown(pv, widget, 9, p)); }},
        {26, "OnRButtonUp", Ret::kInt, Over::kTakes, "", "OnRButtonUp", "OnRButtonUp",
         "OnRButtonUp", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnRButtonUp(pv, widget, 9, p)); }},
        {27, "OnRButtonDblClk", Ret::kInt, Over::kTakes, "", "OnRButtonDblClk", "OnRButtonDblClk",
         "OnRButtonDblClk", "pv w 9 3,4", "", "0", "", "", false,
         [&] { return Result(h->OnRButtonDblClk(pv, widget, 9, p)); }},
        {29, "OnSelected", Ret::kVoid, Over::kTakes, "", "OnSelected", "OnSelected", "OnSelected",
         w, "", "-", "", "", false, [&] {
           h->OnSelected(widget);
           return std::string("-");
         }},
        {30, "OnDeselected", Ret::kVoid, Over::kTakes, "", "OnDeselected", "OnDeselected",
         "OnDeselected", w, "", "-", "", "", false, [&] {
           h->OnDeselected(widget);
           return std::string("-");
         }},
        {31, "OnSetFocus", Ret::kInt, Over::kTakes, "", "OnSetFocus", "OnSetFocus", "OnSetFocus",
         w, "", "1", "", "", false, [&] { return Result(h->OnSetFocus(widget)); }},
        {32, "OnKillFocus", Ret::kInt, Over::kTakes, "", "OnKillFocus", "OnKillFocus",
         "OnKillFocus", w, "", "1", "", "", false, [&] { return Result(h->OnKillFocus(widget)); }},
        // The widget's own accessible object stands in for every delegate.
        {34, "GetAccessible", Ret::kPointer, Over::kAnswers, "0", nullptr, nullptr, nullptr, pvw,
         "", Result(widget->GetAccessibleObject(pv)), "", "", false,
         [&] { return Result(h->GetAccessible(pv, widget)); }},
        {39, "HitTestHandle", Ret::kInt, Over::kAnswers, "0", "HitTestHandle", "HitTestHandle",
         nullptr, "pv w 3,4", "", "0", "", "", false,
         [&] { return Result(h->HitTestHandle(pv, widget, p)); }},
        {40, "OnMoving", Ret::kInt, Over::kNone, "", "OnMoving", "OnMoving", nullptr,
         "pv w [1 2 3 4] [5 6 7 8] 1", "", "0", "", "", false,
         [&] { return Result(h->OnMoving(pv, widget, r1, r2, 1)); }},
        {41, "OnResizing", Ret::kVoid, Over::kNone, "", "OnResizing", "OnResizing", nullptr,
         "pv w 2 3,4 5,6 3,4 0", "", "-", "", "", false, [&] {
           h->OnResizing(pv, widget, 2, p, q, p, 0);
           return std::string("-");
         }},
        {42, "OnMoved", Ret::kVoid, Over::kNone, "", "OnMoved", "OnMoved", nullptr,
         "pv w [1 2 3 4] [5 6 7 8]", "", "-", "", "", false, [&] {
           h->OnMoved(pv, widget, r1, r2);
           return std::string("-");
         }},
        {43, "OnResized", Ret::kVoid, Over::kNone, "", "OnResized", "OnResized", nullptr,
         "pv w 2 3,4 5,6", "", "-", "", "", false, [&] {
           h->OnResized(pv, widget, 2, p, q);
           return std::string("-");
         }},
        {44, "OnMoveCancel", Ret::kVoid, Over::kNone, "", "OnMoveCancel", "OnMoveCancel", nullptr,
         "pv w [1 2 3 4] [5 6 7 8]", "", "-", "", "", false, [&] {
           h->OnMoveCancel(pv, widget, r1, r2);
           return std::string("-");
         }},
        {45, "OnResizeCancel", Ret::kVoid, Over::kNone, "", "OnResizeCancel", "OnResizeCancel",
         nullptr, "pv w 2 3,4 5,6", "", "-", "", "", false, [&] {
           h->OnResizeCancel(pv, widget, 2, p, q);
           return std::string("-");
         }},
        {47, "OnMovedToPage", Ret::kVoid, Over::kNone, "", "OnMovedToPage", "OnMovedToPage",
         nullptr, "pv pv2 w [1 2 3 4] [5 6 7 8]", "", "-", "", "", false, [&] {
           h->OnMovedToPage(pv, pv2, widget, r1, r2);
           return std::string("-");
         }},
        {48, "SetAnnotRect", Ret::kVoid, Over::kNone, "", "SetAnnotRect", "SetAnnotRect", nullptr,
         "pv w [10 20 30 40] 3", "", "-", "", "", false, [&] {
           h->SetAnnotRect(pv, widget, fr, 3);
           return std::string("-");
         }},
        {50, "SupportsMenuGroup", Ret::kInt, Over::kAnswers, "0", "SupportsMenuGroup",
         "SupportsMenuGroup", nullptr, k + " 4", "4", "0", "", "", false,
         [&] { return Result(h->SupportsMenuGroup(kind, 4)); }},
        {51, "GetContextMenu", Ret::kPointer, Over::kAnswers, "0", "GetContextMenu",
         "GetContextMenu", nullptr, k, "", "0", "", "", false,
         [&] { return Result(h->GetContextMenu(kind)); }},
        {52, "OnMenuCommand", Ret::kVoid, Over::kAnswers, "-", "OnMenuCommand", "OnMenuCommand",
         nullptr, "pv " + k + " 77", "pv 77", "-", "", "", false, [&] {
           h->OnMenuCommand(pv, kind, 77);
           return std::string("-");
         }},
        {53, "CanCopy", Ret::kInt, Over::kNone, "", "CanCopy", "CanCopy", nullptr, k, "", "0", "",
         "", false, [&] { return Result(h->CanCopy(kind)); }},
        {54, "CanCut", Ret::kInt, Over::kNone, "", "CanCut", "CanCut", nullptr, k, "", "0", "", "",
         false, [&] { return Result(h->CanCut(kind)); }},
        {55, "CanPaste", Ret::kInt, Over::kNone, "", "CanPaste", "CanPaste", nullptr, k, "", "0",
         "", "", false, [&] { return Result(h->CanPaste(kind)); }},
        {56, "CopyToClipboard", Ret::kPointer, Over::kNone, "", "CopyToClipboard", "CopyToXML",
         nullptr, w, "", "0", "", "", false, [&] { return Result(h->CopyToClipboard(widget)); }},
        {57, "PasteFromClipboard", Ret::kPointer, Over::kNone, "", "PasteFromClipboard",
         "PasteFromXML", nullptr, "item page [10 20 30 40]", "", "0", "", "", false,
         [&] { return Result(h->PasteFromClipboard(&item, f.page, fr)); }},
        {59, "CanEdit", Ret::kInt, Over::kNone, "", "CanEdit", nullptr, nullptr,
         "doc " + k, "", "1", "", "", false,
         [&] { return Result(h->CanEdit(f.document.get(), kind)); }},
        {60, "GetKindTitle", Ret::kText, Over::kNone, "", "GetKindTitle", "GetDesignText",
         nullptr, k, "", "\"\"", "", "", false, [&] { return Result(h->GetKindTitle(kind)); }},
    };

    int previous_slot = -1;
    for (const Row& row : rows) {
      EXPECT_LT(previous_slot, row.slot) << row.op << ": rows follow the interface's slot order";
      previous_slot = row.slot;
      f.Attach(s);
      const Expected expected = Expect(row, s);
      const std::string result = row.call();
      SCOPED_TRACE(std::string(s.name) + " / " + row.op);
      EXPECT_EQ(result, expected.result);
      if (expected.log) {
        const std::string& want = *expected.log;
        ASSERT_EQ(f.log.size(), 1u) << (f.log.empty() ? "" : f.log[0]);
        EXPECT_EQ(f.log[0], want);
      } else {
        EXPECT_TRUE(f.log.empty()) << f.log[0];
      }
    }
  }
}

TEST(WidgetAnnotHandler, OverrideModeSwitchesPassTheirValueOn) {
  RoutingFixture f;
  CReader_WidgetAnnotHandler* h = f.handler();
  h->EnterOverrideMode(3);
  EXPECT_EQ(h->GetOverrideMode(), 1);
  EXPECT_TRUE(f.log.empty()) << "no override handler yet";
  h->SetOverrideHandler(&f.override_handler);
  IReader_FormsService* service = f.module;
  service->EnterOverrideMode(7);
  service->LeaveOverrideMode(8);
  EXPECT_EQ(h->GetOverrideMode(), 0);
  EXPECT_EQ(f.log, (std::vector<std::string>{"override:EnterOverrideMode(7)",
                                             "override:LeaveOverrideMode(8)"}));
}

TEST(WidgetAnnotHandler, TypeAndName) {
  RoutingFixture f;
  EXPECT_EQ(f.handler()->GetType(), CKL_ByteString("Widget"));
  EXPECT_EQ(f.handler()->GetName(), CKL_ByteString("WidgetAnnotHandler"));
}

// CanHandle over the tools, the field types, the read-only and hidden
// widgets and the permission bits.
TEST(WidgetAnnotHandler, CanHandleFollowsToolFieldTypeFlagsAndPermissions) {
  RoutingFixture f;
  CReader_WidgetAnnotHandler* h = f.handler();
  h->SetFormFiller(&f.filler);
  struct Field {
    const char* name;
    const char* creation_tool;
  };
  const Field fields[] = {{"push", "PushButton Tool"},
                          {"check", "CheckBox Tool"},
                          {"radio", "RadioButton Tool"},
                          {"combo", "ComboBox Tool"},
                          {"list", "ListBox Tool"},
                          {"text", "TextField Tool"},
                          {"sig", nullptr},
                          {"readonly", "TextField Tool"},
                          {"hidden", "TextField Tool"}};
  const char* const tools[] = {
      nullptr,           "Hand",          "Pencil",           "Annot",
      "PushButton Tool", "CheckBox Tool", "RadioButton Tool", "TextField Tool",
      "ListBox Tool",    "ComboBox Tool", "Select Text"};
  const uint32_t permissions[] = {0xFFFFFFFF, 256, 32, 8, 0};
  for (bool with_design : {false, true}) {
    h->SetDesignHandler(with_design ? &f.design : nullptr);
    for (const char* tool : tools) {
      for (uint32_t bits : permissions) {
        f.owner.permissions = bits;
        if (tool) {
          f.UseTool(tool);
        } else {
          Reader_SetCurrentToolPointer(nullptr);
        }
        for (const Field& field : fields) {
          CReader_Widget* widget = f.Widget(field.name);
          ASSERT_NE(widget, nullptr) << field.name;
          const std::string t = tool ? tool : "";
          const std::string name = field.name;
          int32_t want = 0;
          if (name == "sig" || !tool) {
            want = 0;  // no signature handler; no tool
          } else if (t == "Hand" || t == "Pencil") {
            if (name == "readonly" || name == "hidden") {
              want = 0;
            } else if (name == "push") {
              want = 1;
            } else {
              want = bits & (256 | 32 | 8) ? 1 : 0;
            }
          } else if (with_design &&
                     (t == "Annot" || (field.creation_tool && t == field.creation_tool))) {
            want = 43;
          }
          f.log.clear();
          EXPECT_EQ(h->CanHandle(widget), want)
              << "tool " << t << ", field " << name << ", permissions " << bits
              << (with_design ? ", design handler" : "");
        }
      }
    }
  }
  // The override and the signature handler answer for themselves.
  h->SetSignatureHandler(&f.signature);
  f.UseTool("Hand");
  EXPECT_EQ(h->CanHandle(f.Widget("sig")), 42);
  h->SetOverrideHandler(&f.override_handler);
  h->EnterOverrideMode(0);
  EXPECT_EQ(h->CanHandle(f.Widget("text")), 41);
  EXPECT_EQ(h->CanHandle(f.Widget("sig")), 41);
}

TEST(WidgetAnnotHandler, NewAnnotMakesWidgetsOnlyForControlsOfTheForm) {
  RoutingFixture f;
  CReader_WidgetAnnotHandler* h = f.handler();
  CReader_Widget* text = f.Widget("text");
  ASSERT_NE(text, nullptr);
  // A widget dictionary that is no field of the form gets no object.
  CPDF_Dictionary* stray = CPDF_Dictionary::Create();
  stray->PutName("Subtype", CKL_ByteString("Widget"));
  stray->PutRect("Rect", CKL_FloatRect(0, 10, 0, 10));
  EXPECT_EQ(h->NewAnnot(stray, f.page), nullptr);
  stray->Release();
  // A document without an interactive form gets no widget objects at all.
  CReader_Document bare(&f.owner);
  bare.Initialize(f.parser->GetDocument());
  CReader_Page* page = bare.GetPage(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(h->NewAnnot(text->GetAnnotDict(), page), nullptr);
}

TEST(WidgetAnnotHandler, ReleaseHandsSignatureWidgetsToTheirHandlerAndDeletesTheRest) {
  RoutingFixture f(false);
  CReader_WidgetAnnotHandler* h = f.handler();
  CReader_Widget* sig = f.Widget("sig");
  CReader_Widget* text = f.Widget("text");
  ASSERT_TRUE(sig && text);
  CPDF_FormControl* sig_control = sig->GetFormControl();
  CPDF_FormControl* text_control = text->GetFormControl();
  h->SetSignatureHandler(&f.signature);
  // The page object goes, and every widget of it through the handler.
  f.document->ReloadPageSilently(0);
  EXPECT_EQ(f.signature.released, (std::vector<CReader_Annot*>{sig}));
  // The form forgot both controls.
  EXPECT_FALSE(f.form()->RemoveWidget(sig_control));
  EXPECT_FALSE(f.form()->RemoveWidget(text_control));
  // Without a signature handler a signature widget is deleted like the
  // others (the memory checker sees the rest).
  h->SetSignatureHandler(nullptr);
  f.page = f.document->GetPage(0);
  ASSERT_NE(f.page, nullptr);
  f.page->GetCorePage();
  ASSERT_NE(f.Widget("sig"), nullptr);
  f.document->ReloadPageSilently(0);
  EXPECT_EQ(f.signature.released.size(), 1u);
}

TEST(WidgetAnnotHandler, PlainDrawingGoesToTheSignatureHandlerOnly) {
  RoutingFixture f;
  CReader_WidgetAnnotHandler* h = f.handler();
  h->SetSignatureHandler(&f.signature);
  h->SetFormFiller(&f.filler);
  f.UseTool("Hand");
  CKL_Matrix matrix;
  delegate_fakes::Names()[f.Widget("sig")] = "w";
  h->OnDrawInactive(f.page_view, f.dc, f.Widget("sig"), f.device, matrix, KL_RECT{0, 0, 1, 1}, 0);
  EXPECT_EQ(f.log,
            (std::vector<std::string>{"signature:OnDrawInactive(pv dc w dev m [0 0 1 1] 0)"}));
}

}  // namespace
}  // namespace widget_handler_test

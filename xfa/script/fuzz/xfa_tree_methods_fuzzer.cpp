// libFuzzer target over the natives that ask the layout and edit the tree.
// The first byte picks the language (FormCalc or JavaScript argument
// rules); then each step is an operation byte, a target byte and up to
// three arguments, each a kind byte (text, number, a node's object, null)
// and a length-prefixed text. Operations: resolveNode, resolveNodes (the
// list becomes the current list), the list methods on the current list,
// namedItem, getElement, createNode on the form, datasets or template
// model, the eighteen layout methods and the four colour accessors (read
// and written), the list methods on a node's live children, and loadXML,
// on the laid-out fixture xfa/script/tests/data/
// tree_methods.xdp, opened anew for every input. Nodes that methods answer
// join the targets. Seeds: the rows of tree_methods.seeds.txt, replayed by
// the tests; scripts/fuzz-seeds.py writes them out as files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/tests/xfa_binding_test_util.h"
#include "xfa/script/methods/xfa_somcoloraccessors.h"
#include "xfa/script/methods/xfa_somlayoutnative.h"
#include "xfa/script/methods/xfa_somlistnative.h"
#include "xfa/script/methods/xfa_sommodelnative.h"
#include "xfa/script/methods/xfa_somnatives.h"
#include "xfa/script/methods/xfa_somnodenative.h"
#include "xfa/script/methods/xfa_somtreenative.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_scriptglue.h"

namespace tree_methods_fuzzer_detail {

constexpr size_t kMaxSteps = 64;
constexpr size_t kMaxTargets = 64;

const char16_t* const kTargetPaths[] = {
    u"xfa[0].form[0].form1[0]",
    u"xfa[0].form[0].form1[0].s1[0]",
    u"xfa[0].form[0].form1[0].s1[0].Field1[0]",
    u"xfa[0].form[0].form1[0].s1[0].Field1[1]",
    u"xfa[0].form[0].form1[0].s1[0].solo[0]",
    u"xfa[0].form[0].form1[0].s1[0].painted[0]",
    u"xfa[0].form[0].form1[0].s1[0].painted[0].items[0]",
    u"xfa[0].form[0].form1[0].s1[0].hidden[0]",
    u"xfa[0].form[0].form1[0].s1[0].label[0]",
    u"xfa[0].template[0].form1[0].s1[0].Field1[0]",
    u"xfa[0].datasets[0].data[0]",
    u"$host",
    u"xfa",
};

const XFA_SOMNativeMethod kLayoutMethods[] = {
    &XFA_SOMLayoutNative::som_absPage,
    &XFA_SOMLayoutNative::som_absPageCount,
    &XFA_SOMLayoutNative::som_absPageCountInBatch,
    &XFA_SOMLayoutNative::som_absPageInBatch,
    &XFA_SOMLayoutNative::som_absPageSpan,
    &XFA_SOMLayoutNative::som_h,
    &XFA_SOMLayoutNative::som_page,
    &XFA_SOMLayoutNative::som_pageContent,
    &XFA_SOMLayoutNative::som_pageCount,
    &XFA_SOMLayoutNative::som_pageSpan,
    &XFA_SOMLayoutNative::som_relayout,
    &XFA_SOMLayoutNative::som_relayoutPageArea,
    &XFA_SOMLayoutNative::som_sheetCount,
    &XFA_SOMLayoutNative::som_sheetCountInBatch,
    &XFA_SOMLayoutNative::som_sheetInBatch,
    &XFA_SOMLayoutNative::som_w,
    &XFA_SOMLayoutNative::som_x,
    &XFA_SOMLayoutNative::som_y,
};

const XFA_SOMNativeMethod kListMethods[] = {
    &XFA_SOMListNative::som_append,
    &XFA_SOMListNative::som_insert,
    &XFA_SOMListNative::som_item,
    &XFA_SOMListNative::som_remove,
};

const XFA_SOMNativeAccessor kAccessors[] = {
    &XFA_AccessUIBorderColor,
    &XFA_AccessUIBorderWidth,
    &XFA_AccessUIFillColor,
    &XFA_AccessUIFontColor,
};

std::set<std::u16string> Classes() {
  std::set<std::u16string> classes = xfa_binding_test::BindingClasses();
  for (const char16_t* name :
       {u"XFA_SOMFont", u"XFA_SOMDataModel", u"XFA_SOMLayout", u"XFA_SOMPageArea",
        u"XFA_SOMContentArea", u"XFA_SOMText", u"XFA_SOMItems", u"XFA_SOMBorder", u"XFA_SOMMargin"})
    classes.insert(name);
  return classes;
}

// The services and the fixture's text, set up once per process.
struct Setup {
  Setup() {
    XFA_FillScriptServices(services);
    XFA_SetScriptServices(&services);
    fixture = xfa_script_test::Fixture("tree_methods.xdp");
  }
  XFA_ScriptServices services{};
  std::string fixture;
};

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::u16string Text() {
    const size_t length = Byte() % 24;
    std::string bytes;
    for (size_t i = 0; i < length && at_ < size_; ++i) bytes.push_back(static_cast<char>(Byte()));
    const CKL_WideString wide =
        CKL_WideString::FromUTF8(bytes.c_str(), static_cast<int>(bytes.size()));
    return std::u16string(static_cast<const char16_t*>(wide),
                          static_cast<size_t>(wide.GetLength()));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class Session {
 public:
  Session(xfa_script_test::OpenedForm& form, int32_t language)
      : runtime_(language, Classes()), runner_(runtime_.NewScriptRunner()) {
    CXFA_ScriptContext* context = runner_->GetContext();
    context->SetModelProvider(form.provider());
    for (const char16_t* path : kTargetPaths) {
      CXFA_ScriptNodeRef node;
      context->ResolveSingle({}, path, node, 0x0F);
      targets_.push_back(node);
    }
    context->SetThisNode(nullptr, targets_[1]);
    context->SetAccessedNodeList(&accessed_);
    context->GetFormRoot(form_root_);
    context->GetDatasetsRoot(datasets_root_);
    context->GetTemplateRoot(template_root_);
    list_ = std::make_unique<CXFA_SOMObjectHolder>(0);
    list_->SetObject(new CXFA_SOMObject(list_.get()));
    list_->GetObject()->AttachList(
        XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(), nullptr));
  }
  ~Session() {
    // The run ends before the objects it made go.
    runner_->GetContext()->SetAccessedNodeList(nullptr);
    runner_.reset();
  }

  void Step(Input& in) {
    const uint8_t op = in.Byte() % 12;
    CXFA_ScriptNodeRef target = targets_[in.Byte() % targets_.size()];
    std::vector<CXFA_ScriptValue*> argv;
    const size_t count = in.Byte() % 4;
    for (size_t i = 0; i < count; ++i) argv.push_back(Argument(in));
    switch (op) {
      case 0:
        Call(&XFA_SOMTreeNative::som_resolveNode, target, argv);
        break;
      case 1:
        Call(&XFA_SOMTreeNative::som_resolveNodes, target, argv, true);
        break;
      case 2:
        CallOn(kListMethods[in.Byte() % 4], *list_->GetObject(), argv);
        break;
      case 3: {
        // The target's live children: appends and removals edit the form.
        CXFA_SOMObjectHolder children(0);
        children.SetObject(new CXFA_SOMObject(&children));
        children.GetObject()->AttachList(
            XFA_NewNodeListObject(XFA_NODELIST_Children, target, nullptr));
        CallOn(kListMethods[in.Byte() % 4], *children.GetObject(), argv);
        break;
      }
      case 4:
        Call(&XFA_SOMTreelistNative::som_namedItem, target, argv);
        break;
      case 5:
        Call(&XFA_SOMNodeNative::som_getElement, target, argv);
        break;
      case 6: {
        const CXFA_ScriptNodeRef* models[] = {&form_root_, &datasets_root_, &template_root_};
        Call(&XFA_SOMModelNative::som_createNode, *models[in.Byte() % 3], argv);
        break;
      }
      case 7:
      case 8:
        Call(kLayoutMethods[in.Byte() % 18], CXFA_ScriptNodeRef(), argv);
        break;
      case 9:
      case 10:
        Access(kAccessors[in.Byte() % 4], target, in, op == 10);
        break;
      default:
        Call(&XFA_SOMNodeNative::som_loadXML, target, argv);
        break;
    }
  }

 private:
  CXFA_ScriptValue* Keep(xfa_binding_test::FakeValue* value) {
    values_.emplace_back(value);
    return value;
  }

  CXFA_ScriptValue* Argument(Input& in) {
    auto* value = new xfa_binding_test::FakeValue();
    const uint8_t kind = in.Byte() % 4;
    const std::u16string text = in.Text();
    switch (kind) {
      case 0:
        value->SetString(text.c_str());
        break;
      case 1:
        value->SetNumber(static_cast<double>(static_cast<int8_t>(text.empty() ? 0 : text[0])));
        break;
      case 2: {
        const CXFA_ScriptNodeRef& node = targets_[text.size() % targets_.size()];
        CXFA_ScriptEngineObject* object =
            node.IsNull() ? nullptr : XFA_NewScriptObject(runner_.get(), node);
        value->SetObject(object);
        if (object) object->Release();
        break;
      }
      default:
        value->SetNull();
        break;
    }
    return Keep(value);
  }

  void Learn(xfa_binding_test::FakeValue* result, bool take_list) {
    if (result->type != XFA_SCRIPTVALUE_EngineObject || !result->object) return;
    auto* holder = static_cast<CXFA_SOMObjectHolder*>(result->object->priv);
    CXFA_SOMObject* object = holder ? holder->GetObject() : nullptr;
    if (!object) return;
    if (object->GetAttachedList()) {
      if (take_list) current_list_ = object;
      return;
    }
    if (!object->Node().IsNull() && targets_.size() < kMaxTargets)
      targets_.push_back(object->Node());
  }

  void CallOn(XFA_SOMNativeMethod method, CXFA_SOMObject& self,
              std::vector<CXFA_ScriptValue*>& argv) {
    CXFA_ScriptArgList args(&runtime_, static_cast<int>(argv.size()), argv.data());
    auto* result = new xfa_binding_test::FakeValue();
    Keep(result);
    CXFA_ScriptArg slot(&runtime_, result);
    CKL_WideString error;
    method(self, runner_.get(), args, slot, error);
    Learn(result, false);
  }

  void Call(XFA_SOMNativeMethod method, const CXFA_ScriptNodeRef& self,
            std::vector<CXFA_ScriptValue*>& argv, bool take_list = false) {
    CXFA_SOMObjectHolder holder(0);
    holder.SetObject(new CXFA_SOMObject(&holder));
    holder.GetObject()->SetNode(self);
    CXFA_ScriptArgList args(&runtime_, static_cast<int>(argv.size()), argv.data());
    auto* result = new xfa_binding_test::FakeValue();
    Keep(result);
    CXFA_ScriptArg slot(&runtime_, result);
    CKL_WideString error;
    method(*holder.GetObject(), runner_.get(), args, slot, error);
    Learn(result, take_list);
    // A list answered here is worked on by the list steps that follow.
    if (take_list && current_list_) {
      CXFA_NodeList* found = current_list_->GetAttachedList();
      CXFA_NodeList* copy =
          XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(), nullptr);
      for (int32_t i = 0; found && i < found->Count(runner_->GetContext()); ++i) {
        CXFA_ScriptNodeRef node;
        found->Item(runner_->GetContext(), node, i);
        copy->Append(node);
      }
      list_->GetObject()->AttachList(copy);
      current_list_ = nullptr;
    }
  }

  void Access(XFA_SOMNativeAccessor accessor, const CXFA_ScriptNodeRef& node, Input& in,
              bool setting) {
    auto* value = new xfa_binding_test::FakeValue();
    Keep(value);
    if (setting) value->SetString(in.Text().c_str());
    CXFA_ScriptPropertyArg slot(&runtime_, CXFA_ScriptArg(&runtime_, value));
    if (setting)
      slot.MarkSetting();
    else
      slot.MarkGetting();
    CKL_WideString error;
    accessor(runner_.get(), slot, error, node);
  }

  // Declared first: destroyed last, after the runner and the objects.
  xfa_binding_test::FakeRuntime runtime_;
  std::vector<std::unique_ptr<xfa_binding_test::FakeValue>> values_;
  std::vector<CXFA_ScriptNodeRef> accessed_;
  xfa_binding_test::RunnerPtr runner_;
  std::vector<CXFA_ScriptNodeRef> targets_;
  CXFA_ScriptNodeRef form_root_;
  CXFA_ScriptNodeRef datasets_root_;
  CXFA_ScriptNodeRef template_root_;
  std::unique_ptr<CXFA_SOMObjectHolder> list_;
  CXFA_SOMObject* current_list_ = nullptr;
};

}  // namespace tree_methods_fuzzer_detail

int KL_XFATreeMethodsFuzzOne(const uint8_t* data, size_t size) {
  namespace tm = tree_methods_fuzzer_detail;
  static tm::Setup* setup = new tm::Setup();
  if (setup->fixture.empty()) return 0;
  xfa_binding_test::TextHost host;
  xfa_script_test::OpenedForm form(&host);
  if (!form.Open(setup->fixture)) return 0;
  tm::Input in(data, size);
  const int32_t language = in.Byte() & 1 ? XFA_SCRIPTLANG_JavaScript : XFA_SCRIPTLANG_FormCalc;
  {
    tm::Session session(form, language);
    for (size_t step = 0; step < tm::kMaxSteps && !in.Done(); ++step) session.Step(in);
  }
  form.Close();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFATreeMethodsFuzzOne(data, size);
}
#endif

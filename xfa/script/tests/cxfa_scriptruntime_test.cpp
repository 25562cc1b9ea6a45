// The engine-neutral runtime interface: a runtime implementing every
// operation in order, one implementing only the operations the form
// document calls (which keeps its answers and gets the neutral ones for
// the rest), values with only their required reads, and the exact native
// callback types.
#include "xfa/model/script/cxfa_scriptruntime.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"

namespace cxfa_scriptruntime_test {

static_assert(std::is_same_v<XFA_ScriptConstructCallback,
                             int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*,
                                     CXFA_ScriptEngineObject*)>);
static_assert(std::is_same_v<XFA_ScriptDestroyCallback,
                             int (*)(CXFA_ScriptEngineObject*, CXFA_ScriptRuntime*)>);
static_assert(std::is_same_v<XFA_ScriptPropertyCallback,
                             int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*,
                                     CXFA_ScriptValue*, CXFA_ScriptValue*, const KL_WCHAR*)>);
static_assert(
    std::is_same_v<XFA_ScriptMethodCallback,
                   int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, CXFA_ScriptValue*, int,
                           CXFA_ScriptValue* const*, CXFA_ScriptValue*)>);
static_assert(
    std::is_same_v<XFA_ScriptHasPropertyCallback,
                   int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, const KL_WCHAR*)>);
static_assert(std::is_same_v<XFA_ScriptDynamicCallback,
                             int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*,
                                     CXFA_ScriptValue*, CXFA_ScriptValue*, const KL_WCHAR*)>);
static_assert(
    std::is_same_v<XFA_ScriptDynamicCallCallback,
                   int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*, const KL_WCHAR*)>);
static_assert(
    std::is_same_v<XFA_ScriptCompareCallback, int (*)(CXFA_ScriptRunner*, CXFA_ScriptEngineObject*,
                                                      CXFA_ScriptEngineObject*, int*)>);
static_assert(std::is_same_v<KL_WCHAR, char16_t>);

// Records every call by its number in the interface's order.
class RecordingRuntime final : public CXFA_ScriptRuntime {
 public:
  std::vector<int> calls;
  void SetOwner(CXFA_ScriptProvider*) override { calls.push_back(1); }
  CXFA_ScriptProvider* GetOwner() override { return Note(2, nullptr); }
  int32_t GetLanguage() override { return Note(3, XFA_SCRIPTLANG_FormCalc); }
  CXFA_ScriptContext* CreateContext() override { return Note(4, nullptr); }
  void DestroyContext() override { calls.push_back(5); }
  int32_t DefineClass(const KL_WCHAR*, int32_t, XFA_ScriptConstructCallback,
                      XFA_ScriptDestroyCallback, void*) override {
    return Note(6, 0);
  }
  int32_t DefineClassConstant(int32_t, const KL_WCHAR*, CXFA_ScriptValue*) override {
    return Note(7, 0);
  }
  int32_t DefineProperty(int32_t, const KL_WCHAR*, XFA_ScriptPropertyCallback,
                         XFA_ScriptPropertyCallback) override {
    return Note(8, 1);
  }
  int32_t SetDynamicHandlers(int32_t, XFA_ScriptHasPropertyCallback, XFA_ScriptDynamicCallback,
                             XFA_ScriptDynamicCallback, XFA_ScriptDynamicCallCallback) override {
    return Note(9, 1);
  }
  int32_t DefineMethod(int32_t, const KL_WCHAR*, XFA_ScriptMethodCallback, int32_t) override {
    return Note(10, 1);
  }
  int32_t DefineGlobalConstant(const KL_WCHAR*, CXFA_ScriptValue*) override { return Note(11, 0); }
  int32_t DefineGlobalFunction(const KL_WCHAR*, XFA_ScriptMethodCallback, int32_t) override {
    return Note(12, 0);
  }
  void* FindClass(const char*) override { return Note(13, nullptr); }
  int32_t SetContextClass(int32_t) override { return Note(14, 1); }
  void SetGlobalClass(void*) override { calls.push_back(15); }
  void* GetContextKey() override { return Note(16, nullptr); }
  void CollectGarbage() override { calls.push_back(17); }
  CXFA_ScriptRunner* NewScriptRunner() override { return Note(18, nullptr); }
  CXFA_ScriptEngineObject* NewObject(CXFA_ScriptRunner*, int32_t) override {
    return Note(19, nullptr);
  }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return Note(20, nullptr); }
  void ReleaseObject(void*) override { calls.push_back(21); }
  void SetPrivate(CXFA_ScriptEngineObject*, void*) override { calls.push_back(22); }
  void* GetPrivate(CXFA_ScriptEngineObject*) override { return Note(23, nullptr); }
  void SetCompareCallback(CXFA_ScriptEngineObject*, XFA_ScriptCompareCallback) override {
    calls.push_back(24);
  }
  XFA_ScriptCompareCallback GetCompareCallback(CXFA_ScriptEngineObject*) override {
    return Note(25, nullptr);
  }
  void ReportError(CXFA_ScriptValue*, const KL_WCHAR*, const KL_WCHAR*) override {
    calls.push_back(26);
  }
  CXFA_ScriptValue* NewValue() override { return Note(27, nullptr); }
  CXFA_ScriptValue* NewNumber(double) override { return Note(28, nullptr); }
  CXFA_ScriptValue* NewFloat(float) override { return Note(29, nullptr); }
  CXFA_ScriptValue* NewInteger(int32_t) override { return Note(30, nullptr); }
  CXFA_ScriptValue* NewBoolean(bool) override { return Note(31, nullptr); }
  CXFA_ScriptValue* NewObjectValue(CXFA_ScriptEngineObject*) override { return Note(32, nullptr); }
  CXFA_ScriptValue* NewString(const KL_WCHAR*) override { return Note(33, nullptr); }
  CXFA_ScriptValue* NewNull() override { return Note(34, nullptr); }
  CXFA_ScriptArray* NewArray() override { return Note(35, nullptr); }
  void Release() override { calls.push_back(36); }
  ~RecordingRuntime() override = default;

 private:
  template <typename T>
  T Note(int call, T answer) {
    calls.push_back(call);
    return answer;
  }
};

// Only the operations the form document's runs call.
class FormOnlyRuntime final : public CXFA_FormCalcRuntime {
 public:
  void SetOwner(CXFA_ScriptProvider* provider) override { owner = provider; }
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_JavaScript; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  void* FindClass(const char*) override { return &owner; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  CXFA_ScriptValue* NewValue() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return &owner; }
  void ReleaseObject(void*) override {}
  CXFA_ScriptProvider* owner = nullptr;
};

class TextValue final : public CXFA_ScriptValue {
 public:
  void Release() override { delete this; }
  int32_t GetType() override { return XFA_SCRIPTVALUE_String; }
  void ToString(CKL_WideString& text) override { text = u"text"; }
};

int32_t CallEveryOperation(CXFA_ScriptRuntime& runtime) {
  runtime.SetOwner(nullptr);
  runtime.GetOwner();
  runtime.GetLanguage();
  runtime.CreateContext();
  runtime.DestroyContext();
  int32_t answers = runtime.DefineClass(u"XFA_SOMField", 0, nullptr, nullptr, nullptr);
  answers += runtime.DefineClassConstant(0, u"k", nullptr);
  answers += runtime.DefineProperty(0, u"rawValue", nullptr, nullptr);
  answers += runtime.SetDynamicHandlers(0, nullptr, nullptr, nullptr, nullptr);
  answers += runtime.DefineMethod(0, u"execEvent", nullptr, 1);
  answers += runtime.DefineGlobalConstant(u"k", nullptr);
  answers += runtime.DefineGlobalFunction(u"f", nullptr, 0);
  runtime.FindClass("XFA_SOMField");
  answers += runtime.SetContextClass(0);
  runtime.SetGlobalClass(nullptr);
  runtime.GetContextKey();
  runtime.CollectGarbage();
  runtime.NewScriptRunner();
  runtime.NewObject(nullptr, 0);
  runtime.NewObjectInRunner(nullptr, nullptr);
  runtime.ReleaseObject(nullptr);
  runtime.SetPrivate(nullptr, nullptr);
  runtime.GetPrivate(nullptr);
  runtime.SetCompareCallback(nullptr, nullptr);
  runtime.GetCompareCallback(nullptr);
  runtime.ReportError(nullptr, u"field.rawValue", u"message");
  runtime.NewValue();
  runtime.NewNumber(1.5);
  runtime.NewFloat(1.5f);
  runtime.NewInteger(2);
  runtime.NewBoolean(true);
  runtime.NewObjectValue(nullptr);
  runtime.NewString(u"s");
  runtime.NewNull();
  runtime.NewArray();
  runtime.Release();
  return answers;
}

TEST(ScriptRuntimeTest, EveryOperationInOrder) {
  RecordingRuntime runtime;
  EXPECT_EQ(CallEveryOperation(runtime), 4);
  std::vector<int> expected;
  for (int i = 1; i <= 36; ++i) expected.push_back(i);
  EXPECT_EQ(runtime.calls, expected);
}

TEST(ScriptRuntimeTest, ARuntimeOfTheFormsOperationsKeepsItsAnswers) {
  FormOnlyRuntime runtime;
  CXFA_ScriptRuntime& base = runtime;
  EXPECT_EQ(CallEveryOperation(base), -1);  // DefineClass's -1, every other 0
  EXPECT_EQ(base.GetLanguage(), XFA_SCRIPTLANG_JavaScript);
  EXPECT_EQ(base.FindClass("x"), &runtime.owner);
  EXPECT_EQ(base.NewObjectInRunner(nullptr, nullptr), &runtime.owner);
  EXPECT_EQ(base.GetOwner(), nullptr);
  EXPECT_EQ(base.NewObject(nullptr, 0), nullptr);
  EXPECT_EQ(base.NewObjectValue(nullptr), nullptr);
  EXPECT_EQ(base.GetCompareCallback(nullptr), nullptr);
}

TEST(ScriptRuntimeTest, ValuesAnswerNeutrallyBeyondTheirReads) {
  CXFA_ScriptValue* value = new TextValue();
  value->SetNumber(3);
  value->SetString(u"ignored");
  EXPECT_EQ(value->GetType(), 1);
  EXPECT_EQ(value->ToNumber(), 0);
  EXPECT_EQ(value->ToInteger(), 0);
  EXPECT_FALSE(value->ToBoolean());
  EXPECT_EQ(value->ToObject(), nullptr);
  EXPECT_EQ(value->ToArray(), nullptr);
  CKL_WideString text;
  value->ToString(text);
  EXPECT_EQ(text, u"text");
  value->Release();
  const int32_t codes[] = {XFA_SCRIPTVALUE_Object,     XFA_SCRIPTVALUE_String,
                           XFA_SCRIPTVALUE_Number,     XFA_SCRIPTVALUE_Boolean,
                           XFA_SCRIPTVALUE_Date,       XFA_SCRIPTVALUE_EngineObject,
                           XFA_SCRIPTVALUE_HostObject, XFA_SCRIPTVALUE_Null,
                           XFA_SCRIPTVALUE_Undefined,  XFA_SCRIPTVALUE_Array};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(codes[i], i);
}

}  // namespace cxfa_scriptruntime_test

// libFuzzer target that compiles and runs the input (UTF-8) with a fixed
// count of backward jumps and calls, in a context whose this object's class
// has a declared property, dynamic handlers answering a few names, and a
// method. The test suite replays the script suite and its mutations through
// KL_FormcalcRunFuzzOne.
// Seeds: the cases of xfa/formcalc/tests/scripts/*.fc, which
// scripts/fuzz-seeds.py writes out as files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace run_fuzzer_detail {

class Key : public CFormcalc_RuntimeKey {
 public:
  void* GetOwnerHandle() override { return this; }
};

constexpr int64_t kBudget = 20000;

bool Known(std::u16string_view name) {
  size_t start = name.find_first_not_of(u".#");
  name = start == std::u16string_view::npos ? std::u16string_view() : name.substr(start);
  return name.substr(0, 4) == u"node" || name.substr(0, 4) == u"text" || name == u"{default}";
}

int Has(void*, CFormcalc_Object*, const char16_t* name) { return Known(name); }

int Get(void*, CFormcalc_Object* object, CFormcalc_Value* out, const char16_t* name,
        CFormcalc_Value*) {
  std::u16string_view text(name);
  if (text.find(u"text") != std::u16string_view::npos || text == u"{default}") {
    out->SetString(u"42");
  } else if (text.find(u"[*]") != std::u16string_view::npos) {
    for (int i = 0; i < 3; ++i) {
      auto* item = new CFormcalc_Value;
      item->SetObject(object);
      out->ArrayAppend(item);
    }
  } else {
    out->SetObject(object);
  }
  return 0;
}

int Put(void*, CFormcalc_Object*, CFormcalc_Value* value, const char16_t*, CFormcalc_Value* error) {
  if (value->Type() == FM_VT_BOOLEAN) FM_SetErrorValue(error, u"put", u"refused");
  return value->Type() == FM_VT_BOOLEAN;
}

int Getter(void*, CFormcalc_Object*, CFormcalc_Value* out, const CFormcalc_String&,
           CFormcalc_Value*) {
  out->SetNumber(7);
  return 0;
}

int Method(void*, CFormcalc_Object*, CFormcalc_Object*, const CFormcalc_String&,
           CFormcalc_Value* result, int argc, CFormcalc_Value* args, CFormcalc_Value* error) {
  if (argc > 1 && args[1].Type() == FM_VT_STRING) FM_SetErrorValue(error, u"m", u"failed");
  result->SetNumber(argc);
  return 0;
}

}  // namespace run_fuzzer_detail

int KL_FormcalcRunFuzzOne(const uint8_t* data, size_t size) {
  using namespace run_fuzzer_detail;
  Key key;
  if (!FM_CreateContext(&key)) return 0;
  // The date and time built-ins read the built-in locales.
  static CXFA_BuiltinLocaleProvider* locales = new CXFA_BuiltinLocaleProvider;
  FM_SetLocaleProvider(locales);
  int node = FM_DefineClass(&key, u"Node", 0, nullptr, nullptr);
  FM_DefineProperty(&key, node, u"value", Getter, nullptr);
  FM_DefineMethod(&key, node, u"m", Method, 2);
  FM_SetDynamicHandlers(&key, node, Has, Get, Put);
  FM_SetGlobalClass(&key, -1);
  FM_SetContextClass(&key, node);
  FM_SetInstructionBudget(&key, kBudget);
  std::u16string text = FM_Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int run = 0; run < 2; ++run) {
    CFormcalc_Value result;
    CFormcalc_String error;
    int host_data = 0;
    FM_RunScript(&key, &host_data, text, &result, &error, nullptr);
    result.ToStringValue();
  }
  FM_DestroyContext(&key);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_FormcalcRunFuzzOne(data, size);
}
#endif

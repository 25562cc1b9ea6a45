// libFuzzer target over the interpreter: the first input byte is the frame
// size, the rest are instruction words (little-endian), run with small name,
// string and object pools on a context with one host class, under a run
// budget. The test suite replays assembled seeds and their mutations through
// KL_FormcalcInterpFuzzOne.
// Seeds: xfa/formcalc/tests/data/interp_seeds, the replay test's listings assembled.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/fm_interpreter.h"

namespace interp_fuzzer_detail {

class Key : public CFormcalc_RuntimeKey {
 public:
  void* GetOwnerHandle() override { return nullptr; }
};

int Has(void*, CFormcalc_Object*, const char16_t* name) { return name[0] == u'a'; }

int Get(void*, CFormcalc_Object* object, CFormcalc_Value* out, const char16_t*, CFormcalc_Value*) {
  out->SetObject(object);
  return 0;
}

int Put(void*, CFormcalc_Object*, CFormcalc_Value* value, const char16_t*, CFormcalc_Value* error) {
  if (value->Type() == FM_VT_STRING) error->SetString(u"refused");
  return value->Type() == FM_VT_STRING;
}

}  // namespace interp_fuzzer_detail

int KL_FormcalcInterpFuzzOne(const uint8_t* data, size_t size) {
  using namespace interp_fuzzer_detail;
  if (size < 1) return 0;
  CFormcalc_CodeUnit unit;
  unit.slot_count = 1 + data[0] % 64;
  for (size_t i = 1; i + 4 <= size; i += 4) {
    uint32_t word;
    std::memcpy(&word, data + i, sizeof(word));
    unit.words.push_back(word);
  }
  unit.names = {u"a", u"b", u"$", u"abs", u"f", u"sum", u"x"};
  unit.strings = {CFormcalc_String(u"1"), CFormcalc_String(u"abc")};

  Key key;
  CFormcalc_Context* context = FM_CreateContext(&key);
  int node = FM_DefineClass(&key, u"Node", 0, nullptr, nullptr);
  FM_SetDynamicHandlers(&key, node, Has, Get, Put);
  {
    CFormcalc_ErrorSink sink;
    int host_data = 0;
    CFormcalc_ExecContext run(context, &host_data);
    run.SetSink(&sink);
    run.budget = 10000;
    context->RegisterRun(&host_data, &run);
    CFormcalc_CurrentRun current(&run);
    run.global_scope = context->GetGlobalScope();
    run.PushScope(run.global_scope);
    context->SetThisObject(FM_MakeClassObject(&run, node));
    run.this_object = context->ThisObject();
    run.AddRunObject(run.this_object);
    run.PushScope(run.this_object);
    unit.objects = {run.this_object};
    auto frame = std::make_unique<CFormcalc_Value[]>(unit.slot_count);
    CFormcalc_Value result;
    try {
      FM_Execute(&run, run.this_object, &result, unit, frame.get());
    } catch (const CFormcalc_Error&) {
    }
    result.ToStringValue();
  }
  FM_DestroyContext(&key);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_FormcalcInterpFuzzOne(data, size);
}
#endif

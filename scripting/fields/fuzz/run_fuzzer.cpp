// libFuzzer target over the script object layer (scripting_run_fuzzer): the
// input (an event header, then a script: js/api/fuzz/run_fuzzer.cpp) runs in
// a runtime of its own without a document, then in the runtime of a real
// document with fields (the fixture form tests/data/fields.pdf), so that
// the events name that document and the script reaches its Doc and Field
// objects. The seeds are js/api/tests/data/fuzz_seeds; both suites replay
// them.
#include <cstddef>
#include <cstdint>

#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "base/fuzz/fuzz_entry.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/fuzz/run_fuzz.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/tests/field_setup.h"

namespace run_document_fuzz {

// The document's runtime answers its dialogs at once, as the runtime of
// the document-less run does: a modal alert would wait for ever.
class QuietRuntimes : public CReader_ScriptRuntimeProvider {
 public:
  explicit QuietRuntimes(bool secure) : secure_(secure) {}
  CJS_ScriptRuntime* CreateRuntime(IReader_App*, intptr_t, intptr_t) override {
    return KL_JSApiNewQuietRuntime(secure_);
  }
  void ReleaseRuntime(CJS_ScriptRuntime* runtime) override { delete runtime; }
  void Release() override {}

 private:
  bool secure_;
};

}  // namespace run_document_fuzz

int KL_JSApiRunDocumentFuzzOne(const uint8_t* data, size_t size) {
  // The Field classes installed below (for every later input too) read the
  // document of their event, so the document-less run gets no stand-ins.
  KL_JSApiRunFuzzOne(data, size, /*stand_in_documents=*/false);
  JSApi_InstallFieldClasses();
  // As the document-less run: every other wrap of the event code leaves
  // secure reading mode. The provider outlives the document's runtime.
  run_document_fuzz::QuietRuntimes runtimes(size == 0 || (data[0] / 38) % 2 == 0);
  field_setup::FieldSetup setup("fields.pdf");
  if (!setup.document) return 0;
  setup.app.SetScriptRuntimeProvider(&runtimes);
  setup.LoadPages();
  return KL_JSApiRunFuzzInRuntime(setup.document->GetScriptRuntime(), setup.document.get(), data,
                                  size);
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiRunDocumentFuzzOne)

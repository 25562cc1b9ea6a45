// The script object layer's run fuzz input (an event header, then a script;
// see run_fuzzer.cpp) in a runtime without a document, and in a given
// runtime for a real document (scripting/fields builds scripting_run_fuzzer over a
// document with fields).
#ifndef JS_API_FUZZ_RUN_FUZZ_H_
#define JS_API_FUZZ_RUN_FUZZ_H_

#include <cstddef>
#include <cstdint>

class CJS_ScriptRuntime;
class CReader_Document;

// In a runtime of its own, with stand-in documents (pointers nothing may
// read), or with none when stand_in_documents is false: a target that
// installs script classes reading their document must pass false. Always 0.
int KL_JSApiRunFuzzOne(const uint8_t* data, size_t size, bool stand_in_documents = true);
// Returns an owned runtime whose host answers every dialog and menu at once
// (nothing is shown), in secure reading mode or not; release with delete.
CJS_ScriptRuntime* KL_JSApiNewQuietRuntime(bool secure_reading);
// In the runtime (borrowed), whose current document becomes document
// (borrowed); events name the document. Always 0.
int KL_JSApiRunFuzzInRuntime(CJS_ScriptRuntime* runtime, CReader_Document* document,
                             const uint8_t* data, size_t size);

#endif  // JS_API_FUZZ_RUN_FUZZ_H_

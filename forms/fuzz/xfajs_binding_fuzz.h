// The input of xfa_js_binding_fuzzer: scripts run through the XFA
// JavaScript binding against the fake XFA scripting side
// (xfajs_fake_side.h), so property reads and writes, method and global
// calls with any arguments, object comparisons and releases reach the
// binding's engine callbacks and handles.
//
// Input: [0] XFA event kind (mod 32) of the record the run is prepared
// with, [1] flags (1: prepare the event, 2: clear the registries and run
// again, 4: an Item object is the run's this object, 8: end the engine
// runtime before the runner), then the script as UTF-8. Seeds:
// forms/tests/data/xfa_js_binding_seeds, replayed by the forms tests.
#ifndef FORMS_FUZZ_XFAJS_BINDING_FUZZ_H_
#define FORMS_FUZZ_XFAJS_BINDING_FUZZ_H_

#include <cstddef>
#include <cstdint>

// Starts the script engine on the thread when it does not run yet (and
// leaves it running). Always 0.
int KL_XFAJSBindingFuzzOne(const uint8_t* data, size_t size);

#endif  // FORMS_FUZZ_XFAJS_BINDING_FUZZ_H_

// The FormCalc engine's entry points: engine start and end, contexts and
// host classes, host objects, script runs and value makers.
#ifndef XFA_FORMCALC_FM_ENGINE_H_
#define XFA_FORMCALC_FM_ENGINE_H_

#include <cstdint>
#include <string_view>

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/cformcalc_value.h"
#include "xfa/formcalc/fm_messages.h"

// Frees every thread slot, then takes one for the calling thread with the
// locale provider and no script locale.
void FM_InitEngine(IXFA_LocaleProvider* provider);
void FM_SetLocaleProvider(IXFA_LocaleProvider* provider);
void FM_SetScriptLocale(IXFA_Locale* locale);
// Destroys the calling thread's contexts and frees every thread slot.
void FM_TerminateEngine();

// The class of the this object of the next run; see the nesting rules of
// FM_RunScript.
void FM_SetContextClass(CFormcalc_RuntimeKey* key, int class_index);

// Compiles and runs source. result receives the plain result (the first
// item of an array, a reference's target, an object's default value); the
// caller owns it. 0, or -1 with *error holding every compile error line or
// the run-time message. receiver (may be null) receives the script's
// top-level variables. Nothing is thrown: an error object raised by a
// built-in ends the run with -1 and its text.
int FM_RunScript(CFormcalc_RuntimeKey* key, void* host_data, std::u16string_view source,
                 CFormcalc_Value* result, CFormcalc_String* error, CFormcalc_Object* receiver);

// Limits the time of every later run of the key's context (0: no limit); a
// run past it stops as FM_StopRun stops it.
void FM_SetRunBudget(CFormcalc_RuntimeKey* key, uint32_t milliseconds);

// A fixed count of backward jumps and calls per run instead of a time (-1:
// none), so that fuzzing runs are reproducible.
void FM_SetInstructionBudget(CFormcalc_RuntimeKey* key, int64_t count);

// The text of a stopped run.
constexpr const char16_t* FM_STOPPED_TEXT = u"the script was stopped";

// New heap values; owned by the caller, released with delete.
CFormcalc_Value* FM_NewValue();
CFormcalc_Value* FM_NewNull();
CFormcalc_Value* FM_NewNumber(double number);
CFormcalc_Value* FM_NewBoolean(int value);
CFormcalc_Value* FM_NewString(std::u16string_view text);
CFormcalc_Value* FM_NewObject(CFormcalc_Object* object);
CFormcalc_ValueList* FM_NewArray();

// The scope stack height of the run in progress on this thread, -1 without
// one (for tests of the scope discipline).
int FM_CurrentScopeDepth();

#endif  // XFA_FORMCALC_FM_ENGINE_H_

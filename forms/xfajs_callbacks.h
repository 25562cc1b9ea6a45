// The engine callbacks of the XFA JavaScript binding. Each finds the
// runner of the run (the script context's second option word) and the
// binding's runtime (the host value of the context's runtime adapter),
// then the XFA side's native callback recorded for the object's class (or,
// for global functions, for the name), calls it with handles on the
// engine's object and values, and answers non-zero exactly when the native
// callback did. A missing runner, class or callback answers 0, which the
// engine reports as a failed property access or call.
#ifndef FORMS_XFAJS_CALLBACKS_H_
#define FORMS_XFAJS_CALLBACKS_H_

#include <cstdint>

class Dobject;
struct JSValue;

void XFAJS_ConstructCallback(void* host, Dobject* object, Dobject* this_object);
void XFAJS_DestroyCallback(Dobject* object, uintptr_t host_value);
int32_t XFAJS_GetterCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                             const char16_t* name);
int32_t XFAJS_SetterCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                             const char16_t* name);
int32_t XFAJS_MethodCallback(void* host, Dobject* this_object, JSValue* result, JSValue* arguments,
                             uint32_t count, JSValue* error, const char16_t* name);
// Refused (0) before the native function runs when called without
// arguments.
int32_t XFAJS_GlobalFunctionCallback(void* host, Dobject* this_object, JSValue* result,
                                     JSValue* arguments, uint32_t count, JSValue* error,
                                     const char16_t* name);
int32_t XFAJS_HasPropertyCallback(void* host, Dobject* object, const char16_t* name);
int32_t XFAJS_GetPropertyCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                                  const char16_t* name);
int32_t XFAJS_PutPropertyCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                                  const char16_t* name);
// The fourth dynamic handler (the engine asks it when a script deletes a
// name the class's has-property handler accepts).
int32_t XFAJS_DynamicCallback(void* host, Dobject* object, const char16_t* name);
// The compare hook: *result starts "not equal"; 1 (not handled) unless
// both objects carry the same equality function, which then decides.
int32_t XFAJS_CompareCallback(void* host, Dobject* a, Dobject* b, int32_t* result);

#endif  // FORMS_XFAJS_CALLBACKS_H_

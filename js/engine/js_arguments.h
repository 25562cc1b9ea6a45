// The arguments object of a script call: "caller", "callee", "length" and
// the arguments by index, all DontEnum. Elements whose index is below the
// parameter count live in the call's activation object under their numeric
// keys; the object forwards their operations there.
#ifndef JS_ENGINE_JS_ARGUMENTS_H_
#define JS_ENGINE_JS_ARGUMENTS_H_

#include <cstdint>

#include "js/engine/js_object.h"

class JSFunctionObject;
class JSPtrArray;

class Darguments : public Dobject {
 public:
  // caller: the calling function or null; parameters: the callee's names.
  Darguments(JSFunctionObject* caller, JSFunctionObject* callee, Dobject* activation,
             const JSPtrArray* parameters, const JSValue* arguments, uint32_t count);

  JSValue* GetIndex(JSCallContext* context, uint32_t index) override;
  JSValue* Get(JSCallContext* context, JSString* name) override;
  JSValue* GetHashed(JSCallContext* context, JSString* name, uint32_t hash) override;
  JSValue* PutIndex(JSCallContext* context, uint32_t index, const JSValue& value,
                    uint32_t attributes) override;
  JSValue* Put(JSCallContext* context, JSString* name, const JSValue& value,
               uint32_t attributes) override;
  bool CanPut(JSString* name) override;
  bool HasProperty(JSString* name) override;
  bool Delete(JSCallContext* context, JSString* name) override;
  bool IsArguments() override { return true; }

 private:
  // True when the name is an index below the parameter count.
  bool Mapped(JSString* name, uint32_t* index) const;

  Dobject* activation_;
  uint32_t parameterCount_;
};

#endif  // JS_ENGINE_JS_ARGUMENTS_H_

// The "global" script object: every property a script sets on it is a
// variable of the runtime's table. The table is filled from the shared
// global store when the object is made and written back into it when the
// object ends with its runtime, so variables reach later runtimes and, when
// marked persistent, later runs of the program.
#ifndef JS_API_CJS_GLOBAL_H_
#define JS_API_CJS_GLOBAL_H_

#include <map>
#include <memory>
#include <string>

#include "base/ckl_bytestring.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_GlobalObjectData;
class CJS_GlobalStore;
class IJS_ScriptHost;

// Keeps an engine object reachable for the collector while it holds it.
class CJS_RootedObject {
 public:
  CJS_RootedObject() = default;
  ~CJS_RootedObject() { Reset(nullptr); }
  CJS_RootedObject(const CJS_RootedObject&) = delete;
  CJS_RootedObject& operator=(const CJS_RootedObject&) = delete;

  void Reset(Dobject* object);
  Dobject* Get() const { return object_; }

 private:
  Dobject* object_ = nullptr;
};

class CJS_GlobalVariable {
 public:
  int32_t type = 0;  // CJS_GlobalKind
  double number = 0;
  bool boolean = false;
  CKL_ByteString text;  // UTF-8
  CJS_RootedObject object;
  bool persistent = false;
  // Reads as absent but keeps its name, so the store entry is removed when
  // the object ends.
  bool deleted = false;
};

class CJS_Global : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
  // Takes the shared store and reads its entries.
  int32_t InitInstance(CJS_ContextKey* context_key) override;

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable() { return {}; }
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }

  // The engine's callbacks for every name the class does not declare.
  static int32_t QueryDynamicProperty(void* host, Dobject* object, const char16_t* name);
  static int32_t GetDynamicProperty(void* host, Dobject* object, JSValue* result,
                                    JSValue* exception, const char16_t* name);
  static int32_t PutDynamicProperty(void* host, Dobject* object, JSValue* value, JSValue* exception,
                                    const char16_t* name);
  static int32_t DeleteDynamicProperty(void* host, Dobject* object, const char16_t* name);
};

class CJS_GlobalImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"global";
  using CJS_EmbedObj::CJS_EmbedObj;
  // Writes the table back into the store and gives the store back.
  ~CJS_GlobalImpl() override;

  void AttachStore(IJS_ScriptHost* host);
  // Reads (stores the variable into `value`) or sets `name` by the value's
  // setting flag.
  bool AccessProperty(CJS_ContextKey* key, const CKL_WideString& name, CJS_PropertyValue& value,
                      CKL_WideString& error);
  bool DeleteVariable(const CKL_ByteString& name);
  // `persistent` is the flag of a new variable; an existing one keeps its.
  bool SetVariable(const CKL_ByteString& name, int32_t type, double number, bool boolean,
                   const CKL_ByteString& text, Dobject* object, bool persistent);
  // Null for no variable of that name (deleted ones included).
  const CJS_GlobalVariable* FindVariable(const CKL_ByteString& name) const;

  bool setPersistent(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                     CKL_WideString& error);

 private:
  void CommitToStore();

  std::map<std::string, std::unique_ptr<CJS_GlobalVariable>> variables_;
  CJS_GlobalStore* store_ = nullptr;
  IJS_ScriptHost* host_ = nullptr;
};

#endif  // JS_API_CJS_GLOBAL_H_

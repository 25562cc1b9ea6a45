// The machinery every binding class shares: the member records the
// generated tables are made of, the getter, setter and method thunks and
// the four dynamic member handlers instantiated per record, the construct
// and destroy callbacks, the table-driven registration and collectors, and
// the where-text of a reported error.
//
// The generated files (xfa/bindings/gen/) hold one XFA_SOMClassDescriptor
// per class; the thunks are templates over the addresses of constexpr
// records, so each member gets a function of its own that knows its two
// literals.
#ifndef XFA_BINDINGS_XFA_SOMGLUE_H_
#define XFA_BINDINGS_XFA_SOMGLUE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somnatives.h"

// A hand-written accessor of one property: reads into or writes from the
// property argument; non-zero on success, else zero with the error text.
using XFA_SOMSpecialAccessor = int32_t (*)(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptPropertyArg& arg, CKL_WideString& error);
// A hand-written method.
using XFA_SOMSpecialMethod = int32_t (*)(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error);

// What serves a property.
enum class XFA_SOMPropertyKind : uint8_t {
  kAttribute,        // the element's attribute named by the record, as text
  kUnreachable,      // an attribute the element does not carry: reads "", drops writes
  kContent,          // the element's content as text; null, undefined and objects store ""
  kValue,            // the node's value as text; every type stored as its text
  kInteger,          // the element's content as an integer number
  kBoolean,          // reads true unless the content is "0"; writes the integer's text
  kDecimal,          // the content as a measurement's bare number; writes it unitless
  kIntAttribute,     // the element's attribute named by the record, as an integer
  kInstanceIndex,    // the index among its instance manager's instances; writes ignored
  kBoolAttribute,    // the attribute read as a boolean, written as an integer
  kReadOnly,         // the attribute's text; writes refused
  kReadOnlyInt,      // the attribute as an integer; writes refused
  kReadOnlyBool,     // the attribute as a boolean; writes refused
  kReadOnlyContent,  // the element's content; writes refused
  kRefuse,           // fails both ways with an empty message
  kSpecial,          // a hand-written accessor
  kNative,           // an accessor of the scripting runtime's native table
};

// What serves a method.
enum class XFA_SOMMethodKind : uint8_t {
  kStub,     // answers success at once and touches nothing
  kNative,   // a native method of the scripting runtime's table
  kSpecial,  // a hand-written method
};

struct XFA_SOMPropertyRecord {
  const char16_t* classLiteral;   // "XFA_SOMTree", or the pseudo-model's literal
  const char16_t* nativeLiteral;  // "som_all", "som_default"
  XFA_SOMPropertyKind kind;
  const char16_t* attribute;  // kAttribute and kUnreachable
  XFA_SOMSpecialAccessor special;
  const char16_t* nativeClass;  // kNative: the row of kXFA_SOMNativeMembers
  const char16_t* member;
};

struct XFA_SOMMethodRecord {
  const char16_t* classLiteral;
  const char16_t* nativeLiteral;
  XFA_SOMMethodKind kind;
  XFA_SOMSpecialMethod special;
  const char16_t* nativeClass;
  const char16_t* member;
};

struct XFA_SOMClassDescriptor;

// The literal of a class's dynamic handlers, whether its native object is
// the global object's, and the class whose declared properties the
// handlers leave to their own thunks.
struct XFA_SOMHandlerRecord {
  const char16_t* classLiteral;
  bool global;
  const XFA_SOMClassDescriptor* cls;
};

struct XFA_SOMPropertySpec {
  const char16_t* name;
  XFA_ScriptPropertyCallback getter;
  XFA_ScriptPropertyCallback setter;
};

struct XFA_SOMMethodSpec {
  const char16_t* name;
  XFA_ScriptMethodCallback method;
  int32_t maxArguments;
};

// A member whose row says native: the class and member it names in the
// scripting runtime's native table.
struct XFA_SOMNativeRow {
  const char16_t* className;
  const char16_t* member;
};

struct XFA_SOMClassDescriptor;
using XFA_SOMPropertyList = std::vector<const XFA_SOMPropertySpec*>;
using XFA_SOMMethodList = std::vector<const XFA_SOMMethodSpec*>;

// The static data of one binding class.
struct XFA_SOMClassDescriptor {
  std::span<const XFA_SOMPropertySpec> properties;
  std::span<const XFA_SOMMethodSpec> methods;
  const char16_t* name;
  // Null for the classes without a base.
  const XFA_SOMClassDescriptor* base;
  XFA_ScriptConstructCallback construct;
  XFA_ScriptDestroyCallback destroy;
  XFA_ScriptHasPropertyCallback has;
  XFA_ScriptDynamicCallback get;
  XFA_ScriptDynamicCallback put;
  XFA_ScriptDynamicCallCallback call;
  // The class's own registration (X::Register).
  int32_t (*registerClass)(CXFA_ScriptRuntime* runtime, int32_t object_type, void* extra);
};

// Appends the class's own entries in table order, then those of its base
// chain; may throw std::bad_alloc (the registration catches it).
void XFA_SOMCollectProperties(const XFA_SOMClassDescriptor& cls, XFA_SOMPropertyList& list);
void XFA_SOMCollectMethods(const XFA_SOMClassDescriptor& cls, XFA_SOMMethodList& list);

// The registration of one class: the class, its own properties and
// methods, its dynamic handlers, then the base chain's properties and
// methods, nearest base first. The class id, or -1 at the first negative
// answer (nothing defined is withdrawn) or when the inherited lists could
// not be built.
int32_t XFA_SOMRegisterClass(const XFA_SOMClassDescriptor& cls, CXFA_ScriptRuntime* runtime,
                             int32_t object_type, void* extra);

// Frees the inherited member lists the registrations flattened; the next
// registration of each class builds its lists again. No registration may
// run at the same time.
void XFA_SOMForgetInheritedMembers();

// Where-texts: the class part is the literal less a leading "XFA_SOM",
// the member part the literal less a leading "som_". Properties and
// handlers lower-case the class part (ASCII), methods keep its case.
CKL_WideString XFA_SOMPropertyWhere(const char16_t* class_literal, const char16_t* native_literal);
CKL_WideString XFA_SOMMethodWhere(const char16_t* class_literal, const char16_t* native_literal);
// suffix " GetProperty" or " PutProperty".
CKL_WideString XFA_SOMHandlerWhere(const char16_t* class_literal, const KL_WCHAR* name,
                                   const char16_t* suffix);

// "Unable to set " + name + "value!", joined from the host's texts 8 and
// 9 as the host spells them.
void XFA_SOMSetReadOnlyError(CXFA_ScriptRunner* runner, std::u16string_view name,
                             CKL_WideString& error);

// The native object behind an engine object; null without holder or
// native object.
CXFA_SOMObject* XFA_SOMNativeOf(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self);

namespace xfa_somglue {

// Reports the where-text with the message when an error slot is given.
void Report(CXFA_ScriptRunner* runner, CXFA_ScriptValue* error, const CKL_WideString& where,
            const CKL_WideString& message);
// Reports the where-text with host text 7 when the host has it and an
// error slot is given. Throws nothing.
void ReportException(CXFA_ScriptRunner* runner, CXFA_ScriptValue* error,
                     const CKL_WideString& where) noexcept;

// The row of kXFA_SOMNativeMembers for the class and member, or its size.
constexpr size_t FindNative(std::u16string_view cls, std::u16string_view member) {
  for (size_t i = 0; i < kXFA_SOMNativeMembers.size(); ++i) {
    if (cls == kXFA_SOMNativeMembers[i].className && member == kXFA_SOMNativeMembers[i].memberName)
      return i;
  }
  return kXFA_SOMNativeMembers.size();
}

int32_t AccessProperty(const XFA_SOMPropertyRecord& record, CXFA_SOMObject& self,
                       CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& arg,
                       CKL_WideString& error, XFA_SOMNativeAccessor native);
int32_t PropertyThunk(const XFA_SOMPropertyRecord& record, XFA_SOMNativeAccessor native,
                      bool setting, CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                      CXFA_ScriptValue* value, CXFA_ScriptValue* error);
int32_t MethodThunk(const XFA_SOMMethodRecord& record, XFA_SOMNativeMethod native,
                    CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                    CXFA_ScriptValue* result, int argc, CXFA_ScriptValue* const* argv,
                    CXFA_ScriptValue* error);
int HasProperty(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
                CXFA_ScriptEngineObject* self, const KL_WCHAR* name);
// Whether the class or a class of its base chain declares the property.
bool DeclaresProperty(const XFA_SOMClassDescriptor* cls, std::u16string_view name);
int GetProperty(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
                CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                const KL_WCHAR* name);
int PutProperty(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
                CXFA_ScriptEngineObject* self, CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                const KL_WCHAR* name);
int DynamicCall(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self, const KL_WCHAR* name);
int Construct(const XFA_SOMHandlerRecord& record, CXFA_ScriptRunner* runner,
              CXFA_ScriptEngineObject* object);
int Destroy(CXFA_ScriptEngineObject* object, CXFA_ScriptRuntime* runtime);

template <const XFA_SOMPropertyRecord* R>
constexpr XFA_SOMNativeAccessor NativeAccessorOf() {
  constexpr size_t index = FindNative(R->nativeClass ? R->nativeClass : u"", R->member);
  if constexpr (index < kXFA_SOMNativeMembers.size())
    return kXFA_SOMNativeMembers[index].accessor;
  else
    return nullptr;
}

template <const XFA_SOMMethodRecord* R>
constexpr XFA_SOMNativeMethod NativeMethodOf() {
  constexpr size_t index = FindNative(R->nativeClass ? R->nativeClass : u"", R->member);
  if constexpr (index < kXFA_SOMNativeMembers.size())
    return kXFA_SOMNativeMembers[index].method;
  else
    return nullptr;
}

}  // namespace xfa_somglue

template <const XFA_SOMPropertyRecord* R>
int XFA_SOMGetterThunk(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                       CXFA_ScriptValue* value, CXFA_ScriptValue* error, const KL_WCHAR*) {
  return xfa_somglue::PropertyThunk(*R, xfa_somglue::NativeAccessorOf<R>(), false, runner, self,
                                    value, error);
}

template <const XFA_SOMPropertyRecord* R>
int XFA_SOMSetterThunk(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                       CXFA_ScriptValue* value, CXFA_ScriptValue* error, const KL_WCHAR*) {
  return xfa_somglue::PropertyThunk(*R, xfa_somglue::NativeAccessorOf<R>(), true, runner, self,
                                    value, error);
}

template <const XFA_SOMMethodRecord* R>
int XFA_SOMMethodThunk(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                       CXFA_ScriptValue* result, int argc, CXFA_ScriptValue* const* argv,
                       CXFA_ScriptValue* error) {
  return xfa_somglue::MethodThunk(*R, xfa_somglue::NativeMethodOf<R>(), runner, self, result, argc,
                                  argv, error);
}

template <const XFA_SOMHandlerRecord* R>
int XFA_SOMHasPropertyCallback(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                               const KL_WCHAR* name) {
  return xfa_somglue::HasProperty(*R, runner, self, name);
}

template <const XFA_SOMHandlerRecord* R>
int XFA_SOMGetPropertyCallback(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                               CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                               const KL_WCHAR* name) {
  return xfa_somglue::GetProperty(*R, runner, self, value, error, name);
}

template <const XFA_SOMHandlerRecord* R>
int XFA_SOMPutPropertyCallback(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                               CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                               const KL_WCHAR* name) {
  return xfa_somglue::PutProperty(*R, runner, self, value, error, name);
}

inline int XFA_SOMDynamicCallback(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                                  const KL_WCHAR* name) {
  return xfa_somglue::DynamicCall(runner, self, name);
}

template <const XFA_SOMHandlerRecord* R>
int XFA_SOMConstructCallback(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object,
                             CXFA_ScriptEngineObject*) {
  return xfa_somglue::Construct(*R, runner, object);
}

inline int XFA_SOMDestroyCallback(CXFA_ScriptEngineObject* object, CXFA_ScriptRuntime* runtime) {
  return xfa_somglue::Destroy(object, runtime);
}

// A decimal element's content as written from a script (false, and
// nothing to store, for a number without thousandths in 64 bits) and read
// back as a script's number (saturated at 32-bit thousandths).
bool XFA_SOMDecimalText(double number, CKL_WideString& text);
double XFA_SOMDecimalNumber(const CKL_WideString& content);

// A script's number as an integer element stores it: truncated, its low
// 32 bits (0 for NaN and the infinities).
int32_t XFA_SOMWrapInteger(double number);
// An integer element's content read as a script's number: a sign, digits
// and whatever follows ignored (so a fraction truncates), low 32 bits.
int32_t XFA_SOMIntegerOfContent(const CKL_WideString& content);

#endif  // XFA_BINDINGS_XFA_SOMGLUE_H_

// Engine values: a small record copied by value whose first word is its
// kind. The kind is a table of 30 operations (a singleton per kind) that
// gives every conversion and every object operation the language needs;
// kinds are told apart only by that table. No value owns anything.
#ifndef JS_ENGINE_JS_VALUE_H_
#define JS_ENGINE_JS_VALUE_H_

#include <cstddef>
#include <cstdint>

struct JSString;
struct JSCallContext;
class Dobject;
class PropertyIterator;
class JSValueKind;

// The error record: message text (wide, zero-terminated, on the collected
// heap), source line text (wide or null), line number, column, error code
// (0 = take the code of the message table).
struct JSErrorInfo {
  const char16_t* message;
  const char16_t* sourceLine;
  int32_t line;
  int32_t column;
  int32_t code;
};

struct JSValue {
  const JSValueKind* kind;
  uint32_t hash;  // Vstring: cached key hash, 0 = not computed yet
  union {
    double number;  // Vnumber, Vdate
    uint8_t boolean;
    JSString* string;
    Dobject* object;
  };

  // Makers of values in place (no allocation).
  static JSValue Abstract();
  static JSValue Undefined();
  static JSValue Null();
  static JSValue Boolean(bool value);
  static JSValue Number(double value);
  static JSValue String(JSString* text);
  static JSValue Object(Dobject* object);
  static JSValue Date(double time);

  bool IsNumber() const;
  bool IsString() const;
  bool IsDate() const;
  bool IsObject() const;

  // The kind's operations, in table order.
  void CheckInvariant() const;
  JSValue* ToPrimitive(JSValue* out, JSString* hint) const;
  bool ToBoolean() const;
  double ToNumber() const;
  double ToInteger() const;
  int32_t ToInt32() const;
  uint32_t ToUint32() const;
  uint16_t ToUint16() const;
  JSString* ToStringRadix(int radix) const;
  JSString* ToString() const;
  JSString* ToLocaleString() const;
  JSString* ToSource() const;
  Dobject* ToObject() const;
  int CompareTo(const JSValue& other) const;
  const char* GetClassName() const;
  JSString* GetTypeName() const;
  bool IsPrimitive() const;
  bool IsUndefined() const;
  bool IsUndefinedOrNull() const;
  bool IsArrayIndex(uint32_t* index) const;
  uint32_t GetHash();
  JSValue* PutIndex(JSCallContext* context, uint32_t index, const JSValue& value) const;
  JSValue* Put(JSCallContext* context, JSString* name, const JSValue& value) const;
  JSValue* GetHashed(JSCallContext* context, JSString* name, uint32_t hash) const;
  JSValue* GetIndex(JSCallContext* context, uint32_t index) const;
  JSValue* Get(JSCallContext* context, JSString* name) const;
  JSValue* Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                     uint32_t count) const;
  JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result, JSValue* arguments,
                uint32_t count) const;
  JSValue* StartEnumeration(PropertyIterator* iterator) const;
  void GetErrorInfo(JSErrorInfo* info, int32_t line) const;
};

static_assert(sizeof(JSValue) == 24);

// The operation table of a kind. "Exception" results are a value holding the
// thrown value, or null for success.
class JSValueKind {
 public:
  virtual void CheckInvariant(const JSValue& self) const;
  virtual JSValue* ToPrimitive(const JSValue& self, JSValue* out, JSString* hint) const;
  virtual bool ToBoolean(const JSValue& self) const = 0;
  virtual double ToNumber(const JSValue& self) const = 0;
  virtual double ToInteger(const JSValue& self) const;
  virtual int32_t ToInt32(const JSValue& self) const;
  virtual uint32_t ToUint32(const JSValue& self) const;
  virtual uint16_t ToUint16(const JSValue& self) const;
  virtual JSString* ToStringRadix(const JSValue& self, int radix) const;
  virtual JSString* ToString(const JSValue& self) const = 0;
  virtual JSString* ToLocaleString(const JSValue& self) const;
  virtual JSString* ToSource(const JSValue& self) const;
  virtual Dobject* ToObject(const JSValue& self) const = 0;
  virtual int CompareTo(const JSValue& self, const JSValue& other) const;
  virtual const char* GetClassName() const = 0;
  virtual JSString* GetTypeName(const JSValue& self) const = 0;
  virtual bool IsPrimitive() const;
  virtual bool IsUndefined() const;
  virtual bool IsUndefinedOrNull() const;
  virtual bool IsArrayIndex(const JSValue& self, uint32_t* index) const;
  virtual uint32_t GetHash(JSValue& self) const;
  virtual JSValue* PutIndex(const JSValue& self, JSCallContext* context, uint32_t index,
                            const JSValue& value) const;
  virtual JSValue* Put(const JSValue& self, JSCallContext* context, JSString* name,
                       const JSValue& value) const;
  virtual JSValue* GetHashed(const JSValue& self, JSCallContext* context, JSString* name,
                             uint32_t hash) const;
  virtual JSValue* GetIndex(const JSValue& self, JSCallContext* context, uint32_t index) const;
  virtual JSValue* Get(const JSValue& self, JSCallContext* context, JSString* name) const;
  virtual JSValue* Construct(const JSValue& self, JSCallContext* context, JSValue* result,
                             JSValue* arguments, uint32_t count) const;
  virtual JSValue* Call(const JSValue& self, JSCallContext* context, Dobject* this_object,
                        JSValue* result, JSValue* arguments, uint32_t count) const;
  virtual JSValue* StartEnumeration(const JSValue& self, PropertyIterator* iterator) const;
  virtual void GetErrorInfo(const JSValue& self, JSErrorInfo* info, int32_t line) const;

 protected:
  constexpr JSValueKind() = default;
  ~JSValueKind() = default;
};

// The kinds' tables.
extern const JSValueKind& kJSAbstractKind;
extern const JSValueKind& kJSUndefinedKind;
extern const JSValueKind& kJSNullKind;
extern const JSValueKind& kJSBooleanKind;
extern const JSValueKind& kJSNumberKind;
extern const JSValueKind& kJSStringKind;
extern const JSValueKind& kJSObjectKind;
extern const JSValueKind& kJSDateKind;

// The shared undefined and null records; copied, never changed.
extern const JSValue g_JSUndefined;
extern const JSValue g_JSNull;

// A value record of its own on the collected heap holding a copy of value
// (exception values and the values handed to the host). Null when the heap
// is exhausted.
JSValue* JSValue_New(const JSValue& value);

// The full text form of a time value ("Invalid Date" for NaN).
JSString* JSDate_ValueText(double time);

#endif  // JS_ENGINE_JS_VALUE_H_

// The properties of one rule or inline style: a list of typed entries in the
// order they were written (repeats kept) and a list of unknown properties as
// raw name/value texts.
#ifndef XFA_FOUNDATION_CSS_CKL_CSSDECLARATION_H_
#define XFA_FOUNDATION_CSS_CKL_CSSDECLARATION_H_

#include "base/kl_position.h"
#include "base/kl_types.h"
#include "xfa/foundation/css/ckl_cssvalue.h"
#include "xfa/foundation/css/kl_csstables.h"

class CKL_MapPtrToPtr;
class CKL_WideString;
class IKL_BlockAllocator;

// Where a declaration takes its memory from. With a string map, equal texts
// are stored once.
struct KL_CSSDeclarationContext {
  IKL_BlockAllocator* allocator = nullptr;
  CKL_MapPtrToPtr* strings = nullptr;  // optional

  // A zero-terminated copy of the text in the allocator (or the stored copy
  // of an equal text). Null when memory fails.
  const char16_t* InternString(const char16_t* text, KL_INT32 length);
  // Raw memory of the allocator; null when it fails.
  void* Alloc(size_t size);
};

class CKL_CSSDeclaration {
 public:
  struct PropertyEntry {
    KL_UINT16 id;
    KL_UINT16 important;
    const IKL_CSSValue* value;
    PropertyEntry* next;
  };
  struct CustomEntry {
    const char16_t* name;
    const char16_t* value;
    CustomEntry* next;
  };

  // The value of the first entry with the id, or null. Borrowed: valid as
  // long as the declaration's arena.
  const IKL_CSSValue* GetProperty(KL_INT32 id, bool* important) const;
  KL_POSITION GetStartPosition() const { return property_head_; }
  // Returns the entry at position and advances it (null after the last).
  void GetNextProperty(KL_POSITION& position, KL_INT32* id, const IKL_CSSValue** value,
                       bool* important) const;
  KL_POSITION GetStartCustom() const { return custom_head_; }
  void GetNextCustom(KL_POSITION& position, CKL_WideString* name, CKL_WideString* value) const;
  bool HasProperties() const { return property_head_ != nullptr; }
  bool HasCustomProperties() const { return custom_head_ != nullptr; }

  // Parses the value text of a known property and appends its entries (one,
  // four for the four-sided lists, several for the shorthands). A trailing
  // "!important" marks them all important. False, with nothing appended,
  // when the text gives no usable value.
  bool AddProperty(KL_CSSDeclarationContext& context, const KL_CSSPropertyEntry* property,
                   const char16_t* value, KL_INT32 length);
  // Appends an unknown property with its raw value text.
  void AddCustomProperty(KL_CSSDeclarationContext& context, const char16_t* name,
                         KL_INT32 name_length, const char16_t* value, KL_INT32 value_length);

 private:
  bool Append(KL_CSSDeclarationContext& context, KL_INT32 id, const IKL_CSSValue* value,
              bool important);

  PropertyEntry* property_head_ = nullptr;
  PropertyEntry* property_tail_ = nullptr;
  CustomEntry* custom_head_ = nullptr;
  CustomEntry* custom_tail_ = nullptr;
};

#endif  // XFA_FOUNDATION_CSS_CKL_CSSDECLARATION_H_

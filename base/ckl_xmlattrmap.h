// CKL_XMLAttrMap: the attributes of an XML element, in insertion order.
#ifndef BASE_CKL_XMLATTRMAP_H_
#define BASE_CKL_XMLATTRMAP_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

// One attribute: namespace prefix and name as raw bytes, value as text.
struct CKL_XMLAttrItem {
  // With an empty space any prefix matches; names and prefixes are compared
  // byte for byte, case-sensitively.
  bool Matches(const CKL_ByteStringView& space, const CKL_ByteStringView& name) const;

  CKL_ByteString space;
  CKL_ByteString name;
  CKL_WideString value;
};

// The array is made on the first insertion; an element without attributes
// carries only a null pointer.
class CKL_XMLAttrMap {
 public:
  CKL_XMLAttrMap() = default;
  ~CKL_XMLAttrMap() = default;
  CKL_XMLAttrMap(const CKL_XMLAttrMap&) = delete;
  CKL_XMLAttrMap& operator=(const CKL_XMLAttrMap&) = delete;

  // Borrowed: the value of the first attribute that matches (see
  // CKL_XMLAttrItem::Matches), valid until the map next changes; null when
  // none does.
  const CKL_WideString* Lookup(const CKL_ByteStringView& space,
                               const CKL_ByteStringView& name) const;
  // Replaces the value of the attribute Lookup finds, else appends a new
  // attribute. False when memory runs out (the map is unchanged).
  bool SetAt(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
             const CKL_WideString& value);
  // Like SetAt, but only an attribute with exactly this prefix (an empty one
  // included) and name is replaced: what a parser needs, where "a" must not
  // overwrite an earlier "x:a".
  bool SetExact(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                const CKL_WideString& value);
  // Appends without looking for an earlier attribute of the name, for a
  // caller that knows it is new. False when memory runs out (the map is
  // unchanged).
  bool AppendNew(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                 const CKL_WideString& value);
  // Replaces the value of the attribute at index; nothing outside
  // 0..GetSize()-1.
  void SetValueAt(KL_INT32 index, const CKL_WideString& value);
  // Removes the attribute Lookup finds; nothing when there is none.
  void RemoveAt(const CKL_ByteStringView& space, const CKL_ByteStringView& name);
  // Removes every attribute.
  void RemoveAll();

  KL_INT32 GetSize() const { return items_ ? items_->GetSize() : 0; }
  // Borrowed: the attribute at index, valid until the map next changes; null
  // outside 0..GetSize()-1.
  const CKL_XMLAttrItem* GetAt(KL_INT32 index) const;

 private:
  KL_INT32 Find(const CKL_ByteStringView& space, const CKL_ByteStringView& name) const;
  bool Append(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
              const CKL_WideString& value);

  using Items = CKL_ObjectArray<CKL_XMLAttrItem>;
  // The array lives in a block of the memory manager.
  struct ItemsDeleter {
    void operator()(Items* items) const;
  };

  std::unique_ptr<Items, ItemsDeleter> items_;
};

#endif  // BASE_CKL_XMLATTRMAP_H_

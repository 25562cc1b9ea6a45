// The PDF array object (type 5): an ordered list of owned elements.
#ifndef PDF_DOCUMENT_CPDF_ARRAY_H_
#define PDF_DOCUMENT_CPDF_ARRAY_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/document/cpdf_object.h"

// The element list of an array: up to kInline elements in place, so that
// the short arrays of rectangles, colours and borders take no block of
// their own; past that all of them in a block, for the array's life.
class CPDF_ArrayElements {
 public:
  static constexpr KL_INT32 kInline = 4;

  KL_INT32 GetSize() const { return spilled_ ? heap_.GetSize() : count_; }
  // The index must be inside the list.
  CPDF_Object* GetAt(KL_INT32 index) const {
    return spilled_ ? heap_.GetAt(index) : inline_[index];
  }
  CPDF_Object*& operator[](KL_INT32 index) { return spilled_ ? heap_[index] : inline_[index]; }
  // False, with the list unchanged, when growing fails. New elements are
  // null.
  [[nodiscard]] bool SetSize(KL_INT32 size);
  [[nodiscard]] bool InsertAt(KL_INT32 index, CPDF_Object* element);
  void RemoveAt(KL_INT32 index);

 private:
  // Moves the elements into the block, with room for size of them.
  bool Spill(KL_INT32 size);

  CPDF_Object* inline_[kInline] = {};
  KL_INT32 count_ = 0;
  bool spilled_ = false;
  CKL_ArrayTemplate<CPDF_Object*> heap_;
};

// Index arguments are signed; an index outside the array gives the empty
// result. The array owns its elements; an indirect object handed to
// Append/InsertAt/ReplaceAt is stored as a new reference (through the table
// given) and stays with its table.
class CPDF_Array final : public CPDF_Object {
 public:
  // Returns an owned empty array; release with Release(). Null when memory
  // runs out.
  static CPDF_Array* Create();

  KL_INT32 GetCount() const { return elements_.GetSize(); }

  // Borrowed: the element as stored (a reference stays a reference); valid
  // until the element is removed or replaced.
  CPDF_Object* GetRawValue(KL_INT32 index) const;
  // Borrowed: the element resolved one hop (CPDF_Object::Resolve).
  CPDF_Object* GetValue(KL_INT32 index) const;

  // The element's CPDF_Object::GetString, GetInteger, GetNumber.
  CKL_ByteString GetString(KL_INT32 index) const;
  KL_INT32 GetInteger(KL_INT32 index) const;
  KL_FLOAT GetNumber(KL_INT32 index) const;
  // Borrowed: the resolved element when it is a dictionary, or a stream's
  // dictionary; else null.
  CPDF_Dictionary* GetDict(KL_INT32 index) const;
  // Borrowed: the resolved element when it is of that kind, else null.
  CPDF_Stream* GetStream(KL_INT32 index) const;
  CPDF_Array* GetArray(KL_INT32 index) const;

  // An array of exactly 4 elements as left, bottom, right, top (no
  // reordering); any other array gives the zero rectangle.
  CKL_FloatRect GetRect() const;
  // An array of exactly 6 elements as a, b, c, d, e, f; any other array
  // gives the identity.
  CKL_Matrix GetMatrix() const;

  // Releases the element, removes it and marks modified; an index outside
  // the array does nothing.
  void RemoveAt(KL_INT32 index);
  // Takes the object over and stores it in place of element index, releasing
  // the old element, and marks modified. False, with the object not taken
  // over, when the index is outside the array or object is null. When the
  // reference for an indirect object cannot be made, nothing changes (false).
  bool ReplaceAt(KL_INT32 index, CPDF_Object* object, CPDF_IndirectObjectTable* table = nullptr);
  // Takes the object over and inserts it before element index (index ==
  // GetCount() appends), then marks modified. False, with the object not
  // taken over, for a null object or an index outside 0..GetCount(); when
  // memory runs out the object is released and the result is false.
  bool InsertAt(KL_INT32 index, CPDF_Object* object, CPDF_IndirectObjectTable* table = nullptr);
  // InsertAt(GetCount(), object, table).
  bool Append(CPDF_Object* object, CPDF_IndirectObjectTable* table = nullptr);
  // Takes the count objects (none null) over and appends them in order as
  // Append of each would, growing the storage once, then marks modified.
  // When memory runs out the objects not appended are released and the
  // result is false; the array keeps those appended before.
  bool AppendAll(CPDF_Object* const* objects, KL_INT32 count,
                 CPDF_IndirectObjectTable* table = nullptr);

  // Create the object and Append it; false when memory runs out.
  bool AppendName(const CKL_ByteString& name);
  bool AppendString(const CKL_ByteString& bytes);  // hex flag clear
  bool AppendInteger(KL_INT32 value);
  bool AppendNumber(KL_FLOAT value);  // a real
  bool AppendReference(CPDF_IndirectObjectTable* table, KL_UINT32 objnum);

  using CPDF_Object::Equals;
  // Same size and every element pair equal (CPDF_Object::Equals). other may
  // be null (then not equal).
  bool Equals(const CPDF_Array* other) const;

 private:
  friend class CPDF_Object;
  CPDF_Array() : CPDF_Object(kArray) {}
  ~CPDF_Array();

  CPDF_ArrayElements elements_;
};

#endif  // PDF_DOCUMENT_CPDF_ARRAY_H_

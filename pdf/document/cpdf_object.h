// PDF objects in memory (ISO 32000-1, 7.3): the common record of every
// object, the scalar kinds (boolean, number, string, name, null, reference)
// and the operations shared by all kinds. Arrays, dictionaries and streams
// have their own headers.
//
// Objects are tagged records without virtual operations: every operation
// switches on the type tag. Records come from the base library's object
// allocator, so creation returns null when memory runs out.
//
// Ownership:
// - A container (array, dictionary, stream) owns its direct children;
//   storing an object in a container takes it over.
// - An indirect object (object number not 0) belongs to its
//   CPDF_IndirectObjectTable. Handing one to CPDF_Array::Append, InsertAt,
//   ReplaceAt or CPDF_Dictionary::Put stores a new reference to it instead.
// - Release() destroys direct objects only; code that drops an object always
//   goes through Release(), so each object is freed by its one owner.
//
// Modified marking: every operation that changes an object marks the
// topmost object above it (the one without a parent) as modified. Only the
// flag of a top-level object carries meaning: the object table clears the
// flags of the objects it holds, and an incremental save writes the held
// objects whose flag is set.
//
// Every member function is called on a non-null object. The keyed and
// indexed accessors of arrays and dictionaries give the empty results (null,
// 0, empty string, zero rectangle, identity matrix) for missing entries,
// wrong types and references that cannot be resolved.
#ifndef PDF_DOCUMENT_CPDF_OBJECT_H_
#define PDF_DOCUMENT_CPDF_OBJECT_H_

#include <cstdint>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

struct CKL_CharMap;

// The options record handed through CPDF_IndirectObjectTable::GetObject to
// the object loader and the object parser. The caller owns it; the parser
// fills in the positions it meets.
struct CPDF_ParseOptions {
  // Report the type tag only; no object is made.
  static constexpr KL_DWORD kTypeOnly = 1;
  // Stop after a dictionary: a stream object gives its dictionary, not its
  // data.
  static constexpr KL_DWORD kNoStreamData = 2;

  KL_DWORD flags = 0;
  KL_FILESIZE dict_start = 0;
  KL_FILESIZE dict_end = 0;  // after ">>"
  KL_FILESIZE data_start = 0;
  KL_FILESIZE data_end = 0;
};

// How many edits objects and object tables of the process have taken so
// far: what a cache learned from objects holds while the count stays the
// same (an edit of any document counts, so a cache may be made again for
// nothing, never kept wrongly).
uint64_t PDF_EditCount();
// Counts an edit that MarkModified does not see (an object table's).
void PDF_CountEdit();
// Counts an object table's adding of an object under a number it has not
// used before: no reference that resolved before can lead elsewhere.
void PDF_CountObjectAdded();
// How many edits of the process could have changed which dictionary an
// "IRT" entry leads to: writes of an "IRT" key, re-pointed references,
// replaced stream dictionaries and every object-table edit. A cache of
// replies holds while this count stays, through all other edits.
uint64_t PDF_IRTEditCount();
void PDF_CountIRTEdit();
// How many edits of the process could have changed which objects the
// appearance dictionaries of a form lead to: edits of the dictionaries an
// index of them has marked (CPDF_Object::WatchLinks), re-pointed
// references, new dictionaries of marked streams, and the object-table
// edits other than adding an object under a new number. An index holds
// through all other edits, such as the rewriting of the appearance streams'
// data, bounding boxes and resources.
uint64_t PDF_AppearanceLinkEditCount();
void PDF_CountAppearanceLinkEdit();

class CPDF_Object : public CKL_Object {
 public:
  // Type tags.
  static constexpr KL_BYTE kBoolean = 1;
  static constexpr KL_BYTE kNumber = 2;
  static constexpr KL_BYTE kString = 3;
  static constexpr KL_BYTE kName = 4;
  static constexpr KL_BYTE kArray = 5;
  static constexpr KL_BYTE kDictionary = 6;
  static constexpr KL_BYTE kStream = 7;
  static constexpr KL_BYTE kNull = 8;
  static constexpr KL_BYTE kReference = 9;

  // The object number the object table writes into an object it has
  // deleted; such an object is still owned by the table but never returned.
  static constexpr KL_UINT32 kDeletedObjNum = 0xFFFFFFFF;

  // How many references in a row the accessors follow before giving up, so
  // that a reference chain that loops back on itself ends.
  static constexpr int kMaxReferenceHops = 32;

  CPDF_Object(const CPDF_Object&) = delete;
  CPDF_Object& operator=(const CPDF_Object&) = delete;

  // The common header.
  KL_BYTE GetType() const { return type_; }
  bool IsModified() const { return modified_ != 0; }
  // Sets or clears this object's own flag (the object table's bookkeeping);
  // changes made through the other operations use MarkModified().
  void SetModified(bool modified) { modified_ = modified ? 1 : 0; }
  // The marks of WatchLinks.
  static constexpr KL_BYTE kWatchAllEntries = 1;
  static constexpr KL_BYTE kWatchAPEntry = 2;
  // Marks a dictionary (every entry, or only its "AP" entry) or a stream
  // (its dictionary) as read by a cache of where appearance dictionaries
  // lead: edits of what is marked then count in
  // PDF_AppearanceLinkEditCount. The marks stay for the object's life.
  void WatchLinks(KL_BYTE marks) const { link_watch_ |= marks; }
  KL_BYTE GetLinkWatch() const { return link_watch_; }
  // Borrowed: the container holding this object, null for a top-level
  // object.
  CPDF_Object* GetParent() const { return parent_; }
  void SetParent(CPDF_Object* parent) { parent_ = parent; }
  // 0 for a direct object; the table's number for an indirect one;
  // kDeletedObjNum for one the table has deleted.
  KL_UINT32 GetObjNum() const { return objnum_; }
  void SetObjNum(KL_UINT32 objnum) { objnum_ = objnum; }
  bool IsIndirect() const { return objnum_ != 0; }

  bool IsBoolean() const { return type_ == kBoolean; }
  bool IsNumber() const { return type_ == kNumber; }
  bool IsString() const { return type_ == kString; }
  bool IsName() const { return type_ == kName; }
  bool IsArray() const { return type_ == kArray; }
  bool IsDictionary() const { return type_ == kDictionary; }
  bool IsStream() const { return type_ == kStream; }
  bool IsNull() const { return type_ == kNull; }
  bool IsReference() const { return type_ == kReference; }

  // Checked downcasts: the object when it is of that kind, else null. No
  // reference is resolved.
  CPDF_Boolean* AsBoolean();
  const CPDF_Boolean* AsBoolean() const;
  CPDF_Number* AsNumber();
  const CPDF_Number* AsNumber() const;
  CPDF_String* AsString();
  const CPDF_String* AsString() const;
  CPDF_Name* AsName();
  const CPDF_Name* AsName() const;
  CPDF_Array* AsArray();
  const CPDF_Array* AsArray() const;
  CPDF_Dictionary* AsDictionary();
  const CPDF_Dictionary* AsDictionary() const;
  CPDF_Stream* AsStream();
  const CPDF_Stream* AsStream() const;
  CPDF_Reference* AsReference();
  const CPDF_Reference* AsReference() const;

  // Destroys the object when it is direct (object number 0); on an indirect
  // object nothing happens (its table owns it).
  void Release();
  // Destroys the object whatever its number: frees a string's or name's
  // bytes, releases every element of an array and every value of a
  // dictionary, frees a stream's owned body and releases its dictionary,
  // then frees the record. Used by the owner of indirect objects (the table).
  void Destroy();

  // Boolean: "true" or "false"; number: its text (CPDF_Number::GetString);
  // string and name: the bytes; reference: the target's text. Anything else,
  // and a reference that cannot be resolved, gives the empty string.
  CKL_ByteString GetString() const;
  // A number's value (an integer converted to float); references are
  // followed; anything else 0.
  KL_FLOAT GetNumber() const;
  // Boolean 0 or 1; an integer's value; a real truncated toward zero
  // (saturating at the 32-bit range, NaN gives 0); a reference's target,
  // loaded without stream data; anything else 0.
  KL_INT32 GetInteger() const;
  // Borrowed: a dictionary itself, a stream's dictionary, or the dictionary a
  // reference leads to; null for anything else.
  CPDF_Dictionary* GetDict() const;
  // The type tag; for a reference the target's type as the table reports it
  // (without loading the target), 0 when the reference has no table or the
  // table does not know the number.
  KL_BYTE GetDirectType() const;

  // Marks the object modified, then: a boolean becomes true exactly when the
  // text is "true"; a number re-parses the text; a string or name takes the
  // bytes; other kinds keep their value.
  void SetString(const CKL_ByteStringView& text);

  // Deep equality. Booleans compare values; numbers as CPDF_Number::Equals
  // (the integer 3 differs from the real 3.0, 0.0 from -0.0); strings and
  // names compare bytes (not the hex flag); arrays and dictionaries compare
  // element by element; streams as CPDF_Stream::Equals; two nulls are equal;
  // two references are equal when their object numbers are. When the kinds
  // differ, a reference on either side is replaced by its target and the
  // comparison repeats. other may be null (then not equal).
  bool Equals(const CPDF_Object* other) const;

  // Borrowed: for a reference, the target held by its table (null when the
  // reference has no table or the target is missing or deleted); any other
  // object is returned as it is. One hop: a target that is itself a
  // reference is returned as that reference.
  CPDF_Object* Resolve() const;

  // Returns an owned direct copy (object number 0, no parent, flag clear);
  // release with Release(). Null when memory runs out. Without resolution a
  // reference is copied as a reference to the same table and number; with
  // resolution the target is copied in its place (a target that cannot be
  // loaded becomes a null object), and where the copy would loop back to an
  // object it is already copying (a page's Parent leading back through
  // Kids), a reference to that indirect object is kept instead. A stream is
  // copied as a memory stream holding its raw bytes (decrypted, still
  // encoded).
  CPDF_Object* Clone(bool resolve_references = false) const;
  // Returns an owned object; release with Release(). For an indirect object
  // a new reference (table, its number); for a direct object Clone(false).
  // Null when memory runs out.
  CPDF_Object* CloneRef(CPDF_IndirectObjectTable* table) const;

  // A string's or name's bytes, or a stream's decoded data, decoded as a PDF
  // text string (PDF_TextBytesToWide; char_map, when given, replaces
  // PDFDocEncoding for text without a byte-order mark). Anything else gives
  // the empty text.
  CKL_WideString GetWideText(const CKL_CharMap* char_map = nullptr) const;
  // A string takes the text encoded as a PDF text string (PDF_WideToTextString)
  // and is marked modified; a stream takes the encoded bytes as its new plain
  // data (CPDF_Stream::ReplaceData: Filter and DecodeParms are removed).
  // Other kinds are unchanged.
  void SetWideText(const CKL_WideStringView& text);

  // Sets the modified flag of the topmost object above this one (this object
  // itself when it has no parent), and counts the edit (PDF_EditCount).
  void MarkModified();

 protected:
  // Makes a string or name record (T) holding a copy of the bytes in one block
  // with them; null when memory runs out or the bytes are empty.
  template <typename T, typename... Args>
  static T* CreateInTextBlock(const CKL_ByteStringView& bytes, Args... args);

  explicit CPDF_Object(KL_BYTE type) : type_(type) {}
  // Objects are freed through Release() or Destroy() only.
  ~CPDF_Object() = default;

 private:
  // Follows references from object (at most kMaxReferenceHops); null when
  // the chain breaks or does not end. Borrowed.
  static CPDF_Object* FollowReferences(const CPDF_Object* object, CPDF_ParseOptions* options);

  KL_BYTE type_;
  KL_BYTE modified_ = 0;
  mutable KL_BYTE link_watch_ = 0;
  CPDF_Object* parent_ = nullptr;
  KL_UINT32 objnum_ = 0;
};

// Deleter for std::unique_ptr: releases through CPDF_Object::Release (so an
// indirect object is left to its table).
struct CPDF_ObjectReleaser {
  void operator()(CPDF_Object* object) const {
    if (object) object->Release();
  }
};
template <typename T>
using CPDF_ObjectPtr = std::unique_ptr<T, CPDF_ObjectReleaser>;

class CPDF_Boolean final : public CPDF_Object {
 public:
  // Returns an owned boolean; release with Release(). Null when memory runs
  // out.
  static CPDF_Boolean* Create(bool value);

  bool GetValue() const { return value_ != 0; }

 private:
  friend class CPDF_Object;
  explicit CPDF_Boolean(bool value) : CPDF_Object(kBoolean), value_(value ? 1 : 0) {}
  ~CPDF_Boolean() = default;

  KL_BOOL value_;
};

class CPDF_Number final : public CPDF_Object {
 public:
  // Each returns an owned number; release with Release(). Null when memory
  // runs out.
  static CPDF_Number* Create(KL_INT32 value);
  static CPDF_Number* CreateFloat(KL_FLOAT value);
  // As InitFromString.
  static CPDF_Number* CreateFromString(const CKL_ByteStringView& text);

  // The Init operations set the value without marking anything (for objects
  // being built).
  void InitFloat(KL_FLOAT value);
  // The kind, value and kept integer bits of other.
  void InitFrom(const CPDF_Number& other);
  // bits: a signed integer when is_integer is set, else a float's bits.
  void InitFromValue(bool is_integer, KL_UINT32 bits);
  // KL_atonum: a text containing "." is a real, anything else a signed
  // decimal integer.
  void InitFromString(const CKL_ByteStringView& text);

  // Re-parses as InitFromString, then marks modified.
  void SetString(const CKL_ByteStringView& text);
  // Makes the number a real with the value, then marks modified.
  void SetNumber(KL_FLOAT value);

  bool IsInteger() const { return is_integer_ != 0; }
  // Valid when IsInteger().
  KL_INT32 GetIntegerValue() const { return value_.integer; }
  // Valid when IsInteger(): the low 32 bits of the integer as written, as a
  // signed value. Equal to GetIntegerValue() inside the 32-bit range; beyond
  // it, where the value saturates, the bits are kept for the one entry that
  // producers write as an unsigned 32-bit mask (the permissions of an
  // encryption dictionary: 4294963392 is the mask -3904).
  KL_INT32 GetIntegerBits() const { return bits_; }
  // Valid when !IsInteger().
  KL_FLOAT GetFloatValue() const { return value_.real; }
  // The value as a float (an integer converted).
  KL_FLOAT GetNumber() const;
  // The value as an integer (a real truncated toward zero, saturating).
  KL_INT32 GetInteger() const;
  // The text the writer emits: an integer as signed decimal, a real through
  // CKL_ByteString::FormatFloat.
  CKL_ByteString GetString() const;
  using CPDF_Object::Equals;
  // Equal kinds (integer or real) and bit-for-bit equal values; other may be
  // null (then not equal).
  bool Equals(const CPDF_Number* other) const;

 private:
  friend class CPDF_Object;
  CPDF_Number() : CPDF_Object(kNumber) {}
  ~CPDF_Number() = default;

  KL_BOOL is_integer_ = 1;
  union {
    KL_INT32 integer;
    KL_FLOAT real;
  } value_ = {0};
  KL_INT32 bits_ = 0;
};

class CPDF_String final : public CPDF_Object {
 public:
  // Returns an owned string; release with Release(). hex: the string is
  // written back in hexadecimal form. Null when memory runs out.
  static CPDF_String* Create(const CKL_ByteString& bytes, bool hex = false);
  // The same holding a copy of the bytes, kept in one block with the record:
  // one allocation, where a new text handed to Create takes two.
  static CPDF_String* CreateCopy(const CKL_ByteStringView& bytes, bool hex = false);
  // Returns an owned string holding the text encoded as InitFromWideString;
  // release with Release(). Null when memory runs out.
  static CPDF_String* CreateFromWide(const CKL_WideStringView& text);

  // The bytes become the PDF text-string encoding of the text
  // (PDF_WideToTextString); the hex flag is cleared. Marks nothing.
  void InitFromWideString(const CKL_WideStringView& text);

  // Borrowed: valid until the string changes.
  const CKL_ByteString& GetBytes() const { return bytes_; }
  bool IsHex() const { return is_hex_ != 0; }
  // Sets how the string is written back; marks nothing.
  void SetHex(bool hex) { is_hex_ = hex ? 1 : 0; }

 private:
  friend class CPDF_Object;
  CPDF_String(const CKL_ByteString& bytes, bool hex)
      : CPDF_Object(kString), bytes_(bytes), is_hex_(hex ? 1 : 0) {}
  ~CPDF_String() = default;

  CKL_ByteString bytes_;
  KL_BOOL is_hex_;
  // The buffer whose block holds this record (CreateCopy), else null; see
  // CPDF_Object::CreateInTextBlock.
  CKL_StringData* block_ = nullptr;
};

class CPDF_Name final : public CPDF_Object {
 public:
  // Returns an owned name (the decoded bytes, without the slash); release
  // with Release(). Null when memory runs out.
  static CPDF_Name* Create(const CKL_ByteString& name);
  // The same holding a copy of the bytes, kept in one block with the record:
  // one allocation, where a new text handed to Create takes two.
  static CPDF_Name* CreateCopy(const CKL_ByteStringView& name);

  // Borrowed: valid until the name changes.
  const CKL_ByteString& GetName() const { return name_; }

 private:
  friend class CPDF_Object;
  explicit CPDF_Name(const CKL_ByteString& name) : CPDF_Object(kName), name_(name) {}
  ~CPDF_Name() = default;

  CKL_ByteString name_;
  // The buffer whose block holds this record (CreateCopy), else null; see
  // CPDF_Object::CreateInTextBlock.
  CKL_StringData* block_ = nullptr;
};

class CPDF_Null final : public CPDF_Object {
 public:
  // Returns an owned null object; release with Release(). Null when memory
  // runs out.
  static CPDF_Null* Create();

 private:
  friend class CPDF_Object;
  CPDF_Null() : CPDF_Object(kNull) {}
  ~CPDF_Null() = default;
};

class CPDF_Reference final : public CPDF_Object {
 public:
  // Returns an owned reference to object objnum of the table (which may be
  // null: such a reference never resolves); release with Release(). Null
  // when memory runs out.
  static CPDF_Reference* Create(CPDF_IndirectObjectTable* table, KL_UINT32 objnum);

  // Borrowed: the table the reference resolves through, may be null.
  CPDF_IndirectObjectTable* GetTable() const { return table_; }
  KL_UINT32 GetRefObjNum() const { return ref_objnum_; }
  // Re-points the reference and marks it modified.
  void SetRef(CPDF_IndirectObjectTable* table, KL_UINT32 objnum);

 private:
  friend class CPDF_Object;
  CPDF_Reference(CPDF_IndirectObjectTable* table, KL_UINT32 objnum)
      : CPDF_Object(kReference), table_(table), ref_objnum_(objnum) {}
  ~CPDF_Reference() = default;

  // The target through the table; the options go to the object loader.
  CPDF_Object* GetTarget(CPDF_ParseOptions* options) const;
  KL_BYTE GetTargetType() const;

  CPDF_IndirectObjectTable* table_;
  KL_UINT32 ref_objnum_;
};

// The downcasts to the kinds declared here are inline: readers of numbers
// and names ask for them at every value, and a definition in the object's
// own source would be a call from every other file.
#define CPDF_OBJECT_INLINE_DOWNCAST(Name, Class, Tag)                                              \
  inline Class* CPDF_Object::Name() { return type_ == Tag ? static_cast<Class*>(this) : nullptr; } \
  inline const Class* CPDF_Object::Name() const {                                                  \
    return type_ == Tag ? static_cast<const Class*>(this) : nullptr;                               \
  }
CPDF_OBJECT_INLINE_DOWNCAST(AsBoolean, CPDF_Boolean, kBoolean)
CPDF_OBJECT_INLINE_DOWNCAST(AsNumber, CPDF_Number, kNumber)
CPDF_OBJECT_INLINE_DOWNCAST(AsString, CPDF_String, kString)
CPDF_OBJECT_INLINE_DOWNCAST(AsName, CPDF_Name, kName)
CPDF_OBJECT_INLINE_DOWNCAST(AsReference, CPDF_Reference, kReference)
#undef CPDF_OBJECT_INLINE_DOWNCAST

#endif  // PDF_DOCUMENT_CPDF_OBJECT_H_

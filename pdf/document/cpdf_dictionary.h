// The PDF dictionary object (type 6): owned values under name keys (the
// decoded names, without the slash), kept in the order of
// CKL_CompactStringMap, which is the order in which they are written.
#ifndef PDF_DOCUMENT_CPDF_DICTIONARY_H_
#define PDF_DOCUMENT_CPDF_DICTIONARY_H_

#include <initializer_list>

#include "base/ckl_compactstringmap.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_position.h"
#include "pdf/document/cpdf_object.h"

class CPDF_Dictionary final : public CPDF_Object {
 public:
  // Returns an owned empty dictionary; release with Release(). Null when
  // memory runs out.
  static CPDF_Dictionary* Create();

  // Number of entries.
  KL_INT32 GetCount() const { return map_.GetCount(); }

  // Iteration in stored order: FirstPosition() is null for an empty
  // dictionary; NextEntry returns the raw value and its key and advances the
  // position (null after the last entry). Borrowed: the value, valid until
  // the entry changes.
  KL_POSITION FirstPosition() const { return map_.GetStartPosition(); }
  CPDF_Object* NextEntry(KL_POSITION& position, CKL_ByteString& key) const;
  // The same with the key as a view, which makes no copy. Borrowed: the key,
  // valid until its entry changes.
  CPDF_Object* NextEntry(KL_POSITION& position, CKL_ByteStringView& key) const;

  // Borrowed: the stored value, or null when the key is absent.
  CPDF_Object* GetRawValue(const CKL_ByteStringView& key) const;
  // Borrowed: the stored value resolved one hop (CPDF_Object::Resolve).
  CPDF_Object* GetValue(const CKL_ByteStringView& key) const;
  // Whether the key is stored (its value is not looked at).
  bool HasKey(const CKL_ByteStringView& key) const;

  // The value's CPDF_Object::GetString; empty when absent.
  CKL_ByteString GetString(const CKL_ByteStringView& key) const;
  // The default when absent, else the value's GetString even when empty.
  CKL_ByteString GetStringDefault(const CKL_ByteStringView& key,
                                  const CKL_ByteString& default_value) const;
  // The value, resolved once when it is a reference, through
  // CPDF_Object::GetWideText; empty when absent.
  CKL_WideString GetWideText(const CKL_ByteStringView& key,
                             const CKL_CharMap* char_map = nullptr) const;
  // The value's GetInteger; 0 (or the default) only when absent.
  KL_INT32 GetInteger(const CKL_ByteStringView& key) const;
  KL_INT32 GetIntegerDefault(const CKL_ByteStringView& key, KL_INT32 default_value) const;
  // As GetIntegerDefault, but an integer written beyond the 32-bit range
  // gives its low 32 bits instead of saturating (an unsigned bit mask).
  KL_INT32 GetIntegerBits(const CKL_ByteStringView& key, KL_INT32 default_value) const;
  // The value's GetNumber; 0 when absent.
  KL_FLOAT GetNumber(const CKL_ByteStringView& key) const;
  // 1 or 0 when the stored value itself is a boolean; anything else (absent,
  // another kind, a reference even to a boolean) gives the default.
  KL_BOOL GetBoolean(const CKL_ByteStringView& key, KL_BOOL default_value = 0) const;
  // Borrowed: the resolved value when it is a dictionary, or a stream's
  // dictionary; else null.
  CPDF_Dictionary* GetDict(const CKL_ByteStringView& key) const;
  // Borrowed: the resolved value when it is of that kind, else null.
  CPDF_Array* GetArray(const CKL_ByteStringView& key) const;
  CPDF_Stream* GetStream(const CKL_ByteStringView& key) const;
  // CPDF_Array::GetRect / GetMatrix of GetArray(key): the zero rectangle or
  // the identity when there is no such array.
  CKL_FloatRect GetRect(const CKL_ByteStringView& key) const;
  CKL_Matrix GetMatrix(const CKL_ByteStringView& key) const;

  // Stores the object under the key, taking it over. When the object is the
  // very one already stored, nothing happens. Otherwise the old value is
  // released and the object stored (an indirect object as a new reference
  // through the table; the stored object's parent becomes this dictionary);
  // a null object removes the key. Then the dictionary is marked modified.
  // When memory runs out the dictionary is unchanged and the object is
  // released.
  void Put(const CKL_ByteStringView& key, CPDF_Object* object,
           CPDF_IndirectObjectTable* table = nullptr);
  // Put for a key the caller knows is not stored (a parser that has not
  // met it yet): the same, without the search for an old value.
  void PutAbsent(const CKL_ByteStringView& key, CPDF_Object* object,
                 CPDF_IndirectObjectTable* table = nullptr);
  // Appends an entry without looking for an equal key and without turning an
  // indirect object into a reference (for parsers building large
  // dictionaries: a later equal key stays behind the first for lookups).
  // Takes the object over, sets its parent and marks modified; when memory
  // runs out the object is released. A null object does nothing.
  void PutNoRelease(const CKL_ByteStringView& key, CPDF_Object* object);
  // Releases the value and removes the key, then marks modified; an absent
  // key does nothing and marks nothing.
  void Remove(const CKL_ByteStringView& key);
  // Moves the value of old_key to new_key, replacing (and releasing) a value
  // already stored there, and marks modified. Nothing when old_key is absent
  // or equals new_key.
  void RenameKey(const CKL_ByteStringView& old_key, const CKL_ByteStringView& new_key);

  // Shorthands: create the object and Put it (no table).
  void PutInteger(const CKL_ByteStringView& key, KL_INT32 value);
  void PutName(const CKL_ByteStringView& key, const CKL_ByteString& name);
  void PutString(const CKL_ByteStringView& key, const CKL_ByteString& bytes);  // hex clear
  void PutNumber(const CKL_ByteStringView& key, KL_FLOAT value);               // a real
  void PutBoolean(const CKL_ByteStringView& key, bool value);
  void PutReference(const CKL_ByteStringView& key, CPDF_IndirectObjectTable* table,
                    KL_UINT32 objnum);
  // An array of four reals: left, bottom, right, top.
  void PutRect(const CKL_ByteStringView& key, const CKL_FloatRect& rect);
  // An array of six reals: a, b, c, d, e, f.
  void PutMatrix(const CKL_ByteStringView& key, const CKL_Matrix& matrix);
  // The new reference goes through PutNoRelease.
  void PutReferenceNoRelease(const CKL_ByteStringView& key, CPDF_IndirectObjectTable* table,
                             KL_UINT32 objnum);

  using CPDF_Object::Equals;
  // Equal entry counts, and for every entry of this dictionary the other's
  // raw value under the same key Equals it. other may be null (then not
  // equal).
  bool Equals(const CPDF_Dictionary* other) const;

 private:
  friend class CPDF_Object;
  CPDF_Dictionary() : CPDF_Object(kDictionary) {}
  ~CPDF_Dictionary();

  // Puts an array of the values (at most 6) as real numbers.
  void PutNumbers(const CKL_ByteStringView& key, std::initializer_list<KL_FLOAT> values);

  CKL_CompactStringMap map_;
};

#endif  // PDF_DOCUMENT_CPDF_DICTIONARY_H_

#include "pdf/document/cpdf_object.h"

#include <atomic>
#include <bit>
#include <limits>
#include <new>
#include <type_traits>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "base/kl_number.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_textstring.h"

namespace cpdf_object_detail {

// Deep copy with the set of objects being copied on the current path, so
// that a copy which resolves references ends where the structure loops back
// (a page's Parent whose Kids lead back to the page).
class ObjectCloner {
 public:
  explicit ObjectCloner(bool resolve_references) : resolve_(resolve_references) {}

  // Returns an owned copy or null when memory runs out.
  CPDF_Object* Clone(const CPDF_Object* object);

 private:
  CPDF_Object* CloneReference(const CPDF_Reference* reference);
  CPDF_Object* CloneArray(const CPDF_Array* array);
  CPDF_Object* CloneDictionary(const CPDF_Dictionary* dict);
  CPDF_Object* CloneStream(const CPDF_Stream* stream);

  bool resolve_;
  std::unordered_set<const CPDF_Object*> path_;
};

CPDF_Object* ObjectCloner::Clone(const CPDF_Object* object) {
  switch (object->GetType()) {
    case CPDF_Object::kBoolean:
      return CPDF_Boolean::Create(object->AsBoolean()->GetValue());
    case CPDF_Object::kNumber: {
      const CPDF_Number* number = object->AsNumber();
      CPDF_Number* copy = CPDF_Number::Create(0);
      if (copy) copy->InitFrom(*number);
      return copy;
    }
    case CPDF_Object::kString:
      return CPDF_String::Create(object->AsString()->GetBytes(), object->AsString()->IsHex());
    case CPDF_Object::kName:
      return CPDF_Name::Create(object->AsName()->GetName());
    case CPDF_Object::kNull:
      return CPDF_Null::Create();
    default:
      break;
  }
  // Only a copy that follows references can loop back on itself; a plain
  // copy (appearances copy whole form dictionaries) keeps no path.
  if (resolve_) path_.insert(object);
  CPDF_Object* copy = nullptr;
  switch (object->GetType()) {
    case CPDF_Object::kReference:
      copy = CloneReference(object->AsReference());
      break;
    case CPDF_Object::kArray:
      copy = CloneArray(object->AsArray());
      break;
    case CPDF_Object::kDictionary:
      copy = CloneDictionary(object->AsDictionary());
      break;
    case CPDF_Object::kStream:
      copy = CloneStream(object->AsStream());
      break;
    default:
      break;
  }
  if (resolve_) path_.erase(object);
  if (copy) copy->SetModified(false);
  return copy;
}

CPDF_Object* ObjectCloner::CloneReference(const CPDF_Reference* reference) {
  if (!resolve_) return CPDF_Reference::Create(reference->GetTable(), reference->GetRefObjNum());
  // Readers expect every element of the copy to exist, so a target that
  // cannot be loaded becomes a null object.
  const CPDF_Object* target = reference->Resolve();
  if (!target) return CPDF_Null::Create();
  if (path_.count(target)) {
    if (target->IsIndirect())
      return CPDF_Reference::Create(reference->GetTable(), reference->GetRefObjNum());
    return CPDF_Null::Create();
  }
  return Clone(target);
}

CPDF_Object* ObjectCloner::CloneArray(const CPDF_Array* array) {
  CPDF_ObjectPtr<CPDF_Array> copy(CPDF_Array::Create());
  if (!copy) return nullptr;
  // Elements go in a batch at a time, so that the copy's storage grows once
  // per batch rather than once per element.
  constexpr KL_INT32 kBatch = 16;
  CPDF_Object* batch[kBatch];
  KL_INT32 held = 0;
  const auto flush = [&] {
    const bool stored = copy->AppendAll(batch, held);
    held = 0;
    return stored;
  };
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
    const CPDF_Object* element = array->GetRawValue(i);
    CPDF_Object* element_copy = element ? Clone(element) : CPDF_Null::Create();
    if (!element_copy) {
      for (KL_INT32 j = 0; j < held; ++j) batch[j]->Release();
      return nullptr;
    }
    batch[held++] = element_copy;
    if (held == kBatch && !flush()) return nullptr;
  }
  if (held && !flush()) return nullptr;
  return copy.release();
}

CPDF_Object* ObjectCloner::CloneDictionary(const CPDF_Dictionary* dict) {
  CPDF_ObjectPtr<CPDF_Dictionary> copy(CPDF_Dictionary::Create());
  if (!copy) return nullptr;
  // Entries are appended as they come, so that keys repeated in the source
  // stay as they are (the first one is the one lookups find).
  KL_POSITION position = dict->FirstPosition();
  while (position) {
    CKL_ByteStringView key;
    const CPDF_Object* value = dict->NextEntry(position, key);
    if (!value) continue;
    CPDF_Object* value_copy = Clone(value);
    if (!value_copy) return nullptr;
    KL_INT32 count = copy->GetCount();
    copy->PutNoRelease(key, value_copy);
    if (copy->GetCount() != count + 1) return nullptr;
  }
  return copy.release();
}

CPDF_Object* ObjectCloner::CloneStream(const CPDF_Stream* stream) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict;
  if (stream->GetDict()) {
    CPDF_Object* dict_copy = Clone(stream->GetDict());
    if (!dict_copy) return nullptr;
    dict.reset(dict_copy->AsDictionary());
  }
  CPDF_StreamAccessor accessor;
  KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  // A body that cannot be read gives an empty copy rather than no object.
  if (accessor.Load(stream, true) && accessor.GetSize() > 0) {
    size = accessor.GetSize();
    data = accessor.TakeData();
    if (!data) return nullptr;
  }
  return CPDF_Stream::Create(data, size, dict.release());
}

bool ObjectsEqual(const CPDF_Object* a, const CPDF_Object* b) {
  for (int hops = 0;; ++hops) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (a->GetType() == b->GetType()) break;
    if (hops >= CPDF_Object::kMaxReferenceHops) return false;
    if (a->IsReference())
      a = a->Resolve();
    else if (b->IsReference())
      b = b->Resolve();
    else
      return false;
  }
  switch (a->GetType()) {
    case CPDF_Object::kBoolean:
      return a->AsBoolean()->GetValue() == b->AsBoolean()->GetValue();
    case CPDF_Object::kNumber:
      return a->AsNumber()->Equals(b->AsNumber());
    case CPDF_Object::kString:
      return a->AsString()->GetBytes() == b->AsString()->GetBytes();
    case CPDF_Object::kName:
      return a->AsName()->GetName() == b->AsName()->GetName();
    case CPDF_Object::kArray:
      return a->AsArray()->Equals(b->AsArray());
    case CPDF_Object::kDictionary:
      return a->AsDictionary()->Equals(b->AsDictionary());
    case CPDF_Object::kStream:
      return a->AsStream()->Equals(b->AsStream());
    case CPDF_Object::kNull:
      return true;
    case CPDF_Object::kReference:
      return a->AsReference()->GetRefObjNum() == b->AsReference()->GetRefObjNum();
  }
  return false;
}

}  // namespace cpdf_object_detail

#define CPDF_OBJECT_DOWNCAST(Name, Class, Tag)                                              \
  Class* CPDF_Object::Name() { return type_ == Tag ? static_cast<Class*>(this) : nullptr; } \
  const Class* CPDF_Object::Name() const {                                                  \
    return type_ == Tag ? static_cast<const Class*>(this) : nullptr;                        \
  }
// The kinds declared with CPDF_Object have inline downcasts in its header;
// these three classes are complete only here.
CPDF_OBJECT_DOWNCAST(AsArray, CPDF_Array, kArray)
CPDF_OBJECT_DOWNCAST(AsDictionary, CPDF_Dictionary, kDictionary)
CPDF_OBJECT_DOWNCAST(AsStream, CPDF_Stream, kStream)
#undef CPDF_OBJECT_DOWNCAST

// A parsed dictionary's names and strings are most of its objects. Made
// from a copy of their bytes, each takes one block: the text's buffer, with
// the record placed after the bytes. The buffer counts the record's text and
// the record's own hold on the block; the hold is dropped last, when the
// record is destroyed. So copies of the text outliving the record keep the
// block until the last of them goes, and a new text put in the record never
// frees the block under it.
template <typename T, typename... Args>
T* CPDF_Object::CreateInTextBlock(const CKL_ByteStringView& bytes, Args... args) {
  size_t offset = 0;
  CKL_StringData* block =
      CKL_StringData::CreateWithExtra(bytes.GetPtr(), bytes.GetLength(), sizeof(T), &offset);
  if (!block) return nullptr;
  T* record =
      new (reinterpret_cast<char*>(block) + offset) T(CKL_ByteString::ShareBuffer(block), args...);
  record->block_ = block;
  return record;
}

void CPDF_Object::Release() {
  if (objnum_ == 0) Destroy();
}

void CPDF_Object::Destroy() {
  // A record made by CreateInTextBlock is destroyed in place and then drops
  // its hold on the block. A block that copies of the text keep alive has
  // the dead record's bytes poisoned, so that a use after the release is
  // still reported.
  const auto destroy_text_record = [](auto* record) {
    using Record = std::remove_pointer_t<decltype(record)>;
    CKL_StringData* block = record->block_;
    if (!block) {
      delete record;
      return;
    }
    record->~Record();
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(record, sizeof(Record));
#endif
    CKL_StringData::Release(block);
  };
  switch (type_) {
    case kBoolean:
      delete static_cast<CPDF_Boolean*>(this);
      return;
    case kNumber:
      delete static_cast<CPDF_Number*>(this);
      return;
    case kString:
      destroy_text_record(static_cast<CPDF_String*>(this));
      return;
    case kName:
      destroy_text_record(static_cast<CPDF_Name*>(this));
      return;
    case kArray:
      delete static_cast<CPDF_Array*>(this);
      return;
    case kDictionary:
      delete static_cast<CPDF_Dictionary*>(this);
      return;
    case kStream:
      delete static_cast<CPDF_Stream*>(this);
      return;
    case kNull:
      delete static_cast<CPDF_Null*>(this);
      return;
    case kReference:
      delete static_cast<CPDF_Reference*>(this);
      return;
  }
}

CPDF_Object* CPDF_Object::FollowReferences(const CPDF_Object* object, CPDF_ParseOptions* options) {
  for (int hops = 0; object && object->IsReference(); ++hops) {
    if (hops >= kMaxReferenceHops) return nullptr;
    object = static_cast<const CPDF_Reference*>(object)->GetTarget(options);
  }
  return const_cast<CPDF_Object*>(object);
}

CKL_ByteString CPDF_Object::GetString() const {
  const CPDF_Object* object = FollowReferences(this, nullptr);
  if (!object) return CKL_ByteString();
  switch (object->type_) {
    case kBoolean:
      return object->AsBoolean()->GetValue() ? "true" : "false";
    case kNumber:
      return object->AsNumber()->GetString();
    case kString:
      return object->AsString()->GetBytes();
    case kName:
      return object->AsName()->GetName();
    default:
      return CKL_ByteString();
  }
}

KL_FLOAT CPDF_Object::GetNumber() const {
  const CPDF_Object* object = FollowReferences(this, nullptr);
  return object && object->IsNumber() ? object->AsNumber()->GetNumber() : 0.0f;
}

KL_INT32 CPDF_Object::GetInteger() const {
  const CPDF_Object* object = this;
  if (IsReference()) {
    CPDF_ParseOptions options;
    options.flags = CPDF_ParseOptions::kNoStreamData;
    object = FollowReferences(this, &options);
    if (!object) return 0;
  }
  if (object->IsBoolean()) return object->AsBoolean()->GetValue() ? 1 : 0;
  if (object->IsNumber()) return object->AsNumber()->GetInteger();
  return 0;
}

CPDF_Dictionary* CPDF_Object::GetDict() const {
  CPDF_Object* object = FollowReferences(this, nullptr);
  if (!object) return nullptr;
  if (object->IsDictionary()) return object->AsDictionary();
  if (object->IsStream()) return object->AsStream()->GetDict();
  return nullptr;
}

void CPDF_Object::SetString(const CKL_ByteStringView& text) {
  MarkModified();
  switch (type_) {
    case kBoolean:
      static_cast<CPDF_Boolean*>(this)->value_ = CKL_ByteStringView("true") == text ? 1 : 0;
      break;
    case kNumber:
      static_cast<CPDF_Number*>(this)->InitFromString(text);
      break;
    case kString:
      static_cast<CPDF_String*>(this)->bytes_ = text;
      break;
    case kName:
      static_cast<CPDF_Name*>(this)->name_ = text;
      break;
    default:
      break;
  }
}

bool CPDF_Object::Equals(const CPDF_Object* other) const {
  return cpdf_object_detail::ObjectsEqual(this, other);
}

CPDF_Object* CPDF_Object::Clone(bool resolve_references) const {
  // The path set is the only part of a copy that can throw; what was built
  // so far is released on the way out.
  try {
    return cpdf_object_detail::ObjectCloner(resolve_references).Clone(this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CPDF_Object* CPDF_Object::CloneRef(CPDF_IndirectObjectTable* table) const {
  if (IsIndirect()) return CPDF_Reference::Create(table, objnum_);
  return Clone(false);
}

CKL_WideString CPDF_Object::GetWideText(const CKL_CharMap* char_map) const {
  CKL_WideString text;
  switch (type_) {
    case kString:
      PDF_TextStringToWide(text, AsString()->GetBytes(), char_map);
      break;
    case kName:
      PDF_TextStringToWide(text, AsName()->GetName(), char_map);
      break;
    case kStream: {
      CPDF_StreamAccessor accessor;
      if (accessor.Load(AsStream()))
        PDF_TextBytesToWide(text, accessor.GetData(), accessor.GetSize(), char_map);
      break;
    }
    default:
      break;
  }
  return text;
}

void CPDF_Object::SetWideText(const CKL_WideStringView& text) {
  if (IsString()) {
    static_cast<CPDF_String*>(this)->InitFromWideString(text);
    MarkModified();
  } else if (IsStream()) {
    CKL_ByteString bytes;
    PDF_WideToTextString(bytes, text.GetPtr(), text.GetLength());
    CKL_ByteStringView view = bytes;
    static_cast<CPDF_Stream*>(this)->ReplaceData(const_cast<KL_BYTE*>(view.GetRawPtr()),
                                                 static_cast<KL_UINT32>(view.GetLength()), false,
                                                 false);
  }
}

namespace {
std::atomic<uint64_t> g_edit_count{0};
std::atomic<uint64_t> g_irt_edit_count{0};
std::atomic<uint64_t> g_appearance_link_edit_count{0};
}  // namespace

uint64_t PDF_EditCount() { return g_edit_count.load(std::memory_order_relaxed); }

void PDF_CountEdit() {
  g_edit_count.fetch_add(1, std::memory_order_relaxed);
  // An object table's edit may change where any reference leads.
  PDF_CountIRTEdit();
  PDF_CountAppearanceLinkEdit();
}

void PDF_CountObjectAdded() {
  g_edit_count.fetch_add(1, std::memory_order_relaxed);
  PDF_CountIRTEdit();
}

uint64_t PDF_IRTEditCount() { return g_irt_edit_count.load(std::memory_order_relaxed); }

void PDF_CountIRTEdit() { g_irt_edit_count.fetch_add(1, std::memory_order_relaxed); }

uint64_t PDF_AppearanceLinkEditCount() {
  return g_appearance_link_edit_count.load(std::memory_order_relaxed);
}

void PDF_CountAppearanceLinkEdit() {
  g_appearance_link_edit_count.fetch_add(1, std::memory_order_relaxed);
}

void CPDF_Object::MarkModified() {
  g_edit_count.fetch_add(1, std::memory_order_relaxed);
  CPDF_Object* top = this;
  while (top->parent_) top = top->parent_;
  top->modified_ = 1;
}

// Booleans

CPDF_Boolean* CPDF_Boolean::Create(bool value) { return new CPDF_Boolean(value); }

// Numbers

CPDF_Number* CPDF_Number::Create(KL_INT32 value) {
  CPDF_Number* number = new CPDF_Number();
  if (number) number->value_.integer = number->bits_ = value;
  return number;
}

CPDF_Number* CPDF_Number::CreateFloat(KL_FLOAT value) {
  CPDF_Number* number = new CPDF_Number();
  if (number) number->InitFloat(value);
  return number;
}

CPDF_Number* CPDF_Number::CreateFromString(const CKL_ByteStringView& text) {
  CPDF_Number* number = new CPDF_Number();
  if (number) number->InitFromString(text);
  return number;
}

void CPDF_Number::InitFloat(KL_FLOAT value) {
  is_integer_ = 0;
  value_.real = value;
}

void CPDF_Number::InitFrom(const CPDF_Number& other) {
  is_integer_ = other.is_integer_;
  value_ = other.value_;
  bits_ = other.bits_;
}

void CPDF_Number::InitFromValue(bool is_integer, KL_UINT32 bits) {
  is_integer_ = is_integer ? 1 : 0;
  if (is_integer)
    value_.integer = static_cast<KL_INT32>(bits);
  else
    value_.real = std::bit_cast<KL_FLOAT>(bits);
  bits_ = is_integer ? static_cast<KL_INT32>(bits) : 0;
}

void CPDF_Number::InitFromString(const CKL_ByteStringView& text) {
  KL_BOOL is_integer = 1;
  KL_UINT32 bits = 0;
  KL_INT32 low_bits = 0;
  KL_atonum(text, is_integer, &bits, &low_bits);
  InitFromValue(is_integer != 0, bits);
  if (is_integer) bits_ = low_bits;
}

void CPDF_Number::SetString(const CKL_ByteStringView& text) {
  InitFromString(text);
  MarkModified();
}

void CPDF_Number::SetNumber(KL_FLOAT value) {
  InitFloat(value);
  MarkModified();
}

KL_FLOAT CPDF_Number::GetNumber() const {
  return is_integer_ ? static_cast<KL_FLOAT>(value_.integer) : value_.real;
}

KL_INT32 CPDF_Number::GetInteger() const {
  if (is_integer_) return value_.integer;
  KL_FLOAT real = value_.real;
  // Converting a float outside the integer range is undefined, so such
  // values saturate.
  if (real != real) return 0;
  if (real >= 2147483648.0f) return std::numeric_limits<KL_INT32>::max();
  if (real < -2147483648.0f) return std::numeric_limits<KL_INT32>::min();
  return static_cast<KL_INT32>(real);
}

CKL_ByteString CPDF_Number::GetString() const {
  return is_integer_ ? CKL_ByteString::FormatInteger(value_.integer, 1)
                     : CKL_ByteString::FormatFloat(value_.real);
}

bool CPDF_Number::Equals(const CPDF_Number* other) const {
  if (!other) return false;
  return is_integer_ == other->is_integer_ &&
         std::bit_cast<KL_UINT32>(value_) == std::bit_cast<KL_UINT32>(other->value_);
}

// Strings, names, null

CPDF_String* CPDF_String::Create(const CKL_ByteString& bytes, bool hex) {
  return new CPDF_String(bytes, hex);
}

CPDF_String* CPDF_String::CreateCopy(const CKL_ByteStringView& bytes, bool hex) {
  if (bytes.IsEmpty()) return Create(CKL_ByteString(), hex);
  return CreateInTextBlock<CPDF_String>(bytes, hex);
}

CPDF_String* CPDF_String::CreateFromWide(const CKL_WideStringView& text) {
  CPDF_String* string = new CPDF_String(CKL_ByteString(), false);
  if (string) string->InitFromWideString(text);
  return string;
}

void CPDF_String::InitFromWideString(const CKL_WideStringView& text) {
  PDF_WideToTextString(bytes_, text.GetPtr(), text.GetLength());
  is_hex_ = 0;
}

CPDF_Name* CPDF_Name::Create(const CKL_ByteString& name) { return new CPDF_Name(name); }

CPDF_Name* CPDF_Name::CreateCopy(const CKL_ByteStringView& name) {
  if (name.IsEmpty()) return Create(CKL_ByteString());
  return CreateInTextBlock<CPDF_Name>(name);
}

CPDF_Null* CPDF_Null::Create() { return new CPDF_Null(); }

// References (resolution through the object table lives in
// cpdf_reference.cpp)

CPDF_Reference* CPDF_Reference::Create(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) {
  return new CPDF_Reference(table, objnum);
}

void CPDF_Reference::SetRef(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) {
  table_ = table;
  ref_objnum_ = objnum;
  MarkModified();
  PDF_CountIRTEdit();
  PDF_CountAppearanceLinkEdit();
}

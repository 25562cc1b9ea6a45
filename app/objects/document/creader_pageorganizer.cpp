#include "app/objects/document/creader_pageorganizer.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <unordered_set>
#include <vector>
#include "app/objects/document/reader_docstamps.h"

#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/system/win_kernel.h"

namespace organizer_detail {

// The attributes a page inherits from the page tree, which a copy or a move
// makes explicit on the page itself.
constexpr const char* kInheritable[] = {"MediaBox", "Resources", "CropBox", "Rotate"};

bool NameIs(const CPDF_Dictionary* dict, const char* key, const char* name) {
  const CPDF_Object* value = dict->GetValue(key);
  return value && value->IsName() && value->GetString().EqualNoCase(name);
}

// A widget of a signature field, or a signature value: neither is copied,
// since a signature covers the bytes of the file it was made in.
bool IsSignature(const CPDF_Dictionary* dict) {
  if (NameIs(dict, "Type", "Sig")) return true;
  return NameIs(dict, "Type", "Annot") && NameIs(dict, "Subtype", "Widget") &&
         NameIs(dict, "FT", "Sig");
}

bool IsPagesNode(const CPDF_Object* object) {
  const CPDF_Dictionary* dict = object ? object->AsDictionary() : nullptr;
  return dict && NameIs(dict, "Type", "Pages");
}

// The map's keys are object numbers; spread over the hash, which drops the
// low four bits of a pointer key.
void* MapKey(KL_UINT32 objnum) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(objnum) << 4);
}

// What a page shows for an attribute that neither it nor its ancestors
// give: the whole US Letter sheet, no resources, no crop (the media box),
// no turn. Put on a page that lands under a node giving the attribute, so
// that the page keeps the look it had where it came from.
bool PutDefault(CPDF_Dictionary* page, const char* key) {
  const std::string_view name(key);
  CPDF_Object* value = nullptr;
  if (name == "Resources") {
    value = CPDF_Dictionary::Create();
  } else if (name == "Rotate") {
    value = CPDF_Number::Create(0);
  } else {
    CPDF_Object* media = name == "CropBox" ? page->GetRawValue("MediaBox") : nullptr;
    if (media) {
      value = media->Clone();
    } else if (CPDF_Array* letter = CPDF_Array::Create()) {
      for (float side : {0.0f, 0.0f, 612.0f, 792.0f}) {
        if (!letter->AppendNumber(side)) {
          letter->Release();
          return false;
        }
      }
      value = letter;
    }
  }
  if (!value) return false;
  page->Put(key, value);
  return true;
}

bool SamePage(const CPDF_Object* element, const CPDF_Dictionary* page) {
  if (!element) return false;
  if (element == page) return true;
  const CPDF_Reference* reference = element->AsReference();
  return reference && page->GetObjNum() != 0 && reference->GetRefObjNum() == page->GetObjNum();
}

// The page label ranges of a document whose labels are one flat "Nums"
// array (pairs of first page index and label dictionary), in order. A
// number tree with Kids, or a malformed array, gives no ranges: it is left
// as it is.
struct LabelRange {
  KL_INT32 start;
  CPDF_Object* dict;  // the stored value (direct or a reference)
};

CPDF_Array* LabelNums(CPDF_Document* document) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  CPDF_Dictionary* labels = root ? root->GetDict("PageLabels") : nullptr;
  if (!labels || labels->HasKey("Kids")) return nullptr;
  CPDF_Array* nums = labels->GetArray("Nums");
  if (!nums || nums->GetCount() % 2 != 0) return nullptr;
  for (KL_INT32 i = 0; i < nums->GetCount(); i += 2) {
    const CPDF_Object* key = nums->GetValue(i);
    if (!key || !key->IsNumber() || !nums->GetDict(i + 1)) return nullptr;
    if (i > 0 && nums->GetInteger(i) <= nums->GetInteger(i - 2)) return nullptr;
  }
  return nums;
}

// A direct copy of the range's label dictionary whose numbering starts at
// `first` (a label range shared by reference must not change elsewhere).
CPDF_Object* LabelFrom(const CPDF_Array* nums, KL_INT32 pair, KL_INT32 first) {
  const CPDF_Dictionary* dict = nums->GetDict(pair * 2 + 1);
  CPDF_Object* copy = dict ? dict->Clone() : nullptr;
  CPDF_Dictionary* label = copy ? copy->AsDictionary() : nullptr;
  if (!label) {
    if (copy) copy->Release();
    return nullptr;
  }
  label->PutInteger("St", first);
  return label;
}

// The number the range's label gives the page `offset` pages after its
// first one.
KL_INT32 LabelNumber(const CPDF_Array* nums, KL_INT32 pair, KL_INT32 offset) {
  const CPDF_Dictionary* dict = nums->GetDict(pair * 2 + 1);
  const KL_INT64 number = KL_INT64{dict ? dict->GetIntegerDefault("St", 1) : 1} + offset;
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(number, 1, INT32_MAX));
}

// The last range starting at or before the page; -1 for none.
KL_INT32 LabelPairOf(const CPDF_Array* nums, KL_INT32 page) {
  KL_INT32 pair = -1;
  for (KL_INT32 i = 0; i < nums->GetCount() / 2 && nums->GetInteger(i * 2) <= page; ++i) pair = i;
  return pair;
}

// Puts the pair (start, label) before element `at` of the array; the label
// is taken over (released when the pair cannot be put).
void InsertLabelPair(CPDF_Array* nums, KL_INT32 at, KL_INT32 start, CPDF_Object* label) {
  if (!nums->InsertAt(at, CPDF_Number::Create(start))) {
    label->Release();
  } else if (!nums->InsertAt(at + 1, label)) {
    nums->RemoveAt(at);  // the label was released
  }
}

// Page labels follow the pages, not the indexes: after page `at` was
// inserted, every kept page shows the label it showed before, and the new
// page continues the range before it.
void ShiftLabelsForInsert(CPDF_Document* document, KL_INT32 at) {
  CPDF_Array* nums = LabelNums(document);
  if (!nums || at < 0) return;
  const KL_INT32 pair = LabelPairOf(nums, at);
  // The page that was at `at` starts a range of its own unless one starts
  // there already; at 0 the new page takes the same label.
  CPDF_Object* split = nullptr;
  if (pair >= 0 && nums->GetInteger(pair * 2) < at && at < document->PageCount() - 1) {
    split = LabelFrom(nums, pair, LabelNumber(nums, pair, at - nums->GetInteger(pair * 2)));
    if (!split) return;
  }
  for (KL_INT32 i = nums->GetCount() - 2; i >= 0; i -= 2) {
    const KL_INT32 start = nums->GetInteger(i);
    if (start >= at) nums->ReplaceAt(i, CPDF_Number::Create(start + 1));
  }
  if (at == 0 && nums->GetCount() > 0 && nums->GetInteger(0) == 1) {
    if (CPDF_Object* first = nums->GetRawValue(1)->Clone()) InsertLabelPair(nums, 0, 0, first);
  }
  if (split) InsertLabelPair(nums, (pair + 1) * 2, at + 1, split);
}

// After page `gone` was deleted, every kept page shows the label it showed
// before: the page that followed it starts a range of its own.
void ShiftLabelsForDelete(CPDF_Document* document, KL_INT32 gone) {
  CPDF_Array* nums = LabelNums(document);
  if (!nums || gone < 0) return;
  const KL_INT32 pair = LabelPairOf(nums, gone);
  const KL_INT32 next = gone + 1;
  const bool next_starts =
      pair + 1 < nums->GetCount() / 2 && nums->GetInteger((pair + 1) * 2) == next;
  // The count is already the one without the page.
  const bool next_exists = next <= document->PageCount();
  CPDF_Object* split = nullptr;
  if (pair >= 0 && next_exists && !next_starts) {
    split = LabelFrom(nums, pair, LabelNumber(nums, pair, next - nums->GetInteger(pair * 2)));
    if (!split) return;
  }
  if (pair >= 0 && nums->GetInteger(pair * 2) == gone) {
    // The range of the deleted page held it alone, or its next page now
    // starts a range of its own in its place.
    nums->RemoveAt(pair * 2 + 1);
    nums->RemoveAt(pair * 2);
    if (split) InsertLabelPair(nums, pair * 2, next, split);
  } else if (split) {
    InsertLabelPair(nums, (pair + 1) * 2, next, split);
  }
  for (KL_INT32 i = 0; i < nums->GetCount(); i += 2) {
    const KL_INT32 start = nums->GetInteger(i);
    if (start > gone) nums->ReplaceAt(i, CPDF_Number::Create(start - 1));
  }
}

}  // namespace organizer_detail

using namespace organizer_detail;

CReader_PageOrganizer::CReader_PageOrganizer(CPDF_Document* document, CPDF_InteractiveForm* form)
    : document_(document), form_(form) {}

CReader_PageOrganizer::~CReader_PageOrganizer() = default;

int32_t CReader_PageOrganizer::Init(CPDF_Document* other, int32_t build_skeleton) {
  if (!other) return 0;
  map_ = std::make_unique<CKL_MapPtrToPtr>(10);
  map_->InitHashTable(kMapBuckets);
  other_ = other;
  form_defaults_copied_ = false;  // a new other form may bring other fonts
  if (build_skeleton && !BuildSkeleton(other)) return 0;
  return 1;
}

void CReader_PageOrganizer::Reset() {
  map_.reset();
  other_ = nullptr;
}

bool CReader_PageOrganizer::BuildSkeleton(CPDF_Document* other) {
  CPDF_Dictionary* root = other->GetRoot();
  CPDF_Dictionary* info = other->GetInfo();
  if (!root || !info) return false;
  info->PutString("Producer", "Kelst OrvanePDF - Kelst Corporation");
  CPDF_String* author = CPDF_String::CreateFromWide(Reader_LoginName());
  if (author) info->Put("Author", author);
  const CKL_ByteString date = Reader_LocalPDFDate();
  info->PutString("CreationDate", date);
  info->PutString("ModDate", date);
  root->PutName("Type", "Catalog");

  CPDF_IndirectObjectTable* table = other->GetObjectTable();
  CPDF_Dictionary* pages = root->GetDict("Pages");
  if (!pages) {
    pages = CPDF_Dictionary::Create();
    if (!pages) return false;
    if (table->AddObject(pages) == 0) {
      pages->Release();
      return false;
    }
    root->Put("Pages", pages, table);
  }
  pages->PutName("Type", "Pages");
  CPDF_Array* kids = CPDF_Array::Create();
  if (!kids) return false;
  if (table->AddObject(kids) == 0) {
    kids->Release();
    return false;
  }
  pages->Put("Kids", kids, table);
  pages->PutInteger("Count", 0);
  // The tree was replaced: the cached page list must follow it.
  other->RebuildPageList();
  return true;
}

CPDF_Object* CReader_PageOrganizer::FindInherited(CPDF_Dictionary* page, const char* key) {
  if (!page || !NameIs(page, "Type", "Page")) return nullptr;
  CPDF_Dictionary* node = page->GetDict("Parent");
  if (!node) return nullptr;
  if (CPDF_Object* own = page->GetRawValue(key)) return own;
  // A damaged tree may lead back to a node already met: the climb ends
  // there, as at the root.
  std::unordered_set<const CPDF_Dictionary*> met{page};
  for (int32_t depth = 0; node && depth < kMaxInheritDepth; ++depth) {
    if (!met.insert(node).second) return nullptr;
    if (CPDF_Object* value = node->GetRawValue(key)) return value;
    node = node->GetDict("Parent");
  }
  return nullptr;
}

bool CReader_PageOrganizer::CopyPage(CPDF_Dictionary* source, CPDF_Dictionary* destination,
                                     CPDF_Document* target) {
  KL_POSITION position = source->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = source->NextEntry(position, key);
    if (!value || key == "Type" || key == "Parent") continue;
    destination->Remove(key);
    CPDF_Object* clone = value->Clone();
    if (!clone) return false;
    destination->Put(key, clone);
  }
  for (const char* key : kInheritable) {
    if (destination->HasKey(key)) continue;
    CPDF_Object* inherited = FindInherited(source, key);
    if (!inherited) continue;
    CPDF_Object* clone = inherited->Clone();
    if (!clone) return false;
    destination->Put(key, clone);
  }
  for (const char* key : kInheritable) {
    if (destination->HasKey(key) || !FindInherited(destination, key)) continue;
    if (!PutDefault(destination, key)) return false;
  }
  map_->SetAt(MapKey(source->GetObjNum()), MapKey(destination->GetObjNum()));
  return Remap(destination, target);
}

KL_UINT32 CReader_PageOrganizer::CopyIndirect(CPDF_Document* target,
                                              const CPDF_Reference* reference, CPDF_Object** queued,
                                              bool& failed) {
  *queued = nullptr;
  const KL_UINT32 source_number = reference->GetRefObjNum();
  CPDF_Object* source = reference->Resolve();
  if (IsPagesNode(source)) return source_number;
  void* mapped = nullptr;
  if (map_->Lookup(MapKey(source_number), mapped)) {
    return static_cast<KL_UINT32>(reinterpret_cast<uintptr_t>(mapped) >> 4);
  }
  if (!source) return 0;
  if (const CPDF_Dictionary* dict = source->AsDictionary()) {
    if (NameIs(dict, "Type", "Page") || IsSignature(dict)) return 0;
  }
  CPDF_Object* clone = source->Clone();
  if (!clone) {
    failed = true;
    return 0;
  }
  const KL_UINT32 number = target->GetObjectTable()->AddObject(clone);
  if (number == 0) {
    clone->Release();
    failed = true;
    return 0;
  }
  if (!map_->SetAt(MapKey(source_number), MapKey(number))) failed = true;
  *queued = clone;
  return number;
}

// Object graphs from files can be arbitrarily deep (a chain of references
// through 100,000 objects), so the walk keeps its own stack instead of
// recursing per reference. Frames are visited depth first in entry order,
// which numbers the copies as a recursive walk would.
bool CReader_PageOrganizer::Remap(CPDF_Object* object, CPDF_Document* target) {
  struct Frame {
    CPDF_Object* container;  // an array or a dictionary
    KL_INT32 index;          // next array element
    KL_POSITION position;    // next dictionary entry
  };
  std::vector<Frame> stack;
  bool failed = false;
  CPDF_IndirectObjectTable* table = target->GetObjectTable();

  auto push = [&stack](CPDF_Object* item) {
    if (!item) return;
    if (CPDF_Stream* stream = item->AsStream()) item = stream->GetDict();
    if (!item) return;
    if (CPDF_Dictionary* dict = item->AsDictionary()) {
      if (IsSignature(dict)) return;  // left as it stands
      stack.push_back({dict, 0, dict->FirstPosition()});
    } else if (item->IsArray()) {
      stack.push_back({item, 0, nullptr});
    }
  };
  auto visit = [&](CPDF_Object* element) {
    if (!element) return;
    if (CPDF_Reference* reference = element->AsReference()) {
      // Already the destination's (the new page's Parent, a cut reference):
      // its number is no source number and must not go through the map.
      if (reference->GetTable() == table) return;
      CPDF_Object* queued = nullptr;
      const KL_UINT32 number = CopyIndirect(target, reference, &queued, failed);
      reference->SetRef(table, number);
      push(queued);
      return;
    }
    push(element);
  };

  push(object);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (CPDF_Array* array = frame.container->AsArray()) {
      if (frame.index >= array->GetCount()) {
        stack.pop_back();
        continue;
      }
      visit(array->GetRawValue(frame.index++));  // may grow the stack
      continue;
    }
    CPDF_Dictionary* dict = frame.container->AsDictionary();
    if (!frame.position) {
      stack.pop_back();
      continue;
    }
    CKL_ByteString key;
    visit(dict->NextEntry(frame.position, key));
  }
  return !failed;
}

int32_t CReader_PageOrganizer::ExportPage(int32_t index) {
  if (!other_ || !document_ || !map_) return 0;
  if (index < 0 || index >= document_->PageCount()) return 0;
  CPDF_Dictionary* source = document_->PageDictAt(index);
  if (!source) return 0;
  CPDF_Dictionary* page = other_->InsertNewPage(other_->PageCount());
  if (!page) return 0;
  const bool copied = CopyPage(source, page, other_);
  CPDF_Dictionary* root = document_->GetRoot();
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  CPDF_Dictionary* other_root = other_->GetRoot();
  if (form && other_root) {
    CPDF_Object* clone = form->Clone();
    if (clone) {
      other_root->Put("AcroForm", clone);
      Remap(clone, other_);
    }
  }
  return copied ? 1 : 0;
}

CPDF_Dictionary* CReader_PageOrganizer::ImportPage(int32_t at, int32_t index) {
  if (!document_ || !other_ || !map_) return nullptr;
  if (index < 0 || index >= other_->PageCount()) return nullptr;
  CPDF_Dictionary* source = other_->PageDictAt(index);
  if (!source) return nullptr;
  const KL_INT32 before = document_->PageCount();
  CPDF_Dictionary* page = document_->InsertNewPage(at);
  if (!page || document_->PageCount() != before + 1) return nullptr;
  const bool copied = CopyPage(source, page, document_);
  if (shown_counted_) CountShown(page, 1);
  ShiftLabelsForInsert(document_, at);
  if (!copied) return nullptr;
  MergePageFields(page);
  return page;
}

CPDF_Dictionary* CReader_PageOrganizer::ReplacePage(int32_t at, int32_t index) {
  // Past the last page the import would append a page and nothing would
  // follow it to delete: the document would grow instead.
  if (!document_ || at < 0 || at >= document_->PageCount()) return nullptr;
  CPDF_Dictionary* page = ImportPage(at, index);
  if (page && DeletePage(at + 1)) RestoreFreedNames();
  return page;
}

void CReader_PageOrganizer::CountShown(const CPDF_Dictionary* page, int32_t step) {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return;
  // A page listing one annotation twice still shows it on one page.
  std::unordered_set<const CPDF_Dictionary*> listed;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    const CPDF_Dictionary* annot = annots->GetDict(i);
    if (annot && listed.insert(annot).second) shown_[annot] += step;
  }
}

bool CReader_PageOrganizer::ShownElsewhere(const CPDF_Dictionary* widget) {
  // Counted once per organizer, so that deleting thousands of pages with
  // fields walks the tree once, and kept up by every later page edit.
  if (!shown_counted_) {
    for (KL_INT32 i = 0; i < document_->PageCount(); ++i) CountShown(document_->PageDictAt(i), 1);
    shown_counted_ = true;
  }
  const auto found = shown_.find(widget);
  return found != shown_.end() && found->second > 1;
}

int32_t CReader_PageOrganizer::DeletePage(int32_t index) {
  if (!document_ || index < 0 || index >= document_->PageCount()) return 0;
  CPDF_Dictionary* root = document_->GetRoot();
  CPDF_Dictionary* page = document_->PageDictAt(index);
  // The imported fields whose names the delete may free.
  std::vector<CPDF_Dictionary*> tops;
  if (form_ && page && root && root->GetDict("AcroForm")) {
    for (KL_INT32 i = form_->CountPageControls(page) - 1; i >= 0; --i) {
      CPDF_FormControl* control = form_->GetPageControl(page, i);
      // A widget that a page staying in the document lists too (one
      // annotation in two Annots arrays, or one Annots array shared) keeps
      // its field: the page that stays shows it.
      if (!control || ShownElsewhere(control->GetWidget())) continue;
      if (fields_listed_) NoteListedTop(control->GetWidget(), tops);
      form_->DeleteControl(control);
    }
  }
  if (!tops.empty()) ForgetUnlistedTops(tops);
  const KL_INT32 before = document_->PageCount();
  document_->RemovePage(index);
  // A tree whose Count claims pages its Kids do not hold cannot give them
  // up: the page count tells whether the page went.
  if (document_->PageCount() != before - 1) return 0;
  if (shown_counted_) CountShown(page, -1);
  ShiftLabelsForDelete(document_, index);
  return 1;
}

int32_t CReader_PageOrganizer::SwapPages(int32_t a, int32_t b) {
  if (!document_) return 0;
  const KL_INT32 count = document_->PageCount();
  if (a < 0 || a >= count || b < 0 || b >= count) return 0;
  CPDF_Dictionary* first = document_->PageDictAt(a);
  CPDF_Dictionary* second = document_->PageDictAt(b);
  if (!first || !second || first->GetObjNum() == 0 || second->GetObjNum() == 0) return 0;
  CPDF_Dictionary* first_parent = first->GetDict("Parent");
  CPDF_Dictionary* second_parent = second->GetDict("Parent");
  if (!first_parent || !second_parent) return 0;
  // A Kids reference to an object the file lacks resolves to nothing.
  auto kids_of = [](CPDF_Dictionary* page) -> CPDF_Array* {
    CPDF_Object* value = FindInherited(page, "Kids");
    CPDF_Object* direct = value ? value->Resolve() : nullptr;
    return direct ? direct->AsArray() : nullptr;
  };
  CPDF_Array* first_kids = kids_of(first);
  CPDF_Array* second_kids = kids_of(second);
  if (!first_kids || !second_kids) return 0;

  auto find = [](CPDF_Array* kids, const CPDF_Dictionary* page) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (SamePage(kids->GetRawValue(i), page)) return i;
    }
    return KL_INT32{-1};
  };
  const KL_INT32 first_at = find(first_kids, first);
  const KL_INT32 second_at = find(second_kids, second);
  // A Kids array that does not list its page would lose one page and list
  // the other twice: refuse instead.
  if (first_at < 0 || second_at < 0) return 0;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();

  if (first_kids == second_kids) {
    for (KL_INT32 i = 0; i < first_kids->GetCount(); ++i) {
      CPDF_Object* element = first_kids->GetRawValue(i);
      if (SamePage(element, first)) {
        first_kids->ReplaceAt(i, CPDF_Reference::Create(table, second->GetObjNum()));
      } else if (SamePage(element, second)) {
        first_kids->ReplaceAt(i, CPDF_Reference::Create(table, first->GetObjNum()));
      }
    }
  } else {
    if (first_parent->GetObjNum() == 0 || second_parent->GetObjNum() == 0) return 0;
    for (CPDF_Dictionary* page : {first, second}) {
      for (const char* key : kInheritable) {
        if (page->HasKey(key)) continue;
        CPDF_Object* inherited = FindInherited(page, key);
        CPDF_Object* clone = inherited ? inherited->Clone() : nullptr;
        if (clone) page->Put(key, clone);
      }
    }
    first_kids->ReplaceAt(first_at, CPDF_Reference::Create(table, second->GetObjNum()));
    second_kids->ReplaceAt(second_at, CPDF_Reference::Create(table, first->GetObjNum()));
    const KL_UINT32 first_parent_number = first_parent->GetObjNum();
    first->PutReference("Parent", table, second_parent->GetObjNum());
    second->PutReference("Parent", table, first_parent_number);
    // What a page had from nowhere must not now come from its new parent.
    for (CPDF_Dictionary* page : {first, second}) {
      for (const char* key : kInheritable) {
        if (!page->HasKey(key) && FindInherited(page, key)) PutDefault(page, key);
      }
    }
  }
  document_->RebuildPageList();
  return 1;
}

CPDF_Dictionary* CReader_PageOrganizer::SetRotation(int32_t index, int32_t r) {
  if (!document_ || index < 0 || index >= document_->PageCount()) return nullptr;
  CPDF_Dictionary* page = document_->PageDictAt(index);
  if (!page) return nullptr;
  page->PutInteger("Rotate", (r % 4) * 90);  // % keeps the sign of r
  return page;
}

CPDF_Dictionary* CReader_PageOrganizer::SetMediaBox(int32_t index, float left, float bottom,
                                                    float right, float top) {
  return SetBox(index, "MediaBox", left, bottom, right, top);
}

CPDF_Dictionary* CReader_PageOrganizer::SetCropBox(int32_t index, float left, float bottom,
                                                   float right, float top) {
  return SetBox(index, "CropBox", left, bottom, right, top);
}

CPDF_Dictionary* CReader_PageOrganizer::SetBox(int32_t index, const char* key, float left,
                                               float bottom, float right, float top) {
  if (!document_ || index < 0 || index >= document_->PageCount()) return nullptr;
  CPDF_Dictionary* page = document_->PageDictAt(index);
  if (!page) return nullptr;
  const float values[4] = {left, bottom, right, top};
  CPDF_Array* box = page->HasKey(key) ? page->GetArray(key) : nullptr;
  if (box) {
    for (KL_INT32 i = 0; i < 4; ++i) {
      CPDF_Number* number = CPDF_Number::CreateFloat(values[i]);
      if (!number) return nullptr;
      if (i < box->GetCount()) {
        if (!box->ReplaceAt(i, number)) {
          number->Release();
          return nullptr;
        }
      } else if (!box->Append(number)) {
        return nullptr;
      }
    }
    return page;
  }
  CPDF_Array* fresh = CPDF_Array::Create();
  if (!fresh) return nullptr;
  for (float value : values) {
    if (!fresh->AppendNumber(value)) {
      fresh->Release();
      return nullptr;
    }
  }
  page->Put(key, fresh);
  return page;
}

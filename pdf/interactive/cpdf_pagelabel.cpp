#include "pdf/interactive/cpdf_pagelabel.h"

#include <cstdint>
#include <set>
#include <utility>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_numbertree.h"
#include "pdf/document/cpdf_object.h"

namespace pagelabel_detail {

CKL_WideString Decimal(int number) {
  const CKL_ByteString text = CKL_ByteString::FormatInteger(number, 1);
  return CKL_WideString::FromUTF8(static_cast<const char*>(text), text.GetLength());
}

CKL_WideString Upper(CKL_WideString text) {
  CKL_WideString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    out += ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
  }
  return out;
}

// The greatest key at or below a page index, found in one descent. The
// range of keys the number lookup can reach narrows with every "Limits" on
// the way; a leaf whose keys are out of order, or kids whose "Limits" are
// out of order, set disorder, and the caller then searches key by key as
// the lookup does.
struct Floor {
  KL_INT32 index;
  CKL_MapPtrToPtr visited;
  bool found = false;
  KL_INT32 key = 0;
  CPDF_Object* value = nullptr;
  bool disorder = false;
};

void Descend(const CPDF_Dictionary* node, KL_INT64 low, KL_INT64 high, int depth, Floor& floor) {
  if (!node || depth > kPDF_NumberTreeMaxDepth || floor.disorder) return;
  void* key = const_cast<CPDF_Dictionary*>(node);
  void* seen;
  if (floor.visited.Lookup(key, seen) || !floor.visited.SetAt(key, key)) return;
  if (const CPDF_Array* limits = node->GetArray("Limits")) {
    if (limits->GetInteger(0) > low) low = limits->GetInteger(0);
    if (limits->GetInteger(1) < high) high = limits->GetInteger(1);
  }
  if (low > high) return;
  if (const CPDF_Array* nums = node->GetArray("Nums")) {
    KL_INT64 previous = INT64_MIN;
    for (KL_INT32 i = 0; i + 1 < nums->GetCount(); i += 2) {
      const KL_INT32 number = nums->GetInteger(i);
      if (number < previous) {
        floor.disorder = true;
        return;
      }
      previous = number;
      if (number > high) break;
      if (number >= low && (!floor.found || number > floor.key)) {
        floor.found = true;
        floor.key = number;
        floor.value = nums->GetValue(i + 1);
      }
    }
    return;
  }
  const CPDF_Array* kids = node->GetArray("Kids");
  if (!kids) return;
  // Kids in the order of their "Limits": the last one that starts at or
  // below the index holds the answer, unless it has no key there.
  KL_INT64 previous = INT64_MIN;
  bool ordered = true;
  for (KL_INT32 i = 0; i < kids->GetCount() && ordered; ++i) {
    const CPDF_Dictionary* kid = kids->GetDict(i);
    const CPDF_Array* limits = kid ? kid->GetArray("Limits") : nullptr;
    if (!limits || limits->GetInteger(0) < previous) ordered = false;
    if (limits) previous = limits->GetInteger(1);
  }
  if (!ordered) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i)
      Descend(kids->GetDict(i), low, high, depth + 1, floor);
    return;
  }
  for (KL_INT32 i = kids->GetCount() - 1; i >= 0 && !floor.found; --i) {
    const CPDF_Dictionary* kid = kids->GetDict(i);
    if (kid->GetArray("Limits")->GetInteger(0) <= high) Descend(kid, low, high, depth + 1, floor);
  }
}

// Every key of every "Nums" array within the depth limit: a superset of the
// keys the number lookup can find. Nodes are told apart by depth too, so
// that a node met first too deep is still read where the lookup meets it.
void CollectKeys(const CPDF_Dictionary* node, int depth,
                 std::set<std::pair<const void*, int>>& seen, std::set<KL_INT32>& keys) {
  if (!node || depth > kPDF_NumberTreeMaxDepth || !seen.insert({node, depth}).second) return;
  if (const CPDF_Array* nums = node->GetArray("Nums")) {
    for (KL_INT32 i = 0; i + 1 < nums->GetCount(); i += 2) keys.insert(nums->GetInteger(i));
    return;
  }
  if (const CPDF_Array* kids = node->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i)
      CollectKeys(kids->GetDict(i), depth + 1, seen, keys);
  }
}

// Borrowed: the value of the range a page belongs to, or null.
CPDF_Object* RangeOf(const CPDF_Dictionary* root, KL_INT32 page_index, KL_INT32& start) {
  Floor floor;
  floor.index = page_index;
  Descend(root, 0, page_index, 0, floor);
  if (!floor.disorder) {
    start = floor.key;
    return floor.found ? floor.value : nullptr;
  }
  // Out of order: the greatest n at or below the index that the lookup
  // finds, trying only numbers that are keys somewhere in the tree.
  std::set<std::pair<const void*, int>> seen;
  std::set<KL_INT32> keys;
  CollectKeys(root, 0, seen, keys);
  for (auto it = keys.upper_bound(page_index); it != keys.begin();) {
    --it;
    if (*it < 0) break;
    if (CPDF_Object* value = PDF_NumberTreeLookup(root, *it)) {
      start = *it;
      return value;
    }
  }
  return nullptr;
}

}  // namespace pagelabel_detail

CKL_WideString PDF_MakeRoman(int number) {
  static const struct {
    int value;
    const char16_t* text;
  } kRoman[] = {{1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"},
                {90, u"xc"},  {50, u"l"},   {40, u"xl"}, {10, u"x"},   {9, u"ix"},
                {5, u"v"},    {4, u"iv"},   {1, u"i"}};
  number %= 1000000;
  CKL_WideString out;
  for (const auto& entry : kRoman) {
    while (number >= entry.value) {
      out += entry.text;
      number -= entry.value;
    }
  }
  return out;
}

CKL_WideString PDF_MakeLetters(int number) {
  CKL_WideString out;
  if (number <= 0) return out;
  const char16_t letter = static_cast<char16_t>(u'a' + (number - 1) % 26);
  const int count = ((number - 1) / 26 + 1) % 1000;
  for (int i = 0; i < count; ++i) out += letter;
  return out;
}

CKL_WideString PDF_FormatPageNumber(int number, const CKL_ByteStringView& style) {
  if (style == CKL_ByteStringView("D")) return pagelabel_detail::Decimal(number);
  if (style == CKL_ByteStringView("R")) return pagelabel_detail::Upper(PDF_MakeRoman(number));
  if (style == CKL_ByteStringView("r")) return PDF_MakeRoman(number);
  if (style == CKL_ByteStringView("A")) return pagelabel_detail::Upper(PDF_MakeLetters(number));
  if (style == CKL_ByteStringView("a")) return PDF_MakeLetters(number);
  return CKL_WideString();
}

CKL_WideString CPDF_PageLabel::GetLabel(int page_index) const {
  const CPDF_Dictionary* catalog = document_ ? document_->GetRoot() : nullptr;
  if (!catalog) return CKL_WideString();
  if (page_index >= 0) {
    KL_INT32 start = 0;
    const CPDF_Object* value =
        pagelabel_detail::RangeOf(catalog->GetDict("PageLabels"), page_index, start);
    const CPDF_Dictionary* range = value ? value->GetDict() : nullptr;
    if (range && value->IsDictionary()) {
      CKL_WideString label;
      if (range->HasKey("P")) label = range->GetWideText("P");
      // "St" + index - start wraps as 32-bit arithmetic does.
      const KL_INT32 first = range->GetIntegerDefault("St", 1);
      const int number =
          static_cast<int>(static_cast<uint32_t>(first) + static_cast<uint32_t>(page_index) -
                           static_cast<uint32_t>(start));
      label += PDF_FormatPageNumber(number, range->GetString("S"));
      return label;
    }
  }
  return pagelabel_detail::Decimal(static_cast<int>(static_cast<uint32_t>(page_index) + 1u));
}

#include "tools/text/model/creader_commentsearch.h"

#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "tools/text/model/reader_textfind.h"

namespace commentsearch {

// The subtypes of markup annotations whose texts are searched.
constexpr std::array<std::string_view, 16> kSearchedSubtypes = {
    "Text",     "FreeText",  "Line",           "Square",   "Circle",    "Polygon",
    "PolyLine", "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",
    "Caret",    "Ink",       "FileAttachment", "Redact",
};

// The keys searched, in this order.
constexpr std::array<std::string_view, 3> kSearchedKeys = {"T", "Subj", "Contents"};

bool IsSearchedSubtype(const CKL_ByteString& subtype) {
  const std::string_view name(static_cast<const char*>(subtype),
                              static_cast<size_t>(subtype.GetLength()));
  for (std::string_view searched : kSearchedSubtypes)
    if (name == searched) return true;
  return false;
}

bool IsAnnotType(const CKL_ByteString& type) {
  static constexpr char kAnnot[] = "annot";
  if (type.GetLength() != 5) return false;
  for (int i = 0; i < 5; ++i) {
    char c = type[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kAnnot[i]) return false;
  }
  return true;
}

struct Word {
  int32_t start;
  CKL_WideString text;
};

// The maximal runs of units other than U+0020.
std::vector<Word> SplitWords(const CKL_WideString& text) {
  std::vector<Word> words;
  const int32_t length = text.GetLength();
  for (int32_t i = 0; i < length;) {
    if (text[i] == u' ') {
      ++i;
      continue;
    }
    int32_t end = i;
    while (end < length && text[end] != u' ') ++end;
    words.push_back({i, text.Mid(i, end - i)});
    i = end;
  }
  return words;
}

}  // namespace commentsearch

using namespace commentsearch;

void CReader_CommentSearch::MatchText(const CKL_WideString& pattern, uint32_t flags,
                                      const CKL_WideString& text, uint32_t objnum,
                                      CKL_WideStringArray& snippets, CKL_DWordArray& objnums) {
  if (pattern.IsEmpty() || text.IsEmpty()) return;
  CKL_WideString p = pattern, t = text;
  if (!(flags & kReaderFindMatchCase)) {
    p.MakeLower();
    t.MakeLower();
  }
  t.Replace(u"\r\n", u" ");
  const std::vector<Word> words = SplitWords(t);
  const char16_t* needle = p;
  const int32_t plen = p.GetLength();
  const int32_t tlen = t.GetLength();
  for (int32_t h = t.Find(needle); h >= 0;) {
    int32_t k = static_cast<int32_t>(words.size()) - 1;
    while (k >= 0 && words[k].start > h) --k;
    int32_t next = h + 1;
    if (k < 0) {
      // No word begins at or before the occurrence to anchor a snippet.
      h = next < tlen ? t.Find(needle, next) : -1;
      continue;
    }
    const Word& word = words[k];
    const bool counts = !(flags & kReaderFindWholeWords) ||
                        (h == word.start && (h + plen >= tlen || t[h + plen] == u' '));
    if (!counts) {
      next = word.start + word.text.GetLength() + 1;
    } else {
      (void)objnums.Add(objnum);
      CKL_WideString snippet;
      if (k == 0) {
        snippet = word.text;
      } else if (words[k - 1].text.Find(needle) >= 0) {
        snippet = word.text;
      } else {
        snippet = words[k - 1].text + u" " + word.text;
      }
      size_t last = static_cast<size_t>(k);
      for (int grown = 0; snippet.GetLength() < 15 && grown < 4 && last + 1 < words.size();
           ++grown) {
        ++last;
        snippet += u" ";
        snippet += words[last].text;
      }
      (void)snippets.Add(snippet);
      next = words[last].start + words[last].text.GetLength() + 1;
    }
    // A pattern that begins with spaces can sit past its word's end; the
    // search still moves on.
    if (next <= h) next = h + 1;
    h = next < tlen ? t.Find(needle, next) : -1;
  }
}

void CReader_CommentSearch::SearchPage(const CPDF_Dictionary* page,
                                       const CReader_TextSearchSpec* spec,
                                       CKL_WideStringArray& snippets, CKL_DWordArray& objnums) {
  if (!page || !spec) return;
  const CPDF_Array* annots = page->GetArray("Annots");
  if (!annots) return;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    const CPDF_Object* element = annots->GetValue(i);
    if (!element || !element->IsDictionary()) continue;
    const auto* annot = static_cast<const CPDF_Dictionary*>(element);
    if (!annot->HasKey("Type") || !IsAnnotType(annot->GetString("Type"))) continue;
    const CKL_ByteString subtype = annot->GetString("Subtype");
    if (subtype.IsEmpty() || !IsSearchedSubtype(subtype)) continue;
    for (std::string_view key : kSearchedKeys) {
      const CKL_ByteStringView name(key.data(), static_cast<int>(key.size()));
      if (!annot->HasKey(name)) continue;
      const CKL_WideString text = annot->GetWideText(name);
      if (text.IsEmpty()) continue;
      MatchText(spec->pattern, spec->flags, text, annot->GetObjNum(), snippets, objnums);
    }
  }
}

CReader_CommentSearch* Reader_CreateCommentSearch() {
  return new (std::nothrow) CReader_CommentSearch;
}

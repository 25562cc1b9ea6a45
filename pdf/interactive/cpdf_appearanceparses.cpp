#include "pdf/interactive/cpdf_appearanceparses.h"

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_contentmark.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pageobject.h"

namespace appearanceparses_detail {

// Dictionaries and arrays deeper than this are not looked into (and not
// shared).
constexpr int kMaxDepth = 8;

// Bodies above this many bytes are neither copied nor compared: appearances
// that large are rarely repeated, and copies of them would cost memory.
constexpr KL_UINT32 kMaxKeptSize = 1 << 16;

bool IsScalar(const CPDF_Object* value) {
  return value && (value->IsNumber() || value->IsBoolean() || value->IsName() || value->IsString());
}

// Whether value holds no reference and no stream at any depth: what a
// parse reads of it then lies in the stream's own dictionary, which an
// equal stream has alike.
bool IsDirect(const CPDF_Object* value, int depth) {
  if (!value || depth > kMaxDepth) return false;
  if (value->IsArray()) {
    const CPDF_Array* array = value->AsArray();
    for (KL_INT32 i = 0; i < array->GetCount(); ++i)
      if (!IsDirect(array->GetRawValue(i), depth + 1)) return false;
    return true;
  }
  if (value->IsDictionary()) {
    const CPDF_Dictionary* dict = value->AsDictionary();
    CKL_ByteStringView key;
    for (KL_POSITION pos = dict->FirstPosition(); pos;)
      if (!IsDirect(dict->NextEntry(pos, key), depth + 1)) return false;
    return true;
  }
  return !value->IsReference() && !value->IsStream();
}

// Whether every graphics state of the dictionary is made of plain values:
// its parse keeps numbers and names, no pointer into the dictionary (soft
// masks, transfer functions, fonts are left to a parse of their own).
bool HasPlainStates(const CPDF_Dictionary* states) {
  CKL_ByteStringView name;
  for (KL_POSITION pos = states->FirstPosition(); pos;) {
    const CPDF_Object* state = states->NextEntry(pos, name);
    if (!state || !state->IsDictionary()) return false;
    const CPDF_Dictionary* entries = state->AsDictionary();
    CKL_ByteStringView key;
    for (KL_POSITION at = entries->FirstPosition(); at;)
      if (!IsScalar(entries->NextEntry(at, key))) return false;
  }
  return true;
}

// Whether the stream's parse may be shared: a dictionary of direct values
// whose resources name nothing but graphics states of plain values (names
// of fonts, images, colour spaces, patterns or properties find nothing, in
// every equal stream alike).
bool MayShare(const CPDF_Stream* stream) {
  if (!stream) return false;
  const CPDF_Dictionary* dict = stream->GetDict();
  if (!dict || !IsDirect(dict, 0)) return false;
  const CPDF_Object* resources = dict->GetRawValue("Resources");
  if (!resources || !resources->IsDictionary()) return false;
  const CPDF_Dictionary* categories = resources->AsDictionary();
  CKL_ByteString category;
  for (KL_POSITION pos = categories->FirstPosition(); pos;) {
    const CPDF_Object* value = categories->NextEntry(pos, category);
    if (category == "ProcSet") continue;
    if (category != "ExtGState" || !value || !value->IsDictionary()) return false;
    if (!HasPlainStates(value->AsDictionary())) return false;
  }
  return true;
}

// Whether a parse holds only paths without marks or text clips, which
// clones carry whole.
bool HoldsPlainPaths(const CPDF_FormXObject& form) {
  for (KL_POSITION pos = form.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = form.GetNextObject(pos);
    if (object->GetType() != CPDF_PageObject::kPath) return false;
    const CPDF_ContentMarkData* marks = object->content_mark_.GetObject();
    if (marks && marks->CountItems() > 0) return false;
    if (object->clip_path_.GetTextCount() > 0) return false;
  }
  return true;
}

void ParseAlone(CPDF_FormXObject* form) { form->ParseAll(nullptr, nullptr, nullptr, nullptr, 0); }

}  // namespace appearanceparses_detail

using namespace appearanceparses_detail;

struct CPDF_AppearanceParses::Kept {
  ~Kept() {
    // The form reads its stream until it goes.
    form.reset();
    if (copy) copy->Release();
  }
  CPDF_Document* document = nullptr;
  CPDF_Dictionary* page_resources = nullptr;
  // Owned: the copy of the first stream of this content (its raw bytes,
  // decrypted, in memory).
  CPDF_Stream* copy = nullptr;
  // Parsed from the copy when the content may be shared; null when each
  // stream of this content parses alone.
  std::unique_ptr<CPDF_FormXObject> form;
  bool shared = false;

  // Many annotations may draw one stream of the document (the appearances
  // of a group of buttons, a stamp repeated on a page): once it has been
  // found equal to the copy, meeting it again with nothing edited since
  // answers the same without comparing it anew. Only a stream the object
  // table holds qualifies: the table frees its objects only through edits
  // it counts, so its address cannot come back as another stream unseen.
  void Matched(const CPDF_Stream* stream) {
    const KL_UINT32 objnum = stream->GetObjNum();
    if (objnum == 0 || objnum == CPDF_Object::kDeletedObjNum) {
      source = nullptr;
      return;
    }
    source = stream;
    source_dict = stream->GetDict();
    edits = PDF_EditCount();
    dictionary_edits = PDF_IRTEditCount();
  }
  bool StillMatches(const CPDF_Stream* stream) const {
    // A replaced dictionary is counted only among the "IRT" edits.
    return source && stream == source && stream->GetDict() == source_dict &&
           stream->GetObjNum() != CPDF_Object::kDeletedObjNum && edits == PDF_EditCount() &&
           dictionary_edits == PDF_IRTEditCount();
  }
  // Borrowed, and never read through: the last held stream found equal to
  // the copy, its dictionary then and the edit counts at that moment.
  const CPDF_Stream* source = nullptr;
  const CPDF_Dictionary* source_dict = nullptr;
  uint64_t edits = 0;
  uint64_t dictionary_edits = 0;
};

CPDF_AppearanceParses::CPDF_AppearanceParses() = default;

CPDF_AppearanceParses::~CPDF_AppearanceParses() = default;

void CPDF_AppearanceParses::Parse(CPDF_FormXObject* form) {
  if (!form || form->GetParseState() != CPDF_FormXObject::kNotParsed) return;
  CPDF_Stream* stream = form->form_stream_;
  if (!stream || stream->GetRawSize() > kMaxKeptSize) {
    ParseAlone(form);
    return;
  }
  // A stream equal to a kept one parses as the kept one did: equal
  // dictionaries hold equal resources, equal bodies equal content.
  for (const std::unique_ptr<Kept>& kept : kept_) {
    if (kept->document != form->document_ || kept->page_resources != form->page_resources_ ||
        kept->copy->GetRawSize() != stream->GetRawSize())
      continue;
    if (!kept->StillMatches(stream)) {
      if (!kept->copy->Equals(stream)) continue;
      kept->Matched(stream);
    }
    if (!kept->shared || !form->AdoptParse(*kept->form)) ParseAlone(form);
    return;
  }
  auto kept = std::make_unique<Kept>();
  kept->document = form->document_;
  kept->page_resources = form->page_resources_;
  // A copy, so that what the kept parse is compared with stays as it was
  // when the stream changes or goes.
  CPDF_Object* copy = stream->Clone(false);
  if (!copy || !copy->IsStream()) {
    if (copy) copy->Release();
    ParseAlone(form);
    return;
  }
  kept->copy = copy->AsStream();
  if (MayShare(stream)) {
    kept->form =
        std::make_unique<CPDF_FormXObject>(form->document_, form->page_resources_, kept->copy);
    ParseAlone(kept->form.get());
    kept->shared = kept->form->IsParsed() && HoldsPlainPaths(*kept->form);
  }
  if (!kept->shared || !form->AdoptParse(*kept->form)) ParseAlone(form);
  if (!kept->shared) kept->form.reset();
  if (kept_.size() < kKept) {
    kept_.push_back(std::move(kept));
  } else {
    kept_[next_] = std::move(kept);
    next_ = (next_ + 1) % kKept;
  }
}

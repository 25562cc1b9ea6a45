#include "pdf/page/cpdf_formxobject.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_pageobject.h"

CPDF_FormXObject::CPDF_FormXObject(CPDF_Document* document, CPDF_Dictionary* page_resources,
                                   CPDF_Stream* stream) {
  document_ = document;
  form_stream_ = stream;
  form_dict_ = stream ? stream->GetDict() : nullptr;
  page_resources_ = page_resources;
  resources_ = form_dict_ ? form_dict_->GetDict("Resources") : nullptr;
  if (!resources_) resources_ = page_resources;
  LoadTransparency();
}

CPDF_FormXObject::~CPDF_FormXObject() = default;

void CPDF_FormXObject::StartLoader(CPDF_ContentLoader& loader,
                                   const CPDF_ContentParseFlags* flags) {
  loader.StartForm(this, parse_states_, parse_matrix_, parse_type3_, flags, parse_level_);
}

void CPDF_FormXObject::BeginParse(CPDF_AllStates* states, const CKL_Matrix* parent_matrix,
                                  CPDF_Type3Char* type3_char, const CPDF_ContentParseFlags* flags,
                                  KL_INT32 level) {
  parse_states_ = states;
  parse_matrix_ = parent_matrix;
  parse_type3_ = type3_char;
  parse_level_ = level;
  CPDF_PageObjectList::BeginParse(flags);
}

void CPDF_FormXObject::ParseAll(CPDF_AllStates* states, const CKL_Matrix* parent_matrix,
                                CPDF_Type3Char* type3_char, const CPDF_ContentParseFlags* flags,
                                KL_INT32 level) {
  BeginParse(states, parent_matrix, type3_char, flags, level);
  ResumeParse(nullptr);
}

std::unique_ptr<CPDF_FormXObject> CPDF_FormXObject::Clone() const {
  auto clone = std::make_unique<CPDF_FormXObject>(document_, page_resources_, form_stream_);
  clone->bbox_ = bbox_;
  clone->transparency_ = transparency_;
  for (KL_POSITION pos = GetFirstObjectPosition(); pos;) {
    CPDF_PageObject* copy = GetNextObject(pos)->Clone();
    if (copy) clone->InsertBefore(nullptr, copy);
  }
  return clone;
}

bool CPDF_FormXObject::AdoptParse(const CPDF_FormXObject& parsed) {
  if (GetParseState() != kNotParsed || !parsed.IsParsed()) return false;
  for (KL_POSITION pos = parsed.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = parsed.GetNextObject(pos);
    CPDF_PageObject* copy = object->Clone();
    if (!copy || !InsertBefore(nullptr, copy)) {
      for (KL_POSITION mine = GetFirstObjectPosition(); mine;) {
        const KL_POSITION at = mine;
        GetNextObject(mine);
        EraseAt(at);
      }
      return false;
    }
    // Clone leaves the marks out; a parse gives each object its own.
    copy->content_mark_ = object->content_mark_;
  }
  bbox_ = parsed.bbox_;
  backdrop_needed_ = parsed.backdrop_needed_;
  parse_state_ = kParsed;
  return true;
}

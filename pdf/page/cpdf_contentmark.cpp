#include "pdf/page/cpdf_contentmark.h"

#include <utility>

#include "pdf/document/cpdf_dictionary.h"

CPDF_ContentMarkItem::CPDF_ContentMarkItem(const CPDF_ContentMarkItem& src)
    : name_(src.name_), kind_(src.kind_), dict_(src.dict_), mcid_(src.mcid_) {
  if (kind_ == kDirectDict && dict_) {
    CPDF_Object* clone = dict_->Clone();
    dict_ = clone ? clone->AsDictionary() : nullptr;
  }
}

CPDF_ContentMarkItem& CPDF_ContentMarkItem::operator=(const CPDF_ContentMarkItem& src) {
  if (this == &src) return *this;
  CPDF_ContentMarkItem copy(src);
  std::swap(name_, copy.name_);
  std::swap(kind_, copy.kind_);
  std::swap(dict_, copy.dict_);
  std::swap(mcid_, copy.mcid_);
  return *this;
}

CPDF_ContentMarkItem::CPDF_ContentMarkItem(CPDF_ContentMarkItem&& src) noexcept
    : name_(src.name_), kind_(src.kind_), dict_(src.dict_), mcid_(src.mcid_) {
  src.kind_ = kNone;
  src.dict_ = nullptr;
}

CPDF_ContentMarkItem::~CPDF_ContentMarkItem() {
  if (kind_ == kDirectDict && dict_) dict_->Release();
}

void CPDF_ContentMarkData::AddMark(const CKL_ByteString& name, CPDF_Dictionary* dict, bool direct) {
  CPDF_ContentMarkItem item;
  item.name_ = name;
  if (dict) {
    if (direct) {
      CPDF_Object* clone = dict->Clone();
      item.dict_ = clone ? clone->AsDictionary() : nullptr;
      item.kind_ = item.dict_ ? CPDF_ContentMarkItem::kDirectDict : CPDF_ContentMarkItem::kNone;
    } else {
      item.dict_ = dict;
      item.kind_ = CPDF_ContentMarkItem::kPropertiesDict;
    }
  }
  items_.push_back(std::move(item));
}

void CPDF_ContentMarkData::DeleteLastMark() {
  if (!items_.empty()) items_.pop_back();
}

void CPDF_ContentMarkData::DeleteMark(const CKL_ByteStringView& name) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->name_ == name) {
      items_.erase(it);
      return;
    }
  }
}

bool CPDF_ContentMarkData::HasMark(const CKL_ByteStringView& name) const {
  for (const CPDF_ContentMarkItem& item : items_) {
    if (item.name_ == name) return true;
  }
  return false;
}

bool CPDF_ContentMarkData::LookupMark(const CKL_ByteStringView& name,
                                      CPDF_Dictionary*& dict) const {
  for (const CPDF_ContentMarkItem& item : items_) {
    if (item.name_ == name) {
      dict = item.GetDict();
      return true;
    }
  }
  return false;
}

KL_INT32 CPDF_ContentMarkData::GetMCID() const {
  for (const CPDF_ContentMarkItem& item : items_) {
    const CPDF_Dictionary* dict = item.GetDict();
    if (dict && dict->HasKey("MCID")) return dict->GetInteger("MCID");
  }
  return -1;
}

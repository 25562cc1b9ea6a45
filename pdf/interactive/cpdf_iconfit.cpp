#include "pdf/interactive/cpdf_iconfit.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

CPDF_IconFit::~CPDF_IconFit() { ReleaseOwned(); }

CPDF_IconFit& CPDF_IconFit::operator=(const CPDF_IconFit& other) {
  if (this != &other) {
    ReleaseOwned();
    dict_ = other.dict_;
  }
  return *this;
}

void CPDF_IconFit::ReleaseOwned() {
  if (owned_ && dict_) dict_->Release();
  owned_ = false;
}

CPDF_Dictionary* CPDF_IconFit::Writable() {
  if (!dict_) {
    dict_ = CPDF_Dictionary::Create();
    owned_ = dict_ != nullptr;
  }
  return dict_;
}

int CPDF_IconFit::GetScaleMethod() const {
  if (!dict_) return kAlways;
  const CKL_ByteString method = dict_->GetStringDefault("SW", "A");
  if (method == "B") return kBigger;
  if (method == "S") return kSmaller;
  if (method == "N") return kNever;
  return kAlways;
}

void CPDF_IconFit::SetScaleMethod(int method) {
  CPDF_Dictionary* dict = Writable();
  if (!dict) return;
  const char* name = method == kBigger    ? "B"
                     : method == kSmaller ? "S"
                     : method == kNever   ? "N"
                                          : "A";
  dict->PutName("SW", name);
}

bool CPDF_IconFit::IsProportionalScale() const {
  if (!dict_) return true;
  return !(dict_->GetStringDefault("S", "P") == "A");
}

void CPDF_IconFit::SetProportionalScale(bool proportional) {
  if (CPDF_Dictionary* dict = Writable()) dict->PutName("S", proportional ? "P" : "A");
}

void CPDF_IconFit::GetIconPosition(KL_FLOAT& x, KL_FLOAT& y) const {
  x = 0.5f;
  y = 0.5f;
  const CPDF_Array* position = dict_ ? dict_->GetArray("A") : nullptr;
  if (!position) return;
  if (position->GetCount() > 0) x = position->GetNumber(0);
  if (position->GetCount() > 1) y = position->GetNumber(1);
}

void CPDF_IconFit::SetIconPosition(KL_FLOAT x, KL_FLOAT y) {
  CPDF_Dictionary* dict = Writable();
  if (!dict) return;
  CPDF_Array* position = CPDF_Array::Create();
  if (!position) return;
  position->AppendNumber(x);
  position->AppendNumber(y);
  dict->Put("A", position);
}

bool CPDF_IconFit::GetFittingBounds() const { return dict_ && dict_->GetBoolean("FB", 0); }

void CPDF_IconFit::SetFittingBounds(bool full_bounds) {
  if (CPDF_Dictionary* dict = Writable()) dict->PutBoolean("FB", full_bounds);
}

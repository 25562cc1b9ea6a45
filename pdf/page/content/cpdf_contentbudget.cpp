#include "pdf/page/content/cpdf_contentbudget.h"

#include <algorithm>
#include <atomic>

namespace contentbudget_detail {

thread_local CPDF_ContentBudget* g_current_budget = nullptr;
std::atomic<KL_UINT64> g_max_objects{CPDF_ContentBudget::kMaxObjects};
std::atomic<KL_UINT64> g_max_form_bytes{CPDF_ContentBudget::kMaxFormBytes};

}  // namespace contentbudget_detail

CPDF_ContentBudget::CPDF_ContentBudget()
    : objects_left_(contentbudget_detail::g_max_objects.load()),
      bytes_left_(contentbudget_detail::g_max_form_bytes.load()) {}

CPDF_ContentBudget* CPDF_ContentBudget::Current() { return contentbudget_detail::g_current_budget; }

void CPDF_ContentBudget::SetLimitsForTesting(KL_UINT64 max_objects, KL_UINT64 max_form_bytes) {
  contentbudget_detail::g_max_objects = max_objects ? max_objects : kMaxObjects;
  contentbudget_detail::g_max_form_bytes = max_form_bytes ? max_form_bytes : kMaxFormBytes;
}

bool CPDF_ContentBudget::ChargeObject() {
  if (exhausted_ || objects_left_ == 0) {
    exhausted_ = true;
    return false;
  }
  --objects_left_;
  return true;
}

bool CPDF_ContentBudget::ChargeFormBytes(KL_UINT64 size) {
  if (exhausted_ || size > bytes_left_) {
    exhausted_ = true;
    return false;
  }
  bytes_left_ -= size;
  return true;
}

bool CPDF_ContentBudget::IsOnChain(const CPDF_Stream* stream) const {
  return stream && std::find(chain_.begin(), chain_.end(), stream) != chain_.end();
}

CPDF_ContentBudget::Scope::Scope(CPDF_ContentBudget* budget) {
  if (contentbudget_detail::g_current_budget || !budget) return;
  contentbudget_detail::g_current_budget = budget;
  installed_ = true;
}

CPDF_ContentBudget::Scope::~Scope() {
  if (installed_) contentbudget_detail::g_current_budget = nullptr;
}

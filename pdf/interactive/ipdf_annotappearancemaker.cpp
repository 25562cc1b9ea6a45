#include "pdf/interactive/ipdf_annotappearancemaker.h"

#include <map>
#include <mutex>
#include <string>

namespace annotappearancemaker_detail {

struct Makers {
  std::mutex lock;
  std::map<std::string, IPDF_AnnotAppearanceMaker*> by_subtype;
};

Makers& Installed() {
  static Makers makers;
  return makers;
}

}  // namespace annotappearancemaker_detail

void PDF_SetAnnotAppearanceMaker(const CKL_ByteString& subtype, IPDF_AnnotAppearanceMaker* maker) {
  auto& makers = annotappearancemaker_detail::Installed();
  const std::lock_guard<std::mutex> guard(makers.lock);
  const std::string key(static_cast<const char*>(subtype), subtype.GetLength());
  if (maker)
    makers.by_subtype[key] = maker;
  else
    makers.by_subtype.erase(key);
}

IPDF_AnnotAppearanceMaker* PDF_GetAnnotAppearanceMaker(const CKL_ByteString& subtype) {
  auto& makers = annotappearancemaker_detail::Installed();
  const std::lock_guard<std::mutex> guard(makers.lock);
  const auto it =
      makers.by_subtype.find(std::string(static_cast<const char*>(subtype), subtype.GetLength()));
  return it == makers.by_subtype.end() ? nullptr : it->second;
}

#include "dialogs/cpdf_dlgpreftrustmanager.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_profstore.h"

namespace preftrustmanager {

constexpr CPDF_PrefCheckRow kChecks[] = {
    {CPDF_DlgPrefTrustManager::kSafeMode, &CReader_Preferences::bSafeMode},
};

}  // namespace preftrustmanager

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefTrustManager::CheckRows() const {
  return preftrustmanager::kChecks;
}

void CPDF_DlgPrefTrustManager::Fill() {
  int32_t writable = 0;
  if (policies_ && policies_->GetInteger(u"Preferences", u"DisableWriteSafeReading", u"Preferences",
                                         u"SafeReadingMode", "Write", &writable))
    EnableItem(kSafeMode, writable != 0);
}

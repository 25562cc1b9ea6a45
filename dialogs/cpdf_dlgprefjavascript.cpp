#include "dialogs/cpdf_dlgprefjavascript.h"

#include "app/core/config/creader_preferences.h"

namespace prefjavascript {

constexpr CPDF_PrefCheckRow kChecks[] = {
    {CPDF_DlgPrefJavaScript::kEnable, &CReader_Preferences::bEnableJS},
};

}  // namespace prefjavascript

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefJavaScript::CheckRows() const {
  return prefjavascript::kChecks;
}

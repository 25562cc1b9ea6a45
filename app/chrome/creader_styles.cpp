#include "app/chrome/creader_styles.h"

#include <array>

#include "platform/framework/fw_module_state.h"

const FwRuntimeClass CDefaultStyle::kClass =
    FwRuntimeClassOf<CDefaultStyle, KitVisualManager>("CDefaultStyle");
const FwRuntimeClass CReaderStyle::kClass =
    FwRuntimeClassOf<CReaderStyle, CDefaultStyle>("CReaderStyle");

void Reader_RegisterStyleClasses() {
  static const std::array<const FwRuntimeClass*, 2> kClasses = {&CDefaultStyle::kClass,
                                                                &CReaderStyle::kClass};
  static const bool registered = [] {
    FwModuleState::ForProgram()->RegisterClasses(kClasses);
    return true;
  }();
  (void)registered;
}

bool Reader_SetDefaultStyle(const char* class_name) {
  Reader_RegisterStyleClasses();
  const FwRuntimeClass* cls = FwRuntimeClass::FromName(class_name);
  // Only the program's looks; any other class name would hand the kit a
  // manager the page window cannot read its colour from.
  if (!cls || !cls->IsDerivedFrom(&CDefaultStyle::kClass)) return false;
  return KitVisualManager::SetDefaultManager(cls) != FALSE;
}

COLORREF Reader_GetStyleClientAreaColor() {
  auto* style = FwDynamicDowncast<CDefaultStyle>(KitVisualManager::GetInstance());
  return style ? style->GetClientAreaColor() : kReaderNoColor;
}

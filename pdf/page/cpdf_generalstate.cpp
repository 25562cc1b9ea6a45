#include "pdf/page/cpdf_generalstate.h"

#include <cstring>

#include "pdf/document/cpdf_moduleregistry.h"

namespace generalstate_detail {

struct BlendName {
  const char* prefix;  // the first four characters
  KL_INT32 type;
};

constexpr BlendName kBlendNames[] = {
    {"Norm", PDF_BLEND_NORMAL},     {"Comp", PDF_BLEND_NORMAL},     {"Mult", PDF_BLEND_MULTIPLY},
    {"Scre", PDF_BLEND_SCREEN},     {"Over", PDF_BLEND_OVERLAY},    {"Dark", PDF_BLEND_DARKEN},
    {"Ligh", PDF_BLEND_LIGHTEN},    {"Hard", PDF_BLEND_HARDLIGHT},  {"Soft", PDF_BLEND_SOFTLIGHT},
    {"Diff", PDF_BLEND_DIFFERENCE}, {"Excl", PDF_BLEND_EXCLUSION},  {"HueX", PDF_BLEND_HUE},
    {"Satu", PDF_BLEND_SATURATION}, {"Lumi", PDF_BLEND_LUMINOSITY},
};

// The first four characters, zero-padded ("Hue" has three).
bool PrefixIs(const CKL_ByteStringView& name, const char* prefix) {
  for (int i = 0; i < 4; ++i) {
    const char expected = prefix[i] == 'X' ? '\0' : prefix[i];
    const char actual = i < name.GetLength() ? static_cast<char>(name[i]) : '\0';
    if (actual != expected) return false;
  }
  return true;
}

}  // namespace generalstate_detail

KL_INT32 PDF_BlendModeFromName(const CKL_ByteStringView& name) {
  using namespace generalstate_detail;
  if (PrefixIs(name, "Colo")) {
    return name.GetLength() == 10  ? PDF_BLEND_COLORDODGE
           : name.GetLength() == 9 ? PDF_BLEND_COLORBURN
                                   : PDF_BLEND_COLOR;
  }
  for (const BlendName& entry : kBlendNames) {
    if (PrefixIs(name, entry.prefix)) return entry.type;
  }
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) {
    registry->ReportUnsupported(2, "Unsupported Blend Type");
  }
  return PDF_BLEND_NORMAL;
}

KL_INT32 PDF_RenderIntentFromName(const CKL_ByteStringView& name) {
  const CKL_ByteStringView prefix =
      name.GetLength() >= 4 ? CKL_ByteStringView(name.GetPtr(), 4) : CKL_ByteStringView();
  if (prefix == "Abso") return 1;
  if (prefix == "Satu") return 2;
  if (prefix == "Perc") return 3;
  return 0;
}

CPDF_ExtGStateParams::CPDF_ExtGStateParams() {
  memset(blend_mode_, 0, sizeof(blend_mode_));
  memcpy(blend_mode_, "Normal", 6);
}

void CPDF_ExtGStateParams::SetBlendMode(const CKL_ByteStringView& name) {
  if (name.GetLength() > 15) return;
  memset(blend_mode_, 0, sizeof(blend_mode_));
  memcpy(blend_mode_, name.GetPtr(), static_cast<size_t>(name.GetLength()));
  blend_type_ = PDF_BlendModeFromName(name);
}

void CPDF_GeneralState::SetRenderIntent(const CKL_ByteStringView& name) {
  if (CPDF_ExtGStateParams* params = GetModify()) {
    params->render_intent_ = PDF_RenderIntentFromName(name);
  }
}

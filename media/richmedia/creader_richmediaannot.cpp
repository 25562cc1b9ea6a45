#include "media/richmedia/creader_richmediaannot.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

namespace {

CPDF_Dictionary* SettingsEntry(const CReader_RichMediaAnnot& annot, const char* key) {
  CPDF_Dictionary* dict = annot.GetAnnotDict();
  CPDF_Dictionary* settings = dict ? dict->GetDict("RichMediaSettings") : nullptr;
  return settings ? settings->GetDict(key) : nullptr;
}

bool HasInstances(const CPDF_Dictionary* configuration) {
  const CPDF_Array* instances = configuration ? configuration->GetArray("Instances") : nullptr;
  return instances && instances->GetCount() > 0;
}

// The "Params" "FlashVars" of a configuration holding exactly one instance
// with parameters; false otherwise.
bool SoleInstanceFlashVars(const CPDF_Dictionary* configuration, CKL_ByteString& vars) {
  const CPDF_Array* instances = configuration ? configuration->GetArray("Instances") : nullptr;
  if (!instances || instances->GetCount() != 1) return false;
  const CPDF_Dictionary* instance = instances->GetDict(0);
  const CPDF_Dictionary* params = instance ? instance->GetDict("Params") : nullptr;
  if (!params) return false;
  vars = params->GetString("FlashVars");
  return true;
}

int32_t Condition(const CPDF_Dictionary* entry) {
  if (!entry || !entry->HasKey("Condition")) return kRichMediaByUser;
  return RichMedia_ConditionCode(entry->GetString("Condition"));
}

}  // namespace

int32_t RichMedia_ConditionCode(const CKL_ByteString& name) {
  static constexpr struct {
    const char* name;
    int32_t code;
  } kCodes[] = {{"XA", kRichMediaByUser},      {"PO", kRichMediaPageOpened},
                {"PV", kRichMediaPageVisible}, {"XD", kRichMediaDeactivateByUser},
                {"PC", kRichMediaPageClosed},  {"PI", kRichMediaPageInvisible}};
  for (const auto& entry : kCodes)
    if (name == entry.name) return entry.code;
  return kRichMediaUnknownCondition;
}

CPDF_Dictionary* CReader_RichMediaAnnot::GetActivation() const {
  return SettingsEntry(*this, "Activation");
}

CPDF_Dictionary* CReader_RichMediaAnnot::GetFirstContentConfiguration() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* content = dict ? dict->GetDict("RichMediaContent") : nullptr;
  CPDF_Array* configurations = content ? content->GetArray("Configurations") : nullptr;
  if (!configurations || configurations->GetCount() < 1) return nullptr;
  return configurations->GetDict(0);
}

bool CReader_RichMediaAnnot::CanActivate() const {
  CPDF_Dictionary* activation = GetActivation();
  if (!activation) return false;
  if (HasInstances(activation->GetDict("Configuration"))) return true;
  return HasInstances(GetFirstContentConfiguration());
}

bool CReader_RichMediaAnnot::IsWindowed() const {
  CPDF_Dictionary* activation = GetActivation();
  CPDF_Dictionary* presentation = activation ? activation->GetDict("Presentation") : nullptr;
  return presentation && presentation->GetString("Style") == "Windowed";
}

bool CReader_RichMediaAnnot::GetWindowSize(int32_t& width, int32_t& height) const {
  CPDF_Dictionary* activation = GetActivation();
  CPDF_Dictionary* presentation = activation ? activation->GetDict("Presentation") : nullptr;
  if (!presentation) return false;
  CPDF_Dictionary* window = presentation->GetDict("Window");
  if (!window) return true;
  // GetDict resolves references, so a size stored indirectly reads the same.
  if (CPDF_Dictionary* w = window->GetDict("Width"); w && w->HasKey("Default"))
    width = w->GetInteger("Default");
  if (CPDF_Dictionary* h = window->GetDict("Height"); h && h->HasKey("Default"))
    height = h->GetInteger("Default");
  return true;
}

int32_t CReader_RichMediaAnnot::GetActivationCondition() const {
  return Condition(GetActivation());
}

int32_t CReader_RichMediaAnnot::GetDeactivationCondition() const {
  return Condition(SettingsEntry(*this, "Deactivation"));
}

CKL_ByteString CReader_RichMediaAnnot::GetFlashVars() const {
  CKL_ByteString vars;
  CPDF_Dictionary* activation = GetActivation();
  if (!activation || !CanActivate()) return vars;
  CPDF_Dictionary* configuration = activation->GetDict("Configuration");
  if (configuration && configuration->GetString("Subtype") == "Video")
    SoleInstanceFlashVars(configuration, vars);
  SoleInstanceFlashVars(GetFirstContentConfiguration(), vars);
  return vars;
}

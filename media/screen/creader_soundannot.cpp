#include "media/screen/creader_soundannot.h"

#include <strings.h>

#include "media/core/media_icons.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"

namespace soundannot_detail {

struct IconRow {
  const char* name;
  float width;
  float height;
};
// By icon number; the last row also stands for every unknown name.
constexpr IconRow kIcons[] = {{"Ear", 20, 20}, {"Mic", 13, 18}, {"Sound", 20, 15}};
constexpr const char* kAppearanceTypes[] = {"N", "R", "D"};
constexpr const char* kEncodings[] = {"Raw", "Signed", "muLaw", "ALaw"};
constexpr char kSoundOpacityState[] = "SoundOpacity";

bool SameText(const CKL_ByteString& a, const char* b) {
  return strcasecmp(static_cast<const char*>(a), b) == 0;
}

float ClampSoundOpacity(float value) {
  if (!(value >= 0.0f)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

CPDF_Dictionary* EnsureSoundDict(CPDF_Dictionary* parent, const char* key) {
  if (CPDF_Dictionary* dict = parent->GetDict(key)) return dict;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  parent->Put(key, dict);
  return parent->GetDict(key) == dict ? dict : nullptr;
}

}  // namespace soundannot_detail

using namespace soundannot_detail;

void CReader_SoundAnnot::ResetAppearance() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  uint32_t color = 0;
  if (!GetColor(color)) color = 0;
  const CKL_ByteString name = dict->GetString("Name");
  int32_t icon = kSoundIconSpeaker;
  if (SameText(name, kIcons[kSoundIconEar].name))
    icon = kSoundIconEar;
  else if (SameText(name, kIcons[kSoundIconMic].name))
    icon = kSoundIconMic;
  WriteAppearance("N", CKL_FloatRect(0, kIcons[icon].width, 0, kIcons[icon].height),
                  CKL_Matrix(1, 0, 0, 1, 0, 0), Media_SoundIconContent(color, icon), "");
}

void CReader_SoundAnnot::WriteAppearance(const CKL_ByteString& type, const CKL_FloatRect& bbox,
                                         const CKL_Matrix& matrix, const CKL_ByteString& content,
                                         const CKL_ByteString& state) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Document* document = GetPDFDocument();
  if (!dict || !document) return;
  int32_t kind = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kAppearanceTypes)); ++i)
    if (type == kAppearanceTypes[i]) kind = i;
  if (kind < 0) return;
  CKL_ByteString data = "/SoundOpacity gs\n";
  data += content;
  CPDF_Stream* stream = CReader_BaseAnnot::WriteAppearance(kind, bbox, matrix, data, state, false);
  CPDF_Dictionary* stream_dict = stream ? stream->GetDict() : nullptr;
  if (!stream_dict) return;
  const float opacity = dict->HasKey("CA") ? dict->GetNumber("CA") : 1.0f;
  CPDF_Dictionary* resources = EnsureSoundDict(stream_dict, "Resources");
  CPDF_Dictionary* states = resources ? EnsureSoundDict(resources, "ExtGState") : nullptr;
  if (!states) return;
  CPDF_Dictionary* opacity_state = states->GetDict(kSoundOpacityState);
  if (!opacity_state) {
    opacity_state = CPDF_Dictionary::Create();
    if (!opacity_state) return;
    CPDF_IndirectObjectTable* table = document->GetObjectTable();
    const KL_UINT32 objnum = table->AddObject(opacity_state);
    if (!objnum) {
      opacity_state->Release();
      return;
    }
    states->PutReference(kSoundOpacityState, table, objnum);
  }
  opacity_state->PutName("Type", "ExtGState");
  opacity_state->PutNumber("CA", opacity);
  opacity_state->PutNumber("ca", opacity);
  opacity_state->PutBoolean("AIS", false);
}

void CReader_SoundAnnot::SetIconName(int32_t icon) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || icon < kSoundIconEar || icon > kSoundIconSpeaker) return;
  dict->PutName("Name", kIcons[icon].name);
}

void CReader_SoundAnnot::SetOpacity(int32_t percent) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  dict->PutNumber("CA", static_cast<float>(percent) * 0.01f);
}

int32_t CReader_SoundAnnot::GetOpacity() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !dict->HasKey("CA")) return 100;
  return static_cast<int32_t>(ClampSoundOpacity(dict->GetNumber("CA")) * 100.0f + 0.5f);
}

CPDF_Stream* CReader_SoundAnnot::GetSoundStream() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetStream("Sound") : nullptr;
}

int32_t CReader_SoundAnnot::GetBitsPerSample() const {
  CPDF_Stream* sound = GetSoundStream();
  CPDF_Dictionary* dict = sound ? sound->GetDict() : nullptr;
  if (!sound) return 0;
  return dict && dict->HasKey("B") ? dict->GetInteger("B") : 8;
}

int32_t CReader_SoundAnnot::GetChannels() const {
  CPDF_Stream* sound = GetSoundStream();
  CPDF_Dictionary* dict = sound ? sound->GetDict() : nullptr;
  if (!sound) return 0;
  return dict && dict->HasKey("C") ? dict->GetInteger("C") : 1;
}

float CReader_SoundAnnot::GetSamplingRate() const {
  CPDF_Stream* sound = GetSoundStream();
  CPDF_Dictionary* dict = sound ? sound->GetDict() : nullptr;
  return dict ? dict->GetNumber("R") : 0.0f;
}

int32_t CReader_SoundAnnot::GetEncoding() const {
  CPDF_Stream* sound = GetSoundStream();
  if (!sound) return -1;
  CPDF_Dictionary* dict = sound->GetDict();
  const CKL_ByteString encoding = dict ? dict->GetString("E") : CKL_ByteString();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kEncodings)); ++i)
    if (SameText(encoding, kEncodings[i])) return i;
  return 0;
}

CReader_SoundAnnot* Media_AsSoundAnnot(CReader_Annot* annot) {
  return dynamic_cast<CReader_SoundAnnot*>(annot);
}

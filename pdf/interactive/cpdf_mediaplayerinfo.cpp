#include "pdf/interactive/cpdf_mediaplayerinfo.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

namespace mediaplayerinfo_detail {

CPDF_Dictionary* EnsurePID(CPDF_Dictionary* dict) {
  if (CPDF_Dictionary* pid = dict->GetDict("PID")) return pid;
  CPDF_Dictionary* pid = CPDF_Dictionary::Create();
  if (!pid) return nullptr;
  dict->Put("PID", pid);
  return dict->GetDict("PID");
}

}  // namespace mediaplayerinfo_detail

CKL_ByteString CPDF_MediaPlayerInfo::GetSoftwareURI() const {
  const CPDF_Dictionary* pid = dict_ ? dict_->GetDict("PID") : nullptr;
  return pid ? pid->GetString("U") : CKL_ByteString();
}

void CPDF_MediaPlayerInfo::SetSoftwareURI(const CKL_ByteString& uri) {
  if (!dict_) return;
  if (CPDF_Dictionary* pid = mediaplayerinfo_detail::EnsurePID(dict_)) pid->PutString("U", uri);
}

int CPDF_MediaPlayerInfo::GetOSList(std::vector<CKL_ByteString>& systems) const {
  const CPDF_Dictionary* pid = dict_ ? dict_->GetDict("PID") : nullptr;
  const CPDF_Array* list = pid ? pid->GetArray("OS") : nullptr;
  if (!list) return 0;
  for (KL_INT32 i = 0; i < list->GetCount(); ++i) systems.push_back(list->GetString(i));
  return list->GetCount();
}

void CPDF_MediaPlayerInfo::SetOSList(const std::vector<CKL_ByteString>& systems) {
  if (!dict_) return;
  CPDF_Dictionary* pid = mediaplayerinfo_detail::EnsurePID(dict_);
  CPDF_Array* list = pid ? CPDF_Array::Create() : nullptr;
  if (!list) return;
  for (const CKL_ByteString& system : systems) list->AppendString(system);
  pid->Put("OS", list);
}

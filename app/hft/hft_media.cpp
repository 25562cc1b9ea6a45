// Categories 48, 49 and 50: file specifications, media players and media
// renditions, each handle a holder of the object the core's thin wrapper
// works on. Rendition getters read the must-honour entry first and the
// best-effort one when it lacks the key; setters write best effort for a
// non-zero flag and must honour otherwise. The properties that are a
// plain member of the rendition are rows of hft_entries.txt calling
// hft_media::OnRendition (internal/hft_media.h); the rest are here.
#include <vector>

#include "app/hft/hft_table_media.h"
#include "app/hft/internal/hft_media.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "base/ckl_objectarray.h"
#include "base/kl_stream.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"
#include "pdf/interactive/cpdf_rendition.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::WideOut;
using hft_pdf::Key;
using hft_wrappers::Held;

namespace hft_media {

using hft_pdf::ByteText;
using hft_pdf::WideText;

CPDF_FileSpec SpecOf(HFT_PDFFileSpec spec) { return CPDF_FileSpec(Held<CPDF_Object>(spec)); }
CPDF_MediaPlayerInfo PlayerOf(HFT_PDFMediaPlayer player) {
  return CPDF_MediaPlayerInfo(Held<CPDF_Dictionary>(player));
}
CPDF_Rendition RenditionOf(HFT_PDFRendition rendition) {
  return CPDF_Rendition(Held<CPDF_Dictionary>(rendition));
}
CPDF_Dictionary* ClipOf(HFT_PDFRendition rendition) {
  const CPDF_Dictionary* dict = Held<CPDF_Dictionary>(rendition);
  return dict ? dict->GetDict("C") : nullptr;
}

void AppendTexts(HFT_WideStringArray* out, const std::vector<CKL_WideString>& texts) {
  if (!out || !*out) return;
  CKL_WideStringArray& array = *Host<CKL_WideStringArray>(*out);
  for (const CKL_WideString& text : texts) array.Add(text);
}
std::vector<CKL_WideString> TextsIn(HFT_WideStringArray in) {
  std::vector<CKL_WideString> texts;
  if (!in) return texts;
  const CKL_WideStringArray& array = *Host<CKL_WideStringArray>(in);
  for (KL_INT32 i = 0; i < array.GetSize(); ++i) texts.push_back(array[i]);
  return texts;
}

}  // namespace hft_media

namespace hmd = hft_media;
using hmd::RenditionOf;

// Category 48.
HFT_PDFFileSpec HFT_PDFFileSpec_New(void) {
  return hft_wrappers::Make<HFT_PDFFileSpec>(CPDF_FileSpec().GetObject());
}
HFT_PDFFileSpec HFT_PDFFileSpec_NewFromObject(HFT_PDFObject object) {
  return hft_wrappers::Make<HFT_PDFFileSpec>(hft_pdf::Obj(object));
}
void HFT_PDFFileSpec_Destroy(HFT_PDFFileSpec spec) { hft_wrappers::Free(spec); }
KL_BOOL HFT_PDFFileSpec_IsURL(HFT_PDFFileSpec spec) { return hmd::SpecOf(spec).IsURL() ? 1 : 0; }
KL_BOOL HFT_PDFFileSpec_GetFileName(HFT_PDFFileSpec spec, HFT_WideString* name) {
  CKL_WideString found;
  const bool ok = hmd::SpecOf(spec).GetFileName(found);
  if (name && *name) WideOut(name) = found;
  return ok ? 1 : 0;
}
HFT_PDFStream HFT_PDFFileSpec_GetFileStream(HFT_PDFFileSpec spec) {
  return hft_pdf::StrmOut(hmd::SpecOf(spec).GetFileStream());
}
void HFT_PDFFileSpec_SetFileName(HFT_PDFFileSpec spec, const char16_t* name, KL_BOOL isURL) {
  hmd::SpecOf(spec).SetFileName(hmd::WideText(name), isURL != 0);
}
void HFT_PDFFileSpec_SetEmbeddedFile(HFT_PDFFileSpec spec, HFT_PDFDocument document,
                                     HFT_FileRead file, const char16_t* path) {
  if (!spec || !document || !file) return;
  CPDF_FileSpec target = hmd::SpecOf(spec);
  target.SetEmbeddedFile(hft_pdf::Doc(document), Host<IKL_FileRead>(file), hmd::WideText(path));
  // A stream specification is replaced by the new stream.
  hft_wrappers::Put(&spec, target.GetObject());
}

// Category 49.
HFT_PDFMediaPlayer HFT_PDFMediaPlayer_New(void) {
  return hft_wrappers::Make<HFT_PDFMediaPlayer>(CPDF_Dictionary::Create());
}
HFT_PDFMediaPlayer HFT_PDFMediaPlayer_NewFromDict(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFMediaPlayer>(hft_pdf::Dict(dict));
}
void HFT_PDFMediaPlayer_Destroy(HFT_PDFMediaPlayer player) { hft_wrappers::Free(player); }
void HFT_PDFMediaPlayer_GetSoftwareURI(HFT_PDFMediaPlayer player, HFT_ByteString* uri) {
  if (uri && *uri) BytesOut(uri) = hmd::PlayerOf(player).GetSoftwareURI();
}
void HFT_PDFMediaPlayer_SetSoftwareURI(HFT_PDFMediaPlayer player, const char* uri) {
  hmd::PlayerOf(player).SetSoftwareURI(hmd::ByteText(uri));
}
int32_t HFT_PDFMediaPlayer_GetOSArray(HFT_PDFMediaPlayer player, HFT_ByteStringArray* systems) {
  std::vector<CKL_ByteString> found;
  const int32_t count = hmd::PlayerOf(player).GetOSList(found);
  if (systems && *systems) {
    CKL_ByteStringArray& out = *Host<CKL_ByteStringArray>(*systems);
    for (const CKL_ByteString& system : found) out.Add(system);
  }
  return count;
}
void HFT_PDFMediaPlayer_SetOSArray(HFT_PDFMediaPlayer player, HFT_ByteStringArray systems) {
  std::vector<CKL_ByteString> list;
  if (systems) {
    const CKL_ByteStringArray& in = *Host<CKL_ByteStringArray>(systems);
    for (KL_INT32 i = 0; i < in.GetSize(); ++i) list.push_back(in[i]);
  }
  hmd::PlayerOf(player).SetOSList(list);
}

// Category 50.
HFT_PDFRendition HFT_PDFRendition_New(void) {
  return hft_wrappers::Make<HFT_PDFRendition>(CPDF_Rendition().GetDict());
}
HFT_PDFRendition HFT_PDFRendition_NewFromDict(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFRendition>(hft_pdf::Dict(dict));
}
void HFT_PDFRendition_Destroy(HFT_PDFRendition rendition) { hft_wrappers::Free(rendition); }
KL_BOOL HFT_PDFRendition_HasMediaClip(HFT_PDFRendition rendition) {
  return hmd::ClipOf(rendition) ? 1 : 0;
}
void HFT_PDFRendition_GetRenditionName(HFT_PDFRendition rendition, HFT_WideString* name) {
  if (name && *name) WideOut(name) = RenditionOf(rendition).GetName();
}
void HFT_PDFRendition_SetRenditionName(HFT_PDFRendition rendition, const char16_t* name) {
  if (CPDF_Dictionary* dict = Held<CPDF_Dictionary>(rendition))
    dict->Put("N",
              CPDF_String::CreateFromWide(name ? CKL_WideStringView(name) : CKL_WideStringView()));
}
void HFT_PDFRendition_GetMediaClipName(HFT_PDFRendition rendition, HFT_WideString* name) {
  const CPDF_Dictionary* clip = hmd::ClipOf(rendition);
  if (name && *name) WideOut(name) = clip ? clip->GetWideText("N") : CKL_WideString();
}
void HFT_PDFRendition_SetMediaClipName(HFT_PDFRendition rendition, const char16_t* name) {
  RenditionOf(rendition).SetMediaClipName(hmd::WideText(name));
}
HFT_PDFObject HFT_PDFRendition_GetMediaClipFile(HFT_PDFRendition rendition, HFT_PDFFileSpec* spec) {
  const CPDF_Dictionary* clip = hmd::ClipOf(rendition);
  CPDF_Object* data = clip ? clip->GetValue("D") : nullptr;
  hft_wrappers::Put(spec, data);
  return hft_pdf::ObjOut(data);
}
KL_BOOL HFT_PDFRendition_SetMediaClipFile(HFT_PDFRendition rendition, HFT_PDFDocument document,
                                          HFT_PDFFileSpec spec) {
  CPDF_Object* object = Held<CPDF_Object>(spec);
  if (!Held<CPDF_Dictionary>(rendition) || !document || !object) return 0;
  RenditionOf(rendition).SetMediaClipFile(hft_pdf::Doc(document), object);
  const CPDF_Dictionary* clip = hmd::ClipOf(rendition);
  return clip && clip->GetValue("D") == object ? 1 : 0;
}
void HFT_PDFRendition_GetMediaClipContentType(HFT_PDFRendition rendition, HFT_ByteString* type) {
  if (type && *type) BytesOut(type) = RenditionOf(rendition).GetContentType();
}
void HFT_PDFRendition_SetMediaClipContentType(HFT_PDFRendition rendition, const char* type) {
  RenditionOf(rendition).SetMediaClipContentType(hmd::ByteText(type));
}
KL_BOOL HFT_PDFRendition_GetMediaClipAltTexts(HFT_PDFRendition rendition,
                                              HFT_WideStringArray* texts) {
  std::vector<CKL_WideString> found;
  const bool any = RenditionOf(rendition).GetMediaClipAltTexts(found);
  hmd::AppendTexts(texts, found);
  return any ? 1 : 0;
}
KL_BOOL HFT_PDFRendition_SetMediaClipAltTexts(HFT_PDFRendition rendition,
                                              HFT_WideStringArray texts) {
  if (!Held<CPDF_Dictionary>(rendition)) return 0;
  RenditionOf(rendition).SetMediaClipAltTexts(hmd::TextsIn(texts));
  return 1;
}
void HFT_PDFRendition_GetMediaBaseURL(HFT_PDFRendition rendition, HFT_ByteString* url) {
  if (url && *url) BytesOut(url) = RenditionOf(rendition).GetMediaBaseURL();
}
void HFT_PDFRendition_SetMediaBaseURL(HFT_PDFRendition rendition, const char* url,
                                      KL_BOOL bestEffort) {
  RenditionOf(rendition).SetMediaBaseURL(hmd::ByteText(url), bestEffort != 0);
}
void HFT_PDFRendition_GetMediaPlayer(HFT_PDFRendition rendition, int32_t listType, int32_t index,
                                     HFT_PDFMediaPlayer* player) {
  hft_wrappers::Put(player, RenditionOf(rendition).GetMediaPlayer(listType, index));
}
int32_t HFT_PDFRendition_AddMediaPlayer(HFT_PDFRendition rendition, int32_t listType,
                                        HFT_PDFMediaPlayer player) {
  CPDF_Dictionary* dict = Held<CPDF_Dictionary>(player);
  return dict ? RenditionOf(rendition).AddMediaPlayer(listType, dict) : -1;
}
void HFT_PDFRendition_RemoveMediaPlayer(HFT_PDFRendition rendition, int32_t listType,
                                        HFT_PDFMediaPlayer player) {
  const CPDF_Dictionary* dict = Held<CPDF_Dictionary>(player);
  if (dict) RenditionOf(rendition).RemoveMediaPlayer(listType, dict);
}
KL_BOOL HFT_PDFRendition_GetFloatingWindowSize(HFT_PDFRendition rendition, int32_t* width,
                                               int32_t* height) {
  int w = width ? *width : 0, h = height ? *height : 0;
  if (!RenditionOf(rendition).GetFloatingWindowSize(w, h)) return 0;
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}
void HFT_PDFRendition_GetFloatingWindowTitle(HFT_PDFRendition rendition,
                                             HFT_WideStringArray* titles) {
  std::vector<CKL_WideString> found;
  RenditionOf(rendition).GetFloatingWindowTitle(found);
  hmd::AppendTexts(titles, found);
}
KL_BOOL HFT_PDFRendition_SetFloatingWindowTitle(HFT_PDFRendition rendition,
                                                HFT_WideStringArray titles, KL_BOOL bestEffort) {
  if (!Held<CPDF_Dictionary>(rendition)) return 0;
  RenditionOf(rendition).SetFloatingWindowTitle(hmd::TextsIn(titles), bestEffort != 0);
  return 1;
}

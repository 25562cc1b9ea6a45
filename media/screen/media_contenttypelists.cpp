#include "media/screen/media_contenttypelists.h"

#include <cstdint>
#include <initializer_list>

#include "media/core/creader_mediamodule.h"
#include "media/core/media_strings.h"
#include "media/screen/media_dialogtext.h"
#include "platform/win/win.h"

namespace {

void AddLines(CReader_App* app, HWND list, std::initializer_list<uint32_t> ids, bool skip_present) {
  for (uint32_t id : ids) Media_AddListLines(list, Media_LoadString(app, id), skip_present);
}

CKL_WideString Concat(CReader_App* app, std::initializer_list<uint32_t> ids) {
  CKL_WideString out;
  for (uint32_t id : ids) out += Media_LoadString(app, id);
  return out;
}

}  // namespace

CReader_MediaFamilies Media_GetMediaFamilies(CReader_App* app, bool use_cache) {
  CReader_MediaFamilies families;
  families.quicktime = Media_IsPlayerAvailableCached(app, CKL_WideString(u"QUICKTIME"), use_cache);
  families.real = Media_IsPlayerAvailableCached(app, CKL_WideString(u"RMP"), use_cache);
  return families;
}

void Media_FillMultimediaTypeList(CReader_App* app, HWND list) {
  if (!list) return;
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const CKL_WideString placeholder = Media_LoadString(app, kMediaStringChooseType);
  ::SendMessageW(list, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(placeholder)));
  const CReader_MediaFamilies families = Media_GetMediaFamilies(app, true);
  AddLines(app, list, {kMediaStringTypesCommon}, false);
  if (families.quicktime) AddLines(app, list, {kMediaStringTypesQuickTime}, false);
  if (families.real) AddLines(app, list, {kMediaStringTypesReal}, false);
  if (families.quicktime || families.real)
    Media_AddListLines(list, CKL_WideString(u"video/mp4"), false);
}

void Media_FillRenditionTypeList(CReader_App* app, HWND list) {
  if (!list) return;
  const CReader_MediaFamilies families = Media_GetMediaFamilies(app, false);
  AddLines(app, list, {kMediaStringTypesCommon, kMediaStringTypesAudio}, true);
  if (families.real) AddLines(app, list, {kMediaStringTypesRealAudio, kMediaStringTypesReal}, true);
  if (families.quicktime)
    AddLines(app, list, {kMediaStringTypesQuickTimeAudio, kMediaStringTypesQuickTime}, true);
  if (families.quicktime || families.real)
    Media_AddListLines(list, CKL_WideString(u"video/mp4\naudio/mp4"), true);
}

CKL_WideString Media_MultimediaFilter(CReader_App* app) {
  const CReader_MediaFamilies families = Media_GetMediaFamilies(app, true);
  CKL_WideString filter;
  if (families.quicktime && families.real)
    filter = Concat(app, {kMediaFilterCommonBoth, kMediaFilterReal, kMediaFilterQuickTime});
  else if (families.quicktime)
    filter = Concat(app, {kMediaFilterCommonQuickTime, kMediaFilterQuickTime});
  else if (families.real)
    filter = Concat(app, {kMediaFilterCommonReal, kMediaFilterReal});
  else
    filter = Concat(app, {kMediaFilterCommon});
  filter += Concat(app, {kMediaFilterBuiltIn, kMediaFilterWindowsMedia, kMediaFilterFlash,
                         kMediaFilterAllFiles});
  return filter;
}

CKL_WideString Media_RenditionFilter(CReader_App* app) {
  const CReader_MediaFamilies families = Media_GetMediaFamilies(app, false);
  CKL_WideString filter;
  if (families.quicktime && families.real)
    filter = Concat(app, {kMediaFilterRenditionCommonBoth, kMediaFilterRenditionReal,
                          kMediaFilterRenditionQuickTime});
  else if (families.real)
    filter = Concat(app, {kMediaFilterRenditionCommonReal, kMediaFilterRenditionReal});
  else if (families.quicktime)
    filter = Concat(app, {kMediaFilterRenditionCommonQuickTime, kMediaFilterRenditionQuickTime});
  else
    filter = Concat(app, {kMediaFilterRenditionCommon});
  filter += Concat(
      app, {kMediaFilterRenditionBuiltIn, kMediaFilterRenditionWindowsMedia, kMediaFilterAllFiles});
  return filter;
}

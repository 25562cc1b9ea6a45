#include "js/api/cjs_media.h"

#include <cmath>
#include <memory>

#include "js/api/cjs_app.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_mediaprovider.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_engine.h"

namespace cjs_media_detail {

constexpr CJS_PropertySpec kAppMediaProperties[] = {
    JSAPI_PROPERTY(CJS_AppMediaImpl, closeReason),
    JSAPI_PROPERTY(CJS_AppMediaImpl, windowType),
};
constexpr CJS_MethodSpec kAppMediaMethods[] = {
    JSAPI_METHOD(CJS_AppMediaImpl, getPlayers, 0),
    JSAPI_METHOD(CJS_AppMediaImpl, getURLData, 0),
    JSAPI_METHOD(CJS_AppMediaImpl, openPlayer, 0),
};
constexpr CJS_PropertySpec kPlayerProperties[] = {
    JSAPI_PROPERTY(CJS_MediaPlayerImpl, isOpen),
    JSAPI_PROPERTY(CJS_MediaPlayerImpl, settings),
    JSAPI_PROPERTY(CJS_MediaPlayerImpl, visible),
};
constexpr CJS_MethodSpec kPlayerMethods[] = {
    JSAPI_METHOD(CJS_MediaPlayerImpl, close, 0),
    JSAPI_METHOD(CJS_MediaPlayerImpl, stop, 0),
};
constexpr CJS_PropertySpec kSettingsProperties[] = {
    JSAPI_PROPERTY(CJS_MediaSettingsImpl, name),
};

struct MediaConstant {
  const char16_t* name;
  int32_t value;
};
constexpr MediaConstant kCloseReasons[] = {
    {u"general", 1},  {u"error", 2},     {u"done", 3},       {u"stop", 4},
    {u"play", 5},     {u"uiGeneral", 6}, {u"uiScreen", 7},   {u"uiEdit", 8},
    {u"docClose", 9}, {u"docSave", 10},  {u"docChange", 11},
};
constexpr MediaConstant kWindowTypes[] = {
    {u"docked", 1},
    {u"floating", 2},
    {u"fullScreen", 4},
};

CJS_ScriptRuntime* MediaRuntimeOf(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  return context ? context->GetRuntime() : nullptr;
}

bool MediaConstants(CJS_ContextKey* key, CJS_PropertyValue& value,
                    std::span<const MediaConstant> constants) {
  if (value.IsSetting()) return false;
  CJS_ScriptRuntime* runtime = MediaRuntimeOf(key);
  Dobject* object = runtime ? JSEngine_NewObject(runtime, key, -1) : nullptr;
  if (!object) return false;
  for (const MediaConstant& constant : constants)
    JSEngine_PutPropertyInt(object, constant.name, constant.value);
  value.PutObject(object);
  return true;
}

bool MediaIsObject(const CJS_TypedValue& value) {
  return value.GetType() == kJSApiTypeObject || value.GetType() == kJSApiTypeHostObject;
}

// The object's own value of the key; empty (absent) for none or undefined.
CJS_TypedValue MediaKey(Dobject* object, const char16_t* key) {
  JSValue* value = object ? JSEngine_GetProperty(object, key) : nullptr;
  if (!value) return CJS_TypedValue();
  CJS_TypedValue typed = JSApi_TypedValueFromEngine(value);
  if (typed.GetType() == kJSApiTypeUndefined) return CJS_TypedValue();
  return typed;
}
bool MediaPresent(const CJS_TypedValue& value) { return value.GetType() != kJSApiTypeNone; }

void MediaInteger(Dobject* object, const char16_t* key, int32_t& out) {
  const CJS_TypedValue value = MediaKey(object, key);
  if (MediaPresent(value)) out = value.ToInteger();
}
void MediaFlag(Dobject* object, const char16_t* key, int32_t& out) {
  const CJS_TypedValue value = MediaKey(object, key);
  if (MediaPresent(value)) out = value.ToBool() ? 1 : 0;
}
void MediaText(Dobject* object, const char16_t* key, CKL_WideString& out) {
  const CJS_TypedValue value = MediaKey(object, key);
  if (MediaPresent(value)) out = value.ToWideString();
}

// The implementation behind a host object of the class; null for a plain
// value or an object of another class.
template <class Impl>
Impl* MediaImplOfClass(const CJS_TypedValue& value) {
  return JSApi_ImplOf<Impl>(value.ToHostObject());
}

// The media source of a Rendition or ScreenAnnot object, by class name.
CJS_MediaSource* MediaSourceOf(const CJS_TypedValue& value, const char16_t* class_name) {
  auto* source = MediaImplOfClass<CJS_MediaSource>(value);
  return source && std::u16string_view(source->GetMediaClassName()) == class_name ? source
                                                                                  : nullptr;
}

// The working record of one openPlayer call.
struct MediaOpenRequest {
  CJS_MediaSource* rendition = nullptr;
  CJS_MediaSource* annot = nullptr;
  CJS_MediaSettingsData settings;
  CKL_WideString url;
  CKL_WideString mimeType;
};

void ReadFloating(Dobject* object, CJS_MediaFloating& floating) {
  floating = CJS_MediaFloating();
  MediaInteger(object, u"align", floating.align);
  MediaInteger(object, u"over", floating.over);
  MediaInteger(object, u"canResize", floating.canResize);
  MediaFlag(object, u"hasClose", floating.hasClose);
  MediaFlag(object, u"hasTitle", floating.hasTitle);
  MediaText(object, u"title", floating.title);
  MediaFlag(object, u"isOffScreen", floating.isOffScreen);
  const CJS_TypedValue rect = MediaKey(object, u"rect");
  CJS_ArrayValue array;
  if (MediaPresent(rect) && rect.ConvertToArray(array)) {
    int32_t* edges[] = {&floating.left, &floating.top, &floating.right, &floating.bottom};
    const uint32_t length = array.GetLength();
    for (uint32_t i = 0; i < 4 && i < length; ++i) {
      CJS_TypedValue element;
      array.GetElement(i, element);
      *edges[i] = element.ToInteger();
    }
  }
  MediaInteger(object, u"width", floating.width);
  MediaInteger(object, u"height", floating.height);
}

void ReadSettings(const CJS_TypedValue& value, CJS_MediaSettingsData& settings) {
  if (!MediaIsObject(value)) return;
  if (auto* from = MediaImplOfClass<CJS_MediaSettingsImpl>(value)) {
    // Everything but the floating window, which keeps its initial values.
    CJS_MediaFloating floating = settings.floating;
    settings = from->Data();
    settings.floating = floating;
    return;
  }
  // Another class's object is no settings object; an Array or a Date is no
  // plain object either. Both are ignored.
  Dobject* object = value.ToPlainObject();
  if (!object) return;
  CJS_MediaSettingsData reset;
  reset.windowType = 0;
  reset.page = 0;
  reset.floating = settings.floating;
  settings = reset;
  MediaInteger(object, u"windowType", settings.windowType);
  MediaText(object, u"name", settings.name);
  MediaFlag(object, u"autoPlay", settings.autoPlay);
  MediaText(object, u"baseURL", settings.baseURL);
  const CJS_TypedValue opacity = MediaKey(object, u"bgOpacity");
  if (MediaPresent(opacity)) settings.bgOpacity = static_cast<float>(opacity.ToNumber());
  MediaInteger(object, u"duration", settings.duration);
  MediaInteger(object, u"page", settings.page);
  MediaInteger(object, u"repeat", settings.repeat);
  MediaFlag(object, u"showUI", settings.showUI);
  MediaFlag(object, u"visible", settings.visible);
  MediaInteger(object, u"volume", settings.volume);
  const CJS_TypedValue floating = MediaKey(object, u"floating");
  if (Dobject* floating_object = MediaIsObject(floating) ? floating.ToPlainObject() : nullptr)
    ReadFloating(floating_object, settings.floating);
}

void ReadRequest(Dobject* object, MediaOpenRequest& request) {
  if (!object) return;
  const CJS_TypedValue rendition = MediaKey(object, u"rendition");
  if (auto* source = MediaSourceOf(rendition, u"Rendition")) request.rendition = source;
  const CJS_TypedValue annot = MediaKey(object, u"annot");
  if (auto* source = MediaSourceOf(annot, u"ScreenAnnot")) request.annot = source;
  MediaText(object, u"URL", request.url);
  MediaText(object, u"mimeType", request.mimeType);
  const CJS_TypedValue settings = MediaKey(object, u"settings");
  if (MediaPresent(settings)) ReadSettings(settings, request.settings);
}

}  // namespace cjs_media_detail

using namespace cjs_media_detail;

// ---- app_media ----------------------------------------------------

std::span<const CJS_PropertySpec> CJS_AppMediaImpl::GetPropertyTable() {
  return kAppMediaProperties;
}
std::span<const CJS_MethodSpec> CJS_AppMediaImpl::GetMethodTable() { return kAppMediaMethods; }

bool CJS_AppMediaImpl::closeReason(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return MediaConstants(key, value, kCloseReasons);
}

bool CJS_AppMediaImpl::windowType(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return MediaConstants(key, value, kWindowTypes);
}

bool CJS_AppMediaImpl::getPlayers(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                  CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() != 1) return false;
  auto* list = JSApi_ImplOf<CJS_PlayerInfoListImpl>(
      JSApi_NewObjectOfClass(key, CJS_PlayerInfoListImpl::kClassName));
  if (!list) return false;
  list->text = arguments.GetAt(0).ToWideString();
  result.SetHolder(list->GetHolder());
  return true;
}

bool CJS_AppMediaImpl::getURLData(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                  CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() != 2) return false;
  auto* data =
      JSApi_ImplOf<CJS_MediaDataImpl>(JSApi_NewObjectOfClass(key, CJS_MediaDataImpl::kClassName));
  if (!data) return false;
  data->url = arguments.GetAt(0).ToWideString();
  data->mimeType = arguments.GetAt(1).ToWideString();
  result.SetHolder(data->GetHolder());
  return true;
}

bool CJS_AppMediaImpl::openPlayer(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                  CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() != 1) return true;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  CReader_Document* document = context ? context->GetCurrentDocument() : nullptr;
  if (!document) return false;
  const CJS_TypedValue& argument = arguments.GetAt(0);
  if (!MediaIsObject(argument)) return false;
  MediaOpenRequest request;
  // An Array or a Date is no parameter object: nothing is read from it.
  ReadRequest(argument.ToPlainObject(), request);

  CReader_PageView* page_view = host_ ? host_->GetCurrentPageView(document) : nullptr;
  CJS_MediaPlayerProvider* provider = provider_ ? provider_->GetProvider() : nullptr;
  if (!page_view || !provider) return false;

  CReader_MediaFloatingWindow floating;
  CReader_MediaPlayerSettings settings;
  CReader_MediaOpenParams params;
  settings.floating = &floating;
  params.settings = &settings;
  params.owner = page_view;
  if (request.rendition) params.rendition = request.rendition->GetRenditionDict();
  if (request.annot) params.annot = request.annot->GetScreenAnnot();
  if (!request.mimeType.IsEmpty()) params.mimeType = request.mimeType;
  if (!request.url.IsEmpty()) params.url = request.url;
  const CJS_MediaSettingsData& from = request.settings;
  settings.autoPlay = from.autoPlay;
  settings.baseURL = from.baseURL;
  settings.bgOpacity = from.bgOpacity;
  settings.duration = from.duration;
  settings.page = from.page;
  settings.repeat = from.repeat;
  settings.showUI = from.showUI;
  settings.visible = from.visible;
  settings.volume = from.volume;
  settings.windowType = from.windowType;
  settings.name = from.name;
  floating = from.floating;
  if (from.floating.width != 0 && from.floating.height != 0) {
    floating.left = 0;
    floating.top = 0;
    floating.right = from.floating.width;
    floating.bottom = from.floating.height;
  }
  last_player_ = provider->OpenPlayer(params);
  return JSApi_NewMediaPlayerObject(key, last_player_, provider->GetModule(), result);
}

// ---- MediaPlayer --------------------------------------------------

std::span<const CJS_PropertySpec> CJS_MediaPlayerImpl::GetPropertyTable() {
  return kPlayerProperties;
}
std::span<const CJS_MethodSpec> CJS_MediaPlayerImpl::GetMethodTable() { return kPlayerMethods; }

void CJS_MediaPlayerImpl::SetPlayer(CReader_MediaPlayer* player, CReader_MediaAnnotModule* module) {
  player_ = player;
  module_ = module;
}

CReader_MediaPlayer* CJS_MediaPlayerImpl::LivePlayer() {
  if (player_ && !ReaderMedia_IsListed(module_, player_)) player_ = nullptr;
  return player_;
}

bool CJS_MediaPlayerImpl::isOpen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_MediaPlayer* player = LivePlayer();
  if (value.IsSetting() || !player) return false;
  value.PutInt(player->IsOpen() ? 1 : 0);
  return true;
}

bool CJS_MediaPlayerImpl::settings(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  // An assignment runs the same code and leaves the player as it is.
  CReader_MediaPlayer* player = LivePlayer();
  if (!player) return false;
  auto* settings = JSApi_ImplOf<CJS_MediaSettingsImpl>(
      JSApi_NewObjectOfClass(key, CJS_MediaSettingsImpl::kClassName));
  if (!settings) return false;
  if (const CReader_MediaPlayerSettings* own = player->GetSettings())
    settings->CopyFromPlayer(*own);
  value.PutHolder(settings->GetHolder());
  return true;
}

bool CJS_MediaPlayerImpl::visible(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_MediaPlayer* player = LivePlayer();
  if (value.IsGetting()) {
    if (!player) return false;
    const CReader_MediaPlayerSettings* own = player->GetSettings();
    value.PutInt(own ? own->visible : 0);
    return true;
  }
  if (value.GetType() != kJSApiTypeBoolean) return false;
  if (player) player->SetVisible(value.ToBool() ? 1 : 0);
  return true;
}

bool CJS_MediaPlayerImpl::close(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                                CKL_WideString&) {
  if (arguments.GetSize() != 1) return false;
  if (arguments.GetAt(0).ToInteger() != 1) return true;
  if (CReader_MediaPlayer* player = LivePlayer()) {
    player_ = nullptr;
    player->Close();
  }
  return true;
}

bool CJS_MediaPlayerImpl::stop(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                               CKL_WideString&) {
  return true;
}

bool JSApi_NewMediaPlayerObject(CJS_ContextKey* key, CReader_MediaPlayer* player,
                                CReader_MediaAnnotModule* module, CJS_TypedValue& result) {
  auto* impl = JSApi_ImplOf<CJS_MediaPlayerImpl>(
      JSApi_NewObjectOfClass(key, CJS_MediaPlayerImpl::kClassName));
  if (!impl) return false;
  impl->SetPlayer(player, module);
  result.SetHolder(impl->GetHolder());
  return true;
}

// ---- MediaSettings, MediaData, PlayerInfoList ----------------------

std::span<const CJS_PropertySpec> CJS_MediaSettingsImpl::GetPropertyTable() {
  return kSettingsProperties;
}

void CJS_MediaSettingsImpl::CopyFromPlayer(const CReader_MediaPlayerSettings& player) {
  data_.autoPlay = player.autoPlay;
  data_.baseURL = player.baseURL;
  data_.bgOpacity = player.bgOpacity;
  data_.duration = player.duration;
  data_.page = player.page;
  data_.repeat = player.repeat;
  data_.showUI = player.showUI;
  data_.visible = player.visible;
  data_.volume = player.volume;
  data_.windowType = player.windowType;
  data_.name = player.name;
  if (const CReader_MediaFloatingWindow* floating = player.floating) {
    static_cast<CReader_MediaFloatingWindow&>(data_.floating) = *floating;
    // The rectangle comes back as the size alone.
    data_.floating.left = 0;
    data_.floating.top = 0;
    data_.floating.right = 0;
    data_.floating.bottom = 0;
    data_.floating.width = floating->right - floating->left;
    data_.floating.height = floating->bottom - floating->top;
  }
}

bool CJS_MediaSettingsImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  value.PutWideStringObject(data_.name);
  return true;
}

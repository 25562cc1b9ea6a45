// The script classes that open and steer media players: MediaPlayer (one
// player of the multimedia module), MediaSettings (a player's settings as
// scripts read them), and the two carriers MediaData and PlayerInfoList.
// app_media (cjs_app.h) opens the players; the document's media lookups
// hand out Rendition and ScreenAnnot objects, seen here as media sources.
#ifndef JS_API_CJS_MEDIA_H_
#define JS_API_CJS_MEDIA_H_

#include <span>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"
#include "js/api/creader_mediaannotmodule.h"

class CPDF_Dictionary;
class CReader_Annot;

// What a Rendition or ScreenAnnot object gives openPlayer: its rendition
// dictionary or its screen annotation, null when gone or not held.
class CJS_MediaSource {
 public:
  virtual ~CJS_MediaSource() = default;
  // "Rendition" or "ScreenAnnot".
  virtual const char16_t* GetMediaClassName() const = 0;
  virtual CPDF_Dictionary* GetRenditionDict() const { return nullptr; }
  virtual CReader_Annot* GetScreenAnnot() const { return nullptr; }
};

// The floating window a MediaSettings object carries: the player's window,
// with a close box and a title unless the script says otherwise, and a size
// that, when both parts are given, stands for the rectangle.
struct CJS_MediaFloating : CReader_MediaFloatingWindow {
  CJS_MediaFloating() {
    hasClose = 1;
    hasTitle = 1;
  }
  int32_t width = 0;
  int32_t height = 0;
};

struct CJS_MediaSettingsData {
  CKL_WideString name;
  int32_t windowType = -1;
  CJS_MediaFloating floating;
  int32_t autoPlay = 1;
  CKL_WideString baseURL;
  float bgOpacity = 1.0f;
  int32_t duration = 0;
  int32_t page = -1;
  int32_t repeat = 1;
  int32_t showUI = 0;
  int32_t visible = 1;
  int32_t volume = 100;
};

class CJS_MediaPlayer : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};
class CJS_MediaSettings : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};
class CJS_MediaData : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};
class CJS_PlayerInfoList : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

class CJS_MediaPlayerImpl : public CJS_EmbedObj,
                            public CJS_ImplClassSteps<CJS_MediaPlayer, CJS_MediaPlayerImpl> {
 public:
  static constexpr char16_t kClassName[] = u"MediaPlayer";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Borrowed: the player (may be null) and the module whose list it must
  // still be in when used.
  void SetPlayer(CReader_MediaPlayer* player, CReader_MediaAnnotModule* module);
  // The player while the module still lists it; forgotten once it is gone.
  CReader_MediaPlayer* LivePlayer();

  bool isOpen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool settings(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool visible(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool close(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString& error);
  bool stop(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
            CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();

 private:
  CReader_MediaPlayer* player_ = nullptr;
  CReader_MediaAnnotModule* module_ = nullptr;
};

class CJS_MediaSettingsImpl : public CJS_EmbedObj,
                              public CJS_ImplClassSteps<CJS_MediaSettings, CJS_MediaSettingsImpl> {
 public:
  static constexpr char16_t kClassName[] = u"MediaSettings";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Copies a player's settings: the floating window's size comes from the
  // player's rectangle, whose own edges stay 0.
  void CopyFromPlayer(const CReader_MediaPlayerSettings& player);
  CJS_MediaSettingsData& Data() { return data_; }

  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();

 private:
  CJS_MediaSettingsData data_;
};

class CJS_MediaDataImpl : public CJS_EmbedObj,
                          public CJS_ImplClassSteps<CJS_MediaData, CJS_MediaDataImpl> {
 public:
  static constexpr char16_t kClassName[] = u"MediaData";
  using CJS_EmbedObj::CJS_EmbedObj;
  CKL_WideString url;
  CKL_WideString mimeType;
};

class CJS_PlayerInfoListImpl
    : public CJS_EmbedObj,
      public CJS_ImplClassSteps<CJS_PlayerInfoList, CJS_PlayerInfoListImpl> {
 public:
  static constexpr char16_t kClassName[] = u"PlayerInfoList";
  using CJS_EmbedObj::CJS_EmbedObj;
  CKL_WideString text;
};

// Makes a MediaPlayer object in the context's runtime for `player` (may be
// null) and puts it into result; false when none can be made.
bool JSApi_NewMediaPlayerObject(CJS_ContextKey* key, CReader_MediaPlayer* player,
                                CReader_MediaAnnotModule* module, CJS_TypedValue& result);

#endif  // JS_API_CJS_MEDIA_H_

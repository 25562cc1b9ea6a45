// The media player control ("WMPlayer.OCX"): "URL" opens a clip, the
// "controls" object plays, pauses and moves it, "settings" holds the
// volume; "PlayStateChange" tells the state.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/media/internal/media_control.h"
#include "platform/media/media_controls.h"

namespace plat::media_controls {
namespace player {

HRESULT ReturnText(VARIANT* result, const std::u16string& text) {
  if (!result) return S_OK;
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return S_OK;
}

std::u16string TextOf(const VARIANT& v) {
  return v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
}

class PlayerControl final : public MediaControl {
 public:
  static const DispatchMember kMembers[10];
  static const DispatchMember kControls[5];
  static const DispatchMember kSettings[2];

  PlayerControl();

  HRESULT PutUrl(const VARIANT& v) {
    OpenClip(TextOf(v));
    if (clip()) clip()->SetVolume(volume_ / 100.0);
    return S_OK;
  }
  HRESULT PutUiMode(const VARIANT& v) {
    ui_mode_ = TextOf(v);
    SetBarShown(ui_mode_ != u"none" && ui_mode_ != u"invisible");
    return S_OK;
  }
  HRESULT PutStretch(const VARIANT& v) {
    stretch_ = v.boolVal != VARIANT_FALSE;
    SetStretch(stretch_);
    return S_OK;
  }
  HRESULT Close() {
    CloseClip();
    Fire(kPlayStateChangeId, {Variant::I4(kPlayStateUndefined)});
    return S_OK;
  }
  HRESULT Play() { return failed() || clip() ? (PlayClip() ? S_OK : E_FAIL) : E_FAIL; }
  HRESULT Pause() { return clip() && clip()->Pause() ? S_OK : E_FAIL; }
  HRESULT StopPlaying() {
    if (!clip()) return E_FAIL;
    clip()->Stop();
    clip()->Seek(0);
    return S_OK;
  }
  double Position() const {
    return clip() ? std::max<int64_t>(0, clip()->GetPosition()) / 1000.0 : 0;
  }
  HRESULT PutPosition(double seconds) {
    if (!clip() || !std::isfinite(seconds)) return E_FAIL;
    return clip()->Seek(static_cast<int64_t>(std::max(0.0, seconds) * 1000.0 + 0.5)) ? S_OK
                                                                                     : E_FAIL;
  }
  HRESULT PutVolume(LONG volume) {
    volume_ = std::clamp<LONG>(volume, 0, 100);
    if (clip()) clip()->SetVolume(volume_ / 100.0);
    return S_OK;
  }

  std::u16string ui_mode_ = u"full";
  bool stretch_ = false;
  LONG volume_ = 100;
  LONG state_ = kPlayStateUndefined;

 protected:
  void OnState(MediaClipEvent event) override {
    switch (event) {
      case MediaClipEvent::kPlaying:
        Report(kPlayStatePlaying);
        break;
      case MediaClipEvent::kPaused:
        Report(kPlayStatePaused);
        break;
      case MediaClipEvent::kStopped:
        Report(kPlayStateStopped);
        break;
      case MediaClipEvent::kEnded:
        Report(kPlayStateMediaEnded);
        Report(kPlayStateStopped);
        break;
      default:
        break;
    }
  }

 private:
  void Report(LONG state) {
    state_ = state;
    Fire(kPlayStateChangeId, {Variant::I4(state)});
  }
};

PlayerControl* Of(void* object) {
  return static_cast<PlayerControl*>(static_cast<MediaControl*>(object));
}

constexpr auto kGet = DispatchKind::kPropertyGet;
constexpr auto kPut = DispatchKind::kPropertyPut;
constexpr auto kMethod = DispatchKind::kMethod;

const DispatchMember PlayerControl::kMembers[10] = {
    {u"URL",
     1,
     kGet,
     VT_BSTR,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) { return ReturnText(r, Of(o)->location()); }},
    {u"URL",
     1,
     kPut,
     VT_EMPTY,
     1,
     {VT_BSTR},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutUrl(a[0]); }},
    {u"close",
     3,
     kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->Close(); }},
    {u"controls",
     4,
     kGet,
     VT_DISPATCH,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       return ReturnMembers(Of(o), static_cast<IDispatch*>(Of(o)), PlayerControl::kControls, r);
     }},
    {u"settings",
     5,
     kGet,
     VT_DISPATCH,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       return ReturnMembers(Of(o), static_cast<IDispatch*>(Of(o)), PlayerControl::kSettings, r);
     }},
    {u"playState",
     10,
     kGet,
     VT_I4,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::I4(Of(o)->state_).Detach();
       return S_OK;
     }},
    {u"uiMode",
     19,
     kGet,
     VT_BSTR,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) { return ReturnText(r, Of(o)->ui_mode_); }},
    {u"uiMode",
     19,
     kPut,
     VT_EMPTY,
     1,
     {VT_BSTR},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutUiMode(a[0]); }},
    {u"stretchToFit",
     23,
     kGet,
     VT_BOOL,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::Bool(Of(o)->stretch_).Detach();
       return S_OK;
     }},
    {u"stretchToFit",
     23,
     kPut,
     VT_EMPTY,
     1,
     {VT_BOOL},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutStretch(a[0]); }},
};

const DispatchMember PlayerControl::kControls[5] = {
    {u"stop",
     49,
     kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->StopPlaying(); }},
    {u"pause",
     50,
     kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->Pause(); }},
    {u"play",
     51,
     kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->Play(); }},
    {u"currentPosition",
     56,
     kGet,
     VT_R8,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::R8(Of(o)->Position()).Detach();
       return S_OK;
     }},
    {u"currentPosition",
     56,
     kPut,
     VT_EMPTY,
     1,
     {VT_R8},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutPosition(a[0].dblVal); }},
};

const DispatchMember PlayerControl::kSettings[2] = {
    {u"volume",
     51,
     kGet,
     VT_I4,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::I4(Of(o)->volume_).Detach();
       return S_OK;
     }},
    {u"volume",
     51,
     kPut,
     VT_EMPTY,
     1,
     {VT_I4},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutVolume(a[0].lVal); }},
};

PlayerControl::PlayerControl() : MediaControl(DIID_MediaPlayerEvents, kMembers) {}

}  // namespace player

HRESULT CreatePlayerControl(REFIID riid, void** out) {
  auto* control = new player::PlayerControl();
  const HRESULT hr = control->QueryInterface(riid, out);
  control->Release();
  return hr;
}

}  // namespace plat::media_controls

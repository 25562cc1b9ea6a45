// The movie control (the QuickTime class id): members by dispatch id. The
// control puts the location (3), hands out its movie (4) and shows or
// hides its controller (12); the movie has a volume (1010), a time in
// milliseconds (1081), pause (10022), play at a rate (10023) and its event
// listeners (721170), which add a listener (659457) or remove them all
// (659459). The end of the movie reaches the listeners of 'stat'/'mend'
// as "QTEvent" (1).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/internal/media_control.h"
#include "platform/media/media_controls.h"

namespace plat::media_controls {
namespace movie {

class MovieControl final : public MediaControl {
 public:
  static const DispatchMember kControl[6];
  static const DispatchMember kMovie[7];
  static const DispatchMember kListeners[2];

  MovieControl() : MediaControl(DIID_MovieControlEvents, kControl) {}

  HRESULT PutLocation(const VARIANT& v) {
    OpenClip(v.bstrVal ? std::u16string_view(v.bstrVal, SysStringLen(v.bstrVal))
                       : std::u16string_view());
    if (clip()) clip()->SetVolume(volume_);
    return S_OK;
  }
  HRESULT PutControllerShown(bool shown) {
    controller_ = shown;
    SetBarShown(shown);
    return S_OK;
  }
  HRESULT PutVolume(float volume) {
    if (!std::isfinite(volume)) return E_INVALIDARG;
    volume_ = std::clamp(volume, 0.0f, 10.0f);
    if (clip()) clip()->SetVolume(volume_);
    return S_OK;
  }
  LONG Time() const {
    return clip() ? static_cast<LONG>(std::clamp<int64_t>(clip()->GetPosition(), 0, 0x7FFFFFFF))
                  : 0;
  }
  HRESULT PutTime(LONG ms) { return clip() && clip()->Seek(std::max<LONG>(0, ms)) ? S_OK : E_FAIL; }
  HRESULT Play() {
    if (!clip() && !failed()) return E_FAIL;
    return PlayClip() ? S_OK : E_FAIL;
  }
  HRESULT Pause() { return clip() && clip()->Pause() ? S_OK : E_FAIL; }
  HRESULT AddListener(LONG event_class, LONG event_id) {
    listeners_.emplace_back(event_class, event_id);
    return S_OK;
  }
  HRESULT RemoveListeners() {
    listeners_.clear();
    return S_OK;
  }

  bool controller_ = true;
  float volume_ = 1.0f;

 protected:
  void OnState(MediaClipEvent event) override {
    if (event != MediaClipEvent::kEnded) return;
    const std::pair<LONG, LONG> end{kMovieEventClassStatus, kMovieEventMovieEnded};
    if (std::find(listeners_.begin(), listeners_.end(), end) == listeners_.end()) return;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT movie;
    VariantInit(&movie);
    ReturnMembers(this, static_cast<IDispatch*>(this), kMovie, &movie);
    Variant event_object;
    event_object.Attach(&movie);
    std::vector<Variant> args;
    args.push_back(Variant::I4(kMovieEventClassStatus));
    args.push_back(Variant::I4(kMovieEventMovieEnded));
    args.push_back(Variant::I4(0));
    args.push_back(std::move(event_object));
    args.push_back(Variant::ByRef(VT_BOOL, &cancel));
    Fire(kMovieEventId, std::move(args));
  }

 private:
  std::vector<std::pair<LONG, LONG>> listeners_;
};

MovieControl* Of(void* object) {
  return static_cast<MovieControl*>(static_cast<MediaControl*>(object));
}

constexpr auto kGet = DispatchKind::kPropertyGet;
constexpr auto kPut = DispatchKind::kPropertyPut;
constexpr auto kMethod = DispatchKind::kMethod;

const DispatchMember MovieControl::kControl[6] = {
    {u"URL",
     3,
     kGet,
     VT_BSTR,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::Str(Of(o)->location().c_str()).Detach();
       return S_OK;
     }},
    {u"URL",
     3,
     kPut,
     VT_EMPTY,
     1,
     {VT_BSTR},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutLocation(a[0]); }},
    {u"Movie",
     4,
     kGet,
     VT_DISPATCH,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (!Of(o)->clip() && !Of(o)->failed()) {
         if (r) r->vt = VT_EMPTY;
         return S_OK;  // no movie: nothing is answered
       }
       return ReturnMembers(Of(o), static_cast<IDispatch*>(Of(o)), MovieControl::kMovie, r);
     }},
    {u"MovieControllerVisible",
     12,
     kGet,
     VT_BOOL,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::Bool(Of(o)->controller_).Detach();
       return S_OK;
     }},
    {u"MovieControllerVisible",
     12,
     kPut,
     VT_EMPTY,
     1,
     {VT_BOOL},
     [](void* o, VARIANT* a, VARIANT*) {
       return Of(o)->PutControllerShown(a[0].boolVal != VARIANT_FALSE);
     }},
    // Sizing of the movie in the control: it always fits the window.
    {u"SetSizing",
     48,
     kMethod,
     VT_EMPTY,
     2,
     {VT_I4, VT_BOOL},
     [](void*, VARIANT*, VARIANT*) -> HRESULT { return S_OK; }},
};

const DispatchMember MovieControl::kMovie[7] = {
    {u"AudioVolume",
     1010,
     kGet,
     VT_R4,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::R4(Of(o)->volume_).Detach();
       return S_OK;
     }},
    {u"AudioVolume",
     1010,
     kPut,
     VT_EMPTY,
     1,
     {VT_R4},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutVolume(a[0].fltVal); }},
    {u"Time",
     1081,
     kGet,
     VT_I4,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       if (r) *r = Variant::I4(Of(o)->Time()).Detach();
       return S_OK;
     }},
    {u"Time",
     1081,
     kPut,
     VT_EMPTY,
     1,
     {VT_I4},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->PutTime(a[0].lVal); }},
    {u"Pause",
     10022,
     kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->Pause(); }},
    {u"Play",
     10023,
     kMethod,
     VT_EMPTY,
     1,
     {VT_VARIANT},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->Play(); }},
    {u"EventListeners",
     721170,
     kGet,
     VT_DISPATCH,
     0,
     {},
     [](void* o, VARIANT*, VARIANT* r) {
       return ReturnMembers(Of(o), static_cast<IDispatch*>(Of(o)), MovieControl::kListeners, r);
     }},
};

const DispatchMember MovieControl::kListeners[2] = {
    {u"Add",
     659457,
     kMethod,
     VT_EMPTY,
     4,
     {VT_I4, VT_I4, VT_VARIANT, VT_VARIANT},
     [](void* o, VARIANT* a, VARIANT*) { return Of(o)->AddListener(a[0].lVal, a[1].lVal); }},
    {u"RemoveAll",
     659459,
     kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* o, VARIANT*, VARIANT*) { return Of(o)->RemoveListeners(); }},
};

}  // namespace movie

HRESULT CreateMovieControl(REFIID riid, void** out) {
  auto* control = new movie::MovieControl();
  const HRESULT hr = control->QueryInterface(riid, out);
  control->Release();
  return hr;
}

}  // namespace plat::media_controls

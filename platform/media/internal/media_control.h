// What the two player controls share: COM identity, one connection point,
// the child window that shows the clip (frames and play bar) and the clip
// itself. A kind adds its dispatch table and turns clip events into its
// own events.
#ifndef PLATFORM_MEDIA_INTERNAL_MEDIA_CONTROL_H_
#define PLATFORM_MEDIA_INTERNAL_MEDIA_CONTROL_H_

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/ole_control.h"
#include "platform/com/oleauto_api.h"
#include "platform/media/internal/media_view.h"
#include "platform/media/media_driver.h"

namespace plat::media_controls {

class MediaControl : public IDispatch,
                     public IConnectionPointContainer,
                     public IConnectionPoint,
                     public IWindowedControl,
                     public MediaClipEvents {
 public:
  MediaControl(const IID& events_iid, DispatchTable table)
      : events_iid_(events_iid), table_(table) {}

  // IUnknown (one identity for every interface).
  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  // IDispatch: one type-information object is claimed, as the callers
  // refuse a control without it; none is handed out.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override;
  // IConnectionPointContainer and its one IConnectionPoint.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** out) override;
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** out) override;
  // IWindowedControl.
  HRESULT CreateControlWindow(HWND parent, DWORD style, const RECT& rect, UINT id,
                              HWND* window) override;
  // MediaClipEvents.
  void OnClipEvent(MediaClip* clip, MediaClipEvent event) override;

  // The window's messages (its procedure forwards them).
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void WindowGone();

  MediaClip* clip() const { return clip_.get(); }
  bool failed() const { return failed_; }
  const std::u16string& location() const { return location_; }

 protected:
  virtual ~MediaControl();

  // Opens a clip in place of the current one; a clip that cannot be
  // opened is remembered as failed and ends when played.
  void OpenClip(std::u16string_view location);
  void CloseClip();
  bool PlayClip();
  void SetBarShown(bool shown);
  void SetStretch(bool stretch);
  // Calls every sink's dispid with the arguments in natural order.
  void Fire(DISPID id, std::vector<Variant> args);
  // What a kind makes of the clip's state: kPlaying, kPaused, kStopped and
  // kEnded (also for a clip that failed).
  virtual void OnState(MediaClipEvent event) = 0;

 private:
  void Layout();
  void Paint();
  void UpdateBar();
  void PostFailedEnd();

  std::atomic<ULONG> refs_{1};
  const IID& events_iid_;
  const DispatchTable table_;
  struct Sink {
    DWORD cookie;
    IDispatch* dispatch;
  };
  std::vector<Sink> sinks_;
  DWORD next_cookie_ = 1;
  HWND window_ = nullptr;
  media_view::PlayBar bar_;
  bool bar_shown_ = true;
  bool stretch_ = false;
  std::u16string location_;
  std::unique_ptr<MediaClip> clip_;
  bool failed_ = false;
  bool playing_ = false;
};

// A dispatch-only object over a table whose calls get `target`; it keeps
// its control alive.
class MemberObject final : public ComObject<IDispatch> {
 public:
  MemberObject(MediaControl* target, IUnknown* keep, DispatchTable table)
      : target_(target), keep_(keep), table_(table) {}
  HRESULT GetTypeInfoCount(UINT* count) override { return DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return DispatchGetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return DispatchGetIDsOfNames(table_, riid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* arg_error) override {
    return DispatchInvoke(table_, target_, id, riid, flags, params, result, arg_error);
  }

 private:
  MediaControl* target_;
  ComPtr<IUnknown> keep_;
  DispatchTable table_;
};

// Makes a MemberObject into *result (VT_DISPATCH).
HRESULT ReturnMembers(MediaControl* target, IUnknown* keep, DispatchTable table, VARIANT* result);

// The class factories' functions.
HRESULT CreatePlayerControl(REFIID riid, void** out);
HRESULT CreateMovieControl(REFIID riid, void** out);
// Whether the process's media driver can play here: the classes' answer
// when they are registered on demand.
bool DriverAvailable();

}  // namespace plat::media_controls

#endif  // PLATFORM_MEDIA_INTERNAL_MEDIA_CONTROL_H_

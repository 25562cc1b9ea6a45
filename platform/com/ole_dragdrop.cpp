// Drop-target registrations and the delivery of backend drops to them.
#include "platform/com/ole_dragdrop.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/backend.h"
#include "platform/win/win_desktop.h"
#include "platform/win/win_window.h"

namespace plat {
namespace dragdrop_detail {

struct Registry {
  std::mutex mutex;
  std::map<HWND, ComPtr<IDropTarget>> targets;
};

Registry& R() {
  static Registry* r = new Registry();
  return *r;
}

ComPtr<IDropTarget> TargetOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(R().mutex);
  auto it = R().targets.find(hwnd);
  return it == R().targets.end() ? ComPtr<IDropTarget>() : it->second;
}

// The window itself or its nearest ancestor with a registered target.
HWND RegisteredWindowAt(HWND hwnd) {
  const HWND desktop = GetDesktopWindow();
  for (HWND h = hwnd; h && h != desktop; h = GetAncestor(h, GA_PARENT)) {
    if (TargetOf(h)) return h;
  }
  return nullptr;
}

HGLOBAL GlobalCopyOf(const void* data, size_t bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), data, bytes);
  GlobalUnlock(block);
  return block;
}

FORMATETC FormatOf(CLIPFORMAT format) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

class FormatEnumerator final : public ComObject<IEnumFORMATETC> {
 public:
  FormatEnumerator(std::vector<FORMATETC> formats, size_t next)
      : formats_(std::move(formats)), next_(next) {}

  HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    while (n < count && next_ < formats_.size()) out[n++] = formats_[next_++];
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = formats_.size() - next_;
    next_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = new FormatEnumerator(formats_, next_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  size_t next_;
};

// The data of one backend drop: files (CF_HDROP) or text (CF_UNICODETEXT,
// CF_TEXT). Every GetData answers a new block the caller frees.
class DropData final : public ComObject<IDataObject> {
 public:
  DropData(std::vector<std::u16string> files, std::u16string text, POINT client, bool non_client)
      : files_(std::move(files)),
        text_(std::move(text)),
        client_(client),
        non_client_(non_client) {}

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    const HRESULT hr = QueryGetData(format);
    if (hr != S_OK) return hr;
    HGLOBAL block = nullptr;
    if (format->cfFormat == CF_HDROP) {
      block = MakeDropFiles(files_, client_, non_client_);
    } else if (format->cfFormat == CF_UNICODETEXT) {
      block = GlobalCopyOf(text_.c_str(), (text_.size() + 1) * sizeof(char16_t));
    } else {
      const auto* wide = reinterpret_cast<LPCWSTR>(text_.c_str());
      const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
      std::string ansi(bytes > 0 ? bytes : 1, '\0');
      if (bytes > 0) {
        WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.data(), bytes, nullptr, nullptr);
      }
      block = GlobalCopyOf(ansi.data(), ansi.size());
    }
    if (!block) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (!Offers(format->cfFormat)) return DV_E_FORMATETC;
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    return S_OK;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (CLIPFORMAT f : {CLIPFORMAT(CF_HDROP), CLIPFORMAT(CF_UNICODETEXT), CLIPFORMAT(CF_TEXT)}) {
      if (Offers(f)) formats.push_back(FormatOf(f));
    }
    *out = new FormatEnumerator(std::move(formats), 0);
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  bool Offers(CLIPFORMAT format) const {
    if (format == CF_HDROP) return !files_.empty();
    if (format == CF_UNICODETEXT || format == CF_TEXT) return files_.empty();
    return false;
  }

  std::vector<std::u16string> files_;
  std::u16string text_;
  POINT client_;
  bool non_client_;
};

// Runs on the thread of the window that holds the registration.
void DeliverToTarget(HWND window, POINT screen, const std::vector<std::u16string>& files,
                     const std::u16string& text) {
  ComPtr<IDropTarget> target = TargetOf(window);
  if (!target) return;  // revoked since the drop arrived
  POINT client = screen;
  ScreenToClient(window, &client);
  RECT rc{};
  GetClientRect(window, &rc);
  const bool non_client =
      client.x < rc.left || client.y < rc.top || client.x >= rc.right || client.y >= rc.bottom;
  ComPtr<IDataObject> data;
  data.Attach(new DropData(files, text, client, non_client));
  const POINTL at{screen.x, screen.y};
  DWORD effect = DROPEFFECT_COPY;
  if (FAILED(target->DragEnter(data.Get(), MK_LBUTTON, at, &effect))) return;
  effect = DROPEFFECT_COPY;
  if (FAILED(target->DragOver(MK_LBUTTON, at, &effect)) || effect == DROPEFFECT_NONE) {
    target->DragLeave();
    return;
  }
  // The button is up when the drop happens.
  effect = DROPEFFECT_COPY;
  target->Drop(data.Get(), 0, at, &effect);
}

bool HandleDrop(HWND under, POINT screen, const std::vector<std::u16string>& files,
                const std::u16string& text) {
  const HWND window = RegisteredWindowAt(under);
  if (!window) return false;
  return RunOnWindowThread(
      window, [window, screen, files, text] { DeliverToTarget(window, screen, files, text); });
}

void WindowDestroyed(HWND hwnd) {
  ComPtr<IDropTarget> gone;
  {
    std::lock_guard<std::mutex> lock(R().mutex);
    auto it = R().targets.find(hwnd);
    if (it == R().targets.end()) return;
    gone = std::move(it->second);
    R().targets.erase(it);
  }
}

void InstallOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    AddWindowDestroyedHook(WindowDestroyed);
    SetDropHandler(HandleDrop);
    SetDropAcceptQuery([](HWND under) { return RegisteredWindowAt(under) != nullptr; });
  });
}

}  // namespace dragdrop_detail

bool WindowHasDropTarget(HWND hwnd) { return dragdrop_detail::RegisteredWindowAt(hwnd) != nullptr; }

}  // namespace plat

using plat::dragdrop_detail::R;

extern "C" {

HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET target) {
  if (!plat::IsOleInitialized()) return E_OUTOFMEMORY;
  if (!hwnd || !IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  if (!target) return E_INVALIDARG;
  plat::dragdrop_detail::InstallOnce();
  std::lock_guard<std::mutex> lock(R().mutex);
  auto [it, added] = R().targets.try_emplace(hwnd);
  if (!added) return DRAGDROP_E_ALREADYREGISTERED;
  it->second = plat::ComPtr<IDropTarget>(target);
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  plat::ComPtr<IDropTarget> gone;
  {
    std::lock_guard<std::mutex> lock(R().mutex);
    auto it = R().targets.find(hwnd);
    if (it == R().targets.end()) return DRAGDROP_E_NOTREGISTERED;
    gone = std::move(it->second);
    R().targets.erase(it);
  }
  return S_OK;  // `gone` releases the target outside the lock
}

void ReleaseStgMedium(LPSTGMEDIUM medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
        if (medium->hGlobal) GlobalFree(medium->hGlobal);
        break;
      case TYMED_ISTREAM:
        if (medium->pstm) medium->pstm->Release();
        break;
      case TYMED_ISTORAGE:
        // A storage is an IUnknown whose other methods are not declared here.
        if (medium->pstg) reinterpret_cast<IUnknown*>(medium->pstg)->Release();
        break;
      case TYMED_FILE:
        CoTaskMemFree(medium->lpszFileName);
        break;
      case TYMED_GDI:
        if (medium->hBitmap) DeleteObject(medium->hBitmap);
        break;
      default:
        break;
    }
  }
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

}  // extern "C"

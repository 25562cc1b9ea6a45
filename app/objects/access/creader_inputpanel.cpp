#include "app/objects/access/creader_inputpanel.h"

#include <memory>

#include "platform/com/com_base.h"
#include "platform/com/ole_api.h"
#include "platform/com/oleauto_api.h"
#include "platform/system/win_kernel.h"

// The tablet's pen panel as this program drives it: hidden until an edit
// is shown, attached to the page window, handwriting first.
struct IPenInputPanel : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE put_AttachedEditWindow(LONG_PTR window) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_CurrentPanel(LONG panel) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DefaultPanel(LONG panel) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AutoShow(VARIANT_BOOL auto_show) = 0;
};

namespace input_panel_detail {

constexpr IID kIidPenInputPanel = {
    0xFA7A4083, 0x5747, 0x4040, {0xA1, 0x82, 0x0B, 0x0E, 0x9F, 0xD4, 0xFA, 0xC7}};
constexpr LONG kHandwritingPanel = 2;

// 0 until the first panel or language change reads it.
UINT g_input_code_page = 0;

void FillFromCodePage(CHARSETINFO* info, UINT code_page) {
  *info = CHARSETINFO{};
  DWORD source = code_page;
  TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(source)), info,
                       TCI_SRCCODEPAGE);
}

// Releases the input context on every path.
class InputContext {
 public:
  explicit InputContext(HWND window) : window_(window), context_(ImmGetContext(window)) {}
  ~InputContext() {
    if (context_) ImmReleaseContext(window_, context_);
  }
  InputContext(const InputContext&) = delete;
  InputContext& operator=(const InputContext&) = delete;
  HIMC get() const { return context_; }

 private:
  HWND window_;
  HIMC context_;
};

}  // namespace input_panel_detail

using namespace input_panel_detail;

UINT CReader_InputPanel::GetInputCodePage() {
  if (!g_input_code_page) g_input_code_page = GetACP();
  return g_input_code_page;
}

CReader_InputPanel::CReader_InputPanel(HWND window, CReader_IMEHandler* handler)
    : window_(window), handler_(handler) {
  CLSID clsid{};
  if (SUCCEEDED(CLSIDFromProgID(u"PenInputPanel.PenInputPanel", &clsid))) {
    void* object = nullptr;
    if (SUCCEEDED(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kIidPenInputPanel, &object)) &&
        object) {
      pen_ = static_cast<IPenInputPanel*>(object);
      // A panel that refuses its set-up is not used.
      if (FAILED(pen_->put_AutoShow(VARIANT_FALSE)) || FAILED(pen_->put_Visible(VARIANT_FALSE)) ||
          FAILED(pen_->put_CurrentPanel(kHandwritingPanel)) ||
          FAILED(pen_->put_DefaultPanel(kHandwritingPanel)) ||
          FAILED(pen_->put_AttachedEditWindow(reinterpret_cast<LONG_PTR>(window)))) {
        pen_->Release();
        pen_ = nullptr;
      }
    }
  }
  FillFromCodePage(&charset_, GetInputCodePage());
}

CReader_InputPanel::~CReader_InputPanel() {
  if (pen_) pen_->Release();
  handler_ = nullptr;
}

void CReader_InputPanel::ReadLayout(HKL layout) {
  layout_ = layout;
  ime_property_ = ImmGetProperty(layout, IGP_PROPERTY) | IME_PROP_UNICODE;
}

void CReader_InputPanel::Show() {
  ReadLayout(GetKeyboardLayout(0));
  if (handler_)
    handler_->OnInputLangChange(static_cast<int32_t>(charset_.ciCharset),
                                static_cast<int32_t>(GetInputCodePage()));
  if (pen_) {
    pen_->put_AttachedEditWindow(reinterpret_cast<LONG_PTR>(window_));
    pen_->put_Visible(VARIANT_TRUE);
  }
}

void CReader_InputPanel::Hide() {
  if (pen_) pen_->put_Visible(VARIANT_FALSE);
}

LRESULT CReader_InputPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (pen_) pen_->put_AttachedEditWindow(reinterpret_cast<LONG_PTR>(window_));
      // Handled with or without a pen panel.
      return 1;
    case WM_INPUTLANGCHANGE: {
      ReadLayout(reinterpret_cast<HKL>(lParam));
      charset_ = CHARSETINFO{};
      TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(wParam)), &charset_,
                           TCI_SRCCHARSET);
      g_input_code_page = charset_.ciACP;
      if (handler_)
        handler_->OnInputLangChange(static_cast<int32_t>(wParam),
                                    static_cast<int32_t>(charset_.ciACP));
      return 0;
    }
    case WM_IME_STARTCOMPOSITION: {
      if (!handler_ || !window_) return 0;
      InputContext context(window_);
      if (!context.get()) return 0;
      composition_pos_ = handler_->GetCompositionPos();
      COMPOSITIONFORM form{};
      form.dwStyle = CFS_POINT;
      form.ptCurrentPos = composition_pos_;
      ImmSetCompositionWindow(context.get(), &form);
      composition_font_ = LOGFONTW{};
      handler_->GetCompositionFont(&composition_font_);
      ImmSetCompositionFontW(context.get(), &composition_font_);
      // The default procedure also runs.
      return 0;
    }
    case WM_IME_COMPOSITION: {
      if (!(static_cast<DWORD>(lParam) & GCS_RESULTSTR) || !handler_ || !window_) return 0;
      InputContext context(window_);
      if (!context.get()) return 0;
      // The property always carries IME_PROP_UNICODE: the result is UTF-16.
      const LONG bytes = ImmGetCompositionStringW(context.get(), GCS_RESULTSTR, nullptr, 0);
      if (bytes <= 0) return 0;
      const size_t units = static_cast<size_t>(bytes) / sizeof(char16_t);
      std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[units + 1]());
      if (!text) return 0;
      ImmGetCompositionStringW(context.get(), GCS_RESULTSTR, text.get(),
                               static_cast<DWORD>(units * sizeof(char16_t)));
      if (units == 0) return 0;
      handler_->OnResultString(text.get(), static_cast<int32_t>(units));
      return 1;
    }
    default:
      return 0;
  }
}

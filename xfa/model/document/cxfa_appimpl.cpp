#include "xfa/model/document/cxfa_appimpl.h"

#include <new>

#include "pdf/document/cpdf_document.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/foundation/fonts/kl_enumsystemfonts.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/document/cxfa_dochandlerimpl.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/io/cxfa_packetstream.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_widget.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"
#include "xfa/widgets/theme/cxfa_theme.h"

namespace xfa_appimpl {

// Borrowed: the page widget a widget-library widget belongs to, stored as
// the widget's private data under its own address.
CXFA_Widget* PageWidgetOf(CYWL_Widget* widget) {
  return widget ? static_cast<CXFA_Widget*>(widget->GetPrivateData(widget)) : nullptr;
}

// Repaints reach the page widget that hosts the widget, which asks for all
// of itself to be drawn again.
class WidgetMgrAdapter final : public CYWL_WidgetMgrAdapter {
 public:
  KL_INT32 RepaintWidget(CYWL_Widget* widget, const CKL_RectF&) override {
    CXFA_Widget* page_widget = PageWidgetOf(widget);
    if (!page_widget) return -1;
    page_widget->InvalidateWidget(nullptr);
    return 0;
  }
};

}  // namespace xfa_appimpl

void XFA_ShowPageWidgetCaret(CYWL_Widget* top_level, bool show, const CKL_RectF* rect) {
  CXFA_Widget* page_widget = xfa_appimpl::PageWidgetOf(top_level);
  if (!page_widget) return;
  CXFA_FormDocument* document = page_widget->GetDocument();
  IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr;
  if (!host) return;
  if (!show || !rect) {
    host->DisplayCaret(page_widget, 0, rect);
    return;
  }
  CKL_Matrix matrix;
  page_widget->GetRotateMatrix(matrix);
  CKL_RectF mapped = *rect;
  matrix.TransformRect(mapped);
  host->DisplayCaret(page_widget, 1, &mapped);
}

bool XFA_GetPageWidgetTextStyle(void* page_widget, XFA_FieldTextStyle& style) {
  auto* widget = static_cast<CXFA_Widget*>(page_widget);
  CXFA_WidgetData* data = widget ? widget->GetWidgetData() : nullptr;
  if (!data) return false;
  style.font = data->GetRenderFont();
  style.font_size = data->GetFontSize();
  style.color = data->GetTextColor();
  style.line_height = data->GetLineHeight();
  return true;
}

CXFA_App* XFA_CreateApp(IXFA_AppProvider* host) { return new (std::nothrow) CXFA_AppImpl(host); }

CXFA_AppImpl::CXFA_AppImpl(IXFA_AppProvider* host) : host_(host) {
  ywl_app_ = new (std::nothrow) CYWL_App(&host_adapter_);
  if (ywl_app_) {
    ywl_app_->GetObject()->Initialize();
    XFA_SetYWLApp(ywl_app_);
  }
  XFA_SetShowYWLCaretHook(&XFA_ShowPageWidgetCaret);
  XFA_SetFieldTextStyleHook(&XFA_GetPageWidgetTextStyle);
  XFA_CreateTimeZoneProvider();
}

CXFA_AppImpl::~CXFA_AppImpl() {
  doc_handler_.reset();
  CYWL_App* ywl_app = ywl_app_;
  ywl_app_ = nullptr;
  if (ywl_app) {
    ywl_app->GetObject()->Finalize();
    delete ywl_app;
  }
  // Another application may have published its own since.
  if (XFA_GetYWLApp() == ywl_app) XFA_SetYWLApp(nullptr);
  XFA_SetShowYWLCaretHook(nullptr);
  XFA_SetFieldTextStyleHook(nullptr);
  if (CXFA_Theme* theme = theme_) {
    theme_ = nullptr;
    theme->Release();
  }
  edit_handler_.reset();
  widget_mgr_adapter_.reset();
  widget_mgr_delegate_ = nullptr;
  if (script_provider_) {
    XFA_DestroyScriptProvider(script_provider_);
    script_provider_ = nullptr;
    XFA_TerminateFormCalcEngine();
  }
  XFA_DestroyTimeZoneProvider();
  font_manager_.reset();
  if (system_font_mgr_) {
    system_font_mgr_->Release();
    system_font_mgr_ = nullptr;
  }
}

CXFA_FormDoc* CXFA_AppImpl::CreateDoc(void* host, CPDF_Document* document) {
  CXFA_PacketStream* packets = XFA_LoadPacketStream(document);
  if (!packets) return nullptr;
  auto* form = new (std::nothrow)
      CXFA_FormDocument(this, static_cast<IXFA_FormDocHost*>(host), packets, document);
  if (!form) {
    packets->Release();
    return nullptr;
  }
  return form;
}

CXFA_DocHandler* CXFA_AppImpl::GetDocHandler() {
  if (!doc_handler_) doc_handler_.reset(new (std::nothrow) CXFA_DocHandlerImpl);
  return doc_handler_.get();
}

int32_t CXFA_AppImpl::SetFontProvider(CXFA_PDFFontProvider* provider) {
  if (!font_manager_) font_manager_.reset(new (std::nothrow) CXFA_FontManager);
  if (font_manager_) font_manager_->SetProvider(provider);
  // The provider builds its maps when a form first needs a substitute.
  return provider ? provider->TypefaceCount() : 0;
}

CXFA_ScriptProvider* CXFA_AppImpl::GetScriptProvider() {
  if (!script_provider_) {
    script_provider_ = XFA_CreateScriptProvider();
    if (script_provider_) XFA_InitFormCalcEngine(host_, 0);
  }
  return script_provider_;
}

CXFA_WidgetEditHandler* CXFA_AppImpl::GetEditOperations() {
  if (!edit_handler_) edit_handler_.reset(new (std::nothrow) CXFA_WidgetEditHandler);
  return edit_handler_.get();
}

CXFA_Theme* CXFA_AppImpl::GetTheme() {
  if (!theme_) theme_ = new (std::nothrow) CXFA_Theme;
  return theme_;
}

CKL_TextFontManager* CXFA_AppImpl::GetSystemFontMgr() {
  if (!system_font_mgr_)
    system_font_mgr_ = KL_CreateTextFontManager(KL_GetDefaultFontEnumerator(), nullptr, nullptr);
  return system_font_mgr_;
}

CYWL_WidgetMgrAdapter* CXFA_AppImpl::HostAdapter::GetWidgetMgrAdapter(
    CYWL_WidgetMgrDelegate* delegate) {
  if (!app_->widget_mgr_adapter_) {
    app_->widget_mgr_adapter_.reset(new (std::nothrow) xfa_appimpl::WidgetMgrAdapter);
    if (!app_->widget_mgr_adapter_) return nullptr;
    if (delegate) delegate->SetCapability(3);
    app_->widget_mgr_delegate_ = delegate;
  }
  return app_->widget_mgr_adapter_.get();
}

IYWL_TimerMgr* CXFA_AppImpl::HostAdapter::GetTimerMgr() {
  return app_->host_ ? app_->host_->GetTimerHost() : nullptr;
}

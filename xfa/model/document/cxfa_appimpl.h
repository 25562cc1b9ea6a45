// The model's XFA application (made by XFA_CreateApp): it makes the widget
// library's application and serves as that library's host adapter, makes
// the form documents of PDFs, and owns the services every form shares,
// each made on first request (the document handler, the font manager, the
// system font manager, the script provider with the FormCalc engine).
#ifndef XFA_MODEL_DOCUMENT_CXFA_APPIMPL_H_
#define XFA_MODEL_DOCUMENT_CXFA_APPIMPL_H_

#include <memory>

#include "xfa/model/cxfa_app.h"
#include "xfa/widgets/library/cywl_app.h"

class CYWL_App;
class CYWL_Widget;

class CXFA_AppImpl final : public CXFA_App {
 public:
  // host is borrowed and must outlive the application.
  explicit CXFA_AppImpl(IXFA_AppProvider* host);
  ~CXFA_AppImpl() override;
  CXFA_AppImpl(const CXFA_AppImpl&) = delete;
  CXFA_AppImpl& operator=(const CXFA_AppImpl&) = delete;

  // host is the document's IXFA_FormDocHost.
  CXFA_FormDoc* CreateDoc(void* host, CPDF_Document* document) override;
  CXFA_DocHandler* GetDocHandler() override;
  IXFA_AppProvider* GetHost() override { return host_; }
  int32_t SetFontProvider(CXFA_PDFFontProvider* provider) override;
  CXFA_ScriptProvider* GetScriptProvider() override;
  CXFA_WidgetEditHandler* GetEditOperations() override;
  CXFA_FontManager* GetFontManager() override { return font_manager_.get(); }
  CXFA_Theme* GetTheme() override;
  CKL_TextFontManager* GetSystemFontMgr() override;

  // Borrowed: the widget library's application.
  CYWL_App* GetYWLApp() const { return ywl_app_; }
  // Borrowed: what the widget library asks of its host.
  IYWL_HostAdapter* GetHostAdapter() { return &host_adapter_; }

 private:
  class HostAdapter final : public IYWL_HostAdapter {
   public:
    explicit HostAdapter(CXFA_AppImpl* app) : app_(app) {}
    CYWL_WidgetMgrAdapter* GetWidgetMgrAdapter(CYWL_WidgetMgrDelegate* delegate) override;
    IYWL_TimerMgr* GetTimerMgr() override;

   private:
    CXFA_AppImpl* app_;
  };

  HostAdapter host_adapter_{this};
  std::unique_ptr<CXFA_DocHandler> doc_handler_;
  CYWL_App* ywl_app_ = nullptr;
  IXFA_AppProvider* host_;
  std::unique_ptr<CXFA_FontManager> font_manager_;
  std::unique_ptr<CYWL_WidgetMgrAdapter> widget_mgr_adapter_;
  CYWL_WidgetMgrDelegate* widget_mgr_delegate_ = nullptr;
  CKL_TextFontManager* system_font_mgr_ = nullptr;
  CXFA_ScriptProvider* script_provider_ = nullptr;
  std::unique_ptr<CXFA_WidgetEditHandler> edit_handler_;
  CXFA_Theme* theme_ = nullptr;  // destroyed through its Release
};

// The body of the widget library's caret hook: the caret of the page
// widget that owns the top-level widget (its private data under its own
// address), through the host of the widget's form document, the rectangle
// mapped through the widget's rotation when shown. Installed by the
// application's constructor.
void XFA_ShowPageWidgetCaret(CYWL_Widget* top_level, bool show, const CKL_RectF* rect);

struct XFA_FieldTextStyle;
// The body of the theme's field text hook: the render font, font size,
// text colour and line height of the page widget's field; false for a
// widget without widget data. Installed by the application's constructor.
bool XFA_GetPageWidgetTextStyle(void* page_widget, XFA_FieldTextStyle& style);

#endif  // XFA_MODEL_DOCUMENT_CXFA_APPIMPL_H_

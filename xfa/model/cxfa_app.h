// The XFA application as the application model calls it: it makes the XFA
// form document of a PDF document, hands out the document handler that
// loads, views, exports and ends such documents, and owns the services
// every form shares (fonts, the script provider, the widget theme and edit
// operations). XFA_CreateApp makes the model's implementation; operations
// beyond the first two answer null or 0 here so that stand-ins need not
// override them.
#ifndef XFA_MODEL_CXFA_APP_H_
#define XFA_MODEL_CXFA_APP_H_

#include <cstdint>

class CKL_TextFontManager;
class CPDF_Document;
class CXFA_DocHandler;
class CXFA_FontManager;
class CXFA_FormDoc;
class CXFA_PDFFontProvider;
class CXFA_ScriptProvider;
class CXFA_Theme;
class CXFA_WidgetEditHandler;
class IXFA_AppProvider;

class CXFA_App {
 public:
  virtual ~CXFA_App() = default;
  // Owned by the handler (ReleaseDoc): the XFA form document of the PDF
  // document; null when its AcroForm has no usable XFA entry. host is the
  // application core's XFA document host (an IXFA_FormDocHost).
  virtual CXFA_FormDoc* CreateDoc(void* host, CPDF_Document* document) = 0;
  // Borrowed: the handler of the documents this application makes.
  virtual CXFA_DocHandler* GetDocHandler() = 0;
  // Borrowed: the application's host given at creation.
  virtual IXFA_AppProvider* GetHost() { return nullptr; }
  // Installs the PDF font provider (borrowed; it must outlive the
  // application) and answers the number of typefaces it knows.
  virtual int32_t SetFontProvider(CXFA_PDFFontProvider* /*provider*/) { return 0; }
  // Borrowed: made on first request, null while it cannot be made.
  virtual CXFA_ScriptProvider* GetScriptProvider() { return nullptr; }
  virtual CXFA_WidgetEditHandler* GetEditOperations() { return nullptr; }
  // Borrowed: null before a font provider is installed.
  virtual CXFA_FontManager* GetFontManager() { return nullptr; }
  virtual CXFA_Theme* GetTheme() { return nullptr; }
  // Borrowed: the system font manager, made on first request.
  virtual CKL_TextFontManager* GetSystemFontMgr() { return nullptr; }
};

// The model's application over the host (borrowed; it must outlive the
// application): the widget library's application made and published, the
// picture clauses' time-zone holder made. Owned by the caller (delete);
// null when memory runs out.
CXFA_App* XFA_CreateApp(IXFA_AppProvider* host);

#endif  // XFA_MODEL_CXFA_APP_H_

// The XFA application as the application model calls it: it makes the XFA
// form document of a PDF document and hands out the document handler that
// loads, views, exports and ends such documents. The XFA model implements
// it; until then the application's host answers null for it.
#ifndef XFA_MODEL_CXFA_APP_H_
#define XFA_MODEL_CXFA_APP_H_

class CPDF_Document;
class CXFA_DocHandler;
class CXFA_FormDoc;

class CXFA_App {
 public:
  virtual ~CXFA_App() = default;
  // Owned by the handler (ReleaseDoc): the XFA form document of the PDF
  // document; null when its AcroForm has no usable XFA entry. host is the
  // application core's XFA document host.
  virtual CXFA_FormDoc* CreateDoc(void* host, CPDF_Document* document) = 0;
  // Borrowed: the handler of the documents this application makes.
  virtual CXFA_DocHandler* GetDocHandler() = 0;
};

#endif  // XFA_MODEL_CXFA_APP_H_

// CKelstMultiDocTemplate: the program's document template for every kind
// of document tab. Unlike the framework's template it shows its failures
// through the UI manager's message box in the user's language, runs the PDF
// child frame's own initial update, adds a path to the recent-file list
// only for a visible document, and makes documents three more ways: plug-in
// tabs (with a close record or a window handler) and documents adopted from
// a core document loaded elsewhere.
//
// Also here: the OLE template server with its registry update, and the
// application's PDF and FDF templates made at start-up.
#ifndef SHELL_DOCUMENT_CKELSTMULTIDOCTEMPLATE_H_
#define SHELL_DOCUMENT_CKELSTMULTIDOCTEMPLATE_H_

#include <cstdint>
#include <memory>

#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_ole_server.h"

class CPDF_Document;
class FwApp;
class FwFrameWnd;
class IReader_Document;
struct CReader_PluginCloseInfo;
class CReader_PluginWndHandler;

// Resource ids of the templates and of the OLE server resources.
inline constexpr UINT kReaderPDFTemplateId = 129;
inline constexpr UINT kReaderFDFTemplateId = 130;
inline constexpr UINT kReaderPluginTemplateId = 1;
inline constexpr UINT kReaderEmbeddingResourceId = 209;
inline constexpr UINT kReaderInPlaceResourceId = 257;
// The text of a document or frame that could not be made.
inline constexpr UINT kReaderFailedToCreateDocString = 61700;

// Class ids of the PDF and FDF server classes.
inline constexpr CLSID kReaderPDFServerClsid = {
    0x14E8BBD8, 0x1D1C, 0x4D56, {0xA4, 0xDA, 0xD2, 0x0B, 0x75, 0xEB, 0x81, 0x4E}};
inline constexpr CLSID kReaderFDFServerClsid = {
    0xA43F4073, 0xBEBD, 0x4142, {0xB5, 0x90, 0x27, 0xA7, 0x43, 0x84, 0x62, 0x0B}};

// What the frame of a plug-in tab takes from the template: the plug-in's
// close record (the frame keeps a copy) or its window handler (borrowed).
class IReader_PluginTabFrame {
 public:
  virtual void SetPluginCloseInfo(const CReader_PluginCloseInfo* info) = 0;
  virtual void SetPluginWndHandler(CReader_PluginWndHandler* handler) = 0;

 protected:
  ~IReader_PluginTabFrame() = default;
};

class CKelstMultiDocTemplate : public FwMultiDocTemplate {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwMultiDocTemplate::FwMultiDocTemplate;
  ~CKelstMultiDocTemplate() override;

  // Opens path into a new document and frame, or makes an untitled
  // document for null (marked embedded when make_visible is clear). Every
  // failure leaves no document and no frame; a document or frame that
  // could not be made shows string 61700. Borrowed answer, or null.
  FwDocument* OpenDocumentFile(LPCWSTR path, BOOL make_visible = TRUE) override;
  // As OpenDocumentFile, with value stored as the new document's open
  // value before anything else happens to it.
  virtual FwDocument* OpenDocumentFileWithValue(LPCWSTR path, BOOL make_visible, int32_t value);
  // A document and frame without a file, titled title; the frame gets a
  // copy of close_info. The window of the frame's active view (of the
  // frame when it has none), or null.
  HWND OpenPluginDocument(LPCWSTR title, BOOL make_visible,
                          const CReader_PluginCloseInfo* close_info);
  // As OpenPluginDocument with the plug-in's window handler instead, and
  // the document's path set (recent-file list only when visible) and told
  // to the main frame.
  HWND OpenPluginDocumentWithPath(LPCWSTR title, LPCWSTR path, BOOL make_visible,
                                  CReader_PluginWndHandler* handler);
  // A document that adopts core (owned from now on, also on failure) under
  // path, which does not go into the recent-file list. Borrowed answer, or
  // null.
  FwDocument* OpenFromSource(std::unique_ptr<CPDF_Document> core, LPCWSTR path);

 private:
  // Shows string 61700 through the UI manager's message box.
  static void ReportCreateFailure();
  // The document (with its open value) and its frame, or null (after the
  // message) with nothing left behind.
  FwFrameWnd* MakeDocumentAndFrame(FwDocument*& doc, int32_t value);
  // Destroys a frame that failed its document, and the document when the
  // frame did not take it along.
  void Abandon(FwFrameWnd* frame, FwDocument* doc);
  HWND FinishPluginDocument(FwDocument* doc, FwFrameWnd* frame, LPCWSTR path, BOOL make_visible);
};

// The OLE template server of a document template, with the registry update
// that the file-association registration calls.
class CKelstOleTemplateServer : public FwOleTemplateServer {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Registers the server class of the connected template (its document
  // strings name it; nothing is written when its type id is empty), then
  // removes the class's "Verb\0" key and sets its "LocalServer32" to the
  // program's bare path. FALSE without a template, type id or when the
  // registry could not be written.
  virtual BOOL UpdateServerRegistry(OLE_APPTYPE app_type = OAT_INPLACE_SERVER,
                                    const LPCWSTR* registration = nullptr,
                                    const LPCWSTR* overwrite = nullptr);
  OLE_APPTYPE GetAppType() const { return app_type_; }

 private:
  OLE_APPTYPE app_type_ = OAT_UNKNOWN;
};

// The application's document templates: the PDF template (in the
// application's document manager, which owns it), the FDF template (owned
// here) and their servers.
class CReader_DocTemplates {
 public:
  CReader_DocTemplates();
  ~CReader_DocTemplates();
  CReader_DocTemplates(const CReader_DocTemplates&) = delete;
  CReader_DocTemplates& operator=(const CReader_DocTemplates&) = delete;

  // Makes both templates with their server resources, adds the PDF one to
  // app's document manager and connects both servers, multiple-instance.
  void Create(FwApp* app);
  // Borrowed; null before Create.
  CKelstMultiDocTemplate* GetPDFTemplate() const { return pdf_; }
  CKelstMultiDocTemplate* GetFDFTemplate() const { return fdf_.get(); }
  CKelstOleTemplateServer& GetPDFServer() { return pdf_server_; }
  CKelstOleTemplateServer& GetFDFServer() { return fdf_server_; }

 private:
  CKelstMultiDocTemplate* pdf_ = nullptr;  // owned by the document manager
  std::unique_ptr<CKelstMultiDocTemplate> fdf_;
  CKelstOleTemplateServer pdf_server_;
  CKelstOleTemplateServer fdf_server_;
};

// The process's templates (published by the application class), or null.
void Reader_SetDocTemplates(CReader_DocTemplates* templates);
CReader_DocTemplates* Reader_GetDocTemplates();
// Borrowed: the PDF template, through which every PDF document is opened
// or created; null outside the application's life.
CKelstMultiDocTemplate* Reader_GetPDFDocTemplate();
// The application's new-document operation: a new empty PDF named
// "Untitled.pdf" (or the next free "Untitled<N>.pdf") in a tab of its own,
// activated. Borrowed: its object-model document, or null.
IReader_Document* Reader_CreateNewPDFDocument();
// core (owned, taken) as a new untitled PDF named title, as the
// new-document operation shows one. Borrowed: its object-model document, or
// null.
IReader_Document* Reader_OpenPDFDocumentFromCore(std::unique_ptr<CPDF_Document> core,
                                                 const CKL_WideString& title);

#endif  // SHELL_DOCUMENT_CKELSTMULTIDOCTEMPLATE_H_

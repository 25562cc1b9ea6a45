// CReader_PDFDoc: the document operations object, the application-side
// companion of one PDF document. The application core's document embeds one
// and forwards to it what concerns the PDF itself: opening (with the
// password loop and the user's messages), new and attached documents, the
// page sizes of the layout, the copy and print permissions, the document's
// scripts, open action and additional actions, the catalog's initial view
// and the cover page of portfolios made by other programs.
//
// It owns the document object, the open wrapper, the file stream, the XFA
// form and the file writer, and answers the document object's owner
// questions about them.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PDFDOC_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PDFDOC_H_

#include <cstdint>
#include <memory>

#include "app/objects/document/ireader_docowner.h"
#include "base/ckl_widestring.h"

class CPDF_Document;
class CPDF_FileWriter;
class CPDF_Parser;
class CReader_DocSourceProvider;
class CReader_Document;
class CReader_MFCFileStream;
class CReader_PDFOpener;
class CReader_ProviderFileRead;
class CXFA_DocHandler;
class CXFA_DocView;
class CXFA_FormDoc;
class IReader_XFADocHost;
class IReader_PDFViewHost;

class CReader_PDFDoc : public IReader_DocOwner {
 public:
  // The XFA kinds.
  static constexpr int32_t kNoXFA = 0;
  static constexpr int32_t kDynamicXFA = 1;
  static constexpr int32_t kStaticXFA = 2;
  // The full-screen command posted for PageMode FullScreen.
  static constexpr uint32_t kFullScreenCommand = 2219;

  CReader_PDFDoc();
  // Ends, in this order: the XFA form, the document object (after the
  // application's document-closed notification and leaving its list), the
  // file writer (its own encryption dropped first), the open wrapper with
  // the parsed document, the file stream, the memory source, the XFA host,
  // an owned document, the provider reader.
  virtual ~CReader_PDFDoc();
  CReader_PDFDoc(const CReader_PDFDoc&) = delete;
  CReader_PDFDoc& operator=(const CReader_PDFDoc&) = delete;

  // Shows a document built in memory, which this object then owns. 1 when
  // it has a page; otherwise string 2026 is shown and 0 answered.
  virtual int32_t AttachDocument(std::unique_ptr<CPDF_Document> document);
  // A new untitled document of one Letter page. 1, or 0 when memory runs
  // out.
  virtual int32_t CreateNew();
  // The document CreateNew made, handed to the caller (null when there is
  // none); this object keeps nothing of it.
  std::unique_ptr<CPDF_Document> ReleaseCreatedDocument();
  // A copy of the file path (the flag is the application core's).
  virtual CKL_WideString& GetPath(CKL_WideString& out, int32_t flag);
  // Borrowed: the plug-in source the document's bytes come from.
  virtual void SetSourceProvider(CReader_DocSourceProvider* provider);
  // Opens path (null: the memory source) or the source provider's bytes.
  // quiet: no password dialog and the page-less and XFA messages only go to
  // the log. 1 on success; 0 on failure, after the user was told unless the
  // file could not be opened at all.
  virtual int32_t Open(const char16_t* path, int32_t quiet);

  // What the application core stores before Open.
  void SetFilePath(const CKL_WideString& path) { path_ = path; }
  void SetPassword(const CKL_WideString& password) { password_ = password; }
  // The bytes to open when Open gets no path; owned from now on.
  void SetMemorySource(std::unique_ptr<uint8_t[]> data, uint32_t size);
  // The document object, made by the application core before Open and
  // owned from now on.
  void SetDocumentObject(std::unique_ptr<CReader_Document> document);
  CReader_Document* GetDocument() const { return document_object_.get(); }
  // After a successful open: the document object takes the wrapper and
  // reads the parsed document.
  void HandOverToDocumentObject();
  // Borrowed: the open wrapper of the last Open or AttachDocument, or null.
  CReader_PDFOpener* GetOpener() const { return opener_.get(); }
  CPDF_Document* GetPDFDocument() const { return document_; }
  CReader_MFCFileStream* GetFileStream() const { return stream_.get(); }

  int32_t SetPageCount(int32_t count) {
    page_count_ = count;
    return 1;
  }
  int32_t GetPageCount() const { return page_count_; }
  // 1 and the XFA kind set when the catalog's AcroForm has an XFA entry.
  int32_t DetectXFA();

  // Page sizes in points for the layout: the provider's answer, else the
  // dynamic XFA layout's, else the page box times the page's UserUnit
  // (a negative size gives 0, a missing page 0).
  float GetPageWidth(int32_t index);
  float GetPageHeight(int32_t index);
  uint32_t CanCopy();
  uint32_t CanPrint();
  int32_t IsEncrypted();

  // The scripts of the catalog's JavaScript name tree, in tree order.
  void RunDocumentScripts();
  // The catalog's OpenAction; flag 1 runs an action without moving the
  // view. 1 when there was one.
  int32_t RunOpenAction(int32_t flag);
  // The catalog's additional action of the trigger (16 will close, 17 will
  // save, 18 did save, 19 will print, 20 did print); the action handler's
  // result, 0 without one.
  int32_t RunDocumentAction(int32_t trigger);
  // The catalog's ViewerPreferences, PageMode (unless skip_page_mode) and
  // PageLayout applied to a new view. 0 without view or catalog.
  int32_t ApplyInitialView(IReader_PDFViewHost* view, int32_t skip_page_mode);
  void ShowNavigationPanel(IReader_PDFViewHost* view, const CKL_ByteString& name);
  // 1 for a portfolio whose Producer is not one of this program's names.
  int32_t IsForeignPortfolio();
  // Puts the program's cover sheet in place of the portfolio's first page.
  void InsertPortfolioCover();

  // Saving. The second never-saved mark goes once a Save As wrote the
  // document (IsNewDocument answers 0 from then on).
  void ClearNewDocumentMark() { new_document_ = 0; }
  // Borrowed: the bytes the document was opened from in memory (null
  // without); valid while this object lives.
  const uint8_t* GetMemoryData() const { return memory_data_.get(); }
  uint32_t GetMemorySize() const { return memory_size_; }
  // After a save replaced the document's file, or moved the document to
  // another file: the parser reads path again (through the source
  // provider's reader when there is one), keeping the document and the
  // objects it loaded; file streams are re-pointed at the new bytes. The
  // path is the parser's opening path meanwhile. The file writer, which
  // borrows from the parse, is dropped before the parser reads again
  // (RemakeWriter makes the next). 1 on success; 0 leaves the document as
  // it was in memory.
  int32_t ReparseAfterSave(const CKL_WideString& path);
  // The file stream, when there is one, closed and opened again on path.
  // False when it cannot be opened there (it stays closed).
  bool MoveFileStream(const CKL_WideString& path);
  // A new file writer over the document (its predecessor's own encryption
  // dropped first, when the parse it borrows from still stands).
  void RemakeWriter();

  // Set on the close path that must not run the will-close action.
  void SetSkipWillClose(int32_t flag) { skip_will_close_ = flag; }
  int32_t GetSkipWillClose() const { return skip_will_close_; }
  int32_t GetDisplayDocTitle() const { return display_doc_title_; }
  // The DetectXFA answer of the last Open (before an engine decided).
  int32_t GetDetectedXFAKind() const { return detected_xfa_kind_; }

  // Runs the document-level additional actions from the application's
  // will-close, will-save and did-save dispatch for this object's document.
  static void InstallDocumentActions();
  // Borrowed: the live object whose document object is document, or null.
  static CReader_PDFDoc* FromDocument(IReader_Document* document);

  // IReader_DocOwner.
  int32_t GetXFAKind() override { return xfa_kind_; }
  void SetXFAKind(int32_t kind) override { xfa_kind_ = kind; }
  void* GetXFADocument() override { return xfa_form_; }
  CXFA_DocView* GetXFADocView() override { return xfa_view_; }
  CPDF_Parser* GetParser() override { return parser_; }
  CPDF_FileWriter* GetFileWriter() override { return writer_.get(); }
  CReader_DocSourceProvider* GetSourceProvider() override { return provider_; }
  CKL_WideString GetPath(int32_t /*flag*/) override { return path_; }
  int32_t IsNewDocument() override { return owns_document_ && new_document_; }
  uint32_t GetPermissions() override;
  void SetPermissions(uint32_t bits) override;
  uint32_t CheckPermission(uint32_t mask) override;
  void CloseFileStream() override;
  void ReopenFileStream() override;
  void SetChangeFlag(ChangeFlag flag) override { change_flags_ |= 1u << flag; }
  void ClearChangeFlags() override { change_flags_ = 0; }
  uint32_t GetChangeFlags() const { return change_flags_; }

 private:
  struct XFAHost;

  int32_t ReportCorrupted(int32_t quiet);
  // Closes and forgets the XFA form.
  void CloseXFA();
  // Ends what an open made: the writer (its own encryption dropped first),
  // the wrapper with the parsed document, the file stream, an owned
  // document, the provider reader.
  void DropParsedState();
  int32_t LoadXFA(int32_t quiet);
  float PageSize(int32_t index, bool height);

  std::unique_ptr<CReader_PDFOpener> opener_;
  std::unique_ptr<XFAHost> xfa_host_;
  // The program's host of the XFA form, when the program makes one; the
  // placeholder above stands in otherwise.
  std::unique_ptr<IReader_XFADocHost> xfa_doc_host_;
  CPDF_Parser* parser_ = nullptr;
  CPDF_Document* document_ = nullptr;
  CXFA_FormDoc* xfa_form_ = nullptr;
  // The handler of the engine that made the form (borrowed): only it ends
  // the form.
  CXFA_DocHandler* xfa_handler_ = nullptr;
  CKL_WideString path_;
  std::unique_ptr<uint8_t[]> memory_data_;
  uint32_t memory_size_ = 0;
  std::unique_ptr<CReader_MFCFileStream> stream_;
  std::unique_ptr<CPDF_Document> owned_document_;
  int32_t owns_document_ = 0;
  int32_t new_document_ = 0;
  CKL_WideString password_;
  std::unique_ptr<CPDF_FileWriter> writer_;
  std::unique_ptr<CReader_Document> document_object_;
  int32_t skip_will_close_ = 0;
  int32_t xfa_kind_ = kNoXFA;
  int32_t detected_xfa_kind_ = kNoXFA;
  CXFA_DocView* xfa_view_ = nullptr;
  CReader_DocSourceProvider* provider_ = nullptr;
  std::unique_ptr<CReader_ProviderFileRead> provider_reader_;
  int32_t page_count_ = 0;
  int32_t display_doc_title_ = 0;
  uint32_t change_flags_ = 0;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PDFDOC_H_

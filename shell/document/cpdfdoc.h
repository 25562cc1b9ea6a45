// CPDFDoc: the framework document behind every PDF (and FDF) tab. It opens
// a file (a plain path, or an FDF file that names its PDF, locally or at a
// URL), makes new untitled documents, adopts a core document loaded
// elsewhere, keeps the title at the file name, and closes. The PDF side
// (parser, password loop, messages, the object-model document) lives in
// the document operations object it carries; this class answers that
// object's questions about its owner.
#ifndef SHELL_DOCUMENT_CPDFDOC_H_
#define SHELL_DOCUMENT_CPDFDOC_H_

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/objects/document/creader_pdfdoc.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_ole.h"

class CPDF_Document;
class FwArchive;
class CReader_DocSourceProvider;
class CReader_Document;

// "\nCould not open file.\nFile not found." after the path.
inline constexpr UINT kReaderFileNotFoundString = 61460;
// The first untitled name; the next ones are "Untitled%d.pdf".
inline constexpr const char16_t* kReaderUntitledName = u"Untitled.pdf";

class CPDFDoc : public KitOleServerDoc {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Compound-file storage on.
  CPDFDoc();
  // In order: the XFA packet buffers, the three strings, the document
  // operations object (which tells the listeners the document object goes,
  // takes it off the application's list and frees it with the parser).
  ~CPDFDoc() override;

  // The framework's new document, unchanged.
  BOOL OnNewDocument() override;
  // Opens path (an FDF file opens the PDF it names and keeps the FDF as
  // the form data path). Every failure was shown to the user (except a
  // cancelled password dialog) and answers FALSE; the object-model
  // document then has no core document.
  BOOL OnOpenDocument(LPCWSTR path) override;
  // The PDF the FDF file belongs to: its "F" target, joined to the FDF's
  // folder when relative, a URL unchanged, or the user's choice in the
  // open dialog when it names none. Empty when the FDF does not parse or
  // the dialog was cancelled.
  CKL_WideString GetFDFTargetPath(const CKL_WideString& fdf_path);
  // A new empty PDF named "Untitled.pdf", or "Untitled<N>.pdf" with the
  // first N from 1 that no open document has (letter case ignored).
  BOOL NewUntitled();
  // Adopts core (owned from now on, also on failure) under path, marked
  // modified so that closing asks to save it.
  BOOL AttachNewDocument(std::unique_ptr<CPDF_Document> core, const CKL_WideString& path);
  // An embedded document takes title; every other one the file name of
  // the path that was opened, whatever title is passed.
  void SetTitle(LPCWSTR title) override;
  // The document has no menu of its own: the main frame's stays.
  HMENU GetDefaultMenu() { return nullptr; }
  // Tells the listeners the document closes and lets its handler go of
  // it, then closes the frames (and deletes the document with auto-delete).
  void OnCloseDocument() override;
  // The last reference gone: the close, marked as a final release.
  void OnFinalRelease() override;

  // The owner operations of the document operations object. With flag 0
  // the framework's path name when there is one, else (and with any other
  // flag) the path that was opened.
  CKL_WideString& GetDocPath(CKL_WideString& out, int32_t flag);
  // Borrowed: the provider that supplies the document; the object-model
  // document rebuilds its pages through it.
  void SetDocHandler(CReader_DocSourceProvider* handler);

  // Writes a 110 x 150 JPEG picture of the first page of the file at
  // source_path to output_path, silently (no message, no password
  // dialog). 1 when the file was written, else 0; both paths must be
  // non-null and non-empty. Meant for a temporary document that never gets
  // a window.
  int32_t RenderCoverImage(LPCWSTR source_path, LPCWSTR output_path);

  // Storing: the embedding block (the path header when the document has a
  // path name, then the PDF, full or incremental as the object-model
  // document asks). Loading, only for an embedded document: the block read
  // back into the bytes the open parses.
  void Serialize(FwArchive& archive) override;
  // The PDF of a stored block becomes the bytes the open parses (a copy),
  // and a header's path the stored path. False when the block holds no PDF
  // bytes (then there are none to open).
  bool ReadEmbeddingBlock(const uint8_t* data, size_t size);

  // A container's command: 50 stores the text it carries as the host
  // text, 51 the window it carries as the browser host's window; 52, while
  // a view is active in place, switches that view's toolbar host state (0
  // off, with the kit's colours read again; anything else on). Every
  // command answers E_NOTIMPL to the container.
  HRESULT OnExecOleCmd(const GUID* group, DWORD command, DWORD options, VARIANT* in,
                       VARIANT* out) override;
  static constexpr DWORD kHostCmdSetText = 50;
  static constexpr DWORD kHostCmdSetHostWindow = 51;
  static constexpr DWORD kHostCmdToolbarHost = 52;

  // A container inserts a new object: the framework's new embedding, then
  // the open dialog (PDF and FDF files, several at once) owned by the
  // foreground window; each chosen path is opened in turn and the last
  // one stays. The document is then marked changed and its items updated.
  // FALSE only when the framework's new document failed.
  BOOL OnNewEmbedding(IStream* storage) override;
  // The document's server item (deleted with the document).
  FwOleServerItem* OnGetEmbeddedItem() override;
  // The framework's document-object server for site (none on this system).
  void* GetDocObjectServer(void* site) override;
  // The kit's show; when showing, the first frame's title is updated.
  void OnShowDocument(BOOL show) override;
  // A changed document writes its embedding back to its storage (a failure
  // is swallowed). Always TRUE.
  BOOL OnUpdateDocument() override;

  // The persist-moniker interface a browser host loads the document
  // through: the class id of the template's factory, and Load keeps the
  // moniker's display name; everything else is not implemented.
  struct PersistMoniker final : FwInterfacePart<CPDFDoc, IPersistMoniker> {
    using FwInterfacePart::FwInterfacePart;
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override { return E_NOTIMPL; }
    HRESULT Load(BOOL fully_available, IMoniker* moniker, IBindCtx* context, DWORD mode) override;
    HRESULT Save(IMoniker*, IBindCtx*, BOOL) override { return E_NOTIMPL; }
    HRESULT SaveCompleted(IMoniker*, IBindCtx*) override { return E_NOTIMPL; }
    HRESULT GetCurMoniker(IMoniker**) override { return E_NOTIMPL; }
  };
  PersistMoniker m_xPersistMoniker{this};
  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }

  // Lets every view import the form data path (in view order).
  void ImportFormDataInViews();

  CReader_PDFDoc& GetPDFDoc() { return operations_; }
  // Borrowed: the object-model document, or null.
  CReader_Document* GetReaderDocument() const { return operations_.GetDocument(); }
  CPDF_Document* GetPDFDocument() const { return operations_.GetPDFDocument(); }
  // The value the template hands every document handler at the open.
  void SetOpenValue(int32_t value) { open_value_ = value; }
  int32_t GetOpenValue() const { return open_value_; }
  const CKL_WideString& GetFormDataPath() const { return form_data_path_; }
  void SetFormDataPath(const CKL_WideString& path) { form_data_path_ = path; }
  const CKL_WideString& GetMonikerName() const { return moniker_name_; }
  void SetMonikerName(const CKL_WideString& name) { moniker_name_ = name; }
  const CKL_WideString& GetHostText() const { return host_text_; }
  void SetHostText(const CKL_WideString& text) { host_text_ = text; }
  // The last written XFA packet of a key (0 "datasets", 1 "form"), or
  // null; owned by the document.
  const std::vector<uint8_t>* GetXFAPacket(uint32_t key) const;
  void SetXFAPacket(uint32_t key, std::vector<uint8_t> bytes);
  // Set by the final release, read by the document operations object.
  bool IsFinalRelease() const { return final_release_; }

  // Saving (cpdfdoc_save.cpp, cpdfdoc_saveas.cpp, cpdfdoc_xfasave.cpp).
  // Messages: 2040 the path is open in another tab, 2042 the file cannot
  // be replaced, 2047 the question before a changed document closes.
  static constexpr UINT kOpenElsewhereString = 2040;
  static constexpr UINT kCannotReplaceString = 2042;
  static constexpr UINT kSaveChangesString = 2047;
  using SaveDoneProc = IReader_Document::SaveDoneProc;

  // The view's Save command for a document that is not embedded: Save As
  // for a never-saved document, the read-only route when the file cannot
  // be written, else Save.
  void SaveCommand();
  // Writes the document over its stored file through the temporary file
  // "~$<name>" beside it (in full, or appended when the object-model
  // document asks for incremental saves) and reads it from there again.
  // A ".tvf" book is never written and answers true. callback (may be
  // null) is called with the written temporary file before it replaces
  // the stored one. False when nothing was saved; the user was told why
  // unless a document handler refused.
  bool Save(SaveDoneProc callback, void* data);
  // Save As of a never-saved document through the save-as dialog. True
  // when the chosen PDF file was written (a text export writes its file
  // but answers false: the document itself is not saved).
  bool SaveAs();
  // Read-only file: after 2042 with OK and Cancel, a new path asked and
  // saved to. False on Cancel or an empty answer.
  bool SaveReadOnly(int32_t reopen);
  // Whether the file at path cannot be written (an empty path cannot); a
  // file that is not found counts as writable.
  static bool IsReadOnlyFile(const CKL_WideString& path);
  // The path the user chose in a save dialog for PDF files, or empty.
  CKL_WideString AskSavePath();
  // Saves to path for a module or the read-only route. reopen 1 lets the
  // document move to the new file (unless keep_path); the save-what choice
  // 1 or an unchanged document copies the file on disk instead and
  // answers false. True when the file was written.
  bool SaveToPath(const CKL_WideString& path, int32_t reopen, SaveDoneProc callback, void* data,
                  int32_t keep_path);
  // Writes the document to path directly; the path becomes the stored
  // path. True when written.
  bool SaveCopyToPath(const CKL_WideString& path);
  // Save As a Copy: the stored file as it is on disk copied to a chosen
  // path, and the document moved there.
  void SaveAsCopy();
  // Copies the stored file (or the bytes the document was opened from) to
  // path; unless no_switch, embedded or the copy failed, the document then
  // reads from path. True when path holds the document afterwards.
  bool CopyFileTo(const CKL_WideString& path, int32_t no_switch);
  // Before a changed document closes: IDYES (saved), IDNO or IDCANCEL.
  // Unchanged and ".tvf" documents answer IDNO without asking.
  int AskSaveChanges();
  // path names the stored file (letter case ignored).
  bool IsStoredPath(const CKL_WideString& path);
  // Another open PDF document of the program is stored at path.
  bool IsOpenElsewhere(const CKL_WideString& path);
  // The titles after a change and after a save.
  void OnChanged();
  void OnSaved();
  // The framework's save (its own archive route), unchanged.
  BOOL OnSaveDocument(LPCWSTR path) override;
  // The framework's Save As (no path): a path asked for, then
  // CPDFDoc::SaveToPath with the document moving to it.
  BOOL DoSave(LPCWSTR path, BOOL replace = TRUE) override;
  // The XFA form's part of a save: widgets hear event 22 before and 16
  // after, the packets go into the PDF. Without an XFA form they do
  // nothing and answer false.
  bool PrepareXFAForSave();
  bool FinishXFASave();
  bool WriteXFAPackets();

 private:
  // The document operations object with the owner questions answered by
  // this document, and the saves the object-model document asks for.
  class Operations : public CReader_PDFDoc {
   public:
    explicit Operations(CPDFDoc* doc) : doc_(doc) {}
    CKL_WideString& GetPath(CKL_WideString& out, int32_t flag) override;
    CKL_WideString GetPath(int32_t flag) override;
    void SetSourceProvider(CReader_DocSourceProvider* provider) override;
    int32_t IsEmbedded() override;
    void SetModifiedFlag() override;
    void UpdateContainerItems() override;
    void RefreshFrameTitles() override;
    int32_t Save(IReader_Document::SaveDoneProc callback, void* data) override;
    int32_t SaveAs(const CKL_WideString& path, int32_t flag, intptr_t a, intptr_t b,
                   intptr_t c) override;
    // A full copy written to path; the document's file and change state
    // stay as they are.
    int32_t SaveCopy(const CKL_WideString& path) override;
    CKL_WideString GetTitle() override { return doc_->GetTitle(); }

   private:
    friend class CPDFDoc;
    void SetProviderOnly(CReader_DocSourceProvider* provider) {
      CReader_PDFDoc::SetSourceProvider(provider);
    }
    CPDFDoc* doc_;
  };

  // Disposes of the object-model document (off the application's list,
  // destroyed, freed) and makes a new one for this document.
  void ReplaceReaderDocument();
  // Offers the new object-model document to the registered document
  // handlers; the first that accepts becomes its handler.
  void OfferToDocHandlers(const CKL_WideString& path);
  // Shows path + string 61460 with icon (0 for none).
  void ShowNotFound(const CKL_WideString& path, uint32_t icon);
  // The readability check that stands in for the framework's base open:
  // a regular file that opens for reading. Shows the framework's message on
  // failure.
  BOOL CheckReadable(const CKL_WideString& path);
  // Steps after a successful parse: the object-model document gets the
  // core document, joins the application's list, listeners are told; the
  // portfolio cover, the XFA layout, automatic scrolling stopped.
  void FinishOpen();
  // Lays the XFA form out when there is one; the document is marked not
  // ready meanwhile.
  void LayOutXFA();
  // The cover's end of the document: the listeners are told it closes and
  // its handler lets go of it.
  void CloseForCover();
  // The PDF the user picks for an FDF file that names none, in the open
  // dialog with initial_name; empty when cancelled.
  CKL_WideString PromptForTarget(const CKL_WideString& initial_name);

  // Save helpers (cpdfdoc_save.cpp).
  // Pending annotation edits ended, pages' changes written back.
  void CommitForSave();
  // The Info dictionary's ModDate set to now, when there is one.
  void SetModDate();
  // The whole document through the document handler to path (the
  // handler decides whether it writes it); *reopen set when it asks for
  // a reopen. False when the handler refused or the write failed.
  bool WriteThroughHandler(const CKL_WideString& path, bool* reopen);
  // The file writer to path, full or incremental as the object-model
  // document asks; the last error is shown on failure.
  bool WriteWithWriter(const CKL_WideString& path);
  // The document now lives at path: stored path, framework path name
  // (recent-file list) and frame counts.
  void MoveToPath(const CKL_WideString& path);
  // The parser reads the saved file at path; writer and page count anew.
  void ReadBackAfterSave(const CKL_WideString& path);
  // Posts the view's reopen of path (wParam flag) to the active view.
  void PostReopen(const CKL_WideString& path, WPARAM flag);
  void ClearChangeState();
  // The embedding writer (cpdfdoc_ole.cpp): false when nothing was written
  // (no object-model document, or the write failed and was shown).
  bool StoreEmbedding(FwArchive& archive);

  Operations operations_{this};
  int32_t open_value_ = 0;
  CKL_WideString form_data_path_;
  CKL_WideString moniker_name_;
  CKL_WideString host_text_;
  std::map<uint32_t, std::vector<uint8_t>> xfa_packets_;
  bool final_release_ = false;
};

#endif  // SHELL_DOCUMENT_CPDFDOC_H_

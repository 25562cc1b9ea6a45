// The application-model document as other subsystems and plug-ins reach it:
// 111 operations in a fixed order (plug-ins call them by position through
// the host function tables). The base bodies do nothing and answer 0 (1 for
// CallDocumentHook3, empty strings for the text results); the documents
// implement them. Page, view, annotation and selection mechanics behind
// the operations belong to the document class.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_DOCUMENT_H_
#define APP_OBJECTS_DOCUMENT_IREADER_DOCUMENT_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "app/objects/document/creader_annot.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Parser;
class CPDF_OCProperties;
class CPDF_FileWriter;
class CReader_PageTextModel;
class CReader_SecurityMethod;
struct CReader_ViewDest;

class IReader_Document {
 public:
  using FreeProc = void (*)(void* data);
  // Called after a save wrote its file, with the path of the written file
  // (a temporary file when saving over the document's own file); a module
  // post-processes the file there. Its presence makes the view reopen the
  // document afterwards.
  using SaveDoneProc = int32_t (*)(IReader_Document* document, const char16_t* path,
                                   void* user_data);
  using ContainerProc = void (*)(IReader_Document* document, const uint8_t* bytes, uint32_t length,
                                 void* user_data);

  virtual IReader_App* GetApp() { return nullptr; }
  virtual CPDF_Document* GetPDFDocument() { return nullptr; }
  // 0 no XFA form, 1 dynamic, 2 static; -1 without an owner.
  virtual int32_t GetXFAKind() { return 0; }
  virtual int32_t DropStaticXFA() { return 0; }
  virtual void* GetXFADocView() { return nullptr; }
  virtual CPDF_Parser* GetParser() { return nullptr; }
  virtual int32_t GetPageCount() { return 0; }
  virtual CReader_Page* GetPage(int32_t /*index*/) { return nullptr; }
  virtual int32_t ReloadPage(int32_t /*index*/) { return 0; }
  virtual int32_t IsValidPage(CReader_Page* /*page*/) { return 0; }
  virtual int32_t IsValidAnnot(CReader_Annot* /*annot*/) { return 0; }
  // Whether annot is an annotation of the document and still the object
  // whose GetSerial the caller kept: an address freed and reused by a new
  // annotation does not pass.
  int32_t IsLiveAnnot(CReader_Annot* annot, uint64_t serial) {
    return IsValidAnnot(annot) && annot->GetSerial() == serial ? 1 : 0;
  }
  virtual int32_t IsValidPageView(CReader_PageView* /*page_view*/) { return 0; }
  virtual int32_t CanModifyAnnots() { return 0; }
  virtual int32_t HasAnnotChanges() { return 0; }
  virtual int32_t IsFormModified() { return 0; }
  virtual void SetChangeMark() {}
  virtual int32_t IsModified() { return 0; }
  virtual void ClearModified() {}
  virtual int32_t IsNewDocument() { return 0; }
  virtual int32_t GetCurrentLocation(int32_t* /*page_index*/, CReader_ViewDest* /*destination*/) {
    return 0;
  }
  virtual CReader_Annot* GetFocusAnnot() { return nullptr; }
  virtual int32_t SetFocusAnnot(CReader_Annot* /*annot*/) { return 0; }
  virtual int32_t SetStoredValue(intptr_t /*value*/) { return 0; }
  virtual intptr_t GetStoredValue() { return 0; }
  virtual void SetMarks(intptr_t /*value*/) {}
  virtual intptr_t GetMarks() { return 0; }
  virtual void ClearMarks() {}
  virtual CReader_PageTextModel* GetPageTextModel(int32_t /*index*/) { return nullptr; }
  virtual void* GetTextSelection() { return nullptr; }
  virtual void AddToSelection(CReader_Annot* /*annot*/) {}
  virtual void ClearAnnotSelection() {}
  virtual void RemoveFromSelection(CReader_Annot* /*annot*/) {}
  virtual CReader_Annot* GetSelectedAnnot(int32_t /*index*/) { return nullptr; }
  virtual int32_t GetSelectedAnnotCount() { return 0; }
  virtual int32_t KillFocus() { return 0; }
  virtual CKL_WideString& GetFilePath(CKL_WideString& out, int32_t /*flag*/) {
    out.Empty();
    return out;
  }
  virtual CJS_ScriptRuntime* GetScriptRuntime() { return nullptr; }
  // Saves to path for a module: a is a SaveDoneProc (or 0), b its user
  // data, c non-zero keeps the document on its own file afterwards.
  virtual int32_t SaveAs(const CKL_WideString& /*path*/, intptr_t /*a*/, intptr_t /*b*/,
                         intptr_t /*c*/) {
    return 0;
  }
  virtual int32_t UpdateContainer(ContainerProc /*callback*/, void* /*user_data*/) { return 0; }
  virtual int32_t ReservedOperation(intptr_t /*value*/) { return 0; }
  virtual int32_t Save(SaveDoneProc /*callback*/, void* /*user_data*/) { return 0; }
  virtual void DoNothing() {}
  virtual int32_t GetViewCount() { return 0; }
  virtual CReader_DocView* GetCurrentView() { return nullptr; }
  virtual CReader_DocView* GetView(int32_t /*index*/) { return nullptr; }
  virtual int32_t HasView(CReader_DocView* /*view*/) { return 0; }
  virtual CPDF_OCProperties* GetOCProperties() { return nullptr; }
  virtual void SetSnapshotRegion(int32_t /*flag*/, float /*left*/, float /*right*/,
                                 float /*bottom*/, float /*top*/, int32_t /*page_index*/) {}
  // The snapshot region as set: its flag, rectangle and page index.
  virtual int32_t GetSnapshotRegion(float* /*left*/, float* /*right*/, float* /*bottom*/,
                                    float* /*top*/, int32_t* /*page_index*/) {
    return 0;
  }
  virtual CKL_WideString& GetPassword(CKL_WideString& out) {
    out.Empty();
    return out;
  }
  virtual void SetPermissions(uint32_t /*bits*/) {}
  virtual uint32_t GetPermissions() { return 0; }
  virtual uint32_t CheckPermission(uint32_t /*mask*/) { return 0; }
  virtual CPDF_FileWriter* GetFileWriter() { return nullptr; }
  virtual void ExecuteSave() {}
  virtual void ExecuteSaveAs() {}
  virtual int32_t InsertPages(int32_t /*index*/, IReader_Document* /*source*/,
                              const CKL_DWordArray* /*pages*/) {
    return 0;
  }
  virtual int32_t CopyPagesTo(const CKL_DWordArray* /*pages*/, IReader_Document* /*target*/) {
    return 0;
  }
  virtual int32_t DeletePages(int32_t /*index*/, int32_t /*count*/) { return 0; }
  virtual int32_t ReplacePages(int32_t /*index*/, IReader_Document* /*source*/,
                               const CKL_DWordArray* /*pages*/) {
    return 0;
  }
  virtual int32_t ExchangePages(int32_t /*a*/, int32_t /*b*/) { return 0; }
  virtual int32_t SetPageRotation(int32_t /*index*/, int32_t /*quarter_turns*/) { return 0; }
  virtual int32_t SetPageBoxes(int32_t /*index*/, const CKL_FloatRect* /*media*/,
                               const CKL_FloatRect* /*crop*/) {
    return 0;
  }
  virtual void* CreatePrintJob() { return nullptr; }
  virtual int32_t ReleaseObject(void* /*object*/) { return 0; }
  virtual void* GetInterForm() { return nullptr; }
  virtual void SetInterForm(void* /*form*/) {}
  virtual int32_t RepaintViews(CReader_DocView* /*except*/) { return 0; }
  virtual int32_t RepaintAnnotsOfType(const char* /*subtype*/) { return 0; }
  virtual void SetPrivateData(void* /*key*/, void* /*data*/, FreeProc /*free*/) {}
  virtual void* GetPrivateData(void* /*key*/) { return nullptr; }
  virtual void* GetTextSearcher() { return nullptr; }
  virtual void* GetBookmarkState() { return nullptr; }
  virtual int32_t SetSelection(CKL_ByteString /*handler*/, void* /*data*/) { return 0; }
  virtual void* ChangeSelectionDataEx(void* /*data*/, intptr_t /*value*/) { return nullptr; }
  virtual void* ChangeSelectionData(void* /*data*/, intptr_t /*value*/) { return nullptr; }
  virtual void* GetSelectionData() { return nullptr; }
  virtual CKL_ByteString& GetSelectionName(CKL_ByteString& out) {
    out.Empty();
    return out;
  }
  virtual int32_t NotifySelection() { return 0; }
  virtual void ClearSelection(int32_t /*notify*/) {}
  virtual int32_t DeleteSelection() { return 0; }
  virtual int32_t CopySelection() { return 0; }
  virtual int32_t SetCapture(CKL_ByteString /*handler*/, void* /*data*/) { return 0; }
  virtual void* GetCaptureData() { return nullptr; }
  virtual CKL_ByteString& GetCaptureName(CKL_ByteString& out) {
    out.Empty();
    return out;
  }
  virtual void ReleaseCapture() {}
  virtual int32_t SetAuxFlag(int32_t /*value*/) { return 0; }
  virtual int32_t GetAuxFlag() { return 0; }
  virtual void* GetXFADocument() { return nullptr; }
  virtual int32_t SetThumbnailSelection(const CKL_DWordArray* /*list*/) { return 0; }
  virtual int32_t GetThumbnailSelection(CKL_DWordArray* /*out*/) { return 0; }
  virtual int32_t ImportXFAData(const CKL_WideString& /*path*/, int32_t /*flag*/) { return 0; }
  virtual int32_t ExportXFAData(const CKL_WideString& /*path*/, int32_t /*format*/) { return 0; }
  virtual CReader_DocSourceProvider* GetSourceProvider() { return nullptr; }
  virtual void SetAuxValue(intptr_t /*value*/) {}
  virtual intptr_t GetAuxValue() { return 0; }
  virtual void SetAuxValue2(intptr_t /*value*/) {}
  virtual intptr_t GetAuxValue2() { return 0; }
  virtual void CloseFileIfPath(CKL_WideString /*path*/) {}
  virtual void ReopenFileIfPath(CKL_WideString /*path*/) {}
  virtual int32_t CheckPageLabels() { return 0; }
  virtual int32_t GetPageLabelsPlain() { return 0; }
  virtual void SetPageLabelsPlain(int32_t /*value*/) {}
  virtual int32_t CallDocumentHook1() { return 0; }
  virtual int32_t CallDocumentHook2() { return 0; }
  virtual int32_t CallDocumentHook3() { return 1; }
  virtual int32_t CallDocumentHook4() { return 0; }
  virtual int32_t IsAnyViewBusy() { return 0; }
  virtual void SetStateValue(int32_t /*kind*/, intptr_t /*value*/) {}
  // The value last set for the kind; 0 for a kind never set.
  virtual intptr_t GetStateValue(int32_t /*kind*/) { return 0; }
  virtual int32_t AreStatesClearBelow(int32_t /*kind*/) { return 0; }
  virtual int32_t GetLatch() { return 0; }
  virtual void SetLatch() {}
  // Marked while a full search reads the document; nothing else reads it
  // yet. After the numbered operations, so plug-ins see no change.
  virtual void SetBusy(int32_t /*flag*/) {}
  virtual int32_t IsBusy() { return 0; }
  // The application's security service with this document as argument
  // (ireader_document_security.cpp); 0 or null without a service.
  // Borrowed: the method, valid while the service lives.
  virtual CReader_SecurityMethod* FindSecurityMethod();
  virtual int32_t EnsureOwnerAccess();
  virtual int32_t ConfirmSecurityChange();
  virtual int32_t IsSecured();
  // The secured flag the security module keeps on the document; nothing
  // but the module reads it.
  virtual void SetSecured(int32_t /*flag*/) {}
  virtual int32_t GetSecuredFlag() { return 0; }

 protected:
  // Documents are ended by their owner through the concrete class.
  ~IReader_Document() = default;
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_DOCUMENT_H_

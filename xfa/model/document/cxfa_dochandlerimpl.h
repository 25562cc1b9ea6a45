// The model's document handler: each operation works on the form document
// the handle is (CXFA_FormDocument), and a null handle is ignored.
#ifndef XFA_MODEL_DOCUMENT_CXFA_DOCHANDLERIMPL_H_
#define XFA_MODEL_DOCUMENT_CXFA_DOCHANDLERIMPL_H_

#include "xfa/model/cxfa_dochandler.h"

class CXFA_FormDocument;

class CXFA_DocHandlerImpl final : public CXFA_DocHandler {
 public:
  void ReleaseDoc(CXFA_FormDoc* doc) override;
  IXFA_FormDocHost* GetDocHost(CXFA_FormDoc* doc) override;
  int32_t IsStaticForm(CXFA_FormDoc* doc) override;
  int32_t StartLoad(CXFA_FormDoc* doc) override;
  int32_t DoLoad(CXFA_FormDoc* doc, IKL_PauseCheck* pause) override;
  void FinishLoad(CXFA_FormDoc* doc) override;
  CXFA_DocView* CreateDocView(CXFA_FormDoc* doc, uint32_t key) override;
  int32_t CountPackets(CXFA_FormDoc* doc) override;
  void GetPacketName(CXFA_FormDoc* doc, int32_t index, CKL_WideString& name) override;
  // The checksum argument is 0 from every caller: no checksum text is
  // written.
  int32_t ExportPacket(CXFA_FormDoc* doc, const char* packet, IKL_FileWrite* stream,
                       int32_t package, int32_t checksum, int32_t flags) override;
  // A set that builds the form from a stored template and the datasets.
  CXFA_PacketSet* CreatePacketSet(CXFA_FormDoc* doc) override;
  // The form built by the closed set (made by CreatePacketSet); without
  // one, the document's own form packet.
  int32_t ExportFormPacket(CXFA_FormDoc* doc, CXFA_PacketSet* packets,
                           IKL_FileWrite* stream) override;
  void CloseDoc(CXFA_FormDoc* doc) override;
  int32_t ImportData(CXFA_FormDoc* doc, IKL_FileRead* stream, int32_t whole_packet) override;
  CXFA_ScriptContext* SetJavaScriptRuntime(CXFA_FormDoc* doc, CXFA_ScriptRuntime* runtime) override;
  CXFA_ScriptRuntime* GetJavaScriptRuntime(CXFA_FormDoc* doc) override;
  void GetTemplateRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetFormRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetConfigRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetLocaleSetRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetDataRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetDatasetsRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetDataDescriptionRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetConnectionSetRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
  void GetSourceSetRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) override;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_DOCHANDLERIMPL_H_

#include "xfa/model/document/cxfa_dochandlerimpl.h"

#include <new>

#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_packetsetimpl.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/script/cxfa_scriptservices.h"

namespace xfa_dochandler {

CXFA_FormDocument* Doc(CXFA_FormDoc* doc) { return static_cast<CXFA_FormDocument*>(doc); }

void PacketRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc, const char16_t* name) {
  CXFA_Document* dom = doc ? Doc(doc)->GetXFADocument() : nullptr;
  CXFA_Node* packet = dom ? dom->GetPacket(name) : nullptr;
  root = CXFA_ScriptNodeRef::CreateForNode(packet);
}

}  // namespace xfa_dochandler

using xfa_dochandler::Doc;

void CXFA_DocHandlerImpl::ReleaseDoc(CXFA_FormDoc* doc) { delete Doc(doc); }

IXFA_FormDocHost* CXFA_DocHandlerImpl::GetDocHost(CXFA_FormDoc* doc) {
  return doc ? Doc(doc)->GetDocHost() : nullptr;
}

int32_t CXFA_DocHandlerImpl::IsStaticForm(CXFA_FormDoc* doc) {
  return doc ? Doc(doc)->IsStaticForm() : 0;
}

int32_t CXFA_DocHandlerImpl::StartLoad(CXFA_FormDoc* doc) {
  return doc ? Doc(doc)->StartLoad() : -3;
}

int32_t CXFA_DocHandlerImpl::DoLoad(CXFA_FormDoc* doc, IKL_PauseCheck* pause) {
  return doc ? Doc(doc)->DoLoad(pause) : -3;
}

void CXFA_DocHandlerImpl::FinishLoad(CXFA_FormDoc* doc) {
  if (doc) Doc(doc)->FinishLoad();
}

CXFA_DocView* CXFA_DocHandlerImpl::CreateDocView(CXFA_FormDoc* doc, uint32_t key) {
  return doc ? Doc(doc)->CreateDocView(key) : nullptr;
}

int32_t CXFA_DocHandlerImpl::CountPackets(CXFA_FormDoc* doc) {
  return doc ? Doc(doc)->CountPackets() : 0;
}

void CXFA_DocHandlerImpl::GetPacketName(CXFA_FormDoc* doc, int32_t index, CKL_WideString& name) {
  if (doc) Doc(doc)->GetPacketName(index, name);
}

int32_t CXFA_DocHandlerImpl::ExportPacket(CXFA_FormDoc* doc, const char* packet,
                                          IKL_FileWrite* stream, int32_t package,
                                          int32_t /*checksum*/, int32_t flags) {
  if (!doc || !packet) return 0;
  return Doc(doc)->ExportPacket(CKL_WideString::FromUTF8(packet), stream, package != 0, nullptr,
                                static_cast<uint32_t>(flags))
             ? 1
             : 0;
}

CXFA_PacketSet* CXFA_DocHandlerImpl::CreatePacketSet(CXFA_FormDoc* doc) {
  return doc ? new (std::nothrow) CXFA_PacketSetImpl : nullptr;
}

int32_t CXFA_DocHandlerImpl::ExportFormPacket(CXFA_FormDoc* doc, CXFA_PacketSet* packets,
                                              IKL_FileWrite* stream) {
  if (!doc || !stream) return 0;
  // Only this handler's sets come back here.
  auto* set = static_cast<CXFA_PacketSetImpl*>(packets);
  CXFA_Document* built = set && set->IsClosed() ? set->GetDocument() : nullptr;
  if (!built) return Doc(doc)->ExportPacket(u"form", stream, true, nullptr, 0) ? 1 : 0;
  CXFA_PacketExporter* exporter = XFA_CreatePacketExporter(built);
  if (!exporter) return 0;
  const bool written = exporter->Export(u"form", stream, XFA_EXPORT_Wrapper, nullptr);
  exporter->Release();
  return written ? 1 : 0;
}

void CXFA_DocHandlerImpl::CloseDoc(CXFA_FormDoc* doc) {
  if (doc) Doc(doc)->Close();
}

int32_t CXFA_DocHandlerImpl::ImportData(CXFA_FormDoc* doc, IKL_FileRead* stream,
                                        int32_t whole_packet) {
  return doc ? Doc(doc)->ImportData(stream, whole_packet != 0) : 0;
}

CXFA_ScriptContext* CXFA_DocHandlerImpl::SetJavaScriptRuntime(CXFA_FormDoc* doc,
                                                              CXFA_ScriptRuntime* runtime) {
  return doc ? Doc(doc)->SetJavaScriptRuntime(runtime) : nullptr;
}

CXFA_ScriptRuntime* CXFA_DocHandlerImpl::GetJavaScriptRuntime(CXFA_FormDoc* doc) {
  return doc ? Doc(doc)->GetJavaScriptRuntime() : nullptr;
}

void CXFA_DocHandlerImpl::GetTemplateRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"template");
}

void CXFA_DocHandlerImpl::GetFormRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"form");
}

void CXFA_DocHandlerImpl::GetConfigRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"config");
}

void CXFA_DocHandlerImpl::GetLocaleSetRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"localeSet");
}

void CXFA_DocHandlerImpl::GetDataRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"data");
}

void CXFA_DocHandlerImpl::GetDatasetsRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"datasets");
}

void CXFA_DocHandlerImpl::GetDataDescriptionRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"dataDescription");
}

void CXFA_DocHandlerImpl::GetConnectionSetRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"connectionSet");
}

void CXFA_DocHandlerImpl::GetSourceSetRoot(CXFA_ScriptNodeRef& root, CXFA_FormDoc* doc) {
  xfa_dochandler::PacketRoot(root, doc, u"sourceSet");
}

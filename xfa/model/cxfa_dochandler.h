// The operations on an XFA form document: loading in steps, its kind, its
// view, its packets (names, export, data import, their roots as script
// nodes), its JavaScript runtime and its end. XFA_CreateApp's application
// hands out the model's handler; operations added after the first ones
// answer neutrally here so that stand-ins need not override them.
#ifndef XFA_MODEL_CXFA_DOCHANDLER_H_
#define XFA_MODEL_CXFA_DOCHANDLER_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_DocView;
class CXFA_FormDoc;
class CXFA_PacketSet;
class CXFA_ScriptContext;
class CXFA_ScriptNodeRef;
class CXFA_ScriptRuntime;
class IKL_FileRead;
class IKL_FileWrite;
class IKL_PauseCheck;
class IXFA_FormDocHost;

class CXFA_DocHandler {
 public:
  // What DoLoad answers once the document is loaded.
  static constexpr int32_t kLoaded = 100;

  virtual ~CXFA_DocHandler() = default;
  virtual int32_t StartLoad(CXFA_FormDoc* doc) = 0;
  // Progress up to kLoaded; negative on failure.
  virtual int32_t DoLoad(CXFA_FormDoc* doc, IKL_PauseCheck* pause) = 0;
  virtual void FinishLoad(CXFA_FormDoc* doc) = 0;
  // 1 for a static form (the PDF's pages stand), 0 for a dynamic one.
  virtual int32_t IsStaticForm(CXFA_FormDoc* doc) = 0;
  // Borrowed: the document's view under the key, made on first request.
  virtual CXFA_DocView* CreateDocView(CXFA_FormDoc* doc, uint32_t key) = 0;
  virtual void CloseDoc(CXFA_FormDoc* doc) = 0;
  virtual void ReleaseDoc(CXFA_FormDoc* doc) = 0;
  // ExportPacket's flags: the packet goes to the form's server, so the
  // values of password fields are written too; without it they are left
  // out (saved files and exports never hold them).
  static constexpr int32_t kExportForSubmission = 0x100;

  // Writes the packet ("data", "form", "datasets") as XML into the stream;
  // package non-zero writes the packet's own start and end tags, checksum
  // is 0, flags are kExportForSubmission or 0. Non-zero on success.
  virtual int32_t ExportPacket(CXFA_FormDoc* doc, const char* packet, IKL_FileWrite* stream,
                               int32_t package, int32_t checksum, int32_t flags) = 0;
  // Owned by the caller (Release): an empty packet set for the document,
  // or null when the handler has none.
  virtual CXFA_PacketSet* CreatePacketSet(CXFA_FormDoc* /*doc*/) { return nullptr; }
  // Writes the "form" packet, laid out against the packets of the set, as
  // XML into the stream. Non-zero on success.
  virtual int32_t ExportFormPacket(CXFA_FormDoc* /*doc*/, CXFA_PacketSet* /*packets*/,
                                   IKL_FileWrite* /*stream*/) {
    return 0;
  }
  // The PDF holding the document was saved.
  virtual void DidSave(CXFA_FormDoc* /*doc*/) {}

  // Borrowed: the host given when the document was made.
  virtual IXFA_FormDocHost* GetDocHost(CXFA_FormDoc* /*doc*/) { return nullptr; }
  // The packets under the package root and their class names (name is
  // left as it was for an index out of range).
  virtual int32_t CountPackets(CXFA_FormDoc* /*doc*/) { return 0; }
  virtual void GetPacketName(CXFA_FormDoc* /*doc*/, int32_t /*index*/, CKL_WideString& /*name*/) {}
  // Replaces the form's data with the XML of the stream (borrowed): with
  // whole_packet a whole package, else a datasets or data packet. The
  // importer's result; 0 when the stream parses as neither (the data is
  // then untouched).
  virtual int32_t ImportData(CXFA_FormDoc* /*doc*/, IKL_FileRead* /*stream*/,
                             int32_t /*whole_packet*/) {
    return 0;
  }
  // Keeps the forms layer's JavaScript runtime (borrowed; it must outlive
  // the document's Close) and answers its context.
  virtual CXFA_ScriptContext* SetJavaScriptRuntime(CXFA_FormDoc* /*doc*/,
                                                   CXFA_ScriptRuntime* /*runtime*/) {
    return nullptr;
  }
  virtual CXFA_ScriptRuntime* GetJavaScriptRuntime(CXFA_FormDoc* /*doc*/) { return nullptr; }
  // The packet roots as script node handles; root is left null when the
  // packet is absent.
  virtual void GetTemplateRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetFormRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetConfigRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetLocaleSetRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetDataRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetDatasetsRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetDataDescriptionRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetConnectionSetRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
  virtual void GetSourceSetRoot(CXFA_ScriptNodeRef& /*root*/, CXFA_FormDoc* /*doc*/) {}
};

#endif  // XFA_MODEL_CXFA_DOCHANDLER_H_

// The operations on an XFA form document: loading in steps, its kind, its
// view, packet export and its end.
#ifndef XFA_MODEL_CXFA_DOCHANDLER_H_
#define XFA_MODEL_CXFA_DOCHANDLER_H_

#include <cstdint>

class CXFA_DocView;
class CXFA_FormDoc;
class CXFA_PacketSet;
class IKL_FileWrite;
class IKL_PauseCheck;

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
};

#endif  // XFA_MODEL_CXFA_DOCHANDLER_H_

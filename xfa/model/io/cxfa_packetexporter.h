// Writes packets of a CXFA_Document as UTF-8 XML: one named packet or the
// whole XDP package. Datasets, data and form are written from their nodes
// (they carry the open form's values), the template from its nodes when
// asked, a connection or source set from its nodes once a script changed
// it, every other packet from the XML it was loaded from.
#ifndef XFA_MODEL_IO_CXFA_PACKETEXPORTER_H_
#define XFA_MODEL_IO_CXFA_PACKETEXPORTER_H_

#include "base/ckl_stringview.h"
#include "base/kl_stream.h"
#include "base/kl_types.h"

class CXFA_Document;
class CXFA_Node;

// Whether the data node's children are its markup, as the loader converts
// them as rich text: with a content type, or holding a body that declares
// the XHTML namespace. The save and an import both keep that markup whole.
bool XFA_HasRichDataChildren(CXFA_Node* node);

// Export flags.
constexpr KL_DWORD XFA_EXPORT_Wrapper = 1;        // the packet's own tags (and the package's)
constexpr KL_DWORD XFA_EXPORT_TemplateNodes = 2;  // the template from its nodes
constexpr KL_DWORD XFA_EXPORT_DataNamespace = 4;  // declare the data namespace on xfa:data

// Namespaces of the package and its packets.
inline constexpr char16_t kXFA_XDPNamespace[] = u"http://ns.adobe.com/xdp/";
inline constexpr char16_t kXFA_TemplateNamespace[] = u"http://www.xfa.org/schema/xfa-template/2.8/";
inline constexpr char16_t kXFA_FormNamespace[] = u"http://www.xfa.org/schema/xfa-form/2.8/";
inline constexpr char16_t kXFA_ConnectionSetNamespace[] =
    u"http://www.xfa.org/schema/xfa-connection-set/2.8/";
inline constexpr char16_t kXFA_SourceSetNamespace[] =
    u"http://www.xfa.org/schema/xfa-source-set/2.8/";

class CXFA_PacketExporter {
 public:
  explicit CXFA_PacketExporter(CXFA_Document* document) : document_(document) {}

  void Release() { delete this; }
  // name "preamble" and "postamble" write the package's start and end tags.
  // checksum (may be null) becomes the form packet's checksum attribute.
  // False for a null file, a failed text stream or a packet the document
  // does not have (nothing is written then).
  bool Export(CKL_WideStringView name, IKL_FileWrite* file, KL_DWORD flags, const char* checksum);
  bool ExportAll(IKL_FileWrite* file) { return Export(u"xdp", file, XFA_EXPORT_Wrapper, nullptr); }

 private:
  CXFA_Document* document_;
};

// Null when memory fails.
CXFA_PacketExporter* XFA_CreatePacketExporter(CXFA_Document* document);

#endif  // XFA_MODEL_IO_CXFA_PACKETEXPORTER_H_

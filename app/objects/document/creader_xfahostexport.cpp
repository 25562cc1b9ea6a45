// A form's data written for a submission: the data packet as XML, or the
// XFA array's packets as an XDP package, optionally with the PDF inside.
#include "app/objects/document/creader_xfahostexport.h"

#include <memory>
#include <string_view>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_base64encoder.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"

namespace xfahostexport_detail {

struct StreamRelease {
  void operator()(IKL_FileStream* stream) const { stream->Release(); }
  void operator()(IKL_MemoryStream* stream) const { stream->Release(); }
};

CXFA_DocHandler* DocHandler() {
  CReader_App* app = Reader_GetApp();
  auto* engine = app ? static_cast<CXFA_App*>(app->GetXFAApp()) : nullptr;
  return engine ? engine->GetDocHandler() : nullptr;
}

bool Write(IKL_FileWrite* stream, std::string_view bytes) {
  return bytes.empty() || stream->WriteBlock(bytes.data(), bytes.size());
}

// The packet as the form holds it now, for the form's server.
bool WriteLivePacket(CXFA_DocHandler* handler, CXFA_FormDoc* xfa, const char* packet,
                     IKL_FileWrite* stream) {
  return handler->ExportPacket(xfa, packet, stream, 1, 0, CXFA_DocHandler::kExportForSubmission) !=
         0;
}

uint32_t PacketBit(const CKL_ByteString& name) {
  for (const CReader_XDPPacket& packet : kReaderXDPPackets) {
    if (name == packet.name) return packet.bit;
  }
  return 0;
}

// The whole document saved in memory by its writer (a fresh writer of the
// core document when the owner keeps none), written as a pdf element.
bool WriteEmbeddedPDF(CReader_Document* document, IKL_FileWrite* stream) {
  CPDF_Document* core = document->GetPDFDocument();
  if (!core) return false;
  std::unique_ptr<CPDF_FileWriter> own;
  CPDF_FileWriter* writer = document->GetFileWriter();
  if (!writer) {
    own = std::make_unique<CPDF_FileWriter>(core);
    writer = own.get();
  }
  std::unique_ptr<IKL_MemoryStream, StreamRelease> memory(KL_CreateMemoryStream(true));
  if (!memory || !writer->Begin(memory.get(), 0)) return false;
  const auto* bytes = reinterpret_cast<const char*>(memory->GetBuffer());
  const size_t size = static_cast<size_t>(memory->GetSize());
  if (size > static_cast<size_t>(INT32_MAX) || (size && !bytes)) return false;
  CKL_ByteString base64;
  CKL_Base64Encoder(u'=').Encode(CKL_ByteStringView(bytes, static_cast<int>(size)), base64);
  if (size && base64.IsEmpty()) return false;
  return Write(stream, "\r\n<pdf>\r\n<document>\r\n<?KeepOnDisk?>\r\n<chunk>") &&
         Write(stream, std::string_view(base64, static_cast<size_t>(base64.GetLength()))) &&
         Write(stream, "\r\n</chunk>\r\n</document>\r\n</pdf>\r\n");
}

bool WriteStoredPacket(CPDF_Stream* packet, IKL_FileWrite* stream) {
  CPDF_StreamAccessor data;
  if (!data.Load(packet)) return true;  // an unreadable packet is left out
  return Write(stream, std::string_view(reinterpret_cast<const char*>(data.GetData()),
                                        static_cast<size_t>(data.GetSize())));
}

bool WriteXDP(CReader_Document* document, CXFA_DocHandler* handler, CXFA_FormDoc* xfa,
              CPDF_Array* packets, uint32_t mask, IKL_FileWrite* stream) {
  if (mask == 0) mask = kReaderXDPAllPackets;
  const int32_t count = packets->GetCount();
  for (int32_t k = 1; k < count; k += 2) {
    CPDF_Object* name_object = packets->GetValue(k - 1);
    CPDF_Object* raw = packets->GetRawValue(k);
    CPDF_Stream* packet = packets->GetStream(k);
    if (!name_object || !name_object->IsString() || !raw || !raw->IsReference() || !packet)
      continue;
    const CKL_ByteString name = name_object->GetString();
    const uint32_t bit = PacketBit(name);
    if (bit && !(mask & bit)) continue;
    bool ok;
    if (name == "form" || name == "datasets") {
      ok = WriteLivePacket(handler, xfa, name, stream);
    } else {
      const bool last = k + 2 >= count;
      ok = (!last || !(mask & kReaderXDPEmbedPDF) || WriteEmbeddedPDF(document, stream)) &&
           WriteStoredPacket(packet, stream);
    }
    if (!ok) return false;
  }
  return true;
}

CPDF_Array* XFAArray(CReader_Document* document) {
  CPDF_Document* core = document->GetPDFDocument();
  CPDF_Dictionary* root = core ? core->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  return form ? form->GetArray("XFA") : nullptr;
}

}  // namespace xfahostexport_detail

using namespace xfahostexport_detail;

void CReader_XFAHostExport::ParseXDPPacketList(const CKL_WideString& text, uint32_t* mask) {
  if (!mask) return;
  for (const CReader_XDPPacket& packet : kReaderXDPPackets) {
    CKL_WideString word(u' ');
    word += CKL_WideString::FromUTF8(packet.name);
    word += u' ';
    if (text.Find(word) >= 0) *mask |= packet.bit;
  }
  if (*mask == 0) *mask = kReaderXDPAllPackets;
}

int32_t CReader_XFAHostExport::ExportSubmitData(CReader_Document* document,
                                                const CKL_WideString& path, int32_t mode,
                                                uint32_t mask) {
  auto* xfa = document ? static_cast<CXFA_FormDoc*>(document->GetXFADocument()) : nullptr;
  CXFA_DocHandler* handler = xfa ? DocHandler() : nullptr;
  if (!handler || (mode != kExportXML && mode != kExportXDP)) return 0;
  CPDF_Array* packets = nullptr;
  if (mode == kExportXDP) {
    // Looked for before the file is made, so a refusal leaves it as it was.
    packets = XFAArray(document);
    if (!packets) return 0;
  }
  std::unique_ptr<IKL_FileStream, StreamRelease> stream(
      KL_CreateFileStream(path, KL_FILEMODE_TRUNCATE));
  if (!stream) return 0;
  bool ok;
  if (mode == kExportXDP) {
    ok = WriteXDP(document, handler, xfa, packets, mask, stream.get());
  } else {
    ok = Write(stream.get(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") &&
         WriteLivePacket(handler, xfa, "data", stream.get());
  }
  return stream->Flush() && ok ? 1 : 0;
}

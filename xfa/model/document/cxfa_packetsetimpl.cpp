#include "xfa/model/document/cxfa_packetsetimpl.h"

#include <cstring>

#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/io/cxfa_documentparser.h"

namespace xfa_packetset {

class BytesFile final : public IKL_FileRead {
 public:
  BytesFile(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(bytes_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > bytes_.size() ||
        size > bytes_.size() - static_cast<size_t>(offset))
      return 0;
    if (size) std::memcpy(buffer, bytes_.data() + offset, size);
    return 1;
  }
  using IKL_FileRead::ReadBlock;

 private:
  std::vector<uint8_t> bytes_;
};

// The bytes without a leading byte-order mark and XML declaration, so that
// they can stand inside a package.
std::string WithoutDeclaration(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && text.compare(start, 5, "<?xml") == 0) {
    const size_t end = text.find("?>", start);
    text.erase(0, end == std::string::npos ? text.size() : end + 2);
  }
  return text;
}

}  // namespace xfa_packetset

struct CXFA_PacketSetImpl::Parse {
  ~Parse() {
    if (parser) parser->Release();
    if (stream) stream->Release();
  }
  std::unique_ptr<xfa_packetset::BytesFile> file;
  CKL_Stream* stream = nullptr;
  CXFA_DocumentParser* parser = nullptr;
};

CXFA_PacketSetImpl::CXFA_PacketSetImpl() : factory_(XFA_CreateNodeFactory()) {}

CXFA_PacketSetImpl::~CXFA_PacketSetImpl() { package_.reset(); }

std::unique_ptr<CXFA_PacketSetImpl::Parse> CXFA_PacketSetImpl::ParsePackage(
    const std::vector<const std::string*>& pieces) {
  if (!factory_) return nullptr;
  std::string text = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">";
  for (const std::string* piece : pieces) text += *piece;
  text += "</xdp:xdp>";
  auto parse = std::make_unique<Parse>();
  parse->file = std::make_unique<xfa_packetset::BytesFile>(
      reinterpret_cast<const uint8_t*>(text.data()), text.size());
  parse->stream = KL_CreateStreamFromFileRead(parse->file.get(), KL_STREAM_READ);
  parse->parser = XFA_CreateDocumentParser(factory_.get(), nullptr);
  if (!parse->stream || !parse->parser) return nullptr;
  if (parse->parser->StartParse(parse->stream, u"") < 0 || parse->parser->DoParse(nullptr) != 100 ||
      !parse->parser->GetDocument())
    return nullptr;
  return parse;
}

CXFA_Document* CXFA_PacketSetImpl::GetDocument() const {
  return package_ ? package_->parser->GetDocument() : nullptr;
}

int32_t CXFA_PacketSetImpl::AddTemplate(const uint8_t* data, size_t size) {
  if (closed_ || !template_.empty() || !data || !size) return 0;
  std::string piece = xfa_packetset::WithoutDeclaration(data, size);
  std::unique_ptr<Parse> alone = ParsePackage({&piece});
  if (!alone || !alone->parser->GetDocument()->GetPacket(u"template")) return 0;
  template_ = std::move(piece);
  return 1;
}

int32_t CXFA_PacketSetImpl::AddStream(const char* name, const uint8_t* data, size_t size) {
  if (closed_ || !datasets_.empty() || !name || std::strcmp(name, "datasets") != 0 || !data ||
      !size)
    return 0;
  std::string piece = xfa_packetset::WithoutDeclaration(data, size);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<Parse> alone = ParsePackage({&piece});
    if (alone && alone->parser->GetDocument()->GetPacket(u"datasets")) {
      datasets_ = std::move(piece);
      return 1;
    }
    // An export without the packet's own tags holds only its content.
    piece = "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">" + piece +
            "</xfa:datasets>";
  }
  return 0;
}

void CXFA_PacketSetImpl::Close() {
  if (closed_) return;
  closed_ = true;
  if (template_.empty()) return;
  package_ = ParsePackage({&template_, &datasets_});
  if (CXFA_Document* document = GetDocument()) CXFA_FormBuilder(document).BuildForm(true);
}

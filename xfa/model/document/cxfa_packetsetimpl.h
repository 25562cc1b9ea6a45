// The packets a saved form packet is built against: a template from its
// stored bytes and the current datasets, read as one package when the set
// is closed, with the form built from them.
#ifndef XFA_MODEL_DOCUMENT_CXFA_PACKETSETIMPL_H_
#define XFA_MODEL_DOCUMENT_CXFA_PACKETSETIMPL_H_

#include <memory>
#include <string>
#include <vector>

#include "xfa/model/cxfa_packetset.h"

class CKL_Stream;
class CXFA_Document;
class CXFA_DocumentParser;
class CXFA_NodeFactory;

class CXFA_PacketSetImpl final : public CXFA_PacketSet {
 public:
  CXFA_PacketSetImpl();
  CXFA_PacketSetImpl(const CXFA_PacketSetImpl&) = delete;
  CXFA_PacketSetImpl& operator=(const CXFA_PacketSetImpl&) = delete;

  void Release() override { delete this; }
  // 0 when the bytes do not parse as a template packet or a template was
  // added already.
  int32_t AddTemplate(const uint8_t* data, size_t size) override;
  // Only one "datasets" is taken, with or without its own tags; 0 when the
  // bytes do not parse as one.
  int32_t AddStream(const char* name, const uint8_t* data, size_t size) override;
  // Reads the packets as one package and builds the form from them.
  void Close() override;

  // Borrowed: the set's document once it has a template, else null.
  CXFA_Document* GetDocument() const;
  bool IsClosed() const { return closed_; }

 private:
  ~CXFA_PacketSetImpl() override;

  // One parse of a package and the streams it reads (kept while the parsed
  // nodes may still read their source).
  struct Parse;
  // The package of the pieces; null when it does not parse.
  std::unique_ptr<Parse> ParsePackage(const std::vector<const std::string*>& pieces);

  std::unique_ptr<CXFA_NodeFactory> factory_;
  std::string template_;
  std::string datasets_;
  std::unique_ptr<Parse> package_;
  bool closed_ = false;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_PACKETSETIMPL_H_

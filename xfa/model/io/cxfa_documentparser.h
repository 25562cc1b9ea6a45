// The XDP packet loader: reads XML text into the foundation's XML tree and
// converts it packet by packet into the nodes of a CXFA_Document. Template
// and form are converted at once; fields, draws and the other packets keep
// their children in the XML tree until a node first asks for them.
#ifndef XFA_MODEL_IO_CXFA_DOCUMENTPARSER_H_
#define XFA_MODEL_IO_CXFA_DOCUMENTPARSER_H_

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/model/dom/ixfa_documentparser.h"

class CKL_XMLDocument;
class CKL_XMLElementNode;
class CKL_XMLInstructionNode;
class CKL_XMLNode;
struct XFA_PacketInfo;

// The namespace of the data element a datasets packet binds.
inline constexpr char16_t kXFA_DataNamespace[] = u"http://www.xfa.org/schema/xfa-data/1.0/";
// The namespace of the XHTML body of a rich-text value.
inline constexpr char16_t kXHTMLNamespace[] = u"http://www.w3.org/1999/xhtml";

class CXFA_DocumentParser final : public IXFA_DocumentParser {
 public:
  // Neither is owned; notify may be null.
  CXFA_DocumentParser(CXFA_NodeFactory* factory, IXFA_FormDocNotify* notify);
  ~CXFA_DocumentParser();
  CXFA_DocumentParser(const CXFA_DocumentParser&) = delete;
  CXFA_DocumentParser& operator=(const CXFA_DocumentParser&) = delete;

  void Release() override;
  // 0 started; -2 no text stream over the input; -3 any other failure.
  // A packet name makes the parse fill that packet (created when missing).
  KL_INT32 StartParse(CKL_Stream* stream, CKL_WideStringView packet) override;
  // Below 50 while the XML is read, 100 when converted (and after), -1
  // malformed XML, -3 without a started parse.
  KL_INT32 DoParse(IKL_PauseCheck* pause) override;
  // A new "ROOT" node (owned by the caller, not linked) holding the
  // converted text; null on any failure.
  CXFA_Node* ParseXMLData(CKL_WideStringView text, KL_UINT32 packet, bool rich) override;
  bool LoadChildren(CXFA_Node* node, KL_INT32 depth_limit) override;
  bool SaveNodeSource(CXFA_Node* node, CKL_Stream* stream) override;
  bool GetNodeSourceContent(CXFA_Node* node, CKL_WideString& text, bool as_markup) override;
  CKL_Stream* OpenNodeSourceContent(CXFA_Node* node, bool as_markup) override;
  CXFA_Document* GetDocument() override { return document_.get(); }
  CXFA_NodeFactory* GetFactory() override { return factory_; }
  IXFA_FormDocNotify* GetNotify() override { return notify_; }
  void CloseParser() override;

  // The XML node a converted node came from, or null.
  CKL_XMLNode* GetSourceNode(CXFA_Node* node) const;

 private:
  void ConvertPackage(CKL_XMLNode* xml, CXFA_Node* node);
  void ConvertDatasets(CKL_XMLNode* xml, CXFA_Node* node);
  void ConvertNode(CKL_XMLNode* xml, CXFA_Node* node, const XFA_PacketInfo* packet, KL_INT32 limit,
                   KL_INT32 depth);
  void ConvertRichText(CKL_XMLNode* xml, CXFA_Node* node, const XFA_PacketInfo* packet);
  static bool IsRichDataValue(CKL_XMLElementNode* xml, CXFA_Node* node);
  void ConvertInstruction(CKL_XMLInstructionNode* xml, CXFA_Node* node);
  void SetAttributes(CKL_XMLElementNode* xml, CXFA_Node* node, CXFA_Node* parent, bool map);

  CXFA_NodeFactory* factory_;
  IXFA_FormDocNotify* notify_;
  CKL_XMLDocument* xml_ = nullptr;
  CKL_Stream* stream_ = nullptr;
  CXFA_Node* target_ = nullptr;
  std::unique_ptr<CXFA_Document> document_;
  std::unordered_map<CXFA_Node*, CKL_XMLNode*> source_map_;
  // XML trees of ParseXMLData: the converted nodes keep pointing into them.
  std::vector<CKL_XMLDocument*> fragments_;
};

// Null when memory fails.
CXFA_DocumentParser* XFA_CreateDocumentParser(CXFA_NodeFactory* factory,
                                              IXFA_FormDocNotify* notify);

#endif  // XFA_MODEL_IO_CXFA_DOCUMENTPARSER_H_

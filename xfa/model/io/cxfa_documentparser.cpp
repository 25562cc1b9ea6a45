#include "xfa/model/io/cxfa_documentparser.h"

#include <climits>
#include <new>

#include "base/ckl_binarybuf.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/cxfa_widestringreadstream.h"
#include "xfa/model/io/cxfa_widetextwritestream.h"
#include "xfa/model/io/cxfa_xmldocparser.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_documentparser {

constexpr KL_UINT32 kPacketXdp = 0x0008;
constexpr KL_UINT32 kPacketTemplate = 0x0400;
constexpr KL_UINT32 kPacketDatasets = 0x1000;
constexpr KL_UINT32 kPacketData = 0x2000;
constexpr KL_UINT32 kPacketForm = 0x4000;
constexpr KL_UINT32 kPacketSourceSet = 0x0001;
constexpr KL_UINT32 kPacketConnectionSet = 0x8000;
constexpr KL_UINT32 kElementExData = 124;
constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_INT32 kNoLimit = INT_MAX;

void EnsureReadableCodePage(CKL_Stream* stream) {
  const KL_UINT16 code_page = stream->GetCodePage();
  if (code_page != KL_CODEPAGE_UTF16LE && code_page != KL_CODEPAGE_UTF16BE &&
      code_page != KL_CODEPAGE_UTF_8)
    stream->SetCodePage(KL_CODEPAGE_UTF_8);
}

CKL_WideString LocalName(CKL_XMLElementNode* element) {
  CKL_WideString name;
  element->GetLocalName(name);
  return name;
}

void MarkPending(CXFA_Node* node) { node->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false); }

}  // namespace xfa_documentparser

namespace xdoc = xfa_documentparser;

CXFA_DocumentParser* XFA_CreateDocumentParser(CXFA_NodeFactory* factory,
                                              IXFA_FormDocNotify* notify) {
  return new (std::nothrow) CXFA_DocumentParser(factory, notify);
}

CXFA_DocumentParser::CXFA_DocumentParser(CXFA_NodeFactory* factory, IXFA_FormDocNotify* notify)
    : factory_(factory), notify_(notify) {}

CXFA_DocumentParser::~CXFA_DocumentParser() { CloseParser(); }

void CXFA_DocumentParser::Release() { delete this; }

void CXFA_DocumentParser::CloseParser() {
  source_map_.clear();
  document_.reset();
  if (xml_) {
    xml_->Release();
    xml_ = nullptr;
  }
  for (CKL_XMLDocument* fragment : fragments_) fragment->Release();
  fragments_.clear();
  if (stream_) {
    stream_->Release();
    stream_ = nullptr;
  }
  target_ = nullptr;
}

KL_INT32 CXFA_DocumentParser::StartParse(CKL_Stream* stream, CKL_WideStringView packet) {
  CloseParser();
  if (!stream) return -2;
  stream_ = KL_CreateTextStream(stream, false);
  if (!stream_) return -2;
  xdoc::EnsureReadableCodePage(stream_);
  xml_ = KL_CreateXMLDocument();
  auto* builder = xml_ ? new (std::nothrow) CXFA_XMLDocParser(xml_->GetRoot(), stream_) : nullptr;
  if (!builder || !builder->IsReady() || !xml_->LoadFromParser(builder)) {
    if (builder) builder->Release();
    CloseParser();
    return -3;
  }
  document_.reset(new (std::nothrow) CXFA_Document(this));
  if (!document_ || !document_->GetRoot()) {
    CloseParser();
    return -3;
  }
  if (!packet.IsEmpty()) {
    target_ = document_->GetOrCreatePacket(packet);
    if (!target_) {
      CloseParser();
      return -3;
    }
  }
  return 0;
}

KL_INT32 CXFA_DocumentParser::DoParse(IKL_PauseCheck* pause) {
  if (!xml_ || !document_) return -3;
  const KL_INT32 progress = xml_->DoParse(pause);
  if (progress < 0) return -1;
  if (progress < 100) return progress / 2;
  if (!stream_) return 100;
  stream_->Release();
  stream_ = nullptr;
  CKL_XMLNode* root = xml_->GetRoot();
  if (!target_) {
    ConvertPackage(root, document_->GetRoot());
  } else {
    switch (target_->GetPacket()) {
      case xdoc::kPacketDatasets:
        ConvertDatasets(root, target_);
        break;
      case xdoc::kPacketXdp:
        ConvertPackage(root, target_);
        break;
      default:
        ConvertNode(root, target_, XFA_GetPacketByBit(target_->GetPacket()), xdoc::kNoLimit, 0);
        break;
    }
  }
  target_ = nullptr;
  return 100;
}

CXFA_Node* CXFA_DocumentParser::ParseXMLData(CKL_WideStringView text, KL_UINT32 packet, bool rich) {
  if (!document_ || !factory_) return nullptr;
  CKL_Stream* stream = XFA_CreateWideStringReadStream(text);
  if (!stream) return nullptr;
  CKL_XMLDocument* xml = KL_CreateXMLDocument();
  auto* builder = xml ? new (std::nothrow) CXFA_XMLDocParser(xml->GetRoot(), stream) : nullptr;
  CXFA_Node* root = nullptr;
  if (builder && builder->IsReady() && xml->LoadFromParser(builder)) {
    builder = nullptr;
    if (xml->DoParse(nullptr) == 100)
      root = factory_->CreateNodeInPacket(document_.get(), packet, u"ROOT");
  }
  if (builder) builder->Release();
  if (root) {
    const XFA_PacketInfo* info = XFA_GetPacketByBit(packet);
    if (rich)
      ConvertRichText(xml->GetRoot(), root, info);
    else
      ConvertNode(xml->GetRoot(), root, info, xdoc::kNoLimit, 0);
    // The converted nodes keep their sources in this tree.
    fragments_.push_back(xml);
  } else if (xml) {
    xml->Release();
  }
  stream->Release();
  return root;
}

bool CXFA_DocumentParser::LoadChildren(CXFA_Node* node, KL_INT32 depth_limit) {
  CKL_XMLNode* source = GetSourceNode(node);
  if (!source) return false;
  ConvertNode(source, node, XFA_GetPacketByBit(node->GetPacket()), depth_limit, 0);
  return true;
}

CKL_XMLNode* CXFA_DocumentParser::GetSourceNode(CXFA_Node* node) const {
  auto found = source_map_.find(node);
  return found == source_map_.end() ? nullptr : found->second;
}

bool CXFA_DocumentParser::SaveNodeSource(CXFA_Node* node, CKL_Stream* stream) {
  CKL_XMLNode* source = GetSourceNode(node);
  if (!stream || !source || !xml_) return false;
  xml_->SaveXMLNode(stream, source);
  return true;
}

bool CXFA_DocumentParser::GetNodeSourceContent(CXFA_Node* node, CKL_WideString& text,
                                               bool as_markup) {
  CKL_XMLNode* source = GetSourceNode(node);
  if (!source) return false;
  switch (source->GetType()) {
    case KL_XMLNODE_ELEMENT: {
      auto* element = static_cast<CKL_XMLElementNode*>(source);
      if (!as_markup && node->GetElement() != xdoc::kElementExData) {
        element->GetTextData(text);
        return true;
      }
      CKL_WideTextBuf buffer;
      CKL_Stream* out = new (std::nothrow) CXFA_WideTextWriteStream(buffer);
      if (!out) return false;
      // Any document writes a node; a fresh one keeps this free of state.
      if (CKL_XMLDocument* writer = xml_ ? xml_ : KL_CreateXMLDocument()) {
        for (CKL_XMLNode* child = source->GetNode(KL_XMLNODE_FIRST_CHILD); child;
             child = child->GetNode(KL_XMLNODE_NEXT_SIBLING))
          writer->SaveXMLNode(out, child);
        if (writer != xml_) writer->Release();
      }
      out->Release();
      text = buffer.GetWideString();
      return true;
    }
    case KL_XMLNODE_TEXT:
    case KL_XMLNODE_CHARDATA:
      static_cast<CKL_XMLTextNode*>(source)->GetText(text);
      return true;
    default:
      return false;
  }
}

CKL_Stream* CXFA_DocumentParser::OpenNodeSourceContent(CXFA_Node* node, bool as_markup) {
  CKL_WideString text;
  if (!GetNodeSourceContent(node, text, as_markup)) return nullptr;
  return XFA_CreateWideStringReadStream(text);
}

void CXFA_DocumentParser::SetAttributes(CKL_XMLElementNode* xml, CXFA_Node* node, CXFA_Node* parent,
                                        bool map) {
  if (parent) parent->InsertChild(-1, node);
  CKL_WideString name, value;
  for (KL_INT32 i = 0; xml->GetAttribute(i, name, value); ++i)
    node->SetAttribute(name, value, true);
  if (map) {
    node->SetFlag(XFA_NODEFLAG_FromXML, true, false);
    source_map_[node] = xml;
  }
}

void CXFA_DocumentParser::ConvertInstruction(CKL_XMLInstructionNode* xml, CXFA_Node* node) {
  CKL_WideString target;
  xml->GetTarget(target);
  CXFA_Node* instruction =
      factory_->CreateInstructionNode(document_.get(), node->GetPacket(), target);
  if (!instruction) return;
  node->InsertChild(-1, instruction);
  CKL_WideString name, value;
  for (KL_INT32 i = 0; xml->GetAttribute(i, name, value); ++i)
    instruction->SetAttribute(name, value, true);
  if (instruction->GetKind() == XFA_NODEKIND_Instruction) {
    auto& items = static_cast<CXFA_InstructionNode*>(instruction)->DataItems();
    for (KL_INT32 i = 0; xml->GetData(i, value); ++i) items.push_back(value);
  }
  instruction->SetFlag(XFA_NODEFLAG_FromXML, true, false);
}

void CXFA_DocumentParser::ConvertPackage(CKL_XMLNode* xml, CXFA_Node* node) {
  for (CKL_XMLNode* child = xml->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    if (child->GetType() == KL_XMLNODE_INSTRUCTION) {
      ConvertInstruction(static_cast<CKL_XMLInstructionNode*>(child), node);
      continue;
    }
    if (child->GetType() != KL_XMLNODE_ELEMENT) continue;
    auto* element = static_cast<CKL_XMLElementNode*>(child);
    const CKL_WideString name = xdoc::LocalName(element);
    CXFA_Node* packet = nullptr;
    if (name == CKL_WideString(u"form")) {
      // The form is kept apart from the package tree.
      packet = factory_->CreateNodeInPacket(document_.get(), xdoc::kPacketForm, u"form");
      if (!packet) continue;
      document_->SetFormRoot(packet);
    } else {
      packet = document_->CreatePacketNode(node, name);
      if (!packet) continue;
    }
    SetAttributes(element, packet, nullptr, true);
    switch (packet->GetPacket()) {
      case xdoc::kPacketTemplate:
      case xdoc::kPacketForm:
        ConvertNode(element, packet, XFA_GetPacketByBit(packet->GetPacket()), xdoc::kNoLimit, 0);
        break;
      case xdoc::kPacketDatasets:
        ConvertDatasets(element, packet);
        break;
      case xdoc::kPacketXdp:
        ConvertPackage(element, packet);
        break;
      default:
        xdoc::MarkPending(packet);
        break;
    }
  }
  node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
}

void CXFA_DocumentParser::ConvertDatasets(CKL_XMLNode* xml, CXFA_Node* node) {
  for (CKL_XMLNode* child = xml->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    if (child->GetType() == KL_XMLNODE_INSTRUCTION) {
      ConvertInstruction(static_cast<CKL_XMLInstructionNode*>(child), node);
      continue;
    }
    if (child->GetType() != KL_XMLNODE_ELEMENT) continue;
    auto* element = static_cast<CKL_XMLElementNode*>(child);
    const CKL_WideString name = xdoc::LocalName(element);
    CXFA_Node* created = nullptr;
    if (name == CKL_WideString(u"data")) {
      CKL_WideString uri;
      element->GetNamespaceURI(uri);
      if (!(uri == CKL_WideString(kXFA_DataNamespace))) continue;
      created = document_->CreatePacketNode(node, u"data");
    } else if (name == CKL_WideString(u"dataDescription")) {
      created = document_->CreatePacketNode(node, u"dataDescription");
    } else {
      created = factory_->CreateNodeInPacket(document_.get(), xdoc::kPacketDatasets, name);
      if (created) node->InsertChild(-1, created);
    }
    if (!created) continue;
    SetAttributes(element, created, nullptr, true);
    if (created->GetPacket() == xdoc::kPacketData)
      ConvertNode(element, created, XFA_GetPacketByBit(xdoc::kPacketData), xdoc::kNoLimit, 0);
    else
      xdoc::MarkPending(created);
  }
  node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
}

// A data value with a content type holding markup (rich text) keeps its
// text runs and the attributes of its elements, as exData does: node
// conversion drops text beside elements, and a save would lose it. Data
// written without the content type is rich text too where it holds a body
// declaring the XHTML namespace, which no data group holds (the save looks
// for the same).
bool CXFA_DocumentParser::IsRichDataValue(CKL_XMLElementNode* xml, CXFA_Node* node) {
  if (node->GetPacket() != xdoc::kPacketData) return false;
  CKL_WideString type;
  const bool typed = node->GetAttribute(u"xfa:contentType", type, false, false);
  for (CKL_XMLNode* child = xml->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    if (child->GetType() != KL_XMLNODE_ELEMENT) continue;
    if (typed) return true;
    auto* element = static_cast<CKL_XMLElementNode*>(child);
    CKL_WideString name, uri;
    element->GetTagName(name);
    element->GetString(u"xmlns", uri, nullptr);
    if (name == CKL_WideString(u"body") && uri == CKL_WideString(kXHTMLNamespace)) return true;
  }
  return false;
}

// The recursion is bounded: the tree builder refuses XML nested deeper than
// XFA_MAX_XML_DEPTH elements.
void CXFA_DocumentParser::ConvertNode(CKL_XMLNode* xml, CXFA_Node* node,
                                      const XFA_PacketInfo* packet, KL_INT32 limit,
                                      KL_INT32 depth) {
  ++depth;
  for (CKL_XMLNode* child = xml->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    if (child->GetType() == KL_XMLNODE_INSTRUCTION) {
      ConvertInstruction(static_cast<CKL_XMLInstructionNode*>(child), node);
      continue;
    }
    if (child->GetType() != KL_XMLNODE_ELEMENT) continue;
    auto* element = static_cast<CKL_XMLElementNode*>(child);
    CXFA_Node* created = factory_->CreateNode(document_.get(), packet, xdoc::LocalName(element));
    if (!created) continue;
    SetAttributes(element, created, node, true);
    const KL_UINT32 kind = created->GetElement();
    if (kind == xdoc::kElementExData || IsRichDataValue(element, created))
      ConvertRichText(element, created, packet);
    else if (kind == xdoc::kElementField || kind == xdoc::kElementDraw || depth >= limit) {
      xdoc::MarkPending(created);
      // A connection or source element is whole once its attributes are
      // read: a script's write is an edit the export must write, even
      // before its children were asked for. Nothing waits for its ready
      // event, so it is marked quietly.
      if (created->GetPacket() == xdoc::kPacketSourceSet ||
          created->GetPacket() == xdoc::kPacketConnectionSet)
        created->SetFlag(XFA_NODEFLAG_Initialized, true, false);
    } else
      ConvertNode(element, created, packet, limit, depth);
  }
  node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
}

void CXFA_DocumentParser::ConvertRichText(CKL_XMLNode* xml, CXFA_Node* node,
                                          const XFA_PacketInfo* packet) {
  for (CKL_XMLNode* child = xml->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    const KL_INT32 type = child->GetType();
    if (type == KL_XMLNODE_ELEMENT) {
      auto* element = static_cast<CKL_XMLElementNode*>(child);
      CXFA_Node* created = factory_->CreateNode(document_.get(), packet, xdoc::LocalName(element));
      if (!created) continue;
      SetAttributes(element, created, node, false);
      ConvertRichText(element, created, packet);
    } else if (type == KL_XMLNODE_TEXT || type == KL_XMLNODE_CHARDATA) {
      CXFA_Node* text = factory_->CreateNode(document_.get(), packet, u"XFA-TEXT-NODE");
      if (!text) continue;
      node->InsertChild(-1, text);
      CKL_WideString content;
      static_cast<CKL_XMLTextNode*>(child)->GetText(content);
      if (!content.IsEmpty()) text->SetContent(content, true);
    }
  }
}

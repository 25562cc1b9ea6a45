#include "xfa/model/io/cxfa_xmldocparser.h"

#include <algorithm>
#include <new>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"

namespace xfa_xmldocparser {

constexpr KL_INT32 kReadBlock = 0x20000;
constexpr KL_INT32 kTokenText = 256;
constexpr KL_INT32 kPauseAfterClosed = 500;

bool IsElement(const CKL_XMLNode* node) { return node && node->GetType() == KL_XMLNODE_ELEMENT; }
bool IsInstruction(const CKL_XMLNode* node) {
  return node && node->GetType() == KL_XMLNODE_INSTRUCTION;
}

}  // namespace xfa_xmldocparser

namespace xdp = xfa_xmldocparser;

CXFA_XMLDocParser::CXFA_XMLDocParser(CKL_XMLNode* root, CKL_Stream* stream)
    : root_(root), parent_(root), stack_(16, sizeof(OpenElement)) {
  if (auto* slot = static_cast<OpenElement*>(stack_.Push())) *slot = {root, nullptr};
  if (!stream || stack_.GetSize() != 1) return;
  syntax_ = KL_CreateXMLSyntaxParser();
  // The syntax parser never reads a block larger than the stream.
  const KL_INT32 block = std::max<KL_INT32>(std::min(xdp::kReadBlock, stream->GetLength()), 1);
  if (syntax_ && !syntax_->Init(stream, block, xdp::kTokenText)) {
    syntax_->Release();
    syntax_ = nullptr;
  }
}

CXFA_XMLDocParser::~CXFA_XMLDocParser() {
  if (syntax_) syntax_->Release();
}

void CXFA_XMLDocParser::Append(CKL_XMLNode* node) {
  auto* top = static_cast<OpenElement*>(stack_.GetTop());
  if (top->last)
    top->last->InsertNode(KL_XMLNODE_NEXT_SIBLING, node);
  else
    top->node->InsertChild(node, -1);
  top->last = node;
}

KL_INT32 CXFA_XMLDocParser::Fail() {
  status_ = KL_XMLTOKEN_ERROR;
  return -1;
}

KL_INT32 CXFA_XMLDocParser::DoParser(IKL_PauseCheck* pause) {
  if (status_ == KL_XMLTOKEN_EOS) return 100;
  if (status_ == KL_XMLTOKEN_ERROR || !syntax_) return -1;
  KL_INT32 closed = 0;
  while (true) {
    status_ = syntax_->DoSyntaxParse();
    switch (status_) {
      case KL_XMLTOKEN_TARGET_NAME: {
        current_ = nullptr;
        name_.Empty();
        CKL_WideString target;
        syntax_->GetTargetName(target);
        // Other instructions (the XML declaration among them) are dropped.
        if (target == CKL_WideString(u"acrobat")) {
          CKL_XMLNode* node = KL_CreateXMLInstruction(target);
          if (!node) return Fail();
          Append(node);
          current_ = node;
        }
        break;
      }
      case KL_XMLTOKEN_TARGET_DATA: {
        if (current_) {
          if (!xdp::IsInstruction(current_)) return Fail();
          auto* instruction = static_cast<CKL_XMLInstructionNode*>(current_);
          // The syntax parser reports the first word as an attribute name.
          if (!name_.IsEmpty()) instruction->AppendData(name_);
          syntax_->GetTargetData(value_);
          instruction->AppendData(value_);
        }
        name_.Empty();
        break;
      }
      case KL_XMLTOKEN_INSTRUCTION_CLOSE:
        if (current_ && !xdp::IsInstruction(current_)) return Fail();
        current_ = parent_;
        name_.Empty();
        break;
      case KL_XMLTOKEN_TAG_NAME: {
        if (stack_.GetSize() > XFA_MAX_XML_DEPTH) return Fail();
        CKL_WideString tag;
        syntax_->GetTagName(tag);
        CKL_XMLNode* node = KL_CreateXMLElement(tag);
        if (!node) return Fail();
        Append(node);
        auto* slot = static_cast<OpenElement*>(stack_.Push());
        if (!slot) return Fail();
        *slot = {node, nullptr};
        parent_ = current_ = node;
        break;
      }
      case KL_XMLTOKEN_ATTRIBUTE_NAME:
        syntax_->GetAttributeName(name_);
        break;
      case KL_XMLTOKEN_ATTRIBUTE_VALUE:
        if (xdp::IsElement(current_)) {
          syntax_->GetAttributeValue(value_);
          static_cast<CKL_XMLElementNode*>(current_)->SetString(name_, value_);
        }
        name_.Empty();
        break;
      case KL_XMLTOKEN_ELEMENT_CLOSE: {
        if (!xdp::IsElement(current_) || current_ == root_) return Fail();
        syntax_->GetTagName(value_);
        if (!value_.IsEmpty()) {
          CKL_WideString tag;
          static_cast<CKL_XMLElementNode*>(current_)->GetTagName(tag);
          if (!(tag == value_)) return Fail();
        }
        stack_.Pop();
        auto* top = static_cast<OpenElement*>(stack_.GetTop());
        if (!top) return Fail();
        parent_ = current_ = top->node;
        ++closed;
        break;
      }
      case KL_XMLTOKEN_TEXT:
      case KL_XMLTOKEN_CDATA: {
        syntax_->GetTextData(value_);
        CKL_XMLNode* node = status_ == KL_XMLTOKEN_TEXT
                                ? static_cast<CKL_XMLNode*>(KL_CreateXMLText(value_))
                                : KL_CreateXMLCharData(value_);
        if (!node) return Fail();
        Append(node);
        current_ = parent_;
        break;
      }
      case KL_XMLTOKEN_ERROR:
        return -1;
      case KL_XMLTOKEN_EOS:
        return 100;
      default:
        break;
    }
    if (closed > xdp::kPauseAfterClosed && pause && pause->ShouldPause()) break;
  }
  return syntax_->GetStatus();
}

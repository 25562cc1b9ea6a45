#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"

CKL_XMLTreeParser::CKL_XMLTreeParser(CKL_XMLNode* root, CKL_XMLSyntaxParser* parser)
    : parser_(parser), parent_(root), open_(16, sizeof(CKL_XMLNode*)) {
  if (auto* slot = static_cast<CKL_XMLNode**>(open_.Push())) *slot = root;
}

KL_INT32 CKL_XMLTreeParser::DoParser(IKL_PauseCheck* pause) {
  KL_INT32 closed = 0;
  while (true) {
    const KL_INT32 token = parser_->DoSyntaxParse();
    if (token == KL_XMLTOKEN_ERROR || token == KL_XMLTOKEN_EOS) break;
    switch (token) {
      case KL_XMLTOKEN_INSTRUCTION_CLOSE:
        if (!current_ || current_->GetType() != KL_XMLNODE_INSTRUCTION) {
          return parser_->GetStatus();
        }
        current_ = parent_;
        break;
      case KL_XMLTOKEN_ELEMENT_CLOSE: {
        if (!current_ || current_->GetType() != KL_XMLNODE_ELEMENT) return parser_->GetStatus();
        CKL_WideString end_name;
        parser_->GetTagName(end_name);
        if (!end_name.IsEmpty()) {
          CKL_WideString tag;
          static_cast<CKL_XMLElementNode*>(current_)->GetTagName(tag);
          if (!(tag == end_name)) return parser_->GetStatus();
        }
        open_.Pop();
        auto* top = static_cast<CKL_XMLNode**>(open_.GetTop());
        if (!top) return parser_->GetStatus();
        parent_ = current_ = *top;
        ++closed;
        break;
      }
      case KL_XMLTOKEN_TARGET_NAME: {
        CKL_WideString target;
        parser_->GetTargetName(target);
        CKL_XMLNode* node = KL_CreateXMLInstruction(target);
        if (!node) return -1;
        parent_->InsertChild(node, -1);
        current_ = node;
        break;
      }
      case KL_XMLTOKEN_TAG_NAME: {
        CKL_WideString tag;
        parser_->GetTagName(tag);
        CKL_XMLNode* node = KL_CreateXMLElement(tag);
        auto* slot = node ? static_cast<CKL_XMLNode**>(open_.Push()) : nullptr;
        if (!slot) {
          if (node) node->Release();
          return -1;
        }
        parent_->InsertChild(node, -1);
        *slot = node;
        parent_ = current_ = node;
        break;
      }
      case KL_XMLTOKEN_ATTRIBUTE_NAME:
        parser_->GetAttributeName(name_);
        break;
      case KL_XMLTOKEN_ATTRIBUTE_VALUE:
        if (!current_) return parser_->GetStatus();
        parser_->GetAttributeValue(value_);
        if (current_->GetType() == KL_XMLNODE_ELEMENT) {
          static_cast<CKL_XMLElementNode*>(current_)->SetString(name_, value_);
        } else if (current_->GetType() == KL_XMLNODE_INSTRUCTION) {
          static_cast<CKL_XMLInstructionNode*>(current_)->SetString(name_, value_);
        }
        name_.Empty();
        break;
      case KL_XMLTOKEN_TEXT:
      case KL_XMLTOKEN_CDATA: {
        parser_->GetTextData(value_);
        CKL_XMLNode* node = token == KL_XMLTOKEN_TEXT
                                ? static_cast<CKL_XMLNode*>(KL_CreateXMLText(value_))
                                : KL_CreateXMLCharData(value_);
        if (!node) return -1;
        parent_->InsertChild(node, -1);
        current_ = parent_;
        break;
      }
      case KL_XMLTOKEN_TARGET_DATA: {
        if (!current_ || current_->GetType() != KL_XMLNODE_INSTRUCTION) {
          return parser_->GetStatus();
        }
        auto* instruction = static_cast<CKL_XMLInstructionNode*>(current_);
        if (!name_.IsEmpty()) instruction->AppendData(name_);
        parser_->GetTargetData(value_);
        instruction->AppendData(value_);
        name_.Empty();
        break;
      }
      default:
        break;
    }
    if (closed > 500 && pause && pause->ShouldPause()) break;
  }
  return parser_->GetStatus();
}

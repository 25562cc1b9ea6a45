#include <new>

#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"

CKL_XMLDocParser::CKL_XMLDocParser(KL_XMLParserHandler* handler, CKL_XMLSyntaxParser* parser)
    : handler_(handler), parser_(parser), tags_(16, sizeof(KL_XMLTag)) {}

CKL_XMLDocParser::~CKL_XMLDocParser() {
  while (Top()) PopTag();
}

void CKL_XMLDocParser::PopTag() {
  Top()->~KL_XMLTag();
  tags_.Pop();
}

KL_INT32 CKL_XMLDocParser::DoParser(IKL_PauseCheck* pause) {
  KL_INT32 closed = 0;
  while (true) {
    const KL_INT32 token = parser_->DoSyntaxParse();
    if (token == KL_XMLTOKEN_ERROR || token == KL_XMLTOKEN_EOS) break;
    KL_XMLTag* tag = Top();
    switch (token) {
      case KL_XMLTOKEN_ELEMENT_BREAK:
        if (!tag) return parser_->GetStatus();
        if (tag->kind == 2 && handler_->OnTagBreak) handler_->OnTagBreak(handler_, tag);
        break;
      case KL_XMLTOKEN_INSTRUCTION_CLOSE:
        // The instruction's record goes, so an element holding an
        // instruction closes normally; the handler is not told.
        if (tag && tag->kind == 1) PopTag();
        break;
      case KL_XMLTOKEN_ELEMENT_CLOSE: {
        if (!tag || tag->kind != 2) return parser_->GetStatus();
        CKL_WideString end_name;
        parser_->GetTagName(end_name);
        if (!end_name.IsEmpty() && !(end_name == tag->name)) return parser_->GetStatus();
        if (end_name.IsEmpty() && handler_->OnTagBreak) handler_->OnTagBreak(handler_, tag);
        if (handler_->OnTagExit) handler_->OnTagExit(handler_, tag);
        PopTag();
        ++closed;
        break;
      }
      case KL_XMLTOKEN_TARGET_NAME:
      case KL_XMLTOKEN_TAG_NAME: {
        const KL_INT32 kind = token == KL_XMLTOKEN_TARGET_NAME ? 1 : 2;
        void* slot = tags_.Push();
        if (!slot) return -1;
        auto* record = new (slot) KL_XMLTag{CKL_WideString(), kind};
        parser_->GetTagName(record->name);
        if (handler_->OnTagEnter) handler_->OnTagEnter(handler_, kind, record);
        break;
      }
      case KL_XMLTOKEN_ATTRIBUTE_NAME:
        parser_->GetAttributeName(name_);
        break;
      case KL_XMLTOKEN_ATTRIBUTE_VALUE:
        if (!tag) return parser_->GetStatus();
        parser_->GetAttributeValue(value_);
        if (tag->kind == 2 && handler_->OnAttribute) handler_->OnAttribute(handler_, name_, value_);
        name_.Empty();
        break;
      case KL_XMLTOKEN_TEXT:
      case KL_XMLTOKEN_CDATA:
      case KL_XMLTOKEN_TARGET_DATA:
        parser_->GetTextData(value_);
        if (handler_->OnData) {
          handler_->OnData(handler_,
                           token == KL_XMLTOKEN_TEXT    ? 3
                           : token == KL_XMLTOKEN_CDATA ? 4
                                                        : 1,
                           value_);
        }
        break;
      default:
        break;
    }
    if (closed > 500 && pause && pause->ShouldPause()) break;
  }
  return parser_->GetStatus();
}

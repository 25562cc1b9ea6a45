#include "xfa/foundation/xml/ckl_xmldocument.h"

#include <algorithm>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"

CKL_XMLDocument* KL_CreateXMLDocument() {
  auto* document = new CKL_XMLDocument;
  if (document && !document->GetRoot()) {
    document->Release();
    return nullptr;
  }
  return document;
}

CKL_XMLDocument::CKL_XMLDocument() {
  Reset(true);
  if (!root_) return;
  if (CKL_XMLNode* declaration = KL_CreateXMLInstruction(CKL_WideString(u"xml"))) {
    root_->InsertChild(declaration, -1);
  }
}

CKL_XMLDocument::~CKL_XMLDocument() { Reset(false); }

void CKL_XMLDocument::Reset(bool keep_root) {
  stream_ = nullptr;
  progress_ = 0;
  if (keep_root) {
    if (!root_) root_ = new CKL_XMLNode;
    while (root_ && root_->GetNode(KL_XMLNODE_FIRST_CHILD)) {
      root_->RemoveChild(root_->GetNode(KL_XMLNODE_FIRST_CHILD))->Release();
    }
  } else if (root_) {
    root_->Release();
    root_ = nullptr;
  }
  if (parser_) {
    parser_->Release();
    parser_ = nullptr;
  }
  if (syntax_) {
    syntax_->Release();
    syntax_ = nullptr;
  }
}

bool CKL_XMLDocument::LoadFromParser(IKL_XMLDocParser* parser) {
  if (!parser) return false;
  Reset(true);
  parser_ = parser;
  return true;
}

bool CKL_XMLDocument::LoadXML(CKL_Stream* stream, KL_INT32 block_size, KL_INT32 text_capacity,
                              KL_XMLParserHandler* handler) {
  if (!stream) return false;
  Reset(true);
  if (!root_) return false;
  stream_ = stream;
  block_size = std::max<KL_INT32>(std::max<KL_INT32>(block_size / 1024, 1) * 1024, 4096);
  text_capacity = std::max<KL_INT32>(text_capacity / 128, 1) * 128;
  const KL_UINT16 code_page = stream->GetCodePage();
  if (code_page != KL_CODEPAGE_UTF16LE && code_page != KL_CODEPAGE_UTF16BE &&
      code_page != KL_CODEPAGE_UTF_8) {
    stream->SetCodePage(KL_CODEPAGE_UTF_8);
  }
  syntax_ = KL_CreateXMLSyntaxParser();
  if (!syntax_ || !syntax_->Init(stream, block_size, text_capacity)) return false;
  if (handler) {
    parser_ = new CKL_XMLDocParser(handler, syntax_);
  } else {
    parser_ = new CKL_XMLTreeParser(root_, syntax_);
  }
  return parser_ != nullptr;
}

KL_INT32 CKL_XMLDocument::DoParse(IKL_PauseCheck* pause) {
  if (!parser_) return -1;
  if (progress_ < 100) progress_ = parser_->DoParser(pause);
  return progress_;
}

// The tree builder the XFA packet loader hands to the foundation's XML
// document: it keeps only "acrobat" processing instructions, checks every
// end tag against the open element, and refuses documents nested deeper
// than any real form (the model's recursive walks then stay shallow).
#ifndef XFA_MODEL_IO_CXFA_XMLDOCPARSER_H_
#define XFA_MODEL_IO_CXFA_XMLDOCPARSER_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"

class CKL_Stream;
class CKL_XMLNode;
class CKL_XMLSyntaxParser;

// Elements open at once beyond which a document is malformed.
constexpr KL_INT32 XFA_MAX_XML_DEPTH = 1000;

class CXFA_XMLDocParser final : public IKL_XMLDocParser {
 public:
  // Borrows root and stream (the stream must outlive the parse). The
  // syntax parser is made here and owned.
  CXFA_XMLDocParser(CKL_XMLNode* root, CKL_Stream* stream);
  CXFA_XMLDocParser(const CXFA_XMLDocParser&) = delete;
  CXFA_XMLDocParser& operator=(const CXFA_XMLDocParser&) = delete;

  void Release() override { delete this; }
  // -1 after an error (final), else the syntax parser's progress. With a
  // pause check it stops, once more than 500 elements were closed in this
  // call, as soon as the check asks.
  KL_INT32 DoParser(IKL_PauseCheck* pause) override;
  // False when the syntax parser could not be made.
  bool IsReady() const { return syntax_ != nullptr; }

 private:
  // An open element and its last child: appending after the last child
  // keeps long sibling lists linear to build.
  struct OpenElement {
    CKL_XMLNode* node;
    CKL_XMLNode* last;
  };

  ~CXFA_XMLDocParser();
  KL_INT32 Fail();
  void Append(CKL_XMLNode* node);

  CKL_XMLNode* root_;
  CKL_XMLSyntaxParser* syntax_ = nullptr;
  KL_INT32 status_ = 0;
  CKL_XMLNode* parent_;
  CKL_XMLNode* current_ = nullptr;
  CKL_BlockStack stack_;  // of OpenElement; the root at the bottom
  CKL_WideString name_;
  CKL_WideString value_;
};

#endif  // XFA_MODEL_IO_CXFA_XMLDOCPARSER_H_

// The XDP parser as nodes and documents see it: lazy children, the source
// content of converted nodes, and the factory and notify object it was made
// with. The packet loader implements it; the model's tests use fakes.
#ifndef XFA_MODEL_DOM_IXFA_DOCUMENTPARSER_H_
#define XFA_MODEL_DOM_IXFA_DOCUMENTPARSER_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_Stream;
class CXFA_Document;
class CXFA_Node;
class CXFA_NodeFactory;
class IKL_PauseCheck;
class IXFA_FormDocNotify;

class IXFA_DocumentParser {
 public:
  // Closes the parser (and its document) and frees it.
  virtual void Release() = 0;
  // Progress results: 100 done, 50 paused, -1 malformed input.
  virtual KL_INT32 StartParse(CKL_Stream* stream, CKL_WideStringView packet) = 0;
  virtual KL_INT32 DoParse(IKL_PauseCheck* pause) = 0;
  virtual CXFA_Node* ParseXMLData(CKL_WideStringView text, KL_UINT32 packet, bool rich) = 0;
  // Converts up to depth_limit levels of the node's source under it.
  virtual bool LoadChildren(CXFA_Node* node, KL_INT32 depth_limit) = 0;
  virtual bool SaveNodeSource(CXFA_Node* node, CKL_Stream* stream) = 0;
  virtual bool GetNodeSourceContent(CXFA_Node* node, CKL_WideString& text, bool as_markup) = 0;
  // A read stream over the content, or null.
  virtual CKL_Stream* OpenNodeSourceContent(CXFA_Node* node, bool as_markup) = 0;
  virtual CXFA_Document* GetDocument() = 0;
  virtual CXFA_NodeFactory* GetFactory() = 0;
  virtual IXFA_FormDocNotify* GetNotify() = 0;
  virtual void CloseParser() = 0;

 protected:
  ~IXFA_DocumentParser() = default;
};

#endif  // XFA_MODEL_DOM_IXFA_DOCUMENTPARSER_H_

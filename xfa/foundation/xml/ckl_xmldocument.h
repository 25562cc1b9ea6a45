// An XML document: one tree under an invisible root, loaded incrementally
// from a foundation stream by a tree parser, and written back.
#ifndef XFA_FOUNDATION_XML_CKL_XMLDOCUMENT_H_
#define XFA_FOUNDATION_XML_CKL_XMLDOCUMENT_H_

#include "base/ckl_widestring.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"

class CKL_Stream;
class CKL_XMLNode;
class CKL_XMLSyntaxParser;

// Loads a document step by step. DoParser returns 100 when the input is
// consumed, 0-99 when paused or stopped at a structure error (a later call
// resumes), -1 after a syntax error.
class IKL_XMLDocParser {
 public:
  virtual void Release() = 0;
  virtual KL_INT32 DoParser(IKL_PauseCheck* pause) = 0;

 protected:
  ~IKL_XMLDocParser() = default;
};

// A tag of CKL_XMLDocParser's handler calls; lives until its tag ends.
struct KL_XMLTag {
  CKL_WideString name;
  KL_INT32 kind;  // 1 instruction, 2 element
};

// The calls CKL_XMLDocParser makes instead of building nodes. Each function
// receives the record first; any may be null.
struct KL_XMLParserHandler {
  void* user;  // not used by the parser
  void (*OnTagEnter)(KL_XMLParserHandler* handler, KL_INT32 kind, KL_XMLTag* tag);
  void (*OnTagBreak)(KL_XMLParserHandler* handler, KL_XMLTag* tag);
  void (*OnTagExit)(KL_XMLParserHandler* handler, KL_XMLTag* tag);
  void (*OnAttribute)(KL_XMLParserHandler* handler, const CKL_WideString& name,
                      const CKL_WideString& value);
  // kind: 3 text, 4 CDATA, 1 instruction data.
  void (*OnData)(KL_XMLParserHandler* handler, KL_INT32 kind, const CKL_WideString& text);
};

// Builds nodes under a root from a syntax parser's tokens.
class CKL_XMLTreeParser final : public IKL_XMLDocParser, public CKL_Object {
 public:
  // Borrows both (the document owns them).
  CKL_XMLTreeParser(CKL_XMLNode* root, CKL_XMLSyntaxParser* parser);
  void Release() override { delete this; }
  KL_INT32 DoParser(IKL_PauseCheck* pause) override;

 private:
  ~CKL_XMLTreeParser() = default;

  CKL_XMLSyntaxParser* parser_;
  CKL_XMLNode* parent_;
  CKL_XMLNode* current_ = nullptr;
  CKL_BlockStack open_;  // of CKL_XMLNode*; the root at the bottom
  CKL_WideString name_;
  CKL_WideString value_;
};

// Reports the structure to a handler record and builds nothing.
class CKL_XMLDocParser final : public IKL_XMLDocParser, public CKL_Object {
 public:
  // Borrows both.
  CKL_XMLDocParser(KL_XMLParserHandler* handler, CKL_XMLSyntaxParser* parser);
  void Release() override { delete this; }
  KL_INT32 DoParser(IKL_PauseCheck* pause) override;

 private:
  ~CKL_XMLDocParser();
  KL_XMLTag* Top() const { return static_cast<KL_XMLTag*>(tags_.GetTop()); }
  void PopTag();

  KL_XMLParserHandler* handler_;
  CKL_XMLSyntaxParser* parser_;
  CKL_BlockStack tags_;  // of KL_XMLTag, constructed in place
  CKL_WideString name_;
  CKL_WideString value_;
};

class CKL_XMLDocument : public CKL_Object {
 public:
  CKL_XMLDocument();
  ~CKL_XMLDocument();
  CKL_XMLDocument(const CKL_XMLDocument&) = delete;
  CKL_XMLDocument& operator=(const CKL_XMLDocument&) = delete;

  void Release() { delete this; }
  // Empties the tree and takes over parser (which brings its own syntax
  // parser). False for null.
  bool LoadFromParser(IKL_XMLDocParser* parser);
  // Borrows stream until the next load or the document's end. Block sizes
  // are whole KiB, at least 4,096 characters; a stream that is not UTF-16
  // or UTF-8 is set to UTF-8. With a handler the document builds nothing
  // and reports to it. False without a stream or when memory fails.
  bool LoadXML(CKL_Stream* stream, KL_INT32 block_size, KL_INT32 text_capacity,
               KL_XMLParserHandler* handler);
  // One parse step; returns the progress (100 done, -1 failed).
  KL_INT32 DoParse(IKL_PauseCheck* pause);
  // Borrowed: valid until the document is released.
  CKL_XMLNode* GetRoot() const { return root_; }
  // Writes the tree (the own stream when stream is null or is it; that
  // stream is then rewritten from its start and cut to the new length).
  void SaveXML(CKL_Stream* stream, bool byte_order_mark);
  // Writes one node and its subtree.
  void SaveXMLNode(CKL_Stream* stream, CKL_XMLNode* node);

 private:
  void Reset(bool keep_root);

  CKL_Stream* stream_ = nullptr;
  KL_INT32 progress_ = 0;
  CKL_XMLNode* root_ = nullptr;
  CKL_XMLSyntaxParser* syntax_ = nullptr;
  IKL_XMLDocParser* parser_ = nullptr;
};

// Returns an owned document whose root holds the "xml" instruction, or null
// when memory fails; release with Release().
CKL_XMLDocument* KL_CreateXMLDocument();

#endif  // XFA_FOUNDATION_XML_CKL_XMLDOCUMENT_H_

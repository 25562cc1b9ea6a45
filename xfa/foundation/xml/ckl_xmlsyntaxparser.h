// Cuts the UTF-16 text of a foundation stream into XML tokens, one per
// DoSyntaxParse call: instruction and element starts and ends, names,
// attribute values, texts, CDATA sections and instruction data. Character
// and entity references are decoded in texts and values; comments and
// document-type declarations are dropped. The first syntax error is final.
#ifndef XFA_FOUNDATION_XML_CKL_XMLSYNTAXPARSER_H_
#define XFA_FOUNDATION_XML_CKL_XMLSYNTAXPARSER_H_

#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"

class CKL_Stream;

// Tokens of DoSyntaxParse.
enum KL_XMLSyntaxToken : KL_INT32 {
  KL_XMLTOKEN_NONE = 0,
  KL_XMLTOKEN_INSTRUCTION_OPEN = 1,
  KL_XMLTOKEN_INSTRUCTION_CLOSE = 2,
  KL_XMLTOKEN_ELEMENT_OPEN = 3,
  KL_XMLTOKEN_ELEMENT_BREAK = 4,  // the start tag ended with ">"
  KL_XMLTOKEN_ELEMENT_CLOSE = 5,  // an end tag (its name) or "/>" (empty name)
  KL_XMLTOKEN_TARGET_NAME = 6,
  KL_XMLTOKEN_TAG_NAME = 7,
  KL_XMLTOKEN_ATTRIBUTE_NAME = 8,
  KL_XMLTOKEN_ATTRIBUTE_VALUE = 9,
  KL_XMLTOKEN_TEXT = 10,
  KL_XMLTOKEN_CDATA = 11,
  KL_XMLTOKEN_TARGET_DATA = 12,
  KL_XMLTOKEN_ERROR = 254,
  KL_XMLTOKEN_EOS = 255,
};

class CKL_XMLSyntaxParser : public CKL_Object {
 public:
  CKL_XMLSyntaxParser();
  ~CKL_XMLSyntaxParser();
  CKL_XMLSyntaxParser(const CKL_XMLSyntaxParser&) = delete;
  CKL_XMLSyntaxParser& operator=(const CKL_XMLSyntaxParser&) = delete;

  void Release() { delete this; }
  // Borrows stream (kept alive by the caller). The block size becomes the
  // smaller of block_size and the stream's length; reading starts after the
  // byte-order mark. False when memory fails.
  bool Init(CKL_Stream* stream, KL_INT32 block_size, KL_INT32 text_capacity);
  KL_INT32 DoSyntaxParse();
  // Progress 0-100; -1 without a stream or after an error.
  KL_INT32 GetStatus() const;
  // Characters read so far.
  KL_INT32 GetCurrentPos() const { return chars_before_ + cursor_; }
  KL_INT32 GetCurrentNodeNumber() const { return current_node_; }
  KL_INT32 GetLastNodeNumber() const { return last_node_; }
  // The current token's text; each getter is named after its token.
  void GetTargetName(CKL_WideString& text) const { GetText(text); }
  void GetTagName(CKL_WideString& text) const { GetText(text); }
  void GetAttributeName(CKL_WideString& text) const { GetText(text); }
  void GetAttributeValue(CKL_WideString& text) const { GetText(text); }
  void GetTextData(CKL_WideString& text) const { GetText(text); }
  void GetTargetData(CKL_WideString& text) const { GetText(text); }

 private:
  struct OpenNode {
    KL_INT32 number;
    KL_INT32 kind;  // 1 instruction, 2 element
  };

  void GetText(CKL_WideString& text) const;
  bool ReadBlock();
  // Runs one character through the current state; returns a token or 0.
  KL_INT32 Step(char16_t c);
  bool Store(char16_t c);
  bool TextAppend(char16_t c);
  void ReplaceEntity();
  void Finish();
  void NewNode(KL_INT32 kind);
  bool CloseNode();
  KL_INT32 Fail();
  KL_INT32 Declaration(char16_t c);
  KL_INT32 CharData(char16_t c);
  void PushCloser(char16_t closer);
  void PopCloser();

  CKL_Stream* stream_ = nullptr;
  KL_INT32 block_size_ = 0;
  KL_INT32 read_position_ = 0;
  KL_INT32 current_node_ = 0;
  KL_INT32 last_node_ = 0;
  KL_INT32 chars_before_ = 0;
  KL_INT32 progress_position_ = 0;
  char16_t* block_ = nullptr;
  KL_INT32 block_position_ = 0;
  KL_INT32 block_chars_ = 0;
  bool stream_ended_ = false;
  KL_INT32 cursor_ = 0;
  KL_INT32 current_kind_ = 0;
  CKL_BlockStack nodes_;
  char16_t* text_ = nullptr;
  KL_INT32 text_capacity_ = 0;
  KL_INT32 used_ = 0;
  KL_INT32 status_ = 0;
  KL_INT32 state_ = 0;
  char16_t quote_ = 0;
  KL_INT32 finished_ = 0;
  KL_INT32 pending_amp_ = -1;
  CKL_BlockStack closers_;
  char16_t closer_ = 0;
  KL_INT32 dashes_ = 0;
};

// Returns an owned parser, or null when memory fails; release with
// Release().
CKL_XMLSyntaxParser* KL_CreateXMLSyntaxParser();

#endif  // XFA_FOUNDATION_XML_CKL_XMLSYNTAXPARSER_H_

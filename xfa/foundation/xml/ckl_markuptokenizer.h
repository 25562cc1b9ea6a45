// Reads XML-like markup byte by byte from a base-library reader and reports
// tag starts, attributes, texts, CDATA, tag ends, end tags, instruction data
// and comments to a handler as it finds them. It builds no tree and checks
// nothing: the XFA packet checksum hashes exactly these events, so every
// byte rule below is part of the checksums other producers stored.
#ifndef XFA_FOUNDATION_XML_CKL_MARKUPTOKENIZER_H_
#define XFA_FOUNDATION_XML_CKL_MARKUPTOKENIZER_H_

#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"

// Bytes owned by the tokenizer, valid only during the handler call; not
// zero-terminated.
struct KL_ByteSpan {
  const KL_BYTE* data;
  KL_INT32 length;
};

// Node kinds of OnTagStart; text kinds of OnText; data kinds of OnData.
constexpr KL_INT32 KL_MARKUP_INSTRUCTION = 1;
constexpr KL_INT32 KL_MARKUP_COMMENT = 3;
constexpr KL_INT32 KL_MARKUP_ELEMENT = 4;
constexpr KL_INT32 KL_MARKUP_TEXT = 5;
constexpr KL_INT32 KL_MARKUP_CDATA = 6;

class IKL_MarkupHandler {
 public:
  // Returns the handle passed back with the node's later events.
  virtual void* OnTagStart(const KL_ByteSpan& name, KL_INT32 kind, KL_INT32 offset) = 0;
  virtual void OnAttribute(void* node, const KL_ByteSpan& name, const KL_ByteSpan& value) = 0;
  // The start tag of an element ended with ">".
  virtual void OnTagClose(void* node) = 0;
  virtual void OnText(void* element, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32 offset) = 0;
  // An element ended with "/>" or an instruction with "?>".
  virtual void OnTagEnd(void* node, KL_INT32 offset) = 0;
  virtual void OnEndTag(void* element, const KL_ByteSpan& name, KL_INT32 offset) = 0;
  // node is null for comments.
  virtual void OnData(void* node, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32 offset) = 0;

 protected:
  ~IKL_MarkupHandler() = default;
};

// Begin flags.
constexpr KL_DWORD KL_MARKUP_NO_ENTITIES = 1;      // keep entities as they are
constexpr KL_DWORD KL_MARKUP_KEEP_WHITESPACE = 2;  // keep leading whitespace of texts

class CKL_MarkupTokenizer : public CKL_Object {
 public:
  CKL_MarkupTokenizer();
  ~CKL_MarkupTokenizer();
  CKL_MarkupTokenizer(const CKL_MarkupTokenizer&) = delete;
  CKL_MarkupTokenizer& operator=(const CKL_MarkupTokenizer&) = delete;

  void Release() { delete this; }
  // Borrows source until the next Begin or the tokenizer's end. length -1
  // reads to the end. Returns 0 when started, -1 for an empty range, a start
  // at or past the end or a failed first read.
  KL_INT32 Begin(IKL_FileRead* source, KL_INT32 start, KL_INT32 length, KL_DWORD flags);
  // Runs block by block, asking pause between blocks. Returns 0-99 when
  // paused, 100 when the range is consumed, -1 when not started, -2 after a
  // failed read.
  KL_INT32 Continue(IKL_PauseCheck* pause);
  // Sets the user flag of the innermost open node (inherited by nodes
  // opened inside it).
  void MarkSubtree();
  // Borrows handler (may be null).
  void SetHandler(IKL_MarkupHandler* handler) { handler_ = handler; }

 private:
  struct Node {
    void* handle;
    KL_INT32 kind;  // 0 root or unknown, 1 instruction, 3 comment, 4 element
    KL_INT32 serial;
    bool user_flag;
  };

  void Step(KL_BYTE b, KL_INT32 offset);
  void Declaration(KL_BYTE b, KL_INT32 offset);
  Node* Innermost() const { return static_cast<Node*>(nodes_.GetTop()); }
  void OpenNode();
  void CloseNode();
  bool Put(KL_BYTE*& buffer, KL_INT32& capacity, KL_BYTE b);
  void TextAppend(KL_BYTE b);
  void StoreText(KL_BYTE b) { (void)Put(text_, text_capacity_, b); }
  void StoreSecond(KL_BYTE b) { (void)Put(second_, second_capacity_, b); }
  KL_ByteSpan FinishText();
  KL_ByteSpan FinishSecond();
  void ReportText(KL_INT32 kind, const KL_ByteSpan& text, KL_INT32 offset);
  bool ReadBlock(KL_INT32 offset);

  IKL_FileRead* source_ = nullptr;
  KL_INT64 start_ = 0;
  KL_INT64 end_ = 0;
  KL_INT64 block_offset_ = 0;
  KL_BYTE* block_ = nullptr;
  KL_INT32 block_size_ = 0;
  IKL_MarkupHandler* handler_ = nullptr;
  KL_INT32 progress_ = -1;
  CKL_BlockStack nodes_;
  KL_INT32 serial_ = 0;
  KL_INT32 state_ = 0;
  KL_INT32 return_state_ = 0;
  KL_INT32 tag_position_ = 0;
  CKL_BlockStack closers_;
  KL_BYTE closer_ = 0;
  KL_BYTE* text_ = nullptr;
  KL_INT32 text_capacity_ = 0;
  KL_BYTE* second_ = nullptr;
  KL_INT32 second_capacity_ = 0;
  KL_INT32 used_ = 0;  // shared: only one buffer fills at a time
  KL_INT32 name_length_ = 0;
  KL_INT32 pending_amp_ = -1;
  bool decode_entities_ = true;
  bool skip_whitespace_ = true;
  KL_INT32 pending_dashes_ = 0;
};

// Returns an owned tokenizer, or null when memory fails; release with
// Release().
CKL_MarkupTokenizer* KL_CreateMarkupTokenizer();

#endif  // XFA_FOUNDATION_XML_CKL_MARKUPTOKENIZER_H_

// Cuts a CSS text into syntax events (rule starts, selectors, property names
// and values, block ends) without interpreting values. Driven over a whole
// sheet by the sheet loader and, in declarations-only mode, over the text of
// an inline style attribute.
#ifndef XFA_FOUNDATION_CSS_CKL_CSSSYNTAXPARSER_H_
#define XFA_FOUNDATION_CSS_CKL_CSSSYNTAXPARSER_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"
#include "xfa/foundation/css/ckl_widetextbuffer.h"

class CKL_Stream;

enum KL_CSSSyntaxStatus : KL_INT32 {
  KL_CSSSYNTAX_ERROR = 0,        // malformed input; final
  KL_CSSSYNTAX_END_OF_TEXT = 1,  // final
  KL_CSSSYNTAX_NONE = 2,
  KL_CSSSYNTAX_CHARSET = 3,  // the charset name is the current string
  KL_CSSSYNTAX_IMPORT_RULE = 4,
  KL_CSSSYNTAX_IMPORT_CLOSE = 5,
  KL_CSSSYNTAX_PAGE_RULE = 6,
  KL_CSSSYNTAX_STYLE_RULE = 7,
  KL_CSSSYNTAX_FONT_FACE_RULE = 8,
  KL_CSSSYNTAX_MEDIA_RULE = 9,
  KL_CSSSYNTAX_MEDIA_TYPE = 10,  // one media word is the current string
  KL_CSSSYNTAX_URI = 11,         // the import's unquoted URL
  KL_CSSSYNTAX_SELECTOR = 12,    // one selector text
  KL_CSSSYNTAX_DECL_OPEN = 13,
  KL_CSSSYNTAX_DECL_CLOSE = 14,
  KL_CSSSYNTAX_PROPERTY_NAME = 15,
  KL_CSSSYNTAX_PROPERTY_VALUE = 16,
};

class CKL_CSSSyntaxParser : public CKL_Object {
 public:
  CKL_CSSSyntaxParser();
  ~CKL_CSSSyntaxParser();
  CKL_CSSSyntaxParser(const CKL_CSSSyntaxParser&) = delete;
  CKL_CSSSyntaxParser& operator=(const CKL_CSSSyntaxParser&) = delete;

  void Release() { delete this; }
  // Starts over on text (borrowed: it must outlive the parsing). False when
  // the token buffer cannot be allocated.
  bool Init(const char16_t* text, KL_INT32 length, KL_INT32 token_capacity, bool declarations_only);
  // Reading a sheet from a stream has no user; it always answers false.
  bool Init(CKL_Stream* stream, KL_INT32 block_size, KL_INT32 token_capacity,
            bool declarations_only);
  KL_CSSSyntaxStatus DoSyntaxParse();
  // The last finished token, zero-terminated. Borrowed: valid until the next
  // DoSyntaxParse.
  const char16_t* GetCurrentString(KL_INT32* length) const;

 private:
  enum Mode : KL_INT32 {
    kRuleSet = 0,
    kComment = 1,
    kAtRuleName = 2,
    kUnknownAtRule = 3,
    kCharset = 4,
    kOpenImport = 5,
    kOpenMedia = 6,
    kImport = 7,
    kMediaTypes = 8,
    kSelector = 9,
    kPropertyName = 10,
    kPropertyValue = 11,
  };
  static constexpr KL_UINT32 kCharsetAllowed = 1;
  static constexpr KL_UINT32 kReportImports = 2;

  // One step of the state machine: a status to return, or NONE to go on.
  KL_CSSSyntaxStatus Step();
  void Collect(char16_t c);
  void Finish();
  void Push(KL_INT32 mode);
  KL_INT32 Pop();
  KL_INT32 Top() const;
  bool ImportsReported() const;
  bool CommentStarts() const;
  KL_CSSSyntaxStatus BlockEnd();
  KL_CSSSyntaxStatus AtRuleName(char16_t c);
  KL_CSSSyntaxStatus MediaTypes(char16_t c);

  const char16_t* text_ = nullptr;
  KL_INT32 length_ = 0;
  KL_INT32 pos_ = 0;
  CKL_WideTextBuffer token_;
  KL_INT32 current_length_ = 0;
  KL_UINT32 flags_ = ~0u;
  KL_INT32 mode_ = kRuleSet;
  CKL_BlockStack modes_;
  KL_CSSSyntaxStatus status_ = KL_CSSSYNTAX_NONE;
};

// Returns an owned parser, or null when memory fails; release with Release().
CKL_CSSSyntaxParser* KL_CreateCSSSyntaxParser();

#endif  // XFA_FOUNDATION_CSS_CKL_CSSSYNTAXPARSER_H_

#include "xfa/foundation/css/ckl_csssyntaxparser.h"

#include <new>

#include "xfa/foundation/css/ckl_cssvalue.h"

namespace css_syntax_detail {

bool StartsSelector(char16_t c) {
  return c == u'#' || c == u'*' || c == u'.' || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z');
}

// The at-rule keywords in the order they are tried; a shorter name matches
// as a prefix (so "@me " is taken for media).
constexpr const char16_t* kAtRules[] = {u"charset", u"import", u"media", u"font-face", u"page"};

bool IsPrefixOf(const char16_t* name, KL_INT32 length, const char16_t* keyword) {
  KL_INT32 i = 0;
  for (; i < length; ++i)
    if (!keyword[i] || keyword[i] != name[i]) return false;
  return true;
}

}  // namespace css_syntax_detail

CKL_CSSSyntaxParser::CKL_CSSSyntaxParser() : modes_(100, sizeof(KL_INT32)) {}

CKL_CSSSyntaxParser::~CKL_CSSSyntaxParser() = default;

CKL_CSSSyntaxParser* KL_CreateCSSSyntaxParser() { return new CKL_CSSSyntaxParser(); }

bool CKL_CSSSyntaxParser::Init(const char16_t* text, KL_INT32 length, KL_INT32 token_capacity,
                               bool declarations_only) {
  using namespace css_syntax_detail;
  text_ = text;
  length_ = text && length > 0 ? length : 0;
  pos_ = 0;
  token_.Clear();
  current_length_ = 0;
  flags_ = ~0u;
  modes_.RemoveAll(true);
  mode_ = declarations_only ? kPropertyName : kRuleSet;
  status_ = KL_CSSSYNTAX_NONE;
  return token_.SetCapacity(token_capacity > 0 ? token_capacity : 32);
}

bool CKL_CSSSyntaxParser::Init(CKL_Stream*, KL_INT32, KL_INT32, bool) { return false; }

const char16_t* CKL_CSSSyntaxParser::GetCurrentString(KL_INT32* length) const {
  using namespace css_syntax_detail;
  if (length) *length = current_length_;
  return token_.GetData();
}

void CKL_CSSSyntaxParser::Collect(char16_t c) {
  using namespace css_syntax_detail;
  if (c <= 0x20 && token_.IsEmpty()) return;
  (void)token_.Append(c);
}

void CKL_CSSSyntaxParser::Finish() {
  using namespace css_syntax_detail;
  current_length_ = token_.TrimAndTerminate();
  token_.Clear();
}

void CKL_CSSSyntaxParser::Push(KL_INT32 mode) {
  using namespace css_syntax_detail;
  if (void* slot = modes_.Push()) *static_cast<KL_INT32*>(slot) = mode;
}

KL_INT32 CKL_CSSSyntaxParser::Pop() {
  using namespace css_syntax_detail;
  const KL_INT32 top = Top();
  modes_.Pop();
  return top;
}

KL_INT32 CKL_CSSSyntaxParser::Top() const {
  using namespace css_syntax_detail;
  const void* top = modes_.GetTop();
  return top ? *static_cast<const KL_INT32*>(top) : -1;
}

bool CKL_CSSSyntaxParser::ImportsReported() const {
  using namespace css_syntax_detail;
  return (flags_ & kReportImports) && modes_.GetSize() < 2;
}

bool CKL_CSSSyntaxParser::CommentStarts() const {
  using namespace css_syntax_detail;
  return text_[pos_] == u'/' && pos_ + 1 < length_ && text_[pos_ + 1] == u'*';
}

KL_CSSSyntaxStatus CKL_CSSSyntaxParser::DoSyntaxParse() {
  using namespace css_syntax_detail;
  if (status_ == KL_CSSSYNTAX_ERROR || status_ == KL_CSSSYNTAX_END_OF_TEXT) return status_;
  while (pos_ < length_) {
    const KL_CSSSyntaxStatus status = Step();
    if (status != KL_CSSSYNTAX_NONE) return status_ = status;
  }
  if (mode_ == kPropertyValue && !token_.IsEmpty()) {
    Finish();
    return status_ = KL_CSSSYNTAX_PROPERTY_VALUE;
  }
  current_length_ = 0;
  return status_ = KL_CSSSYNTAX_END_OF_TEXT;
}

KL_CSSSyntaxStatus CKL_CSSSyntaxParser::BlockEnd() {
  using namespace css_syntax_detail;
  ++pos_;
  if (modes_.GetSize() == 0) return KL_CSSSYNTAX_ERROR;
  mode_ = Pop();
  Finish();
  return KL_CSSSYNTAX_DECL_CLOSE;
}

KL_CSSSyntaxStatus CKL_CSSSyntaxParser::AtRuleName(char16_t) {
  using namespace css_syntax_detail;
  const char16_t* name = token_.GetData();
  const KL_INT32 n = token_.GetLength();
  KL_INT32 which = 0;
  while (which < 5 && !IsPrefixOf(name, n, kAtRules[which])) ++which;
  Finish();
  switch (which) {
    case 0:
      mode_ = kCharset;
      return KL_CSSSYNTAX_NONE;
    case 1:
      Push(kOpenImport);
      mode_ = kImport;
      return ImportsReported() ? KL_CSSSYNTAX_IMPORT_RULE : KL_CSSSYNTAX_NONE;
    case 2:
      Push(kOpenMedia);
      mode_ = kMediaTypes;
      return KL_CSSSYNTAX_MEDIA_RULE;
    case 3:
      mode_ = kSelector;
      return KL_CSSSYNTAX_FONT_FACE_RULE;
    case 4:
      mode_ = kSelector;
      return KL_CSSSYNTAX_PAGE_RULE;
    default:
      mode_ = kUnknownAtRule;
      return KL_CSSSYNTAX_NONE;
  }
}

KL_CSSSyntaxStatus CKL_CSSSyntaxParser::MediaTypes(char16_t c) {
  using namespace css_syntax_detail;
  switch (c) {
    case u',':
      ++pos_;
      Finish();
      return current_length_ > 0 ? KL_CSSSYNTAX_MEDIA_TYPE : KL_CSSSYNTAX_NONE;
    case u';': {
      if (Top() != kOpenImport) return KL_CSSSYNTAX_ERROR;
      const bool reported = ImportsReported();
      if (!token_.IsEmpty()) {
        Finish();
        return reported ? KL_CSSSYNTAX_MEDIA_TYPE : KL_CSSSYNTAX_NONE;
      }
      ++pos_;
      Pop();
      mode_ = kRuleSet;
      if (!reported) return KL_CSSSYNTAX_NONE;
      // After the first import no charset or further import may come.
      flags_ = 0;
      return KL_CSSSYNTAX_IMPORT_CLOSE;
    }
    case u'{':
      if (Top() != kOpenMedia) return KL_CSSSYNTAX_ERROR;
      if (!token_.IsEmpty()) {
        Finish();
        return KL_CSSSYNTAX_MEDIA_TYPE;
      }
      ++pos_;
      *static_cast<KL_INT32*>(modes_.GetTop()) = kRuleSet;
      mode_ = kRuleSet;
      return KL_CSSSYNTAX_DECL_OPEN;
    default:
      Collect(c);
      ++pos_;
      return KL_CSSSYNTAX_NONE;
  }
}

KL_CSSSyntaxStatus CKL_CSSSyntaxParser::Step() {
  using namespace css_syntax_detail;
  const char16_t c = text_[pos_];
  // A comment inside a token first ends the token.
  if (mode_ >= kMediaTypes && CommentStarts()) {
    if (!token_.IsEmpty()) {
      Finish();
      switch (mode_) {
        case kMediaTypes:
          return KL_CSSSYNTAX_MEDIA_TYPE;
        case kSelector:
          return KL_CSSSYNTAX_SELECTOR;
        case kPropertyName:
          return KL_CSSSYNTAX_PROPERTY_NAME;
        default:
          return KL_CSSSYNTAX_PROPERTY_VALUE;
      }
    }
    Push(mode_);
    mode_ = kComment;
    return KL_CSSSYNTAX_NONE;
  }
  switch (mode_) {
    case kRuleSet:
      if (CommentStarts()) {
        Push(kRuleSet);
        mode_ = kComment;
        return KL_CSSSYNTAX_NONE;
      }
      if (c == u'@') {
        ++pos_;
        mode_ = kAtRuleName;
        return KL_CSSSYNTAX_NONE;
      }
      if (c == u'}') return BlockEnd();
      if (c <= 0x20) {
        ++pos_;
        return KL_CSSSYNTAX_NONE;
      }
      if (StartsSelector(c)) {
        mode_ = kSelector;
        Finish();
        return KL_CSSSYNTAX_STYLE_RULE;
      }
      return KL_CSSSYNTAX_ERROR;
    case kComment:
      // The comment text starts with "/*" itself, so "/*/" is complete.
      if (c == u'/' && token_.GetLast() == u'*') {
        mode_ = Pop();
        Finish();
      } else {
        (void)token_.Append(c);
      }
      ++pos_;
      return KL_CSSSYNTAX_NONE;
    case kAtRuleName:
      if (c > 0x20) {
        Collect(c);
        ++pos_;
        return KL_CSSSYNTAX_NONE;
      }
      return AtRuleName(c);
    case kUnknownAtRule:
      ++pos_;
      if (c == u';') mode_ = kRuleSet;
      return KL_CSSSYNTAX_NONE;
    case kCharset:
      if (c != u';') {
        Collect(c);
        ++pos_;
        return KL_CSSSYNTAX_NONE;
      }
      ++pos_;
      mode_ = kRuleSet;
      Finish();
      if ((flags_ & kCharsetAllowed) && current_length_ > 0) {
        flags_ = kReportImports;
        return KL_CSSSYNTAX_CHARSET;
      }
      return KL_CSSSYNTAX_NONE;
    case kImport:
      if (Top() != kOpenImport) return KL_CSSSYNTAX_ERROR;
      if ((c <= 0x20 || c == u';') && !token_.IsEmpty()) {
        KL_INT32 offset, n;
        if (KL_ParseCSSUrl(token_.GetData(), token_.GetLength(), &offset, &n)) {
          token_.KeepRange(offset, n);
          Finish();
          mode_ = kMediaTypes;
          return ImportsReported() ? KL_CSSSYNTAX_URI : KL_CSSSYNTAX_NONE;
        }
      }
      Collect(c);
      ++pos_;
      return KL_CSSSYNTAX_NONE;
    case kMediaTypes:
      return MediaTypes(c);
    case kSelector:
      if (c == u',') {
        ++pos_;
        Finish();
        return current_length_ > 0 ? KL_CSSSYNTAX_SELECTOR : KL_CSSSYNTAX_NONE;
      }
      if (c == u'{') {
        if (!token_.IsEmpty()) {
          Finish();
          return KL_CSSSYNTAX_SELECTOR;
        }
        ++pos_;
        Push(kRuleSet);
        mode_ = kPropertyName;
        return KL_CSSSYNTAX_DECL_OPEN;
      }
      Collect(c);
      ++pos_;
      return KL_CSSSYNTAX_NONE;
    case kPropertyName:
      if (c == u':') {
        ++pos_;
        mode_ = kPropertyValue;
        Finish();
        return KL_CSSSYNTAX_PROPERTY_NAME;
      }
      if (c == u'}') return BlockEnd();
      Collect(c);
      ++pos_;
      return KL_CSSSYNTAX_NONE;
    case kPropertyValue:
      if (c == u';' || c == u'}') {
        if (c == u';') ++pos_;
        mode_ = kPropertyName;
        Finish();
        return KL_CSSSYNTAX_PROPERTY_VALUE;
      }
      Collect(c);
      ++pos_;
      return KL_CSSSYNTAX_NONE;
    default:
      return KL_CSSSYNTAX_ERROR;
  }
}

#include "xfa/foundation/xml/ckl_xmlsyntaxparser.h"

#include <algorithm>
#include <cstring>

#include "xfa/foundation/base/ckl_stream.h"

namespace xml_syntax_detail {

enum State {
  kContent = 0,
  kAfterOpen = 1,
  kTargetName = 2,
  kTagName = 3,
  kInTag = 4,
  kAfterAttributeName = 5,
  kBeforeValue = 6,
  kValue = 7,
  kAfterQuestion = 11,
  kStartTagEnd = 12,
  kEndTag = 13,
  kDeclaration = 14,
  kCharData = 15,
  kComment = 16,
  kAfterBang = 17,
  kTargetData = 18,
};

struct NameRange {
  char16_t first;
  char16_t last;
  bool may_begin;
};

constexpr NameRange kNameRanges[] = {
    {0x2D, 0x2E, false},    {0x30, 0x39, false},    {0x3A, 0x3A, false},     {0x41, 0x5A, true},
    {0x5F, 0x5F, true},     {0x61, 0x7A, true},     {0xB7, 0xB7, false},     {0xC0, 0xD6, true},
    {0xD8, 0xF6, true},     {0xF8, 0x2FF, true},    {0x300, 0x36F, false},   {0x370, 0x37D, true},
    {0x37F, 0x1FFF, true},  {0x200C, 0x200D, true}, {0x203F, 0x2040, false}, {0x2070, 0x218F, true},
    {0x2C00, 0x2FEF, true}, {0x3001, 0xD7FF, true}, {0xF900, 0xFDCF, true},  {0xFDF0, 0xFFFD, true},
};

bool IsNameChar(char16_t c, bool first) {
  int low = 0, high = static_cast<int>(std::size(kNameRanges)) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (c < kNameRanges[mid].first) {
      high = mid - 1;
    } else if (c > kNameRanges[mid].last) {
      low = mid + 1;
    } else {
      return !first || kNameRanges[mid].may_begin;
    }
  }
  return false;
}

bool IsWhitespace(char16_t c) { return c == 0x9 || c == 0xA || c == 0xD || c == 0x20; }

bool Equals(const char16_t* text, KL_INT32 length, const char* ascii) {
  const auto n = static_cast<KL_INT32>(std::strlen(ascii));
  if (n != length) return false;
  for (KL_INT32 i = 0; i < n; ++i) {
    if (text[i] != static_cast<unsigned char>(ascii[i])) return false;
  }
  return true;
}

int DigitValue(char16_t c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The units a reference name stands for (0 to 2 written to out).
int DecodeEntity(const char16_t* name, KL_INT32 length, char16_t out[2]) {
  static const struct {
    const char* name;
    char16_t value;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& entity : kNamed) {
    if (Equals(name, length, entity.name)) {
      out[0] = entity.value;
      return 1;
    }
  }
  if (length < 1 || name[0] != '#') return 0;
  const bool hex = length >= 2 && name[1] == 'x';
  KL_UINT32 low16 = 0;  // the value modulo 65,536
  KL_UINT64 value = 0;  // saturated above U+10FFFF
  for (KL_INT32 i = hex ? 2 : 1; i < length; ++i) {
    const int digit = DigitValue(name[i], hex);
    if (digit < 0) break;
    const KL_UINT32 base = hex ? 16 : 10;
    low16 = (low16 * base + static_cast<KL_UINT32>(digit)) & 0xFFFF;
    value = std::min<KL_UINT64>(value * base + static_cast<KL_UINT64>(digit), 0x110000);
  }
  // Characters beyond the BMP become surrogate pairs; other values keep
  // their low 16 bits, and 0 gives nothing.
  if (value >= 0x10000 && value <= 0x10FFFF) {
    out[0] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    return 2;
  }
  if (low16 == 0) return 0;
  out[0] = static_cast<char16_t>(low16);
  return 1;
}

}  // namespace xml_syntax_detail

CKL_XMLSyntaxParser* KL_CreateXMLSyntaxParser() { return new CKL_XMLSyntaxParser; }

CKL_XMLSyntaxParser::CKL_XMLSyntaxParser()
    : nodes_(16, sizeof(OpenNode)), closers_(16, sizeof(KL_INT32)) {}

CKL_XMLSyntaxParser::~CKL_XMLSyntaxParser() {
  KL_Free(block_);
  KL_Free(text_);
}

bool CKL_XMLSyntaxParser::Init(CKL_Stream* stream, KL_INT32 block_size, KL_INT32 text_capacity) {
  KL_Free(block_);
  KL_Free(text_);
  block_ = text_ = nullptr;
  stream_ = stream;
  if (!stream_) return false;
  block_size_ = std::max<KL_INT32>(1, std::min(block_size, std::max(stream_->GetLength(), 1)));
  read_position_ = stream_->GetByteOrderMark(nullptr);
  current_node_ = last_node_ = chars_before_ = progress_position_ = 0;
  block_position_ = block_chars_ = cursor_ = current_kind_ = 0;
  stream_ended_ = false;
  nodes_.RemoveAll(true);
  closers_.RemoveAll(true);
  used_ = finished_ = status_ = state_ = dashes_ = 0;
  quote_ = closer_ = 0;
  pending_amp_ = -1;
  text_capacity_ = std::max<KL_INT32>(text_capacity, 16);
  block_ = KL_AllocN<char16_t>(static_cast<size_t>(block_size_));
  text_ = KL_AllocN<char16_t>(static_cast<size_t>(text_capacity_));
  return block_ && text_;
}

KL_INT32 CKL_XMLSyntaxParser::GetStatus() const {
  if (!stream_) return -1;
  const KL_INT32 length = stream_->GetLength();
  if (length <= 0) return 100;
  if (status_ == KL_XMLTOKEN_ERROR) return -1;
  if (status_ == KL_XMLTOKEN_EOS) return 100;
  // 64-bit: position x 100 passes 32 bits from 21 MB of packet.
  return static_cast<KL_INT32>(static_cast<KL_INT64>(progress_position_) * 100 / length);
}

void CKL_XMLSyntaxParser::GetText(CKL_WideString& text) const {
  text = CKL_WideString(text_, finished_);
}

bool CKL_XMLSyntaxParser::ReadBlock() {
  if (stream_ended_ || read_position_ >= stream_->GetLength()) {
    status_ = KL_XMLTOKEN_EOS;
    return false;
  }
  chars_before_ += block_chars_;
  progress_position_ = block_position_;
  stream_->Lock();
  if (stream_->GetPosition() != read_position_) stream_->Seek(KL_SEEK_BEGIN, read_position_);
  block_position_ = read_position_;
  bool eof = false;
  const KL_INT32 read = stream_->ReadText(block_, block_size_, &eof, -1);
  read_position_ = stream_->GetPosition();
  stream_->Unlock();
  stream_ended_ = eof;
  block_chars_ = std::max(read, 0);
  cursor_ = 0;
  if (block_chars_ == 0) {
    read_position_ = stream_->GetLength();
    status_ = KL_XMLTOKEN_EOS;
    return false;
  }
  return true;
}

KL_INT32 CKL_XMLSyntaxParser::DoSyntaxParse() {
  if (!stream_ || !block_ || !text_) return KL_XMLTOKEN_ERROR;
  if (status_ == KL_XMLTOKEN_ERROR || status_ == KL_XMLTOKEN_EOS) return status_;
  while (true) {
    if (cursor_ >= block_chars_ && !ReadBlock()) return status_;
    while (cursor_ < block_chars_) {
      const KL_INT32 token = Step(block_[cursor_]);
      if (token) return token;
    }
  }
}

KL_INT32 CKL_XMLSyntaxParser::Fail() {
  status_ = KL_XMLTOKEN_ERROR;
  return KL_XMLTOKEN_ERROR;
}

bool CKL_XMLSyntaxParser::Store(char16_t c) {
  if (used_ >= text_capacity_) {
    const KL_INT64 grown = text_capacity_ <= 1048576 ? KL_INT64{text_capacity_} * 2
                                                     : KL_INT64{text_capacity_} + 1048576;
    if (grown > 0x3fffffff) return false;
    auto* text = KL_ReallocN(text_, static_cast<size_t>(grown));
    if (!text) return false;
    text_ = text;
    text_capacity_ = static_cast<KL_INT32>(grown);
  }
  text_[used_++] = c;
  return true;
}

void CKL_XMLSyntaxParser::ReplaceEntity() {
  char16_t decoded[2];
  const int n =
      xml_syntax_detail::DecodeEntity(text_ + pending_amp_ + 1, used_ - pending_amp_ - 1, decoded);
  used_ = pending_amp_;
  for (int i = 0; i < n; ++i) text_[used_++] = decoded[i];
  pending_amp_ = -1;
}

bool CKL_XMLSyntaxParser::TextAppend(char16_t c) {
  if (pending_amp_ >= 0 && c == ';') {
    // The reference replaces at least "&;" (two units), so it never grows.
    ReplaceEntity();
    return true;
  }
  if (pending_amp_ < 0 && c == '&') pending_amp_ = used_;
  return Store(c);
}

void CKL_XMLSyntaxParser::Finish() {
  finished_ = used_;
  used_ = 0;
  pending_amp_ = -1;
}

void CKL_XMLSyntaxParser::NewNode(KL_INT32 kind) {
  current_node_ = ++last_node_;
  current_kind_ = kind;
  if (auto* node = static_cast<OpenNode*>(nodes_.Push())) *node = {current_node_, kind};
}

bool CKL_XMLSyntaxParser::CloseNode() {
  if (nodes_.GetSize() == 0) return false;
  nodes_.Pop();
  if (const auto* top = static_cast<const OpenNode*>(nodes_.GetTop())) {
    current_node_ = top->number;
    current_kind_ = top->kind;
  } else {
    current_node_ = -1;
    current_kind_ = 0;
  }
  return true;
}

void CKL_XMLSyntaxParser::PushCloser(char16_t closer) {
  if (auto* item = static_cast<KL_INT32*>(closers_.Push())) *item = closer;
  closer_ = closer;
}

void CKL_XMLSyntaxParser::PopCloser() {
  closers_.Pop();
  const auto* top = static_cast<const KL_INT32*>(closers_.GetTop());
  closer_ = top ? static_cast<char16_t>(*top) : 0;
}

KL_INT32 CKL_XMLSyntaxParser::Declaration(char16_t c) {
  using namespace xml_syntax_detail;
  ++cursor_;
  if (closer_ == '"' || closer_ == '\'') {
    if (c == closer_) PopCloser();
    return 0;
  }
  if (c == '"' || c == '\'' || c == '(' || c == '<' || c == '[') {
    PushCloser(c == '(' ? u')' : c == '<' ? u'>' : c == '[' ? u']' : c);
  } else if (c == closer_) {
    PopCloser();
  }
  if (closers_.GetSize() > 0) {
    if (!Store(c)) return Fail();
    // Once "<![CDATA[" is read, the section runs verbatim to the first "]]>":
    // quotes and brackets in script text must not nest.
    if (used_ == 7 && Equals(text_, 7, "[CDATA[")) {
      used_ = 0;
      closers_.RemoveAll(true);
      closer_ = 0;
      state_ = kCharData;
    }
    return 0;
  }
  Finish();
  state_ = kContent;
  if (finished_ > 8 && Equals(text_, 7, "[CDATA[") && text_[finished_ - 1] == ']' &&
      text_[finished_ - 2] == ']') {
    finished_ -= 9;
    std::memmove(text_, text_ + 7, static_cast<size_t>(finished_) * sizeof(char16_t));
    return KL_XMLTOKEN_CDATA;
  }
  return 0;
}

KL_INT32 CKL_XMLSyntaxParser::CharData(char16_t c) {
  ++cursor_;
  if (!Store(c)) return Fail();
  if (used_ >= 3 && text_[used_ - 1] == '>' && text_[used_ - 2] == ']' && text_[used_ - 3] == ']') {
    used_ -= 3;
    Finish();
    state_ = xml_syntax_detail::kContent;
    return KL_XMLTOKEN_CDATA;
  }
  return 0;
}

KL_INT32 CKL_XMLSyntaxParser::Step(char16_t c) {
  using namespace xml_syntax_detail;
  switch (state_) {
    case kContent:
      if (c == '<') {
        if (used_ > 0) {
          Finish();
          return KL_XMLTOKEN_TEXT;
        }
        ++cursor_;
        state_ = kAfterOpen;
        return 0;
      }
      ++cursor_;
      return TextAppend(c) ? 0 : Fail();
    case kAfterOpen:
      if (c == '!') {
        ++cursor_;
        state_ = kAfterBang;
        return 0;
      }
      if (c == '/') {
        ++cursor_;
        state_ = kEndTag;
        return 0;
      }
      if (c == '?') {
        NewNode(1);
        ++cursor_;
        state_ = kTargetName;
        return KL_XMLTOKEN_INSTRUCTION_OPEN;
      }
      NewNode(2);
      state_ = kTagName;
      return KL_XMLTOKEN_ELEMENT_OPEN;
    case kTargetName:
    case kTagName:
      if (IsNameChar(c, used_ == 0)) {
        ++cursor_;
        return Store(c) ? 0 : Fail();
      }
      if (used_ == 0) return Fail();
      Finish();
      {
        const KL_INT32 token =
            state_ == kTargetName ? KL_XMLTOKEN_TARGET_NAME : KL_XMLTOKEN_TAG_NAME;
        state_ = kInTag;
        return token;
      }
    case kInTag:
      if (IsWhitespace(c) && used_ == 0) {
        ++cursor_;
        return 0;
      }
      if (IsNameChar(c, used_ == 0)) {
        ++cursor_;
        return Store(c) ? 0 : Fail();
      }
      if (used_ > 0) {
        if (current_kind_ == 2 || c == '=' || IsWhitespace(c)) {
          Finish();
          state_ = kAfterAttributeName;
          return KL_XMLTOKEN_ATTRIBUTE_NAME;
        }
        state_ = kTargetData;
        return 0;
      }
      if (current_kind_ == 2 && (c == '>' || c == '/')) {
        state_ = kStartTagEnd;
        return 0;
      }
      if (current_kind_ == 1) {
        if (c == '?') ++cursor_;
        state_ = c == '?' ? kAfterQuestion : kTargetData;
        return 0;
      }
      return Fail();
    case kAfterAttributeName:
      if (IsWhitespace(c)) {
        ++cursor_;
        return 0;
      }
      if (c == '=') {
        ++cursor_;
        state_ = kBeforeValue;
        return 0;
      }
      if (current_kind_ == 1) {
        state_ = kTargetData;
        return 0;
      }
      return Fail();
    case kBeforeValue:
      if (IsWhitespace(c)) {
        ++cursor_;
        return 0;
      }
      if (c == '"' || c == '\'') {
        quote_ = c;
        ++cursor_;
        state_ = kValue;
        return 0;
      }
      return Fail();
    case kValue:
      if (c == quote_) {
        if (pending_amp_ >= 0) return Fail();
        quote_ = 0;
        Finish();
        ++cursor_;
        state_ = kInTag;
        return KL_XMLTOKEN_ATTRIBUTE_VALUE;
      }
      ++cursor_;
      return TextAppend(c) ? 0 : Fail();
    case kAfterQuestion:
      if (c == '>') {
        if (used_ > 0) {
          Finish();
          return KL_XMLTOKEN_TARGET_DATA;
        }
        ++cursor_;
        if (!CloseNode()) return Fail();
        state_ = kContent;
        return KL_XMLTOKEN_INSTRUCTION_CLOSE;
      }
      if (!Store('?')) return Fail();
      state_ = kTargetData;
      return 0;
    case kStartTagEnd:
      if (c == '>') {
        ++cursor_;
        state_ = kContent;
        return KL_XMLTOKEN_ELEMENT_BREAK;
      }
      if (c == '/') {
        ++cursor_;
        state_ = kEndTag;
        return 0;
      }
      return Fail();
    case kEndTag:
      if (IsNameChar(c, used_ == 0)) {
        ++cursor_;
        return Store(c) ? 0 : Fail();
      }
      if (c == '>') {
        if (!CloseNode()) return Fail();
        Finish();
        ++cursor_;
        state_ = kContent;
        return KL_XMLTOKEN_ELEMENT_CLOSE;
      }
      if (IsWhitespace(c)) {
        ++cursor_;
        return 0;
      }
      return Fail();
    case kDeclaration:
      return Declaration(c);
    case kCharData:
      return CharData(c);
    case kComment:
      ++cursor_;
      if (c == '-') {
        ++dashes_;
      } else if (c == '>' && dashes_ >= 2) {
        dashes_ = 0;
        state_ = kContent;
      } else if (c != '>') {
        dashes_ = 0;
      }
      return 0;
    case kAfterBang:
      if (c == '-') {
        dashes_ = 0;
        state_ = kComment;
        return 0;
      }
      PushCloser('>');
      state_ = kDeclaration;
      return 0;
    case kTargetData:
      if (IsWhitespace(c) && used_ == 0) {
        ++cursor_;
        return 0;
      }
      if (IsWhitespace(c) && quote_ == 0) {
        Finish();
        ++cursor_;
        return KL_XMLTOKEN_TARGET_DATA;
      }
      if (c == '?') {
        ++cursor_;
        state_ = kAfterQuestion;
        return 0;
      }
      if (c == '"') {
        ++cursor_;
        if (quote_ == '"') {
          Finish();
          quote_ = 0;
          return KL_XMLTOKEN_TARGET_DATA;
        }
        if (quote_ == 0) quote_ = '"';
        return 0;
      }
      ++cursor_;
      return Store(c) ? 0 : Fail();
    default:
      return Fail();
  }
}

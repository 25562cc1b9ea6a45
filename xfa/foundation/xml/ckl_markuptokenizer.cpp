#include "xfa/foundation/xml/ckl_markuptokenizer.h"

#include <algorithm>
#include <cstring>

namespace markup_detail {

constexpr KL_INT32 kBlockSize = 32768;

enum State {
  kContent = 0,
  kAfterOpen = 1,
  kAfterBang = 2,
  kDeclaration = 3,
  kAfterDash = 4,
  kComment = 5,
  kName = 6,
  kAttributes = 7,
  kAfterName = 8,
  kValue = 9,
  kAfterSlash = 10,
  kEndTag = 12,
  kInstructionData = 13,
};

bool IsSpace(KL_BYTE b) { return b <= 32; }

bool Equals(const KL_BYTE* text, KL_INT32 length, const char* ascii) {
  const auto n = static_cast<KL_INT32>(std::strlen(ascii));
  return n == length && std::memcmp(text, ascii, static_cast<size_t>(n)) == 0;
}

int DigitValue(KL_BYTE c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte an entity name stands for; false for nothing.
bool DecodeEntity(const KL_BYTE* name, KL_INT32 length, KL_BYTE* out) {
  static const struct {
    const char* name;
    KL_BYTE value;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& entity : kNamed) {
    if (Equals(name, length, entity.name)) {
      *out = entity.value;
      return true;
    }
  }
  if (length < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x';
  if (hex && length < 3) return false;
  KL_UINT32 value = 0;  // only the low byte matters
  for (KL_INT32 i = hex ? 2 : 1; i < length; ++i) {
    const int digit = DigitValue(name[i], hex);
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<KL_UINT32>(digit);
  }
  *out = static_cast<KL_BYTE>(value);
  return *out != 0;
}

}  // namespace markup_detail

CKL_MarkupTokenizer* KL_CreateMarkupTokenizer() { return new CKL_MarkupTokenizer; }

CKL_MarkupTokenizer::CKL_MarkupTokenizer()
    : nodes_(16, sizeof(Node)), closers_(16, sizeof(KL_INT32)) {}

CKL_MarkupTokenizer::~CKL_MarkupTokenizer() {
  KL_Free(block_);
  KL_Free(text_);
  KL_Free(second_);
}

KL_INT32 CKL_MarkupTokenizer::Begin(IKL_FileRead* source, KL_INT32 start, KL_INT32 length,
                                    KL_DWORD flags) {
  progress_ = -1;
  nodes_.RemoveAll(true);
  closers_.RemoveAll(true);
  closer_ = 0;
  used_ = name_length_ = pending_dashes_ = serial_ = 0;
  pending_amp_ = -1;
  source_ = source;
  if (!source_ || start < 0) return -1;
  const KL_INT64 size = source_->GetSize();
  if (start >= size) return -1;
  if (length < 0 || static_cast<KL_INT64>(start) + length > size) {
    length = static_cast<KL_INT32>(size - start);
  }
  if (length == 0) return -1;
  start_ = start;
  end_ = static_cast<KL_INT64>(start) + length;
  const KL_INT32 buffer = std::min(length, markup_detail::kBlockSize);
  KL_Free(block_);
  block_ = KL_AllocN<KL_BYTE>(static_cast<size_t>(buffer));
  if (!block_ || !ReadBlock(start)) return -1;
  if (!text_) {
    text_capacity_ = second_capacity_ = 256;
    text_ = KL_AllocN<KL_BYTE>(256);
    second_ = KL_AllocN<KL_BYTE>(256);
    if (!text_ || !second_) return -1;
  }
  auto* root = static_cast<Node*>(nodes_.Push());
  if (!root) return -1;
  *root = {nullptr, 0, serial_++, false};
  progress_ = 0;
  state_ = markup_detail::kContent;
  return_state_ = 0;
  decode_entities_ = !(flags & KL_MARKUP_NO_ENTITIES);
  skip_whitespace_ = !(flags & KL_MARKUP_KEEP_WHITESPACE);
  return 0;
}

bool CKL_MarkupTokenizer::ReadBlock(KL_INT32 offset) {
  block_offset_ = offset;
  block_size_ = static_cast<KL_INT32>(std::min<KL_INT64>(markup_detail::kBlockSize, end_ - offset));
  return source_->ReadBlock(block_, offset, static_cast<size_t>(block_size_));
}

KL_INT32 CKL_MarkupTokenizer::Continue(IKL_PauseCheck* pause) {
  if (progress_ < 0 || progress_ > 99) return progress_;
  while (true) {
    for (KL_INT32 i = 0; i < block_size_; ++i) {
      Step(block_[i], static_cast<KL_INT32>(block_offset_ + i));
    }
    const KL_INT64 next = block_offset_ + block_size_;
    // 64-bit: the 32-bit form overflows beyond 42,949,672 bytes.
    progress_ = static_cast<KL_INT32>((next - start_) * 100 / (end_ - start_));
    if (next >= end_) {
      progress_ = 100;
      break;
    }
    if (!ReadBlock(static_cast<KL_INT32>(next))) {
      progress_ = -2;
      break;
    }
    if (pause && pause->ShouldPause()) break;
  }
  return progress_;
}

void CKL_MarkupTokenizer::MarkSubtree() {
  if (Node* node = Innermost()) node->user_flag = true;
}

void CKL_MarkupTokenizer::OpenNode() {
  const Node* parent = Innermost();
  const bool flag = parent && parent->user_flag;
  if (auto* node = static_cast<Node*>(nodes_.Push())) *node = {nullptr, 0, serial_++, flag};
}

void CKL_MarkupTokenizer::CloseNode() {
  // The root stays.
  if (nodes_.GetSize() > 1) nodes_.Pop();
}

bool CKL_MarkupTokenizer::Put(KL_BYTE*& buffer, KL_INT32& capacity, KL_BYTE b) {
  if (used_ >= capacity) {
    KL_INT64 grown = capacity;
    while (grown <= used_) grown = grown <= 1048576 ? grown * 2 : grown + 1048576;
    if (grown > 0x7fffffff) return false;
    auto* bigger = KL_ReallocN(buffer, static_cast<size_t>(grown));
    if (!bigger) return false;
    buffer = bigger;
    capacity = static_cast<KL_INT32>(grown);
  }
  buffer[used_++] = b;
  return true;
}

void CKL_MarkupTokenizer::TextAppend(KL_BYTE b) {
  if (decode_entities_ && pending_amp_ >= 0 && b == ';') {
    KL_BYTE decoded = 0;
    const bool some =
        markup_detail::DecodeEntity(text_ + pending_amp_ + 1, used_ - pending_amp_ - 1, &decoded);
    used_ = pending_amp_;
    if (some) text_[used_++] = decoded;
    pending_amp_ = -1;
    return;
  }
  if (decode_entities_ && pending_amp_ < 0 && b == '&') pending_amp_ = used_;
  StoreText(b);
}

KL_ByteSpan CKL_MarkupTokenizer::FinishText() {
  const KL_ByteSpan span{text_, used_};
  used_ = 0;
  pending_amp_ = -1;
  return span;
}

KL_ByteSpan CKL_MarkupTokenizer::FinishSecond() {
  const KL_ByteSpan span{second_, used_};
  name_length_ = used_;
  used_ = 0;
  return span;
}

void CKL_MarkupTokenizer::ReportText(KL_INT32 kind, const KL_ByteSpan& text, KL_INT32 offset) {
  const Node* node = Innermost();
  if (handler_ && node && node->kind == KL_MARKUP_ELEMENT) {
    handler_->OnText(node->handle, kind, text, offset);
  }
}

void CKL_MarkupTokenizer::Declaration(KL_BYTE b, KL_INT32 offset) {
  auto pop = [this] {
    closers_.Pop();
    const auto* top = static_cast<const KL_INT32*>(closers_.GetTop());
    closer_ = top ? static_cast<KL_BYTE>(*top) : 0;
  };
  if (closer_ == '\'' || closer_ == '"') {
    if (b == closer_) pop();
    return;
  }
  if (b == '"' || b == '\'' || b == '(' || b == '<' || b == '[') {
    const KL_BYTE closer = b == '(' ? ')' : b == '<' ? '>' : b == '[' ? ']' : b;
    if (auto* item = static_cast<KL_INT32*>(closers_.Push())) *item = closer;
    closer_ = closer;
    TextAppend(b);
    return;
  }
  if (b != closer_) {
    TextAppend(b);
    return;
  }
  pop();
  if (closers_.GetSize() > 0) {
    TextAppend(b);
    return;
  }
  const KL_ByteSpan text = FinishText();
  state_ = markup_detail::kContent;
  CloseNode();
  if (text.length >= 9 && std::memcmp(text.data, "[CDATA[", 7) == 0 &&
      text.data[text.length - 1] == ']' && text.data[text.length - 2] == ']') {
    ReportText(KL_MARKUP_CDATA, KL_ByteSpan{text.data + 7, text.length - 9}, tag_position_ + 9);
  }
  (void)offset;
}

void CKL_MarkupTokenizer::Step(KL_BYTE b, KL_INT32 offset) {
  using namespace markup_detail;
  Node* node = Innermost();
  switch (state_) {
    case kContent:
      if (b == '<') {
        if (used_ > 0) ReportText(KL_MARKUP_TEXT, FinishText(), offset);
        OpenNode();
        tag_position_ = offset;
        state_ = kAfterOpen;
      } else if (!(IsSpace(b) && used_ == 0 && skip_whitespace_)) {
        TextAppend(b);
      }
      return;
    case kAfterOpen:
      if (b == '?') {
        node->kind = KL_MARKUP_INSTRUCTION;
        state_ = kName;
      } else if (b == '!') {
        state_ = kAfterBang;
      } else if (b == '/') {
        state_ = kEndTag;
      } else if (b == '>') {
        CloseNode();
        state_ = kContent;
      } else if (!IsSpace(b)) {
        node->kind = KL_MARKUP_ELEMENT;
        StoreText(b);
        state_ = kName;
      }
      return;
    case kAfterBang:
      if (b == '-') {
        node->kind = KL_MARKUP_COMMENT;
        pending_dashes_ = 0;
        state_ = kAfterDash;
        return;
      }
      if (auto* item = static_cast<KL_INT32*>(closers_.Push())) *item = '>';
      closer_ = '>';
      state_ = kDeclaration;
      Declaration(b, offset);
      return;
    case kDeclaration:
      Declaration(b, offset);
      return;
    case kAfterDash:
      tag_position_ = offset;
      state_ = kComment;
      return;
    case kComment:
      if (b == '-') {
        ++pending_dashes_;
      } else if (b == '>' && pending_dashes_ == 2) {
        const KL_ByteSpan text = FinishText();
        if (handler_) handler_->OnData(nullptr, KL_MARKUP_COMMENT, text, tag_position_);
        pending_dashes_ = 0;
        CloseNode();
        state_ = kContent;
      } else {
        for (; pending_dashes_ > 0; --pending_dashes_) StoreText('-');
        StoreText(b);
      }
      return;
    case kName:
      if (IsSpace(b) || b == '/' || b == '>' || b == '?') {
        const KL_ByteSpan name = FinishText();
        if (handler_) node->handle = handler_->OnTagStart(name, node->kind, tag_position_);
        if (IsSpace(b)) {
          state_ = kAttributes;
        } else if (b == '>') {
          if (handler_ && node->kind == KL_MARKUP_ELEMENT) handler_->OnTagClose(node->handle);
          state_ = kContent;
        } else {
          return_state_ = kName;
          state_ = kAfterSlash;
        }
      } else {
        StoreText(b);
      }
      return;
    case kAttributes:
      if (IsSpace(b) || b == '=') {
        if (used_ > 0 || b == '=') {
          (void)FinishSecond();
          state_ = b == '=' ? kValue : kAfterName;
          closer_ = 0;
        }
      } else if (b == '/' || b == '?') {
        return_state_ = kAttributes;
        state_ = kAfterSlash;
      } else if (b == '>') {
        if (handler_ && node->kind == KL_MARKUP_ELEMENT) handler_->OnTagClose(node->handle);
        // A value-less attribute name is dropped here: the shared length
        // would otherwise carry into the text that follows, which then
        // reports bytes it never stored.
        used_ = 0;
        state_ = kContent;
      } else {
        StoreSecond(b);
      }
      return;
    case kAfterName:
      if (b == '=') {
        closer_ = 0;
        state_ = kValue;
      } else if (node->kind == KL_MARKUP_INSTRUCTION) {
        // The name was a word of instruction data.
        used_ = name_length_;
        StoreSecond(' ');
        state_ = kInstructionData;
        Step(b, offset);
      }
      return;
    case kValue:
      if (closer_ == 0) {
        if ((b == '\'' || b == '"') && used_ == 0) closer_ = b;
      } else if (b == closer_) {
        const KL_ByteSpan value = FinishText();
        if (handler_) {
          handler_->OnAttribute(node->handle, KL_ByteSpan{second_, name_length_}, value);
        }
        closer_ = 0;
        state_ = kAttributes;
      } else {
        TextAppend(b);
      }
      return;
    case kAfterSlash:
      if (b == '>') {
        if (node->kind == KL_MARKUP_INSTRUCTION && handler_) {
          handler_->OnData(node->handle, KL_MARKUP_INSTRUCTION, FinishSecond(), offset);
        }
        used_ = 0;
        tag_position_ = offset;
        if (handler_ && node->kind != 0) handler_->OnTagEnd(node->handle, offset);
        CloseNode();
        state_ = kContent;
        return;
      }
      if (return_state_ == kName) {
        StoreText('/');
      } else if (return_state_ == kAttributes) {
        StoreSecond('/');
      } else {
        StoreSecond('?');
      }
      state_ = return_state_;
      Step(b, offset);
      return;
    case kEndTag:
      if (b == '>') {
        CloseNode();
        tag_position_ = offset;
        const KL_ByteSpan name = FinishText();
        Node* element = Innermost();
        if (element && element->kind == KL_MARKUP_ELEMENT) {
          if (handler_) handler_->OnEndTag(element->handle, name, offset);
          CloseNode();
        }
        state_ = kContent;
      } else if (!IsSpace(b)) {
        TextAppend(b);
      }
      return;
    case kInstructionData:
      if (b == '?') {
        return_state_ = kInstructionData;
        state_ = kAfterSlash;
      } else {
        StoreSecond(b);
      }
      return;
    default:
      return;
  }
}

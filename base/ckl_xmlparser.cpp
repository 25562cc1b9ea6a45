#include "base/ckl_xmlparser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "base/ckl_xmlelement.h"
#include "base/kl_stream.h"
#include "base/kl_xml.h"

namespace xmlparser_detail {

// Length of the longest proper prefix of sequence[0..matched) that is also
// its suffix: where a search resumes after a mismatch.
int Border(const char* sequence, int matched) {
  for (int k = matched - 1; k > 0; --k) {
    if (std::memcmp(sequence, sequence + matched - k, k) == 0) return k;
  }
  return 0;
}

// The five predefined entities of XML 1.0; 0 for any other name.
KL_UINT32 NamedEntity(const char* name, int length) {
  struct Entity {
    const char* name;
    KL_UINT32 code;
  };
  static constexpr Entity kEntities[] = {
      {"gt", '>'}, {"lt", '<'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'},
  };
  for (const Entity& e : kEntities) {
    if (std::strlen(e.name) == size_t(length) && std::memcmp(e.name, name, length) == 0) {
      return e.code;
    }
  }
  return 0;
}

int HexValue(KL_BYTE b) {
  if (b <= '9') return b - '0';
  return (b | 0x20) - 'a' + 10;
}

}  // namespace xmlparser_detail

bool CKL_MemoryBufferRead::ReadNextBlock(bool restart) {
  if (restart) position_ = 0;
  if (position_ >= size_) return false;
  position_ = size_;
  return true;
}

CKL_FileBufferRead::~CKL_FileBufferRead() { KL_Free(buffer_); }

KL_BOOL CKL_FileBufferRead::IsEOF() {
  return offset_ + size_ >= static_cast<size_t>(file_->GetSize());
}

bool CKL_FileBufferRead::ReadNextBlock(bool restart) {
  const KL_FILESIZE file_size = file_->GetSize();
  const size_t next = restart ? 0 : offset_ + size_;
  if (file_size <= 0 || next >= static_cast<size_t>(file_size)) return false;
  const size_t block = std::min(kBlockSize, static_cast<size_t>(file_size) - next);
  if (block > capacity_) {
    auto* grown = static_cast<KL_BYTE*>(KL_Realloc(buffer_, block));
    if (!grown) return false;
    buffer_ = grown;
    capacity_ = block;
  }
  if (!file_->ReadBlock(buffer_, static_cast<KL_FILESIZE>(next), block)) return false;
  offset_ = next;
  size_ = block;
  return true;
}

CKL_XMLParser::~CKL_XMLParser() {
  if (owns_source_) source_->Release();
}

bool CKL_XMLParser::NextBlock() {
  if (at_end_ || source_->IsEOF() || !source_->ReadNextBlock(false)) {
    at_end_ = true;
    return false;
  }
  block_ = source_->GetBlockBuffer();
  block_size_ = source_->GetBlockSize();
  block_offset_ = source_->GetBlockOffset();
  position_ = 0;
  if (block_size_ == 0) at_end_ = true;
  return block_size_ > 0;
}

void CKL_XMLParser::SkipSpaces() {
  while (HaveByte() && KL_XML_IsSpace(Peek())) ++position_;
}

// A mismatch resumes at the longest partial match, so "--->" ends a comment,
// "??>" a processing instruction and "]]]>" a CDATA section: text ending in
// "-", "?" or "]" is legal there.
void CKL_XMLParser::SkipPast(const char* sequence, int length) {
  int matched = 0;
  while (HaveByte()) {
    const char b = static_cast<char>(Peek());
    ++position_;
    while (matched > 0 && b != sequence[matched]) {
      matched = xmlparser_detail::Border(sequence, matched);
    }
    if (b == sequence[matched] && ++matched == length) return;
  }
}

void CKL_XMLParser::SkipMarkup() {
  if (!HaveByte()) return;
  switch (Peek()) {
    case '-':
      // "<!-": the second dash is taken unread.
      ++position_;
      if (HaveByte()) ++position_;
      SkipPast("-->", 3);
      return;
    case '[':
      ++position_;
      SkipPast("]]>", 3);
      return;
    default:
      SkipDeclaration();
  }
}

// A declaration such as <!DOCTYPE ...> ends at the first ">" outside quoted
// literals and outside its internal subset in brackets; comments and
// processing instructions inside the subset may hold any of those
// characters.
void CKL_XMLParser::SkipDeclaration() {
  KL_BYTE quote = 0;
  bool in_subset = false;
  while (HaveByte()) {
    const KL_BYTE b = Peek();
    ++position_;
    if (quote) {
      if (b == quote) quote = 0;
      continue;
    }
    switch (b) {
      case '"':
      case '\'':
        quote = b;
        break;
      case '[':
        in_subset = true;
        break;
      case ']':
        in_subset = false;
        break;
      case '>':
        if (!in_subset) return;
        break;
      case '<':
        if (!in_subset || !HaveByte()) break;
        if (Peek() == '?') {
          ++position_;
          SkipPast("?>", 2);
        } else if (Peek() == '!') {
          ++position_;
          if (HaveByte() && Peek() == '-') SkipMarkup();
        }
        break;
      default:
        break;
    }
  }
}

void CKL_XMLParser::ReadName(CKL_ByteString& space, CKL_ByteString& name) {
  name_buffer_.Clear();
  space.Empty();
  while (HaveByte()) {
    if (Peek() == ':') {
      ++position_;
      space = name_buffer_.GetByteString();
      if (space.GetLength() != name_buffer_.GetSize()) failed_ = true;
      name_buffer_.Clear();
      continue;
    }
    const size_t start = position_;
    while (position_ < block_size_ && KL_XML_IsNameChar(block_[position_])) ++position_;
    if (position_ == start) break;
    // Blocks never exceed KL_MAX_FILESIZE, so the run fits an int.
    if (!name_buffer_.AppendBlock(block_ + start, static_cast<int>(position_ - start))) {
      failed_ = true;
    }
  }
  name = name_buffer_.GetByteString();
  if (name.GetLength() != name_buffer_.GetSize()) failed_ = true;
}

void CKL_XMLParser::SkipName() {
  while (HaveByte() && (KL_XML_IsNameChar(Peek()) || Peek() == ':')) ++position_;
}

void CKL_XMLParser::ReadAttrValue(CKL_WideString& value) {
  if (!HaveByte()) return;
  const KL_BYTE quote = Peek();
  if (quote != '"' && quote != '\'') return;
  ++position_;
  text_.Clear();
  while (HaveByte()) {
    const KL_BYTE b = Peek();
    ++position_;
    if (b == quote) break;
    if (b == '&') {
      ReadReference();
    } else {
      text_.Input(b);
    }
  }
  value = text_.GetResult();
  text_.Clear();
}

void CKL_XMLParser::ReadNumericReference() {
  ++position_;  // "#"
  const bool hex = HaveByte() && Peek() == 'x';
  if (hex) ++position_;
  // Leading zeros are counted, the significant digits kept while they can
  // still name a character; more digits than that spill as literal text.
  constexpr int kMaxDigits = 8;
  char digits[kMaxDigits];
  int zeros = 0;
  int count = 0;
  bool spilled = false;
  KL_UINT32 value = 0;
  auto spill = [&]() {
    spilled = true;
    text_.Input('&');
    text_.Input('#');
    if (hex) text_.Input('x');
    for (int i = 0; i < zeros; ++i) text_.Input('0');
    for (int i = 0; i < count; ++i) text_.Input(static_cast<KL_BYTE>(digits[i]));
  };
  while (HaveByte()) {
    const KL_BYTE b = Peek();
    if (!(hex ? KL_XML_IsHexChar(b) : KL_XML_IsDigit(b))) break;
    ++position_;
    if (spilled) {
      text_.Input(b);
      continue;
    }
    if (b == '0' && count == 0) {
      ++zeros;
      continue;
    }
    if (count == kMaxDigits) {
      spill();
      text_.Input(b);
      continue;
    }
    digits[count++] = static_cast<char>(b);
    value = value * (hex ? 16 : 10) + static_cast<KL_UINT32>(xmlparser_detail::HexValue(b));
  }
  const bool closed = HaveByte() && Peek() == ';';
  const bool valid = !spilled && closed && (zeros + count) > 0 && value != 0 && value <= 0x10FFFF &&
                     !(value >= 0xD800 && value <= 0xDFFF);
  if (closed) ++position_;
  if (valid) {
    text_.AppendChar(value);
    return;
  }
  if (!spilled) spill();
  if (closed) text_.Input(';');
}

// A numeric reference is "&#" and decimal digits, or "&#x" and hexadecimal
// digits, closed by ";". One that is empty, holds any other byte before the
// ";", is not closed, or names no character a text may hold (U+0000, a
// surrogate, beyond U+10FFFF) stays the literal text it was, as does a named
// reference other than the five predefined entities or an "&" not followed
// by a name and ";": a character that would cut the text short for its
// readers, or that the writer would drop, never enters the tree, and no
// markup up to a later ";" is swallowed.
void CKL_XMLParser::ReadReference() {
  if (HaveByte() && Peek() == '#') {
    ReadNumericReference();
    return;
  }
  // Entity names are at most four bytes; a longer name is passed on as
  // literal text while it is read.
  char name[4];
  int length = 0;
  bool spilled = false;
  while (HaveByte() && (KL_XML_IsNameChar(Peek()) || Peek() == ':')) {
    const KL_BYTE b = Peek();
    ++position_;
    if (!spilled && length < 4) {
      name[length++] = static_cast<char>(b);
      continue;
    }
    if (!spilled) {
      spilled = true;
      text_.Input('&');
      for (int i = 0; i < length; ++i) text_.Input(static_cast<KL_BYTE>(name[i]));
    }
    text_.Input(b);
  }
  const bool closed = HaveByte() && Peek() == ';';
  if (closed) ++position_;
  if (!spilled) {
    const KL_UINT32 code = closed ? xmlparser_detail::NamedEntity(name, length) : 0;
    if (code) {
      text_.AppendChar(code);
      return;
    }
    text_.Input('&');
    for (int i = 0; i < length; ++i) text_.Input(static_cast<KL_BYTE>(name[i]));
  }
  if (closed) text_.Input(';');
}

bool CKL_XMLParser::FindRootStart() {
  for (;;) {
    while (HaveByte()) {
      const void* lt = std::memchr(block_ + position_, '<', block_size_ - position_);
      if (lt) {
        position_ = static_cast<const KL_BYTE*>(lt) - block_ + 1;
        break;
      }
      position_ = block_size_;
    }
    if (!HaveByte()) return false;
    switch (Peek()) {
      case '?':
        ++position_;
        SkipPast("?>", 2);
        break;
      case '!':
        ++position_;
        SkipMarkup();
        break;
      case '/':
        return false;
      default:
        return true;
    }
  }
}

CKL_XMLElement* CKL_XMLParser::ParseDocument(size_t* parsed_size) {
  CKL_XMLElement* root = nullptr;
  if (source_->ReadNextBlock(true)) {
    block_ = source_->GetBlockBuffer();
    block_size_ = source_->GetBlockSize();
    block_offset_ = source_->GetBlockOffset();
    position_ = 0;
    if (FindRootStart()) root = ParseElement(1);
  }
  if (failed_) {
    delete root;
    root = nullptr;
  }
  if (parsed_size) *parsed_size = Offset();
  return root;
}

namespace xmlparser_detail {

// Finds an element's repeated attribute names while it is read. The first
// few are compared one by one; past them the names go into a hash, so an
// element with tens of thousands of attributes reads in linear time.
class AttrNames {
 public:
  // A repeated name keeps its first place and its last value. False when
  // memory runs out.
  bool Set(CKL_XMLAttrMap& attrs, const CKL_ByteString& space, const CKL_ByteString& name,
           const CKL_WideString& value) {
    if (index_.empty() && attrs.GetSize() < kCompared) return attrs.SetExact(space, name, value);
    try {
      if (index_.empty()) {
        for (KL_INT32 i = 0; i < attrs.GetSize(); ++i) {
          const CKL_XMLAttrItem* item = attrs.GetAt(i);
          index_.emplace(Key(item->space, item->name), i);
        }
      }
      auto [it, added] = index_.emplace(Key(space, name), attrs.GetSize());
      if (!added) {
        attrs.SetValueAt(it->second, value);
        return true;
      }
      if (attrs.AppendNew(space, name, value)) return true;
      index_.erase(it);
      return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

 private:
  static constexpr KL_INT32 kCompared = 16;

  // Neither part of a name read by the parser holds a ":".
  static std::string Key(const CKL_ByteString& space, const CKL_ByteString& name) {
    std::string key(static_cast<const char*>(space), space.GetLength());
    key += ':';
    key.append(static_cast<const char*>(name), name.GetLength());
    return key;
  }

  std::unordered_map<std::string, KL_INT32> index_;
};

}  // namespace xmlparser_detail

void CKL_XMLParser::ReadAttrs(CKL_XMLElement* element) {
  xmlparser_detail::AttrNames names;
  CKL_ByteString space;
  CKL_ByteString tag;
  for (;;) {
    SkipSpaces();
    if (!HaveByte() || !KL_XML_IsNameIntro(Peek())) return;
    ReadName(space, tag);
    SkipSpaces();
    if (!HaveByte() || Peek() != '=') return;
    ++position_;
    SkipSpaces();
    CKL_WideString value;
    ReadAttrValue(value);
    if (failed_ || !names.Set(element->attrs_, space, tag, value)) {
      failed_ = true;
      return;
    }
  }
}

CKL_XMLElement* CKL_XMLParser::ParseElement(int depth) {
  if (depth > CKL_XMLElement::kMaxDepth) {
    failed_ = true;
    return nullptr;
  }
  CKL_ByteString space;
  CKL_ByteString tag;
  ReadName(space, tag);
  if (failed_ || tag.IsEmpty()) return nullptr;
  std::unique_ptr<CKL_XMLElement> element(new CKL_XMLElement(space, tag));
  if (!element) {
    failed_ = true;
    return nullptr;
  }

  ReadAttrs(element.get());
  if (failed_) return nullptr;

  // At the end of the data the element stands as it is.
  SkipSpaces();
  if (HaveByte()) {
    const KL_BYTE b = Peek();
    ++position_;
    if (b == '/') {
      // The byte after "/" is taken unread.
      if (HaveByte()) ++position_;
    } else if (b == '>') {
      ParseContent(element.get(), depth);
    } else {
      return nullptr;
    }
  }
  return failed_ ? nullptr : element.release();
}

void CKL_XMLParser::ParseContent(CKL_XMLElement* element, int depth) {
  text_.Clear();
  SkipSpaces();
  while (HaveByte()) {
    KL_BYTE b = Peek();
    ++position_;
    if (b == '&') {
      ReadReference();
      continue;
    }
    if (b != '<') {
      text_.Input(b);
      continue;
    }
    if (!HaveByte()) break;
    b = Peek();
    if (b == '?') {
      ++position_;
      SkipPast("?>", 2);
      SkipSpaces();
    } else if (b == '!') {
      ++position_;
      SkipMarkup();
      SkipSpaces();
    } else if (b == '/') {
      ++position_;
      SkipName();
      SkipSpaces();
      if (HaveByte()) ++position_;
      break;
    } else {
      CloseTextRun(element);
      CKL_XMLElement* child = ParseElement(depth + 1);
      if (failed_) {
        delete child;
        return;
      }
      if (!element->AddChildElement(child)) {
        failed_ = true;
        return;
      }
      SkipSpaces();
    }
  }
  CloseTextRun(element);
}

void CKL_XMLParser::CloseTextRun(CKL_XMLElement* element) {
  CKL_WideString text = text_.GetResult();
  text_.Clear();
  if (!keep_whitespace_) text.TrimRight(u" \t\r\n");
  if (!text.IsEmpty() && !element->AddChildContent(text)) failed_ = true;
}

// The XML reader behind CKL_XMLElement::Parse, and the two block sources it
// makes for itself. Private to the base library: callers go through
// CKL_XMLElement::Parse.
#ifndef BASE_CKL_XMLPARSER_H_
#define BASE_CKL_XMLPARSER_H_

#include <cstddef>

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_utf8decoder.h"
#include "base/fwd.h"
#include "base/ikl_bufferread.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_XMLElement;

// A memory block handed out whole, once. The data is borrowed and must
// outlive the source.
class CKL_MemoryBufferRead final : public IKL_BufferRead, public CKL_Object {
 public:
  CKL_MemoryBufferRead(const void* data, size_t size)
      : data_(static_cast<const KL_BYTE*>(data)), size_(size) {}

  void Release() override { delete this; }
  KL_BOOL IsEOF() override { return position_ >= size_; }
  KL_FILESIZE GetPosition() override { return static_cast<KL_FILESIZE>(position_); }
  bool ReadNextBlock(bool restart) override;
  const KL_BYTE* GetBlockBuffer() override { return data_; }
  size_t GetBlockSize() override { return size_; }
  size_t GetBlockOffset() override { return 0; }

 private:
  const KL_BYTE* data_;
  size_t size_;
  size_t position_ = 0;
};

// A file read in blocks of at most 32 KiB. The file is borrowed and must
// outlive the source.
class CKL_FileBufferRead final : public IKL_BufferRead, public CKL_Object {
 public:
  static constexpr size_t kBlockSize = 0x8000;

  explicit CKL_FileBufferRead(IKL_FileRead* file) : file_(file) {}
  ~CKL_FileBufferRead() override;

  void Release() override { delete this; }
  KL_BOOL IsEOF() override;
  KL_FILESIZE GetPosition() override { return static_cast<KL_FILESIZE>(offset_ + size_); }
  bool ReadNextBlock(bool restart) override;
  const KL_BYTE* GetBlockBuffer() override { return buffer_; }
  size_t GetBlockSize() override { return size_; }
  size_t GetBlockOffset() override { return offset_; }

 private:
  IKL_FileRead* file_;
  KL_BYTE* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t offset_ = 0;
  size_t size_ = 0;
};

// One reading pass over a block source. Every scanning step works across
// block boundaries; the reader never asks for a block it does not need.
class CKL_XMLParser {
 public:
  // With owns_source, the source is released with the parser.
  CKL_XMLParser(IKL_BufferRead* source, bool owns_source, bool keep_whitespace)
      : source_(source), owns_source_(owns_source), keep_whitespace_(keep_whitespace) {}
  ~CKL_XMLParser();
  CKL_XMLParser(const CKL_XMLParser&) = delete;
  CKL_XMLParser& operator=(const CKL_XMLParser&) = delete;

  // Returns the owned root element (release with delete) or null; see
  // CKL_XMLElement::Parse.
  CKL_XMLElement* ParseDocument(size_t* parsed_size);

 private:
  // True when a byte is available at position_, fetching the next block
  // when the current one is used up.
  bool HaveByte() { return position_ < block_size_ || NextBlock(); }
  KL_BYTE Peek() const { return block_[position_]; }
  bool NextBlock();
  size_t Offset() const { return block_offset_ + position_; }

  void SkipSpaces();
  // Skips to just past the first occurrence of the sequence, or to the end.
  void SkipPast(const char* sequence, int length);
  // After "<!": a comment, a CDATA section or a declaration.
  void SkipMarkup();
  void SkipDeclaration();
  // Reads a name; each ":" moves what was gathered into the prefix.
  void ReadName(CKL_ByteString& space, CKL_ByteString& name);
  void SkipName();
  void ReadAttrValue(CKL_WideString& value);
  // After "&": decodes a reference into the text being read.
  void ReadReference();
  // The rest of a reference after "&": "#" and digits.
  void ReadNumericReference();

  // Positioned after the "<" of the root's start tag; false when there is no
  // root element or it starts with an end tag.
  bool FindRootStart();
  // Positioned after "<" at the element's name.
  CKL_XMLElement* ParseElement(int depth);
  // The attributes of the start tag being read.
  void ReadAttrs(CKL_XMLElement* element);
  void ParseContent(CKL_XMLElement* element, int depth);
  // Adds the text read so far (if any) to element as a content child.
  void CloseTextRun(CKL_XMLElement* element);

  IKL_BufferRead* source_;
  bool owns_source_;
  bool keep_whitespace_;
  const KL_BYTE* block_ = nullptr;
  size_t block_size_ = 0;
  size_t block_offset_ = 0;
  size_t position_ = 0;
  bool at_end_ = false;
  // Nesting too deep or memory exhausted: the document reads as null.
  bool failed_ = false;
  // Scratch for names and for the text run or attribute value being read.
  CKL_ByteTextBuf name_buffer_;
  CKL_UTF8Decoder text_;
};

#endif  // BASE_CKL_XMLPARSER_H_

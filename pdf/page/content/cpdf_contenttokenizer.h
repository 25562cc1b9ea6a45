// The content tokenizer: splits a span of content-stream bytes into numbers,
// names, keywords and whole objects for the content interpreter, reads the
// data of inline images, and rewrites the abbreviated keys and names of
// inline-image dictionaries.
#ifndef PDF_PAGE_CONTENT_CPDF_CONTENTTOKENIZER_H_
#define PDF_PAGE_CONTENT_CPDF_CONTENTTOKENIZER_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_ContentTokenizer {
 public:
  // Element kinds of NextElement.
  enum ElementType : KL_INT32 {
    kEndOfData = 0,
    kNumber = 1,
    kKeyword = 2,
    kName = 3,
    kObject = 4,
  };
  // Bytes of a word that are kept; the rest is read and dropped.
  static constexpr KL_UINT32 kMaxWordSize = 256;
  // Bytes of a literal or hex string that are kept.
  static constexpr KL_INT32 kMaxStringSize = 32767;
  // Arrays and dictionaries nested deeper than this read as malformed, and
  // the abbreviation walks stop there.
  static constexpr KL_INT32 kMaxDepth = 32;
  // The most bytes a drained scanline decoder may give.
  static constexpr KL_UINT32 kMaxDrainedSize = 1u << 30;

  // Borrowed: the data must outlive the tokenizer.
  CPDF_ContentTokenizer(const KL_BYTE* data, KL_UINT32 size);
  // Releases a last object not taken.
  ~CPDF_ContentTokenizer();
  CPDF_ContentTokenizer(const CPDF_ContentTokenizer&) = delete;
  CPDF_ContentTokenizer& operator=(const CPDF_ContentTokenizer&) = delete;

  // The next element. Afterwards GetWord holds the word (a name with its
  // slash) and, for kObject, GetObject the object (null for a stray ")",
  // "]", "{", "}", ">" or a malformed object).
  ElementType NextElement();
  // Borrowed: the word of the last element, valid until the next read.
  CKL_ByteStringView GetWord() const {
    return CKL_ByteStringView(reinterpret_cast<const char*>(word_), static_cast<int>(word_size_));
  }
  // Borrowed: the object of the last kObject element, still owned by the
  // tokenizer (released by the next read).
  CPDF_Object* GetObject() const { return last_object_; }
  // Returns the owned object of the last kObject element (release with
  // Release()); the tokenizer keeps nothing. Null when there is none.
  CPDF_Object* TakeObject();

  // Returns an owned object read from the position (release with Release()),
  // or null for an empty or malformed object. Arrays nest only with
  // allow_nested_arrays or outside an array (in_array false).
  CPDF_Object* ReadObject(bool allow_nested_arrays, bool in_array);
  // Skips the run of path-construction commands ("m", "l", "c", "v", "y",
  // "re" with their numbers) at the position; stops where a command does
  // not fit.
  void SkipPathRun();
  // Reads the data of an inline image whose dictionary (already expanded)
  // ended just before the position, decoding its first filter when decode
  // is set. Returns an owned stream over dict (which it takes over, release
  // with Release()), or null at the end of the data (dict stays the
  // caller's). Never reads past the span.
  CPDF_Stream* ReadInlineImageData(CPDF_Document* document, CPDF_Dictionary* dict, bool decode);

  // Rewrite a dictionary or array in place, recursively: short keys and
  // name values of inline images become the full ones, or the other way.
  static void ExpandAbbreviations(CPDF_Object* object);
  static void ContractNames(CPDF_Object* object);

  KL_UINT32 GetPos() const { return pos_; }
  void SetPos(KL_UINT32 pos) { pos_ = pos < size_ ? pos : size_; }
  KL_UINT32 GetSize() const { return size_; }

 private:
  // Skips whitespace and comments; false at the end of the data.
  bool SkipBlanks();
  // Reads a word the way the object reader wants it; is_number tells
  // whether all its bytes are numeric. An empty word means the end.
  void ReadWord(bool& is_number);
  CPDF_Object* ReadObjectAt(bool allow_nested_arrays, bool in_array, KL_INT32 depth);
  CPDF_Object* ReadDictionary(KL_INT32 depth);
  CPDF_Object* ReadArray(bool allow_nested_arrays, KL_INT32 depth);
  void ReadLiteralString(CKL_ByteString& out);
  void ReadHexString(CKL_ByteString& out);
  bool WordIs(const char* text) const { return GetWord() == CKL_ByteStringView(text); }
  // The raw length of encoded data from the position up to the "EI"
  // keyword after `used` decoder bytes.
  KL_UINT32 RawLengthToEI(KL_UINT32 used);

  const KL_BYTE* data_;
  KL_UINT32 size_;
  KL_UINT32 pos_ = 0;
  KL_BYTE word_[kMaxWordSize + 1];
  KL_UINT32 word_size_ = 0;
  CPDF_Object* last_object_ = nullptr;
};

#endif  // PDF_PAGE_CONTENT_CPDF_CONTENTTOKENIZER_H_

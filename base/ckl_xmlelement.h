// CKL_XMLElement: an XML element tree (names, attributes, text and child
// elements in document order), read by a small tolerant reader and written
// back as compact UTF-8 XML.
//
// Reading is non-validating and never reports an error: malformed input
// gives a partial tree or null. Text and attribute values are decoded from
// UTF-8 into wide strings; tag and attribute names stay raw bytes. The
// reader understands elements, attributes in either quote, the five named
// entities and numeric character references (other entity references stay
// as literal text), and skips the XML declaration, processing instructions,
// comments, the document type declaration and CDATA sections (whose text is
// not delivered). Names, including prefixes, are compared byte for byte.
#ifndef BASE_CKL_XMLELEMENT_H_
#define BASE_CKL_XMLELEMENT_H_

#include <cstddef>

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/ckl_xmlattrmap.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_XMLParser;
class IKL_BufferRead;

// A text child. With the CDATA flag the writer emits the text as a CDATA
// section.
class CKL_XMLContent : public CKL_Object {
 public:
  CKL_XMLContent(const CKL_WideString& content_text, KL_BOOL is_cdata)
      : cdata(is_cdata), text(content_text) {}

  KL_BOOL cdata;
  CKL_WideString text;
};

class CKL_XMLElement : public CKL_Object {
 public:
  enum ChildType : KL_INT32 { Invalid = 0, Element = 1, Content = 2 };

  // Deepest nesting the reader accepts; a deeper document reads as null.
  static constexpr int kMaxDepth = 256;

  // Reading. Each returns an owned root element (release with delete), or
  // null for input without a root element, a root that starts with an end
  // tag or whose start tag is malformed, nesting deeper than kMaxDepth, or
  // when memory runs out. With keep_whitespace, trailing white space of a
  // text is kept (leading white space and white space between elements is
  // always dropped). parsed_size, when not null, receives the offset just
  // past the root element, or where reading stopped; bytes after the root
  // are not read beyond the block already held.
  //
  // From memory; null for a size above 0x7fffffff.
  static CKL_XMLElement* Parse(const void* data, size_t size, bool keep_whitespace = false,
                               size_t* parsed_size = nullptr);
  // From a file, read in blocks of at most 32 KiB. The file is borrowed.
  static CKL_XMLElement* Parse(IKL_FileRead* file, bool keep_whitespace = false,
                               size_t* parsed_size = nullptr);
  // From a caller's block source, restarted at its first block. The source is
  // borrowed (not released).
  static CKL_XMLElement* Parse(IKL_BufferRead* source, bool keep_whitespace = false,
                               size_t* parsed_size = nullptr);

  CKL_XMLElement() = default;
  CKL_XMLElement(const CKL_ByteStringView& space, const CKL_ByteStringView& tag);
  // Split at the first colon into prefix and tag.
  explicit CKL_XMLElement(const CKL_ByteStringView& qualified_name);
  // Deletes all children (whole subtrees), the attributes and the names.
  ~CKL_XMLElement();
  CKL_XMLElement(const CKL_XMLElement&) = delete;
  CKL_XMLElement& operator=(const CKL_XMLElement&) = delete;

  // Borrowed: the element that holds this one, null for a root.
  CKL_XMLElement* GetParent() const { return parent_; }
  // Number of attributes.
  KL_INT32 CountAttrs() const { return attrs_.GetSize(); }

  // The tag; qualified and with a prefix, "prefix:tag".
  CKL_ByteString GetTagName(bool qualified = false) const;
  // Qualified: the prefix. Otherwise the namespace URI the prefix is bound
  // to (GetNamespaceURI).
  CKL_ByteString GetNamespace(bool qualified = false) const;
  // The value, UTF-8 encoded, of the nearest declaration on this element or
  // an ancestor: "xmlns" (with any prefix) for an empty prefix, "xmlns:" +
  // prefix otherwise. Empty when there is none.
  CKL_ByteString GetNamespaceURI(const CKL_ByteStringView& prefix) const;

  // Children of both kinds, in document order.
  KL_INT32 CountChildren() const;
  // Invalid for an index out of range.
  ChildType GetChildType(KL_INT32 index) const;
  // The text of a content child; empty for an element child or an index out
  // of range.
  CKL_WideString GetContent(KL_INT32 index) const;
  // Borrowed: the element child at index, valid while this element holds
  // it; null for a content child or an index out of range.
  CKL_XMLElement* GetElement(KL_INT32 index) const;
  // Child elements named tag and, when space is not empty, with that prefix.
  KL_INT32 CountElements(const CKL_ByteStringView& space, const CKL_ByteStringView& tag) const;
  // Borrowed: the index-th (from 0) such child element; null when there is
  // none or index < 0.
  CKL_XMLElement* GetElement(const CKL_ByteStringView& space, const CKL_ByteStringView& tag,
                             KL_INT32 index) const;
  // The child index of an element child; -1 when it is not a child.
  KL_INT32 FindElement(const CKL_XMLElement* child) const;

  // Attributes. A qualified name is split at its first colon; an empty
  // prefix matches an attribute of that name with any prefix (the first in
  // order), a prefix must match exactly.
  //
  // The attribute at index, in insertion order; false (outputs unchanged)
  // when index is out of range.
  bool GetAttrByIndex(KL_INT32 index, CKL_ByteString& space, CKL_ByteString& name,
                      CKL_WideString& value) const;
  bool HasAttr(const CKL_ByteStringView& qualified_name) const;
  // True and the value when the attribute exists; value unchanged otherwise.
  bool GetAttrValue(const CKL_ByteStringView& qualified_name, CKL_WideString& value) const;
  bool GetAttrValue(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                    CKL_WideString& value) const;
  // The value, or empty when the attribute is missing.
  CKL_WideString GetAttrString(const CKL_ByteStringView& qualified_name) const;
  // The value read by CKL_WideString::GetInteger / GetFloat; false (value
  // unchanged) when the attribute is missing.
  bool GetAttrInteger(const CKL_ByteStringView& qualified_name, int& value) const;
  bool GetAttrInteger(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                      int& value) const;
  // The 64-bit decimal value (KL_wtoi64); false (value unchanged) when the
  // attribute is missing.
  bool GetAttrInteger64(const CKL_ByteStringView& qualified_name, KL_INT64& value) const;
  bool GetAttrFloat(const CKL_ByteStringView& qualified_name, KL_FLOAT& value) const;
  bool GetAttrFloat(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                    KL_FLOAT& value) const;

  // Editing. The setters return false when memory runs out (the element is
  // then unchanged).
  //
  // Sets prefix and tag from a qualified name.
  void SetTag(const CKL_ByteStringView& qualified_name);
  // Replaces the value of the attribute the lookup rules find, else appends
  // a new attribute.
  bool SetAttrValue(const CKL_ByteStringView& qualified_name, const CKL_WideString& value);
  // The decimal text of value (CKL_ByteString::FormatInteger).
  bool SetAttrValue(const CKL_ByteStringView& qualified_name, int value);
  // The decimal text of the 64-bit value.
  bool SetAttrValue(const CKL_ByteStringView& qualified_name, KL_INT64 value);
  // The text of CKL_ByteString::FormatFloat.
  bool SetAttrValue(const CKL_ByteStringView& qualified_name, KL_FLOAT value);
  // Removes the first matching attribute; nothing when there is none.
  void RemoveAttr(const CKL_ByteStringView& qualified_name);

  // Takes ownership of child (which must have no parent) and appends it,
  // making this element its parent. A null child is ignored (true). When
  // memory runs out the child is deleted and the result is false.
  bool AddChildElement(CKL_XMLElement* child);
  // Appends a content child holding a copy of the text.
  bool AddChildContent(const CKL_WideString& text, bool cdata = false);
  // As above, inserted before the child at index (clipped to
  // 0..CountChildren()).
  bool InsertChildElement(KL_INT32 index, CKL_XMLElement* child);
  bool InsertChildContent(KL_INT32 index, const CKL_WideString& text, bool cdata = false);
  // Deletes the child at index (an element with its subtree); nothing when
  // index is out of range.
  void RemoveChild(KL_INT32 index);
  // Deletes all children.
  void Empty();

  // Writing, as compact UTF-8 XML: no declaration, no indentation, every
  // element followed by "\r\n". Attribute values escape every character of
  // the escape table (KL_XML_EncodeAttrValue); texts escape it too but keep
  // inner spaces plain (KL_XML_EncodeContent); CDATA texts go in CDATA
  // sections (a "]]>" inside is split across two sections). Reading the
  // output back with keep_whitespace reproduces names, attributes and texts
  // (CDATA texts excepted: the reader skips them).
  //
  // The element and its subtree as text; empty when memory runs out.
  CKL_ByteString OutputStream() const;
  // The same text appended to file (borrowed) element by element. False for a
  // null file, when a write fails or memory runs out (the file may then hold
  // part of the text).
  bool OutputStream(IKL_FileWrite* file) const;
  // Writes into buffer. With a file, the buffered text is written to it as
  // each element starts and at the end, and the result is empty; without,
  // the result is the buffer's content (empty when memory runs out).
  CKL_ByteString OutputToBuffer(CKL_ByteTextBuf& buffer, IKL_FileWrite* file) const;

 private:
  friend class CKL_XMLParser;

  struct ChildRecord {
    KL_INT32 type;
    void* child;
  };

  bool InsertChild(KL_INT32 index, ChildType type, void* child);
  static void DeleteChild(const ChildRecord& record);
  // Appends this element's text to buffer, handing finished text to file.
  // False when a write or an append fails.
  bool WriteToBuffer(CKL_ByteTextBuf& buffer, IKL_FileWrite* file) const;

  CKL_XMLElement* parent_ = nullptr;
  CKL_ByteString space_;
  CKL_ByteString tag_;
  CKL_XMLAttrMap attrs_;
  CKL_ArrayTemplate<ChildRecord> children_;
};

#endif  // BASE_CKL_XMLELEMENT_H_

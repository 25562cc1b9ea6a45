// Helpers of the XML tests: in-memory sources and sinks, loading and saving
// documents, and dumping a tree as text.
#ifndef XFA_FOUNDATION_XML_TESTS_XML_TEST_UTIL_H_
#define XFA_FOUNDATION_XML_TESTS_XML_TEST_UTIL_H_

#include <cstring>
#include <memory>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"

namespace xml_test {

class MemoryRead final : public IKL_FileRead {
 public:
  explicit MemoryRead(std::string data) : data_(std::move(data)) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > data_.size() ||
        size > data_.size() - static_cast<size_t>(offset)) {
      return false;
    }
    if (size) std::memcpy(buffer, data_.data() + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  std::string data_;
};

class MemoryWrite final : public IKL_FileWrite {
 public:
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data.size()); }
  KL_BOOL Flush() override { return true; }
  KL_BOOL WriteBlock(const void* bytes, KL_FILESIZE offset, size_t size) override {
    if (data.size() < static_cast<size_t>(offset) + size)
      data.resize(static_cast<size_t>(offset) + size);
    std::memcpy(data.data() + offset, bytes, size);
    return true;
  }
  using IKL_FileWrite::WriteBlock;
  std::string data;
};

struct StreamDeleter {
  void operator()(CKL_Stream* s) const {
    if (s) s->Release();
  }
};
using StreamPtr = std::unique_ptr<CKL_Stream, StreamDeleter>;

struct DocumentDeleter {
  void operator()(CKL_XMLDocument* d) const {
    if (d) d->Release();
  }
};
using DocumentPtr = std::unique_ptr<CKL_XMLDocument, DocumentDeleter>;

inline std::u16string U16(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

inline std::string Utf8(const CKL_WideString& s) {
  return std::string(static_cast<const char*>(s.UTF8Encode()));
}

// A text stream over the bytes; the caller keeps source alive.
inline StreamPtr ReadStream(MemoryRead& source) {
  return StreamPtr(KL_CreateStreamFromFileRead(&source, KL_STREAM_READ | KL_STREAM_TEXT));
}

// Loads bytes in one parse step; returns the document (null on a failed load) and
// the last progress in *progress.
inline DocumentPtr Load(MemoryRead& source, StreamPtr& stream, KL_INT32* progress) {
  stream = ReadStream(source);
  DocumentPtr document(KL_CreateXMLDocument());
  if (!stream || !document->LoadXML(stream.get(), 0x20000, 256, nullptr)) return nullptr;
  // Without a pause check one step runs to the end or to the first error.
  const KL_INT32 p = document->DoParse(nullptr);
  if (progress) *progress = p;
  return document;
}

// Saves through a text stream on a memory writer in a code page.
inline std::string Save(CKL_XMLDocument* document, KL_UINT16 code_page, bool mark) {
  MemoryWrite sink;
  StreamPtr stream(KL_CreateStreamFromFileWrite(&sink, KL_STREAM_WRITE | KL_STREAM_TEXT));
  stream->SetCodePage(code_page);
  document->SaveXML(stream.get(), mark);
  stream.reset();
  return sink.data;
}

// A compact text form of a subtree for comparisons.
inline std::string Dump(const CKL_XMLNode* node) {
  std::string out;
  CKL_WideString a, b;
  switch (node->GetType()) {
    case KL_XMLNODE_INSTRUCTION: {
      const auto* pi = static_cast<const CKL_XMLInstructionNode*>(node);
      pi->GetTarget(a);
      out += "?" + Utf8(a);
      for (KL_INT32 i = 0; pi->GetAttribute(i, a, b); ++i) out += " " + Utf8(a) + "=" + Utf8(b);
      for (KL_INT32 i = 0; pi->GetData(i, a); ++i) out += " [" + Utf8(a) + "]";
      return out + ";";
    }
    case KL_XMLNODE_ELEMENT: {
      const auto* e = static_cast<const CKL_XMLElementNode*>(node);
      e->GetTagName(a);
      out += "<" + Utf8(a);
      for (KL_INT32 i = 0; e->GetAttribute(i, a, b); ++i) out += " " + Utf8(a) + "=" + Utf8(b);
      out += ">";
      break;
    }
    case KL_XMLNODE_TEXT:
      static_cast<const CKL_XMLTextNode*>(node)->GetText(a);
      return "'" + Utf8(a) + "'";
    case KL_XMLNODE_CHARDATA:
      static_cast<const CKL_XMLTextNode*>(node)->GetText(a);
      return "{" + Utf8(a) + "}";
    default:
      break;
  }
  for (CKL_XMLNode* child = node->GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    out += Dump(child);
  }
  if (node->GetType() == KL_XMLNODE_ELEMENT) out += "</>";
  return out;
}

}  // namespace xml_test

#endif  // XFA_FOUNDATION_XML_TESTS_XML_TEST_UTIL_H_

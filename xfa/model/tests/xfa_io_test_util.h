// Helpers of the packet loading tests: in-memory byte sources and sinks,
// loading an XDP text, and a compact dump of an XFA node tree.
#ifndef XFA_MODEL_TESTS_XFA_IO_TEST_UTIL_H_
#define XFA_MODEL_TESTS_XFA_IO_TEST_UTIL_H_

#include <cstring>
#include <memory>
#include <string>

#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_documentparser.h"

namespace xfa_io_test {

class MemoryRead final : public IKL_FileRead {
 public:
  explicit MemoryRead(std::string data) : data_(std::move(data)) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > data_.size() ||
        size > data_.size() - static_cast<size_t>(offset))
      return false;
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

struct ParserDeleter {
  void operator()(CXFA_DocumentParser* p) const {
    if (p) p->Release();
  }
};
using ParserPtr = std::unique_ptr<CXFA_DocumentParser, ParserDeleter>;

inline std::u16string U16(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

inline std::string Narrow(const CKL_WideString& s) {
  std::string out;
  for (KL_INT32 i = 0; i < s.GetLength(); ++i) out += s[i] < 0x80 ? static_cast<char>(s[i]) : '?';
  return out;
}

// A loaded package: the source and stream stay alive with the parser.
struct Loaded {
  std::unique_ptr<MemoryRead> source;
  StreamPtr stream;
  ParserPtr parser;
  KL_INT32 progress = 0;
  CXFA_Document* document() const { return parser->GetDocument(); }
};

inline std::unique_ptr<Loaded> Load(CXFA_NodeFactory* factory, const std::string& bytes,
                                    const char16_t* packet = u"",
                                    IXFA_FormDocNotify* notify = nullptr) {
  auto loaded = std::make_unique<Loaded>();
  loaded->source = std::make_unique<MemoryRead>(bytes);
  loaded->stream.reset(KL_CreateStreamFromFileRead(loaded->source.get(), KL_STREAM_READ));
  loaded->parser.reset(XFA_CreateDocumentParser(factory, notify));
  loaded->progress = loaded->parser->StartParse(loaded->stream.get(), packet);
  if (loaded->progress == 0) loaded->progress = loaded->parser->DoParse(nullptr);
  return loaded;
}

// One line per node, one space per level: class name, "name" when set,
// "*" for children still pending. Does not load pending children.
inline void Dump(CXFA_Node* node, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth), ' ');
  out += Narrow(node->GetClassNameString());
  CKL_WideString name;
  if (node->GetKind() != XFA_NODEKIND_Instruction &&
      node->GetAttribute(u"name", name, false, false) && !name.IsEmpty())
    out += " " + Narrow(name);
  if (node->HasFlag(XFA_NODEFLAG_ChildrenPending)) out += " *";
  out += "\n";
  if (node->HasFlag(XFA_NODEFLAG_ChildrenPending)) return;
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
    Dump(child, depth + 1, out);
}

inline std::string Dump(CXFA_Node* node) {
  std::string out;
  if (node) Dump(node, 0, out);
  return out;
}

}  // namespace xfa_io_test

#endif  // XFA_MODEL_TESTS_XFA_IO_TEST_UTIL_H_

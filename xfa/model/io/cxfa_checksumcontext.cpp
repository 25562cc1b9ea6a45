#include "xfa/model/io/cxfa_checksumcontext.h"

#include <new>
#include <string>

#include "base/ckl_base64encoder.h"
#include "base/ckl_stringview.h"
#include "pdf/document/kl_sha1.h"
#include "xfa/foundation/xml/ckl_markuptokenizer.h"

namespace xfa_checksum {

// Entities stay as written and leading whitespace of texts is kept: the
// digest must equal the one other producers stored.
constexpr KL_DWORD kTokenizerFlags = KL_MARKUP_NO_ENTITIES | KL_MARKUP_KEEP_WHITESPACE;

// Writes the canonical form of one packet's tokens into the digest.
class Sink final : public IKL_MarkupHandler {
 public:
  explicit Sink(PDF_SHA1Context* sha1) : sha1_(sha1) {}

  void* OnTagStart(const KL_ByteSpan& name, KL_INT32 kind, KL_INT32) override {
    Flush(true);
    if (kind != KL_MARKUP_ELEMENT && kind != KL_MARKUP_INSTRUCTION) return nullptr;
    buffer_ += '<';
    if (kind == KL_MARKUP_INSTRUCTION) buffer_ += '?';
    Put(name);
    kind_ = kind;
    name_.assign(reinterpret_cast<const char*>(name.data), static_cast<size_t>(name.length));
    return this;
  }
  void OnAttribute(void*, const KL_ByteSpan& name, const KL_ByteSpan& value) override {
    buffer_ += ' ';
    Put(name);
    buffer_ += "=\"";
    Put(value);
    buffer_ += '"';
  }
  void OnTagClose(void*) override {
    buffer_ += '>';
    Flush(false);
  }
  void OnText(void*, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32) override {
    if (kind == KL_MARKUP_CDATA) {
      buffer_ += "<![CDATA[";
      Put(text);
      buffer_ += "]]>";
    } else {
      Put(text);
    }
  }
  void OnTagEnd(void*, KL_INT32) override {
    if (kind_ == KL_MARKUP_INSTRUCTION) {
      buffer_ += "?>";
    } else {
      buffer_ += "></";
      buffer_ += name_;
      buffer_ += '>';
    }
    Flush(false);
  }
  void OnEndTag(void*, const KL_ByteSpan& name, KL_INT32) override {
    buffer_ += "</";
    Put(name);
    buffer_ += '>';
    Flush(false);
  }
  void OnData(void* node, KL_INT32 kind, const KL_ByteSpan& text, KL_INT32) override {
    if (kind == KL_MARKUP_COMMENT) {
      buffer_ += "<!--";
      Put(text);
      buffer_ += "-->";
      Flush(false);
    } else if (node) {
      buffer_ += ' ';
      Put(text);
    }
  }

 private:
  void Put(const KL_ByteSpan& span) {
    if (span.data && span.length > 0)
      buffer_.append(reinterpret_cast<const char*>(span.data), static_cast<size_t>(span.length));
  }
  // With the whitespace rule a buffer of bytes 0-32 only is dropped.
  void Flush(bool whitespace_rule) {
    if (buffer_.empty()) return;
    if (whitespace_rule) {
      bool blank = true;
      for (char c : buffer_) blank = blank && static_cast<unsigned char>(c) <= 32;
      if (blank) {
        buffer_.clear();
        return;
      }
    }
    PDF_SHA1Update(sha1_, buffer_.data(), static_cast<KL_INT32>(buffer_.size()));
    buffer_.clear();
  }

  PDF_SHA1Context* sha1_;
  std::string buffer_;
  KL_INT32 kind_ = 0;
  std::string name_;
};

}  // namespace xfa_checksum

CXFA_ChecksumContext* XFA_CreateChecksumContext() {
  return new (std::nothrow) CXFA_ChecksumContext;
}

CXFA_ChecksumContext::CXFA_ChecksumContext() = default;

CXFA_ChecksumContext::~CXFA_ChecksumContext() { FinishChecksum(); }

bool CXFA_ChecksumContext::StartChecksum() {
  FinishChecksum();
  sha1_.reset(new (std::nothrow) PDF_SHA1Context);
  if (sha1_) PDF_SHA1Start(sha1_.get());
  checksum_ = CKL_ByteString();
  tokenizer_ = new CKL_MarkupTokenizer;  // null when memory fails
  return tokenizer_ != nullptr;
}

bool CXFA_ChecksumContext::UpdateChecksum(IKL_FileRead* source) {
  if (!tokenizer_ || !source || !sha1_) return false;
  const KL_FILESIZE size = source->GetSize();
  xfa_checksum::Sink sink(sha1_.get());
  tokenizer_->SetHandler(&sink);
  bool done = false;
  if (tokenizer_->Begin(source, 0, size, xfa_checksum::kTokenizerFlags) == 0)
    done = tokenizer_->Continue(nullptr) > 99;
  tokenizer_->SetHandler(nullptr);
  return done;
}

void CXFA_ChecksumContext::FinishChecksum() {
  if (tokenizer_) {
    tokenizer_->Release();
    tokenizer_ = nullptr;
  }
  if (!sha1_) return;
  KL_BYTE digest[20];
  PDF_SHA1Finish(sha1_.get(), digest);
  sha1_.reset();
  CKL_Base64Encoder encoder(u'=');
  encoder.Encode(CKL_ByteStringView(digest, 20), checksum_);
}

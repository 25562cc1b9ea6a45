// The writing half of CKL_XMLDocument.
#include <string>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/xml/ckl_xmldocument.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"

namespace xml_writer_detail {

// Collects text and hands it to the stream in large pieces.
class TextSink {
 public:
  explicit TextSink(CKL_Stream* stream) : stream_(stream) {}
  ~TextSink() { Flush(); }
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void Put(const char16_t* text, size_t length) {
    buffer_.append(text, length);
    if (buffer_.size() >= 32768) Flush();
  }
  void Put(const CKL_WideString& text) { Put(text, static_cast<size_t>(text.GetLength())); }
  void Put(const char16_t* text) { Put(text, std::char_traits<char16_t>::length(text)); }
  void Put(char16_t c) { Put(&c, 1); }
  // in_attribute: tab, line feed and carriage return go as references too,
  // since a reader turns them into spaces in an attribute value.
  void PutEscaped(const CKL_WideString& text, bool in_attribute = false) {
    for (int i = 0; i < text.GetLength(); ++i) {
      const char16_t c = text[i];
      if (in_attribute && (c == '\t' || c == '\n' || c == '\r')) {
        Put(c == '\t' ? u"&#9;" : c == '\n' ? u"&#10;" : u"&#13;");
        continue;
      }
      switch (c) {
        case '&':
          Put(u"&amp;");
          break;
        case '<':
          Put(u"&lt;");
          break;
        case '>':
          Put(u"&gt;");
          break;
        case '\'':
          Put(u"&apos;");
          break;
        case '"':
          Put(u"&quot;");
          break;
        default:
          Put(c);
          break;
      }
    }
  }
  void Flush() {
    // Write failures are the stream's business; the writer ignores them.
    size_t done = 0;
    while (done < buffer_.size()) {
      const auto piece = static_cast<KL_INT32>(std::min<size_t>(buffer_.size() - done, 1 << 20));
      stream_->WriteText(buffer_.data() + done, piece);
      done += static_cast<size_t>(piece);
    }
    buffer_.clear();
  }

 private:
  CKL_Stream* stream_;
  std::u16string buffer_;
};

void PutAttributes(TextSink& out, const CKL_XMLAttributes& attributes) {
  CKL_WideString name, value;
  for (KL_INT32 i = 0; attributes.GetAttribute(i, name, value); ++i) {
    out.Put(u' ');
    out.Put(name);
    out.Put(u"=\"");
    out.PutEscaped(value, true);
    out.Put(u'"');
  }
}

// Writes node; for an element with children only its start tag (the
// children and the end tag follow).
void PutOpening(TextSink& out, CKL_Stream* stream, const CKL_XMLNode* node) {
  CKL_WideString text;
  switch (node->GetType()) {
    case KL_XMLNODE_INSTRUCTION: {
      const auto* instruction = static_cast<const CKL_XMLInstructionNode*>(node);
      instruction->GetTarget(text);
      if (text.CompareNoCase(u"xml") == 0) {
        const KL_UINT16 code_page = stream->GetCodePage();
        out.Put(u"<?xml version=\"1.0\" encoding=\"");
        out.Put(code_page == KL_CODEPAGE_UTF16LE   ? u"UTF-16"
                : code_page == KL_CODEPAGE_UTF16BE ? u"UTF-16be"
                                                   : u"UTF-8");
        out.Put(u"\"?>");
        return;
      }
      out.Put(u"<?");
      out.Put(text);
      PutAttributes(out, *instruction);
      for (KL_INT32 i = 0; instruction->GetData(i, text); ++i) {
        out.Put(u" \"");
        out.Put(text);
        out.Put(u'"');
      }
      out.Put(u"?>");
      return;
    }
    case KL_XMLNODE_ELEMENT: {
      const auto* element = static_cast<const CKL_XMLElementNode*>(node);
      element->GetTagName(text);
      out.Put(u'<');
      out.Put(text);
      PutAttributes(out, *element);
      out.Put(node->GetNode(KL_XMLNODE_FIRST_CHILD) ? u">" : u"/>");
      return;
    }
    case KL_XMLNODE_TEXT:
      static_cast<const CKL_XMLTextNode*>(node)->GetText(text);
      out.PutEscaped(text);
      return;
    case KL_XMLNODE_CHARDATA: {
      static_cast<const CKL_XMLTextNode*>(node)->GetText(text);
      // A "]]>" inside would end the section early: split it over two
      // sections whose joined text is the original.
      out.Put(u"<![CDATA[");
      for (int i = 0; i < text.GetLength(); ++i) {
        if (i + 2 < text.GetLength() && text[i] == ']' && text[i + 1] == ']' &&
            text[i + 2] == '>') {
          out.Put(u"]]]]><![CDATA[>");
          i += 2;
        } else {
          out.Put(text[i]);
        }
      }
      out.Put(u"]]>");
      return;
    }
    default:
      return;
  }
}

void PutClosing(TextSink& out, const CKL_XMLNode* element) {
  CKL_WideString name;
  static_cast<const CKL_XMLElementNode*>(element)->GetTagName(name);
  out.Put(u"</");
  out.Put(name);
  out.Put(u'>');
}

bool Descends(const CKL_XMLNode* node) {
  return node->GetType() == KL_XMLNODE_ELEMENT && node->GetNode(KL_XMLNODE_FIRST_CHILD);
}

// Depth first through the parent links, so any depth can be written.
void PutSubtree(TextSink& out, CKL_Stream* stream, const CKL_XMLNode* top) {
  const CKL_XMLNode* node = top;
  while (true) {
    PutOpening(out, stream, node);
    if (Descends(node)) {
      node = node->GetNode(KL_XMLNODE_FIRST_CHILD);
      continue;
    }
    while (node != top && !node->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
      node = node->GetNode(KL_XMLNODE_PARENT);
      PutClosing(out, node);
    }
    if (node == top) return;
    node = node->GetNode(KL_XMLNODE_NEXT_SIBLING);
  }
}

}  // namespace xml_writer_detail

void CKL_XMLDocument::SaveXML(CKL_Stream* stream, bool byte_order_mark) {
  const bool own = !stream || stream == stream_;
  if (own) {
    stream = stream_;
    if (!stream) return;
    stream->Seek(KL_SEEK_BEGIN, 0);
  }
  const KL_UINT16 code_page = stream->GetCodePage();
  if (code_page != KL_CODEPAGE_UTF16LE && code_page != KL_CODEPAGE_UTF16BE &&
      code_page != KL_CODEPAGE_UTF_8) {
    stream->SetCodePage(KL_CODEPAGE_UTF_8);
  }
  {
    xml_writer_detail::TextSink out(stream);
    if (byte_order_mark) out.Put(u'\xFEFF');
    for (CKL_XMLNode* child = root_ ? root_->GetNode(KL_XMLNODE_FIRST_CHILD) : nullptr; child;
         child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
      xml_writer_detail::PutSubtree(out, stream, child);
    }
  }
  if (own) stream->SetLength(stream->GetPosition());
}

void CKL_XMLDocument::SaveXMLNode(CKL_Stream* stream, CKL_XMLNode* node) {
  if (!stream || !node) return;
  xml_writer_detail::TextSink out(stream);
  xml_writer_detail::PutSubtree(out, stream, node);
}

// The XML writer of CKL_XMLElement.
#include "base/ckl_xmlelement.h"

#include "base/ckl_binarybuf.h"
#include "base/kl_stream.h"
#include "base/kl_xml.h"

namespace xmlwriter_detail {

// Appends text; false when room cannot be made.
bool Append(CKL_ByteTextBuf& buffer, const CKL_ByteStringView& text) {
  return text.IsEmpty() || buffer.AppendBlock(text.GetPtr(), text.GetLength()) != 0;
}

// Whether a text encodes to no bytes at all: only unpaired high surrogates
// are dropped, every other unit writes something.
bool EncodesToNothing(const CKL_WideString& source) {
  for (int i = 0; i < source.GetLength(); ++i) {
    if (source[i] < 0xD800 || source[i] > 0xDBFF) return false;
  }
  return true;
}

// Apart from the dropped surrogates, an encoded form is never empty when
// its source is not: an empty result then means memory ran out.
bool EncodedWhole(const CKL_WideString& source, const CKL_ByteString& encoded) {
  return !encoded.IsEmpty() || EncodesToNothing(source);
}

bool AppendEscaped(CKL_ByteTextBuf& buffer, const CKL_WideString& source,
                   const CKL_ByteString& escaped) {
  return EncodedWhole(source, escaped) && Append(buffer, escaped);
}

bool AppendName(CKL_ByteTextBuf& buffer, const CKL_ByteString& space, const CKL_ByteString& name) {
  if (!space.IsEmpty() && !(Append(buffer, space) && Append(buffer, ":"))) return false;
  return Append(buffer, name);
}

// Whether the reader takes the written name for the start of an attribute.
// A damaged file can give an attribute no name (a lone ":") or one whose
// name after its last ":" but one starts with a digit ("a:4:"); written as
// they are, the next read would take the whole element for text, so such
// attributes are left out.
bool ReadsBackAsAttribute(const CKL_ByteString& space, const CKL_ByteString& name) {
  const CKL_ByteString& first = space.IsEmpty() ? name : space;
  return !first.IsEmpty() && KL_XML_IsNameIntro(static_cast<KL_BYTE>(first[0]));
}

// The text in UTF-8 inside a CDATA section. A "]]>" in the text would end
// the section early, so the section is closed between "]]" and ">" and a new
// one opened.
bool AppendCData(CKL_ByteTextBuf& buffer, const CKL_WideString& text) {
  CKL_ByteString utf8 = KL_XML_EncodeText(text);
  if (!EncodedWhole(text, utf8)) return false;
  utf8.Replace("]]>", "]]]]><![CDATA[>");
  return Append(buffer, "<![CDATA[") && Append(buffer, utf8) && Append(buffer, "]]>");
}

// Hands the buffered text to the file and empties the buffer.
bool Flush(CKL_ByteTextBuf& buffer, IKL_FileWrite* file) {
  if (buffer.GetSize() == 0) return true;
  const bool written = file->WriteBlock(buffer.GetBuffer(), buffer.GetSize());
  buffer.Clear();
  return written;
}

}  // namespace xmlwriter_detail

bool CKL_XMLElement::WriteToBuffer(CKL_ByteTextBuf& buffer, IKL_FileWrite* file) const {
  using namespace xmlwriter_detail;
  if (file && !Flush(buffer, file)) return false;
  if (!Append(buffer, "<") || !AppendName(buffer, space_, tag_)) return false;
  for (KL_INT32 i = 0; i < attrs_.GetSize(); ++i) {
    const CKL_XMLAttrItem* item = attrs_.GetAt(i);
    if (!ReadsBackAsAttribute(item->space, item->name)) continue;
    if (!Append(buffer, " ") || !AppendName(buffer, item->space, item->name) ||
        !Append(buffer, "=\"") ||
        !AppendEscaped(buffer, item->value, KL_XML_EncodeAttrValue(item->value)) ||
        !Append(buffer, "\"")) {
      return false;
    }
  }
  if (children_.GetSize() == 0) return Append(buffer, "/>\r\n");
  if (!Append(buffer, ">")) return false;
  for (KL_INT32 i = 0; i < children_.GetSize(); ++i) {
    const ChildRecord& record = children_[i];
    bool ok;
    if (record.type == Element) {
      ok = static_cast<const CKL_XMLElement*>(record.child)->WriteToBuffer(buffer, file);
    } else {
      const auto* content = static_cast<const CKL_XMLContent*>(record.child);
      ok = content->cdata
               ? AppendCData(buffer, content->text)
               : AppendEscaped(buffer, content->text, KL_XML_EncodeContent(content->text));
    }
    if (!ok) return false;
  }
  return Append(buffer, "</") && AppendName(buffer, space_, tag_) && Append(buffer, ">\r\n");
}

CKL_ByteString CKL_XMLElement::OutputStream() const {
  CKL_ByteTextBuf buffer;
  return OutputToBuffer(buffer, nullptr);
}

bool CKL_XMLElement::OutputStream(IKL_FileWrite* file) const {
  if (!file) return false;
  CKL_ByteTextBuf buffer;
  return WriteToBuffer(buffer, file) && xmlwriter_detail::Flush(buffer, file);
}

CKL_ByteString CKL_XMLElement::OutputToBuffer(CKL_ByteTextBuf& buffer, IKL_FileWrite* file) const {
  const bool written = WriteToBuffer(buffer, file);
  if (file) {
    xmlwriter_detail::Flush(buffer, file);
    return CKL_ByteString();
  }
  return written ? buffer.GetByteString() : CKL_ByteString();
}

#include "xfa/model/io/cxfa_packetexporter.h"

#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "base/kl_xml.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_packetexporter {

constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kElementValue = 163;
constexpr KL_UINT32 kElementItems = 193;
constexpr KL_UINT32 kElementBindItems = 150;
constexpr KL_UINT32 kElementInstanceManager = 133;
constexpr KL_UINT32 kAttrName = 9;
constexpr KL_UINT32 kPacketDatasets = 0x1000;
constexpr KL_UINT32 kPacketSourceSet = 0x0001;
constexpr KL_UINT32 kPacketConnectionSet = 0x8000;

// A connection or source set a script changed is written from its nodes,
// or the change would be lost; an unchanged one keeps the XML it came
// with. A set nothing has opened yet is unchanged; in one that was opened
// the walk loads the children still pending, so the nodes written are all
// of them.
bool WrittenFromNodes(CXFA_Node* packet) {
  const KL_UINT32 bit = packet->GetPacket();
  if (bit != kPacketSourceSet && bit != kPacketConnectionSet) return false;
  if (packet->HasFlag(XFA_NODEFLAG_ChildrenPending)) return false;
  bool changed = false;
  std::vector<CXFA_Node*> work{packet};
  while (!work.empty()) {
    CXFA_Node* node = work.back();
    work.pop_back();
    changed = changed || node->HasFlag(XFA_NODEFLAG_Changed);
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      work.push_back(child);
  }
  return changed;
}

using Text = std::u16string;

Text Str(const CKL_WideString& text) {
  return Text(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

Text Name(CXFA_Node* node) { return Str(node->GetClassNameString()); }

// Whether the text can stand as an element name. Data nodes named after
// a field or a ref's step may not: written, such a name would leave the
// whole packet unreadable, so the node is left out with what it holds.
bool IsElementName(const Text& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t ch = name[i];
    if (ch >= 0x80) continue;
    const auto byte = static_cast<KL_BYTE>(ch);
    if (i == 0 ? !KL_XML_IsNameIntro(byte) : !(KL_XML_IsNameChar(byte) || ch == u':')) return false;
  }
  return true;
}

// The class name of the nodes holding the text runs of rich text.
const Text kTextNodeName = u"XFA-TEXT-NODE";

// A data value whose children are its markup, as the loader converts them
// as rich text: with a content type, or holding a body that declares the
// XHTML namespace.
bool HasRichChildren(CXFA_Node* node) {
  CKL_WideString value;
  if (!node->GetFirstChild()) return false;
  if (node->GetAttribute(u"xfa:contentType", value, false, false)) return true;
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_FreeXML && Name(child) == Text(u"body") &&
        child->GetAttribute(u"xmlns", value, false, false) &&
        value == CKL_WideString(kXHTMLNamespace))
      return true;
  }
  return false;
}

void AppendAttributeEscaped(Text& out, const CKL_WideString& value) {
  for (KL_INT32 i = 0; i < value.GetLength(); ++i) {
    const char16_t c = value[i];
    switch (c) {
      case '"':
        out += u"&quot;";
        break;
      case '&':
        out += u"&amp;";
        break;
      case '\'':
        out += u"&apos;";
        break;
      case '<':
        out += u"&lt;";
        break;
      case '>':
        out += u"&gt;";
        break;
      default:
        out += c;
        break;
    }
  }
}

// Characters XML cannot carry are dropped; leading spaces and every space
// after another one become references so a reader keeps them. A surrogate
// pair is one character beyond the basic plane, which XML carries: only a
// lone surrogate is dropped.
void AppendTextEscaped(Text& out, const CKL_WideString& text) {
  bool after_space = true;
  const KL_INT32 length = text.GetLength();
  for (KL_INT32 i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out += c;
      out += text[++i];
      after_space = false;
      continue;
    }
    if (!KL_IsXMLChar(c)) continue;
    if (c == ' ') {
      out += after_space ? u"&#x20;" : u" ";
      after_space = true;
      continue;
    }
    after_space = false;
    switch (c) {
      case '"':
        out += u"&quot;";
        break;
      case '&':
        out += u"&amp;";
        break;
      case '\'':
        out += u"&apos;";
        break;
      case '<':
        out += u"&lt;";
        break;
      case '>':
        out += u"&gt;";
        break;
      default:
        out += c;
        break;
    }
  }
}

void AppendAttribute(Text& out, const char16_t* name, const CKL_WideString& value) {
  out += u' ';
  out += name;
  out += u"=\"";
  AppendAttributeEscaped(out, value);
  out += u'"';
}

// The attributes the element may carry, from the highest id down; name
// skipped when asked.
void AppendSchemaAttributes(Text& out, CXFA_Node* node, bool use_proto, bool skip_name) {
  KL_INT32 count = 0;
  const KL_UINT8* ids = XFA_GetElementAttributeIds(node->GetElement(), count);
  for (KL_INT32 i = count - 1; ids && i >= 0; --i) {
    if (skip_name && ids[i] == kAttrName) continue;
    const XFA_AttributeInfo* info = XFA_GetAttributeById(ids[i]);
    CKL_WideString value;
    if (info && node->GetAttribute(info->name, value, false, use_proto))
      AppendAttribute(out, info->name, value);
  }
}

void AppendNameAttribute(Text& out, CXFA_Node* node) {
  CKL_WideString name;
  if (node->GetAttribute(u"name", name, false, true)) AppendAttribute(out, u"name", name);
}

// Reading a saved form back matches siblings by element, name and order,
// so a field child or field left out because nothing in it differs from the
// template would hand its place to the next sibling of the same element
// and name: the third edge's colour would land on the first edge. Such a
// sibling is still written, bare, when a later one of its kind is.
class SkippedSiblings {
 public:
  // Appends what was written for node (nothing when it was left out),
  // preceded by the bare elements of the skipped siblings it follows.
  void Append(Text& out, CXFA_Node* node, const Text& written) {
    CKL_WideString name;
    node->GetAttribute(u"name", name, false, true);
    const Key key{node->GetElement(), Str(name)};
    if (written.empty()) {
      skipped_[key].push_back(node);
      return;
    }
    auto it = skipped_.find(key);
    if (it != skipped_.end()) {
      for (CXFA_Node* before : it->second) {
        out += u"<" + Name(before);
        AppendNameAttribute(out, before);
        out += u"\n/>";
      }
      skipped_.erase(it);
    }
    out += written;
  }

 private:
  using Key = std::pair<KL_UINT32, Text>;
  std::map<Key, std::vector<CXFA_Node*>> skipped_;
};

// Writes wide text in large pieces to a text stream.
class Writer {
 public:
  explicit Writer(CKL_Stream* stream) : stream_(stream) {}
  ~Writer() { Flush(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  Writer& operator<<(const Text& text) {
    buffer_ += text;
    if (buffer_.size() >= 0x8000) Flush();
    return *this;
  }
  Writer& operator<<(const char16_t* text) { return *this << Text(text); }
  void Flush() {
    if (!buffer_.empty()) stream_->WriteText(buffer_.data(), static_cast<KL_INT32>(buffer_.size()));
    buffer_.clear();
  }
  CKL_Stream* stream() {
    Flush();
    return stream_;
  }

 private:
  CKL_Stream* stream_;
  Text buffer_;
};

class Exporter {
 public:
  Exporter(CXFA_Document* document, Writer& out) : document_(document), out_(out) {}
  bool Packet(CKL_WideStringView name, KL_DWORD flags, const char* checksum);

 private:
  bool Dispatch(CXFA_Node* packet, KL_DWORD flags, const char* checksum);
  void Datasets(CXFA_Node* node, KL_DWORD flags);
  void Data(CXFA_Node* node, KL_DWORD flags);
  void Form(CXFA_Node* node, KL_DWORD flags, const char* checksum);
  void Tree(CXFA_Node* parent, bool wrapper, Text& out, bool rich = false);
  void Field(CXFA_Node* node, Text& out);
  void Items(CXFA_Node* node, Text& out);
  void Template(CXFA_Node* parent, Text& out);
  void Source(CXFA_Node* node);

  CXFA_Document* document_;
  Writer& out_;
};

bool Exporter::Packet(CKL_WideStringView name, KL_DWORD flags, const char* checksum) {
  if (name == CKL_WideStringView(u"preamble")) {
    out_ << u"<xdp:xdp xmlns:xdp=\"" << kXFA_XDPNamespace << u"\">";
    return true;
  }
  if (name == CKL_WideStringView(u"postamble")) {
    out_ << u"</xdp:xdp>";
    return true;
  }
  CXFA_Node* packet = document_->GetPacket(name);
  if (!packet) return false;
  if (name == CKL_WideStringView(u"xdp")) {
    if (flags & XFA_EXPORT_Wrapper) Packet(u"preamble", 0, nullptr);
    for (CXFA_Node* child = packet->GetFirstChild(); child; child = child->GetNextSibling()) {
      // Only the wrapper bit is passed on; a packet that cannot be written
      // is skipped.
      if (child->GetKind() != XFA_NODEKIND_Instruction)
        Dispatch(child, XFA_EXPORT_Wrapper, nullptr);
    }
    if (flags & XFA_EXPORT_Wrapper) Packet(u"postamble", 0, nullptr);
    return true;
  }
  return Dispatch(packet, flags, checksum);
}

bool Exporter::Dispatch(CXFA_Node* packet, KL_DWORD flags, const char* checksum) {
  const bool wrapper = flags & XFA_EXPORT_Wrapper;
  switch (packet->GetPacket()) {
    case XFA_PACKET_Template:
      if (!(flags & XFA_EXPORT_TemplateNodes)) break;
      {
        Text text;
        if (wrapper) {
          text += u"<template xmlns=\"";
          text += kXFA_TemplateNamespace;
          text += u"\"\n>";
        }
        Template(packet, text);
        if (wrapper) text += u"</template>";
        out_ << text;
      }
      return true;
    case kPacketDatasets:
      Datasets(packet, flags);
      return true;
    case XFA_PACKET_Data:
      Data(packet, flags);
      return true;
    case XFA_PACKET_Form:
      Form(packet, flags, checksum);
      return true;
    default:
      break;
  }
  if (wrapper && WrittenFromNodes(packet)) {
    const bool sources = packet->GetPacket() == kPacketSourceSet;
    Text text = sources ? u"<sourceSet xmlns=\"" : u"<connectionSet xmlns=\"";
    text += sources ? kXFA_SourceSetNamespace : kXFA_ConnectionSetNamespace;
    text += u"\"";
    // The set's own attributes (a script may have written them).
    AppendSchemaAttributes(text, packet, true, false);
    text += u"\n>";
    Template(packet, text);
    text += sources ? u"</sourceSet>" : u"</connectionSet>";
    out_ << text;
  } else if (wrapper) {
    Source(packet);
  } else {
    for (CXFA_Node* child = packet->GetFirstChild(); child; child = child->GetNextSibling())
      Source(child);
  }
  return true;
}

void Exporter::Source(CXFA_Node* node) {
  IXFA_DocumentParser* parser = document_->GetParser();
  if (parser) parser->SaveNodeSource(node, out_.stream());
}

void Exporter::Datasets(CXFA_Node* node, KL_DWORD flags) {
  const bool wrapper = flags & XFA_EXPORT_Wrapper;
  if (wrapper) out_ << u"<xfa:datasets xmlns:xfa=\"" << kXFA_DataNamespace << u"\"\n>";
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    switch (child->GetPacket()) {
      case kPacketDatasets:
        Datasets(child, XFA_EXPORT_Wrapper);
        break;
      case XFA_PACKET_Data:
        Data(child, XFA_EXPORT_Wrapper);
        break;
      case XFA_PACKET_Form:
        Form(child, XFA_EXPORT_Wrapper, nullptr);
        break;
      default:
        break;
    }
  }
  if (wrapper) out_ << u"</xfa:datasets>";
}

void Exporter::Data(CXFA_Node* node, KL_DWORD flags) {
  const bool wrapper = flags & XFA_EXPORT_Wrapper;
  Text text;
  if (wrapper) {
    text += u"<xfa:data";
    if (flags & XFA_EXPORT_DataNamespace) {
      text += u" xmlns:xfa=\"";
      text += kXFA_DataNamespace;
      text += u"\"";
    }
    text += u"\n>";
  }
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    const Text name = Name(child);
    if (!IsElementName(name)) continue;
    text += u"<" + name;
    if (child->GetFirstChild()) {
      text += u"\n>";
      Tree(child, wrapper, text, HasRichChildren(child));
      text += u"</" + name + u">";
    } else {
      // A childless top-level data node is an empty data group.
      text += u" xfa:dataNode=\"dataGroup\"\n/>";
    }
    out_ << text;
    text.clear();
  }
  if (wrapper) text += u"</xfa:data>";
  out_ << text;
}

void Exporter::Form(CXFA_Node* node, KL_DWORD flags, const char* checksum) {
  const bool wrapper = flags & XFA_EXPORT_Wrapper;
  Text text;
  if (wrapper) {
    text += u"<form";
    if (checksum) {
      text += u" checksum=\"";
      for (const char* c = checksum; *c; ++c)
        text += static_cast<char16_t>(static_cast<unsigned char>(*c));
      text += u"\"";
    }
    text += u" xmlns=\"";
    text += kXFA_FormNamespace;
    text += u"\"\n>";
  }
  Tree(node, wrapper, text);
  if (wrapper) text += u"</form>";
  out_ << text;
}

// The recursion is bounded by the loader's nesting limit.
void Exporter::Tree(CXFA_Node* parent, bool wrapper, Text& out, bool rich) {
  const KL_UINT32 packet = parent->GetPacket();
  SkippedSiblings skipped;
  for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_Instruction) continue;
    const KL_UINT32 element = child->GetElement();
    if (packet == XFA_PACKET_Form && (element == kElementField || element == kElementDraw)) {
      Text written;
      Field(child, written);
      skipped.Append(out, child, written);
      continue;
    }
    const Text name = Name(child);
    if (rich && name == kTextNodeName) {
      CKL_WideString content;
      if (child->GetContent(content, false, false)) AppendTextEscaped(out, content);
      continue;
    }
    if (packet == XFA_PACKET_Data && !IsElementName(name)) continue;
    out += u"<" + name;
    if (rich && child->GetKind() == XFA_NODEKIND_FreeXML) {
      // Markup of a rich value: its attributes (namespaces, styles) are
      // part of the value.
      for (const CKL_WideString& attr : static_cast<CXFA_XMLNode*>(child)->GetAttributeNames()) {
        CKL_WideString value;
        if (child->GetAttribute(attr, value, false, false))
          AppendAttribute(out, static_cast<const char16_t*>(attr), value);
      }
    } else if (packet == XFA_PACKET_Data) {
      if (wrapper) {
        for (const char16_t* attr : {u"href", u"xfa:dataNode", u"xfa:contentType"}) {
          CKL_WideString value;
          if (child->GetAttribute(attr, value, false, false))
            AppendAttribute(out, static_cast<const char16_t*>(attr), value);
        }
      }
    } else if (packet == XFA_PACKET_Form) {
      AppendNameAttribute(out, child);
      AppendSchemaAttributes(out, child, false, true);
    }
    CKL_WideString content;
    if (child->GetFirstChild()) {
      out += u"\n>";
      Tree(child, wrapper, out, rich || (packet == XFA_PACKET_Data && HasRichChildren(child)));
      out += u"</" + name + u">";
    } else if (child->GetContent(content, packet == XFA_PACKET_Data, false) && !content.IsEmpty()) {
      out += u"\n>";
      AppendTextEscaped(out, content);
      out += u"</" + name + u">";
    } else {
      out += u"\n/>";
    }
    // out is the buffer of the packet being written: hand large runs on.
    if (out.size() >= 0x10000) {
      out_ << out;
      out.clear();
    }
  }
}

void Exporter::Field(CXFA_Node* node, Text& out) {
  Text attributes;
  AppendSchemaAttributes(attributes, node, false, true);
  const KL_UINT32 element = node->GetElement();
  const bool from_host =
      node->GetKind() == XFA_NODEKIND_Form && (element == kElementField || element == kElementDraw);
  const bool has_bind_items = node->GetChildByElement(0, kElementBindItems, false) != nullptr;
  Text children;
  SkippedSiblings skipped;
  CXFA_Node* first = node->GetFirstChild();
  for (CXFA_Node* child = first; child; child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_Instruction) continue;
    const KL_UINT32 kind = child->GetElement();
    if (kind == kElementValue && from_host) continue;
    if (kind == kElementItems && !has_bind_items) {
      Items(child, children);
    } else {
      Text written;
      Field(child, written);
      skipped.Append(children, child, written);
    }
  }
  if (from_host) {
    if (IXFA_FormDocNotify* notify = document_->GetNotify()) {
      CKL_WideTextBuf value_xml;
      notify->ExportValueXML(node, value_xml);
      children += Str(value_xml.GetWideString());
    }
  } else if (!first) {
    CKL_WideString content;
    if (node->GetContent(content, true, false)) AppendTextEscaped(children, content);
  }
  if (node->GetPrototype() && attributes.empty() && children.empty()) return;
  const Text name = Name(node);
  out += u"<" + name;
  AppendNameAttribute(out, node);
  out += attributes;
  if (children.empty()) {
    out += u"\n/>";
  } else {
    out += u"\n>" + children + u"</" + name + u"\n>";
  }
}

void Exporter::Items(CXFA_Node* node, Text& out) {
  out += u"<items";
  CKL_WideString save;
  if (node->GetAttribute(u"save", save, true, true)) AppendAttribute(out, u"save", save);
  // Reading the form back takes a list's presence as well as its save
  // flag; without it a list a script hid would show again.
  // The list's binding and prototype references go with it too: a list
  // read back without them would lose its data binding.
  for (const char16_t* attr : {u"presence", u"ref", u"use", u"usehref"}) {
    CKL_WideString value;
    if (node->GetAttribute(attr, value, false, true)) AppendAttribute(out, attr, value);
  }
  out += u">";
  for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    const Text name = Name(child);
    out += u"<" + name + u">";
    CKL_WideString content;
    if (child->GetContent(content, true, false)) AppendTextEscaped(out, content);
    out += u"</" + name + u">\n";
  }
  out += u"</items>\n";
}

void Exporter::Template(CXFA_Node* parent, Text& out) {
  for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetElement() == kElementInstanceManager) continue;
    if (child->GetKind() == XFA_NODEKIND_Instruction) {
      // Kept as the instruction it was (strict scoping depends on it).
      out += u"<?" + Name(child);
      for (const CKL_WideString& item : static_cast<CXFA_InstructionNode*>(child)->DataItems())
        out += u" " + Str(item);
      out += u"?>";
      continue;
    }
    const Text name = Name(child);
    out += u"<" + name;
    AppendSchemaAttributes(out, child, true, false);
    CKL_WideString content;
    if (child->GetFirstChild()) {
      out += u"\n>";
      Template(child, out);
      out += u"</" + name + u">";
    } else if (child->GetContent(content, true, false) && !content.IsEmpty()) {
      out += u"\n>";
      AppendTextEscaped(out, content);
      out += u"</" + name + u">";
    } else {
      out += u"\n/>";
    }
  }
}

}  // namespace xfa_packetexporter

bool XFA_HasRichDataChildren(CXFA_Node* node) { return xfa_packetexporter::HasRichChildren(node); }

CXFA_PacketExporter* XFA_CreatePacketExporter(CXFA_Document* document) {
  return new (std::nothrow) CXFA_PacketExporter(document);
}

bool CXFA_PacketExporter::Export(CKL_WideStringView name, IKL_FileWrite* file, KL_DWORD flags,
                                 const char* checksum) {
  if (!file || !document_) return false;
  CKL_Stream* stream = KL_CreateStreamFromFileWrite(file, KL_STREAM_WRITE | KL_STREAM_TEXT);
  if (!stream) return false;
  stream->SetCodePage(KL_CODEPAGE_UTF_8);
  bool done = false;
  {
    xfa_packetexporter::Writer writer(stream);
    done = xfa_packetexporter::Exporter(document_, writer).Packet(name, flags, checksum);
  }
  stream->Release();
  return done;
}

// XML and HTML through libxml2, with nothing outside the document loaded:
// no network, no external entity or DTD, internal entities not expanded.
#ifndef PLATFORM_EBOOK_LX_XML_H_
#define PLATFORM_EBOOK_LX_XML_H_

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "platform/ebook/lx_memory.h"

namespace lx {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// Null when the bytes are not well-formed XML (and, with html, when the
// HTML parser's recovery makes nothing of them either), and for a document
// with a tag of more than 256 attributes.
XmlDoc ParseXml(const uint8_t* data, size_t size, bool html);

// The element's name without prefix, compared with ASCII case ignored.
bool IsNamed(const xmlNode* node, const char* local);
// The attribute of that local name in any namespace, or in the given one.
std::string Attr(const xmlNode* node, const char* local, const char* ns = nullptr);
bool HasAttr(const xmlNode* node, const char* local);
// The text below the node with white space collapsed and trimmed; entity
// references are skipped, never expanded.
std::string CollapsedText(const xmlNode* node);
// The first element child (or descendant when deep) of that name.
const xmlNode* FirstChild(const xmlNode* node, const char* local);
const xmlNode* FindDeep(const xmlNode* node, const char* local, int depth = 0);
// Whether the white-space separated list holds token.
bool HasToken(const std::string& list, const char* token);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_XML_H_

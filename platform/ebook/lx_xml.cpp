#include "platform/ebook/lx_xml.h"

#include <string_view>
#include <utility>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <strings.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace lx {
namespace {

void Quiet(void*, const char*, ...) {}

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, &Quiet);
  });
}

void AppendText(const xmlNode* node, std::string* out, int depth) {
  for (const xmlNode* c = node->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      if (c->content) *out += reinterpret_cast<const char*>(c->content);
    } else if (c->type == XML_ELEMENT_NODE && depth < 256) {
      AppendText(c, out, depth + 1);
    }
  }
}

// Both of libxml2's parsers check each attribute of a tag against every one
// before it: a tag of 100,000 attributes took them 12 and 35 seconds.
constexpr size_t kMaxAttributes = 256;

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Whether a start tag holds more attributes than kMaxAttributes: names that
// follow white space or a quoted value, up to the tag's end. Comments, CDATA
// sections and processing instructions are passed over (a script's "a<b"
// in a CDATA section, a tag quoted in a comment), and a '<' before the '>'
// ends the tag as both parsers end it.
bool CrowdedTag(const uint8_t* d, size_t n) {
  const std::string_view text(reinterpret_cast<const char*>(d), n);
  static constexpr std::pair<std::string_view, std::string_view> kPassedOver[] = {
      {"!--", "-->"}, {"![CDATA[", "]]>"}, {"?", "?>"}};
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    ++i;
    bool passed = false;
    for (const auto& [open, close] : kPassedOver) {
      if (text.substr(i, open.size()) != open) continue;
      const size_t end = text.find(close, i + open.size());
      if (end == std::string_view::npos) return false;
      i = end + close.size();
      passed = true;
      break;
    }
    if (passed || i >= n || !(isalpha(d[i]) || d[i] == '_' || d[i] == ':' || d[i] >= 0x80))
      continue;
    size_t names = 0;
    bool after_gap = false;
    while (i < n && d[i] != '>' && d[i] != '<') {
      const uint8_t c = d[i];
      if (c == '"' || c == '\'') {
        while (++i < n && d[i] != c) {
        }
        if (i < n) ++i;
        after_gap = true;
        continue;
      }
      if (IsSpace(c)) {
        after_gap = true;
      } else {
        if (after_gap && c != '=' && c != '/' && ++names > kMaxAttributes) return true;
        after_gap = false;
      }
      ++i;
    }
  }
  return false;
}

}  // namespace

XmlDoc ParseXml(const uint8_t* data, size_t size, bool html) {
  InitOnce();
  if (size > INT_MAX || CrowdedTag(data, size)) return nullptr;
  const int n = static_cast<int>(size);
  const char* bytes = reinterpret_cast<const char*>(data);
  xmlDoc* doc = xmlReadMemory(bytes, n, nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc && html)
    doc = htmlReadMemory(
        bytes, n, nullptr, nullptr,
        HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (doc && !xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return XmlDoc(doc);
}

bool IsNamed(const xmlNode* node, const char* local) {
  return node && node->type == XML_ELEMENT_NODE && node->name &&
         strcasecmp(reinterpret_cast<const char*>(node->name), local) == 0;
}

std::string Attr(const xmlNode* node, const char* local, const char* ns) {
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  for (const xmlAttr* a = node->properties; a; a = a->next) {
    if (!a->name || strcasecmp(reinterpret_cast<const char*>(a->name), local) != 0) continue;
    if (ns && (!a->ns || !a->ns->href ||
               std::strcmp(reinterpret_cast<const char*>(a->ns->href), ns) != 0))
      continue;
    std::string value;
    for (const xmlNode* t = a->children; t; t = t->next)
      if (t->type == XML_TEXT_NODE && t->content)
        value += reinterpret_cast<const char*>(t->content);
    return value;
  }
  return {};
}

bool HasAttr(const xmlNode* node, const char* local) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  for (const xmlAttr* a = node->properties; a; a = a->next)
    if (a->name && strcasecmp(reinterpret_cast<const char*>(a->name), local) == 0) return true;
  return false;
}

std::string CollapsedText(const xmlNode* node) {
  std::string raw;
  if (node) AppendText(node, &raw, 0);
  std::string out;
  bool space = false;
  for (char c : raw) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

const xmlNode* FirstChild(const xmlNode* node, const char* local) {
  if (!node) return nullptr;
  for (const xmlNode* c = node->children; c; c = c->next)
    if (IsNamed(c, local)) return c;
  return nullptr;
}

const xmlNode* FindDeep(const xmlNode* node, const char* local, int depth) {
  if (!node || depth > 256) return nullptr;
  for (const xmlNode* c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (IsNamed(c, local)) return c;
    if (const xmlNode* f = FindDeep(c, local, depth + 1)) return f;
  }
  return nullptr;
}

bool HasToken(const std::string& list, const char* token) {
  const size_t n = std::strlen(token);
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && isspace(static_cast<unsigned char>(list[i]))) ++i;
    size_t j = i;
    while (j < list.size() && !isspace(static_cast<unsigned char>(list[j]))) ++j;
    if (j - i == n && list.compare(i, n, token) == 0) return true;
    i = j;
  }
  return false;
}

}  // namespace lx

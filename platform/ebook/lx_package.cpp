#include "platform/ebook/lx_package.h"

#include <cstring>
#include <map>
#include <set>

#include "platform/ebook/lx_xml.h"

namespace lx {
namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct XmlEntry {
  XmlDoc doc;
  const xmlNode* root = nullptr;
};

// 0 with the parsed entry, 1 when absent, else the archive's or 4.
int32_t ReadXml(Archive& archive, const std::string& path, XmlEntry* out) {
  Vector<uint8_t> bytes;
  const int32_t r = archive.Read(String(path.c_str()), &bytes);
  if (r != LX_OK) return r;
  out->doc = ParseXml(bytes.data(), bytes.size(), false);
  if (!out->doc) return LX_BAD_FORMAT;
  out->root = xmlDocGetRootElement(out->doc.get());
  return LX_OK;
}

constexpr const char* kObfuscation[] = {"http://www.idpf.org/2008/embedding",
                                        "http://ns.adobe.com/pdf/enc#RC"};

}  // namespace

bool IsOutsideAddress(const std::string& href) {
  size_t i = 0;
  while (i < href.size() && (isalnum(static_cast<unsigned char>(href[i])) || href[i] == '+' ||
                             href[i] == '-' || href[i] == '.'))
    ++i;
  return i > 0 && i < href.size() && href[i] == ':' && isalpha(static_cast<unsigned char>(href[0]));
}

std::string ResolveHref(const std::string& from, const std::string& href, std::string* fragment) {
  std::string h = href;
  const size_t hash = h.find('#');
  if (fragment) *fragment = hash == std::string::npos ? "" : PercentDecode(h.substr(hash + 1));
  if (hash != std::string::npos) h.resize(hash);
  const size_t query = h.find('?');
  if (query != std::string::npos) h.resize(query);
  if (IsOutsideAddress(h)) return {};
  h = PercentDecode(h);
  std::string joined;
  if (h.empty()) {
    joined = from;  // a fragment of the referring file itself
  } else if (h[0] == '/') {
    joined = h.substr(1);
  } else {
    const size_t slash = from.rfind('/');
    joined = (slash == std::string::npos ? "" : from.substr(0, slash + 1)) + h;
  }
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= joined.size()) {
    size_t j = joined.find('/', i);
    if (j == std::string::npos) j = joined.size();
    const std::string part = joined.substr(i, j - i);
    if (part == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

int32_t Package::Load(YS_FileAccess* file) {
  int32_t r = archive_.Open(file);
  if (r != LX_OK) return r;
  std::string opf;
  if ((r = ReadContainer(&opf)) != LX_OK) return r;
  if ((r = CheckEncryption()) != LX_OK) return r;
  return ReadOpf(opf);
}

int32_t Package::ReadContainer(std::string* opf) {
  XmlEntry container;
  int32_t r = ReadXml(archive_, "META-INF/container.xml", &container);
  if (r == LX_FAILED) return LX_BAD_FORMAT;
  if (r != LX_OK) return r;
  const xmlNode* rootfiles = FindDeep(container.root, "rootfiles");
  if (!rootfiles) return LX_BAD_FORMAT;
  for (const xmlNode* c = rootfiles->children; c; c = c->next) {
    if (!IsNamed(c, "rootfile") || Attr(c, "media-type") != "application/oebps-package+xml")
      continue;
    *opf = ResolveHref("", Attr(c, "full-path"), nullptr);
    return opf->empty() ? LX_BAD_FORMAT : LX_OK;
  }
  return LX_BAD_FORMAT;
}

// A book encrypted with anything but font obfuscation cannot be read; the
// fonts themselves are never used.
int32_t Package::CheckEncryption() {
  XmlEntry encryption;
  const int32_t r = ReadXml(archive_, "META-INF/encryption.xml", &encryption);
  if (r == LX_FAILED) return LX_OK;
  if (r != LX_OK) return r;
  std::vector<const xmlNode*> stack{encryption.root};
  int seen = 0;
  while (!stack.empty() && ++seen < 100000) {
    const xmlNode* n = stack.back();
    stack.pop_back();
    if (IsNamed(n, "EncryptionMethod")) {
      const std::string algorithm = Attr(n, "Algorithm");
      bool allowed = false;
      for (const char* a : kObfuscation) allowed = allowed || algorithm == a;
      if (!allowed) return LX_BAD_FORMAT;
    }
    for (const xmlNode* c = n->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
  }
  return LX_OK;
}

int32_t Package::ReadOpf(const std::string& opf) {
  XmlEntry doc;
  int32_t r = ReadXml(archive_, opf, &doc);
  if (r == LX_FAILED) return LX_BAD_FORMAT;
  if (r != LX_OK) return r;
  if (const xmlNode* metadata = FindDeep(doc.root, "metadata")) {
    for (const xmlNode* c = metadata->children; c; c = c->next) {
      if (IsNamed(c, "title") && title_.empty()) title_ = CollapsedText(c);
      if (IsNamed(c, "creator") && creator_.empty()) creator_ = CollapsedText(c);
      if (IsNamed(c, "language") && language_.empty()) language_ = CollapsedText(c);
    }
  }
  struct Item {
    std::string path, media_type;
  };
  std::map<std::string, Item> manifest;
  if (const xmlNode* m = FirstChild(doc.root, "manifest")) {
    for (const xmlNode* c = m->children; c; c = c->next) {
      if (!IsNamed(c, "item")) continue;
      const std::string path = ResolveHref(opf, Attr(c, "href"), nullptr);
      manifest[Attr(c, "id")] = {path, Attr(c, "media-type")};
      if (nav_.empty() && HasToken(Attr(c, "properties"), "nav")) nav_ = path;
    }
  }
  const xmlNode* spine = FirstChild(doc.root, "spine");
  if (!spine) return LX_BAD_FORMAT;
  const std::string toc = Attr(spine, "toc");
  if (!toc.empty() && manifest.count(toc)) ncx_ = manifest[toc].path;
  // Every section keeps its layout while the book is open: a document the
  // spine names again would be laid out and held once more for each time,
  // so it keeps its first place only. Nor can there be more documents than
  // the archive has entries.
  std::set<std::string> named;
  for (const xmlNode* c = spine->children; c && spine_.size() < kMaxEntries; c = c->next) {
    if (!IsNamed(c, "itemref")) continue;
    auto it = manifest.find(Attr(c, "idref"));
    if (it == manifest.end() || !named.insert(it->second.path).second) continue;
    spine_.push_back({it->second.path, it->second.media_type, Attr(c, "linear") != "no"});
  }
  return LX_OK;
}

namespace {

struct TocReader {
  std::vector<TocEntry>* out;
  std::string from;

  int Add(int parent, std::string title, const std::string& href, bool has_href) {
    if (static_cast<int>(out->size()) >= kMaxTocEntries) return -1;
    TocEntry e;
    e.title = std::move(title);
    e.parent = parent;
    if (has_href) {
      e.outside = IsOutsideAddress(href);
      if (!e.outside) e.path = ResolveHref(from, href, &e.fragment);
    }
    out->push_back(std::move(e));
    const int index = static_cast<int>(out->size()) - 1;
    if (parent >= 0) (*out)[parent].children.push_back(index);
    return index;
  }

  void NavList(const xmlNode* ol, int parent, int depth) {
    if (depth >= kMaxTocDepth) return;
    for (const xmlNode* li = ol->children; li; li = li->next) {
      if (!IsNamed(li, "li")) continue;
      const xmlNode* label = nullptr;
      const xmlNode* sub = nullptr;
      for (const xmlNode* c = li->children; c; c = c->next) {
        if (!label && (IsNamed(c, "a") || IsNamed(c, "span"))) label = c;
        if (!sub && IsNamed(c, "ol")) sub = c;
      }
      if (!label) continue;
      const bool link = IsNamed(label, "a") && HasAttr(label, "href");
      const int index = Add(parent, CollapsedText(label), Attr(label, "href"), link);
      if (index < 0) return;
      if (sub) NavList(sub, index, depth + 1);
    }
  }

  void NavPoints(const xmlNode* parent_node, int parent, int depth) {
    if (depth >= kMaxTocDepth) return;
    for (const xmlNode* p = parent_node->children; p; p = p->next) {
      if (!IsNamed(p, "navPoint")) continue;
      const xmlNode* label = FirstChild(p, "navLabel");
      const xmlNode* content = FirstChild(p, "content");
      const int index = Add(parent, CollapsedText(FirstChild(label, "text")), Attr(content, "src"),
                            content && HasAttr(content, "src"));
      if (index < 0) return;
      NavPoints(p, index, depth + 1);
    }
  }
};

const xmlNode* FindTocNav(const xmlNode* node, int depth) {
  if (!node || depth > 256) return nullptr;
  for (const xmlNode* c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (IsNamed(c, "nav") && HasToken(Attr(c, "type", "http://www.idpf.org/2007/ops"), "toc"))
      return c;
    if (const xmlNode* f = FindTocNav(c, depth + 1)) return f;
  }
  return nullptr;
}

}  // namespace

void Package::ReadToc(std::vector<TocEntry>* entries) {
  entries->clear();
  TocReader reader{entries, {}};
  if (!nav_.empty()) {
    Vector<uint8_t> bytes;
    if (archive_.Read(String(nav_.c_str()), &bytes) == LX_OK) {
      if (XmlDoc doc = ParseXml(bytes.data(), bytes.size(), true)) {
        if (const xmlNode* nav = FindTocNav(xmlDocGetRootElement(doc.get()), 0)) {
          reader.from = nav_;
          if (const xmlNode* ol = FindDeep(nav, "ol")) reader.NavList(ol, -1, 0);
          return;
        }
      }
    }
  }
  if (ncx_.empty()) return;
  XmlEntry ncx;
  if (ReadXml(archive_, ncx_, &ncx) != LX_OK) return;
  reader.from = ncx_;
  if (const xmlNode* map = FirstChild(ncx.root, "navMap")) reader.NavPoints(map, -1, 0);
}

}  // namespace lx

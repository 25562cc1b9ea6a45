// Content documents to flows: the DOM is walked once with the cascade
// computed per element; block elements open blocks, everything else adds
// runs of text to the open one.
#include "platform/ebook/lx_flow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/ebook/lx_package.h"
#include "platform/ebook/lx_xml.h"
#include "platform/ebook/lx_zip.h"

namespace lx {
namespace {

constexpr int kMaxStyledDepth = 200;
constexpr size_t kMaxSheets = 64;
constexpr size_t kCascadeBudget = 20000000;

// UTF-8 to code points; bad bytes become U+FFFD.
void DecodeUtf8(const char* s, size_t n, std::u32string* out) {
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      out->push_back(0xFFFD);
      ++i;
      continue;
    }
    if (i + len > n) {
      out->push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out->push_back(ok && cp <= 0x10FFFF ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
}

std::vector<std::string> SplitClasses(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t j = i;
    while (j < s.size() && !isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string LowerName(const xmlNode* n) {
  std::string s = n->name ? reinterpret_cast<const char*>(n->name) : "";
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

class Builder {
 public:
  Builder(const FlowContext& c, Flow* f) : ctx_(c), flow_(f) {}

  void Run(const xmlNode* root) {
    sheets_.push_back(&DefaultStyleSheet());
    CollectSheets(root, 0);
    // A sheet linked again weighs as if it came only at its last place.
    std::vector<const StyleSheet*> once;
    for (auto it = sheets_.rbegin(); it != sheets_.rend(); ++it)
      if (std::find(once.begin(), once.end(), *it) == once.end()) once.push_back(*it);
    sheets_.assign(once.rbegin(), once.rend());
    Style base;
    base.font_size = ctx_.font_size;
    Element(root, base, 0);
    CloseParagraph();
  }

 private:
  struct List {
    bool ordered;
    int64_t counter;
  };
  struct Sniffed {
    bool ok = false;
    PictureFormat format = PictureFormat::kPng;
    int width = 0, height = 0;
  };

  void CollectSheets(const xmlNode* node, int depth) {
    if (depth > 8) return;
    for (const xmlNode* c = node->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (IsNamed(c, "link") && HasToken(Attr(c, "rel"), "stylesheet") && ctx_.sheets &&
          ctx_.archive) {
        const std::string path = ResolveHref(ctx_.path, Attr(c, "href"), nullptr);
        if (!path.empty()) ctx_.sheets->Collect(ctx_.archive, path, &sheets_);
      } else if (IsNamed(c, "style") && own_.size() < kMaxSheets) {
        auto sheet = std::make_unique<StyleSheet>();
        std::string text;
        for (const xmlNode* t = c->children; t; t = t->next)
          if ((t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE) && t->content)
            text += reinterpret_cast<const char*>(t->content);
        ParseStyleSheet(text, sheet.get(), &style_rule_budget_);
        sheets_.push_back(sheet.get());
        own_.push_back(std::move(sheet));
      } else if (IsNamed(c, "head") || IsNamed(c, "html")) {
        CollectSheets(c, depth + 1);
      }
    }
  }

  Block& NewBlock(BlockKind kind, const Style& s) {
    flow_->blocks.emplace_back();
    Block& b = flow_->blocks.back();
    b.kind = kind;
    b.align = s.align;
    b.indent = kind == BlockKind::kText ? s.indent : 0;
    b.margin_top = pending_top_;
    b.margin_left = left_;
    b.margin_right = right_;
    b.break_before = pending_break_;
    pending_top_ = 0;
    pending_break_ = false;
    return b;
  }

  // A rule equal to the one before it in everything the layout reads, that
  // no id leads to, becomes one more of that one: a block costs about a
  // hundred bytes, and a document of millions of rules held many times its
  // size.
  void MergeRule() {
    const size_t n = flow_->blocks.size();
    if (n < 2) return;
    const Block& b = flow_->blocks[n - 1];
    Block& before = flow_->blocks[n - 2];
    if (b.kind != BlockKind::kRule || before.kind != BlockKind::kRule) return;
    if (!flow_->anchors.empty() && flow_->anchors.back().block >= n - 1) return;
    if (before.break_after || b.break_before || b.break_after || before.align != b.align ||
        before.indent != b.indent || before.margin_top != b.margin_top ||
        before.margin_bottom != b.margin_bottom || before.margin_left != b.margin_left ||
        before.margin_right != b.margin_right || before.repeat == UINT32_MAX)
      return;
    ++before.repeat;
    flow_->blocks.pop_back();
  }

  // The last block, to end the element around it: a merged rule first gives
  // its last one a block of its own, since only that one ends the element.
  Block& LastToEnd() {
    Block& last = flow_->blocks.back();
    if (last.kind != BlockKind::kRule || last.repeat == 1) return last;
    --last.repeat;
    Block one = last;
    one.repeat = 1;
    flow_->blocks.push_back(std::move(one));
    return flow_->blocks.back();
  }

  void CloseParagraph() {
    if (open_ < 0) return;
    Block& b = flow_->blocks[static_cast<size_t>(open_)];
    while (!b.text.empty() && b.text.back() == U' ') b.text.pop_back();
    while (!b.runs.empty() && b.runs.back().start >= b.text.size() && b.runs.size() > 1)
      b.runs.pop_back();
    if (b.text.empty() && !b.keep_empty && marker_pending_.empty()) {
      // Nothing to show: its margins and breaks pass to the next block.
      pending_top_ = std::max(pending_top_, b.margin_top);
      pending_break_ = pending_break_ || b.break_before;
      // The ids that lead here came last: every later block was made after
      // this one. Looking at all of them made each empty paragraph cost as
      // much as the document's ids.
      for (size_t k = flow_->anchors.size();
           k > 0 && flow_->anchors[k - 1].block == static_cast<uint32_t>(open_); --k)
        flow_->anchors[k - 1].offset = 0;
      flow_->blocks.pop_back();
    }
    open_ = -1;
  }

  Block& Paragraph(const Style& s) {
    if (open_ < 0) {
      NewBlock(BlockKind::kText, block_style_);
      open_ = static_cast<int>(flow_->blocks.size()) - 1;
      if (!marker_pending_.empty()) {
        const std::u32string marker = std::move(marker_pending_);
        marker_pending_.clear();
        AppendRaw(marker, s, true);
      }
    }
    return flow_->blocks[static_cast<size_t>(open_)];
  }

  void AppendRaw(const std::u32string& text, const Style& s, bool pre) {
    Block& b = flow_->blocks[static_cast<size_t>(open_)];
    for (char32_t ch : text) {
      if (!pre) {
        if (ch == U'\t' || ch == U'\n' || ch == U'\r' || ch == U'\f') ch = U' ';
        if (ch == U' ' && (b.text.empty() || b.text.back() == U' ' || b.text.back() == U'\n'))
          continue;
      } else {
        if (ch == U'\r') continue;
        if (ch == U'\t') {
          AddChars(&b, U"    ", s);
          continue;
        }
      }
      const char32_t one[2] = {ch, 0};
      AddChars(&b, one, s);
    }
  }

  void AddChars(Block* b, const char32_t* chars, const Style& s) {
    if (b->runs.empty() || b->runs.back().size != s.font_size || b->runs.back().bold != s.bold ||
        b->runs.back().italic != s.italic || b->runs.back().color != s.color) {
      if (!b->runs.empty() && b->runs.back().start == b->text.size()) b->runs.pop_back();
      b->runs.push_back(
          {static_cast<uint32_t>(b->text.size()), s.font_size, s.color, s.bold, s.italic});
    }
    b->text += chars;
  }

  void Text(const char* utf8, const Style& s) {
    std::u32string text;
    DecodeUtf8(utf8, std::strlen(utf8), &text);
    if (!s.pre && open_ < 0) {
      bool blank = true;
      for (char32_t c : text)
        blank = blank && (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r');
      if (blank) return;  // white space between blocks
    }
    Paragraph(s);
    AppendRaw(text, s, s.pre);
  }

  void AddAnchor(const std::string& id) {
    if (id.empty() || flow_->anchors.size() >= 100000) return;
    uint32_t block = static_cast<uint32_t>(flow_->blocks.size()), offset = 0;
    if (open_ >= 0) {
      block = static_cast<uint32_t>(open_);
      offset = static_cast<uint32_t>(flow_->blocks[static_cast<size_t>(open_)].text.size());
    }
    flow_->anchors.push_back({String(id.c_str()), block, offset});
  }

  void AddPicture(const std::string& href, const std::string& alt, const Style& s) {
    const std::string path = ResolveHref(ctx_.path, href, nullptr);
    // A picture is inflated whole to be measured: one that a document shows
    // again is measured once.
    auto known = sniffed_.find(path);
    if (known == sniffed_.end()) {
      Sniffed found;
      if (!path.empty() && ctx_.archive) {
        Vector<uint8_t> bytes;
        if (ctx_.archive->Read(String(path.c_str()), &bytes) == LX_OK)
          found.ok =
              SniffPicture(bytes.data(), bytes.size(), &found.format, &found.width, &found.height);
      }
      known = sniffed_.emplace(path, found).first;
    }
    const Sniffed& picture = known->second;
    if (!picture.ok) {
      if (!alt.empty()) Text(alt.c_str(), s);
      return;
    }
    CloseParagraph();
    Block& b = NewBlock(BlockKind::kPicture, block_style_);
    b.align = Align::kCenter;
    b.picture = static_cast<int>(flow_->pictures.size());
    flow_->pictures.push_back(
        {String(path.c_str()), picture.format, picture.width, picture.height});
  }

  void Svg(const xmlNode* node, const Style& s, int depth) {
    bool pictured = false;
    std::vector<const xmlNode*> stack{node};
    while (!stack.empty()) {
      const xmlNode* n = stack.back();
      stack.pop_back();
      if (IsNamed(n, "image")) {
        std::string href = Attr(n, "href");
        AddPicture(href, {}, s);
        pictured = true;
      }
      for (const xmlNode* c = n->last; c; c = c->prev)
        if (c->type == XML_ELEMENT_NODE && stack.size() < 10000) stack.push_back(c);
    }
    if (!pictured)
      if (const xmlNode* title = FirstChild(node, "title")) Text(CollapsedText(title).c_str(), s);
  }

  // Deep content keeps its text with the style it reached.
  void FlatText(const xmlNode* node, const Style& s) {
    std::vector<const xmlNode*> stack{node};
    while (!stack.empty()) {
      const xmlNode* n = stack.back();
      stack.pop_back();
      if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) {
        Text(reinterpret_cast<const char*>(n->content), s);
        continue;
      }
      if (n->type != XML_ELEMENT_NODE) continue;
      for (const xmlNode* c = n->last; c; c = c->prev) stack.push_back(c);
    }
  }

  void Element(const xmlNode* node, const Style& parent, int depth) {
    const std::string tag = LowerName(node);
    ElementKey key{tag, Attr(node, "id"), SplitClasses(Attr(node, "class"))};
    chain_.push_back(key);
    std::vector<Declaration> inline_style;
    if (HasAttr(node, "style")) ParseDeclarations(Attr(node, "style"), &inline_style);
    Style s = Cascade(sheets_, chain_, inline_style, parent, ctx_.font_size, ctx_.content_width,
                      &cascade_budget_);
    if (s.display == Display::kNone) {
      chain_.pop_back();
      return;
    }
    if (tag == "html" || tag == "body") s.display = Display::kBlock;
    const bool block = s.display != Display::kInline;
    const Style saved_block = block_style_;
    const float saved_left = left_, saved_right = right_;
    const size_t blocks_before = flow_->blocks.size();
    if (block) {
      CloseParagraph();
      pending_top_ = std::max(pending_top_, s.margin[0]);
      pending_break_ = pending_break_ || s.break_before;
      left_ += s.margin[3];
      right_ += s.margin[1];
      block_style_ = s;
      if (s.display == Display::kListItem) {
        std::u32string marker = U"\u2022 ";
        if (!lists_.empty() && lists_.back().ordered) {
          marker.clear();
          for (char c : std::to_string(lists_.back().counter++) + ". ") marker += char32_t(c);
        }
        marker_pending_ = marker;
      }
    }
    if (!key.id.empty()) AddAnchor(key.id);
    if (tag == "a" && HasAttr(node, "name")) AddAnchor(Attr(node, "name"));
    const bool list = tag == "ul" || tag == "ol";
    if (list) {
      const std::string start = Attr(node, "start");
      // Numbers past the integer range start at its ends and count on.
      const long long first = start.empty() ? 1 : std::strtoll(start.c_str(), nullptr, 10);
      lists_.push_back({tag == "ol", std::clamp<long long>(first, INT32_MIN, INT32_MAX)});
    }
    if ((tag == "td" || tag == "th") && open_ >= 0) {
      Block& b = flow_->blocks[static_cast<size_t>(open_)];
      if (!b.text.empty() && b.text.back() != U' ') AddChars(&b, U" ", s);
    }

    if (tag == "br") {
      Paragraph(s);
      AddChars(&flow_->blocks[static_cast<size_t>(open_)], U"\n", s);
    } else if (tag == "img") {
      AddPicture(Attr(node, "src"), Attr(node, "alt"), s);
    } else if (tag == "hr") {
      CloseParagraph();
      NewBlock(BlockKind::kRule, s);
    } else if (tag == "svg") {
      Svg(node, s, depth);
    } else if (tag == "math") {
      const std::string alt = Attr(node, "alttext");
      if (!alt.empty()) Text(alt.c_str(), s);
    } else if (depth >= kMaxStyledDepth) {
      FlatText(node, s);
    } else {
      for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
          Element(c, s, depth + 1);
        else if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
          Text(reinterpret_cast<const char*>(c->content), s);
        // Entity references stay unexpanded.
      }
    }

    if (list) lists_.pop_back();
    if (block) {
      CloseParagraph();
      marker_pending_.clear();
      if (flow_->blocks.size() > blocks_before) {
        const Block& last = flow_->blocks.back();
        const float bottom = std::max(last.margin_bottom, s.margin[2]);
        const bool after = last.break_after || s.break_after;
        if (bottom != last.margin_bottom || after != last.break_after) {
          Block& end = LastToEnd();
          end.margin_bottom = bottom;
          end.break_after = after;
        }
      } else {
        pending_top_ = std::max(pending_top_, s.margin[2]);
        pending_break_ = pending_break_ || s.break_after;
      }
      block_style_ = saved_block;
      left_ = saved_left;
      right_ = saved_right;
    }
    if (tag == "hr") MergeRule();
    chain_.pop_back();
  }

  FlowContext ctx_;
  Flow* flow_;
  std::vector<const StyleSheet*> sheets_;
  std::vector<std::unique_ptr<StyleSheet>> own_;
  // The rules of the document's own style elements, and what the cascade
  // of the book's sheets may cost the document: a document's styles cost
  // work for each element and each rule, so that a small book of many
  // rules and elements would take minutes. The later elements of a document
  // that spends it keep the built-in styles.
  size_t style_rule_budget_ = 100000;
  size_t cascade_budget_ = kCascadeBudget;
  std::vector<ElementKey> chain_;
  std::vector<List> lists_;
  std::map<std::string, Sniffed> sniffed_;
  Style block_style_;
  std::u32string marker_pending_;
  int open_ = -1;
  float pending_top_ = 0;
  bool pending_break_ = false;
  float left_ = 0, right_ = 0;
};

}  // namespace

void SheetCache::Collect(Archive* archive, const std::string& path,
                         std::vector<const StyleSheet*>* out) {
  const StyleSheet* sheet = Load(archive, path, true);
  if (!sheet) return;
  for (const std::string& import : sheet->imports) {
    const std::string p = ResolveHref(path, import, nullptr);
    if (const StyleSheet* s = p.empty() ? nullptr : Load(archive, p, false)) out->push_back(s);
  }
  out->push_back(sheet);
}

const StyleSheet* SheetCache::Load(Archive* archive, const std::string& path, bool imports) {
  for (auto& s : sheets_)
    if (s.first == path) return s.second.get();
  if (sheets_.size() >= kMaxSheets || rule_budget_ == 0) return nullptr;
  Vector<uint8_t> bytes;
  if (archive->Read(String(path.c_str()), &bytes) != LX_OK) return nullptr;
  auto sheet = std::make_unique<StyleSheet>();
  ParseStyleSheet(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  sheet.get(), &rule_budget_);
  if (!imports) sheet->imports.clear();
  sheets_.emplace_back(path, std::move(sheet));
  return sheets_.back().second.get();
}

int32_t BuildFlow(const uint8_t* data, size_t size, const FlowContext& context, Flow* flow) {
  XmlDoc doc = ParseXml(data, size, true);
  if (!doc) return LX_BAD_FORMAT;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  Builder(context, flow).Run(root);
  // The flow stays while its section is open: no capacity grown while it
  // was built.
  for (Block& b : flow->blocks) {
    b.text.shrink_to_fit();
    b.runs.shrink_to_fit();
  }
  flow->blocks.shrink_to_fit();
  return LX_OK;
}

bool SniffPicture(const uint8_t* d, size_t n, PictureFormat* format, int* width, int* height) {
  if (n >= 24 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0 &&
      std::memcmp(d + 12, "IHDR", 4) == 0) {
    *format = PictureFormat::kPng;
    *width = static_cast<int>((uint32_t{d[16]} << 24) | (d[17] << 16) | (d[18] << 8) | d[19]);
    *height = static_cast<int>((uint32_t{d[20]} << 24) | (d[21] << 16) | (d[22] << 8) | d[23]);
  } else if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    *format = PictureFormat::kJpeg;
    size_t i = 2;
    bool found = false;
    while (i + 9 < n) {
      if (d[i] != 0xFF) return false;
      const uint8_t m = d[i + 1];
      if (m == 0xFF) {
        ++i;
        continue;
      }
      const size_t len = (size_t{d[i + 2]} << 8) | d[i + 3];
      if ((m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        *height = (d[i + 5] << 8) | d[i + 6];
        *width = (d[i + 7] << 8) | d[i + 8];
        found = true;
        break;
      }
      if (len < 2) return false;
      i += 2 + len;
    }
    if (!found) return false;
  } else {
    return false;
  }
  return *width > 0 && *height > 0 && *width <= 8192 && *height <= 8192 &&
         int64_t{*width} * *height <= int64_t{64} << 20;
}

}  // namespace lx

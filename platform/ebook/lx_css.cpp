#include "platform/ebook/lx_css.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lx {
namespace {

bool IsNameStart(unsigned char c) { return isalpha(c) || c == '_' || c >= 0x80; }
bool IsName(unsigned char c) { return IsNameStart(c) || isdigit(c) || c == '-'; }

void AppendUtf8(uint32_t cp, std::string* out) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view s) : s_(s) {}

  std::vector<CssToken> Run() {
    std::vector<CssToken> out;
    while (true) {
      CssToken t = Next();
      const bool end = t.type == Token::kEnd;
      out.push_back(std::move(t));
      if (end) break;
    }
    return out;
  }

 private:
  unsigned char At(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : 0; }
  bool ValidEscape(size_t k) const {
    return At(k) == '\\' && i_ + k + 1 < s_.size() && At(k + 1) != '\n';
  }
  bool StartsName(size_t k) const {
    if (IsNameStart(At(k)) || ValidEscape(k)) return true;
    if (At(k) == '-') return IsNameStart(At(k + 1)) || At(k + 1) == '-' || ValidEscape(k + 1);
    return false;
  }
  bool StartsNumber() const {
    size_t k = (At(0) == '+' || At(0) == '-') ? 1 : 0;
    return isdigit(At(k)) || (At(k) == '.' && isdigit(At(k + 1)));
  }

  uint32_t Escape() {  // after the backslash
    if (i_ >= s_.size()) return 0xFFFD;
    if (isxdigit(At(0))) {
      uint32_t v = 0;
      for (int n = 0; n < 6 && isxdigit(At(0)); ++n, ++i_)
        v = v * 16 +
            static_cast<uint32_t>(isdigit(At(0)) ? At(0) - '0' : (At(0) | 0x20) - 'a' + 10);
      if (isspace(At(0))) ++i_;
      return v;
    }
    return static_cast<unsigned char>(s_[i_++]);
  }

  std::string Name() {
    std::string out;
    while (i_ < s_.size()) {
      if (IsName(At(0))) {
        out += s_[i_++];
      } else if (ValidEscape(0)) {
        ++i_;
        const uint32_t cp = Escape();
        if (cp < 0x80 && cp)
          out += static_cast<char>(cp);
        else
          AppendUtf8(cp, &out);
      } else {
        break;
      }
    }
    return out;
  }

  CssToken Str(char quote) {
    CssToken t{Token::kString, {}, 0};
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == quote) {
        ++i_;
        return t;
      }
      if (c == '\n') {
        t.type = Token::kBadString;
        return t;
      }
      if (c == '\\') {
        ++i_;
        if (i_ < s_.size() && s_[i_] == '\n') {
          ++i_;
          continue;
        }
        AppendUtf8(Escape(), &t.text);
        continue;
      }
      t.text += c;
      ++i_;
    }
    return t;
  }

  CssToken Url() {
    CssToken t{Token::kUrl, {}, 0};
    while (isspace(At(0))) ++i_;
    while (i_ < s_.size() && At(0) != ')') {
      if (isspace(At(0))) {
        while (isspace(At(0))) ++i_;
        continue;
      }
      if (ValidEscape(0)) {
        ++i_;
        AppendUtf8(Escape(), &t.text);
        continue;
      }
      t.text += s_[i_++];
    }
    if (i_ < s_.size()) ++i_;
    return t;
  }

  CssToken Number() {
    const size_t start = i_;
    if (At(0) == '+' || At(0) == '-') ++i_;
    while (isdigit(At(0))) ++i_;
    if (At(0) == '.' && isdigit(At(1))) {
      ++i_;
      while (isdigit(At(0))) ++i_;
    }
    if ((At(0) == 'e' || At(0) == 'E') &&
        (isdigit(At(1)) || ((At(1) == '+' || At(1) == '-') && isdigit(At(2))))) {
      i_ += 2;
      while (isdigit(At(0))) ++i_;
    }
    CssToken t{Token::kNumber, {}, 0};
    t.number = std::strtof(std::string(s_.substr(start, i_ - start)).c_str(), nullptr);
    if (!std::isfinite(t.number)) t.number = 0;
    if (At(0) == '%') {
      ++i_;
      t.type = Token::kPercentage;
    } else if (StartsName(0)) {
      t.type = Token::kDimension;
      t.text = Name();
      for (char& c : t.text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    return t;
  }

  CssToken Next() {
    while (At(0) == '/' && At(1) == '*') {
      const size_t end = s_.find("*/", i_ + 2);
      i_ = end == std::string_view::npos ? s_.size() : end + 2;
    }
    if (i_ >= s_.size()) return {Token::kEnd, {}, 0};
    const unsigned char c = At(0);
    if (isspace(c)) {
      while (isspace(At(0))) ++i_;
      return {Token::kWhitespace, {}, 0};
    }
    if (c == '"' || c == '\'') {
      ++i_;
      return Str(static_cast<char>(c));
    }
    if (StartsNumber()) return Number();
    if (StartsName(0)) {
      std::string name = Name();
      if (At(0) == '(') {
        ++i_;
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        if (lower == "url") {
          size_t k = 0;
          while (isspace(At(k))) ++k;
          if (At(k) != '"' && At(k) != '\'') return Url();
        }
        return {Token::kFunction, lower, 0};
      }
      return {Token::kIdent, name, 0};
    }
    ++i_;
    switch (c) {
      case '#':
        if (IsName(At(0)) || ValidEscape(0)) return {Token::kHash, Name(), 0};
        return {Token::kDelim, "#", 0};
      case '@':
        if (StartsName(0)) {
          std::string name = Name();
          for (char& ch : name) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
          return {Token::kAtKeyword, name, 0};
        }
        return {Token::kDelim, "@", 0};
      case '<':
        if (At(0) == '!' && At(1) == '-' && At(2) == '-') {
          i_ += 3;
          return {Token::kCdo, {}, 0};
        }
        break;
      case '-':
        if (At(0) == '-' && At(1) == '>') {
          i_ += 2;
          return {Token::kCdc, {}, 0};
        }
        break;
      case ':':
        return {Token::kColon, {}, 0};
      case ';':
        return {Token::kSemicolon, {}, 0};
      case ',':
        return {Token::kComma, {}, 0};
      case '[':
        return {Token::kLBracket, {}, 0};
      case ']':
        return {Token::kRBracket, {}, 0};
      case '(':
        return {Token::kLParen, {}, 0};
      case ')':
        return {Token::kRParen, {}, 0};
      case '{':
        return {Token::kLBrace, {}, 0};
      case '}':
        return {Token::kRBrace, {}, 0};
      default:
        break;
    }
    return {Token::kDelim, std::string(1, static_cast<char>(c)), 0};
  }

  std::string_view s_;
  size_t i_ = 0;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Opens(Token t) {
  return t == Token::kLBrace || t == Token::kLParen || t == Token::kLBracket ||
         t == Token::kFunction;
}
bool Closes(Token t) { return t == Token::kRBrace || t == Token::kRParen || t == Token::kRBracket; }

// The index after the block or group that opens at i.
size_t SkipGroup(const std::vector<CssToken>& t, size_t i) {
  int depth = 0;
  for (; i < t.size() && t[i].type != Token::kEnd; ++i) {
    if (Opens(t[i].type)) ++depth;
    if (Closes(t[i].type) && --depth <= 0) return i + 1;
  }
  return i;
}

struct NamedColor {
  const char* name;
  uint32_t rgb;
};
constexpr NamedColor kColors[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF},   {"red", 0xFF0000},      {"green", 0x008000},
    {"blue", 0x0000FF},   {"gray", 0x808080},    {"grey", 0x808080},     {"silver", 0xC0C0C0},
    {"maroon", 0x800000}, {"purple", 0x800080},  {"navy", 0x000080},     {"teal", 0x008080},
    {"olive", 0x808000},  {"yellow", 0xFFFF00},  {"orange", 0xFFA500},   {"lime", 0x00FF00},
    {"aqua", 0x00FFFF},   {"fuchsia", 0xFF00FF}, {"darkgray", 0xA9A9A9}, {"brown", 0xA52A2A},
};

bool ParseColor(const std::vector<CssToken>& v, uint32_t* out) {
  if (v.empty()) return false;
  const CssToken& t = v[0];
  if (t.type == Token::kHash) {
    std::string h = t.text;
    for (char c : h)
      if (!isxdigit(static_cast<unsigned char>(c))) return false;
    if (h.size() == 3 || h.size() == 4) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() == 8) h.resize(6);
    if (h.size() != 6) return false;
    *out = 0xFF000000u | static_cast<uint32_t>(std::strtoul(h.c_str(), nullptr, 16));
    return true;
  }
  if (t.type == Token::kIdent) {
    const std::string name = Lower(t.text);
    for (const NamedColor& c : kColors)
      if (name == c.name) {
        *out = 0xFF000000u | c.rgb;
        return true;
      }
    return false;
  }
  if (t.type == Token::kFunction && (t.text == "rgb" || t.text == "rgba")) {
    uint32_t rgb = 0;
    int n = 0;
    for (size_t i = 1; i < v.size() && n < 3; ++i) {
      if (v[i].type != Token::kNumber && v[i].type != Token::kPercentage) continue;
      float x = v[i].type == Token::kPercentage ? v[i].number * 2.55f : v[i].number;
      x = std::clamp(x, 0.0f, 255.0f);
      rgb = (rgb << 8) | static_cast<uint32_t>(std::lround(x));
      ++n;
    }
    if (n != 3) return false;
    *out = 0xFF000000u | rgb;
    return true;
  }
  return false;
}

struct PropName {
  const char* name;
  Prop prop;
};
constexpr PropName kProps[] = {
    {"font-size", Prop::kFontSize},
    {"font-weight", Prop::kFontWeight},
    {"font-style", Prop::kFontStyle},
    {"color", Prop::kColor},
    {"text-align", Prop::kTextAlign},
    {"text-indent", Prop::kTextIndent},
    {"margin-top", Prop::kMarginTop},
    {"margin-right", Prop::kMarginRight},
    {"margin-bottom", Prop::kMarginBottom},
    {"margin-left", Prop::kMarginLeft},
    {"display", Prop::kDisplay},
    {"white-space", Prop::kWhiteSpace},
    {"page-break-before", Prop::kBreakBefore},
    {"break-before", Prop::kBreakBefore},
    {"page-break-after", Prop::kBreakAfter},
    {"break-after", Prop::kBreakAfter},
};

// One value: a length, a keyword or a colour.
bool ReadValue(const CssToken& t, Declaration* d) {
  switch (t.type) {
    case Token::kIdent:
      d->keyword = Lower(t.text);
      return true;
    case Token::kNumber:
      d->number = t.number;
      d->unit = Unit::kNone;
      return true;
    case Token::kPercentage:
      d->number = t.number;
      d->unit = Unit::kPercent;
      return true;
    case Token::kDimension: {
      static constexpr struct {
        const char* name;
        Unit unit;
      } units[] = {{"pt", Unit::kPt},   {"px", Unit::kPx}, {"em", Unit::kEm},
                   {"rem", Unit::kRem}, {"in", Unit::kIn}, {"cm", Unit::kCm},
                   {"mm", Unit::kMm},   {"pc", Unit::kPc}, {"ex", Unit::kEx}};
      for (const auto& u : units)
        if (t.text == u.name) {
          d->number = t.number;
          d->unit = u.unit;
          return true;
        }
      return false;
    }
    default:
      return false;
  }
}

void AddDeclaration(const std::string& name, std::vector<CssToken> value, bool important,
                    std::vector<Declaration>* out) {
  value.erase(std::remove_if(value.begin(), value.end(),
                             [](const CssToken& t) { return t.type == Token::kWhitespace; }),
              value.end());
  if (value.empty()) return;
  if (name == "margin") {
    std::vector<Declaration> v;
    for (const CssToken& t : value) {
      Declaration d{Prop::kMarginTop, false, Unit::kNone, 0, 0, {}};
      if (!ReadValue(t, &d) || v.size() == 4) return;
      d.important = important;
      v.push_back(d);
    }
    static constexpr int pick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    static constexpr Prop sides[4] = {Prop::kMarginTop, Prop::kMarginRight, Prop::kMarginBottom,
                                      Prop::kMarginLeft};
    for (int s = 0; s < 4; ++s) {
      Declaration d = v[pick[v.size() - 1][s]];
      d.prop = sides[s];
      out->push_back(d);
    }
    return;
  }
  for (const PropName& p : kProps) {
    if (name != p.name) continue;
    Declaration d{p.prop, false, Unit::kNone, 0, 0, {}};
    d.important = important;
    if (p.prop == Prop::kColor) {
      if (!ParseColor(value, &d.color)) return;
    } else if (!ReadValue(value[0], &d)) {
      return;
    }
    out->push_back(d);
    return;
  }
}

void DeclarationsOf(const std::vector<CssToken>& t, size_t begin, size_t end,
                    std::vector<Declaration>* out) {
  size_t i = begin;
  while (i < end) {
    while (i < end && (t[i].type == Token::kWhitespace || t[i].type == Token::kSemicolon)) ++i;
    if (i >= end) break;
    size_t stop = i;
    while (stop < end && t[stop].type != Token::kSemicolon) {
      if (Opens(t[stop].type))
        stop = SkipGroup(t, stop);
      else
        ++stop;
    }
    if (stop > end) stop = end;
    if (t[i].type == Token::kIdent) {
      const std::string name = Lower(t[i].text);
      size_t k = i + 1;
      while (k < stop && t[k].type == Token::kWhitespace) ++k;
      if (k < stop && t[k].type == Token::kColon) {
        std::vector<CssToken> value(t.begin() + static_cast<long>(k + 1),
                                    t.begin() + static_cast<long>(stop));
        bool important = false;
        for (size_t m = 0; m + 1 < value.size(); ++m)
          if (value[m].type == Token::kDelim && value[m].text == "!" &&
              Lower(value[m + 1].text) == "important") {
            important = true;
            value.resize(m);
            break;
          }
        AddDeclaration(name, std::move(value), important, out);
      }
    }
    i = stop + 1;
  }
}

// False for a selector this engine does not know (the rule is dropped).
bool ParseSelectors(const std::vector<CssToken>& t, size_t begin, size_t end,
                    std::vector<Selector>* out) {
  Selector current;
  Compound compound;
  bool has_compound = false;
  auto finish_compound = [&] {
    if (!has_compound) return;
    current.specificity += compound.id.empty() ? 0 : 10000;
    current.specificity += 100 * static_cast<uint32_t>(compound.classes.size());
    current.specificity += compound.tag.empty() ? 0 : 1;
    current.parts.push_back(std::move(compound));
    compound = Compound();
    has_compound = false;
  };
  for (size_t i = begin; i < end; ++i) {
    const CssToken& k = t[i];
    switch (k.type) {
      case Token::kIdent:
        if (has_compound) return false;
        compound.tag = Lower(k.text);
        has_compound = true;
        break;
      case Token::kHash:
        compound.id = k.text;
        has_compound = true;
        break;
      case Token::kDelim:
        if (k.text == "*") {
          if (has_compound) return false;
          has_compound = true;
        } else if (k.text == "." && i + 1 < end && t[i + 1].type == Token::kIdent) {
          compound.classes.push_back(t[++i].text);
          has_compound = true;
        } else {
          return false;
        }
        break;
      case Token::kWhitespace:
        finish_compound();
        break;
      case Token::kComma:
        finish_compound();
        if (current.parts.empty()) return false;
        out->push_back(std::move(current));
        current = Selector();
        break;
      default:
        return false;
    }
  }
  finish_compound();
  if (current.parts.empty()) return false;
  out->push_back(std::move(current));
  return true;
}

bool CompoundMatches(const Compound& c, const ElementKey& e) {
  if (!c.tag.empty() && c.tag != e.tag) return false;
  if (!c.id.empty() && c.id != e.id) return false;
  for (const std::string& cls : c.classes)
    if (std::find(e.classes.begin(), e.classes.end(), cls) == e.classes.end()) return false;
  return true;
}

float Length(const Declaration& d, float em, float root, float percent_of) {
  switch (d.unit) {
    case Unit::kNone:
      return d.number == 0 ? 0 : d.number * 0.75f;  // unitless: as pixels
    case Unit::kPt:
      return d.number;
    case Unit::kPx:
      return d.number * 0.75f;
    case Unit::kEm:
      return d.number * em;
    case Unit::kEx:
      return d.number * em * 0.5f;
    case Unit::kRem:
      return d.number * root;
    case Unit::kPercent:
      return d.number * percent_of / 100.0f;
    case Unit::kIn:
      return d.number * 72.0f;
    case Unit::kCm:
      return d.number * 72.0f / 2.54f;
    case Unit::kMm:
      return d.number * 72.0f / 25.4f;
    case Unit::kPc:
      return d.number * 12.0f;
  }
  return 0;
}

bool Breaks(const std::string& k) {
  return k == "always" || k == "page" || k == "left" || k == "right";
}

void Apply(const Declaration& d, const Style& parent, float root, float width, Style* s) {
  const float limit = 10000;
  auto clampf = [&](float v) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f; };
  switch (d.prop) {
    case Prop::kFontSize: {
      static constexpr struct {
        const char* name;
        float scale;
      } sizes[] = {{"xx-small", 0.6f}, {"x-small", 0.75f}, {"small", 0.89f},  {"medium", 1.0f},
                   {"large", 1.2f},    {"x-large", 1.5f},  {"xx-large", 2.0f}};
      float v = -1;
      if (!d.keyword.empty()) {
        for (const auto& k : sizes)
          if (d.keyword == k.name) v = root * k.scale;
        if (d.keyword == "smaller") v = parent.font_size / 1.2f;
        if (d.keyword == "larger") v = parent.font_size * 1.2f;
      } else {
        v = Length(d, parent.font_size, root, parent.font_size);
      }
      if (v > 0 && std::isfinite(v)) s->font_size = std::clamp(v, 1.0f, 400.0f);
      break;
    }
    case Prop::kFontWeight:
      if (d.keyword == "bold" || d.keyword == "bolder") s->bold = true;
      if (d.keyword == "normal" || d.keyword == "lighter") s->bold = false;
      if (d.keyword.empty() && d.unit == Unit::kNone) s->bold = d.number >= 600;
      break;
    case Prop::kFontStyle:
      if (d.keyword == "italic" || d.keyword == "oblique") s->italic = true;
      if (d.keyword == "normal") s->italic = false;
      break;
    case Prop::kColor:
      s->color = d.color;
      break;
    case Prop::kTextAlign:
      if (d.keyword == "left" || d.keyword == "start") s->align = Align::kLeft;
      if (d.keyword == "right" || d.keyword == "end") s->align = Align::kRight;
      if (d.keyword == "center") s->align = Align::kCenter;
      if (d.keyword == "justify") s->align = Align::kJustify;
      break;
    case Prop::kTextIndent:
      if (d.keyword.empty()) s->indent = clampf(Length(d, s->font_size, root, width));
      break;
    case Prop::kMarginTop:
    case Prop::kMarginRight:
    case Prop::kMarginBottom:
    case Prop::kMarginLeft:
      if (d.keyword.empty())
        s->margin[static_cast<int>(d.prop) - static_cast<int>(Prop::kMarginTop)] =
            clampf(Length(d, s->font_size, root, width));
      else if (d.keyword == "auto")
        s->margin[static_cast<int>(d.prop) - static_cast<int>(Prop::kMarginTop)] = 0;
      break;
    case Prop::kDisplay:
      if (d.keyword == "none") s->display = Display::kNone;
      if (d.keyword == "block") s->display = Display::kBlock;
      if (d.keyword == "inline" || d.keyword == "inline-block") s->display = Display::kInline;
      if (d.keyword == "list-item") s->display = Display::kListItem;
      break;
    case Prop::kWhiteSpace:
      s->pre = d.keyword == "pre" || d.keyword == "pre-wrap" || d.keyword == "pre-line";
      break;
    case Prop::kBreakBefore:
      s->break_before = Breaks(d.keyword);
      break;
    case Prop::kBreakAfter:
      s->break_after = Breaks(d.keyword);
      break;
  }
}

constexpr const char* kDefaultSheet = R"(
html, body, div, p, section, article, aside, header, footer, nav, main, figure, figcaption,
address, center, dl, dt, dd, ul, ol, blockquote, pre, h1, h2, h3, h4, h5, h6, hr, table, tr,
caption, form, fieldset, details, summary, hgroup { display: block }
li { display: list-item }
head, script, style, title, meta, link, noscript, template, rt, rp { display: none }
p { margin: 0.5em 0 }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0 }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0 }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0 }
h4 { font-size: 1em; font-weight: bold; margin: 1.33em 0 }
h5 { font-size: 0.83em; font-weight: bold; margin: 1.67em 0 }
h6 { font-size: 0.67em; font-weight: bold; margin: 2.33em 0 }
ul, ol { margin: 0.5em 0 0.5em 2em }
blockquote { margin: 0.5em 2em }
dd { margin-left: 2em }
pre { white-space: pre; margin: 0.5em 0 }
b, strong, th, dt { font-weight: bold }
i, em, cite, var, dfn { font-style: italic }
center { text-align: center }
hr { margin: 0.5em 0 }
)";

}  // namespace

Style Style::Inherit(const Style& parent) {
  Style s;
  s.font_size = parent.font_size;
  s.bold = parent.bold;
  s.italic = parent.italic;
  s.color = parent.color;
  s.align = parent.align;
  s.indent = parent.indent;
  s.pre = parent.pre;
  return s;
}

std::vector<CssToken> Tokenize(std::string_view text) { return Tokenizer(text).Run(); }

void ParseDeclarations(std::string_view text, std::vector<Declaration>* out) {
  const std::vector<CssToken> t = Tokenize(text);
  DeclarationsOf(t, 0, t.size() - 1, out);
}

namespace {

void ParseRules(std::string_view text, StyleSheet* sheet, size_t* budget) {
  const std::vector<CssToken> t = Tokenize(text);
  const size_t end = t.size() - 1;  // the end token
  size_t i = 0;
  while (i < end) {
    const Token type = t[i].type;
    if (type == Token::kWhitespace || type == Token::kCdo || type == Token::kCdc ||
        type == Token::kSemicolon) {
      ++i;
      continue;
    }
    if (type == Token::kAtKeyword) {
      const bool import = t[i].text == "import";
      size_t k = i + 1;
      while (k < end && t[k].type != Token::kSemicolon && t[k].type != Token::kLBrace) {
        if (import && t[k].type == Token::kUrl) sheet->imports.push_back(t[k].text);
        if (import && t[k].type == Token::kString) sheet->imports.push_back(t[k].text);
        if (import && t[k].type == Token::kFunction && t[k].text == "url" && k + 1 < end &&
            t[k + 1].type == Token::kString)
          sheet->imports.push_back(t[k + 1].text);
        k = Opens(t[k].type) ? SkipGroup(t, k) : k + 1;
      }
      i = (k < end && t[k].type == Token::kLBrace) ? SkipGroup(t, k) : k + 1;
      continue;
    }
    size_t open = i;
    while (open < end && t[open].type != Token::kLBrace) {
      if (Opens(t[open].type) || t[open].type == Token::kRBrace)
        open = t[open].type == Token::kRBrace ? open + 1 : SkipGroup(t, open);
      else
        ++open;
    }
    if (open >= end) break;
    const size_t close = SkipGroup(t, open);
    size_t prelude_end = open;
    while (prelude_end > i && t[prelude_end - 1].type == Token::kWhitespace) --prelude_end;
    std::vector<Selector> selectors;
    if (ParseSelectors(t, i, prelude_end, &selectors)) {
      const uint32_t first = static_cast<uint32_t>(sheet->declarations.size());
      DeclarationsOf(t, open + 1, close > open + 1 ? close - 1 : open + 1, &sheet->declarations);
      const uint32_t count = static_cast<uint32_t>(sheet->declarations.size()) - first;
      for (Selector& s : selectors) {
        if (*budget == 0) return;
        --*budget;
        Rule r;
        r.selector = std::move(s);
        r.first = first;
        r.count = count;
        r.order = static_cast<uint32_t>(sheet->rules.size());
        sheet->rules.push_back(std::move(r));
      }
    }
    i = close;
  }
}

std::string SubjectKey(const Compound& c) {
  if (!c.id.empty()) return "#" + c.id;
  if (!c.classes.empty()) return "." + c.classes[0];
  return c.tag;
}

// The rules of the sheet that an element may match, in order.
void Candidates(const StyleSheet& sheet, const ElementKey& e, std::vector<uint32_t>* out) {
  out->clear();
  auto add = [&](const std::string& key) {
    auto it = sheet.by_subject.find(key);
    if (it != sheet.by_subject.end()) out->insert(out->end(), it->second.begin(), it->second.end());
  };
  add({});
  if (!e.tag.empty()) add(e.tag);
  if (!e.id.empty()) add("#" + e.id);
  for (const std::string& c : e.classes) add("." + c);
  std::sort(out->begin(), out->end());
  out->erase(std::unique(out->begin(), out->end()), out->end());
}

}  // namespace

void ParseStyleSheet(std::string_view text, StyleSheet* sheet, size_t* budget) {
  ParseRules(text, sheet, budget);
  sheet->by_subject.clear();
  for (size_t i = 0; i < sheet->rules.size(); ++i)
    sheet->by_subject[SubjectKey(sheet->rules[i].selector.parts.back())].push_back(
        static_cast<uint32_t>(i));
}

const StyleSheet& DefaultStyleSheet() {
  static const StyleSheet sheet = [] {
    StyleSheet s;
    size_t budget = 1000;
    ParseStyleSheet(kDefaultSheet, &s, &budget);
    return s;
  }();
  return sheet;
}

bool Matches(const Selector& selector, const std::vector<ElementKey>& chain) {
  if (selector.parts.empty() || chain.empty()) return false;
  if (!CompoundMatches(selector.parts.back(), chain.back())) return false;
  size_t at = chain.size() - 1;
  for (size_t p = selector.parts.size() - 1; p-- > 0;) {
    bool found = false;
    while (at-- > 0) {
      if (CompoundMatches(selector.parts[p], chain[at])) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

constexpr size_t kMaxHits = 65536;

Style Cascade(const std::vector<const StyleSheet*>& sheets, const std::vector<ElementKey>& chain,
              const std::vector<Declaration>& inline_declarations, const Style& parent,
              float root_size, float content_width, size_t* budget) {
  struct Hit {
    uint64_t key;
    const Declaration* d;
  };
  std::vector<Hit> hits;
  std::vector<uint32_t> candidates;
  // Whether the sheet may still spend cost.
  auto spend = [&](size_t s, size_t cost) {
    if (!budget || s == 0) return true;
    if (*budget < cost) {
      *budget = 0;
      return false;
    }
    *budget -= cost;
    return true;
  };
  bool spent = false;
  for (size_t s = 0; s < sheets.size() && !chain.empty() && !spent; ++s) {
    const uint64_t origin = s == 0 ? 0 : 1;
    if (s > 0 && budget && *budget == 0) break;
    Candidates(*sheets[s], chain.back(), &candidates);
    for (uint32_t index : candidates) {
      const Rule& r = sheets[s]->rules[index];
      if (!Matches(r.selector, chain)) {
        if ((spent = !spend(s, 1))) break;
        continue;
      }
      // One element's declarations are held and sorted at once.
      if ((spent = !spend(s, 1 + size_t{r.count}) || hits.size() + r.count > kMaxHits)) break;
      for (uint32_t k = 0; k < r.count; ++k) {
        const Declaration& d = sheets[s]->declarations[r.first + k];
        const uint64_t key = (uint64_t{d.important} << 62) | (origin << 60) |
                             (uint64_t{r.selector.specificity} << 32) | (s << 24) | r.order;
        hits.push_back({key, &d});
      }
    }
  }
  for (const Declaration& d : inline_declarations)
    hits.push_back({(uint64_t{d.important} << 62) | (uint64_t{2} << 60), &d});
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.key < b.key; });
  Style s = Style::Inherit(parent);
  for (const Hit& h : hits)
    if (h.d->prop == Prop::kFontSize) Apply(*h.d, parent, root_size, content_width, &s);
  for (const Hit& h : hits)
    if (h.d->prop != Prop::kFontSize) Apply(*h.d, parent, root_size, content_width, &s);
  return s;
}

}  // namespace lx

// The engine's style layer: a CSS tokenizer after CSS Syntax Level 3, style
// sheets of type, class, id and universal selectors with descendant
// combinators, and the cascade of the few properties the layout reads.
#ifndef PLATFORM_EBOOK_LX_CSS_H_
#define PLATFORM_EBOOK_LX_CSS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ebook/lx_memory.h"

namespace lx {

enum class Display : uint8_t { kInline, kBlock, kListItem, kNone };
enum class Align : uint8_t { kLeft, kRight, kCenter, kJustify };

struct Style {
  float font_size = 12;
  bool bold = false;
  bool italic = false;
  uint32_t color = 0xFF000000;
  Align align = Align::kLeft;
  float indent = 0;
  float margin[4] = {0, 0, 0, 0};  // top, right, bottom, left, in points
  Display display = Display::kInline;
  bool pre = false;
  bool break_before = false;
  bool break_after = false;

  // The inherited part of parent for a child element.
  static Style Inherit(const Style& parent);
};

enum class Unit : uint8_t { kNone, kPt, kPx, kEm, kRem, kPercent, kIn, kCm, kMm, kPc, kEx };
enum class Prop : uint8_t {
  kFontSize,
  kFontWeight,
  kFontStyle,
  kColor,
  kTextAlign,
  kTextIndent,
  kMarginTop,
  kMarginRight,
  kMarginBottom,
  kMarginLeft,
  kDisplay,
  kWhiteSpace,
  kBreakBefore,
  kBreakAfter
};

struct Declaration {
  Prop prop;
  bool important = false;
  Unit unit = Unit::kNone;
  float number = 0;
  uint32_t color = 0;
  std::string keyword;  // lower case; empty for numbers and colours
};

struct Compound {
  std::string tag;  // lower case; empty for any
  std::string id;
  std::vector<std::string> classes;
};

struct Selector {
  std::vector<Compound> parts;  // ancestors first, the subject last
  uint32_t specificity = 0;
};

struct Rule {
  Selector selector;
  uint32_t first = 0, count = 0;  // declarations
  uint32_t order = 0;
};

struct StyleSheet {
  std::vector<Rule> rules;
  std::vector<Declaration> declarations;
  std::vector<std::string> imports;  // @import targets, as written
  // The rules by their subject's id ("#" and the id), else its first class
  // ("." and the class), else its tag ("" for any): an element is matched
  // only against the rules of its own keys.
  std::unordered_map<std::string, std::vector<uint32_t>> by_subject;
};

// The element an element's selectors are matched against.
struct ElementKey {
  std::string tag;
  std::string id;
  std::vector<std::string> classes;
};

// Appends text's rules to sheet; at most *budget rules (lowered by those
// added). Unknown at-rules and blocks are skipped by nesting.
void ParseStyleSheet(std::string_view text, StyleSheet* sheet, size_t* budget);
// The declarations of a style attribute.
void ParseDeclarations(std::string_view text, std::vector<Declaration>* out);
// The built-in sheet under every book's own.
const StyleSheet& DefaultStyleSheet();

bool Matches(const Selector& selector, const std::vector<ElementKey>& chain);

// The element's style: the inherited part of parent, then the matching
// rules of the sheets in order of importance, specificity and order, then
// the inline declarations. root_size: the root element's font size.
// budget, when given, is what the sheets after the first may still cost
// (a rule tried, a declaration of a matching rule); it is lowered by what
// they cost, and once it is spent they are left out.
Style Cascade(const std::vector<const StyleSheet*>& sheets, const std::vector<ElementKey>& chain,
              const std::vector<Declaration>& inline_declarations, const Style& parent,
              float root_size, float content_width, size_t* budget = nullptr);

// The CSS tokens (exposed for the tests and the fuzzer).
enum class Token : uint8_t {
  kIdent,
  kFunction,
  kAtKeyword,
  kHash,
  kString,
  kBadString,
  kUrl,
  kNumber,
  kPercentage,
  kDimension,
  kWhitespace,
  kCdo,
  kCdc,
  kColon,
  kSemicolon,
  kComma,
  kLBracket,
  kRBracket,
  kLParen,
  kRParen,
  kLBrace,
  kRBrace,
  kDelim,
  kEnd
};
struct CssToken {
  Token type;
  std::string text;  // the name, string value, unit or delimiter
  float number = 0;
};
std::vector<CssToken> Tokenize(std::string_view text);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_CSS_H_

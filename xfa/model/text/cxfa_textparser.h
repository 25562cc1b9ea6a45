// Gives every element of a rich-text tree its CSS style: the XFA fonts, a
// built-in user-agent sheet, a root style made from the text's font and
// para nodes, and each element's tag and style attribute. The accessors
// answer a piece of text's font, size, colour, scales, decorations,
// baseline shift, line height, tabs and embedded objects, falling back to
// the font and para nodes when there is no CSS style.
#ifndef XFA_MODEL_TEXT_CXFA_TEXTPARSER_H_
#define XFA_MODEL_TEXT_CXFA_TEXTPARSER_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_CSSComputedStyle;
class CKL_CSSDeclaration;
class CKL_CSSStyleSelector;
class CKL_CSSStyleSheet;
class CKL_TextFont;
class IKL_BlockAllocator;
class CXFA_Node;
class CXFA_TextProvider;

// Display types of parsed nodes.
constexpr int32_t XFA_TEXTDISPLAY_Block = 3;
constexpr int32_t XFA_TEXTDISPLAY_Inline = 4;

// Underline periods.
constexpr int32_t XFA_UNDERLINEPERIOD_All = 0;
constexpr int32_t XFA_UNDERLINEPERIOD_Word = 1;

struct CXFA_TextTabStop {
  KL_UINT32 alignment;  // case-insensitive hash of the alignment word
  float position;       // points
};

class CXFA_TextParser {
 public:
  CXFA_TextParser();
  ~CXFA_TextParser();
  CXFA_TextParser(const CXFA_TextParser&) = delete;
  CXFA_TextParser& operator=(const CXFA_TextParser&) = delete;

  // Styles the tree below root: a "ROOT" node, or a node whose children
  // are an already converted rich-text tree (it takes the root's place).
  // False for a null root or provider, another root, or a parser that has
  // parsed and not been reset.
  bool DoParse(CXFA_Node* root, CXFA_TextProvider* provider, bool any_root = false);
  // True between DoParse and Reset.
  bool IsParsed() const { return parsed_; }
  // Forgets every node's context.
  void Reset();

  // Each returns an owned style (count 1), or null when memory fails;
  // release with Release(). A style must not outlive the parser.
  CKL_CSSComputedStyle* CreateRootStyle(CXFA_TextProvider* provider);
  CKL_CSSComputedStyle* CreateStyle(const CKL_CSSComputedStyle* parent);
  // Null for nodes without a context and for text runs.
  CKL_CSSComputedStyle* ComputeStyle(CXFA_Node* node, const CKL_CSSComputedStyle* parent);
  // XFA_TEXTDISPLAY_Block or _Inline, 0 for a node without a context (the
  // root, dropped tags).
  int32_t GetDisplay(CXFA_Node* node) const;
  bool HasContext(CXFA_Node* node) const { return contexts_.count(node) != 0; }

  // The plain text of a rich-text tree (a line feed per "br"), or a plain
  // node's content; answers the length. With tree, the node holds a
  // converted tree whatever its class.
  static int32_t GetText(CXFA_Node* node, CKL_WideString& text, bool tree = false);

  KL_UINT32 GetVAlign(CXFA_TextProvider* provider) const;
  float GetTabInterval(const CKL_CSSComputedStyle* style) const;
  int32_t CountTabs(const CKL_CSSComputedStyle* style) const;
  bool IsSpaceRun(const CKL_CSSComputedStyle* style) const;
  // Borrowed from the application's font manager; null without one.
  CKL_TextFont* GetFont(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  float GetFontSize(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  int32_t GetHorizontalScale(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  int32_t GetVerticalScale(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  void GetUnderline(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style, int32_t& count,
                    int32_t& period) const;
  int32_t GetLinethrough(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  KL_UINT32 GetColor(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  float GetBaselineShift(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style) const;
  // font_size below 0 takes GetFontSize; the layout passes the size the
  // break engine kept (whole twentieths of a point).
  float GetLineHeight(CXFA_TextProvider* provider, const CKL_CSSComputedStyle* style,
                      bool first_line, float factor, float font_size = -1) const;
  // Sorted by position; false without a tab-stop property.
  bool GetTabStops(const CKL_CSSComputedStyle* style, std::vector<CXFA_TextTabStop>& stops) const;
  // The text an element embeds by reference; false when it embeds nothing.
  bool GetEmbeddedObject(CXFA_TextProvider* provider, CXFA_Node* node, CKL_WideString& text) const;

 private:
  struct Context {
    std::vector<const CKL_CSSDeclaration*> declarations;
    int32_t display = 0;
  };
  struct TagProvider;

  bool SetUpEngine(CXFA_TextProvider* provider);
  void ParseTree(CXFA_Node* root, const CKL_CSSComputedStyle* root_style);
  void ParseElement(CXFA_Node* node, const CKL_CSSComputedStyle* parent,
                    CKL_CSSComputedStyle*& style);

  struct ArenaRelease {
    void operator()(IKL_BlockAllocator* arena) const;
  };

  CKL_CSSStyleSelector* selector_ = nullptr;
  CKL_CSSStyleSheet* user_agent_sheet_ = nullptr;
  bool parsed_ = false;
  // The declarations of the elements' own style attributes, which the
  // contexts point into: they go with the parse.
  std::unique_ptr<IKL_BlockAllocator, ArenaRelease> inline_arena_;
  std::unordered_map<const CXFA_Node*, Context> contexts_;
};

#endif  // XFA_MODEL_TEXT_CXFA_TEXTPARSER_H_

// Rich text laid out by the text layout of draws: styles of the user-agent
// sheet and of style attributes, white space, tabs and tab stops,
// embedded field values, decorations and their drawing; the parser's
// styles and tab stops on trees of its own.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_csscomputedstyle.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/text/cxfa_textparser.h"

namespace cxfa_textlayout_rich_test {

using xfa_textlayout_test::FindNamed;
using xfa_textlayout_test::Package;
using xfa_textlayout_test::TextLayoutTest;

constexpr char kBodyStart[] =
    "<body xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">";

std::string RichDraw(const std::string& name, const std::string& body,
                     const std::string& font = "typeface=\"Liberation Sans\" size=\"10pt\"") {
  return "<draw name=\"" + name + "\" w=\"300pt\"><value><exData contentType=\"text/html\">" +
         kBodyStart + body + "</body></exData></value><font " + font + "/></draw>";
}

std::string Ascii(const std::u16string& text) {
  std::string out;
  for (char16_t ch : text) {
    if (ch == u'\n')
      out += "\\n";
    else if (ch == u'\t')
      out += "\\t";
    else
      out += ch < 128 ? static_cast<char>(ch) : '?';
  }
  return out;
}

// One line per piece: line, text, size, colour, x, width, y, underline
// (w: by word), line-through.
std::string Pieces(const CXFA_TextLayout& layout) {
  std::string out;
  for (size_t l = 0; l < layout.GetLines().size(); ++l) {
    for (const CXFA_TextPiece& piece : layout.GetLines()[l].pieces) {
      char buffer[200];
      snprintf(buffer, sizeof buffer, "%zu '%s' %.2f %08X x%.2f w%.2f y%.2f u%d%s t%d\n", l,
               Ascii(piece.text).c_str(), piece.font_size, piece.color, piece.rect.left,
               piece.rect.width, piece.rect.top, piece.underline,
               piece.underline_period == XFA_UNDERLINEPERIOD_Word ? "w" : "", piece.line_through);
      out += buffer;
    }
  }
  return out;
}

class RichTextLayoutTest : public TextLayoutTest {
 protected:
  CXFA_TextLayout* LaidOut(const std::u16string& name, float width = 300) {
    CXFA_TextLayout* layout = Layout(name);
    if (layout) layout->Layout(CKL_SizeF{width, 200});
    return layout;
  }
  const CXFA_TextPiece* FindPiece(CXFA_TextLayout* layout, const std::u16string& text) {
    for (const CXFA_TextLine& line : layout->GetLines())
      for (const CXFA_TextPiece& piece : line.pieces)
        if (piece.text == text) return &piece;
    return nullptr;
  }
};

TEST_F(RichTextLayoutTest, SheetAndStyleAttributesGiveEveryPieceItsStyle) {
  Run(Package(RichDraw("r",
                       "<p>Hello <b>bold</b> <span "
                       "style=\"font-size:14pt;color:#ff0000\">big</span> <u>gone</u></p><p "
                       "style=\"text-decoration:underline\">two</p>")));
  CXFA_TextLayout* layout = LaidOut(u"r");
  ASSERT_NE(layout, nullptr);
  // Liberation Sans: "Hello " 25.56 regular, "bold" 21.11 bold; the first
  // line is as high as its largest piece (14), the second 1.2 x 10. The u
  // element is not a known tag: its text is dropped.
  EXPECT_EQ(Pieces(*layout),
            "0 'Hello ' 10.00 FF000000 x0.00 w25.55 y4.00 u0 t0\n"
            "0 'bold' 10.00 FF000000 x25.55 w21.07 y4.00 u0 t0\n"
            "0 ' ' 10.00 FF000000 x46.62 w2.77 y4.00 u0 t0\n"
            "0 'big' 14.00 FFFF0000 x49.39 w18.68 y0.00 u0 t0\n"
            "0 ' ' 10.00 FF000000 x68.07 w2.77 y4.00 u0 t0\n"
            "1 'two' 10.00 FF000000 x0.00 w15.55 y16.00 u1 t0\n");
  CKL_WideString text;
  layout->GetText(text);
  EXPECT_TRUE(text == u"Hello bold big gonetwo");
}

TEST_F(RichTextLayoutTest, WhiteSpaceCollapsesUnlessSpaceRun) {
  Run(Package(RichDraw("collapsed", "<p>a  \n b</p>") +
              RichDraw("kept", "<p style=\"xfa-spacerun:yes\">a  b</p>") +
              RichDraw("nbsp", "<p>a&#160;&#160;b</p>")));
  ASSERT_NE(LaidOut(u"collapsed"), nullptr);
  EXPECT_NE(FindPiece(Layout(u"collapsed"), u"a b"), nullptr) << Pieces(*Layout(u"collapsed"));
  ASSERT_NE(LaidOut(u"kept"), nullptr);
  EXPECT_NE(FindPiece(Layout(u"kept"), u"a  b"), nullptr) << Pieces(*Layout(u"kept"));
  // No-break spaces are not white space to collapse; they are fed as
  // spaces.
  ASSERT_NE(LaidOut(u"nbsp"), nullptr);
  EXPECT_NE(FindPiece(Layout(u"nbsp"), u"a  b"), nullptr) << Pieces(*Layout(u"nbsp"));
}

TEST_F(RichTextLayoutTest, StyleWeightWinsOverTheFontNode) {
  const std::string bold_font = "typeface=\"Liberation Sans\" size=\"10pt\" weight=\"bold\"";
  Run(Package(RichDraw("styled", "<p><span style=\"font-weight:400\">bold</span></p>", bold_font) +
              RichDraw("inherited", "<p>bold</p>", bold_font)));
  const CXFA_TextPiece* regular = FindPiece(LaidOut(u"styled"), u"bold");
  const CXFA_TextPiece* bold = FindPiece(LaidOut(u"inherited"), u"bold");
  ASSERT_TRUE(regular && bold);
  // Liberation Sans "bold": 18.90 regular, 21.11 bold.
  EXPECT_NEAR(regular->rect.width, 18.90, 0.1);
  EXPECT_NEAR(bold->rect.width, 21.11, 0.1);
}

TEST_F(RichTextLayoutTest, SupAndSubTakeTheSheetSizes) {
  Run(Package(RichDraw("r", "<p>x<sup>2</sup>y<sub>3</sub></p>")));
  CXFA_TextLayout* layout = LaidOut(u"r");
  ASSERT_NE(layout, nullptr);
  const CXFA_TextPiece* sup = FindPiece(layout, u"2");
  const CXFA_TextPiece* sub = FindPiece(layout, u"3");
  const CXFA_TextPiece* x = FindPiece(layout, u"x");
  ASSERT_TRUE(sup && sub && x) << Pieces(*layout);
  EXPECT_NEAR(sup->font_size, 6.6, 0.05);
  EXPECT_NEAR(sub->font_size, 6.6, 0.05);
  // A raised piece sits above the baseline, a lowered one below it.
  EXPECT_LT(sup->rect.top + sup->rect.height, x->rect.top + x->rect.height);
  EXPECT_GT(sub->rect.top + sub->rect.height, x->rect.top + x->rect.height);
}

TEST_F(RichTextLayoutTest, TabCountsAndStopsPlaceThePieceAfterTheTab) {
  Run(Package(RichDraw("decimal",
                       "<p style=\"tab-stops:decimal 100pt\">Total<span "
                       "style=\"xfa-tab-count:1\">ignored</span>12.50</p>") +
              RichDraw("right",
                       "<p style=\"tab-stops:right 200pt\">Name<span "
                       "style=\"xfa-tab-count:1\"/>end</p>") +
              RichDraw("plain", "<p>a<span style=\"xfa-tab-count:2\"/>b</p>")));
  CXFA_TextLayout* decimal = LaidOut(u"decimal");
  ASSERT_NE(decimal, nullptr);
  const CXFA_TextPiece* amount = FindPiece(decimal, u"12.50");
  ASSERT_NE(amount, nullptr) << Pieces(*decimal);
  EXPECT_EQ(FindPiece(decimal, u"ignored"), nullptr);
  // "12" is 11.12 wide at 10 points: the point sits on the stop.
  EXPECT_NEAR(amount->rect.left + 11.12, 100, 0.1) << Pieces(*decimal);
  const CXFA_TextPiece* end = FindPiece(LaidOut(u"right"), u"end");
  ASSERT_NE(end, nullptr);
  EXPECT_NEAR(end->rect.left + end->rect.width, 200, 0.1) << Pieces(*Layout(u"right"));
  // Without stops every tab advances to the next multiple of the interval
  // (36 points).
  const CXFA_TextPiece* b = FindPiece(LaidOut(u"plain"), u"b");
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->rect.left, 72, 0.1) << Pieces(*Layout(u"plain"));
}

TEST_F(RichTextLayoutTest, EmbeddedFieldValuesBecomeText) {
  Run(
      Package("<field name=\"amount\" w=\"50pt\" h=\"10pt\"><ui><textEdit/></ui><value><text>"
              "42</text></value></field>" +
              RichDraw("r", "<p>Sum: <span xfa:embed=\"$form.form1.amount\"/>!</p>") +
              RichDraw("bad",
                       "<p>Sum: <span xfa:embed=\"$form.form1.amount\" "
                       "xfa:embedMode=\"other\"/>!</p>")));
  // Embedded references are SOM expressions, resolved by the scripting
  // runtime.
  xfa_test_runtime::Installed runtime(static_cast<CXFA_FormDocument*>(doc));
  EXPECT_EQ(FindPiece(LaidOut(u"bad"), u"42"), nullptr);
  CXFA_TextLayout* layout = LaidOut(u"r");
  ASSERT_NE(layout, nullptr);
  EXPECT_NE(FindPiece(layout, u"42"), nullptr) << Pieces(*layout);
}

TEST_F(RichTextLayoutTest, DecorationsFollowGlyphsAndBridgeSpaces) {
  Run(Package(
      RichDraw("all", "<p style=\"text-decoration:underline\">ab</p>") +
      RichDraw("word", "<p style=\"text-decoration:underline;underlinePeriod:word\">ab</p>") +
      RichDraw("double", "<p style=\"text-decoration:underline double\">ab</p>") +
      RichDraw("through", "<p style=\"text-decoration:line-through\">ab</p>") +
      RichDraw("bridge",
               "<p><span style=\"text-decoration:line-through\">ab</span><span "
               "style=\"text-decoration:line-through;xfa-spacerun:yes\">   </span><span "
               "style=\"text-decoration:line-through\">cd</span></p>")));
  struct Case {
    const char16_t* name;
    size_t segments;
  } cases[] = {{u"all", 1}, {u"word", 2}, {u"double", 2}, {u"through", 1}, {u"bridge", 3}};
  for (const Case& c : cases) {
    CXFA_TextLayout* layout = LaidOut(c.name);
    ASSERT_NE(layout, nullptr);
    CXFA_TextDrawing drawing;
    ASSERT_TRUE(layout->PlanDrawing(0, drawing));
    EXPECT_EQ(drawing.segments.size(), c.segments) << Ascii(c.name) << "\n" << Pieces(*layout);
    EXPECT_EQ(drawing.lines, 1);
  }
  // "ab" at 10 points: a 5.56, b 5.56; underlines 1.05 below the baseline,
  // 2 apart; a line-through a quarter of the size above it.
  CXFA_TextDrawing all, word, doubled, through, bridge;
  Layout(u"all")->PlanDrawing(0, all);
  Layout(u"word")->PlanDrawing(0, word);
  Layout(u"double")->PlanDrawing(0, doubled);
  Layout(u"through")->PlanDrawing(0, through);
  Layout(u"bridge")->PlanDrawing(0, bridge);
  ASSERT_EQ(all.segments.size(), 1u);
  EXPECT_NEAR(all.segments[0].start.x, 0, 0.01);
  EXPECT_NEAR(all.segments[0].end.x, 11.12, 0.05);
  ASSERT_EQ(word.segments.size(), 2u);
  EXPECT_NEAR(word.segments[0].end.x, 5.56, 0.05);
  EXPECT_NEAR(word.segments[1].start.x, 5.56, 0.05);
  ASSERT_EQ(doubled.segments.size(), 2u);
  EXPECT_NEAR(doubled.segments[1].start.y - doubled.segments[0].start.y, 2, 0.001);
  ASSERT_EQ(through.segments.size(), 1u);
  EXPECT_NEAR(all.segments[0].start.y - through.segments[0].start.y, 1.05 + 2.5, 0.01);
  ASSERT_EQ(bridge.segments.size(), 3u);
  // The space piece's line runs from the end of "ab" to the start of "cd".
  EXPECT_NEAR(bridge.segments[1].start.x, bridge.segments[0].end.x, 0.01);
  EXPECT_NEAR(bridge.segments[1].end.x, bridge.segments[2].start.x, 0.01);
}

// Rich bound data is a tree the loader converted in place under the data
// node; it is styled there, and laid out again when it changes.
TEST_F(RichTextLayoutTest, RichBoundDataIsLaidOutInPlace) {
  Run("<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
      "layout=\"tb\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" w=\"500pt\" "
      "h=\"700pt\"/></pageArea></pageSet><field name=\"f\" w=\"200pt\" h=\"20pt\"><ui><textEdit/>"
      "</ui><font typeface=\"Liberation Sans\" size=\"10pt\"/></field></subform></template>"
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
      "<f xfa:contentType=\"text/html\"><body xmlns=\"http://www.w3.org/1999/xhtml\"><p>Hello "
      "<b>bold</b></p></body></f></form1></xfa:data></xfa:datasets></xdp:xdp>");
  CXFA_WidgetData* data =
      CXFA_WidgetData::FromNode(FindNamed(view->GetLayoutProcessor()->GetFormRoot(), u"f"));
  ASSERT_NE(data, nullptr);
  CXFA_TextProvider provider(data, XFA_TEXTPROVIDER_Datasets);
  bool rich = false;
  CXFA_Node* bound = provider.GetTextNode(rich);
  ASSERT_TRUE(bound && rich);
  CXFA_TextLayout layout(&provider);
  layout.Layout(CKL_SizeF{200, 20});
  EXPECT_EQ(Pieces(layout),
            "0 'Hello ' 10.00 FF000000 x0.00 w25.55 y0.00 u0 t0\n"
            "0 'bold' 10.00 FF000000 x25.55 w21.07 y0.00 u0 t0\n");
  CKL_WideString text;
  EXPECT_EQ(layout.GetText(text), 10);
  // A changed run is seen on the next load.
  CXFA_Node* run = bound->GetFirstChild()->GetFirstChild()->GetFirstChild();
  ASSERT_TRUE(run && run->GetClassNameString() == u"XFA-TEXT-NODE");
  run->SetContent(u"Bye ", false);
  layout.Layout(CKL_SizeF{200, 20});
  ASSERT_FALSE(layout.GetLines().empty());
  EXPECT_TRUE(layout.GetLines()[0].pieces.at(0).text == u"Bye ") << Pieces(layout);
}

struct AdapterRelease {
  void operator()(CKL_DeviceAdapter* adapter) const { adapter->Release(); }
};

TEST_F(RichTextLayoutTest, DrawTextDrawsTheBlocksLinesOnly) {
  Run(Package(RichDraw("r", "<p style=\"color:#0000ff\">one</p><p>two</p>")));
  CXFA_TextLayout* layout = LaidOut(u"r");
  ASSERT_NE(layout, nullptr);
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(100, 40, KL_DIB_Argb));
  bitmap.Clear(0xFFFFFFFF);
  std::unique_ptr<CKL_DeviceAdapter, AdapterRelease> adapter(KL_CreateBitmapDeviceAdapter(&bitmap));
  ASSERT_TRUE(adapter);
  CKL_Matrix identity;
  EXPECT_EQ(layout->DrawText(adapter.get(), identity, CKL_RectF{}, 0), 2);
  EXPECT_EQ(layout->DrawText(adapter.get(), identity, CKL_RectF{}, 1), 0);
  // Blue ink in the first line, black in the second.
  int blue = 0, black = 0;
  for (int y = 0; y < 40; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bitmap.GetScanline(y));
    for (int x = 0; x < 100; ++x) {
      const uint32_t c = row[x];
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (b > 200 && r < 100 && g < 100 && y < 11) ++blue;
      if (r < 60 && g < 60 && b < 60 && y >= 11) ++black;
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_GT(black, 10);
}

// Regression: every parse kept the declarations of each element's style
// attribute in the selector until the layout went, so a text laid out again
// and again grew without end. They now go with the parse; a style computed
// from them keeps what it read.
TEST_F(RichTextLayoutTest, AParseFreesItsStyleAttributesWhenTheNextBegins) {
  Run(Package(RichDraw("r", "<p>x</p>")));
  CXFA_Node* draw = FindNamed(
      view->GetLayoutProcessor() ? view->GetLayoutProcessor()->GetFormRoot() : nullptr, u"r");
  ASSERT_NE(draw, nullptr);
  IXFA_DocumentParser* document_parser = draw->GetDocument()->GetParser();
  ASSERT_NE(document_parser, nullptr);
  std::u16string markup = u"<body xmlns=\"http://www.w3.org/1999/xhtml\">";
  for (int i = 0; i < 40; ++i)
    markup += u"<p style=\"font-family:'Face One', Second; font-size:12pt; margin-left:3pt\">x</p>";
  markup += u"</body>";
  std::unique_ptr<CXFA_Node> root(document_parser->ParseXMLData(
      CKL_WideStringView(markup.data(), static_cast<int>(markup.size())), XFA_PACKET_Form, true));
  ASSERT_NE(root, nullptr);
  CXFA_TextProvider provider(CXFA_WidgetData::FromNode(draw), 0);
  CXFA_TextParser parser;
  ASSERT_TRUE(parser.DoParse(root.get(), &provider));
  CKL_CSSComputedStyle* root_style = parser.CreateRootStyle(&provider);
  ASSERT_NE(root_style, nullptr);
  CKL_CSSComputedStyle* kept =
      parser.ComputeStyle(root->GetFirstChild()->GetFirstChild(), root_style);
  ASSERT_NE(kept, nullptr);
  auto parse_again = [&](int times) {
    for (int i = 0; i < times; ++i) {
      parser.Reset();
      ASSERT_TRUE(parser.DoParse(root.get(), &provider));
    }
  };
  parse_again(20);
  const size_t before = mallinfo2().uordblks;
  parse_again(3000);
  const size_t after = mallinfo2().uordblks;
  // About 5 kB a parse were kept: 15 MB. (A sanitizer's allocator counts 0.)
  EXPECT_LT(after, before + (1u << 20)) << before << " -> " << after;
  ASSERT_EQ(kept->GetFontStyles()->CountFontFamilies(), 2);
  EXPECT_EQ(std::u16string(kept->GetFontStyles()->GetFontFamily(0)), u"Face One");
  EXPECT_EQ(std::u16string(kept->GetFontStyles()->GetFontFamily(1)), u"Second");
  kept->Release();
  root_style->Release();
}

// The parser on trees of its own, with a draw's font and para.
TEST_F(RichTextLayoutTest, ParserStylesKnownTagsAndReadsTabStops) {
  Run(Package(RichDraw("r", "<p>x</p>")));
  CXFA_Node* draw = FindNamed(
      view->GetLayoutProcessor() ? view->GetLayoutProcessor()->GetFormRoot() : nullptr, u"r");
  ASSERT_NE(draw, nullptr);
  IXFA_DocumentParser* document_parser = draw->GetDocument()->GetParser();
  ASSERT_NE(document_parser, nullptr);
  const std::u16string markup =
      u"<body xmlns=\"http://www.w3.org/1999/xhtml\"><p style=\"tab-stops:center 144pt left "
      u"72pt\"><b>x</b><u>gone</u></p><p style=\"tab-stops:abc 72pt\">y</p></body>";
  std::unique_ptr<CXFA_Node> root(document_parser->ParseXMLData(
      CKL_WideStringView(markup.data(), static_cast<int>(markup.size())), XFA_PACKET_Form, true));
  ASSERT_NE(root, nullptr);
  CXFA_TextProvider provider(CXFA_WidgetData::FromNode(draw), 0);
  CXFA_TextParser parser;
  EXPECT_FALSE(parser.DoParse(nullptr, &provider));
  EXPECT_FALSE(parser.DoParse(root->GetFirstChild(), &provider));  // not a ROOT
  ASSERT_TRUE(parser.DoParse(root.get(), &provider));
  EXPECT_FALSE(parser.DoParse(root.get(), &provider));  // until reset
  CXFA_Node* body = root->GetFirstChild();
  CXFA_Node* p = body->GetFirstChild();
  CXFA_Node* b = p->GetFirstChild();
  CXFA_Node* u = b->GetNextSibling();
  EXPECT_EQ(parser.GetDisplay(body), XFA_TEXTDISPLAY_Block);
  EXPECT_EQ(parser.GetDisplay(p), XFA_TEXTDISPLAY_Block);
  EXPECT_EQ(parser.GetDisplay(b), XFA_TEXTDISPLAY_Inline);
  EXPECT_EQ(parser.GetDisplay(b->GetFirstChild()), XFA_TEXTDISPLAY_Inline);
  EXPECT_FALSE(parser.HasContext(u));
  EXPECT_FALSE(parser.HasContext(u->GetFirstChild()));

  CKL_CSSComputedStyle* root_style = parser.CreateRootStyle(&provider);
  ASSERT_NE(root_style, nullptr);
  CKL_CSSComputedStyle* p_style = parser.ComputeStyle(p, root_style);
  CKL_CSSComputedStyle* b_style = parser.ComputeStyle(b, p_style);
  ASSERT_TRUE(p_style && b_style);
  EXPECT_EQ(parser.ComputeStyle(b->GetFirstChild(), b_style), nullptr);  // a text run
  EXPECT_GT(b_style->GetFontWeight(), 400);
  EXPECT_NEAR(parser.GetFontSize(&provider, b_style), 10, 0.01);
  std::vector<CXFA_TextTabStop> stops;
  ASSERT_TRUE(parser.GetTabStops(p_style, stops));
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_NEAR(stops[0].position, 72, 0.01);
  EXPECT_NEAR(stops[1].position, 144, 0.01);
  EXPECT_EQ(stops[0].alignment, KL_WideStringHash(u"LEFT", 4, true));
  CKL_CSSComputedStyle* second = parser.ComputeStyle(p->GetNextSibling(), root_style);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(parser.GetTabStops(second, stops));
  EXPECT_TRUE(stops.empty());  // a three-letter alignment ends the list
  EXPECT_FALSE(parser.GetTabStops(b_style, stops));
  EXPECT_NEAR(parser.GetTabInterval(b_style), 36, 0.01);
  // Without a style the font node answers; without either, the defaults.
  EXPECT_EQ(parser.GetColor(&provider, nullptr), 0xFF000000u);
  EXPECT_EQ(parser.GetColor(nullptr, nullptr), 0xFF000000u);
  EXPECT_NEAR(parser.GetFontSize(nullptr, nullptr), 10, 0.01);
  EXPECT_EQ(parser.GetHorizontalScale(nullptr, nullptr), 100);
  EXPECT_NEAR(parser.GetLineHeight(nullptr, nullptr, true, 1), 10, 0.01);
  EXPECT_NEAR(parser.GetLineHeight(nullptr, nullptr, false, 1), 12, 0.01);
  CKL_WideString text;
  // The plain text keeps every run, also those of dropped tags.
  EXPECT_EQ(CXFA_TextParser::GetText(root.get(), text), 6);
  EXPECT_TRUE(text == u"xgoney");
  second->Release();
  b_style->Release();
  p_style->Release();
  root_style->Release();
  parser.Reset();
  EXPECT_FALSE(parser.HasContext(p));
  EXPECT_TRUE(parser.DoParse(root.get(), &provider));
}

// Regression: reading a tab-stops value copied the rest of the text at
// each word and inserted each stop into a sorted list, so a value of
// megabytes took minutes; it is read in one pass. 100,000 stops written
// from the right, with blank runs of every kind between the words, come
// out sorted with the alignment of each.
TEST_F(RichTextLayoutTest, AHugeTabStopListIsReadInOrder) {
  Run(Package(RichDraw("r", "<p>x</p>")));
  CXFA_Node* draw = FindNamed(
      view->GetLayoutProcessor() ? view->GetLayoutProcessor()->GetFormRoot() : nullptr, u"r");
  ASSERT_NE(draw, nullptr);
  IXFA_DocumentParser* document_parser = draw->GetDocument()->GetParser();
  ASSERT_NE(document_parser, nullptr);
  constexpr int kStops = 100000;
  std::u16string value;
  for (int i = kStops; i > 0; --i) {
    value += i % 2 ? u"left " : u"right  ";
    const std::string at = std::to_string(i) + "pt";
    value.append(at.begin(), at.end());
    value += i % 3 ? u" " : u" \t ";
  }
  const std::u16string markup =
      u"<body xmlns=\"http://www.w3.org/1999/xhtml\"><p style=\"tab-stops:" + value +
      u"\">y</p></body>";
  std::unique_ptr<CXFA_Node> root(document_parser->ParseXMLData(
      CKL_WideStringView(markup.data(), static_cast<int>(markup.size())), XFA_PACKET_Form, true));
  ASSERT_NE(root, nullptr);
  CXFA_TextProvider provider(CXFA_WidgetData::FromNode(draw), 0);
  CXFA_TextParser parser;
  ASSERT_TRUE(parser.DoParse(root.get(), &provider));
  CKL_CSSComputedStyle* root_style = parser.CreateRootStyle(&provider);
  ASSERT_NE(root_style, nullptr);
  CXFA_Node* p = root->GetFirstChild()->GetFirstChild();
  CKL_CSSComputedStyle* p_style = parser.ComputeStyle(p, root_style);
  ASSERT_NE(p_style, nullptr);
  std::vector<CXFA_TextTabStop> stops;
  ASSERT_TRUE(parser.GetTabStops(p_style, stops));
  ASSERT_EQ(stops.size(), static_cast<size_t>(kStops));
  const KL_UINT32 left = KL_WideStringHash(u"left", 4, true);
  const KL_UINT32 right = KL_WideStringHash(u"right", 5, true);
  for (int i = 0; i < kStops; ++i) {
    ASSERT_NEAR(stops[i].position, i + 1, 0.01) << i;
    ASSERT_EQ(stops[i].alignment, (i + 1) % 2 ? left : right) << i;
  }
  p_style->Release();
  root_style->Release();
}

// The committed table of rich values as forms write them: every piece's
// face, size, colour, place and decorations.
TEST_F(RichTextLayoutTest, RichValuesGiveTheCommittedPieces) {
  const std::string dir = std::string(XFA_MODEL_DIR) + "/tests/data/richtext/";
  std::ifstream values(dir + "values.txt");
  ASSERT_TRUE(values.good());
  std::vector<std::string> names;
  std::string draws, row;
  while (std::getline(values, row)) {
    if (row.empty() || row[0] == '#') continue;
    const size_t bar = row.find('|');
    ASSERT_NE(bar, std::string::npos) << row;
    names.push_back(row.substr(0, bar));
    draws += "<draw name=\"" + names.back() +
             "\" w=\"400pt\"><value><exData contentType=\"text/html\">" + kBodyStart +
             row.substr(bar + 1) +
             "</body></exData></value><font typeface=\"Liberation Sans\" size=\"10pt\"/></draw>";
  }
  EXPECT_EQ(names.size(), 50u);
  Run(Package(draws));
  std::string got;
  for (const std::string& name : names) {
    CXFA_TextLayout* layout = LaidOut(std::u16string(name.begin(), name.end()), 400);
    ASSERT_NE(layout, nullptr) << name;
    for (size_t l = 0; l < layout->GetLines().size(); ++l) {
      for (const CXFA_TextPiece& piece : layout->GetLines()[l].pieces) {
        CKL_WideString face;
        if (piece.font) piece.font->GetPsName(face);
        char buffer[300];
        snprintf(buffer, sizeof buffer, "%s %zu '%s' %s %.2f %08X x%.2f w%.2f y%.2f u%d%s t%d\n",
                 name.c_str(), l, Ascii(piece.text).c_str(),
                 Ascii(std::u16string(static_cast<const char16_t*>(face))).c_str(), piece.font_size,
                 piece.color, piece.rect.left, piece.rect.width, piece.rect.top, piece.underline,
                 piece.underline_period == XFA_UNDERLINEPERIOD_Word ? "w" : "", piece.line_through);
        got += buffer;
      }
    }
  }
  std::ifstream table(dir + "values.pieces");
  std::string expected, line;
  while (std::getline(table, line))
    if (!line.empty() && line[0] != '#') expected += line + "\n";
  if (got != expected) {
    std::ofstream(testing::TempDir() + "/values.pieces") << got;
  }
  EXPECT_EQ(got, expected);
  // The table's widths and places against FreeType's advances.
  if (std::system(PAGORY_PYTHON " -c 'import freetype' 2>/dev/null") != 0 ||
      std::system("command -v fc-match > /dev/null") != 0)
    GTEST_SKIP() << "python3-freetype or fc-match is not installed";
  EXPECT_EQ(std::system((PAGORY_PYTHON " " + std::string(XFA_MODEL_DIR) +
                         "/tests/rich_text_widths.py " + dir)
                            .c_str()),
            0);
}

}  // namespace cxfa_textlayout_rich_test

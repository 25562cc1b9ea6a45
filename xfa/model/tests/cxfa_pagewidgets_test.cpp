// Page widgets of laid-out forms: the base rectangle, rotation, hit test
// and invalidation, the draw widgets' drawing, and the page view's
// layout-order walk.
#include "xfa/model/cxfa_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace cxfa_pagewidgets_test {

namespace {

// A letter page whose content area covers it from the origin.
std::string LetterPackage(const std::string& content) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"position\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" x=\"0pt\" "
         "y=\"0pt\" w=\"612pt\" h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" "
         "long=\"11in\"/></pageArea></pageSet>" +
         content + "</subform></template></xdp:xdp>";
}

std::string At(const std::string& name, float x, float y, float w, float h,
               const std::string& attrs = "") {
  char box[160];
  std::snprintf(box, sizeof box, " x=\"%gpt\" y=\"%gpt\" w=\"%gpt\" h=\"%gpt\"", x, y, w, h);
  return "name=\"" + name + "\"" + box + attrs;
}

class PageWidgetTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  // Borrowed: the widget of the named container's first piece.
  CXFA_Widget* Widget(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_Node* node = xfa_textlayout_test::FindNamed(processor->GetFormRoot(), name);
    return node ? CXFA_WidgetFactory::GetWidget(processor->GetLayoutItem(node)) : nullptr;
  }
  CXFA_FormPageView* Page(int index) {
    return static_cast<CXFA_FormPageView*>(view->GetPageView(index));
  }
};

TEST_F(PageWidgetTest, RotationTurnsAboutTheNineAnchors) {
  const char* kAnchors[] = {"topLeft",    "topCenter",    "topRight",
                            "middleLeft", "middleCenter", "middleRight",
                            "bottomLeft", "bottomCenter", "bottomRight"};
  const int kTurns[] = {90, 180, 270};
  std::string draws;
  for (int a = 0; a < 9; ++a)
    for (int t : kTurns)
      draws += "<draw " +
               At("d" + std::to_string(a) + "_" + std::to_string(t), 100, 200, 60, 20,
                  " rotate=\"" + std::to_string(t) + "\" anchorType=\"" + kAnchors[a] + "\"") +
               "/>";
  draws += "<draw " + At("odd", 100, 200, 60, 20, " rotate=\"45\"") + "/>";
  draws += "<draw " + At("negative", 100, 200, 60, 20, " rotate=\"-90\"") + "/>";
  Run(LetterPackage(draws));
  for (int a = 0; a < 9; ++a) {
    for (int t : kTurns) {
      SCOPED_TRACE(std::string(kAnchors[a]) + " " + std::to_string(t));
      const std::string name = "d" + std::to_string(a) + "_" + std::to_string(t);
      CXFA_Widget* widget = Widget(std::u16string(name.begin(), name.end()));
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->GetRotate(), t);
      CKL_RectF rect;
      widget->GetRect(rect);
      // The layout puts the anchor at (100, 200).
      const float ax = rect.left + rect.width / 2 * static_cast<float>(a % 3);
      const float ay = rect.top + rect.height / 2 * static_cast<float>(a / 3);
      CKL_Matrix m;
      widget->GetRotateMatrix(m);
      // The anchor stays; the x axis turns counter-clockwise (y down).
      EXPECT_NEAR(ax, 100, 0.01);
      EXPECT_NEAR(ay, 200, 0.01);
      float x = ax, y = ay;
      m.TransformPoint(x, y);
      EXPECT_NEAR(x, ax, 1e-3);
      EXPECT_NEAR(y, ay, 1e-3);
      x = ax + 1;
      y = ay;
      m.TransformPoint(x, y);
      const float dx = t == 180 ? -1.0f : 0.0f;
      const float dy = t == 90 ? -1.0f : t == 270 ? 1.0f : 0.0f;
      EXPECT_NEAR(x - ax, dx, 1e-3);
      EXPECT_NEAR(y - ay, dy, 1e-3);
      // A point mapped into the widget's frame comes back.
      float px = ax + 5, py = ay + 3;
      m.TransformPoint(px, py);
      widget->MapPointToWidget(px, py);
      EXPECT_NEAR(px, ax + 5, 1e-3);
      EXPECT_NEAR(py, ay + 3, 1e-3);
    }
  }
  EXPECT_EQ(Widget(u"odd")->GetRotate(), 0);
  EXPECT_EQ(Widget(u"negative")->GetRotate(), 270);
}

TEST_F(PageWidgetTest, HitTestNamesAndTheUnrotatedFrame) {
  // Anchored at its middle: (25, 40) puts the box at (10, 20).
  Run(LetterPackage(
      "<draw " + At("plain", 25, 40, 30, 40, " anchorType=\"middleCenter\"") + "/>" + "<draw " +
      At("turned", 200, 100, 60, 20, " rotate=\"90\"") + "/>" + "<subform " +
      At("group", 300, 300, 50, 50) + "/>" + "<exclGroup " + At("choice", 400, 400, 50, 50) + "/>" +
      "<draw " + At("txt", 10, 500, 50, 20) +
      "><value><text>x</text></value><assist><toolTip>Tip</toolTip></assist></draw>"));
  // The host loads a page view before it asks for its widgets.
  Page(0)->LoadPageView();
  CXFA_Widget* plain = Widget(u"plain");
  ASSERT_NE(plain, nullptr);
  // The left and top edges are in, the right and bottom edges out.
  const struct {
    float x, y;
    int in;
  } kPoints[] = {{10, 20, 1}, {39.9f, 59.9f, 1}, {40, 30, 0}, {20, 60, 0}, {9.9f, 30, 0}};
  for (const auto& p : kPoints) EXPECT_EQ(plain->PtInActiveRect(p.x, p.y), p.in) << p.x << p.y;
  // Unrotated: mapping does nothing, even with an anchor.
  float x = 15, y = 25;
  plain->MapPointToWidget(x, y);
  EXPECT_FLOAT_EQ(x, 15);
  EXPECT_FLOAT_EQ(y, 25);
  // Turned a quarter about its top-left corner, it covers (200, 40, 20, 60).
  CXFA_Widget* turned = Widget(u"turned");
  ASSERT_NE(turned, nullptr);
  CKL_RectF rotated;
  turned->GetRotatedRect(rotated);
  EXPECT_NEAR(rotated.left, 200, 1e-3);
  EXPECT_NEAR(rotated.top, 40, 1e-3);
  EXPECT_NEAR(rotated.width, 20, 1e-3);
  EXPECT_NEAR(rotated.height, 60, 1e-3);
  EXPECT_EQ(turned->PtInActiveRect(210, 50), 1);
  EXPECT_EQ(turned->PtInActiveRect(250, 110), 0);

  const struct {
    const char16_t* name;
    const char* text;
  } kNames[] = {{u"plain", "XFA_Draw"},
                {u"turned", "XFA_Draw"},
                {u"group", "XFA_SubForm"},
                {u"choice", "XFA_ExclGroup"},
                {u"txt", "XFA_Draw"}};
  for (const auto& n : kNames) {
    CXFA_Widget* widget = Widget(n.name);
    ASSERT_NE(widget, nullptr) << n.text;
    CKL_ByteString name;
    widget->GetName(name);
    EXPECT_EQ(name, n.text);
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_EQ(widget->GetPageView(), view->GetPageView(0));
  }
  CKL_WideString tip;
  EXPECT_TRUE(Widget(u"txt")->GetToolTip(tip));
  EXPECT_TRUE(tip == CKL_WideString(u"Tip"));
  EXPECT_FALSE(Widget(u"plain")->IsAutoSized());
}

// Lines drawn by hand: a horizontal line of thickness 4 at y 50 covers rows
// 48-51 even, 50-53 right, 46-49 left; a vertical one moves right for both
// hands.
TEST_F(PageWidgetTest, LinesFollowTheirHandAndSlope) {
  auto line = [](const std::string& name, float x, float y, float w, float h,
                 const std::string& attrs) {
    return "<draw " + At(name, x, y, w, h) + "><value><line " + attrs +
           "><edge thickness=\"4pt\"/></line></value></draw>";
  };
  Run(LetterPackage(
      line("even", 10, 50, 80, 0, "") + line("right", 10, 50, 80, 0, "hand=\"right\"") +
      line("left", 10, 50, 80, 0, "hand=\"left\"") + line("vleft", 50, 10, 0, 80, "hand=\"left\"") +
      line("rising", 10, 10, 80, 80, "slope=\"/\"")));
  auto paint = [&](const std::u16string& name, CKL_Bitmap& bitmap) {
    ASSERT_TRUE(bitmap.Create(100, 100, KL_DIB_Argb));
    bitmap.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(&device, false), CKL_Graphics::kOk);
    CXFA_Widget* widget = Widget(name);
    ASSERT_NE(widget, nullptr);
    const CKL_Matrix identity;
    widget->RenderWidget(&graphics, &identity, 0, 0);
  };
  const struct {
    const char16_t* name;
    int first, last;
  } kRows[] = {{u"even", 48, 51}, {u"right", 50, 53}, {u"left", 46, 49}};
  for (const auto& c : kRows) {
    CKL_Bitmap bitmap;
    paint(c.name, bitmap);
    EXPECT_EQ(bitmap.GetPixel(50, c.first - 1) | 0xFF000000, 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.GetPixel(50, c.first) | 0xFF000000, 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(50, c.last) | 0xFF000000, 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(50, c.last + 1) | 0xFF000000, 0xFFFFFFFFu);
  }
  CKL_Bitmap vertical;
  paint(u"vleft", vertical);
  EXPECT_EQ(vertical.GetPixel(50, 40) | 0xFF000000, 0xFF000000u);
  EXPECT_EQ(vertical.GetPixel(53, 40) | 0xFF000000, 0xFF000000u);
  EXPECT_EQ(vertical.GetPixel(47, 40) | 0xFF000000, 0xFFFFFFFFu);
  // "/" runs from the top right to the bottom left.
  CKL_Bitmap rising;
  paint(u"rising", rising);
  EXPECT_EQ(rising.GetPixel(85, 15) | 0xFF000000, 0xFF000000u);
  EXPECT_EQ(rising.GetPixel(15, 15) | 0xFF000000, 0xFFFFFFFFu);
}

TEST_F(PageWidgetTest, LayoutOrderWalkFiltersAndRestarts) {
  Run(LetterPackage("<draw " + At("a", 10, 10, 20, 20) + "/><field " + At("f1", 10, 40, 20, 20) +
                    "><ui><textEdit/></ui></field><draw " +
                    At("hidden", 10, 70, 20, 20, " presence=\"hidden\"") + "/><field " +
                    At("f2", 10, 100, 20, 20) + "><ui><textEdit/></ui></field>"));
  CXFA_FormPageView* page = Page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CreateWidgetIterator(3, 0xF11), nullptr);
  CXFA_WidgetIterator* all = page->CreateWidgetIterator(2, 0xF11);
  ASSERT_NE(all, nullptr);
  std::vector<CXFA_Widget*> seen;
  for (CXFA_Widget* w = all->MoveToNext(); w; w = all->MoveToNext()) seen.push_back(w);
  // The form's own subform is the page's first item; the hidden draw is
  // left out.
  ASSERT_GE(seen.size(), 1u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Widget(u"a")), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), Widget(u"hidden")), seen.end());
  // Past the end: null, then from the start again.
  EXPECT_EQ(all->MoveToNext(), seen.front());
  EXPECT_TRUE(all->SetCurrentWidget(seen.back()));
  EXPECT_EQ(all->MoveToPrevious(), seen.size() > 1 ? seen[seen.size() - 2] : nullptr);
  all->Release();
  // Only fields pass 0x111.
  CXFA_WidgetIterator* fields = page->CreateWidgetIterator(2, 0x111);
  ASSERT_NE(fields, nullptr);
  std::vector<CXFA_Widget*> passed;
  for (CXFA_Widget* w = fields->MoveToNext(); w; w = fields->MoveToNext()) passed.push_back(w);
  const std::vector<CXFA_Widget*> text_fields = {Widget(u"f1"), Widget(u"f2")};
  EXPECT_EQ(passed, text_fields);
  fields->Release();
  EXPECT_EQ(page->GetWidgetAtPoint(15, 15), nullptr);  // a draw is never hit
}

// Tab order: within a container by rows (tops within 0.001 are one row),
// then left to right; the page area's own widgets come last.
TEST_F(PageWidgetTest, TabOrderSortsRowsAndPutsThePageAreaLast) {
  const std::string package = LetterPackage("<draw " + At("low_left", 10, 100, 20, 20) +
                                            "/><draw " + At("low_right", 200, 100.0005f, 20, 20) +
                                            "/><draw " + At("top", 50, 20, 20, 20) + "/>");
  // A header draw in the page area itself.
  std::string with_header = package;
  with_header.replace(with_header.find("<medium"), 0,
                      "<draw " + At("header", 300, 750, 50, 20) + "/>");
  Run(with_header);
  CXFA_FormPageView* page = Page(0);
  ASSERT_NE(page, nullptr);
  CXFA_WidgetIterator* tab = page->CreateWidgetIterator(1, 0xF11);
  ASSERT_NE(tab, nullptr);
  std::vector<CXFA_Widget*> order;
  for (CXFA_Widget* w = tab->MoveToNext(); w; w = tab->MoveToNext()) order.push_back(w);
  const std::vector<CXFA_Widget*> expected = {Widget(u"form1"), Widget(u"top"), Widget(u"low_left"),
                                              Widget(u"low_right"), Widget(u"header")};
  EXPECT_EQ(order, expected);
  // Past the last: null, then from the first again.
  EXPECT_EQ(tab->MoveToNext(), expected.front());
  EXPECT_TRUE(tab->SetCurrentWidget(Widget(u"low_right")));
  EXPECT_EQ(tab->MoveToPrevious(), Widget(u"low_left"));
  CXFA_Widget stranger(nullptr, nullptr);
  EXPECT_FALSE(tab->SetCurrentWidget(&stranger));
  tab->Release();
}

// The forms-facing walk visits the first view's widgets page by page in
// layout order; the view's tab walk takes fields only.
TEST_F(PageWidgetTest, FormDocumentWalksPagesInLayoutOrder) {
  Run(
      LetterPackage("<subform name=\"flow\" layout=\"tb\" w=\"300pt\">"
                    "<draw name=\"one\" w=\"50pt\" h=\"500pt\"/>"
                    "<draw name=\"two\" w=\"50pt\" h=\"500pt\"/></subform>"));
  auto* form = static_cast<CXFA_FormDocument*>(doc);
  std::vector<CXFA_Widget*> walked;
  for (CXFA_Widget* w = form->GetFirstWidget(); w && walked.size() < 50; w = form->GetNextWidget(w))
    walked.push_back(w);
  ASSERT_GE(view->CountPageViews(), 2);
  const auto at = [&](CXFA_Widget* w) { return std::find(walked.begin(), walked.end(), w); };
  ASSERT_NE(at(Widget(u"one")), walked.end());
  ASSERT_NE(at(Widget(u"two")), walked.end());
  EXPECT_LT(at(Widget(u"one")), at(Widget(u"two")));
  EXPECT_EQ(form->CreatePageWidgetIterator(nullptr, 0xF11), nullptr);
  EXPECT_EQ(view->GetNextWidget(0, nullptr, 1), nullptr);  // no field widgets
}

// A base widget asks its document view to redraw its page's whole
// rectangle grown by 2 on every side.
class LetterPage final : public CXFA_PageView {
 public:
  void GetPageSize(float& width, float& height) override {
    width = 612;
    height = 792;
  }
  void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT&, int32_t) override {
    matrix = CKL_Matrix();
  }
};
class DirtyView final : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 1; }
  void AddDirtyRect(CXFA_PageView* page_view, const CKL_RectF& rect) override {
    pages.push_back(page_view);
    rects.push_back(rect);
  }
  std::vector<CXFA_PageView*> pages;
  std::vector<CKL_RectF> rects;
};

TEST(WidgetBaseTest, InvalidationAndFocusBits) {
  LetterPage page;
  DirtyView view;
  CXFA_Widget widget(&page, nullptr);
  widget.SetDocView(&view);
  widget.InvalidateWidget(nullptr);
  const CKL_RectF given{1, 2, 3, 4};
  widget.InvalidateWidget(&given);
  ASSERT_EQ(view.rects.size(), 2u);
  EXPECT_EQ(view.pages[0], &page);
  EXPECT_FLOAT_EQ(view.rects[0].left, -2);
  EXPECT_FLOAT_EQ(view.rects[0].top, -2);
  EXPECT_FLOAT_EQ(view.rects[0].width, 616);
  EXPECT_FLOAT_EQ(view.rects[0].height, 796);
  EXPECT_FLOAT_EQ(view.rects[1].width, 3);
  CKL_RectF box;
  EXPECT_EQ(widget.GetBBox(box, 0, 1), 0);
  EXPECT_EQ(widget.IsLoaded(), 1);
  EXPECT_EQ(CXFA_Widget(nullptr, nullptr).IsLoaded(), 0);

  widget.ModifyStatus(0x31 | 0x200, 0);
  EXPECT_EQ(widget.OnSetFocus(nullptr), 1);
  EXPECT_EQ(widget.GetStatus(), 0x331u);
  EXPECT_EQ(widget.OnKillFocus(nullptr), 1);
  EXPECT_EQ(widget.GetStatus(), 0x31u);
  widget.ModifyStatus(0, 0x30);
  EXPECT_EQ(widget.GetStatus(), 0x01u);
}

}  // namespace

}  // namespace cxfa_pagewidgets_test

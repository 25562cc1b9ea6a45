// The widget window base over the test host and a provider that scales by
// 2 and flips y (a 100-unit page to 200 pixels).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "widgets/cpwl_wnd.h"
#include "widgets/pwl_appstream.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

class FlipProvider : public CPWL_Provider {
 public:
  CKL_Matrix GetRootToDeviceMatrix(void*) override { return CKL_Matrix(2, 0, 0, -2, 0, 200); }
  CKL_WideString LoadMenuItemText(CPWL_Wnd*, KL_INT32) override { return CKL_WideString(); }
  bool CanUndo(CPWL_EditEngine*) override { return false; }
  bool CanRedo(CPWL_EditEngine*) override { return false; }
  bool Undo(CPWL_EditEngine*) override { return false; }
  bool Redo(CPWL_EditEngine*) override { return false; }
};

// Records what reaches it in a shared log.
class LogWnd : public CPWL_Wnd {
 public:
  LogWnd(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  bool OnLButtonDown(const CKL_PointF& point) override {
    if (CPWL_Wnd::OnLButtonDown(point)) return true;
    log_->push_back(name_ + " down " + std::to_string(static_cast<int>(point.x)) + "," +
                    std::to_string(static_cast<int>(point.y)));
    return true;
  }
  bool OnKeyDown(KL_WORD code) override {
    if (CPWL_Wnd::OnKeyDown(code)) return true;
    log_->push_back(name_ + " key");
    return true;
  }
  void OnSetFocus() override { log_->push_back(name_ + " set focus"); }
  void OnKillFocus() override { log_->push_back(name_ + " kill focus"); }
  void OnDestroy() override { log_->push_back(name_ + " destroy"); }
  void SetVisible(bool visible) override {
    log_->push_back(name_ + (visible ? " visible" : " hidden"));
    CPWL_Wnd::SetVisible(visible);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class WndTest : public ::testing::Test {
 protected:
  CPWL_CreateParam Param(const CKL_FloatRect& rect, KL_DWORD style = PWL_STYLE_VISIBLE) {
    CPWL_CreateParam param;
    param.rect = rect;
    param.system_handle = &host_;
    param.provider = &provider_;
    param.attached_window = &window_;
    param.style = style;
    return param;
  }
  LogWnd* Child(LogWnd* parent, const std::string& name, const CKL_FloatRect& rect,
                KL_DWORD style = PWL_STYLE_VISIBLE) {
    LogWnd* child = new LogWnd(name, &log_);
    CPWL_CreateParam param = parent->GetCreateParam();
    param.rect = rect;
    param.style = style;
    param.parent = parent;
    child->Create(param);
    return child;
  }
  void TearDown() override {
    if (root_.IsValid()) root_.Destroy();
  }

  pwl_test::TestHost host_;
  FlipProvider provider_;
  int window_ = 0;
  std::vector<std::string> log_;
  LogWnd root_{"root", &log_};
};

TEST_F(WndTest, CreationNormalisesAndKeepsTheRectangle) {
  root_.Create(Param(CKL_FloatRect(100, 0, 50, 0)));
  EXPECT_TRUE(root_.IsValid());
  EXPECT_EQ(root_.GetWindowRect().left, 0);
  EXPECT_EQ(root_.GetWindowRect().right, 100);
  EXPECT_EQ(root_.GetCreateParam().rect.top, 50);
  EXPECT_EQ(root_.GetClipRect().left, -1);
  EXPECT_EQ(root_.GetClassName(), CKL_ByteString("CPWL_Wnd"));
  // Identity matrices are exact; the device matrix is the provider's.
  KL_INT32 x = 0, y = 0;
  root_.ToDevicePoint({10.25f, 20}, x, y);
  EXPECT_EQ(x, 21);
  EXPECT_EQ(y, 160);
  const CKL_PointF same = root_.ParentToChild(CKL_PointF{1.5f, 2.5f});
  EXPECT_EQ(same.x, 1.5f);
  EXPECT_EQ(same.y, 2.5f);
}

TEST_F(WndTest, RepaintRequests) {
  root_.Create(Param(CKL_FloatRect(0, 100, 0, 100)));
  root_.SetRefreshEnabled(false);
  root_.InvalidateRect(nullptr);
  EXPECT_TRUE(host_.invalidated.empty());
  root_.SetRefreshEnabled(true);
  const CKL_FloatRect area(10, 20, 30, 40);
  root_.InvalidateRect(&area);
  ASSERT_EQ(host_.invalidated.size(), 1u);
  EXPECT_EQ(host_.invalidated[0].left, 18);
  EXPECT_EQ(host_.invalidated[0].top, 118);
  EXPECT_EQ(host_.invalidated[0].right, 42);
  EXPECT_EQ(host_.invalidated[0].bottom, 142);
  // Outside a non-empty clip the area becomes all zero, grown by 2.
  root_.SetClipRect(CKL_FloatRect(0, 5, 0, 5));
  host_.invalidated.clear();
  root_.InvalidateRect(&area);
  ASSERT_EQ(host_.invalidated.size(), 1u);
  EXPECT_EQ(host_.invalidated[0].left, -2);
  EXPECT_EQ(host_.invalidated[0].top, 198);
  EXPECT_EQ(host_.invalidated[0].right, 2);
  EXPECT_EQ(host_.invalidated[0].bottom, 202);
  root_.AddFlag(PWL_STYLE_NOREFRESHCLIP);
  host_.invalidated.clear();
  root_.InvalidateRect(&area);
  EXPECT_EQ(host_.invalidated[0].left, 18);
  // Areas beyond the device's integer range saturate, also when grown.
  const CKL_FloatRect huge(-1e30f, 1e30f, -1e30f, 1e30f);
  host_.invalidated.clear();
  root_.InvalidateRect(&huge);
  ASSERT_EQ(host_.invalidated.size(), 1u);
  EXPECT_EQ(host_.invalidated[0].left, std::numeric_limits<KL_INT32>::min());
  EXPECT_EQ(host_.invalidated[0].top, std::numeric_limits<KL_INT32>::min());
  EXPECT_EQ(host_.invalidated[0].right, std::numeric_limits<KL_INT32>::max());
  EXPECT_EQ(host_.invalidated[0].bottom, std::numeric_limits<KL_INT32>::max());
  // A widget that was not created repaints nothing.
  LogWnd loose("loose", &log_);
  loose.InvalidateRect(nullptr);
  EXPECT_EQ(host_.invalidated.size(), 1u);
}

TEST_F(WndTest, ClicksGoToTheEarlierOverlappingChildAndCaptureWins) {
  root_.Create(Param(CKL_FloatRect(0, 100, 0, 100)));
  LogWnd* first = Child(&root_, "first", CKL_FloatRect(0, 50, 0, 50));
  LogWnd* second = Child(&root_, "second", CKL_FloatRect(25, 75, 25, 75));
  root_.OnLButtonDown({30, 30});
  root_.OnLButtonDown({60, 60});
  EXPECT_EQ(log_, (std::vector<std::string>{"first down 30,30", "second down 60,60"}));
  // A capturing child gets events anywhere, through its child matrix.
  second->AddFlag(PWL_STYLE_CHILD);
  second->SetChildMatrix(CKL_Matrix(1, 0, 0, 1, 10, 0));
  second->SetCapture();
  log_.clear();
  root_.OnLButtonDown({5, 5});
  EXPECT_EQ(log_, (std::vector<std::string>{"second down -5,5"}));
  root_.ReleaseCapture();
  log_.clear();
  root_.OnLButtonDown({5, 5});
  EXPECT_EQ(log_, (std::vector<std::string>{"first down 5,5"}));
  (void)first;
}

TEST_F(WndTest, FocusSequences) {
  root_.Create(Param(CKL_FloatRect(0, 100, 0, 100)));
  LogWnd* a = Child(&root_, "a", CKL_FloatRect(0, 50, 0, 50));
  LogWnd* b = Child(&root_, "b", CKL_FloatRect(50, 100, 0, 50));
  a->SetFocus();
  EXPECT_EQ(log_, (std::vector<std::string>{"a set focus"}));
  b->SetFocus();
  EXPECT_EQ(log_, (std::vector<std::string>{"a set focus", "a kill focus", "b set focus"}));
  EXPECT_TRUE(b->IsFocused());
  EXPECT_EQ(root_.GetFocused(), b);
  log_.clear();
  root_.OnKeyDown(65);
  EXPECT_EQ(log_, (std::vector<std::string>{"b key"}));
  log_.clear();
  b->SetFocus();
  EXPECT_EQ(log_, (std::vector<std::string>{"b set focus"})) << "again without kill";
  log_.clear();
  root_.KillFocus();
  EXPECT_EQ(log_, (std::vector<std::string>{"b kill focus"}));
  EXPECT_EQ(root_.GetFocused(), nullptr);
  log_.clear();
  root_.OnKeyDown(65);
  EXPECT_EQ(log_, (std::vector<std::string>{"root key"})) << "no child takes keys any more";
}

TEST_F(WndTest, DestroyDeletesChildrenLastFirst) {
  root_.Create(Param(CKL_FloatRect(0, 100, 0, 100)));
  Child(&root_, "one", CKL_FloatRect(0, 10, 0, 10));
  LogWnd* two = Child(&root_, "two", CKL_FloatRect(0, 10, 0, 10));
  Child(two, "two.one", CKL_FloatRect(0, 5, 0, 5));
  Child(&root_, "three", CKL_FloatRect(0, 10, 0, 10));
  EXPECT_EQ(root_.CountChildren(), 3);
  root_.Destroy();
  EXPECT_EQ(log_, (std::vector<std::string>{"root destroy", "three destroy", "two destroy",
                                            "two.one destroy", "one destroy"}));
  EXPECT_EQ(root_.CountChildren(), 0);
  EXPECT_FALSE(root_.IsValid());
}

TEST_F(WndTest, BordersAndClientRectangles) {
  root_.Create(Param(CKL_FloatRect(0, 100, 0, 50)));
  root_.SetBorderWidth(5);
  EXPECT_EQ(root_.GetBorderWidth(), 0);
  EXPECT_EQ(root_.GetBorderColor().type, PWL_COLORTYPE_TRANSPARENT);
  EXPECT_FALSE(root_.SetBorderColor(CPWL_Color(PWL_COLORTYPE_GRAY, 0)));
  EXPECT_EQ(root_.GetClientRect().right, 100);
  root_.AddFlag(PWL_STYLE_BORDER);
  root_.SetBorderWidth(5);
  const CKL_FloatRect client = root_.GetClientRect();
  EXPECT_EQ(client.left, 5);
  EXPECT_EQ(client.top, 45);
  root_.SetBorderWidth(30);  // wider than half the height
  const CKL_FloatRect none = root_.GetClientRect();
  EXPECT_EQ(none.left, 0);
  EXPECT_EQ(none.right, 0);
  EXPECT_EQ(none.top, 0);
  const CPWL_Color half = root_.GetLowerRightBorderColor(PWL_BORDER_BEVELED);
  EXPECT_EQ(half.type, PWL_COLORTYPE_RGB);
  EXPECT_FLOAT_EQ(half.c1, 0.5f);
  EXPECT_FLOAT_EQ(root_.GetUpperLeftBorderColor(PWL_BORDER_INSET).c1, 0.5f);
}

TEST_F(WndTest, VisibilityReachesEveryChildAndAppearanceIsWritten) {
  root_.Create(Param(CKL_FloatRect(0, 100, 0, 100),
                     PWL_STYLE_VISIBLE | PWL_STYLE_BACKGROUND | PWL_STYLE_BORDER));
  root_.SetBackgroundColor(CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f));
  root_.SetBorderColor(CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0));
  Child(&root_, "kid", CKL_FloatRect(0, 10, 0, 10));
  log_.clear();
  root_.SetVisible(true);
  EXPECT_EQ(log_, (std::vector<std::string>{"root visible", "kid visible"}));
  CKL_ByteTextBuf buf;
  root_.WriteAppearance(buf);
  const CKL_ByteString text = buf.GetByteString();
  EXPECT_EQ(std::string(static_cast<const char*>(text), text.GetLength()),
            "q\n0.5 g\n0 0 100 100 re f\nQ\nq\n1 0 0 rg\n0 0 100 100 re\n1 1 98 98 re\nf*\nQ\n");
  root_.SetVisible(false);
  CKL_ByteTextBuf hidden;
  root_.WriteAppearance(hidden);
  EXPECT_EQ(hidden.GetSize(), 0);
}

}  // namespace

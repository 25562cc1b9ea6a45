// The widget object model, the manager's tree, routing, focus, capture and
// drawing, and the note driver.
#include <gtest/gtest.h>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/iywl_themeprovider.h"
#include "xfa/widgets/library/ywl_outerowner.h"
#include "xfa/widgets/tests/widget_fakes.h"

namespace {

// A theme that answers only the metrics of the library theme.
class MetricsTheme : public IYWL_ThemeProvider {
 public:
  bool IsWidgetSupported(CYWL_Widget*) override { return true; }
  KL_UINT32 GetThemeID(CYWL_Widget*) override { return 0; }
  KL_UINT32 SetThemeID(CYWL_Widget*, KL_UINT32, bool) override { return 0; }
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override {
    parts.push_back(params->part);
    return 1;
  }
  KL_INT32 DrawText(CYWL_ThemeText*) override { return 1; }
  void* GetCapacity(CYWL_ThemeParams*, KL_INT32 id) override {
    switch (id) {
      case 1:
      case 2:
        value_ = 1;
        return &value_;
      case 4:
        value_ = 0;
        return &value_;
      case 5:
      case 6:
        value_ = 2;
        return &value_;
      default:
        return nullptr;
    }
  }
  KL_INT32 IsCustomizedLayout(CYWL_Widget*) override { return 0; }
  KL_INT32 GetPartRect(CYWL_ThemeParams*) override { return 0; }
  KL_INT32 IsInPart(CYWL_ThemeParams*, KL_FLOAT, KL_FLOAT) override { return 1; }
  KL_INT32 CalcTextRect(CYWL_ThemeText*, CKL_RectF&) override { return 1; }
  std::vector<KL_INT32> parts;

 private:
  KL_FLOAT value_ = 0;
};

// Records what reaches it.
class Probe : public CYWL_Widget {
 public:
  using CYWL_Widget::CYWL_Widget;
  KL_INT32 ProcessMessage(CYWL_Note* message) override {
    received.push_back(message->GetClassID());
    if (message->GetClassID() == YWL_CLASSID_MSGMOUSE) {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      last_x = mouse->x;
      last_y = mouse->y;
    }
    return 7;
  }
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    events.push_back(event->GetClassID());
    return 1;
  }
  KL_INT32 DrawWidget(CKL_Graphics*, const CKL_Matrix* matrix) override {
    ++draws;
    if (matrix) drawn_at = {matrix->e, matrix->f};
    return 0;
  }
  std::vector<KL_UINT32> received;
  std::vector<KL_UINT32> events;
  KL_FLOAT last_x = -1, last_y = -1;
  int draws = 0;
  CYWL_PointF drawn_at;
};

using ProbeRef = CKL_RefPtr<Probe>;

ProbeRef MakeProbe(CYWL_Widget* parent, CKL_RectF rect, KL_UINT32 styles = 0) {
  auto probe = ProbeRef::Adopt(new Probe());
  probe->GetProperties()->parent = parent;
  probe->GetProperties()->rect = rect;
  probe->GetProperties()->styles = styles;
  probe->Initialize();
  return probe;
}

TEST(WidgetTest, DefaultsAndStyles) {
  auto widget = ProbeRef::Adopt(new Probe());
  CYWL_WidgetProperties* p = widget->GetProperties();
  EXPECT_EQ(p->styles, 2u);
  EXPECT_EQ(p->states, 0u);
  EXPECT_EQ(p->rect.width, 0);
  EXPECT_EQ(widget->HitTest(0, 0), YWL_HIT_NONE);
  EXPECT_EQ(widget->GetRefCount(), 1);
  widget->ModifyStyles(0x4, 0x2);
  EXPECT_EQ(widget->GetStyles(), 0x4u);
  widget->ModifyStylesEx(0x30, 0);
  widget->ModifyStylesEx(0x1, 0x10);
  EXPECT_EQ(widget->GetStylesEx(), 0x21u);
  // Without an application the manager operations fail.
  EXPECT_EQ(widget->Initialize(), -1);
  EXPECT_EQ(widget->SetStates(YWL_STATE_INVISIBLE, true), -1);
  EXPECT_EQ(widget->SetStates(YWL_STATE_DISABLED, true), 0);
  EXPECT_FALSE(widget->IsEnabled());
  CKL_WideString name = u"x";
  widget->GetClassName(name);
  EXPECT_EQ(CKL_WideString(name), CKL_WideString(u"x"));
}

TEST(WidgetTest, HitCodesWithBorderAndSunkenEdge) {
  MetricsTheme theme;
  auto widget = ProbeRef::Adopt(new Probe());
  widget->GetProperties()->rect = {10, 10, 40, 30};
  widget->GetProperties()->styles = YWL_STYLE_BORDER | YWL_STYLE_EDGE_SUNKEN;
  widget->SetThemeProvider(&theme);
  struct Case {
    KL_FLOAT x, y;
    KL_INT32 code;
  } cases[] = {{0, 0, 17},   {1, 1, 18},   {2.9f, 5, 18}, {3, 3, 1}, {36.9f, 26.9f, 1},
               {37, 20, 18}, {39, 29, 17}, {40, 10, 0},   {-1, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(widget->HitTest(c.x, c.y), c.code) << c.x << "," << c.y;
  CKL_RectF client = widget->GetClientRect();
  EXPECT_EQ(client.left, 3);
  EXPECT_EQ(client.width, 34);
  // Autosize grows by 2 x (edge + border) = 6 with the library theme's values.
  widget->ModifyStyles(YWL_STYLE_EDGE_RAISED, YWL_STYLE_EDGE_MASK);
  CKL_RectF rect{0, 0, 20, 10};
  widget->GetWidgetRect(rect, true);
  EXPECT_EQ(rect.left, -3);
  EXPECT_EQ(rect.width, 26);
  EXPECT_EQ(rect.height, 16);
  // Without a theme there is neither border nor edge width.
  widget->SetThemeProvider(nullptr);
  EXPECT_EQ(widget->GetBorderSize(true), 0);
  EXPECT_EQ(widget->GetCapacity(1), nullptr);
}

TEST(WidgetTest, LockPrivateDataAndRelease) {
  auto widget = ProbeRef::Adopt(new Probe());
  widget->UnlockUpdate();
  EXPECT_FALSE(widget->IsLocked());
  widget->LockUpdate();
  EXPECT_TRUE(widget->IsLocked());
  widget->UnlockUpdate();
  widget->UnlockUpdate();
  EXPECT_FALSE(widget->IsLocked());

  static int freed = 0;
  freed = 0;
  int key = 0;
  widget->SetPrivateData(&key, new int(1), [](void* p) {
    delete static_cast<int*>(p);
    ++freed;
  });
  EXPECT_EQ(*static_cast<int*>(widget->GetPrivateData(&key)), 1);
  widget->SetPrivateData(&key, new int(2), [](void* p) {
    delete static_cast<int*>(p);
    ++freed;
  });
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(widget->GetPrivateData(&freed), nullptr);
  KL_INT32 live = CYWL_Object::GetLiveCount();
  widget.Reset();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(CYWL_Object::GetLiveCount(), live - 1);
}

TEST(WidgetTest, TreeRelationsAndIndexes) {
  TestApp app;
  CYWL_WidgetMgr* mgr = app.mgr();
  ProbeRef root = MakeProbe(nullptr, {0, 0, 100, 100}, YWL_STYLE_POPUP);
  ProbeRef a = MakeProbe(root.Get(), {0, 0, 10, 10});
  ProbeRef b = MakeProbe(root.Get(), {10, 0, 10, 10});
  ProbeRef c = MakeProbe(root.Get(), {20, 0, 10, 10});
  EXPECT_EQ(app.host.adapter.calls, std::vector<std::string>{"create"});
  EXPECT_EQ(mgr->GetLastChildIndex(root.Get()), 2);
  EXPECT_EQ(mgr->GetLastChildIndex(a.Get()), -1);
  EXPECT_EQ(mgr->GetWidget(b.Get(), YWL_REL_PARENT), root.Get());
  EXPECT_EQ(mgr->GetWidget(b.Get(), YWL_REL_FIRSTSIBLING), a.Get());
  EXPECT_EQ(mgr->GetWidget(a.Get(), YWL_REL_FIRSTSIBLING), nullptr);
  EXPECT_EQ(mgr->GetWidget(b.Get(), YWL_REL_PRIORSIBLING), a.Get());
  EXPECT_EQ(mgr->GetWidget(b.Get(), YWL_REL_NEXTSIBLING), c.Get());
  EXPECT_EQ(mgr->GetWidget(b.Get(), YWL_REL_LASTSIBLING), c.Get());
  EXPECT_EQ(mgr->GetWidget(c.Get(), YWL_REL_LASTSIBLING), nullptr);
  EXPECT_EQ(mgr->GetWidget(root.Get(), YWL_REL_FIRSTCHILD), a.Get());
  EXPECT_EQ(mgr->GetWidget(root.Get(), YWL_REL_LASTCHILD), c.Get());
  EXPECT_EQ(mgr->GetWidget(c.Get(), YWL_REL_TOPLEVEL), root.Get());
  EXPECT_EQ(mgr->GetWidget(c.Get(), 9), nullptr);
  EXPECT_EQ(c->FindTopLevel(), root.Get());

  EXPECT_EQ(mgr->SetWidgetIndex(c.Get(), 0), 1);
  EXPECT_EQ(mgr->GetWidgetAt(root.Get(), 0), c.Get());
  EXPECT_EQ(mgr->GetWidgetIndex(a.Get()), 1);
  EXPECT_EQ(mgr->SetWidgetIndex(c.Get(), -1), 1);
  EXPECT_EQ(mgr->GetWidgetAt(root.Get(), 2), c.Get());
  EXPECT_EQ(mgr->GetWidgetAt(root.Get(), 3), nullptr);

  // Offsets and transforms along the parent chain.
  ProbeRef inner = MakeProbe(b.Get(), {2, 3, 5, 5});
  CYWL_PointF offset = inner->GetOffsetFromParent(root.Get());
  EXPECT_EQ(offset.x, 12);
  EXPECT_EQ(offset.y, 3);
  EXPECT_TRUE(inner->IsAncestor(root.Get()));
  EXPECT_FALSE(inner->IsAncestor(inner.Get()));
  KL_FLOAT x = 1, y = 1;
  inner->TransformTo(root.Get(), x, y);
  EXPECT_EQ(x, 13);
  root->TransformTo(inner.Get(), x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(inner->TransformTo(nullptr, x, y), -1);

  // Hide and show go through the adapter.
  app.host.adapter.calls.clear();
  EXPECT_EQ(b->SetStates(YWL_STATE_INVISIBLE, true), 0);
  EXPECT_EQ(b->SetStates(YWL_STATE_INVISIBLE, false), 0);
  EXPECT_EQ(app.host.adapter.calls, (std::vector<std::string>{"hide", "show"}));

  // The outer owner is the owner of the outermost parent, whichever part
  // of the tree asks.
  ProbeRef owner = MakeProbe(nullptr, {0, 0, 5, 5}, YWL_STYLE_POPUP);
  EXPECT_EQ(XFA_GetOuterOwnerWidget(inner.Get()), nullptr);
  root->SetOwner(owner.Get());
  EXPECT_EQ(XFA_GetOuterOwnerWidget(inner.Get()), owner.Get());
  EXPECT_EQ(XFA_GetOuterOwnerWidget(root.Get()), owner.Get());
  b->SetOwner(a.Get());  // an owner below the top is passed over
  EXPECT_EQ(XFA_GetOuterOwnerWidget(inner.Get()), owner.Get());
  EXPECT_EQ(XFA_GetOuterOwnerWidget(nullptr), nullptr);
  owner->Finalize();

  root->Finalize();
  EXPECT_FALSE(mgr->IsWidget(inner.Get()));
  EXPECT_EQ(app.host.adapter.calls.back(), "destroy");
}

TEST(WidgetTest, RoutingCaptureAndFocus) {
  TestApp app;
  CYWL_WidgetMgrDelegate* delegate = app.delegate();
  ProbeRef form = MakeProbe(nullptr, {0, 0, 200, 100});
  ProbeRef child = MakeProbe(form.Get(), {50, 20, 40, 30});
  ProbeRef grandchild = MakeProbe(child.Get(), {5, 5, 10, 10});
  ProbeRef other = MakeProbe(form.Get(), {100, 20, 40, 30});

  CYWL_MsgMouse move;
  move.command = YWL_MOUSE_MOVE;
  move.x = 57;
  move.y = 27;
  EXPECT_EQ(delegate->OnProcessMessageToForm(form.Get(), &move), 7);
  EXPECT_EQ(grandchild->last_x, 2);
  EXPECT_EQ(grandchild->last_y, 2);

  // An invisible child is skipped: its parent takes the message.
  grandchild->SetStates(YWL_STATE_INVISIBLE, true);
  move.x = 57;
  move.y = 27;
  delegate->OnProcessMessageToForm(form.Get(), &move);
  EXPECT_EQ(child->last_x, 7);
  EXPECT_EQ(child->last_y, 7);

  // While captured, all mouse messages but leave go to the capture.
  child->SetCapture(child.Get(), true);
  move.x = 120;
  move.y = 30;
  delegate->OnProcessMessageToForm(form.Get(), &move);
  EXPECT_EQ(child->last_x, 70);
  EXPECT_TRUE(other->received.empty());
  CYWL_MsgMouse leave;
  leave.command = YWL_MOUSE_LEAVE;
  size_t before = form->received.size();
  delegate->OnProcessMessageToForm(form.Get(), &leave);
  EXPECT_EQ(form->received.size(), before + 1);
  child->SetCapture(nullptr, false);

  // Keys go to the focus; none without focus.
  CYWL_MsgKey key;
  key.command = YWL_KEY_DOWN;
  EXPECT_EQ(delegate->OnProcessMessageToForm(form.Get(), &key), 0);
  CYWL_MsgSetFocus focus;
  focus.dest = other.Get();
  EXPECT_EQ(delegate->OnProcessMessageToForm(child.Get(), &focus), 1);
  EXPECT_EQ(app.mgr()->GetFocus(), nullptr);
  EXPECT_EQ(delegate->OnProcessMessageToForm(other.Get(), &focus), 1);
  EXPECT_EQ(app.mgr()->GetFocus(), other.Get());
  // Host-driven: SetFocusTo changes nothing.
  child->SetFocusTo(child.Get(), true);
  EXPECT_EQ(app.mgr()->GetFocus(), other.Get());
  EXPECT_EQ(delegate->OnProcessMessageToForm(form.Get(), &key), 7);
  EXPECT_EQ(other->received.back(), YWL_CLASSID_MSGKEY);
  EXPECT_EQ(key.source, other.Get());

  // Removing a subtree clears focus and capture inside it.
  other->SetCapture(other.Get(), true);
  form->Finalize();
  EXPECT_EQ(app.mgr()->GetFocus(), nullptr);
  EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
  EXPECT_FALSE(app.mgr()->IsWidget(child.Get()));
  EXPECT_FALSE(app.mgr()->IsWidget(grandchild.Get()));
  // Other classes are not routed.
  CYWL_EvtScroll scroll;
  EXPECT_EQ(delegate->OnProcessMessageToForm(form.Get(), &scroll), 0);
}

TEST(WidgetTest, DrawingSkipsInvisibleAndClippedChildren) {
  TestApp app;
  ProbeRef form = MakeProbe(nullptr, {0, 0, 200, 100});
  ProbeRef shown = MakeProbe(form.Get(), {10, 20, 30, 30});
  ProbeRef hidden = MakeProbe(form.Get(), {10, 20, 30, 30});
  hidden->SetStates(YWL_STATE_INVISIBLE, true);
  ProbeRef outside = MakeProbe(form.Get(), {150, 20, 30, 30});
  ProbeRef nested = MakeProbe(shown.Get(), {5, 5, 5, 5});

  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(120, 80, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(app.delegate()->OnDrawWidget(nullptr, &graphics, nullptr), -1);
  EXPECT_EQ(app.delegate()->OnDrawWidget(form.Get(), nullptr, nullptr), -1);
  CKL_Matrix matrix(1, 0, 0, 1, 3, 4);
  EXPECT_EQ(app.delegate()->OnDrawWidget(form.Get(), &graphics, &matrix), 0);
  EXPECT_EQ(form->draws, 1);
  EXPECT_EQ(shown->draws, 1);
  EXPECT_EQ(shown->drawn_at.x, 13);
  EXPECT_EQ(shown->drawn_at.y, 24);
  EXPECT_EQ(nested->drawn_at.x, 18);
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(outside->draws, 0);
  form->Finalize();
}

TEST(WidgetTest, RepaintTranslatesAlongOuterChain) {
  TestApp app;
  ProbeRef form = MakeProbe(nullptr, {5, 5, 200, 100});
  auto part = ProbeRef::Adopt(new Probe(form.Get()));
  part->GetProperties()->rect = {30, 40, 20, 20};
  part->GetProperties()->parent = form.Get();
  part->Initialize();
  part->Repaint({1, 2, 3, 4});
  ASSERT_EQ(app.host.adapter.repainted.size(), 1u);
  EXPECT_EQ(app.host.adapter.repainted[0].widget, form.Get());
  EXPECT_EQ(app.host.adapter.repainted[0].rect.left, 31);
  EXPECT_EQ(app.host.adapter.repainted[0].rect.top, 42);
  // Events of a part go to its outer widget.
  CYWL_EvtScroll scroll;
  part->DispatchEvent(&scroll);
  EXPECT_EQ(form->events, std::vector<KL_UINT32>{YWL_CLASSID_EVTSCROLL});
  form->Finalize();
}

TEST(WidgetTest, NoteDriverTargetsQueueAndLoops) {
  TestApp app;
  CYWL_NoteDriver* driver = app.app.GetNoteDriver();
  ProbeRef a = MakeProbe(nullptr, {0, 0, 10, 10});
  ProbeRef b = MakeProbe(nullptr, {0, 0, 10, 10});
  a->RegisterEventTarget();
  a->RegisterEventTarget();
  b->RegisterEventTarget();
  EXPECT_EQ(driver->GetTargets().size(), 2u);
  CXFA_WidgetEvent click;
  EXPECT_EQ(a->DispatchEvent(&click), 0);
  EXPECT_EQ(a->events.size(), 1u);
  EXPECT_EQ(b->events.size(), 1u);
  CYWL_MsgMouse mouse;
  driver->SendNote(&mouse);
  EXPECT_EQ(b->received.size(), 1u);
  // Tab is forwarded as a copy with the widget as source.
  CYWL_MsgKey tab;
  tab.key_code = YWL_VK_TAB;
  a->ForwardKeyAsEvent(&tab);
  EXPECT_EQ(b->received.back(), YWL_CLASSID_MSGKEY);

  for (int i = 0; i < 600; ++i) EXPECT_EQ(driver->PostNote(&mouse), 1);
  EXPECT_EQ(driver->GetQueueSize(), 500);
  EXPECT_EQ(driver->PopNoteLoop(), nullptr);
  int loop = 0;
  driver->PushNoteLoop(&loop);
  EXPECT_EQ(driver->PopNoteLoop(), &loop);
  a->UnregisterEventTarget();
  EXPECT_EQ(driver->GetTargets().size(), 1u);
  b->UnregisterEventTarget();
  a->Finalize();
  b->Finalize();
}

TEST(WidgetTest, NoteNamesAndIds) {
  CYWL_MsgMouse mouse;
  CKL_WideString name;
  mouse.GetClassName(name);
  EXPECT_EQ(name, CKL_WideString(u" ## classname ## "));
  EXPECT_FALSE(mouse.IsEvent());
  CYWL_EvtDateSelected date;
  EXPECT_TRUE(date.IsEvent());
  EXPECT_EQ(date.GetClassID(), 0x2ada870cu);
  EXPECT_EQ(CYWL_MsgMouseWheel().GetClassID(), 0x3544d52au);
  CYWL_Note note(false);
  note.GetClassName(name);
  EXPECT_EQ(name, CKL_WideString(u"CYWL_Note"));
  EXPECT_EQ(note.Initialize(), 1);
  EXPECT_EQ(note.Clone(), nullptr);
}

TEST(WidgetTest, PopupShowHideAndPlacement) {
  TestApp app;
  ProbeRef form = MakeProbe(nullptr, {100, 200, 300, 100}, YWL_STYLE_POPUP);
  ProbeRef anchor = MakeProbe(form.Get(), {10, 20, 50, 20});
  auto popup = ProbeRef::Adopt(new Probe());
  popup->GetProperties()->styles = YWL_STYLE_POPUP;
  popup->GetProperties()->rect = {0, 0, 80, 60};
  popup->Initialize();
  EXPECT_EQ(anchor->ShowPopup(popup.Get(), true), 0);
  popup->SetOwner(anchor.Get());
  app.host.adapter.calls.clear();
  EXPECT_EQ(anchor->ShowPopup(popup.Get(), true), 1);
  EXPECT_EQ(app.host.adapter.calls, std::vector<std::string>{"show"});
  EXPECT_EQ(app.mgr()->GetCapture(), popup.Get());
  EXPECT_EQ(anchor->ShowPopup(popup.Get(), false), 1);
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(app.mgr()->GetCapture(), nullptr);

  // With a screen height of 0 the popup always goes above the anchor.
  CKL_RectF placed{0, 0, 80, 60};
  EXPECT_EQ(anchor->GetPopupPos(10, 100, {0, 0, 50, 20}, placed), 1);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, -60 + 20);
  EXPECT_EQ(placed.width, 80);
  ProbeRef loose = MakeProbe(nullptr, {0, 0, 10, 10});
  EXPECT_EQ(loose->GetPopupPos(10, 100, {0, 0, 50, 20}, placed), 0);
  popup->Finalize();
  form->Finalize();
  loose->Finalize();
}

}  // namespace

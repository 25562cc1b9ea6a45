// Command routing: the order each target kind adds, the first handler
// winning, handlers that pass a command on, update requests that continue,
// ranges, id 0, handler queries, notifications by (id, code), a dialog's
// route to its owner and the application, and random routes against a
// model of the rules.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "fw_test_targets.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/testing/framework_session.h"

namespace {

using fwtest::Log;

// A frame with its view, document and template, and the application.
struct Chain {
  fwtest::TestRoutingApp app;
  fwtest::TestTemplate templ;
  fwtest::TestDoc doc;
  fwtest::TestView view;
  fwtest::TestFrame frame;
  Chain() {
    doc.templ = &templ;
    view.doc = &doc;
    frame.view = &view;
    Log().clear();
  }
};

TEST(CommandRouting, FrameOffersTheViewThenItselfThenTheApplication) {
  plat::test::UiSession ui;
  Chain c;
  struct Case {
    UINT id;
    BOOL handled;
    std::vector<std::string> log;
  } cases[] = {
      {fwtest::kViewAndFrame, TRUE, {"view"}},  // the view's precedence
      {fwtest::kFrameOnly, TRUE, {"frame"}},
      {fwtest::kDocOnly, TRUE, {"doc"}},
      {fwtest::kTemplateOnly, TRUE, {"template"}},
      {fwtest::kAppOnly, TRUE, {"app"}},
      {fwtest::kViewPassesOn, TRUE, {"view:pass:105", "frame:105"}},
      {fwtest::kNobody, FALSE, {}},
      {fwtest::kRangeFirst, TRUE, {"view:range:45401"}},
      {fwtest::kRangeLast, TRUE, {"view:range:45410"}},
      {fwtest::kRangeLast + 1, FALSE, {}},
      {0, FALSE, {}},  // id 0 is never routed, though the document has a range from 0
      {3, TRUE, {"doc:zero-range:3"}},
  };
  for (const Case& k : cases) {
    Log().clear();
    EXPECT_EQ(c.frame.OnCmdMsg(k.id, CN_COMMAND, nullptr, nullptr), k.handled) << k.id;
    EXPECT_EQ(Log(), k.log) << k.id;
  }
}

TEST(CommandRouting, MdiFrameOffersTheActiveChildFrameFirst) {
  plat::test::UiSession ui;
  Chain c;
  fwtest::TestMdiFrame mdi;
  mdi.child = &c.frame;
  struct Case {
    UINT id;
    std::vector<std::string> log;
  } cases[] = {
      {fwtest::kFrameOnly, {"frame"}},  // the child frame before the MDI frame's own
      {fwtest::kChildOnly, {"child"}},   {fwtest::kMdiOnly, {"mdi"}},
      {fwtest::kViewAndFrame, {"view"}}, {fwtest::kTemplateOnly, {"template"}},
      {fwtest::kAppOnly, {"app"}},
  };
  for (const Case& k : cases) {
    Log().clear();
    EXPECT_TRUE(mdi.OnCmdMsg(k.id, CN_COMMAND, nullptr, nullptr)) << k.id;
    EXPECT_EQ(Log(), k.log) << k.id;
  }
  mdi.child = nullptr;
  Log().clear();
  EXPECT_TRUE(mdi.OnCmdMsg(fwtest::kFrameOnly, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(Log(), std::vector<std::string>{"mdi:101"});
}

TEST(CommandRouting, UpdateRequestsStopAtTheFirstHandlerUnlessItContinues) {
  plat::test::UiSession ui;
  Chain c;
  struct Case {
    UINT id;
    BOOL handled;
    std::vector<std::string> log;
  } cases[] = {
      {fwtest::kViewAndFrame, TRUE, {"view:update"}},
      {fwtest::kFrameOnly, TRUE, {"frame:update"}},
      {fwtest::kTemplateOnly, TRUE, {"template:update"}},
      {fwtest::kAppOnly, TRUE, {"app:update"}},
      {fwtest::kContinued, TRUE, {"view:update:continue", "frame:update:continued"}},
      {fwtest::kDocOnly, FALSE, {}},  // a command handler but no update handler
      {0, FALSE, {}},
  };
  for (const Case& k : cases) {
    Log().clear();
    FwCmdUI state;
    state.m_nID = k.id;
    EXPECT_EQ(c.frame.OnCmdMsg(k.id, CN_UPDATE_COMMAND_UI, &state, nullptr), k.handled) << k.id;
    EXPECT_EQ(Log(), k.log) << k.id;
  }
}

TEST(CommandRouting, QueriesFindTheHandlerWithoutRunningIt) {
  plat::test::UiSession ui;
  Chain c;
  struct Case {
    UINT id;
    int code;
    FwCmdTarget* target;
  } cases[] = {
      {fwtest::kViewAndFrame, CN_COMMAND, &c.view},
      {fwtest::kFrameOnly, CN_COMMAND, &c.frame},
      {fwtest::kDocOnly, CN_COMMAND, &c.doc},
      {fwtest::kTemplateOnly, CN_UPDATE_COMMAND_UI, &c.templ},
      {fwtest::kAppOnly, CN_COMMAND, &c.app},
      {ID_APP_EXIT, CN_COMMAND, &c.app},  // the framework's own entry, after the program's
      {fwtest::kNobody, CN_COMMAND, nullptr},
      {0, CN_COMMAND, nullptr},
  };
  for (const Case& k : cases) {
    FwHandlerInfo info;
    FwCmdUI state;
    EXPECT_EQ(c.frame.OnCmdMsg(k.id, k.code, &state, &info), k.target != nullptr) << k.id;
    EXPECT_EQ(info.target, k.target) << k.id;
    EXPECT_EQ(info.entry != nullptr, k.target != nullptr) << k.id;
  }
  EXPECT_TRUE(Log().empty());
}

TEST(CommandRouting, NotificationsRouteByIdAndCode) {
  plat::test::UiSession ui;
  Chain c;
  EXPECT_TRUE(c.frame.OnCmdMsg(fwtest::kControl, EN_CHANGE, nullptr, nullptr));
  EXPECT_FALSE(c.frame.OnCmdMsg(fwtest::kControl, EN_KILLFOCUS, nullptr, nullptr));
  EXPECT_FALSE(c.frame.OnCmdMsg(fwtest::kControl + 1, EN_CHANGE, nullptr, nullptr));
  EXPECT_FALSE(c.frame.OnCmdMsg(fwtest::kControl, CN_COMMAND, nullptr, nullptr))
      << "a control entry for EN_CHANGE is no command handler";
  NMHDR header{nullptr, fwtest::kControl + 4, NM_CLICK};
  LRESULT result = 0;
  FwNotifyInfo notify{&header, &result};
  EXPECT_TRUE(c.frame.OnCmdMsg(fwtest::kControl + 4, FwNotifyCode(NM_CLICK), &notify, nullptr));
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(c.frame.OnCmdMsg(fwtest::kControl + 4, FwNotifyCode(NM_DBLCLK), &notify, nullptr));
  EXPECT_FALSE(c.frame.OnCmdMsg(fwtest::kControl + 10, FwNotifyCode(NM_CLICK), &notify, nullptr));
  EXPECT_EQ(Log(), (std::vector<std::string>{"frame:en-change", "frame:nm-click:304"}));
}

TEST(CommandRouting, DialogOffersItselfThenItsOwnerThenTheApplication) {
  plat::test::UiSession ui;
  Chain c;
  ASSERT_TRUE(c.frame.CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               {50, 50, 450, 350}, nullptr, 0));
  fwtest::TestDialog dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, u"Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                              {100, 100, 300, 250}, c.frame.m_hWnd, 0));
  struct Case {
    UINT id;
    std::vector<std::string> log;
  } cases[] = {
      {fwtest::kDocOnly, {"dialog:102"}},  // its own first
      {fwtest::kFrameOnly, {"frame"}},     // then the owner, which routes on as a frame
      {fwtest::kAppOnly, {"app"}},
  };
  for (const Case& k : cases) {
    Log().clear();
    EXPECT_TRUE(dialog.OnCmdMsg(k.id, CN_COMMAND, nullptr, nullptr)) << k.id;
    EXPECT_EQ(Log(), k.log) << k.id;
  }
  // A menu command sent to the dialog's window takes the same route.
  Log().clear();
  SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(fwtest::kAppOnly, 0), 0);
  EXPECT_EQ(Log(), std::vector<std::string>{"app"});
  dialog.DestroyWindow();
  c.frame.DestroyWindow();
}

// Regression: a key could run a command whose menu item was greyed (Ctrl+S
// rewrote an unchanged file); the key handlers ask first.
TEST(CommandRouting, ACommandIsEnabledUnlessItsUpdateHandlerGreysIt) {
  plat::test::UiSession ui;
  Chain c;
  struct Case {
    UINT id;
    BOOL enabled;
    std::vector<std::string> log;
  } cases[] = {
      {fwtest::kTemplateOnly, FALSE, {"template:update"}},
      {fwtest::kFrameOnly, TRUE, {"frame:update"}},
      {fwtest::kDocOnly, TRUE, {}},  // no update handler
      {0, FALSE, {}},
  };
  for (const Case& k : cases) {
    Log().clear();
    EXPECT_EQ(FwIsCommandEnabled(&c.frame, k.id), k.enabled) << k.id;
    EXPECT_EQ(Log(), k.log) << k.id;
  }
  EXPECT_FALSE(FwIsCommandEnabled(nullptr, fwtest::kFrameOnly));
}

// ---------------------------------------------------------------------------
// Random routes against a model.

// A target whose handlers are chosen at run time: for each id of 1..40 it
// handles the command, passes it on after a look, or has nothing; for
// update requests it handles, continues, or has nothing.
enum class Cmd { kNone, kHandle, kPass };
enum class Upd { kNone, kHandle, kContinue };

class RandomTarget : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    const bool frame_like = kind == 'F';
    if (frame_like && next_first && next_first->OnCmdMsg(id, code, extra, info)) return TRUE;
    if (Own(id, code, extra)) return TRUE;
    if (!frame_like && next_after && next_after->OnCmdMsg(id, code, extra, info)) return TRUE;
    return frame_like && to_app && FwGetApp() && FwGetApp()->OnCmdMsg(id, code, extra, info);
  }
  BOOL Own(UINT id, int code, void* extra) {
    if (id == 0 || id > 40) return FALSE;
    if (code == CN_COMMAND) {
      const Cmd c = commands[id];
      if (c == Cmd::kNone) return FALSE;
      calls->push_back(name + ":" + std::to_string(id));
      return c == Cmd::kHandle;
    }
    if (code == CN_UPDATE_COMMAND_UI) {
      const Upd u = updates[id];
      if (u == Upd::kNone) return FALSE;
      calls->push_back(name + ":u" + std::to_string(id));
      if (u == Upd::kContinue) static_cast<FwCmdUI*>(extra)->ContinueRouting();
      return u == Upd::kHandle;
    }
    return FALSE;
  }

  char kind = 'V';  // 'F' frame-like (next first, then itself, then the app), 'V' view-like
  std::string name;
  std::map<UINT, Cmd> commands;
  std::map<UINT, Upd> updates;
  RandomTarget* next_first = nullptr;  // a frame's active view
  RandomTarget* next_after = nullptr;  // a view's document
  bool to_app = true;
  std::vector<std::string>* calls = nullptr;
};
const FwCmdMap RandomTarget::kCommandMap{&FwWnd::kCommandMap, {}};

// The rules, written apart from the targets: who is asked in which order,
// and where asking stops.
bool ModelRoute(const RandomTarget* t, UINT id, bool update, std::vector<std::string>* out) {
  if (!t) return false;
  auto own = [&]() {
    if (id == 0 || id > 40) return false;
    if (update) {
      const Upd u = t->updates.at(id);
      if (u == Upd::kNone) return false;
      out->push_back(t->name + ":u" + std::to_string(id));
      return u == Upd::kHandle;
    }
    const Cmd c = t->commands.at(id);
    if (c == Cmd::kNone) return false;
    out->push_back(t->name + ":" + std::to_string(id));
    return c == Cmd::kHandle;
  };
  if (t->kind == 'F') {
    if (ModelRoute(t->next_first, id, update, out)) return true;
    return own();  // the test application handles nothing
  }
  if (own()) return true;
  return ModelRoute(t->next_after, id, update, out);
}

TEST(CommandRoutingProperty, RandomChainsFollowTheModel) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  std::mt19937 rng(20261217);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> calls;
    // frame -> (frame ->)* view -> document-like chain
    std::vector<std::unique_ptr<RandomTarget>> targets;
    const int frames = 1 + static_cast<int>(rng() % 2);
    const int tail = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < frames + tail; ++i) {
      auto t = std::make_unique<RandomTarget>();
      t->kind = i < frames ? 'F' : 'V';
      t->name = std::string(1, t->kind) + std::to_string(i);
      t->calls = &calls;
      for (UINT id = 1; id <= 40; ++id) {
        t->commands[id] = static_cast<Cmd>(rng() % 3);
        t->updates[id] = static_cast<Upd>(rng() % 3);
      }
      targets.push_back(std::move(t));
    }
    for (size_t i = 0; i + 1 < targets.size(); ++i) {
      if (targets[i]->kind == 'F') {
        targets[i]->next_first = targets[i + 1].get();
      } else {
        targets[i]->next_after = targets[i + 1].get();
      }
    }
    // Frames below the top do not go to the application a second time in
    // this model; the application has no handlers of these ids anyway.
    for (int q = 0; q < 30; ++q) {
      const UINT id = static_cast<UINT>(rng() % 42);
      const bool update = rng() % 2;
      calls.clear();
      FwCmdUI state;
      state.m_nID = id;
      const BOOL got = targets[0]->OnCmdMsg(id, update ? CN_UPDATE_COMMAND_UI : CN_COMMAND,
                                            update ? &state : nullptr, nullptr);
      std::vector<std::string> expected;
      const bool want = ModelRoute(targets[0].get(), id, update, &expected);
      ASSERT_EQ(got != FALSE, want) << "round " << round << " id " << id << " update " << update;
      ASSERT_EQ(calls, expected) << "round " << round << " id " << id << " update " << update;
    }
  }
}

}  // namespace

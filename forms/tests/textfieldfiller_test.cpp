#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "forms/tests/textfiller_fixture.h"
#include "js/api/cjs_eventdata.h"
#include "widgets/cpwl_edit.h"

namespace textfiller_test {
namespace {

// The keystroke, validate and format events of a run, with the values the
// script saw.
struct Seen {
  std::string name;
  int32_t commit_key;
  bool will_commit;
  std::string change;
  int32_t sel_start;
  int32_t sel_end;
  std::string value;
  bool field_full;
};

class TextFillerTest : public ::testing::Test {
 protected:
  // Scripts that record what they saw; "K:Name" refuses digits while typing,
  // "F:Name" shows the value with a "#" in front.
  void RecordScripts() {
    forms_test::RecordingRuntime* runtime = fx.Runtime();
    ASSERT_NE(runtime, nullptr);
    auto record = [this](const char* name) {
      return [this, name](CJS_EventData& event) {
        seen.push_back({name, event.GetCommitKey(), event.GetWillCommit(), Utf8(event.GetChange()),
                        event.GetSelStartRef(), event.GetSelEndRef(),
                        event.GetValueText() ? Utf8(*event.GetValueText()) : "-",
                        event.GetFieldFull()});
        return true;
      };
    };
    runtime->behaviours["K:Name"] = [this, record](CJS_EventData& event) {
      record("K")(event);
      const CKL_WideString& change = event.GetChange();
      if (!event.GetWillCommit() && change.GetLength() == 1 && change[0] >= u'0' &&
          change[0] <= u'9')
        event.GetRcRef() = 0;
      return true;
    };
    runtime->behaviours["V:Name"] = [this, record](CJS_EventData& event) {
      record("V")(event);
      if (refuse_validate) event.GetRcRef() = 0;
      return true;
    };
    runtime->behaviours["F:Name"] = [this, record](CJS_EventData& event) {
      record("F")(event);
      if (event.GetValueText()) *event.GetValueText() = u"#" + *event.GetValueText();
      return true;
    };
    runtime->behaviours["K:comb"] = record("K");
  }
  std::string Names() const {
    std::string out;
    for (const Seen& s : seen) out += (out.empty() ? "" : " ") + s.name;
    return out;
  }

  // Before the fixture: its end commits the focused field, running the
  // scripts that write here.
  std::vector<Seen> seen;
  bool refuse_validate = false;
  FillerFixture fx;
};

TEST_F(TextFillerTest, TypingAndTabRunTheKeystrokesThenCommitValidateAndFormat) {
  RecordScripts();
  ASSERT_TRUE(fx.Focus("Name"));
  ASSERT_NE(fx.Edit("Name"), nullptr);
  fx.Edit("Name")->SelectAll();
  fx.Type("abc12");
  ASSERT_EQ(Names(), "K K K K K");
  EXPECT_EQ(seen[0].change, "a");
  EXPECT_EQ(seen[0].value, "old");
  EXPECT_EQ(seen[0].sel_start, 0);
  EXPECT_EQ(seen[0].sel_end, 3);
  EXPECT_FALSE(seen[0].will_commit);
  EXPECT_EQ(seen[3].change, "1");
  EXPECT_EQ(seen[3].value, "abc");
  EXPECT_EQ(fx.EditText("Name"), "abc");
  EXPECT_EQ(fx.Value("Name"), "old");

  seen.clear();
  fx.Tab();
  // The commit keystroke, validate, then format; the appearance regenerated
  // with the stored value runs the format script again each time, and every
  // run formats the stored value.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(Names().substr(0, 5), "K V F");
  EXPECT_EQ(seen[0].commit_key, 3);
  EXPECT_TRUE(seen[0].will_commit);
  EXPECT_EQ(seen[0].value, "abc");
  EXPECT_EQ(seen[1].value, "abc");
  for (size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i].value, "abc") << i;
  EXPECT_EQ(fx.Value("Name"), "abc");
  EXPECT_EQ(fx.document->GetFocusAnnot(), nullptr);
  EXPECT_TRUE(fx.document->IsModified());
  // Leaving a text field keeps its edit until editing ends.
  EXPECT_EQ(fx.Filler("Name")->IsFocused(), 0);
}

TEST_F(TextFillerTest, CommitKeyFollowsTheInputThatEndedTheEditing) {
  RecordScripts();
  struct Case {
    const char* how;
    int32_t commit_key;
  } cases[] = {{"return", 2}, {"click", 1}, {"tab", 3}};
  for (const Case& c : cases) {
    ASSERT_TRUE(fx.Focus("Name")) << c.how;
    fx.Edit("Name")->SelectAll();
    fx.Type(std::string("v") + c.how);
    seen.clear();
    if (std::string(c.how) == "return") {
      fx.KeyInput(13);
      fx.Char(13);
      // Return commits and ends the editing; the field keeps the focus.
      EXPECT_EQ(fx.Edit("Name"), nullptr);
      EXPECT_EQ(fx.document->GetFocusAnnot(), fx.Widget("Name"));
      fx.document->KillFocusAnnot(0);
    } else if (std::string(c.how) == "click") {
      fx.ClickInput();
      fx.document->KillFocusAnnot(0);
    } else {
      fx.Tab();
    }
    ASSERT_FALSE(seen.empty()) << c.how;
    EXPECT_EQ(seen[0].name, "K") << c.how;
    EXPECT_EQ(seen[0].commit_key, c.commit_key) << c.how;
    EXPECT_EQ(fx.Value("Name"), std::string("v") + c.how);
  }
}

TEST_F(TextFillerTest, RefusedValidationPutsTheEditBackAndStoresNothing) {
  RecordScripts();
  refuse_validate = true;
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("new");
  fx.Tab();
  EXPECT_EQ(Names().find('F'), std::string::npos) << Names();
  EXPECT_EQ(fx.Value("Name"), "old");
  EXPECT_EQ(fx.EditText("Name"), "old");
  EXPECT_FALSE(fx.document->IsModified());
  EXPECT_EQ(fx.Undo()->CanUndo(fx.document.get()), 0);
}

TEST_F(TextFillerTest, RefusedCommitKeystrokePutsTheEditBack) {
  RecordScripts();
  forms_test::RecordingRuntime* runtime = fx.Runtime();
  runtime->behaviours["K:Name"] = [](CJS_EventData& event) {
    if (event.GetWillCommit()) event.GetRcRef() = 0;
    return true;
  };
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("new");
  fx.Tab();
  EXPECT_EQ(fx.Value("Name"), "old");
  EXPECT_EQ(fx.EditText("Name"), "old");
  EXPECT_EQ(Names().find('V'), std::string::npos) << Names();
}

TEST_F(TextFillerTest, KeystrokeScriptThatChangesTheChangeInsertsItOnce) {
  RecordScripts();
  fx.Runtime()->behaviours["K:Name"] = [](CJS_EventData& event) {
    CKL_WideString& change = event.GetChange();
    if (change == CKL_WideString(u"a")) change = u"AA";
    return true;
  };
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("ab");
  EXPECT_EQ(fx.EditText("Name"), "AAb");
}

TEST_F(TextFillerTest, KeystrokeScriptThatMovesTheFocusCommitsUnvalidated) {
  RecordScripts();
  CReader_Widget* memo = fx.Widget("memo");
  fx.Runtime()->behaviours["K:Name"] = [this, memo](CJS_EventData& event) {
    seen.push_back({"K", 0, event.GetWillCommit(), Utf8(event.GetChange()), 0, 0, "", false});
    if (event.GetChange() == CKL_WideString(u"y")) fx.document->SetFocusAnnot(memo);
    return true;
  };
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("xy");
  EXPECT_EQ(fx.document->GetFocusAnnot(), memo);
  // Only the two typing keystrokes ran as keystrokes: the commit keystroke,
  // validate and format runs were skipped while the keystroke run was busy
  // (the appearances regenerated with the stored value still format it).
  EXPECT_EQ(Names().substr(0, 3), "K K");
  EXPECT_EQ(Names().find('V'), std::string::npos) << Names();
  for (const Seen& s : seen) EXPECT_FALSE(s.name == "K" && s.will_commit);
  EXPECT_EQ(fx.Value("Name").substr(0, 1), "x");
  EXPECT_EQ(fx.Filler("Name")->IsFocused(), 0);
}

TEST_F(TextFillerTest, EscapeDropsTheTypingWithoutCommitting) {
  RecordScripts();
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Type("xyz");
  seen.clear();
  fx.KeyInput(27);
  fx.Char(27);
  EXPECT_EQ(fx.Edit("Name"), nullptr);
  fx.Tab();
  EXPECT_TRUE(seen.empty()) << Names();
  EXPECT_EQ(fx.Value("Name"), "old");
}

TEST_F(TextFillerTest, TabIntoAFieldSelectsItsTextAndAClickDoesNot) {
  fx.ClickInput();
  ASSERT_TRUE(fx.Focus("Name"));
  int32_t start = -2, end = -2;
  fx.Edit("Name")->GetSel(start, end);
  EXPECT_EQ(start, end);
  fx.document->KillFocusAnnot(0);

  fx.KeyInput(9);
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
}

TEST_F(TextFillerTest, TabCharacterIsConsumedAndReturnBreaksALineInAMultiLineField) {
  ASSERT_TRUE(fx.Focus("memo"));
  fx.Type("a");
  fx.Char(9);
  fx.KeyInput(13);
  fx.Char(13);
  fx.Type("b");
  const std::string text = fx.EditText("memo");
  EXPECT_EQ(text.find('\t'), std::string::npos) << text;
  EXPECT_NE(text.find('b'), std::string::npos) << text;
  EXPECT_NE(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(fx.Edit("memo"), nullptr);
}

TEST_F(TextFillerTest, CombFieldTakesFiveCharactersAndReportsFieldFull) {
  RecordScripts();
  ASSERT_TRUE(fx.Focus("comb"));
  fx.Type("abcdef");
  EXPECT_EQ(fx.EditText("comb"), "abcde");
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_FALSE(seen[4].field_full);
  EXPECT_EQ(seen[4].change, "e");
  EXPECT_TRUE(seen[5].field_full);
  EXPECT_EQ(seen[5].change, "");
  EXPECT_EQ(seen[5].value, "abcde");
}

TEST_F(TextFillerTest, MaxLenLimitsAPlainField) {
  ASSERT_TRUE(fx.Focus("max"));
  fx.Type("abcdef");
  EXPECT_EQ(fx.EditText("max"), "abc");
  EXPECT_EQ(fx.Filler("max")->IsWidgetFull(fx.page_view), 1);
}

// The edits cut both values to their limits; leaving them untouched is no
// change of the user's, so nothing is committed, stored or recorded.
TEST_F(TextFillerTest, AVisitWithoutTypingStoresNothingAndRunsNoCommit) {
  RecordScripts();
  fx.Widget("comb")->SetValue(u"1234567", false);
  fx.Widget("max")->SetValue(u"abcdef", false);
  ASSERT_FALSE(fx.document->IsModified());
  for (const char* name : {"comb", "max"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fx.Focus(name));
    fx.Tab();
  }
  EXPECT_EQ(fx.Value("comb"), "1234567");
  EXPECT_EQ(fx.Value("max"), "abcdef");
  EXPECT_EQ(Names(), "");
  EXPECT_FALSE(fx.document->IsModified());
  EXPECT_EQ(fx.Undo()->CanUndo(fx.document.get()), 0);
  // Typing is a change even where it ends at the stored text's cut.
  ASSERT_TRUE(fx.Focus("max"));
  fx.Edit("max")->SelectAll();
  fx.Type("xyz");
  fx.Tab();
  EXPECT_EQ(fx.Value("max"), "xyz");
  EXPECT_TRUE(fx.document->IsModified());
}

TEST_F(TextFillerTest, TypingStepsUndoFirstThenTheFieldChange) {
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("ab");
  CReader_UndoManager* undo = fx.Undo();
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->IsSecondaryActive(fx.document.get()), 1);
  EXPECT_EQ(Utf8(undo->GetUndoMenuText(fx.document.get())).find("Input") != std::string::npos, true)
      << Utf8(undo->GetUndoMenuText(fx.document.get()));
  undo->Undo(fx.document.get());
  EXPECT_EQ(fx.EditText("Name"), "a");
  undo->Redo(fx.document.get());
  EXPECT_EQ(fx.EditText("Name"), "ab");

  fx.Tab();
  EXPECT_EQ(undo->IsSecondaryActive(fx.document.get()), 0);
  EXPECT_EQ(fx.Value("Name"), "ab");
  EXPECT_NE(Utf8(undo->GetUndoMenuText(fx.document.get())).find("Change 'Name' Value"),
            std::string::npos)
      << Utf8(undo->GetUndoMenuText(fx.document.get()));
  undo->Undo(fx.document.get());
  EXPECT_EQ(fx.Value("Name"), "old");
  // The next focus shows the restored value.
  ASSERT_TRUE(fx.Focus("Name"));
  EXPECT_EQ(fx.EditText("Name"), "old");
  fx.document->KillFocusAnnot(0);
  undo->Redo(fx.document.get());
  EXPECT_EQ(fx.Value("Name"), "ab");
}

TEST_F(TextFillerTest, FieldUndoWhileTypingEndsTheEditingFirst) {
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("one");
  fx.Tab();
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Type("x");
  CReader_UndoManager* undo = fx.Undo();
  auto top_is_input = [&] {
    return Utf8(undo->GetUndoMenuText(fx.document.get())).find("Input") != std::string::npos;
  };
  for (int i = 0; i < 10 && top_is_input(); ++i) undo->Undo(fx.document.get());
  EXPECT_EQ(fx.EditText("Name"), "one");
  ASSERT_EQ(fx.document->GetFocusAnnot(), fx.Widget("Name"));
  undo->Undo(fx.document.get());  // a main step: the editing ends first
  EXPECT_EQ(fx.document->GetFocusAnnot(), nullptr);
  EXPECT_EQ(undo->IsSecondaryActive(fx.document.get()), 0);
  EXPECT_EQ(fx.Value("Name"), "old");
}

TEST_F(TextFillerTest, EditMenuActsOnTheFocusedField) {
  ASSERT_TRUE(fx.Focus("Name"));
  EXPECT_EQ(fx.filler->CanSelectAll(fx.document.get(), fx.Widget("Name")), 1);
  fx.filler->SelectAll(fx.document.get(), fx.Widget("Name"));
  int32_t start = 0, end = 0;
  fx.Edit("Name")->GetSel(start, end);
  EXPECT_EQ(end - start, 3);
  EXPECT_EQ(fx.filler->CanDelete(fx.document.get(), fx.Widget("Name")), 1);
  EXPECT_EQ(fx.filler->CanCopy(fx.document.get(), fx.Widget("Name")), 1);
  fx.filler->DeleteSelection(fx.document.get(), fx.Widget("Name"));
  EXPECT_EQ(fx.EditText("Name"), "");
  fx.filler->DeselectAll(fx.document.get(), fx.Widget("Name"));
  EXPECT_EQ(fx.filler->CanCopy(fx.document.get(), fx.Widget("Name")), 0);
}

TEST_F(TextFillerTest, AChangedAppearanceRebuildsTheEditAndKeepsTheTyping) {
  ASSERT_TRUE(fx.Focus("Name"));
  fx.Edit("Name")->SelectAll();
  fx.Type("ty");
  fx.Widget("Name")->ResetAppearance(nullptr, false);
  CPWL_Wnd* after = fx.Filler("Name")->GetWidget(fx.page_view, true);
  ASSERT_NE(after, nullptr);
  auto* data = static_cast<CReader_FillerWidgetData*>(after->GetAttachedData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->appearance_age, fx.Widget("Name")->GetAppearanceAge());
  EXPECT_EQ(fx.EditText("Name"), "ty");

  // A changed value as well: the rebuilt edit shows the field's value.
  fx.Widget("Name")->ResetAppearance(nullptr, true);
  fx.Filler("Name")->GetWidget(fx.page_view, true);
  EXPECT_EQ(fx.EditText("Name"), "old");
}

TEST_F(TextFillerTest, PasswordTextIsStoredLikeAnyOther) {
  ASSERT_TRUE(fx.Focus("pw"));
  fx.Type("s3cret");
  fx.Tab();
  EXPECT_EQ(fx.Value("pw"), "s3cret");
}

}  // namespace
}  // namespace textfiller_test

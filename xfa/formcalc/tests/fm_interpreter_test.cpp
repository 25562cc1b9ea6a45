// The interpreter over assembled code units and the fake host.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_builtins.h"
#include "xfa/formcalc/fm_interpreter.h"
#include "xfa/formcalc/fm_opcodes.h"
#include "xfa/formcalc/tests/fm_assembler.h"
#include "xfa/formcalc/tests/fm_test_host.h"

namespace fm_interpreter_test {

namespace {

std::string Text(const CFormcalc_Value& value) { return U8(value.ToStringValue().View()); }

class FormcalcInterpreterTest : public testing::Test {
 protected:
  void SetUp() override { host_.BeginRun(); }

  // a has three children b, each with one child c; c's default values are
  // "c0", "c1", "c2"; b2 has the text property p.
  void BuildTree() {
    a_ = host_.NewNode(u"A");
    host_.AddChild(host_.root, u"a", a_);
    for (int i = 0; i < 3; ++i) {
      b_[i] = host_.NewNode(u"b" + std::u16string(1, u'0' + i));
      c_[i] = host_.NewNode(u"c" + std::u16string(1, u'0' + i));
      host_.AddChild(a_, u"b", b_[i]);
      host_.AddChild(b_[i], u"c", c_[i]);
    }
    host_.NodeOf(b_[2])->properties[u"p"] = u"text";
    host_.get_calls.clear();
    host_.has_calls.clear();
  }

  // Defines the user function name(parameters...) over the assembly.
  void DefineFunction(const std::u16string& name, std::vector<std::u16string> parameters,
                      const std::string& assembly) {
    auto decl = std::make_shared<CFormcalc_FunctionDecl>();
    decl->name = name;
    decl->parameters = std::move(parameters);
    decl->code = std::make_unique<CFormcalc_CodeUnit>(FM_AssembleOrDie(assembly));
    decl->scope = std::make_unique<CFormcalc_Object>();
    host_.context->GetGlobalScope()->Table().InsertOwned(
        name, std::make_unique<CFormcalc_FunctionObject>(decl), 0);
  }

  FakeHost host_;
  CFormcalc_Object* a_ = nullptr;
  CFormcalc_Object* b_[3] = {};
  CFormcalc_Object* c_[3] = {};
};

TEST_F(FormcalcInterpreterTest, LoadsMovesAndTheirListing) {
  const char* assembly = R"(
    LOAD_NUMBER r1, 2.5
    LOAD_STRING r2, "abc"
    LOAD_BOOLEAN r3, 1
    @2 LOAD_NULL r4
    LOAD_OBJECT r6, 0
    MOVE r1, r5
    NOP
    SET_RESULT r5
    NOP_END
    END
  )";
  CFormcalc_CodeUnit unit = FM_AssembleOrDie(assembly);
  unit.objects.push_back(host_.root);
  EXPECT_EQ(FM_ListCode(unit),
            "0000 (1) LOAD_NUMBER r1, 2.5\n"
            "0004 (1) LOAD_STRING r2, \"abc\"\n"
            "0007 (1) LOAD_BOOLEAN r3, 1\n"
            "0011 (2) LOAD_NULL r4\n"
            "0013 (1) LOAD_OBJECT r6, object 0\n"
            "0016 (1) MOVE r1, r5\n"
            "0019 (1) NOP\n"
            "0020 (1) SET_RESULT r5\n"
            "0022 (1) NOP_END\n"
            "0023 (1) END\n");
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute(unit, &result), "");
  EXPECT_EQ(Text(result), "2.5");
}

TEST_F(FormcalcInterpreterTest, ResultStartsAsZero) {
  CFormcalc_Value result;
  result.SetString(u"old");
  EXPECT_EQ(host_.Execute("END", &result), "");
  EXPECT_EQ(result.Type(), FM_VT_NUMBER);
  EXPECT_EQ(result.Number(), 0);
}

constexpr const char* kLoop = R"(
    LOAD_NUMBER r1, 0
    LOAD_NUMBER r2, 1
    LOAD_NUMBER r3, 5
    LOAD_NUMBER r4, 1
  top:
    LE r2, r3, r5
    JUMP_IF_FALSE done, r5
    ADD r1, r2, r1
    ADD r2, r4, r2
    JUMP top
  done:
    SET_RESULT r1
    END
)";

TEST_F(FormcalcInterpreterTest, JumpsRunALoop) {
  CFormcalc_CodeUnit unit = FM_AssembleOrDie(kLoop);
  std::string listing = FM_ListCode(unit);
  EXPECT_EQ(listing.substr(listing.find("0016")),
            "0016 (1) LE r2, r3, r5\n"
            "0020 (1) JUMP_IF_FALSE -> 0033, r5\n"
            "0023 (1) ADD r1, r2, r1\n"
            "0027 (1) ADD r2, r4, r2\n"
            "0031 (1) JUMP -> 0016\n"
            "0033 (1) SET_RESULT r1\n"
            "0035 (1) END\n");
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute(unit, &result), "");
  EXPECT_EQ(Text(result), "15");

  CFormcalc_Value truthy;
  EXPECT_EQ(host_.Execute(R"(
    LOAD_STRING r1, "2x"
    LOAD_NUMBER r2, 1
    JUMP_IF_TRUE skip, r1
    LOAD_NUMBER r2, 2
  skip:
    SET_RESULT r2
  )",
                          &truthy),
            "");
  EXPECT_EQ(Text(truthy), "1");
}

TEST_F(FormcalcInterpreterTest, RunBudgetAndStopFlagEndTheRun) {
  CFormcalc_CodeUnit unit = FM_AssembleOrDie(kLoop);
  host_.run->budget = 3;
  EXPECT_EQ(host_.Execute(unit, nullptr), "the script ran longer than allowed");
  EXPECT_EQ(host_.sink.Code(), FM_ERROR_BUDGET);

  host_.run->budget = -1;
  host_.run->stop = true;
  EXPECT_EQ(host_.Execute("top:\nJUMP top", nullptr), "the script was stopped");
  EXPECT_EQ(host_.sink.Code(), FM_ERROR_STOPPED);
}

TEST_F(FormcalcInterpreterTest, EveryOperator) {
  struct Case {
    const char* opcode;
    const char* result;
  };
  const Case binary[] = {
      {"ADD", "9"},   {"SUB", "5"},    {"MUL", "14"},  {"DIV", "3.5"},
      {"OR", "true"}, {"AND", "true"}, {"GT", "true"}, {"LT", "false"},
      {"GE", "true"}, {"LE", "false"}, {"EQ", "0"},    {"NE", "1"},
  };
  for (const Case& c : binary) {
    SCOPED_TRACE(c.opcode);
    CFormcalc_Value result;
    std::string code = std::string("LOAD_NUMBER r1, 7\nLOAD_STRING r2, \"2\"\n") + c.opcode +
                       " r1, r2, r3\nSET_RESULT r3\n";
    EXPECT_EQ(host_.Execute(code, &result), "");
    EXPECT_EQ(Text(result), c.result);
  }
  const Case unary[] = {{"PLUS", "3 3"}, {"NEGATE", "-3 -3"}, {"NOT", "0 0"}};
  for (const Case& c : unary) {
    SCOPED_TRACE(c.opcode);
    // The source slot is overwritten with the number too.
    CFormcalc_Value result;
    std::string code =
        std::string("LOAD_STRING r1, \"3abc\"\n") + c.opcode + " r1, r2\nSET_RESULT r1\nEND\n";
    EXPECT_EQ(host_.Execute(code, &result), "");
    std::string source = Text(result);
    code = std::string("LOAD_STRING r1, \"3abc\"\n") + c.opcode + " r1, r2\nSET_RESULT r2\n";
    EXPECT_EQ(host_.Execute(code, &result), "");
    EXPECT_EQ(source + " " + Text(result), c.result);
  }
}

TEST_F(FormcalcInterpreterTest, ArrayOperandIsError1033) {
  BuildTree();
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 0
    LOAD_NUMBER r3, 1
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    LOAD_NUMBER r6, 1
    MUL r6, r5, r7
  )"),
            "'+' operator can not support array calculate");
}

TEST_F(FormcalcInterpreterTest, DeclareStoreAndLoadNames) {
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute(R"(
    DECLARE x
    LOAD_NAME r1, x
    LOAD_NUMBER r2, 1
    ADD r1, r2, r3
    STORE_NAME r3, x
    LOAD_NAME r4, x
    SET_RESULT r4
  )",
                          &result),
            "");
  // An unset variable plus 1 is still the unset number.
  EXPECT_EQ(Text(result), "9221120237041090560");

  EXPECT_EQ(host_.Execute("@7 LOAD_NAME r1, nosuch"), "undefined identifier 'nosuch'");
  EXPECT_EQ(host_.sink.Line(), 7);
  EXPECT_EQ(host_.sink.Code(), 1008);
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r1, 1\nSTORE_NAME r1, nosuch"),
            "undefined identifier 'nosuch'");
}

TEST_F(FormcalcInterpreterTest, DeclaringABuiltinNameInTheGlobalScopeIsRefused) {
  host_.run->PopScope();  // the this object: the global scope is on top
  EXPECT_EQ(host_.Execute("DECLARE abs"), "can't modify the 'abs' value");
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r1, 1\nSTORE_NAME r1, abs"), "undefined identifier 'abs'");
  // A block scope above it takes the name freely.
  EXPECT_EQ(host_.Execute("PUSH_SCOPE\nDECLARE abs\nPOP_SCOPE"), "");
}

TEST_F(FormcalcInterpreterTest, RefusedDeclarationOfAClaimedName) {
  FakeNode* root = host_.NodeOf(host_.root);
  root->claims_everything = true;
  root->refuse_put = true;
  EXPECT_EQ(host_.Execute("DECLARE x"), "compiler error");
  EXPECT_EQ(host_.put_calls, std::vector<std::u16string>{u"x"});
  root->put_error = u"x is locked";
  EXPECT_EQ(host_.Execute("DECLARE x"), "x is locked");
  EXPECT_EQ(host_.sink.Code(), 38);
}

TEST_F(FormcalcInterpreterTest, MembersOfHostObjects) {
  BuildTree();
  host_.NodeOf(a_)->declared = u"decl";
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    GET_MEMBER r1, declared, r2
    SET_RESULT r2
  )",
                          &result),
            "");
  EXPECT_EQ(Text(result), "decl");
  EXPECT_EQ(host_.getter_calls, std::vector<std::u16string>{u"declared"});

  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 42
    SET_MEMBER r1, declared, r2
    LOAD_STRING r3, "v"
    SET_MEMBER r1, q, r3
  )"),
            "can not found container 'q'");
  EXPECT_EQ(host_.NodeOf(a_)->declared, u"42");

  host_.NodeOf(a_)->properties[u"q"] = u"old";
  host_.put_calls.clear();
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_STRING r3, "new"
    SET_MEMBER_HASH r1, q, r3
  )"),
            "");
  EXPECT_EQ(host_.NodeOf(a_)->properties[u"q"], u"new");
  EXPECT_EQ(host_.put_calls, std::vector<std::u16string>{u"#q"});

  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    GET_MEMBER r1, missing, r2
  )"),
            "can not found container 'missing'");

  // A declared setter that fails with an error value: its text is the error.
  host_.NodeOf(a_)->setter_fails = true;
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 1
    SET_MEMBER r1, declared, r2
  )"),
            "A : B");
}

TEST_F(FormcalcInterpreterTest, SomAccessorChains) {
  BuildTree();
  CFormcalc_Value result;
  // a.b[2].c
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 2
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    GET_MEMBER r5, c, r6
    SET_RESULT r6
  )",
                          &result),
            "");
  EXPECT_EQ(result.Object(), c_[2]);
  EXPECT_EQ(Text(result), "c2");
  EXPECT_EQ(host_.get_calls, (std::vector<std::u16string>{u"a", u"b[2]", u"c", u"{default}"}));

  EXPECT_EQ(FM_ListCode(FM_AssembleOrDie(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 2
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    GET_MEMBER r5, c, r6
    SET_ACCESSOR r0, r6, c
    TAKE_ACCESSOR r0, r7, c
    SET_ALL r5, x, r6
    GET_MEMBER_DOTDOT r5, c, r6
  )")),
            "0000 (1) LOAD_NAME_BASE r1, a\n"
            "0003 (1) LOAD_NUMBER r2, 2\n"
            "0007 (1) LOAD_NUMBER r3, 0\n"
            "0011 (1) LOAD_BOOLEAN r4, 0\n"
            "0015 (1) RESOLVE r1, b, r3, r2, r4, r5\n"
            "0022 (1) GET_MEMBER r5, c, r6\n"
            "0026 (1) SET_ACCESSOR r0, r6, c\n"
            "0030 (1) TAKE_ACCESSOR r0, r7, c\n"
            "0034 (1) SET_ALL r5, x, r6\n"
            "0038 (1) GET_MEMBER_DOTDOT r5, c, r6\n");

  // a.b[*].c: an array of the c values.
  host_.get_calls.clear();
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 0
    LOAD_NUMBER r3, 1
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    GET_MEMBER r5, c, r6
    SET_RESULT r6
  )",
                          &result),
            "");
  ASSERT_EQ(result.ArrayCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(result.ArrayItem(i)->Object(), c_[i]);
  EXPECT_EQ(host_.get_calls, (std::vector<std::u16string>{u"a", u"b[*]", u"c", u"c", u"c"}));

  // a..b[+1] and a.#c[-1]: the handlers see the prefixed texts.
  host_.get_calls.clear();
  host_.has_calls.clear();
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 1
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 1
    RESOLVE_DOTDOT r1, b, r3, r2, r4, r5
    SET_RESULT r5
  )",
                          &result),
            "");
  EXPECT_EQ(result.Object(), b_[1]);
  EXPECT_EQ(host_.has_calls, (std::vector<std::u16string>{u"a", u".b[+1]"}));
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, -1
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 1
    RESOLVE_HASH r1, c, r3, r2, r4, r5
  )"),
            "can not found container '#c[-1]'");
  EXPECT_EQ(host_.has_calls.back(), u"#c[-1]");

  // $[0]
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NUMBER r2, 0
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, $, r3, r2, r4, r5
  )"),
            "invalidate expression '$[0]'");

  // A member of a text: error 1036 with the path so far.
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 2
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    GET_MEMBER r5, p, r6
    GET_MEMBER r6, q, r7
  )"),
            "an attempt was made to reference property 'q' of a non-object in SOM expression "
            "a.b[2].p");
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r1, 1\nGET_ALL r1, r2"),
            "an attempt was made to reference property '*' of a non-object in SOM expression ");
}

TEST_F(FormcalcInterpreterTest, AssignAndTakeThroughTheLastContainer) {
  BuildTree();
  // a.b[1] = 5 writes the property b[1] of a.
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 1
    LOAD_NUMBER r3, 0
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    LOAD_NUMBER r6, 5
    SET_ACCESSOR r0, r6, b
  )"),
            "");
  EXPECT_EQ(host_.put_calls, std::vector<std::u16string>{u"b[1]"});

  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r2, 0
    LOAD_NUMBER r3, 1
    LOAD_BOOLEAN r4, 0
    RESOLVE r1, b, r3, r2, r4, r5
    TAKE_ACCESSOR r0, r6, b
    SET_RESULT r6
  )",
                          &result),
            "");
  EXPECT_EQ(result.Object(), a_);
  // Without a resolved container there is nothing to take.
  EXPECT_EQ(host_.Execute("TAKE_ACCESSOR r0, r1, x"),
            "an attempt was made to reference property 'x' of a non-object in SOM expression ");
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r1, 1\nSET_ACCESSOR r0, r1, x"), "");
}

TEST_F(FormcalcInterpreterTest, BuiltinCallsAndArgumentCounts) {
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r2, -1\nCALL ABS, 1, r1, r2\nSET_RESULT r1", &result), "");
  EXPECT_EQ(Text(result), "1");
  EXPECT_EQ(host_.Execute("CALL abs, 0, r1"), "function 'abs' has not 0 parameters");
  EXPECT_EQ(host_.Execute("CALL Mod, 3, r1, r2, r3, r4"), "function 'Mod' has not 3 parameters");
  EXPECT_EQ(host_.Execute("CALL sum, 4, r1, r2, r3, r4, r5"), "");  // no maximum
  EXPECT_EQ(host_.Execute("CALL nosuch, 0, r1"), "can not found 'nosuch' function");
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r1, 1\nCALL_METHOD r1, add, 0, r2"),
            "can not found method 'add'");
  // Arguments must be consecutive slots.
  EXPECT_EQ(host_.Execute("CALL abs, 2, r1, r2, r4"), "invalidate instruction");
}

TEST_F(FormcalcInterpreterTest, HostMethods) {
  BuildTree();
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute(R"(
    LOAD_NAME_BASE r1, a
    LOAD_NUMBER r3, 3
    LOAD_NUMBER r4, 4
    CALL_METHOD r1, add, 2, r2, r3, r4
    SET_RESULT r2
  )",
                          &result),
            "");
  EXPECT_EQ(Text(result), "7");
  EXPECT_EQ(FM_ListCode(FM_AssembleOrDie("CALL_METHOD r1, add, 2, r2, r3, r4\nCALL f, 0, r5")),
            "0000 (1) CALL_METHOD r1, add, 2, r2, r3, r4\n0007 (1) CALL f, 0, r5\n");
  // Arguments up to the maximum are optional: the host sees none.
  EXPECT_EQ(
      host_.Execute("LOAD_NAME_BASE r1, a\nCALL_METHOD r1, add, 0, r2\nSET_RESULT r2", &result),
      "");
  EXPECT_EQ(Text(result), "0");
  EXPECT_EQ(host_.Execute("LOAD_NAME_BASE r1, a\nCALL_METHOD r1, add, 3, r2, r3, r4, r5"),
            "function 'add' has not 3 parameters");
  // A method without a maximum is called without arguments too.
  EXPECT_EQ(host_.Execute("LOAD_NAME_BASE r1, a\nCALL_METHOD r1, fail, 0, r2"), "fail : refused");
  EXPECT_EQ(host_.Execute("LOAD_NAME_BASE r1, a\nCALL_METHOD r1, fail, 3, r2, r3, r4, r5"),
            "fail : refused");
  EXPECT_EQ(host_.sink.Code(), 38);
  // The this object's own methods are found by name.
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r2, 1\nCALL add, 1, r1, r2\nSET_RESULT r1", &result), "");
  EXPECT_EQ(Text(result), "1");
}

TEST_F(FormcalcInterpreterTest, RecursiveUserFunctionSharesItsScope) {
  // g(n): if n > 0 then g(n - 1) endif; n
  DefineFunction(u"g", {u"n"}, R"(
    LOAD_NAME r1, n
    LOAD_NUMBER r2, 0
    GT r1, r2, r3
    JUMP_IF_FALSE done, r3
    LOAD_NUMBER r4, 1
    SUB r1, r4, r5
    CALL g, 1, r6, r5
  done:
    LOAD_NAME r7, n
    SET_RESULT r7
    END
  )");
  CFormcalc_Value result;
  EXPECT_EQ(host_.Execute("LOAD_NUMBER r2, 3\nCALL g, 1, r1, r2\nSET_RESULT r1", &result), "");
  // The inner calls overwrote the outer n.
  EXPECT_EQ(Text(result), "0");
  EXPECT_EQ(host_.Execute("CALL G, 2, r1, r2, r3"), "function 'G' has not 2 parameters");
  EXPECT_EQ(host_.run->call_depth, 0);
}

TEST_F(FormcalcInterpreterTest, ErrorInsideAFunctionEndsTheCaller) {
  DefineFunction(u"bad", {}, "PUSH_SCOPE\nPUSH_SCOPE\nLOAD_NAME r1, nosuch\nEND");
  size_t scopes = host_.run->ScopeCount();
  EXPECT_EQ(host_.Execute("CALL bad, 0, r1\nLOAD_NAME r2, other"), "undefined identifier 'nosuch'");
  EXPECT_EQ(host_.run->ScopeCount(), scopes);
}

TEST_F(FormcalcInterpreterTest, CallDepthIsBounded) {
  DefineFunction(u"deep", {}, "CALL deep, 0, r1\nEND");
  EXPECT_EQ(host_.Execute("CALL deep, 0, r1"), "function calls nested deeper than 200 levels");
  EXPECT_EQ(host_.sink.Code(), FM_ERROR_CALL_DEPTH);
  EXPECT_EQ(host_.run->call_depth, 0);
}

TEST_F(FormcalcInterpreterTest, DeepestNestingFitsASmallStack) {
  DefineFunction(u"deep", {}, "CALL deep, 0, r1\nEND");
  std::string text;
  // 1 MiB of stack, as a worker thread of the host may have.
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread;
  struct Job {
    FakeHost* host;
    std::string* text;
    CFormcalc_CodeUnit unit;
  } job{&host_, &text, FM_AssembleOrDie("CALL deep, 0, r1")};
  auto body = [](void* data) -> void* {
    auto* job = static_cast<Job*>(data);
    CFormcalc_CurrentRun current(job->host->run.get());
    *job->text = job->host->Execute(job->unit, nullptr);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(text, "function calls nested deeper than 200 levels");
}

TEST_F(FormcalcInterpreterTest, InvalidInstructions) {
  const char* cases[] = {
      "WORD 7",                               // gap in the set
      "WORD 10",                              // gap in the set
      "PRINT r1",                             // never executed
      "WORD 53",                              // past the set
      "WORD 65535",                           // past the set
      "WORD 9",                               // truncated LOAD_NUMBER
      "LOAD_STRING r1, \"x\"\nWORD 12 16 5",  // string index out of the pool
      "WORD 8 16 17",                         // slot not on a slot boundary
      "WORD 8 16 4000",                       // slot past the frame
      "WORD 19 100",                          // jump out of the code
      "POP_SCOPE",                            // below the scopes this code pushed
  };
  for (const char* code : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(host_.Execute(code), "invalidate instruction");
    EXPECT_EQ(host_.sink.Code(), 1026);
  }
  EXPECT_EQ(host_.Execute("WORD 589831"), "invalidate instruction");  // opcode 7, line 9
  EXPECT_EQ(host_.sink.Line(), 9);
  // A zero word is STOP.
  EXPECT_EQ(host_.Execute("WORD 0\nWORD 7"), "");
  CFormcalc_CodeUnit unit = FM_AssembleOrDie("WORD 7\nPRINT r1\nWORD 9");
  EXPECT_EQ(FM_ListCode(unit), "0000 (0) invalid 7\n0001 (1) PRINT r1\n0003 (0) invalid 9\n");
}

int Throwing(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value*, int,
             CFormcalc_Value*) {
  throw CFormcalc_Error(u"boom");
}

TEST_F(FormcalcInterpreterTest, ErrorObjectsPassThroughAndReleaseEverything) {
  host_.context->GetGlobalScope()->Table().InsertOwned(
      u"boom", std::make_unique<CFormcalc_BuiltinObject>(u"boom", Throwing, 0, 0), 0);
  DefineFunction(u"inner", {}, R"(
    LOAD_STRING r1, "held by the frame"
    PUSH_SCOPE
    CALL boom, 0, r2
  )");
  size_t scopes = host_.run->ScopeCount();
  try {
    host_.Execute("LOAD_STRING r1, \"outer\"\nCALL inner, 0, r2");
    ADD_FAILURE() << "no error object";
  } catch (const CFormcalc_Error& error) {
    EXPECT_EQ(U8(error.Text()), "boom");
  }
  EXPECT_EQ(host_.run->ScopeCount(), scopes);
  EXPECT_EQ(host_.run->call_depth, 0);
}

TEST_F(FormcalcInterpreterTest, ResolveAndStoreWalkTheScopesFromTheTop) {
  host_.run->PushOwnedScope(std::make_unique<CFormcalc_Object>());
  CFormcalc_Value one;
  one.SetNumber(1);
  host_.run->TopScope()->SetProperty(host_.run.get(), u"x", one, 0);
  host_.root->SetProperty(host_.run.get(), u"x", one, 0);
  CFormcalc_Value two;
  two.SetNumber(2);
  EXPECT_EQ(FM_Store(host_.run.get(), u"x", two), 0);
  CFormcalc_Value value;
  EXPECT_TRUE(FM_Resolve(host_.run.get(), u"x", &value));
  EXPECT_EQ(value.Number(), 2);
  EXPECT_TRUE(host_.root->GetProperty(host_.run.get(), u"x", &value, nullptr));
  EXPECT_EQ(value.Number(), 1);
  EXPECT_NE(FM_Store(host_.run.get(), u"nowhere", two), 0);
  EXPECT_FALSE(FM_Resolve(host_.run.get(), u"nowhere", &value));
  EXPECT_EQ(value.Type(), FM_VT_UNSET);
}

}  // namespace

}  // namespace fm_interpreter_test

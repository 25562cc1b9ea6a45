#include "js/engine/js_ircode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "js/engine/js_irbuilder.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"

namespace js_ircode_test {

std::string Listing(const JSCodeBlock* block) {
  JSOutBuffer out;
  EXPECT_TRUE(JSCodeBlock_List(block, &out));
  return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

TEST(IRCode, TableSizesAgreeWithTheOperands) {
  for (int op = 0; op < kJSOpcodeCount; ++op) {
    const JSOpcodeInfo& info = kJSOpcodeTable[op];
    int words = 1;
    for (JSOperand kind : info.operands) {
      if (kind == JSOperand::kNone) break;
      words += kind == JSOperand::kDouble ? 2 : 1;
    }
    // The call and put-call forms with a base carry argv as a fifth word.
    bool five = op == IRcall || op == IRcalls || op == IRputcall || op == IRputcalls;
    EXPECT_EQ(info.words, words + (five ? 1 : 0)) << info.name;
    EXPECT_EQ(JSOpcode_Size(static_cast<unsigned>(op)), info.words);
    std::string listing = info.listing;
    EXPECT_EQ(listing.rfind(std::string("\t") + info.name, 0), 0u) << info.name;
  }
  EXPECT_STREQ(kJSOpcodeTable[IRfinallyret].name, "IRfinallyret");
  EXPECT_EQ(kJSOpcodeCount, 95);
}

TEST(IRBuilderTest, EmptyFunction) {
  IRBuilder builder;
  JSCodeBlock* block = builder.Finish(nullptr, nullptr);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->wordCount, 2u);
  EXPECT_EQ(block->words[0], static_cast<uint32_t>(IRret));
  EXPECT_EQ(block->words[1], static_cast<uint32_t>(IRend));
  EXPECT_EQ(block->localCount, 1u);
  EXPECT_EQ(Listing(block), " 0(0):\tIRret\n 1(0):\tIRend\n");
}

TEST(IRBuilderTest, HeaderWordsKeepTheLineModulo65536) {
  IRBuilder builder;
  builder.Emit1(70000, IRthis, 1);
  EXPECT_EQ(builder.Words()[0], (4464u << 16) | IRthis);
  EXPECT_EQ(JSIR_Line(builder.Words()[0]), 4464u);
  EXPECT_EQ(JSIR_Opcode(builder.Words()[0]), static_cast<unsigned>(IRthis));
}

TEST(IRBuilderTest, RegistersAreNeverReused) {
  IRBuilder builder;
  uint32_t mark = builder.Mark();
  uint32_t a = builder.AllocLocals(2);
  builder.ReleaseLocals(a, 2);
  builder.ReleaseToMark(mark);
  uint32_t b = builder.AllocLocals(2);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 3u);
  EXPECT_EQ(builder.LocalCount(), 5u);
}

TEST(IRBuilderTest, JumpsAndDoubles) {
  IRBuilder builder;
  while (builder.GetIP() < 10) builder.Emit0(1, IRpop);
  builder.Emit2(1, IRjf, 0, 1);  // at 10
  while (builder.GetIP() < 40) builder.Emit0(1, IRpop);
  builder.PatchJump(10, 25);
  EXPECT_EQ(static_cast<int32_t>(builder.Words()[11]), 15);
  builder.Emit1(1, IRjmp, static_cast<uint32_t>(12 - 40));  // at 40
  EXPECT_EQ(static_cast<int32_t>(builder.Words()[41]), -28);
  builder.Emit1(2, IRnumber, 1);
  builder.EmitDouble(0.5);
  EXPECT_EQ(builder.Words()[44], 0u);
  EXPECT_EQ(builder.Words()[45], 0x3FE00000u);
}

TEST(IRBuilderTest, BufferGrowth) {
  // Before k words are appended with fewer than 4k bytes free, the capacity
  // becomes 2 x used + 8k bytes.
  IRBuilder builder;
  builder.Emit0(0, IRpop);
  EXPECT_EQ(builder.Capacity(), 8u);
  builder.Emit0(0, IRpop);
  EXPECT_EQ(builder.Capacity(), 8u);
  builder.Emit0(0, IRpop);
  EXPECT_EQ(builder.Capacity(), 24u);
  builder.EmitRaw2(1, 2);
  EXPECT_EQ(builder.Capacity(), 24u);
  builder.EmitRaw2(1, 2);
  EXPECT_EQ(builder.Capacity(), 2u * 20 + 16);
}

int32_t TargetOfBreak(Statement* statement, void* data) { return statement == data ? 7 : -1; }

TEST(IRBuilderTest, FixupsAndListing) {
  JSString* x = JSString::FromZ(u"x");
  JSString* f = JSString::FromZ(u"f");
  BreakStatement* jump = new (nullptr) BreakStatement(3, nullptr);
  IRBuilder builder;
  uint32_t r = builder.AllocLocals(3);
  builder.Emit3(1, IRgetscope, r, builder.Constant(x), JSEngine_HashName(x->units, 1));
  builder.Emit2(2, IRputthis, r, builder.Constant(x));
  builder.Emit1(3, IRnumber, r + 1);
  builder.EmitDouble(2.5);
  builder.Emit4(4, IRcallscope, r + 2, builder.Constant(f), 1, r + 1);
  builder.Emit5(5, IRcalls, r, r + 1, builder.Constant(f), 0, 0);
  uint32_t at = builder.GetIP();
  builder.Emit1(6, IRjmp, 0);
  builder.AddFixup(at, jump);
  JSCodeBlock* block = builder.Finish(TargetOfBreak, jump);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->constants.Count(), 2u);
  EXPECT_EQ(block->localCount, 4u);
  std::string expected =
      " 0(1):\tIRgetscope  1, 'x', hash=120\n"
      " 4(2):\tIRputthis   'x', 1\n"
      " 7(3):\tIRnumber    2, 2.5\n"
      "11(4):\tIRcallscope 3,'f', argc=1, argv=2 \n"
      "16(5):\tIRcalls     1,2,'f', argc=0, argv=0 \n"
      "22(6):\tIRjmp       7\n"
      "24(0):\tIRret\n"
      "25(0):\tIRend\n";
  EXPECT_EQ(Listing(block), expected);
  // An unresolved fix-up fails the function.
  IRBuilder failing;
  failing.Emit1(1, IRjmp, 0);
  failing.AddFixup(0, jump);
  EXPECT_EQ(failing.Finish(TargetOfBreak, nullptr), nullptr);
}

}  // namespace js_ircode_test

#include "js/engine/js_ircode.h"

#include <cstring>

#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_trace.h"

namespace js_ircode {

constexpr JSOperand N = JSOperand::kNone;
constexpr JSOperand L = JSOperand::kLocal;
constexpr JSOperand S = JSOperand::kName;
constexpr JSOperand H = JSOperand::kHash;
constexpr JSOperand O = JSOperand::kOffset;
constexpr JSOperand C = JSOperand::kCount;
constexpr JSOperand D = JSOperand::kDouble;
constexpr JSOperand K = JSOperand::kBool;
constexpr JSOperand B = JSOperand::kObject;
constexpr JSOperand I = JSOperand::kLine;

const JSOpcodeInfo kTable[kJSOpcodeCount] = {
    {"IRerror", 1, {N, N, N, N}, "\tIRerror\n"},
    {"IRnop", 1, {N, N, N, N}, "\tIRnop\n"},
    {"IRend", 1, {N, N, N, N}, "\tIRend\n"},
    {"IRstring", 3, {L, S, N, N}, "\tIRstring    %d, '%ls'\n"},
    {"IRthisget", 3, {L, S, N, N}, "\tIRthisget   %d, '%s'\n"},
    {"IRnumber", 4, {L, D, N, N}, "\tIRnumber    %d, %g\n"},
    {"IRobject", 3, {L, B, N, N}, "\tIRobject    %d, %p\n"},
    {"IRthis", 2, {L, N, N, N}, "\tIRthis      %d\n"},
    {"IRnull", 2, {L, N, N, N}, "\tIRnull      %d\n"},
    {"IRundefined", 2, {L, N, N, N}, "\tIRundefined %d\n"},
    {"IRboolean", 3, {L, K, N, N}, "\tIRboolean   %d, %d\n"},
    {"IRcall", 6, {L, L, L, C}, "\tIRcall     %d,%d,%d, argc=%d, argv=%d \n"},
    {"IRcalls", 6, {L, L, S, C}, "\tIRcalls     %d,%d,'%s', argc=%d, argv=%d \n"},
    {"IRcallscope", 5, {L, S, C, L}, "\tIRcallscope %d,'%s', argc=%d, argv=%d \n"},
    {"IRcallv", 5, {L, L, C, L}, "\tIRcallv    %d, %d(argc=%d, argv=%d)\n"},
    {"IRputcall", 6, {L, L, L, C}, "\tIRputcall  %d,%d,%d, argc=%d, argv=%d \n"},
    {"IRputcalls", 6, {L, L, S, C}, "\tIRputcalls  %d,%d,'%s', argc=%d, argv=%d \n"},
    {"IRputcallscope", 5, {L, S, C, L}, "\tIRputcallscope %d,'%s', argc=%d, argv=%d \n"},
    {"IRputcallv", 5, {L, L, C, L}, "\tIRputcallv %d, %d(argc=%d, argv=%d)\n"},
    {"IRget", 4, {L, L, L, N}, "\tIRget       %d, %d, %d\n"},
    {"IRgets", 4, {L, L, S, N}, "\tIRgets      %d, %d, '%ls'\n"},
    {"IRgetscope", 4, {L, S, H, N}, "\tIRgetscope  %d, '%ls', hash=%d\n"},
    {"IRput", 4, {L, L, L, N}, "\tIRput       %d, %d, %d\n"},
    {"IRputs", 4, {L, L, S, N}, "\tIRputs      %d, %d, '%ls'\n"},
    {"IRputscope", 3, {L, S, N, N}, "\tIRputscope  %d, '%ls'\n"},
    {"IRdel", 4, {L, L, L, N}, "\tIRdel       %d, %d, %d\n"},
    {"IRdels", 4, {L, L, S, N}, "\tIRdels      %d, %d, '%ls'\n"},
    {"IRdelscope", 3, {L, S, N, N}, "\tIRdelscope  %d, '%ls'\n"},
    {"IRnext", 5, {O, L, L, L}, "\tIRnext    %d, %d, %d, %d\n"},
    {"IRnexts", 5, {O, L, S, L}, "\tIRnexts   %d, %d, '%s', %d\n"},
    {"IRnextscope", 4, {O, S, L, N}, "\tIRnextscope   %d, '%s', %d\n"},
    {"IRaddass", 4, {L, L, L, N}, "\tIRaddass    %d, %d, %d\n"},
    {"IRaddasss", 4, {L, L, S, N}, "\tIRaddasss   %d, %d, '%s'\n"},
    {"IRaddassscope", 4, {L, S, H, N}, "\tIRaddassscope  %d, '%ls', hash=%d\n"},
    {"IRputthis", 3, {L, S, N, N}, "\tIRputthis   '%ls', %d\n"},
    {"IRputdefault", 3, {L, L, N, N}, "\tIRputdefault %d, %d\n"},
    {"IRmov", 3, {L, L, N, N}, "\tIRmov       %d, %d\n"},
    {"IRret", 1, {N, N, N, N}, "\tIRret\n"},
    {"IRretexp", 2, {L, N, N, N}, "\tIRretexp    %d\n"},
    {"IRimpret", 2, {L, N, N, N}, "\tIRimpret    %d\n"},
    {"IRneg", 2, {L, N, N, N}, "\tIRneg      %d\n"},
    {"IRpos", 2, {L, N, N, N}, "\tIRpos      %d\n"},
    {"IRcom", 2, {L, N, N, N}, "\tIRcom      %d\n"},
    {"IRnot", 2, {L, N, N, N}, "\tIRnot      %d\n"},
    {"IRadd", 4, {L, L, L, N}, "\tIRadd       %d, %d, %d\n"},
    {"IRsub", 4, {L, L, L, N}, "\tIRsub       %d, %d, %d\n"},
    {"IRmul", 4, {L, L, L, N}, "\tIRmul       %d, %d, %d\n"},
    {"IRdiv", 4, {L, L, L, N}, "\tIRdiv       %d, %d, %d\n"},
    {"IRmod", 4, {L, L, L, N}, "\tIRmod       %d, %d, %d\n"},
    {"IRshl", 4, {L, L, L, N}, "\tIRshl       %d, %d, %d\n"},
    {"IRshr", 4, {L, L, L, N}, "\tIRshr       %d, %d, %d\n"},
    {"IRushr", 4, {L, L, L, N}, "\tIRushr      %d, %d, %d\n"},
    {"IRand", 4, {L, L, L, N}, "\tIRand       %d, %d, %d\n"},
    {"IRor", 4, {L, L, L, N}, "\tIRor        %d, %d, %d\n"},
    {"IRxor", 4, {L, L, L, N}, "\tIRxor       %d, %d, %d\n"},
    {"IRpreinc", 4, {L, L, L, N}, "\tIRpreinc  %d, %d, %d\n"},
    {"IRpreincs", 4, {L, L, S, N}, "\tIRpreincs %d, %d, %s\n"},
    {"IRpreincscope", 4, {L, S, H, N}, "\tIRpreincscope %d, '%s', hash=%d\n"},
    {"IRpredec", 4, {L, L, L, N}, "\tIRpredec  %d, %d, %d\n"},
    {"IRpredecs", 4, {L, L, S, N}, "\tIRpredecs %d, %d, %s\n"},
    {"IRpredecscope", 4, {L, S, H, N}, "\tIRpredecscope %d, '%s', hash=%d\n"},
    {"IRpostinc", 4, {L, L, L, N}, "\tIRpostinc  %d, %d, %d\n"},
    {"IRpostincs", 4, {L, L, S, N}, "\tIRpostincs %d, %d, %s\n"},
    {"IRpostincscope", 3, {L, S, N, N}, "\tIRpostincscope %d, %s\n"},
    {"IRpostdec", 4, {L, L, L, N}, "\tIRpostdec  %d, %d, %d\n"},
    {"IRpostdecs", 4, {L, L, S, N}, "\tIRpostdecs %d, %d, %s\n"},
    {"IRpostdecscope", 3, {L, S, N, N}, "\tIRpostdecscope %d, %s\n"},
    {"IRnew", 5, {L, L, C, L}, "\tIRnew      %d,%d, argc=%d, argv=%d \n"},
    {"IRclt", 4, {L, L, L, N}, "\tIRclt       %d, %d, %d\n"},
    {"IRcle", 4, {L, L, L, N}, "\tIRcle       %d, %d, %d\n"},
    {"IRcgt", 4, {L, L, L, N}, "\tIRcgt       %d, %d, %d\n"},
    {"IRcge", 4, {L, L, L, N}, "\tIRcge       %d, %d, %d\n"},
    {"IRceq", 4, {L, L, L, N}, "\tIRceq       %d, %d, %d\n"},
    {"IRcne", 4, {L, L, L, N}, "\tIRcne       %d, %d, %d\n"},
    {"IRcid", 4, {L, L, L, N}, "\tIRcid       %d, %d, %d\n"},
    {"IRcnid", 4, {L, L, L, N}, "\tIRcnid      %d, %d, %d\n"},
    {"IRjt", 3, {O, L, N, N}, "\tIRjt        %d, %d\n"},
    {"IRjf", 3, {O, L, N, N}, "\tIRjf        %d, %d\n"},
    {"IRjtb", 3, {O, L, N, N}, "\tIRjtb       %d, %d\n"},
    {"IRjfb", 3, {O, L, N, N}, "\tIRjfb       %d, %d\n"},
    {"IRjmp", 2, {O, N, N, N}, "\tIRjmp       %d\n"},
    {"IRjlt", 4, {O, L, L, N}, "\tIRjlt       %d, %d, %d\n"},
    {"IRjle", 4, {O, L, L, N}, "\tIRjle       %d, %d, %d\n"},
    {"IRjltc", 5, {O, L, D, N}, "\tIRjltc      %d, %d, %g\n"},
    {"IRjlec", 5, {O, L, D, N}, "\tIRjlec      %d, %d, %g\n"},
    {"IRtypeof", 2, {L, N, N, N}, "\tIRtypeof   %d\n"},
    {"IRinstance", 4, {L, L, L, N}, "\tIRinstance  %d, %d, %d\n"},
    {"IRpush", 2, {L, N, N, N}, "\tIRpush    %d\n"},
    {"IRpop", 1, {N, N, N, N}, "\tIRpop\n"},
    {"IRiter", 3, {L, L, N, N}, "\tIRiter    %d, %d\n"},
    {"IRassert", 2, {I, N, N, N}, "\tIRassert    %d\n"},
    {"IRthrow", 2, {L, N, N, N}, "\tIRthrow     %d\n"},
    {"IRtrycatch", 3, {O, S, N, N}, "\tIRtrycatch  %d, '%s'\n"},
    {"IRtryfinally", 2, {O, N, N, N}, "\tIRtryfinally %d\n"},
    {"IRfinallyret", 1, {N, N, N, N}, "\tIRfinallyret\n"},
};

}  // namespace js_ircode

const JSOpcodeInfo* const kJSOpcodeTable = js_ircode::kTable;

int JSOpcode_Size(unsigned opcode) {
  if (opcode >= static_cast<unsigned>(kJSOpcodeCount)) {
    EngineTrace("3: Unrecognized IR instruction %d\n", static_cast<int>(opcode));
    JSAssert("ir", 3);
  }
  return kJSOpcodeTable[opcode].words;
}

namespace js_ircode {

// One printed operand: a number, a name or an object pointer.
struct Printed {
  enum { kInt, kName, kDouble, kPointer } kind = kInt;
  int32_t integer = 0;
  const JSString* name = nullptr;
  double number = 0;
  const void* pointer = nullptr;
};

// The operands of the instruction at ip as they print: a jump offset as
// its absolute target, names and objects through the constant table. The
// fifth operand of the call and put-call forms (argv) follows the four of
// the table's operand list.
int Operands(const JSCodeBlock* block, size_t ip, Printed* out) {
  const JSOpcodeInfo& info = kJSOpcodeTable[JSIR_Opcode(block->words[ip])];
  size_t w = ip + 1;
  int n = 0;
  auto constant = [&](uint32_t index) -> const void* {
    return index < block->constants.Count() ? block->constants[index] : nullptr;
  };
  for (JSOperand kind : info.operands) {
    if (kind == JSOperand::kNone) break;
    Printed& p = out[n++];
    switch (kind) {
      case JSOperand::kOffset:
        p.integer = static_cast<int32_t>(ip) + static_cast<int32_t>(block->words[w++]);
        break;
      case JSOperand::kName:
        p.kind = Printed::kName;
        p.name = static_cast<const JSString*>(constant(block->words[w++]));
        break;
      case JSOperand::kObject:
        p.kind = Printed::kPointer;
        p.pointer = constant(block->words[w++]);
        break;
      case JSOperand::kDouble: {
        uint64_t bits = block->words[w] | static_cast<uint64_t>(block->words[w + 1]) << 32;
        w += 2;
        p.kind = Printed::kDouble;
        std::memcpy(&p.number, &bits, sizeof(double));
        break;
      }
      default:
        p.integer = static_cast<int32_t>(block->words[w++]);
        break;
    }
  }
  // Remaining words (argv of the six-word call forms).
  while (w < ip + info.words) out[n++].integer = static_cast<int32_t>(block->words[w++]);
  return n;
}

bool ListOne(const JSCodeBlock* block, size_t ip, JSOutBuffer* out) {
  unsigned opcode = JSIR_Opcode(block->words[ip]);
  const JSOpcodeInfo& info = kJSOpcodeTable[opcode];
  Printed operands[6];
  int count = Operands(block, ip, operands);
  if (opcode == IRputthis && count == 2) {
    // Its text names the variable first.
    Printed first = operands[0];
    operands[0] = operands[1];
    operands[1] = first;
  }
  if (!out->Format("%2d(%d):", static_cast<int>(ip), static_cast<int>(JSIR_Line(block->words[ip]))))
    return false;
  int next = 0;
  for (const char* p = info.listing; *p; ++p) {
    if (*p != '%') {
      if (!out->AppendByte(static_cast<uint8_t>(*p))) return false;
      continue;
    }
    ++p;
    if (*p == 'l') ++p;  // "%ls" and "%s" both print the name
    const Printed& value = operands[next < count ? next : count - 1];
    ++next;
    bool ok = true;
    switch (*p) {
      case 's':
        // Names print as their units' low bytes; the listing is diagnostic.
        for (uint32_t i = 0; ok && value.name && i < value.name->length; ++i)
          ok = out->AppendByte(static_cast<uint8_t>(value.name->units[i]));
        break;
      case 'g':
        ok = out->Format("%g", value.number);
        break;
      case 'p':
        ok = out->Format("%p", value.pointer);
        break;
      default:
        ok = out->Format("%d", value.integer);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace js_ircode

bool JSCodeBlock_List(const JSCodeBlock* block, JSOutBuffer* out) {
  for (size_t ip = 0; ip < block->wordCount;) {
    unsigned opcode = JSIR_Opcode(block->words[ip]);
    if (opcode >= static_cast<unsigned>(kJSOpcodeCount)) {
      EngineTrace("2: Unrecognized IR instruction %d\n", static_cast<int>(opcode));
      JSAssert("ir", 2);
    }
    if (ip + kJSOpcodeTable[opcode].words > block->wordCount) break;
    if (!js_ircode::ListOne(block, ip, out)) return false;
    if (opcode == IRend) break;
    ip += kJSOpcodeTable[opcode].words;
  }
  return true;
}

void JSCodeBlock_Trace(const JSCodeBlock* block) {
  if (JSTrace_GetMode() == kJSTraceOff) return;
  JSOutBuffer text;
  if (!JSCodeBlock_List(block, &text) || !text.AppendByte(0)) return;
  EngineTrace("%s", reinterpret_cast<const char*>(text.Data()));
}

// The intermediate code: 32-bit instruction words (opcode in bits 0-7, the
// source line modulo 65536 in bits 16-31, then operand words), the one
// opcode table that the builder, the listing and the interpreter read, the
// finished code block and its diagnostic listing.
//
// Name and object operands are 32-bit indexes into the block's constant
// table; a double operand is two words, low word first.
#ifndef JS_ENGINE_JS_IRCODE_H_
#define JS_ENGINE_JS_IRCODE_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_ptrarray.h"
#include "js/engine/js_record.h"

class JSOutBuffer;

enum JSOpcode : uint8_t {
  IRerror,
  IRnop,
  IRend,
  IRstring,
  IRthisget,
  IRnumber,
  IRobject,
  IRthis,
  IRnull,
  IRundefined,
  IRboolean,
  IRcall,
  IRcalls,
  IRcallscope,
  IRcallv,
  IRputcall,
  IRputcalls,
  IRputcallscope,
  IRputcallv,
  IRget,
  IRgets,
  IRgetscope,
  IRput,
  IRputs,
  IRputscope,
  IRdel,
  IRdels,
  IRdelscope,
  IRnext,
  IRnexts,
  IRnextscope,
  IRaddass,
  IRaddasss,
  IRaddassscope,
  IRputthis,
  IRputdefault,
  IRmov,
  IRret,
  IRretexp,
  IRimpret,
  IRneg,
  IRpos,
  IRcom,
  IRnot,
  IRadd,
  IRsub,
  IRmul,
  IRdiv,
  IRmod,
  IRshl,
  IRshr,
  IRushr,
  IRand,
  IRor,
  IRxor,
  IRpreinc,
  IRpreincs,
  IRpreincscope,
  IRpredec,
  IRpredecs,
  IRpredecscope,
  IRpostinc,
  IRpostincs,
  IRpostincscope,
  IRpostdec,
  IRpostdecs,
  IRpostdecscope,
  IRnew,
  IRclt,
  IRcle,
  IRcgt,
  IRcge,
  IRceq,
  IRcne,
  IRcid,
  IRcnid,
  IRjt,
  IRjf,
  IRjtb,
  IRjfb,
  IRjmp,
  IRjlt,
  IRjle,
  IRjltc,
  IRjlec,
  IRtypeof,
  IRinstance,
  IRpush,
  IRpop,
  IRiter,
  IRassert,
  IRthrow,
  IRtrycatch,
  IRtryfinally,
  IRfinallyret
};

constexpr int kJSOpcodeCount = 95;

// Operand kinds, in instruction order after the header word.
enum class JSOperand : uint8_t {
  kNone,
  kLocal,   // register index
  kName,    // constant-table index of an interned JSString
  kHash,    // the name hash of the preceding name
  kOffset,  // signed jump distance from the instruction's header word
  kCount,   // argument count
  kDouble,  // two words, low word first
  kBool,    // 0 or 1
  kObject,  // constant-table index of a function object
  kLine,    // a source line
};

// The texts are held in the row rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct JSOpcodeInfo {
  char name[16];
  uint8_t words;  // size including the header word
  JSOperand operands[4];
  char listing[44];  // the listing text after "%2d(%d):"
};

// Indexed by opcode.
extern const JSOpcodeInfo* const kJSOpcodeTable;

// Words of an instruction; an opcode above 94 writes "3: Unrecognized IR
// instruction %d" and is an internal failure.
int JSOpcode_Size(unsigned opcode);

constexpr uint32_t JSIR_Header(unsigned opcode, int32_t line) {
  return (opcode & 0xFFu) | (static_cast<uint32_t>(line) << 16);
}
constexpr unsigned JSIR_Opcode(uint32_t header) { return header & 0xFFu; }
constexpr unsigned JSIR_Line(uint32_t header) { return header >> 16; }

// A finished block of one function definition. Immutable once made.
class JSCodeBlock : public JSRecord {
 public:
  const char* ClassName() const override { return "JSCodeBlock"; }

  uint32_t* words = nullptr;  // no-scan block of the collected heap
  size_t wordCount = 0;
  uint32_t localCount = 1;  // registers the frame needs (register 0 included)
  JSPtrArray constants;     // JSString* names and Dobject* objects
};

// Appends the listing of the block, one instruction per line, up to IRend.
// False when the heap is exhausted.
bool JSCodeBlock_List(const JSCodeBlock* block, JSOutBuffer* out);
// The listing through the engine's diagnostic output.
void JSCodeBlock_Trace(const JSCodeBlock* block);

#endif  // JS_ENGINE_JS_IRCODE_H_

// The engine's message table: numbered printf-style texts ("%s" arguments
// are wide texts) with their 16-bit error codes. The numbers are fixed; rows
// after 95 are this engine's own.
#ifndef JS_ENGINE_JS_MESSAGES_H_
#define JS_ENGINE_JS_MESSAGES_H_

#include <cstdint>

struct JSString;

// The text is held in the row rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct JSMessageRow {
  char text[72];
  uint16_t code;
};

constexpr JSMessageRow kJSMessages[] = {
    {"fatal runtime error: ", 0},                                                   // 0
    {"No default value for COM object", 0},                                         // 1
    {"%s does not have a [[Construct]] property", 445},                             // 2
    {"argument type mismatch for %s", 13},                                          // 3
    {"wrong number of arguments for %s", 450},                                      // 4
    {"%s Invoke() fails with COM error %x", 0},                                     // 5
    {"Dcomobject: %s.%s fails with COM error %x", 0},                               // 6
    {"unrecognized switch '%s'", 0},                                                // 7
    {"undefined label '%s' in function '%s'", 0},                                   // 8
    {"unterminated /* */ comment", 0},                                              // 9
    {"<!-- comment does not end in newline", 0},                                    // 10
    {"unsupported char '%c'", 0},                                                   // 11
    {"unsupported char 0x%02x", 0},                                                 // 12
    {"escape hex sequence requires 2 hex digits", 0},                               // 13
    {"undefined escape sequence \\%c", 0},                                          // 14
    {"string is missing an end quote", 0},                                          // 15
    {"end of file before end of string", 0},                                        // 16
    {"\\u sequence must be followed by 4 hex characters", 0},                       // 17
    {"unrecognized numeric literal", 0},                                            // 18
    {"Identifier expected in FormalParameterList, not %s", 0},                      // 19
    {"comma expected in FormalParameterList, not %s", 0},                           // 20
    {"identifier expected", 0},                                                     // 21
    {"found '%s' when expecting '%s'", 1002},                                       // 22
    {"identifier expected instead of '%s'", 1010},                                  // 23
    {"identifier expected following '%s', not '%s'", 0},                            // 24
    {"EOF found before closing '}' of block statement", 0},                         // 25
    {"only one variable can be declared for 'in', not %d", 0},                      // 26
    {"';' or 'in' expected, not '%s'", 0},                                          // 27
    {"label expected after goto, not '%s'", 0},                                     // 28
    {"catch or finally expected following try", 0},                                 // 29
    {"found '%s' instead of statement", 0},                                         // 30
    {"expression expected, not '%s'", 0},                                           // 31
    {"Object literal in initializer", 0},                                           // 32
    {"label '%s' is already defined", 0},                                           // 33
    {"redundant case %s", 0},                                                       // 34
    {"case %s: is not in a switch statement", 0},                                   // 35
    {"redundant default in switch statement", 0},                                   // 36
    {"default is not in a switch statement", 0},                                    // 37
    {"init statement must be expression or var", 0},                                // 38
    {"can only break from within loop or switch", 1019},                            // 39
    {"continue is not in a loop", 1020},                                            // 40
    {"Statement label '%s' is undefined", 0},                                       // 41
    {"cannot goto into with statement", 0},                                         // 42
    {"can only return from within function", 0},                                    // 43
    {"no expression for throw", 0},                                                 // 44
    {"'%s' has no semantic routine", 0},                                            // 45
    {"%s.%s is undefined", 0},                                                      // 46
    {"Symbol %s.%s is already defined", 0},                                         // 47
    {"%s.%s expects a Number not a %s", 5001},                                      // 48
    {"%s.%s expects a String not a %s", 5005},                                      // 49
    {"%s.%s expects a Date not a %s", 5006},                                        // 50
    {"%s %s is undefined and has no Call method", 5007},                            // 51
    {"%s %s.%s is undefined and has no Call method", 5007},                         // 52
    {"%s.%s expects a Boolean not a %s", 5010},                                     // 53
    {"arg to Array(len) must be 0 .. 2**32-1, not %.16g", 5029},                    // 54
    {"%s %s out of range", 0},                                                      // 55
    {"TypeError in %s", 0},                                                         // 56
    {"Error compiling regular expression", 0},                                      // 57
    {"%s not transferrable", 0},                                                    // 58
    {"%s %s cannot convert to Object", 0},                                          // 59
    {"%s %s.%s cannot convert to Object", 0},                                       // 60
    {"cannot convert %s to Object", 5007},                                          // 61
    {"cannot assign to %s", 0},                                                     // 62
    {"cannot assign %s to %s", 0},                                                  // 63
    {"cannot assign to %s.%s", 0},                                                  // 64
    {"cannot assign to function", 0},                                               // 65
    {"RHS of %s must be an Object, not a %s", 0},                                   // 66
    {"can't Put('%s', %s) to a primitive %s", 0},                                   // 67
    {"can't Put(%u, %s) to a primitive %s", 0},                                     // 68
    {"object cannot be converted to a primitive type", 0},                          // 69
    {"can't Get(%s) from primitive %s(%s)", 0},                                     // 70
    {"can't Get(%d) from primitive %s(%s)", 0},                                     // 71
    {"primitive %s has no Construct method", 5100},                                 // 72
    {"primitive %s has no Call method", 0},                                         // 73
    {"for-in must be on an object, not a primitive", 0},                            // 74
    {"assert() line %d", 0},                                                        // 75
    {"object does not have a [[Call]] property", 0},                                // 76
    {"%s: %s", 0},                                                                  // 77
    {"no Default Put for object", 0},                                               // 78
    {"%s does not have a [[Construct]] property", 0},                               // 79
    {"%s does not have a [[Call]] property", 0},                                    // 80
    {"%s does not have a [[HasInstance]] property", 0},                             // 81
    {"length property must be an integer", 0},                                      // 82
    {"Array.prototype.toLocaleString() not transferrable", 0},                      // 83
    {"Function.prototype.toString() not transferrable", 0},                         // 84
    {"Function.prototype.apply(): argArray must be array or arguments object", 0},  // 85
    {".prototype must be an Object, not a %s", 0},                                  // 86
    {"VBArray expected, not a %s", 0},                                              // 87
    {"VBArray subscript out of range", 0},                                          // 88
    {"Type mismatch", 0},                                                           // 89
    {"no property %s", 0},                                                          // 90
    {"Put of %s failed", 5},                                                        // 91
    {"Get of %s failed", 0},                                                        // 92
    {"argument not a collection", 0},                                               // 93
    {"Unexpected", 0},                                                              // 94
    {"%s is undefined", 0},                                                         // 95
    // Limits of this engine: the parser's nesting limit and the compiler's
    // depth guard, a run the host stopped, apply with more arguments than a
    // call takes, an exhausted heap, and a regular-expression search that
    // gave up on the matcher's step or depth limit.
    {"nesting too deep", 0},                                // 96
    {"script run stopped by the host", 0},                  // 97
    {"Function.prototype.apply(): too many arguments", 0},  // 98
    {"out of memory", 0},                                   // 99
    {"regular expression too complex", 0},                  // 100
};

constexpr int kJSMessageNestingTooDeep = 96;
constexpr int kJSMessageRunStopped = 97;
constexpr int kJSMessageTooManyArguments = 98;
constexpr int kJSMessageOutOfMemory = 99;
constexpr int kJSMessageRegExpGaveUp = 100;

constexpr int kJSMessageCount = static_cast<int>(sizeof(kJSMessages) / sizeof(kJSMessages[0]));

// The text of message n widened to UTF-16 on the collected heap; null for a
// number outside the table or when the heap is exhausted.
JSString* JSMessage_Text(int number);

#endif  // JS_ENGINE_JS_MESSAGES_H_

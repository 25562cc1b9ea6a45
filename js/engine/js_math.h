// The Math object: eight constants and eighteen functions on a plain object
// of class "Math", every property read-only, not enumerable, not deletable.
#ifndef JS_ENGINE_JS_MATH_H_
#define JS_ENGINE_JS_MATH_H_

struct JSThreadContext;
class Dobject;

// Makes the Math object (prototype: the context's Object.prototype) and
// stores it in the context. False when the heap is exhausted.
bool SetUpMathBuiltin(JSThreadContext* context);

// Math.round's rule: NaN, integral values and infinities unchanged;
// otherwise floor(x + 0.5) with the sign of x.
double JSMath_Round(double x);
// Math.pow's rule: PowValue, and NaN for |x| = 1 with an infinite exponent.
double JSMath_Pow(double x, double y);

#endif  // JS_ENGINE_JS_MATH_H_

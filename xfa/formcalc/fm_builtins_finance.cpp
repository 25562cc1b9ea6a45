// apr, cterm, fv, ipmt, npv, pmt, ppmt, pv, rate, term.
#include <algorithm>
#include <cmath>

#include "xfa/formcalc/fm_builtins_imp.h"
#include "xfa/formcalc/fm_messages.h"

namespace fm_finance {

enum Bound { kPositive, kNotNegative };

// Reads the arguments in order: false (result null) at the first null; a
// value outside its bound raises the function's message.
bool ReadArgs(const CFormcalc_Value* args, int count, const Bound* bounds, const char16_t* message,
              double* out) {
  for (int i = 0; i < count; ++i) {
    if (args[i].IsNull()) return false;
    out[i] = args[i].ToNumber();
    bool ok = bounds[i] == kPositive ? out[i] > 0 : out[i] >= 0;
    if (!ok) throw CFormcalc_Error(message);
  }
  return true;
}

// Periods beyond this are raised by a power function: the repeated
// multiplication would hold the script for minutes.
constexpr double kMultiplyLimit = 1e6;

// (1 + r) multiplied once per period, the periods rounded up; at least 1.
double Growth(double r, double n) {
  double periods = std::ceil(n);
  if (!(periods >= 1)) return 1;
  if (periods > kMultiplyLimit) return std::pow(1 + r, periods);
  double value = 1;
  for (double i = 0; i < periods; ++i) {
    value *= 1 + r;
    if (!std::isfinite(value) || value == 0) break;
  }
  return value;
}

// Months a loan loop may walk; beyond it the balance is long paid off.
constexpr double kMonthLimit = 1e7;

// The interest (ipmt) or principal (ppmt) parts of months first to
// first + count - 1.
double LoanParts(const double* a, bool interest) {
  double principal = a[0], rate = a[1] / 12, payment = a[2], first = a[3], count = a[4];
  double ratio = payment / principal;
  double months = std::trunc((std::log10(ratio) - std::log10(ratio - rate)) / std::log10(1 + rate));
  double last = std::trunc(first + count - 1);
  if (months < last) last = months;
  if (!(last <= kMonthLimit)) last = kMonthLimit;
  double balance = principal;
  double stepped = first > 1 ? std::ceil(first - 1) : 0;
  if (stepped > last) stepped = last;
  for (double i = 0; i < stepped; ++i) balance -= payment - balance * rate;
  double sum = 0;
  for (double month = stepped; month < last; ++month) {
    double part = interest ? balance * rate : payment - balance * rate;
    sum += part;
    balance -= payment - balance * rate;
  }
  return sum;
}

}  // namespace fm_finance

using fm_finance::kNotNegative;
using fm_finance::kPositive;

int FM_Apr(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kPositive, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"Apr function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  double principal = a[0], payment = a[1], n = a[2];
  double b = 2 * (n * payment - principal) / (n * principal);
  double d = payment / principal;
  // Newton steps; a rate that does not settle gives null.
  for (int step = 0; step < 100; ++step) {
    double c = fm_finance::Growth(b, n);
    double f = b * c / (c - 1) - d;
    if (f >= -1e-8 && f <= 1e-8) {
      result->SetNumber(12 * b);
      return 0;
    }
    double slope =
        ((c - 1) * (c + b * n * c / (1 + b)) - n * b * c * c / (1 + b)) / ((c - 1) * (c - 1));
    if (slope == 0 || !std::isfinite(slope)) break;
    b -= f / slope;
  }
  result->SetNull();
  return 0;
}

int FM_CTerm(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kPositive, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"CTerm function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  result->SetNumber(std::log(a[1] / a[2]) / std::log(1 + a[0]));
  return 0;
}

int FM_FV(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
          int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kNotNegative, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"FV function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  double p = a[0], r = a[1], n = a[2];
  result->SetNumber(r == 0 ? p * n : (fm_finance::Growth(r, n) - 1) * p / r);
  return 0;
}

int FM_IPmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kPositive, kPositive, kNotNegative,
                                              kNotNegative};
  double a[5];
  if (!fm_finance::ReadArgs(args, 5, kBounds, u"IPmt function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  if (a[2] < a[0] * (a[1] / 12)) {
    result->SetNumber(0);
    return 0;
  }
  result->SetNumber(fm_finance::LoanParts(a, true));
  return 0;
}

int FM_PPmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kPositive, kPositive, kNotNegative,
                                              kNotNegative};
  double a[5];
  if (!fm_finance::ReadArgs(args, 5, kBounds, u"PPmt function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  if (a[2] < a[0] * (a[1] / 12)) {
    throw CFormcalc_Error(u"payment is less than the monthly interest load");
  }
  result->SetNumber(fm_finance::LoanParts(a, false));
  return 0;
}

int FM_NPV(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive};
  double rate;
  if (!fm_finance::ReadArgs(args, 1, kBounds, u"NPV function can't accept non-positive paramter.",
                            &rate)) {
    result->SetNull();
    return 0;
  }
  double sum = 0;
  double factor = 1;
  for (int i = 1; i < argc; ++i) {
    factor *= 1 + rate;
    double flow = args[i].IsNull() ? 0 : args[i].ToNumber();
    sum += flow / factor;
  }
  result->SetNumber(sum);
  return 0;
}

int FM_Pmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kPositive, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"Pmt function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  double principal = a[0], r = a[1];
  double growth = fm_finance::Growth(r, std::max(1.0, std::ceil(a[2])));
  result->SetNumber(growth * r * principal / (growth - 1));
  return 0;
}

int FM_PV(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
          int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kNotNegative, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"PV function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  double p = a[0], r = a[1], n = a[2];
  // Without interest the present value is the plain sum, as fv has it.
  result->SetNumber(r == 0 ? p * n : (1 - 1 / fm_finance::Growth(r, n)) / r * p);
  return 0;
}

int FM_Rate(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kNotNegative, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"Rate function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  if (a[1] == 0) {
    result->SetNull();
    return 0;
  }
  result->SetNumber(std::pow(a[0] / a[1], 1 / a[2]) - 1);
  return 0;
}

int FM_Term(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value* args) {
  static const fm_finance::Bound kBounds[] = {kPositive, kPositive, kPositive};
  double a[3];
  if (!fm_finance::ReadArgs(args, 3, kBounds, u"Term function can't accept non-positive paramter.",
                            a)) {
    result->SetNull();
    return 0;
  }
  result->SetNumber(std::log(a[1] * a[2] / a[0] + 1) / std::log(1 + a[1]));
  return 0;
}

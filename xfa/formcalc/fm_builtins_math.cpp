// abs, avg, ceil, count, floor, max, min, mod, round, sum.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "xfa/formcalc/fm_builtins_imp.h"
#include "xfa/formcalc/fm_messages.h"
#include "xfa/formcalc/fm_numtext.h"

namespace fm_math {

// The non-null numbers of the arguments, arrays one level deep.
std::vector<double> Values(int argc, const CFormcalc_Value* args, bool deep_items) {
  std::vector<double> values;
  for (int i = 0; i < argc; ++i) {
    const CFormcalc_Value& arg = args[i];
    if (arg.Type() == FM_VT_ARRAY) {
      for (int k = 0; k < arg.ArrayCount(); ++k) {
        const CFormcalc_Value* item = arg.ArrayItem(k);
        if (!item || (deep_items ? item->IsNullDeep() : item->IsNull())) continue;
        values.push_back(item->ToNumber());
      }
    } else if (!arg.IsNull()) {
      values.push_back(arg.ToNumber());
    }
  }
  return values;
}

// Rounds the 13-decimal text half away from zero to places decimals.
std::string RoundText(double n, int places) {
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof(buffer), n, std::chars_format::fixed, 13);
  std::string text(buffer, error == std::errc() ? end : buffer);
  std::string sign;
  if (!text.empty() && text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, places);
  char next = text[point + 1 + places];
  if (next >= '5') {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  std::string rounded = sign + digits.substr(0, point);
  if (places > 0) rounded += "." + digits.substr(point);
  return rounded;
}

}  // namespace fm_math

int FM_Abs(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int, CFormcalc_Value* args) {
  if (args[0].IsNull()) {
    result->SetNull();
  } else {
    result->SetNumber(std::fabs(args[0].ToNumber()));
  }
  return 0;
}

int FM_Ceil(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value* args) {
  if (args[0].IsNull()) {
    result->SetNull();
  } else {
    result->SetNumber(std::ceil(args[0].ToNumber()));
  }
  return 0;
}

int FM_Floor(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int, CFormcalc_Value* args) {
  if (args[0].IsNull()) {
    result->SetNull();
  } else {
    result->SetNumber(std::floor(args[0].ToNumber()));
  }
  return 0;
}

int FM_Avg(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  std::vector<double> values = fm_math::Values(argc, args, false);
  if (values.empty()) {
    result->SetNull();
    return 0;
  }
  double sum = 0;
  for (double value : values) sum += value;
  result->SetNumber(sum / values.size());
  return 0;
}

int FM_Count(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  result->SetNumber(static_cast<double>(fm_math::Values(argc, args, true).size()));
  return 0;
}

int FM_Max(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  std::vector<double> values = fm_math::Values(argc, args, false);
  if (values.empty()) {
    result->SetNull();
    return 0;
  }
  double best = values[0];
  for (double value : values) best = value > best ? value : best;
  result->SetNumber(best);
  return 0;
}

int FM_Min(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  std::vector<double> values = fm_math::Values(argc, args, false);
  if (values.empty()) {
    result->SetNull();
    return 0;
  }
  double best = values[0];
  for (double value : values) best = value < best ? value : best;
  result->SetNumber(best);
  return 0;
}

int FM_Sum(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  std::vector<double> values = fm_math::Values(argc, args, false);
  if (values.empty()) {
    result->SetNull();
    return 0;
  }
  double sum = 0;
  for (double value : values) sum += value;
  result->SetNumber(sum);
  return 0;
}

int FM_Mod(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int, CFormcalc_Value* args) {
  if (args[0].IsNull() || args[1].IsNull()) {
    result->SetNull();
    return 0;
  }
  double a = args[0].ToNumber();
  double b = args[1].ToNumber();
  // A zero divisor fails the run like the other raising built-ins.
  if (b == 0) throw CFormcalc_Error(FM_GetMessageText(19));
  double quotient = a / b;
  if (std::isfinite(quotient) && quotient > -2147483649.0 && quotient < 2147483648.0) {
    result->SetNumber(a - b * static_cast<int32_t>(quotient));
  } else {
    result->SetNumber(std::fmod(a, b));
  }
  return 0;
}

int FM_Round(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  int places = 0;
  if (argc > 1) {
    if (args[1].IsNull()) {
      result->SetNull();
      return 0;
    }
    places = FM_ToInt32(args[1].ToNumber());
    if (places < 0 || places > 12) places = 12;
  }
  if (args[0].IsNull()) {
    result->SetNull();
    return 0;
  }
  double n = args[0].ToNumber();
  if (!std::isfinite(n)) {
    result->SetDecimal(n, places);
    return 0;
  }
  std::string text = fm_math::RoundText(n, places);
  result->SetDecimal(FM_ParseNumber(std::u16string(text.begin(), text.end())), places);
  return 0;
}

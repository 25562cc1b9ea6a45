#include "xfa/model/dom/cxfa_measurement.h"

#include <bit>
#include <cstdint>

#include "xfa/foundation/base/kl_textutil.h"

namespace {

// The float whose bits are 0x4479FFFF: stored values were scaled by it, not
// by 1000, so reading must do the same to give the same words.
const KL_FLOAT kThousandScale = std::bit_cast<float>(std::uint32_t{0x4479FFFF});

bool TwoUnits(CKL_WideStringView unit, char16_t a, char16_t b) {
  return unit.GetPtr()[0] == a && unit.GetPtr()[1] == b;
}

// Factor to points, 0 for units without one.
KL_FLOAT ToPoints(XFA_Unit unit) {
  switch (unit) {
    case XFA_UNIT_Pt:
      return 1.0f;
    case XFA_UNIT_In:
      return 72.0f;
    case XFA_UNIT_Pc:
      return 12.0f;
    case XFA_UNIT_Cm:
      return 28.346457f;
    case XFA_UNIT_Mm:
      return 2.8346457f;
    case XFA_UNIT_Mp:
      return 0.001f;
    default:
      return 0.0f;
  }
}

KL_FLOAT FromPoints(XFA_Unit unit) {
  switch (unit) {
    case XFA_UNIT_Pt:
      return 1.0f;
    case XFA_UNIT_In:
      return 0.013888889f;
    case XFA_UNIT_Pc:
      return 0.083333336f;
    case XFA_UNIT_Cm:
      return 0.035277776f;
    case XFA_UNIT_Mm:
      return 0.35277778f;
    case XFA_UNIT_Mp:
      return kThousandScale;
    default:
      return 0.0f;
  }
}

}  // namespace

XFA_Unit XFA_GetUnitFromString(CKL_WideStringView unit) {
  if (unit.GetLength() == 2) {
    if (TwoUnits(unit, u'm', u'm')) return XFA_UNIT_Mm;
    if (TwoUnits(unit, u'p', u't')) return XFA_UNIT_Pt;
    if (TwoUnits(unit, u'i', u'n')) return XFA_UNIT_In;
    if (TwoUnits(unit, u'c', u'm')) return XFA_UNIT_Cm;
    if (TwoUnits(unit, u'p', u'c')) return XFA_UNIT_Pc;
    if (TwoUnits(unit, u'm', u'p')) return XFA_UNIT_Mp;
    if (TwoUnits(unit, u'e', u'm')) return XFA_UNIT_Em;
    return XFA_UNIT_None;
  }
  if (unit.GetLength() == 1 && unit.GetPtr()[0] == u'%') return XFA_UNIT_Percent;
  return XFA_UNIT_None;
}

void CXFA_Measurement::Parse(CKL_WideStringView text) {
  const char16_t* p = text.GetPtr();
  KL_INT32 length = text.GetLength();
  if (length <= 0) {
    word_ = 0;
    return;
  }
  if (p[0] == u'=') {
    ++p;
    --length;
  }
  KL_INT32 used = 0;
  const KL_FLOAT number = KL_WideStringToFloat(p, length, &used);
  if (used < 0 || used > length) used = length;
  const KL_FLOAT scaled = number * kThousandScale;
  // Truncation toward zero; out-of-range values saturate instead of being
  // undefined.
  KL_INT32 thousandths = 0;
  if (scaled >= 2147483520.0f)
    thousandths = INT32_MAX;
  else if (scaled <= -2147483648.0f)
    thousandths = INT32_MIN;
  else if (scaled == scaled)
    thousandths = static_cast<KL_INT32>(scaled);
  Set(thousandths, XFA_GetUnitFromString(CKL_WideStringView(p + used, length - used)));
}

bool CXFA_Measurement::ToString(CKL_WideString& text) const {
  const double value = static_cast<double>(GetThousandths()) * 0.001;
  switch (GetUnit()) {
    case XFA_UNIT_Percent:
      text.Format(u"%f%%", value);
      return true;
    case XFA_UNIT_Em:
      text.Format(u"%fem", value);
      return true;
    case XFA_UNIT_Pt:
      text.Format(u"%fpt", value);
      return true;
    case XFA_UNIT_In:
      text.Format(u"%fin", value);
      return true;
    case XFA_UNIT_Pc:
      text.Format(u"%fpc", value);
      return true;
    case XFA_UNIT_Cm:
      text.Format(u"%fcm", value);
      return true;
    case XFA_UNIT_Mm:
      text.Format(u"%fmm", value);
      return true;
    case XFA_UNIT_Mp:
      text.Format(u"%fmp", value);
      return true;
    default:
      text.Format(u"%f", value);
      return false;
  }
}

bool CXFA_Measurement::ToUnit(XFA_Unit unit, KL_FLOAT& value) const {
  const XFA_Unit own = GetUnit();
  value = GetValue();
  if (own == unit) return true;
  const KL_FLOAT to_points = ToPoints(own);
  const KL_FLOAT from_points = FromPoints(unit);
  if (to_points == 0.0f || from_points == 0.0f) {
    value = 0.0f;
    return false;
  }
  const KL_FLOAT points = value * to_points;
  value = points * from_points;
  return true;
}

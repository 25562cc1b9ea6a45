// The colour and the border dash every widget and appearance writer shares.
#ifndef WIDGETS_CPWL_COLOR_H_
#define WIDGETS_CPWL_COLOR_H_

#include "base/kl_types.h"

// Colour models of CPWL_Color::type.
constexpr KL_INT32 PWL_COLORTYPE_TRANSPARENT = 0;
constexpr KL_INT32 PWL_COLORTYPE_GRAY = 1;
constexpr KL_INT32 PWL_COLORTYPE_RGB = 2;
constexpr KL_INT32 PWL_COLORTYPE_CMYK = 3;

// A colour of one model: gray uses c1; RGB c1-c3 (red, green, blue); CMYK
// c1-c4 (cyan, magenta, yellow, black); a colour made with the constructor
// has 0 in the unused components. The default colour is transparent.
struct CPWL_Color {
  KL_INT32 type = PWL_COLORTYPE_TRANSPARENT;
  KL_FLOAT c1 = 0;
  KL_FLOAT c2 = 0;
  KL_FLOAT c3 = 0;
  KL_FLOAT c4 = 0;

  constexpr CPWL_Color() = default;
  constexpr CPWL_Color(KL_INT32 t, KL_FLOAT v1 = 0, KL_FLOAT v2 = 0, KL_FLOAT v3 = 0,
                       KL_FLOAT v4 = 0)
      : type(t), c1(v1), c2(v2), c3(v3), c4(v4) {}

  // Converts the components to the target model and takes its type. Only
  // the components the target model uses are written; the others keep their
  // old values (a gray made from RGB still holds green and blue in c2 and
  // c3). The components stay as they are when any used one lies outside
  // 0..1, when either side is transparent, or for the same model; the type
  // changes in every case.
  void ConvertColorType(KL_INT32 target);
};

// Border dash: dash and gap lengths and phase, written as integers.
struct CPWL_Dash {
  KL_INT32 dash = 3;
  KL_INT32 gap = 0;
  KL_INT32 phase = 0;

  constexpr CPWL_Dash() = default;
  constexpr CPWL_Dash(KL_INT32 d, KL_INT32 g, KL_INT32 p) : dash(d), gap(g), phase(p) {}
};

#endif  // WIDGETS_CPWL_COLOR_H_

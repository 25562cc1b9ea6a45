#include "xfa/widgets/theme/cywl_themeparts.h"

#include <cmath>

#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/library/cywl_widget.h"

namespace {

constexpr KL_FLOAT kStarPi = 3.14159265358979f;

bool HasClass(CYWL_Widget* widget, KL_UINT32 id) { return widget && widget->GetClassID() == id; }

void RectPath(CKL_Path& path, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h) {
  path.Create();
  path.AddRectangle(x, y, w, h);
}

// The check box's shape and mark bits and its drawn states.
constexpr KL_UINT32 kShapeMask = 0x300;
constexpr KL_UINT32 kShapeSquare3D = 0x100;
constexpr KL_UINT32 kShapeCircle = 0x200;
constexpr KL_UINT32 kShapeCircle3D = 0x300;
constexpr KL_UINT32 kMarkMask = 0x1c00;
constexpr KL_UINT32 kStateLowMask = 0x3;
constexpr KL_UINT32 kStatePressed = 1;
constexpr KL_UINT32 kStateHovered = 2;
constexpr KL_UINT32 kStateDisabled = 3;
constexpr KL_UINT32 kCheckMask = 0xc;
constexpr KL_UINT32 kChecked = 4;
constexpr KL_UINT32 kNeutral = 8;

struct Gradient {
  KL_UINT32 from, to;
};
// By the low state bits: normal, pressed, hovered, disabled.
constexpr Gradient kBoxGradients[4] = {{0xffdcdcd7, 0xffffffff},
                                       {0xffb0b0a7, 0xfff1efef},
                                       {0xfffff0cf, 0xfff8b330},
                                       {0xffffffff, 0xffffffff}};
constexpr KL_UINT32 kDisabledColor = 0xffcac8bb;

}  // namespace

// Check box.

CYWL_CheckBoxThemePart::CYWL_CheckBoxThemePart() { SetThemeID(nullptr, 0, false); }

CYWL_CheckBoxThemePart::~CYWL_CheckBoxThemePart() = default;

bool CYWL_CheckBoxThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_CHECKBOX) || HasClass(widget, YWL_CLASSID_RADIOBUTTON);
}

KL_UINT32 CYWL_CheckBoxThemePart::SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) {
  frame_color_ = id == 1 ? 0xff9aa772 : 0xff1c5180;
  mark_color_ = id == 1 ? 0xffa4b48a : 0xff1c5180;
  return CYWL_ThemePart::SetThemeID(widget, id, children);
}

KL_INT32 CYWL_CheckBoxThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  if (DrawFrameParts(params)) return 1;
  KL_UINT32 styles_ex = params->widget ? params->widget->GetStylesEx() : 0;
  switch (params->part) {
    case 3:
      FillBackground(params->graphics, &params->rect);
      if ((params->states & 0x10) && params->data)
        DrawFocus(params->graphics, static_cast<CKL_RectF*>(params->data));
      return 1;
    case 4: {
      DrawBoxBackground(params->graphics, params->rect, params->states, styles_ex);
      KL_UINT32 check = params->states & kCheckMask;
      if (check == kChecked || check == kNeutral)
        DrawMark(params->graphics, params->rect, params->states, styles_ex);
      DrawFrame(params->graphics, params->rect, params->states, styles_ex);
      return 1;
    }
    default:
      return 0;
  }
}

void CYWL_CheckBoxThemePart::DrawBoxBackground(CKL_Graphics* graphics, const CKL_RectF& r,
                                               KL_UINT32 states, KL_UINT32 styles_ex) {
  KL_UINT32 low = states & kStateLowMask;
  bool hovered = low == kStateHovered;
  CKL_Path path;
  path.Create();
  KL_UINT32 shape = styles_ex & kShapeMask;
  if (shape == kShapeCircle || shape == kShapeCircle3D) {
    path.AddEllipse(r.left, r.top, r.width - 1, r.height - 1);
    if (hovered) path.AddEllipse(r.left + 2, r.top + 2, r.width - 5, r.height - 5);
  } else {
    path.AddRectangle(r.left, r.top, r.width, r.height);
    if (hovered) path.AddRectangle(r.left + 3, r.top + 3, r.width - 6, r.height - 6);
  }
  const Gradient& g = kBoxGradients[low];
  FillGradient(graphics, r.left - 1, r.top - 1, r.left + r.width, r.top + r.height, g.from, g.to,
               &path, KL_FillModeAlternate);
}

void CYWL_CheckBoxThemePart::DrawMark(CKL_Graphics* graphics, const CKL_RectF& rect,
                                      KL_UINT32 states, KL_UINT32 styles_ex) {
  CKL_RectF r = YWL_RectInflate(rect, -3, -3);
  if ((states & kCheckMask) == kNeutral) {
    FillRect(graphics, 0xff21a121, &r);
    return;
  }
  KL_UINT32 color = (states & kStateLowMask) == kStateDisabled ? kDisabledColor : mark_color_;
  DrawMarkShape(graphics, r, color, styles_ex);
}

void CYWL_CheckBoxThemePart::DrawMarkShape(CKL_Graphics* graphics, const CKL_RectF& r,
                                           KL_UINT32 color, KL_UINT32 styles_ex) {
  graphics->SaveGraphState();
  CKL_Path path;
  path.Create();
  switch (styles_ex & kMarkMask) {
    case 0: {
      if (!check_path_) {
        // Built once in a 100 x 100 design space at the first box's scale;
        // later boxes reuse it as it is.
        KL_FLOAT k = r.width / 100;
        auto mark = std::make_unique<CKL_Path>();
        mark->Create();
        mark->MoveTo(6.6667f * k, 60.0f * k);
        const KL_FLOAT curves[][6] = {
            {10.8746f, 66.3118f, 20.9949f, 86.1561f, 22.2222f, 93.75f},
            {22.5012f, 97.2018f, 28.731f, 100.0f, 33.3333f, 100.0f},
            {48.5869f, 55.8172f, 75.4498f, 13.8439f, 93.3333f, 6.25f},
            {67.56f, -5.0916f, 28.6802f, 71.4286f, 27.7778f, 71.4286f},
            {27.7778f, 73.401f, 18.7643f, 43.4315f, 6.6667f, 60.0f},
        };
        for (const auto& c : curves)
          mark->BezierTo(c[0] * k, c[1] * k, c[2] * k, c[3] * k, c[4] * k, c[5] * k);
        check_path_ = std::move(mark);
      }
      CKL_Matrix at(1, 0, 0, 1, r.left, r.top);
      CKL_Color fill(color);
      graphics->SetFillColor(&fill);
      graphics->FillPath(check_path_.get(), KL_FillModeWinding, &at);
      graphics->RestoreGraphState();
      return;
    }
    case 0x400:
      path.AddEllipse(r.left + 1, r.top + 1, r.width - 2, r.height - 2);
      FillSolidPath(graphics, color, path, KL_FillModeWinding);
      break;
    case 0x800:
      path.AddLine(r.left, r.top, r.left + r.width, r.top + r.height);
      path.AddLine(r.left, r.top + r.height, r.left + r.width, r.top);
      graphics->SetLineWidth(1, 0);
      StrokeSolidPath(graphics, color, path, false);
      break;
    case 0xc00:
      path.MoveTo(r.left + r.width / 2, r.top);
      path.LineTo(r.left + r.width, r.top + r.height / 2);
      path.LineTo(r.left + r.width / 2, r.top + r.height);
      path.LineTo(r.left, r.top + r.height / 2);
      path.CloseFigure();
      FillSolidPath(graphics, color, path, KL_FillModeWinding);
      break;
    case 0x1000:
      path.AddRectangle(r.left, r.top, r.width, r.height);
      FillSolidPath(graphics, color, path, KL_FillModeWinding);
      break;
    case 0x1400: {
      KL_FLOAT cx = r.left + r.width / 2;
      KL_FLOAT cy = r.top + r.height / 2;
      KL_FLOAT radius = r.height / (1 + std::cos(36 * kStarPi / 180));
      CKL_PointF points[5];
      for (int k = 0; k < 5; ++k) {
        KL_FLOAT a = (18 + 72 * k) * kStarPi / 180;
        points[k] = {cx - radius * std::cos(a), cy - radius * std::sin(a)};
      }
      const int order[] = {0, 2, 4, 1, 3};
      path.MoveTo(points[0].x, points[0].y);
      for (int i = 1; i < 5; ++i) path.LineTo(points[order[i]].x, points[order[i]].y);
      path.CloseFigure();
      FillSolidPath(graphics, color, path, KL_FillModeWinding);
      break;
    }
    default:
      break;
  }
  graphics->RestoreGraphState();
}

void CYWL_CheckBoxThemePart::DrawFrame(CKL_Graphics* graphics, const CKL_RectF& rect,
                                       KL_UINT32 states, KL_UINT32 styles_ex) {
  KL_UINT32 color = (states & kStateLowMask) == kStateDisabled ? kDisabledColor : frame_color_;
  switch (styles_ex & kShapeMask) {
    case 0:
      DrawRing(graphics, color, &rect, 1);
      break;
    case kShapeSquare3D:
      DrawSunken3DRect(graphics, 2, &rect, 0xffaca899, 0xff716f64, 0xfff1efe2, 0xffffffff);
      break;
    case kShapeCircle:
      DrawCircleRing(graphics, color, &rect, 1);
      break;
    case kShapeCircle3D:
      DrawSunken3DCircle(graphics, &rect, 0xffaca899, 0xff716f64, 0xfff1efe2, 0xffffffff);
      break;
  }
}

KL_INT32 CYWL_CheckBoxThemePart::DrawText(CYWL_ThemeText* params) {
  if (!params) return 0;
  bool disabled = (params->states & kStateLowMask) == kStateDisabled;
  return DrawTextWithColor(params, disabled ? 0xffaca899 : 0xff000000);
}

// List box.

bool CYWL_ListBoxThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_LISTBOX);
}

KL_INT32 CYWL_ListBoxThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  if (DrawFrameParts(params)) return 1;
  auto* second = static_cast<CKL_RectF*>(params->data);
  if (params->part == 3) {
    FillRect(params->graphics, 0xffffffff, &params->rect);
    if (second) FillRect(params->graphics, 0xffece9d8, second);
  } else if (params->part == 4) {
    if (params->states & 1) FillRect(params->graphics, GetLineColor(), &params->rect);
    if ((params->states & 4) && second) DrawFocus(params->graphics, second);
  }
  return 1;
}

// Picture box.

bool CYWL_PictureBoxThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_PICTUREBOX);
}

KL_INT32 CYWL_PictureBoxThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  DrawFrameParts(params);
  return 1;
}

// Scroll bar.

CYWL_ScrollBarThemePart::CYWL_ScrollBarThemePart() { SetThemeID(nullptr, 0, false); }

bool CYWL_ScrollBarThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_SCROLLBAR);
}

KL_UINT32 CYWL_ScrollBarThemePart::SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) {
  static constexpr KL_UINT32 kColors[2][14] = {
      {0xffe1eafe, 0xffafccfb, 0xfffdffff, 0xffb9dafb, 0xff6e8ef1, 0xffd2deeb, 0xffa4b48b,
       0xff8d9d73, 0xffcad8f9, 0xffabbee9, 0xff8793db, 0xffece9d8, 0xfff3f1ec, 0xfffefefb},
      {0xffa2b38d, 0xff95a775, 0xffc8d5aa, 0xffc3d096, 0xffa4b48b, 0xff8d9d73, 0xffa4b48b,
       0xff8d9d73, 0xff8e997d, 0xffbdcb96, 0xff809266, 0xffece9d8, 0xfff3f1ec, 0xfffefefb},
  };
  for (int i = 0; i < 8; ++i) colors_[i] = 0;
  for (int i = 0; i < 14; ++i) colors_[8 + i] = kColors[id == 1 ? 1 : 0][i];
  return CYWL_ThemePart::SetThemeID(widget, id, children);
}

KL_INT32 CYWL_ScrollBarThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  KL_INT32 state = static_cast<KL_INT32>(params->states & 3) + 1;
  bool vertical = params->widget && params->widget->GetStylesEx() != 0;
  CKL_RectF inset = YWL_RectInflate(params->rect, -1, -1);
  switch (params->part) {
    case 4:
      DrawArrowButton(params->graphics, &inset, vertical ? YWL_ARROW_UP : YWL_ARROW_LEFT, state);
      break;
    case 5:
      DrawArrowButton(params->graphics, &inset, vertical ? YWL_ARROW_DOWN : YWL_ARROW_RIGHT, state);
      break;
    case 6:
      DrawThumb(params->graphics, params->rect, vertical, state);
      break;
    case 7:
    case 8:
      DrawTrack(params->graphics, params->rect, vertical, state);
      break;
    default:
      break;
  }
  return 1;
}

void CYWL_ScrollBarThemePart::DrawThumb(CKL_Graphics* graphics, CKL_RectF r, bool vertical,
                                        KL_INT32 s) {
  if (s < 1 || s > 4) return;
  if (vertical) {
    r.left += 1;
    r.width -= 2;
  } else {
    r.top += 1;
    r.height -= 2;
  }
  CKL_Path path;
  RectPath(path, r.left, r.top, r.width, r.height);
  KL_FLOAT x2 = vertical ? r.left + r.width : r.left;
  KL_FLOAT y2 = vertical ? r.top : r.top + r.height;
  FillGradient(graphics, r.left, r.top, x2, y2, colors_[2 * s + 6], colors_[2 * s + 7], &path,
               KL_FillModeWinding);
  graphics->SaveGraphState();
  StrokeSolidPath(graphics, colors_[s + 15], path, true);
  graphics->RestoreGraphState();
}

void CYWL_ScrollBarThemePart::DrawTrack(CKL_Graphics* graphics, const CKL_RectF& r, bool vertical,
                                        KL_INT32 s) {
  if (s < 1 || s > 4) return;
  graphics->SaveGraphState();
  CKL_Path lines;
  lines.Create();
  if (vertical) {
    lines.AddRectangle(r.left, r.top, 1, r.height);
    lines.AddRectangle(r.left + r.width - 1, r.top, 1, r.height);
  } else {
    lines.AddRectangle(r.left, r.top, r.width, 1);
    lines.AddRectangle(r.left, r.top + r.height - 1, r.width, 1);
  }
  FillSolidPath(graphics, 0xffeeede5, lines, KL_FillModeWinding);
  graphics->RestoreGraphState();
  CKL_Path body;
  RectPath(body, r.left + 1, r.top, r.width - 2, r.height);
  if (vertical)
    FillGradient(graphics, r.left + 1, r.top, r.left + r.width - 2, r.top, colors_[20], colors_[21],
                 &body, KL_FillModeWinding);
  else
    FillGradient(graphics, r.left, r.top + 1, r.left, r.top + r.height - 2, colors_[20],
                 colors_[21], &body, KL_FillModeWinding);
}

// Edit.

bool CYWL_EditThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_EDIT);
}

KL_INT32 CYWL_EditThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  if (DrawFrameParts(params)) return 1;
  if (params->part == 3) {
    if (params->path) {
      params->graphics->SaveGraphState();
      FillSolidPath(params->graphics, GetLineColor(), *params->path, KL_FillModeWinding);
      params->graphics->RestoreGraphState();
    } else {
      bool grey = params->static_background == 1 || (params->states & 1);
      FillRect(params->graphics, grey ? 0xffece9d8 : 0xffffffff, &params->rect);
    }
  }
  return 1;
}

// Combo box.

bool CYWL_ComboBoxThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_COMBOBOX);
}

KL_INT32 CYWL_ComboBoxThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  if (DrawFrameParts(params)) return 1;
  if (params->part == 3) {
    FillRect(params->graphics, (params->states & 4) ? 0xff99c1da : 0xffffffff, &params->rect);
    return 1;
  }
  if (params->part == 4)
    DrawArrowButton(params->graphics, &params->rect, YWL_ARROW_DOWN, YWL_BUTTON_NORMAL);
  return 0;
}

// Month calendar.

CYWL_MonthCalendarThemePart::CYWL_MonthCalendarThemePart() { SetThemeID(nullptr, 0, false); }

bool CYWL_MonthCalendarThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_MONTHCALENDAR);
}

KL_UINT32 CYWL_MonthCalendarThemePart::SetThemeID(CYWL_Widget* widget, KL_UINT32 id,
                                                  bool children) {
  static constexpr KL_UINT32 kColors[2][7] = {
      {0xff0099ff, 0xff8da1ef, 0xffc1d3fb, 0xffadbcef, 0xff6790d1, 0xff000000, 0xffffffff},
      {0xff808000, 0xff808040, 0xffd9dcbf, 0xffccd0b7, 0xff808000, 0xff000000, 0xffffffff},
  };
  for (int i = 0; i < 7; ++i) colors_[i] = kColors[id == 1 ? 1 : 0][i];
  return CYWL_ThemePart::SetThemeID(widget, id, children);
}

KL_INT32 CYWL_MonthCalendarThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  if (DrawFrameParts(params)) return 1;
  CKL_Graphics* g = params->graphics;
  const CKL_RectF& r = params->rect;
  switch (params->part) {
    case 3:
    case 14:
      FillRect(g, colors_[6], &r);
      break;
    case 4:
    case 5: {
      KL_INT32 s = (params->states & 4) ? 2 : (params->states & 2) ? 3 : 1;
      DrawArrowButton(g, &r, params->part == 4 ? YWL_ARROW_LEFT : YWL_ARROW_RIGHT, s);
      break;
    }
    case 6: {
      g->SaveGraphState();
      CKL_Path line;
      line.Create();
      line.AddLine(r.left, r.top + r.height / 2, r.left + r.width, r.top + r.height / 2);
      StrokeSolidPath(g, colors_[1], line, false);
      g->RestoreGraphState();
      break;
    }
    case 8:
    case 9: {
      g->SaveGraphState();
      CKL_Path frame;
      RectPath(frame, r.left, r.top, r.width, r.height);
      StrokeSolidPath(g, colors_[4], frame, true);
      g->RestoreGraphState();
      break;
    }
    case 10:
      if (params->states & 0x10)
        FillRect(g, colors_[3], &r);
      else if (params->states & 4)
        FillRect(g, colors_[2], &r);
      break;
    default:
      break;
  }
  return 1;
}

KL_INT32 CYWL_MonthCalendarThemePart::DrawText(CYWL_ThemeText* params) {
  if (!params) return 0;
  KL_UINT32 color = 0xff000000;
  if (params->part == 10 && (params->states & (0x10 | 4)))
    color = 0xffffffff;
  else if (params->part == 9)
    color = colors_[0];
  return DrawTextWithColor(params, color);
}

// Date/time picker.

bool CYWL_DateTimePickerThemePart::IsWidgetSupported(CYWL_Widget* widget) {
  return HasClass(widget, YWL_CLASSID_DATETIMEPICKER);
}

KL_INT32 CYWL_DateTimePickerThemePart::DrawBackground(CYWL_ThemeBackground* params) {
  if (!params || !params->graphics) return 0;
  if (DrawFrameParts(params)) return 1;
  if (params->part == 4)
    DrawArrowButton(params->graphics, &params->rect, YWL_ARROW_DOWN,
                    (params->states & 1) ? YWL_BUTTON_HOVERED : YWL_BUTTON_NORMAL);
  return 1;
}

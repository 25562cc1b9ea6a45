#include "app/chrome/cribbonstatusbar.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "app/core/config/reader_language.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/win/win_menu.h"

const FwRuntimeClass CStatusBarPane::kClass =
    FwRuntimeClassOf<CStatusBarPane, KitStatusBarPane>("CStatusBarPane");
const FwRuntimeClass CtatusBarSlider::kClass =
    FwRuntimeClassOf<CtatusBarSlider, KitRibbonSlider>("CtatusBarSlider");
const FwRuntimeClass CRibbonStatusBar::kClass =
    FwRuntimeClassOf<CRibbonStatusBar, KitStatusBar>("CRibbonStatusBar");

CStatusBarPane::CStatusBarPane(UINT id, const char16_t* text, const char16_t* almost_large_text)
    : KitStatusBarPane(id, text, almost_large_text) {
  SetMargin(SIZE{19, 10});
}

SIZE CStatusBarPane::GetRegularSize(HDC dc) {
  (void)dc;
  return SIZE{85, 18};
}

namespace cribbonstatusbar {

// A label from the program's strings in the interface language; the
// built-in English text while the pack lacks it.
std::u16string Label(UINT id, const char16_t* fallback) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text.IsEmpty() ? std::u16string(fallback) : std::u16string(text);
}

KitRibbonButtonsGroup* MakeGroup(UINT id,
                                 std::initializer_list<std::pair<UINT, const char16_t*>> buttons) {
  auto* group = new KitRibbonButtonsGroup(id);
  for (const auto& [command, text] : buttons) {
    // The page-number box has no editable ribbon element in the kit yet;
    // its slot keeps the id so the frame finds it.
    if (command == kStatusPageNumberBox)
      group->AddButton(new KitRibbonElement(command));
    else
      group->AddButton(new KitRibbonButton(command, text));
  }
  return group;
}

}  // namespace cribbonstatusbar

BOOL CRibbonStatusBar::CreateForFrame(FwWnd* frame, BOOL elements_shown, HMENU zoom_menu) {
  using cribbonstatusbar::Label;
  if (!Create(frame, kStatusBarStyle, kKitStatusBarId)) return FALSE;
  AddExtendedElement(
      cribbonstatusbar::MakeGroup(kStatusPageDisplayGroup, {{2261, u"&Single Page"},
                                                            {2262, u"&Continuous"},
                                                            {2267, u"&Facing"},
                                                            {2268, u"Con&tinuous Facing"}}),
      Label(63509, u"Page Display").c_str(), elements_shown);
  auto* pane = new CStatusBarPane(kStatusZoomPane, u"100%", u"1000%");
  if (zoom_menu) pane->SetMenu(GetSubMenu(zoom_menu, 0));
  AddExtendedElement(pane, Label(63506, u"Zoom Menu").c_str(), elements_shown);
  auto* slider = new CtatusBarSlider(kStatusZoomSlider);
  slider->SetZoomButtons(TRUE);
  slider->SetRange(1, 200);
  slider->SetPos(100, FALSE);
  AddExtendedElement(slider, Label(63507, u"Zoom Slider").c_str(), elements_shown);
  AddElement(cribbonstatusbar::MakeGroup(kStatusNavigationGroup, {{2213, u"First Page"},
                                                                  {2214, u"Previous Page"},
                                                                  {kStatusPageNumberBox, u""},
                                                                  {2215, u"Next Page"},
                                                                  {2216, u"Last Page"},
                                                                  {2300, u"Previous View"},
                                                                  {2301, u"Next View"}}),
             Label(63508, u"View Navigation").c_str(), elements_shown);
  RecalcLayout();
  return TRUE;
}

void CRibbonStatusBar::TranslateLabels() {
  using cribbonstatusbar::Label;
  const struct {
    UINT element;
    UINT text;
    const char16_t* fallback;
  } kLabels[] = {{kStatusPageDisplayGroup, 63509, u"Page Display"},
                 {kStatusZoomPane, 63506, u"Zoom Menu"},
                 {kStatusZoomSlider, 63507, u"Zoom Slider"},
                 {kStatusNavigationGroup, 63508, u"View Navigation"}};
  for (const auto& entry : kLabels)
    if (KitRibbonElement* element = FindElement(entry.element))
      SetLabel(element, Label(entry.text, entry.fallback).c_str());
}

void CRibbonStatusBar::ReportZoom(double zoom) {
  pending_zoom_ = zoom;
  if (m_hWnd) SetTimer(kStatusZoomTimer, 0);
}

void CRibbonStatusBar::UpdateZoomDisplay(double zoom, BOOL redraw) {
  auto* slider = FwDynamicDowncast<KitRibbonSlider>(FindElement(kStatusZoomSlider));
  KitRibbonElement* pane = FindElement(kStatusZoomPane);
  if (!slider || !pane) return;
  slider->SetPos(Reader_ZoomToSliderPos(zoom), redraw);
  std::u16string text = Reader_FormatZoomPercent(zoom);
  if (swap_separators_) Reader_SwapDecimalSeparators(text);
  pane->SetText(text.c_str());
  if (redraw) pane->Redraw();
}

void CRibbonStatusBar::OnTimer(UINT_PTR id) {
  if (id == kStatusZoomTimer) {
    UpdateZoomDisplay(pending_zoom_, TRUE);
    KillTimer(kStatusZoomTimer);
  }
  KitStatusBar::OnTimer(id);
}

BOOL CRibbonStatusBar::LoadState(const char16_t* prefix, int index, UINT id) {
  (void)prefix;
  (void)index;
  (void)id;
  return TRUE;
}

BOOL CRibbonStatusBar::SaveState(const char16_t* prefix, int index, UINT id) {
  (void)prefix;
  (void)index;
  (void)id;
  return TRUE;
}

void CRibbonStatusBar::OnRButtonUp(UINT flags, POINT point) {
  (void)flags;
  (void)point;
  Default();
}

int Reader_ZoomToSliderPos(double zoom) {
  const double z = zoom * 100;
  double pos;
  // 8.33 % is the smallest step of the zoom menu and sits on the first
  // position; the pieces join at 100, 200, 800 and 1600 %.
  if (std::fabs(z - 8.33) < 1e-9)
    pos = 1;
  else if (z <= 100)
    pos = (z - 8) * 1.0869565217391304;
  else if (z <= 200)
    pos = (z + 240) * 0.29411764705882354;
  else if (z <= 800)
    pos = (z + 3700) * 0.03333333333333333;
  else if (z <= 1600)
    pos = (z + 5200) * 0.025;
  else if (z <= 6400)
    pos = (z + 25600) * 0.00625;
  else
    pos = 0;
  // The slider's own range (clamped before the cast, which a factor far
  // out of range would overflow).
  if (pos < 1) return 1;
  if (pos >= 200) return 200;
  return static_cast<int>(pos);
}

double Reader_SliderPosToPercent(int pos) {
  if (pos == 1) return 8.33;
  if (pos <= 100) return pos * 0.92 + 8;
  if (pos <= 130) return pos * 3.4 - 240;
  if (pos <= 150) return pos * 30.0 - 3700;
  if (pos <= 170) return pos * 40.0 - 5200;
  if (pos <= 200) return pos * 160.0 - 25600;
  return 0;
}

std::u16string Reader_FormatZoomPercent(double zoom) {
  char buffer[64];
  if (zoom == std::floor(zoom) && std::fabs(zoom) < 1e7)
    std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(zoom * 100));
  else
    std::snprintf(buffer, sizeof buffer, "%.2f%%", zoom * 100);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

void Reader_SwapDecimalSeparators(std::u16string& text) {
  for (char16_t& c : text) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
}

void Reader_ReportZoomToStatusBar(CRibbonStatusBar* bar, double zoom) {
  if (bar) bar->ReportZoom(zoom);
}

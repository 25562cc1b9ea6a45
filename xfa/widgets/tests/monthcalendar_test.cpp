// The month calendar: day items against Python's calendar, navigation,
// selection, messages and drawing through its painter.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_monthcalendar.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace monthcalendar_test {

namespace {

class Today : public IYWL_MonthCalendarDP {
 public:
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString&) override { return 0; }
  KL_INT32 GetCurDay(CYWL_Widget*) override { return day; }
  KL_INT32 GetCurMonth(CYWL_Widget*) override { return month; }
  KL_INT32 GetCurYear(CYWL_Widget*) override { return year; }
  KL_INT32 year = 2011, month = 3, day = 5;
};

class Listener : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event->GetClassID() == YWL_CLASSID_EVTDATESELECTED) {
      auto* date = static_cast<CYWL_EvtDateSelected*>(event);
      dates.push_back(date->year * 10000 + date->month * 100 + date->day);
    }
    return 1;
  }
  std::vector<KL_INT32> dates;
};

struct Calendar {
  explicit Calendar(bool with_provider = true, KL_UINT32 styles_ex = 0) {
    listener = CKL_RefPtr<Listener>::Adopt(new Listener());
    listener->Initialize();
    listener->RegisterEventTarget();
    cal = CKL_RefPtr<CYWL_MonthCalendar>::Adopt(new CYWL_MonthCalendar());
    cal->GetProperties()->rect = {0, 0, 200, 160};
    cal->GetProperties()->styles = 0;
    cal->GetProperties()->styles_ex = styles_ex;
    cal->SetThemeProvider(&theme);
    if (with_provider) cal->SetDataProvider(&today);
    cal->Initialize();
    cal->Update();
  }
  ~Calendar() {
    listener->UnregisterEventTarget();
    cal->Finalize();
    listener->Finalize();
  }
  void Mouse(KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    cal->ProcessMessage(&mouse);
  }
  Today today;
  CYWL_MonthCalendarThemePart theme;
  CKL_RefPtr<Listener> listener;
  CKL_RefPtr<CYWL_MonthCalendar> cal;
};

TEST(MonthCalendarTest, EveryMonthAgreesWithPython) {
  TestApp app;
  Calendar c;
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/calendar_months.txt");
  ASSERT_TRUE(in.good());
  int year, month, count, first, rows, last_row, checked = 0;
  while (in >> year >> month >> count >> first >> rows >> last_row) {
    c.cal->SetSelect(year, month, 0);
    const auto& days = c.cal->GetDayItems();
    ASSERT_EQ(static_cast<int>(days.size()), count) << year << "-" << month;
    ASSERT_EQ(days[0].weekday, first) << year << "-" << month;
    ASSERT_EQ(days[0].rect.left, 28.0f * first);
    ASSERT_EQ(days[0].rect.top, 46);
    ASSERT_EQ(days.back().rect.top, 46 + 16.0f * last_row) << year << "-" << month;
    for (size_t i = 1; i < days.size(); ++i)
      ASSERT_EQ(days[i].weekday, (days[i - 1].weekday + 1) % 7);
    ++checked;
  }
  EXPECT_EQ(checked, 701 * 12);
}

TEST(MonthCalendarTest, DaysTextsAndNavigation) {
  TestApp app;
  Calendar c;
  const auto& days = c.cal->GetDayItems();
  ASSERT_EQ(days.size(), 31u);
  EXPECT_EQ(days[0].rect.left, 56);
  EXPECT_EQ(days[5].rect.left, 0);
  EXPECT_EQ(days[5].rect.top, 62);
  EXPECT_EQ(days[4].flags, YWL_DAY_TODAY);
  EXPECT_EQ(days[30].text, CKL_WideString(u"31"));
  EXPECT_EQ(c.cal->GetTodayText(), CKL_WideString(u"Today, 5/3/2011"));
  EXPECT_EQ(c.cal->GetCaptionText(), CKL_WideString(u"March, 2011"));
  c.cal->SetSelect(2011, 12, 1);
  EXPECT_EQ(c.cal->GetCaptionText(), CKL_WideString(u"December, 2011"));
  c.cal->SetSelect(2012, 2, 1);
  EXPECT_EQ(c.cal->GetDayItems().size(), 29u);

  c.cal->SetSelect(1501, 1, 1);
  EXPECT_EQ(c.cal->PrevMonth(), 1);
  EXPECT_EQ(c.cal->GetShownYear(), 1500);
  EXPECT_EQ(c.cal->GetShownMonth(), 12);
  EXPECT_EQ(c.cal->PrevMonth(), 0);
  c.cal->SetSelect(2199, 12, 1);
  EXPECT_EQ(c.cal->NextMonth(), 1);
  EXPECT_EQ(c.cal->GetShownYear(), 2200);
  EXPECT_EQ(c.cal->NextMonth(), 0);

  CKL_RectF size;
  c.cal->GetWidgetRect(size, true);
  EXPECT_EQ(size.width, 200);
  EXPECT_EQ(size.height, 160);

  Calendar bare(false);
  EXPECT_EQ(bare.cal->GetShownYear(), 1);
  EXPECT_EQ(bare.cal->GetShownMonth(), 1);
  EXPECT_EQ(bare.cal->GetDayItems().size(), 31u);
}

TEST(MonthCalendarTest, SelectionByMouse) {
  TestApp app;
  Calendar c;
  // Day 10 of March 2011 is a Thursday in the second row.
  KL_FLOAT x = 28 * 4 + 3, y = 62 + 3;
  c.Mouse(YWL_MOUSE_LBUTTONDOWN, x, y);
  EXPECT_EQ(c.cal->CountSelected(), 0);
  c.Mouse(YWL_MOUSE_LBUTTONUP, x, y);
  EXPECT_EQ(c.cal->CountSelected(), 1);
  EXPECT_TRUE(c.listener->dates.empty());
  KL_INT32 year, month, day;
  EXPECT_EQ(c.cal->GetSelected(year, month, day, 0), 1);
  EXPECT_EQ(day, 10);
  EXPECT_EQ(c.cal->GetSelected(year, month, day, 1), 0);
  // With a day selected, a press on another selects it and raises the event.
  c.Mouse(YWL_MOUSE_LBUTTONDOWN, 3, 62 + 3);
  EXPECT_EQ(c.listener->dates, std::vector<KL_INT32>{20110306});
  // Buttons navigate; the today line jumps back and selects today.
  c.Mouse(YWL_MOUSE_LBUTTONDOWN, 185, 15);
  EXPECT_EQ(c.cal->GetShownMonth(), 4);
  c.Mouse(YWL_MOUSE_LBUTTONUP, 185, 15);
  c.Mouse(YWL_MOUSE_LBUTTONDOWN, 10, 15);
  c.Mouse(YWL_MOUSE_LBUTTONDOWN, 10, 15);
  EXPECT_EQ(c.cal->GetShownMonth(), 2);
  c.Mouse(YWL_MOUSE_LBUTTONDOWN, 40, 150);
  EXPECT_EQ(c.cal->GetShownMonth(), 3);
  c.cal->GetSelected(year, month, day, 0);
  EXPECT_EQ(day, 5);
  // Hover follows the pointer over the grid.
  c.Mouse(YWL_MOUSE_MOVE, x, y);
  EXPECT_EQ(c.cal->GetHoveredDay(), 10);
  c.Mouse(YWL_MOUSE_MOVE, 150, 10);
  EXPECT_EQ(c.cal->GetHoveredDay(), -1);
  c.Mouse(YWL_MOUSE_MOVE, x, y);
  c.Mouse(YWL_MOUSE_LEAVE, 0, 0);
  EXPECT_EQ(c.cal->GetHoveredDay(), -1);
  CYWL_MsgKey key;
  EXPECT_EQ(c.cal->ProcessMessage(&key), 1);

  Calendar no_today(true, YWL_MONTHCAL_NOTODAY);
  no_today.cal->SetSelect(2011, 7, 1);
  no_today.Mouse(YWL_MOUSE_LBUTTONDOWN, 40, 150);
  EXPECT_EQ(no_today.cal->GetShownMonth(), 7);
  Calendar fixed(true, YWL_MONTHCAL_NOSELECT);
  fixed.Mouse(YWL_MOUSE_LBUTTONUP, x, y);
  EXPECT_EQ(fixed.cal->CountSelected(), 0);
}

TEST(MonthCalendarTest, DrawsThroughItsPainter) {
  KL_EnsureGraphicsEngineForTests();
  TestApp app;
  Calendar c;
  c.theme.Initialize();
  c.cal->SetSelect(2011, 3, 10);
  CKL_Graphics g;
  ASSERT_EQ(g.Create(200, 160, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(c.cal->DrawWidget(&g, nullptr), 0);
  CKL_Bitmap* bitmap = g.GetRenderDevice()->GetBitmap();
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x];
  };
  // The selected day's background, today's frame, the separator line.
  EXPECT_EQ(pixel(28 * 4 + 1, 62 + 1), c.theme.GetColor(3));
  EXPECT_EQ(pixel(28 * 6, 46 + 2), c.theme.GetColor(4));
  EXPECT_EQ(pixel(100, 42), c.theme.GetColor(1));
  // White text on the selected day, dark text elsewhere.
  bool white_ink = false, dark_ink = false;
  for (int y = 62; y < 78; ++y)
    for (int x = 28 * 4; x < 28 * 5; ++x) white_ink |= pixel(x, y) == 0xffffffff;
  for (int y = 78; y < 94; ++y)
    for (int x = 0; x < 28; ++x) dark_ink |= (pixel(x, y) & 0xff) < 0x80;
  EXPECT_TRUE(white_ink);
  EXPECT_TRUE(dark_ink);
  c.cal->SetThemeProvider(nullptr);
  EXPECT_EQ(c.cal->DrawWidget(&g, nullptr), -1);
  CYWL_ThemePart::FreeSharedResources();
}

}  // namespace

}  // namespace monthcalendar_test

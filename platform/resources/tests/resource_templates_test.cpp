// The template parsers over the compiled test pack: every entry of
// restest.rcs read back field by field, and malformed templates refused.
#include "platform/resources/resource_templates.h"

#include <gtest/gtest.h>

#include "platform/resources/resource_pack.h"
#include "restest_ids.h"

namespace {

plat::ResourceBytes Payload(uint32_t id, uint32_t type) {
  const std::span<const uint8_t>* p = restest_pack().Unpack(id, type);
  return p ? *p : plat::ResourceBytes();
}

plat::NameOrOrdinal Ord(uint16_t v) { return {true, v, {}}; }
plat::NameOrOrdinal Text(std::u16string t) { return {false, 0, std::move(t)}; }

struct ItemCase {
  uint32_t id;
  plat::NameOrOrdinal cls;
  plat::NameOrOrdinal title;
  uint32_t style;
  uint32_t ex_style;
  int16_t x, y, cx, cy;
};

void ExpectItem(const plat::DialogItem& item, const ItemCase& c) {
  SCOPED_TRACE(c.id);
  EXPECT_EQ(item.id, c.id);
  EXPECT_EQ(item.window_class.is_ordinal, c.cls.is_ordinal);
  EXPECT_EQ(item.window_class.ordinal, c.cls.ordinal);
  EXPECT_EQ(item.window_class.text, c.cls.text);
  EXPECT_EQ(item.title.is_ordinal, c.title.is_ordinal);
  EXPECT_EQ(item.title.ordinal, c.title.ordinal);
  EXPECT_EQ(item.title.text, c.title.text);
  EXPECT_EQ(item.style, c.style) << std::hex << item.style;
  EXPECT_EQ(item.ex_style, c.ex_style);
  EXPECT_EQ(item.x, c.x);
  EXPECT_EQ(item.y, c.y);
  EXPECT_EQ(item.cx, c.cx);
  EXPECT_EQ(item.cy, c.cy);
}

TEST(ResourceTemplates, StandardDialog) {
  plat::DialogTemplate d;
  ASSERT_TRUE(plat::ParseDialogTemplate(Payload(IDD_PLAIN, 5), &d));
  EXPECT_FALSE(d.extended);
  EXPECT_EQ(d.style, 0x80C800C0u);
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_EQ(d.cx, 200);
  EXPECT_EQ(d.cy, 100);
  EXPECT_EQ(d.title, u"Plain &Dialog");
  EXPECT_TRUE(d.menu.empty());
  EXPECT_TRUE(d.has_font);
  EXPECT_EQ(d.point_size, 8);
  EXPECT_EQ(d.typeface, u"MS Shell Dlg");
  const ItemCase cases[] = {
      {0xFFFF, Ord(0x82), Text(u"&Name:"), 0x50020000, 0, 7, 9, 40, 8},
      {0xFFFF, Ord(0x82), Text(u"Right"), 0x50020002, 0, 7, 20, 40, 8},
      {0xFFFF, Ord(0x82), Text(u"Centre"), 0x50000001, 0, 7, 30, 40, 8},
      {IDC_NAME, Ord(0x81), Text(u""), 0x50810080, 0, 50, 7, 100, 14},
      {IDC_CHOICE, Ord(0x85), Text(u""), 0x50210003, 0, 50, 25, 100, 60},
      {1003, Ord(0x83), Text(u""), 0x50000003, 0, 50, 45, 100, 30},
      {1004, Ord(0x84), Text(u""), 0x50000001, 0, 160, 7, 10, 60},
      {2, Ord(0x80), Text(u"Cancel"), 0x50010000, 0, 150, 80, 45, 14},
      {1, Ord(0x80), Text(u"OK"), 0x50010001, 0, 100, 80, 45, 14},
      {1005, Ord(0x80), Text(u"Check"), 0x50010002, 0, 7, 50, 40, 10},
      {1006, Ord(0x80), Text(u"Auto"), 0x50010003, 0, 7, 60, 40, 10},
      {1007, Ord(0x80), Text(u"Radio"), 0x50010004, 0, 7, 70, 40, 10},
      {1008, Ord(0x80), Text(u"Auto radio"), 0x50010009, 0, 7, 80, 40, 10},
      {1009, Ord(0x80), Text(u"Group"), 0x50000007, 0, 2, 45, 46, 50},
      {1010, Ord(0x82), Ord(3), 0x50000003, 0, 175, 5, 0, 0},
      {1011, Text(u"SysListView32"), Text(u"Custom"), 0x50800001, 0x200, 7, 90, 40, 8},
      {1012, Ord(0x80), Text(u""), 0x5000000B, 0, 50, 90, 20, 8},
  };
  ASSERT_EQ(d.items.size(), std::size(cases));
  for (size_t i = 0; i < d.items.size(); ++i) ExpectItem(d.items[i], cases[i]);
}

TEST(ResourceTemplates, ExtendedDialog) {
  plat::DialogTemplate d;
  ASSERT_TRUE(plat::ParseDialogTemplate(Payload(IDD_EXTENDED, 5), &d));
  EXPECT_TRUE(d.extended);
  EXPECT_EQ(d.help_id, 77u);
  EXPECT_EQ(d.style, 0x40C00048u);
  EXPECT_EQ(d.ex_style, 0x10000u);
  EXPECT_EQ(d.cx, 180);
  EXPECT_EQ(d.title, u"Extended");
  EXPECT_TRUE(d.menu.is_ordinal);
  EXPECT_EQ(d.menu.ordinal, IDM_MAIN);
  EXPECT_EQ(d.window_class.text, u"MyDialogClass");
  EXPECT_EQ(d.point_size, 9);
  EXPECT_EQ(d.weight, 700);
  EXPECT_EQ(d.italic, 1);
  EXPECT_EQ(d.charset, 0x86);
  EXPECT_EQ(d.typeface, u"Segoe UI");
  ASSERT_EQ(d.items.size(), 2u);
  ExpectItem(d.items[0], {9, Ord(0x80), Text(u"Help"), 0x50010000, 0, 5, 5, 50, 14});
  EXPECT_EQ(d.items[0].help_id, 4242u);
  ExpectItem(d.items[1], {20, Ord(0x81), Text(u""), 0x50010004, 0x20000, 5, 25, 100, 12});
}

TEST(ResourceTemplates, Menus) {
  plat::MenuTemplate m;
  ASSERT_TRUE(plat::ParseMenuTemplate(Payload(IDM_MAIN, 4), &m));
  EXPECT_FALSE(m.extended);
  ASSERT_EQ(m.items.size(), 3u);
  EXPECT_TRUE(m.items[0].popup);
  EXPECT_EQ(m.items[0].text, u"&File");
  ASSERT_EQ(m.items[0].children.size(), 3u);
  EXPECT_EQ(m.items[0].children[0].text, u"&Open...\tCtrl+O");
  EXPECT_EQ(m.items[0].children[0].id, static_cast<uint32_t>(ID_FILE_OPEN));
  EXPECT_EQ(m.items[0].children[1].id, 0u);  // separator
  EXPECT_EQ(m.items[0].children[1].text, u"");
  EXPECT_EQ(m.items[0].children[2].flags, 0x1u);
  EXPECT_EQ(m.items[1].children[0].flags, 0x48u);
  EXPECT_EQ(m.items[2].flags, 0x4000u);
  EXPECT_EQ(m.items[2].id, 57600u);

  ASSERT_TRUE(plat::ParseMenuTemplate(Payload(IDM_CONTEXT, 4), &m));
  EXPECT_TRUE(m.extended);
  ASSERT_EQ(m.items.size(), 1u);
  EXPECT_EQ(m.items[0].help_id, 88u);
  ASSERT_EQ(m.items[0].children.size(), 3u);
  EXPECT_EQ(m.items[0].children[0].state, 0x8u);
  EXPECT_EQ(m.items[0].children[1].type, 0x800u);
  EXPECT_EQ(m.items[0].children[2].type, 0x200u);
  EXPECT_EQ(m.items[0].children[2].state, 0x1003u);
  EXPECT_EQ(m.items[0].children[2].id, 32773u);
}

TEST(ResourceTemplates, AcceleratorsToolbarAndDialogInit) {
  std::vector<plat::Accelerator> table;
  ASSERT_TRUE(plat::ParseAccelerators(Payload(IDR_ACCEL, 9), &table));
  ASSERT_EQ(table.size(), 4u);
  const plat::Accelerator expected[] = {
      {0x09, 'O', 32770}, {0x00, 3, 32772}, {0x10, 'x', 32771}, {0x07, 0x70, 57600}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(table[i].flags, expected[i].flags) << i;
    EXPECT_EQ(table[i].key, expected[i].key) << i;
    EXPECT_EQ(table[i].id, expected[i].id) << i;
  }
  EXPECT_EQ(Payload(IDR_ACCEL, 9)[24] & 0x80, 0x80);  // the end flag on the last entry

  plat::ToolbarTemplate t;
  ASSERT_TRUE(plat::ParseToolbar(Payload(IDR_TOOLBAR, 241), &t));
  EXPECT_EQ(t.version, 1);
  EXPECT_EQ(t.width, 16);
  EXPECT_EQ(t.height, 15);
  EXPECT_EQ(t.ids, (std::vector<uint16_t>{32770, 0, 32772}));

  std::vector<plat::DialogInitEntry> init;
  ASSERT_TRUE(plat::ParseDialogInit(Payload(IDD_PLAIN, 240), &init));
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(init[1].control, IDC_CHOICE);
  EXPECT_EQ(init[1].message, 0x403);
  EXPECT_EQ(std::string(init[1].data.begin(), init[1].data.end()), std::string("Second", 7));
}

TEST(ResourceTemplates, IconAndCursorGroups) {
  plat::IconGroup icons;
  ASSERT_TRUE(plat::ParseIconGroup(Payload(600, 14), false, &icons));
  ASSERT_EQ(icons.entries.size(), 2u);
  EXPECT_EQ(icons.entries[0].width, 16);
  EXPECT_EQ(icons.entries[0].image_id, 10);
  EXPECT_EQ(icons.entries[1].width, 32);
  EXPECT_EQ(icons.entries[1].image_id, 11);
  EXPECT_EQ(icons.entries[1].bit_count, 32);
  EXPECT_EQ(icons.entries[1].bytes_in_res, Payload(11, 3).size());
  ASSERT_TRUE(plat::ParseIconGroup(Payload(601, 14), false, &icons));
  EXPECT_EQ(icons.entries[0].image_id, 1);
  EXPECT_FALSE(plat::ParseIconGroup(Payload(600, 14), true, &icons));  // not a cursor group

  plat::IconGroup cursors;
  ASSERT_TRUE(plat::ParseIconGroup(Payload(1001, 12), true, &cursors));
  ASSERT_EQ(cursors.entries.size(), 1u);
  EXPECT_EQ(cursors.entries[0].width, 32);
  EXPECT_EQ(cursors.entries[0].height, 64);
  EXPECT_EQ(cursors.entries[0].image_id, 20);
  plat::CursorImage image;
  ASSERT_TRUE(plat::ParseCursorImage(Payload(20, 1), &image));
  EXPECT_EQ(image.hot_x, 3);
  EXPECT_EQ(image.hot_y, 5);
  EXPECT_EQ(image.image[1], 'P');
}

TEST(ResourceTemplates, VersionBlock) {
  plat::VersionBlock v;
  ASSERT_TRUE(plat::ParseVersionBlock(Payload(1, 16), &v));
  EXPECT_EQ(v.fixed.signature, 0xFEEF04BDu);
  EXPECT_EQ(v.fixed.flags_mask, 0x3Fu);
  EXPECT_EQ(v.fixed.os, 0x40004u);
  ASSERT_EQ(v.texts.size(), 3u);
  EXPECT_EQ(v.texts[0].table, u"040904b0");
  EXPECT_EQ(v.texts[0].name, u"CompanyName");
  EXPECT_EQ(v.texts[0].value, u"Tanvik");
  EXPECT_EQ(v.texts[2].value, u"Pagory");
  ASSERT_EQ(v.translations.size(), 1u);
  EXPECT_EQ(v.translations[0], (std::pair<uint16_t, uint16_t>{0x409, 1200}));
}

TEST(ResourceTemplates, MalformedTemplatesFail) {
  // Every truncation of every template fails cleanly or parses a prefix
  // that is itself complete; none reads past the end (checked by the
  // sanitizers in the fuzz build).
  struct Kind {
    uint32_t id, type;
  } kinds[] = {{IDD_PLAIN, 5},     {IDD_EXTENDED, 5}, {IDM_MAIN, 4}, {IDM_CONTEXT, 4},
               {IDR_TOOLBAR, 241}, {600, 14},         {1, 16},       {IDD_PLAIN, 240}};
  for (const Kind& k : kinds) {
    const plat::ResourceBytes full = Payload(k.id, k.type);
    ASSERT_FALSE(full.empty());
    for (size_t n = 0; n + 1 < full.size(); ++n) {
      const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
      plat::DialogTemplate d;
      plat::MenuTemplate m;
      plat::ToolbarTemplate t;
      plat::IconGroup g;
      plat::VersionBlock v;
      std::vector<plat::DialogInitEntry> init;
      bool ok = false;
      switch (k.type) {
        case 5:
          ok = plat::ParseDialogTemplate(cut, &d);
          break;
        case 4:
          ok = plat::ParseMenuTemplate(cut, &m) && !m.items.empty();
          break;
        case 241:
          ok = plat::ParseToolbar(cut, &t);
          break;
        case 14:
          ok = plat::ParseIconGroup(cut, false, &g);
          break;
        case 16:
          ok =
              plat::ParseVersionBlock(cut, &v) && v.texts.size() == 3 && v.translations.size() == 1;
          break;
        case 240:
          ok = plat::ParseDialogInit(cut, &init);
          break;
      }
      // A standard dialog may end exactly after its last item; nothing else
      // is complete before its last byte.
      if (k.type == 5 && n + 2 >= full.size()) continue;
      EXPECT_FALSE(ok) << "type " << k.type << " cut at " << n;
    }
  }
}

}  // namespace

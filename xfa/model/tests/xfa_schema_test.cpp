#include "xfa/model/schema/xfa_schema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/model/dom/cxfa_measurement.h"

namespace {

const std::string kRoot = PAGORY_TEST_DATA "/../../../..";

KL_UINT32 Hash(const char16_t* name) { return KL_WideStringHash(name, -1, false); }

KL_UINT32 Word(KL_INT32 thousandths, XFA_Unit unit) {
  return static_cast<KL_UINT32>(CXFA_Measurement(thousandths, unit).GetWord());
}

// Every id is the rank of its name's hash, so by-id tables are sorted by
// hash and binary search by name finds each entry.
TEST(SchemaTest, IdsAreHashRanksAndEveryNameIsFound) {
  EXPECT_EQ(194, XFA_GetElementCount());
  EXPECT_EQ(225, XFA_GetAttributeCount());
  for (KL_UINT32 id = 0; id < 194; ++id) {
    const XFA_ElementInfo* info = XFA_GetElementById(id);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(id, info->element);
    EXPECT_EQ(Hash(info->name), info->hash);
    if (id) {
      EXPECT_LT(XFA_GetElementById(id - 1)->hash, info->hash);
    }
    EXPECT_EQ(info, XFA_GetElementByName(info->name));
  }
  for (KL_UINT32 id = 0; id < 225; ++id) {
    const XFA_AttributeInfo* info = XFA_GetAttributeById(id);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(id, info->attribute);
    EXPECT_EQ(Hash(info->name), info->hash);
    if (id) {
      EXPECT_LT(XFA_GetAttributeById(id - 1)->hash, info->hash);
    }
    EXPECT_EQ(info, XFA_GetAttributeByName(info->name));
  }
  for (KL_UINT32 id = 0; id < 235; ++id) {
    const XFA_EnumInfo* info = XFA_GetEnumByIndex(id);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(id, info->value);
    EXPECT_EQ(info, XFA_GetEnumByName(info->name));
  }
  EXPECT_EQ(nullptr, XFA_GetElementById(194));
  EXPECT_EQ(nullptr, XFA_GetAttributeById(225));
  EXPECT_EQ(nullptr, XFA_GetEnumByIndex(235));
  EXPECT_EQ(nullptr, XFA_GetElementByName(u""));
  EXPECT_EQ(nullptr, XFA_GetElementByName(u"nosuchelement"));
  EXPECT_EQ(nullptr, XFA_GetElementByName(u"Field"));  // names are case-sensitive
}

// Rows checked against the transcribed grammar, one per kind of column.
TEST(SchemaTest, EntriesCarryTheirPacketsFlagsAndDefaults) {
  const struct {
    const char16_t* name;
    KL_UINT32 id, packets, content;
  } elements[] = {{u"to", 0, 0x0080, 1},         {u"ui", 1, 0x4400, 0},
                  {u"field", 58, 0x4400, 1},     {u"text", 48, 0x4401, 1},
                  {u"uri", 19, 0x8080, 1},       {u"form", 159, 0x4000, 0},
                  {u"locale", 144, 0x0180, 1},   {u"instanceManager", 133, 0x4000, 0},
                  {u"template", 113, 0x4480, 0}, {u"numberSymbol", 192, 0x0100, 1}};
  for (const auto& e : elements) {
    const XFA_ElementInfo* info = XFA_GetElementByName(e.name);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(e.id, info->element);
    EXPECT_EQ(e.packets, info->packets);
    EXPECT_EQ(e.content, info->content);
  }
  const XFA_EnumInfo* left = XFA_GetEnumByName(u"left");
  ASSERT_NE(nullptr, left);
  const struct {
    const char16_t* name;
    KL_UINT32 type, packets, default_value;
  } attributes[] = {
      {u"hAlign", 1, 0x4400, left->value},
      {u"thickness", 5, 0x4400, Word(499, XFA_UNIT_Pt)},
      {u"size", 5, 0x4400, Word(9999, XFA_UNIT_Pt)},
      {u"moduleWidth", 5, 0x4400, Word(249, XFA_UNIT_Mm)},
      {u"moduleHeight", 5, 0x4400, Word(4999, XFA_UNIT_Mm)},
      {u"sweepAngle", 5, 0x4400, Word(359999, XFA_UNIT_Angle)},
      {u"reserve", 5, 0x4400, Word(-999, XFA_UNIT_None)},
      {u"maxLength", 4, 0x4400, 0xFFFFFFFF},
      {u"rate", 4, 0x4400, 50},
      {u"name", 0, 0xC501, 0},
      {u"id", 2, 0xC401, 0},
      {u"ref", 2, 0x4481, 0},
      {u"abbr", 3, 0x0100, 0},
      {u"desc", 2, 0x0180, 0},
      {u"timeout", 0, 0x0001, 0},
  };
  for (const auto& a : attributes) {
    const XFA_AttributeInfo* info = XFA_GetAttributeByName(a.name);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(a.type, info->type);
    EXPECT_EQ(a.packets, info->packets);
    EXPECT_EQ(a.default_value, info->default_value);
  }
}

TEST(SchemaTest, Packets) {
  const struct {
    const char16_t* name;
    KL_UINT32 bit, flags;
  } packets[] = {
      {u"sourceSet", 0x0001, 1},    {u"pdf", 0x0002, 2},      {u"xdc", 0x0004, 2},
      {u"xdp", 0x0008, 2},          {u"xmpmeta", 0x0010, 2},  {u"dataDescription", 0x0020, 2},
      {u"xfdf", 0x0040, 2},         {u"config", 0x0080, 2},   {u"localeSet", 0x0100, 1},
      {u"stylesheet", 0x0200, 2},   {u"template", 0x0400, 1}, {u"signature", 0x0800, 2},
      {u"datasets", 0x1000, 2},     {u"data", 0x2000, 2},     {u"form", 0x4000, 1},
      {u"connectionSet", 0x8000, 1}};
  for (const auto& p : packets) {
    const XFA_PacketInfo* info = XFA_GetPacketByName(p.name);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(p.bit, info->bit);
    EXPECT_EQ(p.flags, info->flags);
    EXPECT_EQ(info, XFA_GetPacketByBit(p.bit));
  }
  for (KL_UINT32 bit : {0u, 3u, 0x10000u, 0xFFFFFFFFu, 0x4400u})
    EXPECT_EQ(nullptr, XFA_GetPacketByBit(bit)) << bit;
}

KL_UINT32 Element(const char16_t* name) { return XFA_GetElementByName(name)->element; }
KL_UINT32 Attribute(const char16_t* name) { return XFA_GetAttributeByName(name)->attribute; }

TEST(SchemaTest, DefaultsByElementTypeAndPacket) {
  const KL_UINT32 kTemplate = 0x0400;
  const KL_UINT32 kConfig = 0x0080;
  const struct {
    const char16_t* element;
    const char16_t* attribute;
    KL_UINT32 type, packet;
    bool found;
    KL_UINT32 value;
  } cases[] = {
      {u"occur", u"name", 2, 0, false, 0},  // occur has no per-element entry
      {u"occur", u"max", 4, 0, true, 1},
      {u"record", u"max", 4, 0, true, 0},
      {u"occur", u"max", 1, 0, false, 0},  // asked in the wrong type
      {u"command", u"timeout", 4, 0x0001, true, 30},
      {u"connect", u"timeout", 4, 0, true, 15},
      {u"value", u"override", 3, 0, true, 0},
      {u"field", u"presence", 1, kTemplate, true, XFA_GetEnumByName(u"visible")->value},
      {u"field", u"presence", 1, kConfig, false, 0},  // presence is template and form only
      {u"field", u"presence", 4, 0, false, 0},
      {u"para", u"hAlign", 1, 0, true, XFA_GetEnumByName(u"left")->value},
      {u"image", u"transferEncoding", 1, 0, true, XFA_GetEnumByName(u"base64")->value},
      {u"signature", u"type", 1, 0, true, XFA_GetEnumByName(u"PDF1.3")->value},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::u16string(c.element).size() * 1000 + Attribute(c.attribute));
    KL_UINT32 value = 12345;
    EXPECT_EQ(c.found, XFA_GetAttributeDefaultValue(value, Element(c.element),
                                                    Attribute(c.attribute), c.type, c.packet));
    if (c.found) {
      EXPECT_EQ(c.value, value);
    }
  }
  EXPECT_EQ(nullptr, XFA_GetElementAttributeType(Element(u"occur"), Attribute(u"name"), 0));
  EXPECT_NE(nullptr, XFA_GetElementAttributeType(Element(u"occur"), Attribute(u"max"), 0));
}

int RunGenerator(const std::string& data, const std::string& output) {
  const std::string command =
      "python3 " + kRoot + "/scripts/gen-xfa-schema.py " + data + " " + output + " 2>/dev/null";
  return std::system(command.c_str());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The committed tables are what the generator writes from the committed data.
TEST(SchemaGeneratorTest, CommittedTablesAreCurrent) {
  const std::string out = ::testing::TempDir() + "xfa_schema_tables.cpp";
  ASSERT_EQ(0, RunGenerator(kRoot + "/xfa/model/schema/xfa_schema_data.txt", out));
  EXPECT_EQ(ReadFile(kRoot + "/xfa/model/schema/xfa_schema_tables.cpp"), ReadFile(out));
}

// Two swapped element rows keep every name but break the id rule.
TEST(SchemaGeneratorTest, SwappedRowsFailTheGenerator) {
  std::vector<std::string> lines;
  std::ifstream in(kRoot + "/xfa/model/schema/xfa_schema_data.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const struct {
    const char* first;
    const char* second;
  } swaps[] = {{"element 1 ", "element 58 "}, {"attribute 6 ", "attribute 76 "}};
  for (const auto& s : swaps) {
    std::vector<std::string> mutated = lines;
    size_t a = 0, b = 0;
    for (size_t i = 0; i < mutated.size(); ++i) {
      if (mutated[i].rfind(s.first, 0) == 0) a = i;
      if (mutated[i].rfind(s.second, 0) == 0) b = i;
    }
    ASSERT_TRUE(a && b);
    // Swap the names and keep the ids: each id now belongs to another name.
    std::istringstream fa(mutated[a]), fb(mutated[b]);
    std::vector<std::string> wa, wb;
    for (std::string w; fa >> w;) wa.push_back(w);
    for (std::string w; fb >> w;) wb.push_back(w);
    std::swap(wa[2], wb[2]);
    auto join = [](const std::vector<std::string>& w) {
      std::string s;
      for (const auto& x : w) s += (s.empty() ? "" : " ") + x;
      return s;
    };
    mutated[a] = join(wa);
    mutated[b] = join(wb);
    const std::string data = ::testing::TempDir() + "xfa_schema_mutated.txt";
    std::ofstream(data) << [&] {
      std::string all;
      for (const auto& l : mutated) all += l + "\n";
      return all;
    }();
    EXPECT_NE(0, RunGenerator(data, ::testing::TempDir() + "xfa_schema_mutated.cpp")) << s.first;
  }
}

}  // namespace

namespace {

const XFA_PropertyInfo* Property(const char16_t* parent, const char16_t* child) {
  return XFA_GetPropertyInfo(Element(parent), Element(child), 0);
}

TEST(ContentModelTest, PropertiesWithTheirLimitsAndOneOfGroups) {
  const struct {
    const char16_t* parent;
    const char16_t* child;
    int max_occurs;  // 0: not a property
    int one_of;
  } cases[] = {
      {u"field", u"items", 2, 0},       {u"field", u"ui", 1, 0},
      {u"field", u"field", 0, 0},       {u"dayNames", u"day", 7, 0},
      {u"monthNames", u"month", 12, 0}, {u"border", u"edge", 4, 0},
      {u"border", u"corner", 4, 0},     {u"rectangle", u"edge", 4, 0},
      {u"rectangle", u"corner", 4, 0},  {u"ui", u"picture", 1, 0},
      {u"ui", u"extras", 1, 0},         {u"ui", u"textEdit", 1, 1},
      {u"value", u"text", 1, 1},        {u"value", u"line", 1, 1},
      {u"fill", u"radial", 1, 1},       {u"subform", u"occur", 1, 0},
      {u"to", u"extras", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::u16string(c.parent).size() * 100 + std::u16string(c.child).size());
    const XFA_PropertyInfo* info = Property(c.parent, c.child);
    if (!c.max_occurs) {
      EXPECT_EQ(nullptr, info);
      continue;
    }
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(c.max_occurs, info->max_occurs);
    EXPECT_EQ(c.one_of, info->flags & XFA_PROPERTYFLAG_OneOf);
  }

  // ui: eleven one-of edit kinds; value: thirteen content kinds, all one-of.
  const struct {
    const char16_t* element;
    int count, one_of;
  } groups[] = {{u"ui", 13, 11}, {u"value", 13, 13}, {u"field", 17, 0}, {u"to", 0, 0}};
  for (const auto& g : groups) {
    KL_INT32 count = -1;
    const XFA_PropertyInfo* list = XFA_GetElementProperties(Element(g.element), count);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(g.count, count);
    int one_of = 0;
    for (int i = 0; i < count; ++i) {
      one_of += list[i].flags & XFA_PROPERTYFLAG_OneOf;
      if (i) {
        EXPECT_LT(list[i - 1].element, list[i].element);
      }
    }
    EXPECT_EQ(g.one_of, one_of);
  }
  KL_INT32 count = -1;
  EXPECT_EQ(nullptr, XFA_GetElementProperties(194, count));
  EXPECT_EQ(0, count);
}

// The lookup answers every pair of elements with the parent's own list
// entry, found by walking the list.
TEST(ContentModelTest, PropertyLookupAnswersEveryPairFromTheParentsList) {
  for (KL_UINT32 parent = 0; parent <= 194; ++parent) {
    KL_INT32 count = 0;
    const XFA_PropertyInfo* list = XFA_GetElementProperties(parent, count);
    for (KL_UINT32 child = 0; child <= 195; ++child) {
      const XFA_PropertyInfo* expected = nullptr;
      for (KL_INT32 i = 0; list && i < count; ++i) {
        if (list[i].element == child) {
          EXPECT_EQ(expected, nullptr) << parent << " lists " << child << " twice";
          expected = &list[i];
        }
      }
      EXPECT_EQ(XFA_GetPropertyInfo(parent, child, 0), expected) << parent << " " << child;
    }
  }
}

TEST(ContentModelTest, PropertyLookupTestsThePacket) {
  // text is defined in sourceSet, template and form; ui only in template and form.
  EXPECT_NE(nullptr, XFA_GetPropertyInfo(Element(u"field"), Element(u"ui"), 0x0400));
  EXPECT_EQ(nullptr, XFA_GetPropertyInfo(Element(u"field"), Element(u"ui"), 0x0001));
  EXPECT_NE(nullptr, XFA_GetPropertyInfo(Element(u"value"), Element(u"text"), 0x0001));
}

TEST(ContentModelTest, AttributeLists) {
  const struct {
    const char16_t* element;
    std::vector<const char16_t*> attributes;
  } cases[] = {
      {u"ui", {u"id", u"use", u"usehref"}},
      {u"to", {u"desc", u"lock"}},
      {u"typeface", {u"name"}},
      {u"items", {u"id", u"name", u"ref", u"use", u"presence", u"save", u"usehref"}},
  };
  for (const auto& c : cases) {
    KL_INT32 count = -1;
    const KL_UINT8* ids = XFA_GetElementAttributeIds(Element(c.element), count);
    ASSERT_EQ(static_cast<KL_INT32>(c.attributes.size()), count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(Attribute(c.attributes[i]), ids[i]);
  }
  // Every list ascends and names only known attributes.
  for (KL_UINT32 element = 0; element < 194; ++element) {
    KL_INT32 count = 0;
    const KL_UINT8* ids = XFA_GetElementAttributeIds(element, count);
    for (int i = 1; i < count; ++i) EXPECT_LT(ids[i - 1], ids[i]);
  }
}

TEST(ContentModelTest, Predicates) {
  auto Enum = [](const char16_t* name) { return XFA_GetEnumByName(name)->value; };
  EXPECT_TRUE(XFA_PresenceTakesSpace(Enum(u"visible")));
  EXPECT_TRUE(XFA_PresenceTakesSpace(Enum(u"invisible")));
  EXPECT_FALSE(XFA_PresenceTakesSpace(Enum(u"hidden")));
  EXPECT_TRUE(XFA_IsFlowedLayout(Enum(u"tb")));
  EXPECT_TRUE(XFA_IsFlowedLayout(Enum(u"lr-tb")));
  EXPECT_TRUE(XFA_IsFlowedLayout(Enum(u"rl-tb")));
  EXPECT_FALSE(XFA_IsFlowedLayout(Enum(u"position")));
  EXPECT_FALSE(XFA_IsRowLayout(Enum(u"tb")));
  EXPECT_TRUE(XFA_IsRowLayout(Enum(u"rl-tb")));
  for (const char16_t* name :
       {u"subformSet", u"area", u"exclGroup", u"subform", u"pageArea", u"form"}) {
    EXPECT_TRUE(XFA_IsContainerElement(Element(name), true));
  }
  for (const char16_t* name : {u"field", u"instanceManager", u"draw"}) {
    EXPECT_TRUE(XFA_IsContainerElement(Element(name), false));
    EXPECT_FALSE(XFA_IsContainerElement(Element(name), true));
  }
  EXPECT_FALSE(XFA_IsContainerElement(Element(u"ui"), false));
  EXPECT_FALSE(XFA_IsContainerElement(194, false));
}

}  // namespace

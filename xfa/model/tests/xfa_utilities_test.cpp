#include <gtest/gtest.h>

#include <string>

#include <type_traits>

#include "xfa/model/dom/cxfa_widestringreadstream.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/dom/xfa_arrays.h"
#include "xfa/model/widgetdata/xfa_colortext.h"

namespace {

// The two interfaces the nodes call stand alone (forward declarations only).
static_assert(std::is_abstract_v<IXFA_DocumentParser>);
static_assert(std::is_abstract_v<IXFA_FormDocNotify>);

TEST(ColorTripletTest, ParsesTheStoredForms) {
  const struct {
    const char16_t* text;
    KL_DWORD argb;
  } cases[] = {
      {u"255,0,0", 0xFFFF0000},   {u"10,20,30", 0xFF0A141E},  {u" \t10, \r\n20,  30", 0xFF0A141E},
      {u"10 ,20,30", 0xFF0A0000}, {u"10,20 ,30", 0xFF0A1400}, {u"300,0,0", 0xFF2C0000},
      {u"0,256,511", 0xFF0000FF}, {u"", 0xFF000000},          {u"   ", 0xFF000000},
      {u"12", 0xFF0C0000},        {u"1,2", 0xFF010200},       {u"1,2,3x", 0xFF010203},
      {u"a,2,3", 0xFF000000},     {u"1;2;3", 0xFF010000},     {u",2,3", 0xFF000203},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    EXPECT_EQ(c.argb, XFA_ParseColorTriplet(c.text));
  }
}

TEST(WideStringReadStreamTest, ReadsAndSeeksInCharacters) {
  CKL_Stream* stream = XFA_CreateWideStringReadStream(u"abc");
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ(6, stream->GetLength());
  EXPECT_EQ(0, stream->GetPosition());
  EXPECT_EQ(1200, stream->GetCodePage());
  EXPECT_EQ(1200, stream->SetCodePage(65001));
  EXPECT_EQ(1200, stream->GetCodePage());

  char16_t buffer[8] = {};
  bool eof = true;
  EXPECT_EQ(2, stream->ReadText(buffer, 2, &eof, -1));
  EXPECT_EQ(u"ab", std::u16string(buffer, 2));
  EXPECT_EQ(4, stream->GetPosition());
  EXPECT_FALSE(eof);
  EXPECT_EQ(1, stream->ReadText(buffer, 8, &eof, -1));
  EXPECT_EQ(u'c', buffer[0]);
  EXPECT_TRUE(eof);
  EXPECT_EQ(0, stream->ReadText(buffer, 8, &eof, -1));

  const struct {
    KL_INT32 origin, offset, position;
  } seeks[] = {{KL_SEEK_END, -1, 4},    {KL_SEEK_BEGIN, 10, 6},           {KL_SEEK_BEGIN, -3, 0},
               {KL_SEEK_CURRENT, 1, 2}, {KL_SEEK_CURRENT, 0x7FFFFFFF, 6}, {KL_SEEK_END, -100, 0}};
  for (const auto& s : seeks) EXPECT_EQ(s.position, stream->Seek(s.origin, s.offset));

  // Writes are refused; byte reads read nothing.
  EXPECT_EQ(0, stream->WriteText(u"x", 1));
  EXPECT_EQ(0, stream->ReadBytes(buffer, 4));
  EXPECT_FALSE(stream->SetLength(0));
  EXPECT_EQ(nullptr, stream->CreateRangeStream(KL_STREAM_READ, 0, 2));

  // A byte budget bounds the characters read.
  EXPECT_EQ(1, stream->ReadText(buffer, 3, &eof, 3));
  EXPECT_EQ(stream, stream->Retain());
  EXPECT_EQ(1, stream->Release());
  EXPECT_EQ(0, stream->Release());
}

TEST(WideStringReadStreamTest, KeepsItsOwnCopy) {
  std::u16string text = u"xyz";
  CKL_Stream* stream = XFA_CreateWideStringReadStream(std::u16string_view(text));
  text[0] = u'q';
  char16_t buffer[3] = {};
  EXPECT_EQ(3, stream->ReadText(buffer, 3, nullptr, -1));
  EXPECT_EQ(u"xyz", std::u16string(buffer, 3));
  stream->Release();

  CKL_Stream* empty = XFA_CreateWideStringReadStream(u"");
  EXPECT_EQ(0, empty->GetLength());
  EXPECT_TRUE(empty->IsEOF());
  empty->Release();
}

TEST(ArraysTest, ReleaseWideStringArrayEmptiesIt) {
  CKL_WideStringArray strings;
  strings.Add(u"one");
  strings.Add(u"two");
  XFA_ReleaseWideStringArray(strings);
  EXPECT_EQ(0, strings.GetSize());
}

}  // namespace

/* The check "strings": every entry of categories 17 and 18, on Latin-1,
 * UTF-8 and embedded zero bytes and on text outside the BMP. */
#include <stdarg.h>
#include <string.h>

#include "hfttest.h"

static void FormatBytesV(HFT_ByteString s, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  E(ByteString, FormatV)(s, format, arguments);
  va_end(arguments);
}

static void FormatWideV(HFT_WideString s, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  E(WideString, FormatV)(s, format, arguments);
  va_end(arguments);
}

static void ByteStrings(HFTTest_Report* r) {
  HFT_ByteString s = E(ByteString, New)();
  HFT_ByteString out = E(ByteString, New)();
  EXPECT(E(ByteString, IsEmpty)(s) == 1 && E(ByteString, GetLength)(s) == 0);
  EXPECT(E(ByteString, GetBuffer)(s) == NULL && strcmp(E(ByteString, GetText)(s), "") == 0);
  EXPECT(E(ByteString, GetAt)(s, 3) == 0);
  EXPECT(E(ByteString, CompareText)(s, NULL) == 0);

  HFT_ByteString ch = E(ByteString, NewFromChar)('\xE9');
  EXPECT(E(ByteString, GetAt)(ch, 0) == -23);
  HFT_ByteString text = E(ByteString, NewFromText)("abcdef", 3);
  EXPECT(HFTTest_BytesAre(text, "abc", 3));
  EXPECT(E(ByteString, GetText)(text) == E(ByteString, GetBuffer)(text));
  static const uint8_t zeros[] = {'a', 0, 'b', 0};
  HFT_ByteString bytes = E(ByteString, NewFromBytes)(zeros, 4);
  EXPECT(HFTTest_BytesAre(bytes, "a\0b\0", 4));
  EXPECT(E(ByteString, FindChar)(bytes, 'b', 0) == 2 && E(ByteString, FindChar)(bytes, 0, 2) == 3);
  HFT_ByteString none = E(ByteString, NewFromBytes)(zeros, 0);
  EXPECT(E(ByteString, IsEmpty)(none));

  /* UTF-16 to the system code page (UTF-8), both ways. */
  E(ByteString, FromWideText)(u"\u00e9\U0001F600", -1, &out);
  EXPECT(HFTTest_BytesAre(out, "\xC3\xA9\xF0\x9F\x98\x80", 6));
  HFT_WideString wide = E(WideString, New)();
  E(ByteString, UTF8Decode)(out, &wide);
  EXPECT(HFTTest_WideIs(wide, u"\u00e9\U0001F600"));
  E(ByteString, FromWideString)(wide, &out);
  EXPECT(HFTTest_BytesAre(out, "\xC3\xA9\xF0\x9F\x98\x80", 6));

  EXPECT(E(ByteString, CompareText)(text, "abd") == -1 &&
         E(ByteString, CompareText)(text, "ab") == 1);
  EXPECT(E(ByteString, Compare)(text, ch) == -1);
  EXPECT(E(ByteString, EqualsText)(text, "abc") && !E(ByteString, EqualsText)(text, "ab"));
  EXPECT(E(ByteString, EqualsTextNoCase)(text, "ABC"));
  E(ByteString, SetText)(out, "ABC");
  EXPECT(E(ByteString, EqualsNoCase)(text, out) && !E(ByteString, Equals)(text, out));
  EXPECT(E(ByteString, Copy)(out, text) == out && E(ByteString, Equals)(text, out));
  EXPECT(E(ByteString, Append)(out, bytes) == out && HFTTest_BytesAre(out, "abca\0b\0", 7));
  E(ByteString, AppendText)(out, "xy");
  E(ByteString, AppendText)(out, NULL);
  EXPECT(E(ByteString, GetLength)(out) == 9);
  E(ByteString, Empty)(out);
  EXPECT(E(ByteString, IsEmpty)(out));

  E(ByteString, SetText)(s, "hello");
  E(ByteString, SetAt)(s, 0, 'j');
  EXPECT(E(ByteString, Insert)(s, 99, '!') == 6 && HFTTest_BytesAre(s, "jello!", 6));
  EXPECT(E(ByteString, Delete)(s, 1, 2) == 4 && HFTTest_BytesAre(s, "jlo!", 4));
  E(ByteString, Format)(s, "%d-%s-%.2f", 42, "x", 1.5);
  EXPECT(HFTTest_BytesAre(s, "42-x-1.50", 9));
  FormatBytesV(s, "[%05d]", 7);
  EXPECT(HFTTest_BytesAre(s, "[00007]", 7));
  E(ByteString, Reserve)(s, 100);
  EXPECT(HFTTest_BytesAre(s, "[00007]", 7));
  E(ByteString, Mid)(s, 1, &out);
  EXPECT(HFTTest_BytesAre(out, "00007]", 6));
  E(ByteString, MidCount)(s, 1, 3, &out);
  EXPECT(HFTTest_BytesAre(out, "000", 3));
  E(ByteString, Left)(s, 2, &out);
  EXPECT(HFTTest_BytesAre(out, "[0", 2));
  E(ByteString, Right)(s, 2, &out);
  EXPECT(HFTTest_BytesAre(out, "7]", 2));
  E(ByteString, SetText)(out, "07");
  EXPECT(E(ByteString, Find)(s, out, 0) == 4 && E(ByteString, Find)(s, out, 5) == -1);

  E(ByteString, SetText)(s, "MiXed \xC9");
  E(ByteString, MakeLower)(s);
  EXPECT(HFTTest_BytesAre(s, "mixed \xC9", 7));
  E(ByteString, MakeUpper)(s);
  EXPECT(HFTTest_BytesAre(s, "MIXED \xC9", 7));
  E(ByteString, SetText)(s, " \t xx..-yy-.. \r\n");
  E(ByteString, TrimRight)(s);
  E(ByteString, TrimLeft)(s);
  EXPECT(HFTTest_BytesAre(s, "xx..-yy-..", 10));
  E(ByteString, TrimRightChar)(s, '.');
  E(ByteString, TrimLeftChar)(s, 'x');
  EXPECT(HFTTest_BytesAre(s, "..-yy-", 6));
  E(ByteString, TrimRightSet)(s, "-");
  E(ByteString, TrimLeftSet)(s, ".");
  EXPECT(HFTTest_BytesAre(s, "-yy", 3));

  E(ByteString, SetText)(s, "a-b-c");
  HFT_ByteString from = E(ByteString, NewFromText)("-", -1);
  HFT_ByteString to = E(ByteString, NewFromText)("+=", -1);
  EXPECT(E(ByteString, Replace)(s, from, to) == 2 && HFTTest_BytesAre(s, "a+=b+=c", 7));
  EXPECT(E(ByteString, Remove)(s, '=') == 2 && HFTTest_BytesAre(s, "a+b+c", 5));
  E(ByteString, SetText)(s, "ABCD");
  EXPECT(E(ByteString, GetID)(s, 0) == 0x41424344u && E(ByteString, GetID)(s, 2) == 0x43440000u);
  EXPECT(E(ByteString, GetID)(s, 9) == 0);

  static const struct {
    int32_t value, flags;
    const char* text;
  } kIntegers[] = {
      {255, 0, "255"}, {255, 2, "ff"}, {255, 6, "FF"}, {-1, 1, "-1"}, {-1, 0, "4294967295"}};
  for (size_t i = 0; i < sizeof(kIntegers) / sizeof(kIntegers[0]); ++i) {
    E(ByteString, FormatInteger)(kIntegers[i].value, kIntegers[i].flags, &out);
    EXPECT(HFTTest_BytesAre(out, kIntegers[i].text, (int)strlen(kIntegers[i].text)));
  }
  E(ByteString, FormatFloat)(0.0f, &out);
  EXPECT(HFTTest_BytesAre(out, "0", 1));
  E(ByteString, FormatFloat)(-1.5f, &out);
  EXPECT(HFTTest_BytesAre(out, "-1.5", 4));

  HFT_ByteString all[] = {s, out, ch, text, bytes, none, from, to};
  for (size_t i = 0; i < sizeof(all) / sizeof(all[0]); ++i) E(ByteString, Release)(all[i]);
  E(ByteString, Release)(NULL);
  E(WideString, Release)(wide);
}

static void WideStrings(HFTTest_Report* r) {
  HFT_WideString s = E(WideString, New)();
  HFT_WideString out = E(WideString, New)();
  HFT_ByteString bytes = E(ByteString, New)();
  EXPECT(E(WideString, IsEmpty)(s) && E(WideString, GetLength)(s) == 0);
  EXPECT(E(WideString, GetBuffer)(s) != NULL && E(WideString, GetBuffer)(s)[0] == 0);
  EXPECT(E(WideString, GetAt)(s, 0) == 0);
  EXPECT(E(WideString, CompareTextNoCase)(s, u"") == 0 &&
         E(WideString, CompareTextNoCase)(s, u"a") == -1);

  HFT_WideString ch = E(WideString, NewFromChar)(u'\u00e9');
  EXPECT(E(WideString, GetAt)(ch, 0) == 233);
  /* Outside the BMP: two units. */
  HFT_WideString smile = E(WideString, NewFromText)(u"a\U0001F600b", -1);
  EXPECT(E(WideString, GetLength)(smile) == 4 && E(WideString, GetAt)(smile, 1) == 0xD83D);
  HFT_WideString three = E(WideString, NewFromText)(u"abcdef", 3);
  EXPECT(HFTTest_WideIs(three, u"abc"));

  EXPECT(E(WideString, CompareText)(three, u"abd") == -1 &&
         E(WideString, CompareText)(three, NULL) == 1);
  EXPECT(E(WideString, Compare)(three, ch) == -1);
  EXPECT(E(WideString, EqualsText)(three, u"abc") && !E(WideString, Equals)(three, ch));
  EXPECT(E(WideString, Copy)(out, three) == out && E(WideString, Equals)(out, three));
  EXPECT(E(WideString, SetText)(out, u"x") == out && HFTTest_WideIs(out, u"x"));
  EXPECT(E(WideString, Append)(out, smile) == out && HFTTest_WideIs(out, u"xa\U0001F600b"));
  E(WideString, AppendText)(out, u"!");
  E(WideString, AppendText)(out, NULL);
  EXPECT(HFTTest_WideIs(out, u"xa\U0001F600b!"));
  E(WideString, Empty)(out);
  EXPECT(E(WideString, IsEmpty)(out));

  E(WideString, SetText)(s, u"hello");
  E(WideString, SetAt)(s, 0, u'J');
  EXPECT(E(WideString, Insert)(s, -4, u'>') == 6 && HFTTest_WideIs(s, u">Jello"));
  EXPECT(E(WideString, Delete)(s, -1, 2) == 4 && HFTTest_WideIs(s, u"ello"));
  E(WideString, Format)(s, u"%d:%s", 5, u"\u00e9");
  EXPECT(HFTTest_WideIs(s, u"5:\u00e9"));
  FormatWideV(s, u"<%3d>", 9);
  EXPECT(HFTTest_WideIs(s, u"<  9>"));
  E(WideString, Reserve)(s, 64);
  E(WideString, Mid)(s, 1, &out);
  EXPECT(HFTTest_WideIs(out, u"  9>"));
  E(WideString, MidCount)(s, -2, 2, &out);
  EXPECT(HFTTest_WideIs(out, u"< "));
  E(WideString, Left)(s, 99, &out);
  EXPECT(HFTTest_WideIs(out, u"<  9>"));
  E(WideString, Right)(s, -1, &out);
  EXPECT(E(WideString, IsEmpty)(out));
  E(WideString, Right)(s, 2, &out);
  EXPECT(HFTTest_WideIs(out, u"9>"));
  EXPECT(E(WideString, Find)(s, out, 0) == 3 && E(WideString, FindChar)(s, u'9', 0) == 3);
  EXPECT(E(WideString, FindChar)(s, u'9', 4) == -1);

  E(WideString, SetText)(s, u"AbC\U0001F600");
  E(WideString, MakeLower)(s);
  EXPECT(HFTTest_WideIs(s, u"abc\U0001F600"));
  E(WideString, MakeUpper)(s);
  EXPECT(HFTTest_WideIs(s, u"ABC\U0001F600"));
  EXPECT(E(WideString, CompareNoCase)(s, ch) != 0 &&
         E(WideString, CompareTextNoCase)(s, u"abc\U0001F600") == 0);
  E(WideString, SetText)(s, u" \t**ab-ba** \n");
  E(WideString, TrimLeft)(s);
  E(WideString, TrimRight)(s);
  E(WideString, TrimLeftChar)(s, u'*');
  E(WideString, TrimRightChar)(s, u'*');
  EXPECT(HFTTest_WideIs(s, u"ab-ba"));
  E(WideString, TrimLeftSet)(s, u"ba");
  E(WideString, TrimRightSet)(s, u"ab");
  EXPECT(HFTTest_WideIs(s, u"-"));
  E(WideString, SetText)(s, u"x\U0001F600x\U0001F600");
  HFT_WideString from = E(WideString, NewFromText)(u"\U0001F600", -1);
  HFT_WideString to = E(WideString, New)();
  EXPECT(E(WideString, Replace)(s, from, to) == 2 && HFTTest_WideIs(s, u"xx"));
  EXPECT(E(WideString, Remove)(s, u'x') == 2 && E(WideString, IsEmpty)(s));
  E(WideString, SetText)(s, u"-42abc");
  EXPECT(E(WideString, GetInteger)(s) == -42);

  E(WideString, FromUTF8)("\xF0\x9F\x98\x80z", -1, &out);
  EXPECT(HFTTest_WideIs(out, u"\U0001F600z"));
  E(WideString, UTF8Encode)(out, &bytes);
  EXPECT(HFTTest_BytesAre(bytes, "\xF0\x9F\x98\x80z", 5));
  E(WideString, EncodeUTF16LE)(out, 1, &bytes);
  EXPECT(HFTTest_BytesAre(bytes, "\x3D\xD8\x00\xDEz\0\0\0", 8));
  static const uint8_t le[] = {'h', 0, 'i', 0, 0, 0, 'x', 0};
  E(WideString, FromUTF16LE)(le, 2, &out);
  EXPECT(HFTTest_WideIs(out, u"hi"));
  E(WideString, EncodeUTF16LE)(to, 1, &bytes);
  EXPECT(HFTTest_BytesAre(bytes, "\0\0", 2));
  E(WideString, EncodeUTF16LE)(to, 0, &bytes);
  EXPECT(E(ByteString, IsEmpty)(bytes));
  E(WideString, FromLocalText)("caf\xC3\xA9", -1, &out);
  EXPECT(HFTTest_WideIs(out, u"caf\u00e9"));
  E(ByteString, SetText)(bytes, "\xF0\x9F\x98\x80");
  E(WideString, FromLocalString)(bytes, &out);
  EXPECT(HFTTest_WideIs(out, u"\U0001F600"));

  HFT_WideString all[] = {s, out, ch, smile, three, from, to};
  for (size_t i = 0; i < sizeof(all) / sizeof(all[0]); ++i) E(WideString, Release)(all[i]);
  E(WideString, Release)(NULL);
  E(ByteString, Release)(bytes);
}

int HFTTest_Strings(const char* argument, char* report, int capacity) {
  (void)argument;
  HFTTest_Report state;
  HFTTest_Report* r = &state;
  HFTTest_Begin(r, report, capacity);
  ByteStrings(r);
  WideStrings(r);
  return HFTTest_End(r, "strings");
}

/* The test plug-in's checks of categories 1, 2, 142 and 143: every entry of
 * the matrices, bitmaps, digests, ciphers and RSA called through the
 * tables. "bitmap" with an image path as its argument loads the image
 * through 2/41 (and 2/42) and writes its pixels as raw RGBA to PATH.rgba. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

static float Abs(float v) { return v < 0 ? -v : v; }
static int Near(float a, float b) { return Abs(a - b) <= 1e-5f * (Abs(b) > 1 ? Abs(b) : 1); }

static int MatrixIs(HFT_Matrix m, float a, float b, float c, float d, float e, float f) {
  return Near(m.a, a) && Near(m.b, b) && Near(m.c, c) && Near(m.d, d) && Near(m.e, e) &&
         Near(m.f, f);
}

static int RectIs(HFT_FloatRect r, float left, float bottom, float right, float top) {
  return Near(r.left, left) && Near(r.bottom, bottom) && Near(r.right, right) && Near(r.top, top);
}

int HFTTest_Matrix(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  const HFT_Matrix identity = {1, 0, 0, 1, 0, 0};
  const HFT_Matrix scale = {2, 0, 0, 4, 10, 20};
  const HFT_Matrix quarter = {0, 1, -1, 0, 0, 0};
  const HFT_Matrix singular = {1, 2, 2, 4, 0, 0};
  EXPECT(E(Matrix, IsScaled)(scale) == 1);
  EXPECT(E(Matrix, IsScaled)(quarter) == 0);
  EXPECT(E(Matrix, Is90Rotated)(quarter) == 1);
  EXPECT(E(Matrix, Is90Rotated)(scale) == 0);
  EXPECT(MatrixIs(E(Matrix, GetReverse)(scale), 0.5f, 0, 0, 0.25f, -5, -5));
  EXPECT(MatrixIs(E(Matrix, GetReverse)(singular), 1, 0, 0, 1, 0, 0));
  float x = 0, y = 0;
  E(Matrix, TransformPoint)(scale, 1, 1, &x, &y);
  EXPECT(Near(x, 12) && Near(y, 24));
  HFT_FloatRect rect = {1, 2, 4, 7};
  EXPECT(RectIs(E(Matrix, TransformRect)(quarter, rect), -7, 1, -2, 4));
  EXPECT(MatrixIs(E(Matrix, Concat)(scale, quarter), 0, 2, -4, 0, -20, 10));
  EXPECT(MatrixIs(E(Matrix, Translate)(identity, 2.5f, -1), 1, 0, 0, 1, 2.5f, -1));
  EXPECT(MatrixIs(E(Matrix, TranslateInt)(identity, 3, 4), 1, 0, 0, 1, 3, 4));
  EXPECT(MatrixIs(E(Matrix, Scale)(scale, 2, 3), 4, 0, 0, 12, 20, 60));
  EXPECT(MatrixIs(E(Matrix, ConcatInverse)(scale, scale), 1, 0, 0, 1, 0, 0));
  HFT_FloatRect dest = {10, 20, 30, 60}, src = {0, 0, 10, 10};
  EXPECT(MatrixIs(E(Matrix, MatchRect)(dest, src), 2, 0, 0, 4, 10, 20));
  EXPECT(RectIs(E(Matrix, GetUnitRect)(scale), 10, 20, 12, 24));
  EXPECT(Near(E(Matrix, GetUnitArea)(scale), 8));
  EXPECT(Near(E(Matrix, GetXUnit)(scale), 2));
  EXPECT(Near(E(Matrix, GetYUnit)(scale), 4));
  EXPECT(Near(E(Matrix, TransformDistance)(scale, 2), 6));
  return HFTTest_End(r, "matrix");
}

/* The ARGB pixels of a 0x220 bitmap as R, G, B, A bytes into path. */
static int WriteRgba(HFT_Bitmap bitmap, const char* path) {
  FILE* out = fopen(path, "wb");
  if (!out) return 0;
  const int width = E(Bitmap, GetWidth)(bitmap), height = E(Bitmap, GetHeight)(bitmap);
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = E(Bitmap, GetScanline)(bitmap, row);
    for (int col = 0; col < width; ++col) {
      const uint8_t* p = line + 4 * col;
      const uint8_t rgba[4] = {p[2], p[1], p[0], p[3]};
      fwrite(rgba, 1, 4, out);
    }
  }
  return fclose(out) == 0;
}

static int LoadImage(HFTTest_Report* r, const char* path) {
  char16_t wide[1024];
  HFTTest_Widen(path, wide, sizeof wide / sizeof wide[0]);
  HFT_Bitmap bitmap = E(Bitmap, LoadFromFile)(wide);
  HFT_FileRead stream = E(FileRead, OpenFileW)(wide);
  HFT_Bitmap again = stream ? E(Bitmap, LoadFromStream)(stream) : NULL;
  EXPECT((bitmap == NULL) == (again == NULL));
  if (stream) {
    /* The stream stays the caller's and still reads. */
    uint8_t byte;
    EXPECT(E(FileRead, GetSize)(stream) == 0 || E(FileRead, ReadBlock)(stream, &byte, 0, 1));
    E(FileRead, Release)(stream);
  }
  if (!bitmap) {
    HFTTest_Say(r, "image: null\n");
  } else {
    const int width = E(Bitmap, GetWidth)(bitmap), height = E(Bitmap, GetHeight)(bitmap);
    EXPECT(E(Bitmap, GetFormat)(bitmap) == 0x220);
    if (again) {
      int same = E(Bitmap, GetWidth)(again) == width && E(Bitmap, GetHeight)(again) == height;
      for (int row = 0; same && row < height; ++row)
        same = memcmp(E(Bitmap, GetScanline)(bitmap, row), E(Bitmap, GetScanline)(again, row),
                      (size_t)width * 4) == 0;
      EXPECT(same);
    }
    char out[1100];
    snprintf(out, sizeof out, "%s.rgba", path);
    EXPECT(WriteRgba(bitmap, out));
    HFTTest_Say(r, "image: %dx%d\n", width, height);
  }
  E(Bitmap, Release)(bitmap);
  E(Bitmap, Release)(again);
  return HFTTest_End(r, "bitmap");
}

int HFTTest_Bitmap(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  if (argument) return LoadImage(r, argument);

  /* Making, formats and palettes. */
  static const struct {
    int format, bpp, mask, alpha, opaque, palette;
  } kFormats[] = {{0x001, 1, 0, 0, 1, 2},  {0x008, 8, 0, 0, 1, 256}, {0x018, 24, 0, 0, 1, 0},
                  {0x020, 32, 0, 0, 1, 0}, {0x101, 1, 1, 0, 0, 0},   {0x108, 8, 1, 0, 0, 0},
                  {0x220, 32, 0, 1, 0, 0}, {0x420, 32, 0, 0, 1, 0}};
  for (size_t i = 0; i < sizeof kFormats / sizeof kFormats[0]; ++i) {
    HFT_Bitmap b = E(Bitmap, New)();
    EXPECT(b != NULL && E(Bitmap, GetBuffer)(b) == NULL);
    EXPECT(E(Bitmap, Create)(b, 5, 3, kFormats[i].format, NULL, 0) == 1);
    EXPECT(E(Bitmap, GetWidth)(b) == 5 && E(Bitmap, GetHeight)(b) == 3);
    EXPECT(E(Bitmap, GetFormat)(b) == kFormats[i].format);
    EXPECT(E(Bitmap, GetBPP)(b) == kFormats[i].bpp);
    EXPECT(E(Bitmap, GetPitch)(b) == (5 * kFormats[i].bpp + 31) / 32 * 4);
    EXPECT(E(Bitmap, IsAlphaMask)(b) == kFormats[i].mask);
    EXPECT(E(Bitmap, HasAlpha)(b) == kFormats[i].alpha);
    EXPECT(E(Bitmap, IsOpaque)(b) == kFormats[i].opaque);
    EXPECT(E(Bitmap, GetPaletteSize)(b) == kFormats[i].palette);
    EXPECT(E(Bitmap, GetPalette)(b) == NULL);
    E(Bitmap, Release)(b);
  }
  E(Bitmap, Release)(NULL);

  HFT_Bitmap gray = E(Bitmap, New)();
  EXPECT(E(Bitmap, Create)(gray, 4, 4, 0x008, NULL, 0));
  EXPECT(E(Bitmap, GetPaletteArgb)(gray, 128) == 0xFF808080u);
  EXPECT(E(Bitmap, GetPaletteArgb)(gray, 256) == 0);
  E(Bitmap, SetPaletteEntry)(gray, 3, 0xFF112233u);
  EXPECT(E(Bitmap, GetPalette)(gray) != NULL && E(Bitmap, GetPalette)(gray)[3] == 0xFF112233u);
  EXPECT(E(Bitmap, GetPaletteArgb)(gray, 4) == 0xFF040404u);
  E(Bitmap, Release)(gray);

  /* Pixels, scan lines and resampling. */
  HFT_Bitmap argb = E(Bitmap, New)();
  EXPECT(E(Bitmap, Create)(argb, 4, 2, 0x220, NULL, 0));
  E(Bitmap, Clear)(argb, 0xFF000000u);
  E(Bitmap, SetPixel)(argb, 1, 0, 0x80FF0000u);
  E(Bitmap, SetPixel)(argb, 9, 9, 0xFFFFFFFFu);
  EXPECT(E(Bitmap, GetPixel)(argb, 1, 0) == 0x80FF0000u);
  EXPECT(E(Bitmap, GetPixel)(argb, 4, 0) == 0 && E(Bitmap, GetPixel)(argb, -1, 0) == 0);
  EXPECT(E(Bitmap, GetScanline)(argb, 1) == E(Bitmap, GetBuffer)(argb) + E(Bitmap, GetPitch)(argb));
  EXPECT(E(Bitmap, GetScanline)(argb, 2) == NULL);
  uint8_t scan[8 * 4];
  E(Bitmap, DownSampleScanline)(argb, 0, scan, 32, 4, 0, 0, 2);
  EXPECT(scan[3] == 0xFF && scan[6] == 0xFF && scan[7] == 0x80);
  EXPECT(E(Bitmap, FillChannel)(argb, 2, 0x44));
  EXPECT(E(Bitmap, GetPixel)(argb, 2, 1) == 0xFF004400u);
  EXPECT(E(Bitmap, MultiplyAlpha)(argb, 128));
  EXPECT(E(Bitmap, GetPixel)(argb, 0, 0) >> 24 == 128);

  HFT_Bitmap mask = E(Bitmap, New)();
  EXPECT(E(Bitmap, Create)(mask, 4, 2, 0x108, NULL, 0));
  E(Bitmap, Clear)(mask, 0xFF000000u);
  EXPECT(E(Bitmap, MultiplyAlphaByMask)(argb, mask));
  EXPECT(E(Bitmap, GetPixel)(argb, 0, 0) >> 24 == 128);
  EXPECT(E(Bitmap, LoadChannel)(argb, 8, mask, 8));
  EXPECT(E(Bitmap, GetPixel)(argb, 3, 1) >> 24 == 0xFF);

  /* Transfer and compositing. */
  HFT_Bitmap rgb = E(Bitmap, New)();
  EXPECT(E(Bitmap, Create)(rgb, 4, 2, 0x018, NULL, 0));
  E(Bitmap, Clear)(rgb, 0xFFFFFFFFu);
  EXPECT(E(Bitmap, TransferBitmap)(rgb, 0, 0, 1, 1, argb, 2, 1));
  EXPECT(E(Bitmap, GetPixel)(rgb, 0, 0) == 0xFF004400u);
  EXPECT(E(Bitmap, CompositeRect)(rgb, 1, 0, 1, 1, 0xFF0000FFu));
  EXPECT(E(Bitmap, GetPixel)(rgb, 1, 0) == 0xFF0000FFu);
  EXPECT(E(Bitmap, CompositeMask)(rgb, 2, 0, 1, 1, mask, 0xFFFF0000u, 0, 0));
  EXPECT(E(Bitmap, GetPixel)(rgb, 2, 0) == 0xFFFF0000u);
  EXPECT(E(Bitmap, CompositeBitmap)(rgb, 3, 1, 1, 1, argb, 2, 1, 0));
  EXPECT(E(Bitmap, GetPixel)(rgb, 3, 1) == 0xFF004400u);
  EXPECT(E(Bitmap, ConvertColorScale)(rgb, 0xFF0000FFu, 0xFFFFFFFFu));
  EXPECT(E(Bitmap, GetPixel)(rgb, 0, 1) == 0xFFFFFFFFu);
  EXPECT(E(Bitmap, GammaAdjust)(rgb, 1) == 0);
  EXPECT(E(Bitmap, ConvertFormat)(rgb, 0x020));
  EXPECT(E(Bitmap, GetFormat)(rgb) == 0x020);

  HFT_Bitmap dither = E(Bitmap, New)();
  EXPECT(E(Bitmap, Create)(dither, 8, 8, 0x008, NULL, 0));
  E(Bitmap, Clear)(dither, 0xFF010101u);
  EXPECT(E(Bitmap, GammaAdjust)(dither, 1));
  EXPECT(E(Bitmap, GetBuffer)(dither)[0] == 13);
  EXPECT(E(Bitmap, GammaAdjust)(dither, 0));
  const uint32_t levels[2] = {0xFF000000u, 0xFFFFFFFFu};
  const HFT_IntRect all = {0, 0, 8, 8};
  EXPECT(E(Bitmap, DitherFS)(dither, levels, 2, &all));
  int binary = 1;
  for (int i = 0; i < 8; ++i) {
    const uint8_t v = E(Bitmap, GetScanline)(dither, i)[i];
    binary &= v == 0 || v == 255;
  }
  EXPECT(binary);

  /* Clones and geometry; every result released with 2/2. */
  const HFT_IntRect part = {1, 0, 3, 2}, outside = {10, 10, 20, 20};
  HFT_Bitmap clone = E(Bitmap, Clone)(argb, &part);
  EXPECT(clone && E(Bitmap, GetWidth)(clone) == 2 && E(Bitmap, GetFormat)(clone) == 0x220);
  HFT_Bitmap converted = E(Bitmap, CloneConvert)(argb, 0x018, NULL);
  EXPECT(converted && E(Bitmap, GetFormat)(converted) == 0x018);
  HFT_Bitmap same = E(Bitmap, CloneConvert)(argb, 0x220, &part);
  EXPECT(same && E(Bitmap, GetWidth)(same) == 2);
  HFT_Bitmap alpha = E(Bitmap, CloneAlphaMask)(argb, NULL);
  EXPECT(alpha && E(Bitmap, GetFormat)(alpha) == 0x108);
  EXPECT(E(Bitmap, CloneAlphaMask)(argb, &outside) == NULL);
  HFT_Bitmap stretched = E(Bitmap, StretchTo)(argb, 8, 6, 0, NULL);
  EXPECT(stretched && E(Bitmap, GetWidth)(stretched) == 8 && E(Bitmap, GetHeight)(stretched) == 6);
  const HFT_Matrix place = {8, 0, 0, 4, 2, 3};
  int32_t left = -1, top = -1;
  HFT_Bitmap transformed = E(Bitmap, TransformTo)(argb, &place, &left, &top, 0, NULL);
  EXPECT(transformed && left == 2 && top == 3);
  HFT_Bitmap swapped = E(Bitmap, SwapXY)(argb, 0, 0, NULL);
  EXPECT(swapped && E(Bitmap, GetWidth)(swapped) == 2 && E(Bitmap, GetHeight)(swapped) == 4);
  HFT_Bitmap flipped = E(Bitmap, FlipImage)(argb, 1, 0);
  EXPECT(flipped && E(Bitmap, GetPixel)(flipped, 3, 0) == E(Bitmap, GetPixel)(argb, 0, 0));
  HFT_Bitmap taker = E(Bitmap, New)();
  E(Bitmap, TakeOver)(taker, flipped);
  EXPECT(E(Bitmap, GetWidth)(taker) == 4 && E(Bitmap, GetBuffer)(flipped) == NULL);

  HFT_Bitmap made[] = {clone,   converted, same,   alpha, stretched, transformed, swapped,
                       flipped, taker,     dither, rgb,   mask,      argb};
  for (size_t i = 0; i < sizeof made / sizeof made[0]; ++i) E(Bitmap, Release)(made[i]);
  static const char16_t kMissing[] = u"/nonexistent/image.png";
  EXPECT(E(Bitmap, LoadFromFile)(kMissing) == NULL);
  return HFTTest_End(r, "bitmap");
}

static HFT_ByteString Str(const char* bytes, int length) {
  return E(ByteString, NewFromBytes)((const uint8_t*)bytes, length);
}

int HFTTest_Crypto(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  /* RFC 6229, the 40-bit key's first bytes. */
  static const uint8_t kKey[5] = {1, 2, 3, 4, 5};
  static const uint8_t kStream[8] = {0xb2, 0x39, 0x63, 0x05, 0xf0, 0x3d, 0xc0, 0x27};
  uint8_t data[8] = {0};
  E(Crypto, CryptRC4)(data, 8, kKey, 5);
  EXPECT(memcmp(data, kStream, 8) == 0);
  HFT_RC4Context rc4;
  uint8_t split[8] = {0};
  E(Crypto, InitRC4)(&rc4, kKey, 5);
  E(Crypto, ProcessRC4)(&rc4, split, 3);
  E(Crypto, ProcessRC4)(&rc4, split + 3, 5);
  EXPECT(memcmp(split, kStream, 8) == 0);

  HFT_SHA256Context sha;
  uint8_t digest[32];
  static const uint8_t kAbc[4] = {0xba, 0x78, 0x16, 0xbf};
  E(Crypto, StartSHA256)(&sha);
  E(Crypto, UpdateSHA256)(&sha, "ab", 2);
  E(Crypto, UpdateSHA256)(&sha, "c", 1);
  EXPECT(E(Crypto, FinishSHA256)(&sha, digest) == digest);
  EXPECT(memcmp(digest, kAbc, 4) == 0);

  HFT_ByteString md5 = E(ByteString, New)();
  static const uint8_t kMd5Abc[4] = {0x90, 0x01, 0x50, 0x98};
  EXPECT(E(Crypto, DigestMD5)("abc", 3, md5) == 16);
  EXPECT(E(ByteString, GetLength)(md5) == 16 &&
         memcmp(E(ByteString, GetText)(md5), kMd5Abc, 4) == 0);

  HFT_ByteString pub = E(ByteString, New)(), priv = E(ByteString, New)();
  E(RSA, DeriveKeyPair)(1024, "plug-in seed", NULL, pub, priv);
  int32_t error = -1;
  EXPECT(E(RSA, CheckKeyBlob)(pub, 1024, 1, &error) == 1 && error == 0);
  EXPECT(E(RSA, CheckKeyBlob)(priv, 1024, 0, &error) == 1 && error == 0);
  HFT_ByteString message = Str("\x01hello", 6), cipher = E(ByteString, New)();
  HFT_ByteString plain = E(ByteString, New)(), sig = E(ByteString, New)();
  E(RSA, EncryptRaw)(message, pub, cipher);
  EXPECT(E(ByteString, GetLength)(cipher) > 0);
  E(RSA, DecryptRaw)(cipher, priv, plain);
  EXPECT(HFTTest_BytesAre(plain, "\x01hello", 6));
  E(RSA, SignSHA1)(message, priv, sig);
  EXPECT(E(RSA, VerifySHA1)(message, sig, pub) == 1);
  EXPECT(E(RSA, VerifySHA1)(plain, cipher, pub) == 0);
  EXPECT(E(RSA, ReturnZero)() == 0);
  EXPECT(g_hft_server->GetEntry(HFT_CATEGORY_RSA, HFT_RSA_Reserved5_Index, g_hft_data) == NULL);
  EXPECT(g_hft_server->GetEntry(HFT_CATEGORY_Crypto, HFT_Crypto_Reserved6_Index, g_hft_data) ==
         NULL);
  HFT_ByteString strings[] = {md5, pub, priv, message, cipher, plain, sig};
  for (size_t i = 0; i < sizeof strings / sizeof strings[0]; ++i)
    E(ByteString, Release)(strings[i]);
  return HFTTest_End(r, "crypto");
}

// Test helpers for the JPEG codec: deterministic pictures, PNM files, JPEG
// files made by ImageMagick and decoded by djpeg (the independent reference
// over the same library), and JPEG marker surgery.
#ifndef PDF_CODECS_TESTS_JPEG_TEST_IMAGES_H_
#define PDF_CODECS_TESTS_JPEG_TEST_IMAGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdf/codecs/tests/image_file_test_tools.h"

namespace jpeg_test {

using Bytes = std::vector<uint8_t>;

// Packed rows of width x components bytes.
struct Pixels {
  int width = 0;
  int height = 0;
  int components = 0;
  Bytes data;

  const uint8_t* Row(int y) const {
    return data.data() + static_cast<size_t>(y) * width * components;
  }
};

// An RGB picture with smooth gradients, hard edges and noise, the same for
// the same arguments.
Pixels MakePicture(int width, int height, uint32_t seed);

using image_test::ReadFile;
using image_test::WriteFile;
bool WritePnm(const std::string& path, const Pixels& pixels);
// A binary PGM (P5) or PPM (P6) of 8-bit samples.
std::optional<Pixels> ReadPnm(const std::string& path);

// ImageMagick: the picture converted with `convert <picture> <args> out.jpg`
// in dir. Empty on failure.
Bytes ConvertToJpeg(const std::string& dir, const Pixels& picture, const std::string& args);
// djpeg (with its default settings) of jpeg at 1/scale. Nothing on failure.
std::optional<Pixels> Djpeg(const std::string& dir, const Bytes& jpeg, int scale);

struct Marker {
  int code = 0;  // the byte after FF
  Bytes data;    // without the length field
};

// The marker segments between SOI and the first SOS.
std::vector<Marker> HeaderMarkers(const Bytes& jpeg);
// jpeg with a marker segment inserted right after SOI.
Bytes InsertMarker(const Bytes& jpeg, int code, const Bytes& data);
// jpeg without the marker segments of the given code before the first SOS.
Bytes RemoveMarkers(const Bytes& jpeg, int code);

}  // namespace jpeg_test

#endif  // PDF_CODECS_TESTS_JPEG_TEST_IMAGES_H_

#include "media/core/media_icons.h"

#include <cstdio>

namespace media_icons {
namespace {

// The path texts follow the colour prefix; tabs and doubled blanks are part
// of the stored appearances and are kept byte for byte.
constexpr char kEar[] =
    " rg 0 i 4.439 1.966 m 4.456 1.905 4.476 1.849 4.5 1.794 c  \t\t\t\t\t5.23 0.108 "
    "8.448 -0.016 8.81 1.98 c 9.71 6.94 16.08 7.82 15.12 14.59 c 14.72 17.35 12.75 19"
    ".32 8.81 19.32 c  \t\t\t\t\t4.48 19.32 3.69 14.59 y 4.667 12.833 4.5 9.165 v 4.4"
    "43 7.915 4.64 6.668 4.656 5.419 c 4.668 4.461   \t\t\t\t\t4.17 2.905 4.439 1.966"
    " c f 0 G 0.6 w 4 M 1 j 1 J []0 d 3.69 14.59 m 4.167 19 8.81 19.32 v  \t\t\t\t\t1"
    "2.741 19.592 14.72 17.35 15.12 14.59 c 16.08 7.82 11.5 9.167 8.81 1.98 c 8.108 0"
    ".104 5.27 0.01 4.48 1.98 c S  \t\t\t\t\t5.31 14.64 m 5.314 17.596 9.25 17.79 v 1"
    "3.5 18 13.46 13.92 13.46 14.29 c 13.77 13.05 13.29 11.25 v  \t\t\t\t\t13.081 10."
    "449 7.16 4.066 8.667 5.5 c S 8.333 5 m 8.46 5.275 8.702 5.514 9 5.667 c S 4.5 2 "
    "m   \t\t\t\t\t4.375 1.987 4.32 2.043 4.333 2.167 c S";
constexpr char kMicBody[] =
    " rg  0 i \t\t\t\t\t1.367 13.13 m \t\t\t\t\t1.871 4.44 l \t\t\t\t\t3.703 4.47 l \t"
    "\t\t\t\t4.3 13.13 l \t\t\t\t\tf  0 G \t\t\t\t\t0.6 w 4 M 1 j 0 J []0 d \t\t\t\t\t"
    "1.367 13.13 m \t\t\t\t\t1.878 4.44 l \t\t\t\t\t3.737 4.47 l \t\t\t\t\t4.342 13.1"
    "3 l \tS  0 g 5.26 15.78 m 5.26 14.47 4.2 13.41 2.89 13.41 c \t\t\t\t\t1.58 13.41"
    " 0.52 14.47 0.52 15.78 c \t\t\t\t\t0.52 17.08 1.58 18.14 2.89 18.14 c \t\t\t\t\t"
    "4.2 18.14 5.26 17.08 5.26 15.78 c \t\t\t\t\tf \t\t\t\t\t5.26 15.78 m \t\t\t\t\t5"
    ".26 14.47 4.2 13.41 2.89 13.41 c \t\t\t\t\t1.58 13.41 0.52 14.47 0.52 15.78 c \t"
    "\t\t\t\t0.52 17.08 1.58 18.14 2.89 18.14 c  4.2 18.14 5.26 17.08 5.26 15.78 c  h"
    " \t\t\t\t\tS  4.503 13.12 m \t\t\t\t\t1.203 13.147 l \t\t\t\t\t1.065 14.252 l \t"
    "\t\t\t\t4.684 14.252 l  h  f ";
constexpr char kMicStand[] =
    " RG 4.737 13.12 m \t\t\t\t\t1.132 13.149 l 0.981 14.336 l \t4.934 14.336 l\t4.73"
    "7 13.12 l\th S \t\t\t\t\t14.667 2.583 m 13.588 3.694 9.484 2.923 7.871 2.923 c \t"
    "\t\t\t\t7.008 2.923 5.488 2.745 5.148 3.741 c \t\t\t\t\t4.819 4.71 6.299 5.321 5"
    ".909 4.285 c \t\t\t\t\t5.05 1.98 3.204 3.634 1.906 3.531 c \t\t\t\t\t1.906 3.591"
    " 1.85 4.404 y \t\t\t\t\t2.086 4.384 3.844 4.404 y \t\t\t\t\t3.719 3.594 l 1.871 "
    "3.692 l S";
constexpr char kSpeaker[] =
    " rg 0 G \t\t\t\t\t9.68 15.047 m  \t\t\t\t\t5.43 10.717 l \t\t\t\t\t0.38 10.717 l"
    " \t\t\t\t\t0.38 5.677 l \t\t\t\t\t5.43 5.677 l 5.43 5.697 l 9.68 1.367 l h f \t\t"
    "\t\t\t0 i 0.6 w 4 M 0 j 1 J []0 d \t\t\t\t\t12 11.167 m \t\t\t\t\t11.4 11.991 13"
    ".815 8.002 11.667 5.667 c S \t\t\t\t\t13 13.5 m 12.26 14.165 16.413 9.192 13.167"
    " 3.834 c S \t\t\t\t\t14.167 15.667 m 12.815 17.212 20.56 9.408 13.833 1 c S \t\t"
    "\t\t\t1 j 0 J 9.68 15.047 m \t\t\t\t\t5.43 10.717 l \t\t\t\t\t0.38 10.717 l \t\t"
    "\t\t\t0.38 5.677 l \t\t\t\t\t5.43 5.677 l \t\t\t\t\t5.43 5.697 l \t\t\t\t\t9.68 "
    "1.367 l 9.68 15.047 l h S  0.2 w 0 j  5.19 10.737 m 5.19 5.757 l S";

}  // namespace
}  // namespace media_icons

CKL_ByteString Media_SoundIconContent(COLORREF color, int icon) {
  const char* first = nullptr;
  const char* second = nullptr;
  switch (icon) {
    case 0:
      first = media_icons::kEar;
      break;
    case 1:
      first = media_icons::kMicBody;
      second = media_icons::kMicStand;
      break;
    case 2:
      first = media_icons::kSpeaker;
      break;
    default:
      return CKL_ByteString();
  }
  char prefix[64];
  std::snprintf(prefix, sizeof(prefix), "%.3f %.3f %.3f ", (color & 0xFF) / 255.0,
                ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
  CKL_ByteString content(prefix);
  content += first;
  if (second) {
    content += prefix;
    content += second;
  }
  return content;
}

// The picture fuzz target over seeds and their mutations, run as an
// ordinary test: no crash, every call ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

int KL_PictureFuzzOne(const uint8_t* data, size_t size);

namespace picture_fuzz_replay_test {

namespace {

struct Seed {
  char locale;  // 7: none, 8: a locale with empty names and symbols
  const char* picture;
  const char* text;
};
const Seed kSeeds[] = {
    {0, "z,zz9.99", "1234.5"},
    {3, "$z,zz9.99", "1,234"},
    {1, "s9.99E", "-1.5E+3"},
    {2, "null{'n/a'}|zero{'0'}|num{zzz9v99CR}", "12CR"},
    {4, "999-99-9999", "123-45-6789"},
    {7, "text{A9A 9A9}", "K1A 0B1"},
    {5, "'it''s 'z8", "1E400"},
    {6, "num.percent{}", "50%"},
    {0, "date.medium{}|time{HH}", "x"},
    {0, "zz9db", "12345678901234567890.5e99999999999"},
    {0, "MMMM D, YYYY", "July 4, 2012"},
    {3, "EEEE, D. MMMM YYYY G", "Mittwoch, 4. Juli 2012 n. Chr."},
    {2, "Ahh'时'MM'分'SS'秒' Z", "2012-07-04T10:20:30.5-05:00"},
    {0, "h:MM:SS A Z", "10:00 GMT+05:30"},
    {5, "date{DD/MM/YY} time{H:MM z}", "04/07/12 9:05 -02:00"},
    {1, "YYYY-MM-DDTHH:MM:SS.FFF", "20120704T102030Z"},
    {6, "JJJ WW w e E g DDD KK kk", "186 27 1 3 4 x 004 24 12"},
    {4, "time.full{}", "25:61:61.9999+99:99"},
    {8, "$z,zz9.99%|s9.9E", "-1.5E3%"},
    {8, "h:MM A MMM EEE G", "1:05 PM  "},
};

TEST(PictureFuzzReplay, SeedsAndMutations) {
  std::mt19937 random(116);
  const std::string alphabet = "9zZ8,.vVsS$%ECRcrDBdbAXO0'|{}-:/ \x01DJMEeGYwWghkHKMSFATt+";
  for (const Seed& s : kSeeds) {
    std::string seed = std::string(1, s.locale) + s.picture + std::string(1, '\0') + s.text;
    KL_PictureFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    for (int round = 0; round < 400; ++round) {
      std::string mutated = seed;
      int edits = 1 + random() % 5;
      for (int i = 0; i < edits && mutated.size() > 1; ++i) {
        size_t at = 1 + random() % (mutated.size() - 1);
        switch (random() % 4) {
          case 0:
            mutated[at] = alphabet[random() % alphabet.size()];
            break;
          case 1:
            mutated.insert(at, 1, alphabet[random() % alphabet.size()]);
            break;
          case 2:
            mutated.erase(at, 1);
            break;
          default:
            mutated[at] = static_cast<char>(random());
        }
      }
      KL_PictureFuzzOne(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
    }
  }
}

}  // namespace

// The committed seeds the fuzzer starts from (tests/data/make_picture_seeds.py).
TEST(PictureFuzzReplay, CommittedSeeds) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(XFA_PICTURE_TEST_DATA) + "picture_seeds")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find('\0'), std::string::npos);
    KL_PictureFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 8);  // those make_picture_seeds.py writes; more may join them
}

}  // namespace picture_fuzz_replay_test

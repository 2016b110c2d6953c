// The coefficient-set database: the sorted store, the index built from it,
// the spreading of azimuth -1 sets, and the refusals at each limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "effectlib/kzorvosurr/data/builtin_coefficient_sets.h"
#include "effectlib/kzorvosurr/data/table_checksum.h"
#include "effectlib/kzorvosurr/render/coefficient_set_database.h"

namespace {

// A set with the given keys whose identity is `tag`, in responseA[1] (as
// sample 0 of a response is 0 in the built-in data, sample 1 is not).
CoefficientSet Set(int32_t speaker, int32_t azimuth, int32_t alpha, float tag, int32_t angle = 40) {
  CoefficientSet s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.name, sizeof s.name, "set %g", double(tag));
  s.speakerKey = speaker;
  s.azimuthKey = azimuth;
  s.alphaKey = alpha;
  s.angle = angle;
  s.length = 512;
  s.gain = 1.0f;
  for (int32_t t = 0; t < CoefficientSetMaxLength; ++t) {
    s.responseA[t] = float(t % 7) * 0.125f;
    s.responseB[t] = float(t % 5) * -0.25f;
  }
  s.responseA[1] = tag;
  return s;
}

float Tag(const CoefficientSet& s) { return s.responseA[1]; }

// The database with `sets` inserted in this order and the index built; the
// text written to standard error while it was built.
struct Built {
  std::unique_ptr<CoefficientSetDatabase> db = std::make_unique<CoefficientSetDatabase>();
  std::string diagnostics;
};

Built Build(const std::vector<CoefficientSet>& sets) {
  Built b;
  EXPECT_TRUE(b.db->Allocated());
  testing::internal::CaptureStderr();
  for (const CoefficientSet& s : sets) b.db->InsertSet(s);
  b.db->BuildSetIndex();
  b.diagnostics = testing::internal::GetCapturedStderr();
  return b;
}

// The index as keys, current indices and set tags, for comparing two
// databases.
using Index = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, std::vector<float>>>;

Index IndexOf(const CoefficientSetDatabase& db) {
  Index index;
  for (int32_t s = 0; s < db.speakerCount; ++s) {
    const SpeakerEntry& speaker = db.speakers[s];
    for (int32_t z = 0; z < speaker.azimuthCount; ++z) {
      const AzimuthEntry& azimuth = speaker.azimuths[z];
      std::vector<float> tags;
      for (int32_t a = 0; a < azimuth.alphaCount; ++a) tags.push_back(Tag(azimuth.sets[a]));
      index.emplace_back(speaker.speakerKey, speaker.currentAzimuth, azimuth.azimuthKey, azimuth.currentAlpha, tags);
    }
  }
  return index;
}

const CoefficientSet& BuiltInWithKeys(int32_t speaker, int32_t azimuth, int32_t alpha) {
  for (const CoefficientSet& s : BuiltInCoefficientSets) {
    if (s.speakerKey == speaker && s.azimuthKey == azimuth && s.alphaKey == alpha) return s;
  }
  ADD_FAILURE() << "no built-in set " << speaker << "/" << azimuth << "/" << alpha;
  return BuiltInCoefficientSets[0];
}

TEST(CoefficientSetDatabase, ConstructionValues) {
  CoefficientSetDatabase db;
  ASSERT_TRUE(db.Allocated());
  EXPECT_EQ(db.setCapacity, 512);
  EXPECT_EQ(db.setCount, 0);
  EXPECT_EQ(db.speakerCapacity, 8);
  EXPECT_EQ(db.speakerCount, 0);
  EXPECT_EQ(db.currentSpeaker, 0);
  const std::vector<char> zeros(sizeof(CoefficientSet) * 512, 0);
  EXPECT_EQ(std::memcmp(db.setStore.get(), zeros.data(), zeros.size()), 0) << "the store starts zeroed";
  for (int32_t s = 0; s < 8; ++s) {
    EXPECT_EQ(db.speakers[s].azimuthCapacity, 8);
    EXPECT_EQ(db.speakers[s].azimuthCount, 0);
    EXPECT_EQ(db.speakers[s].currentAzimuth, 0);
    ASSERT_NE(db.speakers[s].azimuths, nullptr);
    for (int32_t z = 0; z < 8; ++z) {
      EXPECT_EQ(db.speakers[s].azimuths[z].alphaCapacity, 4);
      EXPECT_EQ(db.speakers[s].azimuths[z].alphaCount, 0);
      EXPECT_NE(db.speakers[s].azimuths[z].sets, nullptr);
    }
  }
}

// The 80 built-in sets: a sorted store (speaker key 5 first, alpha key 0
// first in every azimuth), 5 speakers x 4 azimuths x 4 alphas of full copies,
// every currentAzimuth 3 (all angles at most 60) and every currentAlpha 0,
// no diagnostic, and the built-in records as they were.
TEST(CoefficientSetDatabase, IndexesTheBuiltInSets) {
  CoefficientSetDatabase db;
  testing::internal::CaptureStderr();
  db.LoadBuiltInSets();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(db.setCount, 80);
  const int32_t speakerKeys[] = {5, 10, 15, 20, 30};
  for (int32_t i = 0; i < 80; ++i) {
    const CoefficientSet& s = db.setStore[i];
    EXPECT_EQ(s.speakerKey, speakerKeys[i / 16]) << i;
    EXPECT_EQ(s.azimuthKey, 5 + 2 * (i / 4 % 4)) << i;
    EXPECT_EQ(s.alphaKey, 2 * (i % 4)) << i;
    EXPECT_EQ(std::memcmp(&s, &BuiltInWithKeys(s.speakerKey, s.azimuthKey, s.alphaKey), sizeof s), 0) << i;
  }

  ASSERT_EQ(db.speakerCount, 5);
  for (int32_t s = 0; s < 5; ++s) {
    const SpeakerEntry& speaker = db.speakers[s];
    EXPECT_EQ(speaker.speakerKey, speakerKeys[s]);
    ASSERT_EQ(speaker.azimuthCount, 4);
    EXPECT_EQ(speaker.currentAzimuth, 3);
    for (int32_t z = 0; z < 4; ++z) {
      const AzimuthEntry& azimuth = speaker.azimuths[z];
      EXPECT_EQ(azimuth.azimuthKey, 5 + 2 * z);
      ASSERT_EQ(azimuth.alphaCount, 4);
      EXPECT_EQ(azimuth.currentAlpha, 0);
      for (int32_t a = 0; a < 4; ++a) {
        const CoefficientSet& copy = azimuth.sets[a];
        EXPECT_EQ(copy.alphaKey, 2 * a);
        EXPECT_EQ(std::memcmp(&copy, &BuiltInWithKeys(speakerKeys[s], 5 + 2 * z, 2 * a), sizeof copy), 0);
      }
    }
  }
  EXPECT_EQ(TableChecksum(BuiltInCoefficientSets, sizeof BuiltInCoefficientSets), BuiltInCoefficientSetsChecksum);
}

// Sorted by (speaker, azimuth, alpha) key; of equal keys the later-inserted
// set comes first.
TEST(CoefficientSetDatabase, InsertsInSortedPlaceBeforeEqualKeys) {
  CoefficientSetDatabase db;
  const CoefficientSet sets[] = {Set(2, 0, 0, 1), Set(1, 5, 0, 2), Set(1, 5, 0, 3), Set(0, 9, 9, 4),
                                 Set(1, -1, 3, 5), Set(1, 5, -2, 6), Set(1, 5, 0, 7), Set(3, -4, 0, 8)};
  for (const CoefficientSet& s : sets) EXPECT_EQ(db.InsertSet(s), 0);
  const float order[] = {4, 5, 6, 7, 3, 2, 1, 8};
  ASSERT_EQ(db.setCount, 8);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Tag(db.setStore[i]), order[i]) << i;
}

// The gain scales the first `length` samples of both responses (at most all
// 1024) and nothing else; the rest of the record is copied as it is.
TEST(CoefficientSetDatabase, AppliesTheGainOverLengthSamplesOnly) {
  for (const auto& [length, scaled] : {std::pair{300, 300}, std::pair{1024, 1024}, std::pair{0, 0},
                                       std::pair{5000, 1024}, std::pair{-7, 0}}) {
    SCOPED_TRACE(length);
    CoefficientSet s = Set(1, 2, 3, 0.75f);
    s.length = length;
    s.gain = 0.5f;
    std::strcpy(s.note, "a note");
    CoefficientSetDatabase db;
    ASSERT_EQ(db.InsertSet(s), 0);
    const CoefficientSet& stored = db.setStore[0];
    for (int32_t t = 0; t < CoefficientSetMaxLength; ++t) {
      const float g = t < scaled ? 0.5f : 1.0f;
      ASSERT_EQ(stored.responseA[t], s.responseA[t] * g) << t;
      ASSERT_EQ(stored.responseB[t], s.responseB[t] * g) << t;
    }
    EXPECT_EQ(std::memcmp(&stored, &s, offsetof(CoefficientSet, responseA)), 0);
  }
}

// 511 sets fit; the 512th is refused with its diagnostic and -1, and the
// store stays as it was.
TEST(CoefficientSetDatabase, RefusesTheSetThatWouldFillTheStore) {
  CoefficientSetDatabase db;
  testing::internal::CaptureStderr();
  for (int32_t i = 0; i < 511; ++i) ASSERT_EQ(db.InsertSet(Set(i % 3, i % 5, i, float(i))), 0) << i;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(db.setCount, 511);
  const std::vector<char> before(reinterpret_cast<const char*>(db.setStore.get()),
                                 reinterpret_cast<const char*>(db.setStore.get() + 512));

  testing::internal::CaptureStderr();
  EXPECT_EQ(db.InsertSet(Set(-1, 0, 0, 999)), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Too small MAXCSET_T!!!");
  EXPECT_EQ(db.setCount, 511);
  EXPECT_EQ(std::memcmp(db.setStore.get(), before.data(), before.size()), 0);
}

// A set that would overflow the index is refused with its diagnostic; the
// index is the one built without it, and the pass goes on.
struct LimitCase {
  const char* name;
  std::vector<CoefficientSet> sets;
  std::vector<size_t> refused;  // positions in `sets`
  std::string diagnostics;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

std::vector<CoefficientSet> SpeakersEach(int32_t count) {
  std::vector<CoefficientSet> sets;
  for (int32_t s = 0; s < count; ++s) sets.push_back(Set(10 * s, 1, 0, float(s)));
  return sets;
}

std::vector<CoefficientSet> AzimuthsOfOneSpeaker(int32_t count) {
  std::vector<CoefficientSet> sets;
  for (int32_t z = 0; z < count; ++z) sets.push_back(Set(3, z, 0, float(z)));
  sets.push_back(Set(4, 0, 0, 100));  // a later speaker is still indexed
  return sets;
}

std::vector<CoefficientSet> AlphasOfOneAzimuth(int32_t count) {
  std::vector<CoefficientSet> sets;
  for (int32_t a = 0; a < count; ++a) sets.push_back(Set(3, 7, a, float(a)));
  sets.push_back(Set(3, 8, 0, 100));  // a later azimuth is still indexed
  return sets;
}

std::vector<LimitCase> LimitCases() {
  std::vector<LimitCase> cases;
  cases.push_back({"NineSpeakers", SpeakersEach(9), {8}, "Too small MAXSPK_T!!!"});
  std::vector<CoefficientSet> ten = SpeakersEach(10);
  ten.push_back(Set(90, 2, 0, 50));
  cases.push_back({"TenSpeakersEveryRefusedSet", ten, {8, 9, 10},
                   "Too small MAXSPK_T!!!Too small MAXSPK_T!!!Too small MAXSPK_T!!!"});
  cases.push_back({"NineAzimuths", AzimuthsOfOneSpeaker(9), {8}, "Too small MAXAZIM_T!!!"});
  cases.push_back({"FiveAlphas", AlphasOfOneAzimuth(5), {4}, "Too small MAXALPHA_T!!!"});
  // Spreading into a full azimuth: the azimuth -1 set goes into none.
  std::vector<CoefficientSet> full = AlphasOfOneAzimuth(4);
  full.push_back(Set(3, -1, 0, 200));
  cases.push_back({"SpreadIntoAFullAzimuth", full, {5}, "Too small MAXALPHA_T!!!"});
  return cases;
}

class IndexLimits : public testing::TestWithParam<LimitCase> {};

INSTANTIATE_TEST_SUITE_P(CoefficientSetDatabase, IndexLimits, testing::ValuesIn(LimitCases()),
                         [](const testing::TestParamInfo<LimitCase>& c) { return std::string(c.param.name); });

TEST_P(IndexLimits, RefusesTheSetThatOverflows) {
  const LimitCase& c = GetParam();
  const Built got = Build(c.sets);
  EXPECT_EQ(got.diagnostics, c.diagnostics);

  std::vector<CoefficientSet> kept;
  for (size_t i = 0; i < c.sets.size(); ++i) {
    if (std::find(c.refused.begin(), c.refused.end(), i) == c.refused.end()) kept.push_back(c.sets[i]);
  }
  const Built expect = Build(kept);
  EXPECT_EQ(expect.diagnostics, "");
  EXPECT_EQ(IndexOf(*got.db), IndexOf(*expect.db));
  EXPECT_LE(got.db->speakerCount, 8);
  for (int32_t s = 0; s < got.db->speakerCount; ++s) {
    const SpeakerEntry& speaker = got.db->speakers[s];
    EXPECT_LE(speaker.azimuthCount, 8);
    EXPECT_LT(speaker.currentAzimuth, speaker.azimuthCount) << "the current azimuth exists";
    for (int32_t z = 0; z < speaker.azimuthCount; ++z) EXPECT_LE(speaker.azimuths[z].alphaCount, 4);
  }
}

// currentAzimuth: the last azimuth after the first whose opening set has an
// angle of at most 60 degrees, else 0.
TEST(CoefficientSetDatabase, CurrentAzimuthFromTheOpeningAngles) {
  const Built b = Build({Set(1, 1, 0, 1, 30), Set(1, 2, 0, 2, 70), Set(1, 3, 0, 3, 50), Set(1, 3, 1, 4, 90),
                         Set(2, 1, 0, 5, 70), Set(2, 2, 0, 6, 80),
                         Set(3, 1, 0, 7, 30), Set(3, 2, 0, 8, 60), Set(3, 3, 0, 9, 61), Set(3, 3, 1, 10, 10)});
  ASSERT_EQ(b.db->speakerCount, 3);
  EXPECT_EQ(b.db->speakers[0].currentAzimuth, 2);
  EXPECT_EQ(b.db->speakers[1].currentAzimuth, 0);
  EXPECT_EQ(b.db->speakers[2].currentAzimuth, 1) << "60 counts, only the opening set's angle does";
}

// An azimuth -1 set goes into every azimuth of its own speaker when that
// speaker's sets end, the last speaker's included, at position
// trunc(r / 32767 x g) with r the low 15 bits of the next rand() and g the
// azimuth's count before it; a later one of the same speaker replaces an
// earlier one; a speaker with no other sets spreads into none.
TEST(CoefficientSetDatabase, SpreadsAzimuthMinusOneSetsOverTheirOwnSpeaker) {
  const std::vector<CoefficientSet> sets = {
      Set(1, -1, 0, 10), Set(1, 5, 0, 11), Set(1, 5, 1, 12), Set(1, 5, 2, 13), Set(1, 7, 0, 14),
      Set(2, -1, 0, 20), Set(2, -1, 1, 21),  // speaker 2 holds only azimuth -1 sets
      Set(3, -1, 4, 30), Set(3, -1, 0, 31), Set(3, 5, 0, 32), Set(3, 6, 0, 33), Set(3, 6, 1, 34),
      Set(4, 9, 0, 40), Set(4, -1, 0, 41), Set(4, 9, 1, 42), Set(4, 9, 2, 43)};
  // Every azimuth of speakers 1, 3 and 4 before the spread, and the set
  // spread into it, in the order the pass spreads them.
  struct Spread {
    int32_t speaker, azimuth;
    std::vector<float> before;
    float spread;
  };
  const Spread spreads[] = {{0, 0, {11, 12, 13}, 10}, {0, 1, {14}, 10}, {1, 0, {32}, 30},
                            {1, 1, {33, 34}, 30},     {2, 0, {40, 42, 43}, 41}};
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    std::srand(seed);
    std::vector<std::vector<float>> expect;
    for (const Spread& s : spreads) {
      std::vector<float> tags = s.before;
      const int32_t g = int32_t(tags.size());
      const int32_t p = int32_t(double(std::rand() & 0x7FFF) / 32767.0 * g);
      tags.insert(tags.begin() + p, s.spread);
      expect.push_back(tags);
    }
    std::srand(seed);
    const Built b = Build(sets);
    EXPECT_EQ(b.diagnostics, "");
    ASSERT_EQ(b.db->speakerCount, 3);
    EXPECT_EQ(b.db->speakers[0].speakerKey, 1);
    EXPECT_EQ(b.db->speakers[1].speakerKey, 3);
    EXPECT_EQ(b.db->speakers[2].speakerKey, 4);
    for (size_t i = 0; i < std::size(spreads); ++i) {
      const AzimuthEntry& azimuth = b.db->speakers[spreads[i].speaker].azimuths[spreads[i].azimuth];
      std::vector<float> tags;
      for (int32_t a = 0; a < azimuth.alphaCount; ++a) tags.push_back(Tag(azimuth.sets[a]));
      EXPECT_EQ(tags, expect[i]) << "speaker " << spreads[i].speaker << ", azimuth " << spreads[i].azimuth;
    }
  }
}

TEST(CoefficientSetDatabase, RebuildingGivesTheSameIndex) {
  Built b = Build({Set(1, 1, 0, 1, 30), Set(1, 2, 0, 2, 50), Set(2, 1, 0, 3), Set(2, 1, 1, 4)});
  const Index first = IndexOf(*b.db);
  b.db->speakers[0].currentAzimuth = 0;
  b.db->speakers[1].currentAzimuth = 5;
  b.db->BuildSetIndex();
  EXPECT_EQ(IndexOf(*b.db), first);
}

}  // namespace

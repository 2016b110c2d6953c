// Generates the built-in filter tables of the effect from the measured
// head-related set:
//
//   generate_filter_tables <MIT_KEMAR_normal_pinna.sofa> <output directory>
//
// writes head_response_sets.cpp, tail_responses.cpp, stereo_filter_tables.cpp
// and builtin_coefficient_sets.cpp into the directory (the effect keeps them
// in effectlib/kzorvosurr/data/). The output depends on nothing but the
// measured set: the design is fixed in these sources, the noise comes from
// fixed seeds through integer arithmetic, and all other arithmetic is IEEE
// double precision without library transcendentals, so any platform writes
// the same files.
//
// Before writing, every table is checked against the level scale the
// renderer's fold gains were tuned for; a design that leaves it is refused.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/data/builtin_coefficient_sets.h"
#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/stereo_filter_tables.h"
#include "effectlib/kzorvosurr/data/table_checksum.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "tools/filter_tables/head_tables.h"
#include "tools/filter_tables/loudspeaker_tables.h"
#include "tools/filter_tables/portable_math.h"
#include "tools/filter_tables/source_writer.h"

namespace {

// Both bounds are allowed values: a peak equal to low or high passes.
struct LevelScale {
  const char* what;
  double low, high;
};

// The renderer's level scale (peak magnitudes); "about x" is read as within
// 15 % of x.
constexpr LevelScale kHeadScale[HeadTableCount] = {{"h0", 0.078, 0.095},
                                                   {"h1", 0.017, 0.029},
                                                   {"h2", 0.072 * 0.85, 0.072 * 1.15},
                                                   {"h3", 0.080 * 0.85, 0.080 * 1.15},
                                                   {"h4", 0.010 * 0.85, 0.010 * 1.15}};
// A low bound of 0 leaves only the upper limit in force, so a silent tail passes.
constexpr LevelScale kTailScale{"tail", 0.0, 0.005};
constexpr LevelScale kStereoScale[2] = {{"A", 0.33, 0.42}, {"B", 0.06, 0.17}};
constexpr LevelScale kCoefficientScale[2] = {{"A", 0.37, 0.72}, {"B", 0.0, 0.21}};

// Samples stored per side for each family. Check reads the first TailReadLength of every tail, so
// no entry may be smaller than that.
constexpr int32_t kTailStored[HeadFamilyCount] = {TailFamily0Length, TailReadLength, TailReadLength};
constexpr int32_t kCoefficientLength = 512;

// Everything the run produces, held in memory until it has been checked. The vectors keep the
// element order of the arrays in the written sources, because the checksums are taken over these
// bytes.
struct Tables {
  std::vector<HeadResponseSet> heads;       // family x 4 + variant
  std::vector<float> tails[HeadFamilyCount][2];
  std::vector<float> stereo;                // 5 x 512
  std::vector<CoefficientSet> sets;         // stored order
};

// Gathers the verdict over many tables. A failure is printed and remembered, and nothing sets ok_
// back to true, so one run reports every table that is out of scale.
class Checker {
 public:
  // Compares the largest magnitude, so the sign of the peak does not matter. For h2 the range is
  // 0.0612 to 0.0828: a peak of -0.080 passes and one of 0.085 is reported.
  void Peak(const LevelScale& scale, const float* values, int32_t count, const std::string& where) {
    float peak = 0.0f;
    for (int32_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(values[i]));
    if (peak < scale.low || peak > scale.high) {
      std::fprintf(stderr, "%s: %s peaks at %.4f, outside [%.4f, %.4f]\n", where.c_str(), scale.what,
                   double(peak), scale.low, scale.high);
      ok_ = false;
    }
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

// Copies text into a record's zero-terminated field; false when it does
// not fit.
bool CopyText(char (&field)[CoefficientSetTextLength], const std::string& text) {
  // The terminator needs a byte of its own, so a text as long as the field is already refused.
  if (text.size() >= sizeof field) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

// Fills exactly count floats: a longer response is cut and a shorter one is followed by zeros, so
// the target needs no clearing first.
void ToFloats(const Response& r, float* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out[i] = size_t(i) < r.size() ? static_cast<float>(r[size_t(i)]) : 0.0f;
}

// Every direction the design places a loudspeaker or a virtual source in
// must be a grid point of the set, and every loudspeaker must be inside its
// room.
bool DesignFits(const MeasuredSet& set, std::string& error) {
  std::vector<double> azimuths(FrontAzimuth, FrontAzimuth + VariantCount);
  azimuths.push_back(CentreAzimuth);
  azimuths.push_back(SurroundAzimuth);
  // Marks the end of the loudspeakers that stand in a room. The azimuths added after this point
  // are tested against the grid but not against the walls.
  const size_t roomSpeakers = azimuths.size();
  for (const StereoTableDesign& d : StereoTableDesigns) azimuths.push_back(d.span);
  for (const CoefficientSetKeys& k : CoefficientSetOrder()) {
    azimuths.push_back(k.speakerKey);
    azimuths.push_back(k.angle);
  }
  for (double a : azimuths) {
    // Exact gives a negative index when the grid lacks the direction. The later design steps use
    // its result as an index directly, so a missing direction has to be caught here.
    if (set.Exact(a, 0.0) < 0) {
      error = "the set has no measurement at azimuth " + std::to_string(a) + ", elevation 0";
      return false;
    }
  }
  for (const FamilyDesign& f : FamilyDesigns) {
    for (size_t i = 0; i < roomSpeakers; ++i) {
      const double a = azimuths[i] * portable::Pi / 180.0;
      const double x = f.room.listenerX + SpeakerDistance * portable::Cos(a);
      // The listener sits midway across the width, so testing the loudspeaker at +a also covers
      // its mirror at -a: one crosses a side wall exactly when the other does.
      const double y = f.room.width / 2.0 + SpeakerDistance * portable::Sin(a);
      // A loudspeaker standing exactly on a wall is refused too.
      if (x <= 0.0 || x >= f.room.length || y <= 0.0 || y >= f.room.width) {
        error = std::string("a loudspeaker stands outside the ") + f.name;
        return false;
      }
    }
  }
  return true;
}

// Builds all tables in stored order. Failure is reported through error alone: the loop goes on and
// tables are still returned, so the caller must look at error before using them.
Tables Build(EqualisedSet& set, std::string& error) {
  Tables t;
  t.heads.resize(HeadFamilyCount * HeadVariantCount);
  for (int32_t f = 0; f < HeadFamilyCount; ++f) {
    // Families 0, 1 and 2 pass 1000, 2000 and 3000. The numbers depend only on the family index,
    // so every run passes the same ones.
    const FamilyTables family = BuildFamily(set, FamilyDesigns[f], 1000 * uint64_t(f + 1));
    for (int32_t v = 0; v < HeadVariantCount; ++v) {
      for (int32_t h = 0; h < HeadTableCount; ++h) {
        // The sets lie flat, family by family: with four variants, family 2 variant 1 is element
        // 9.
        ToFloats(family.head[v][h], t.heads[size_t(f * HeadVariantCount + v)].table[h], HeadTableLength);
      }
    }
    for (int32_t side = 0; side < 2; ++side) {
      t.tails[f][side].resize(size_t(kTailStored[f]));
      ToFloats(family.tail[side], t.tails[f][side].data(), kTailStored[f]);
    }
  }

  t.stereo.resize(StereoFilterTableCount * StereoFilterTableLength);
  for (int32_t i = 0; i < StereoFilterTableCount; ++i) {
    const ResponsePair p = BuildStereoTable(set, StereoTableDesigns[i]);
    // Each row holds response A followed directly by response B. Check and StereoSource rely on
    // this layout.
    float* table = t.stereo.data() + i * StereoFilterTableLength;
    ToFloats(p.a, table, StereoFilterResponseLength);
    ToFloats(p.b, table + StereoFilterResponseLength, StereoFilterResponseLength);
  }

  for (const CoefficientSetKeys& k : CoefficientSetOrder()) {
    CoefficientSet c;
    // The checksum covers the raw bytes of the records, so bytes that no assignment below reaches
    // must have a fixed value as well. This also clears the text after each terminator, the taps
    // past kCoefficientLength, if any, and the members written as literal zeros by
    // CoefficientSource.
    std::memset(&c, 0, sizeof c);
    if (!CopyText(c.name, CoefficientSetName(k)) || !CopyText(c.note, CoefficientSetNote(k))) {
      error = "a coefficient set's name or note is longer than its field";
    }
    c.speakerKey = k.speakerKey;
    c.angle = k.angle;
    c.length = kCoefficientLength;
    c.azimuthKey = k.azimuthKey;
    c.alphaKey = k.alphaKey;
    c.gain = 1.0f;
    const ResponsePair p = BuildCoefficientSet(set, k);
    ToFloats(p.a, c.responseA, kCoefficientLength);
    ToFloats(p.b, c.responseB, kCoefficientLength);
    t.sets.push_back(c);
  }
  return t;
}

// Runs every comparison before answering instead of stopping at the first failure.
bool Check(const Tables& t) {
  Checker c;
  for (int32_t f = 0; f < HeadFamilyCount; ++f) {
    for (int32_t v = 0; v < HeadVariantCount; ++v) {
      for (int32_t h = 0; h < HeadTableCount; ++h) {
        c.Peak(kHeadScale[h], t.heads[size_t(f * HeadVariantCount + v)].table[h], HeadTableLength,
               "head set " + std::to_string(f) + "/" + std::to_string(v));
      }
    }
    for (const std::vector<float>& tail : t.tails[f]) {
      // Only the first TailReadLength samples are measured, even where a family stores more.
      c.Peak(kTailScale, tail.data(), TailReadLength, "tail of family " + std::to_string(f));
    }
  }
  for (int32_t i = 0; i < StereoFilterTableCount; ++i) {
    for (int32_t r = 0; r < 2; ++r) {
      // r = 0 selects A at the start of the row, and r = 1 selects B one response length later,
      // each against its own range.
      c.Peak(kStereoScale[r], t.stereo.data() + i * StereoFilterTableLength + r * StereoFilterResponseLength,
             StereoFilterResponseLength, "stereo filter table " + std::to_string(i));
    }
  }
  for (const CoefficientSet& s : t.sets) {
    c.Peak(kCoefficientScale[0], s.responseA, kCoefficientLength, s.name);
    c.Peak(kCoefficientScale[1], s.responseB, kCoefficientLength, s.name);
  }
  return c.ok();
}

std::string HeadSource(const Tables& t) {
  // Taken over the floats in memory, not over the text. The flat vector has the same order as the
  // [family][variant] array written below, so the sum applies to that array too.
  const uint64_t sum = TableChecksum(t.heads.data(), t.heads.size() * sizeof(HeadResponseSet));
  std::string s = GeneratedHeader("The head-response sets of the speaker virtualizer.", sum);
  s += "#include \"effectlib/kzorvosurr/data/head_response_sets.h\"\n\n";
  s += "const HeadResponseSet HeadResponseSets[HeadFamilyCount][HeadVariantCount] = {\n";
  for (int32_t f = 0; f < HeadFamilyCount; ++f) {
    s += "    // family " + std::to_string(f) + ": " + FamilyDesigns[f].name + "\n    {\n";
    for (int32_t v = 0; v < HeadVariantCount; ++v) {
      // The double brace opens the record and then its table array; the closing text below must
      // match it.
      s += "        // variant " + std::to_string(v) + ": front pair at +-" + std::to_string(int(FrontAzimuth[v])) +
           " degrees\n        {{\n";
      for (int32_t h = 0; h < HeadTableCount; ++h) {
        s += "            // h" + std::to_string(h) + "\n            ";
        AppendFloats(s, t.heads[size_t(f * HeadVariantCount + v)].table[h], HeadTableLength, "            ");
        s += ",\n";
      }
      s += "        }},\n";
    }
    s += "    },\n";
  }
  s += "};\n\nconst uint64_t HeadResponseSetsChecksum = " + ChecksumLiteral(sum) + ";\n";
  return s;
}

std::string TailSource(const Tables& t) {
  uint64_t sum = TableChecksumStart;
  for (const auto& family : t.tails) {
    // Each side continues from the sum of the one before, so the result depends on the order:
    // family by family, side 0 before side 1. A change of order here changes the checksum even
    // when the samples stay the same.
    for (const std::vector<float>& side : family) sum = TableChecksum(side.data(), side.size() * sizeof(float), sum);
  }
  std::string s = GeneratedHeader("The tail pairs of the speaker virtualizer.", sum);
  s += "#include \"effectlib/kzorvosurr/data/tail_responses.h\"\n";
  const char* names[HeadFamilyCount] = {"TailResponsesFamily0", "TailResponsesFamily1", "TailResponsesFamily2"};
  // These names become the array bounds in the written source, so they must agree, entry by entry,
  // with the sizes in kTailStored. Otherwise the initialisers would no longer match the declared
  // arrays.
  const char* lengths[HeadFamilyCount] = {"TailFamily0Length", "TailReadLength", "TailReadLength"};
  for (int32_t f = 0; f < HeadFamilyCount; ++f) {
    s += std::string("\n// ") + FamilyDesigns[f].name + "\nconst float " + names[f] + "[2][" + lengths[f] + "] = {\n";
    for (const std::vector<float>& side : t.tails[f]) {
      s += "    ";
      AppendFloats(s, side.data(), static_cast<int32_t>(side.size()), "    ");
      s += ",\n";
    }
    s += "};\n";
  }
  // The pair table points at the arrays written above it, so it has to follow them in the source.
  s += "\nconst TailResponsePair TailResponsePairs[HeadFamilyCount] = {\n";
  for (int32_t f = 0; f < HeadFamilyCount; ++f) {
    s += std::string("    {") + names[f] + "[0], " + names[f] + "[1], " + lengths[f] + "},\n";
  }
  s += "};\n\nconst uint64_t TailResponsesChecksum = " + ChecksumLiteral(sum) + ";\n";
  return s;
}

std::string StereoSource(const Tables& t) {
  const uint64_t sum = TableChecksum(t.stereo.data(), t.stereo.size() * sizeof(float));
  std::string s = GeneratedHeader("The stereo filter tables of the stereo filter stage.", sum);
  s += "#include \"effectlib/kzorvosurr/data/stereo_filter_tables.h\"\n\n";
  s += "const float StereoFilterTables[StereoFilterTableCount][StereoFilterTableLength] = {\n";
  for (int32_t i = 0; i < StereoFilterTableCount; ++i) {
    s += "    // " + std::to_string(i) + ": cross-talk cancellation for loudspeakers at +-" +
         std::to_string(int(StereoTableDesigns[i].span)) + " degrees; A, then B\n    ";
    // One call writes the whole row, which puts A and B into the source in their stored order.
    AppendFloats(s, t.stereo.data() + i * StereoFilterTableLength, StereoFilterTableLength, "    ");
    s += ",\n";
  }
  s += "};\n\nconst uint64_t StereoFilterTablesChecksum = " + ChecksumLiteral(sum) + ";\n";
  return s;
}

std::string CoefficientSource(const Tables& t) {
  const uint64_t sum = TableChecksum(t.sets.data(), t.sets.size() * sizeof(CoefficientSet));
  std::string s = GeneratedHeader("The built-in coefficient sets of the stereo virtualizer.", sum);
  s += "#include \"effectlib/kzorvosurr/data/builtin_coefficient_sets.h\"\n\n";
  s += "const CoefficientSet BuiltInCoefficientSets[BuiltInCoefficientSetCount] = {\n";
  for (const CoefficientSet& c : t.sets) {
    // The values are positional and must follow the member order of CoefficientSet. The two
    // literal zeros fill members that Build leaves cleared, so the written record agrees with the
    // one the checksum was taken over.
    s += "    {" + StringLiteral(c.name) + ",\n     " + StringLiteral(c.note) + ",\n     0, " +
         std::to_string(c.speakerKey) + ", 0, " + std::to_string(c.angle) + ", " + std::to_string(c.length) + ", " +
         std::to_string(c.azimuthKey) + ", " + std::to_string(c.alphaKey) + ", " + HexFloat(c.gain) + ",\n     ";
    // Writes the full capacity of the response, not just c.length taps, so the padding zeros
    // appear in the source as well.
    AppendFloats(s, c.responseA, CoefficientSetMaxLength, "     ");
    s += ",\n     ";
    AppendFloats(s, c.responseB, CoefficientSetMaxLength, "     ");
    s += "},\n";
  }
  s += "};\n\nconst uint64_t BuiltInCoefficientSetsChecksum = " + ChecksumLiteral(sum) + ";\n";
  return s;
}

}  // namespace

// Runs in stages: load, fit, build, check, write. Each stage must succeed before the next begins,
// and no file is touched until the last. Exit code 2 means a wrong argument count and 1 any other
// failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <MIT_KEMAR_normal_pinna.sofa> <output directory>\n", argv[0]);
    return 2;
  }
  std::string error;
  MeasuredSet measured;
  // The short circuit keeps DesignFits from running on a set that failed to load. Both put their
  // message into the same string.
  if (!measured.Load(argv[1], error) || !DesignFits(measured, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Keeps a reference to measured, which is declared earlier and therefore destroyed later.
  EqualisedSet set(measured, DiffuseFieldEqDesign{});
  const Tables tables = Build(set, error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!Check(tables)) {
    std::fprintf(stderr, "the design leaves the renderer's level scale; nothing written\n");
    return 1;
  }
  const std::string dir = argv[2];
  // All four texts are complete before the first file is written.
  const std::pair<const char*, std::string> files[] = {{"head_response_sets.cpp", HeadSource(tables)},
                                                       {"tail_responses.cpp", TailSource(tables)},
                                                       {"stereo_filter_tables.cpp", StereoSource(tables)},
                                                       {"builtin_coefficient_sets.cpp", CoefficientSource(tables)}};
  for (const auto& [name, text] : files) {
    // Stops at the first file that fails; those written before it stay in the directory.
    if (!WriteTextFile(dir + "/" + name, text, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

// The database of the coefficient-set virtualizer: a store of coefficient
// sets kept sorted by (speakerKey, azimuthKey, alphaKey) as they are
// inserted, and a three-level index of copies built from it: speakers, the
// azimuths of each speaker, the alphas (sets) of each azimuth.
//
// Its limits are fixed (MAXCSET_T, MAXSPK_T, MAXAZIM_T, MAXALPHA_T) and all
// of its memory is taken at construction. A record that would exceed a limit
// is refused: its diagnostic ("Too small MAXCSET_T!!!" and the like, no line
// end) goes to standard error, nothing of it is stored and the database
// stays as it was; the process goes on. The built-in sets stay within every
// limit.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/data/coefficient_set.h"

// Size of the set store; an insertion that would fill it is refused, so at
// most 511 sets are stored.
inline constexpr int32_t MAXCSET_T = 512;
// Speakers in the index, azimuths per speaker, alphas per azimuth.
inline constexpr int32_t MAXSPK_T = 8;
inline constexpr int32_t MAXAZIM_T = 8;
inline constexpr int32_t MAXALPHA_T = 4;

// The sets of one azimuth of one speaker, in store order.
struct AzimuthEntry {
  int32_t alphaCapacity = MAXALPHA_T;
  int32_t alphaCount = 0;
  int32_t currentAlpha = 0;  // the selected alpha index
  int32_t azimuthKey = 0;
  std::unique_ptr<CoefficientSet[]> sets;  // alphaCapacity full copies
};

struct SpeakerEntry {
  int32_t azimuthCapacity = MAXAZIM_T;
  int32_t azimuthCount = 0;
  int32_t currentAzimuth = 0;  // the selected azimuth index
  int32_t speakerKey = 0;
  std::unique_ptr<AzimuthEntry[]> azimuths;  // azimuthCapacity entries
};

class CoefficientSetDatabase {
 public:
  // Makes the zeroed store and every entry of the index; Allocated() tells
  // whether all of it could be had.
  CoefficientSetDatabase();
  CoefficientSetDatabase(const CoefficientSetDatabase&) = delete;
  CoefficientSetDatabase& operator=(const CoefficientSetDatabase&) = delete;

  bool Allocated() const { return allocated_; }

  // Stores a copy of `set` in sorted place, before stored sets with equal
  // keys, with the first `length` samples of both responses (at most all
  // 1024) multiplied by its gain. Returns 0, or -1 after "Too small
  // MAXCSET_T!!!" when the store would reach its capacity (and when the
  // database could not be allocated, without a diagnostic).
  int32_t InsertSet(const CoefficientSet& set);

  // Rebuilds the index from the store in one pass:
  // - a set of azimuth key -1 belongs to every azimuth of its speaker: it is
  //   held back (a later one of the same speaker replaces it) and, when its
  //   speaker's sets end (at the next speaker or the end of the store), a
  //   copy goes at a random position (the C library's rand) into each of the
  //   speaker's azimuths; a speaker with no other sets has no azimuth to take
  //   it;
  // - every other set joins its speaker's entry (the next one for a new
  //   speaker key), its azimuth's entry (the next one for a new azimuth key)
  //   and that entry's sets;
  // - a speaker's currentAzimuth ends as the last of its azimuths after the
  //   first whose opening set has an angle of at most 60 degrees, else 0;
  //   every currentAlpha is 0.
  // A set that would overflow a limit is refused with its diagnostic
  // ("Too small MAXSPK_T!!!", "Too small MAXAZIM_T!!!", "Too small
  // MAXALPHA_T!!!"), the rest of the pass goes on; an azimuth -1 set that
  // does not fit every azimuth of its speaker goes into none.
  void BuildSetIndex();

  // Inserts the 80 built-in sets in their stored order, then builds the index.
  void LoadBuiltInSets();

  std::unique_ptr<CoefficientSet[]> setStore;  // setCapacity records, sorted
  int32_t setCapacity = MAXCSET_T;
  int32_t setCount = 0;
  int32_t speakerCapacity = MAXSPK_T;
  int32_t speakerCount = 0;
  int32_t currentSpeaker = 0;  // the speaker index in force, kept by the owner
  std::unique_ptr<SpeakerEntry[]> speakers;  // speakerCapacity entries

 private:
  void SpreadOverAzimuths(const CoefficientSet& set, SpeakerEntry& speaker);

  bool allocated_ = false;
};

/*
 * Keeps coefficient sets in one sorted array and builds from it a speaker, azimuth and alpha tree
 * of full copies. The tree is built in a single forward pass, which works only because sorting
 * puts the sets of a speaker, and within it those of an azimuth, next to each other. Insertion
 * does not touch the tree, so new sets show up there only after the next index build.
 */
#include "effectlib/kzorvosurr/render/coefficient_set_database.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "effectlib/kzorvosurr/data/builtin_coefficient_sets.h"

namespace {

// A limit that a record would exceed: the record is refused, and the
// diagnostic says which limit is too small.
void Diagnose(const char* message) {
  std::fputs(message, stderr);
  std::fflush(stderr);
}

// Orders by speaker, then azimuth, then alpha. A set of azimuth key -1 therefore comes before its
// speaker's keys of 0 and up, which is why the index build has to hold it back until those
// azimuths exist.
bool Less(const CoefficientSet& x, const CoefficientSet& y) {
  if (x.speakerKey != y.speakerKey) return x.speakerKey < y.speakerKey;
  if (x.azimuthKey != y.azimuthKey) return x.azimuthKey < y.azimuthKey;
  return x.alphaKey < y.alphaKey;
}

// Makes `azimuth` hold `set` alone.
void OpenAzimuth(AzimuthEntry& azimuth, const CoefficientSet& set) {
  // Resetting the count to 1 discards what an earlier build left in the entry, so a rebuild needs
  // no clearing pass.
  azimuth.alphaCount = 1;
  azimuth.azimuthKey = set.azimuthKey;
  azimuth.currentAlpha = 0;
  azimuth.sets[0] = set;
}

}  // namespace

// Each early return leaves allocated_ false, and insertion and index building test that flag
// before they touch an array.
CoefficientSetDatabase::CoefficientSetDatabase() {
  setStore.reset(new (std::nothrow) CoefficientSet[MAXCSET_T]());
  speakers.reset(new (std::nothrow) SpeakerEntry[MAXSPK_T]);
  if (setStore == nullptr || speakers == nullptr) return;
  for (int32_t s = 0; s < MAXSPK_T; ++s) {
    SpeakerEntry& speaker = speakers[s];
    speaker.azimuths.reset(new (std::nothrow) AzimuthEntry[MAXAZIM_T]);
    if (speaker.azimuths == nullptr) return;
    for (int32_t z = 0; z < MAXAZIM_T; ++z) {
      speaker.azimuths[z].sets.reset(new (std::nothrow) CoefficientSet[MAXALPHA_T]());
      if (speaker.azimuths[z].sets == nullptr) return;
    }
  }
  allocated_ = true;
}

int32_t CoefficientSetDatabase::InsertSet(const CoefficientSet& set) {
  if (!allocated_) return -1;
  // With a capacity of 512, a count of 510 passes and 511 is refused, so the shift below writes
  // index 510 at most.
  if (setCount + 1 >= setCapacity) {
    Diagnose("Too small MAXCSET_T!!!");
    return -1;
  }
  // From the last stored set down, every one not smaller moves up a place.
  int32_t place = setCount;
  // Stored alphas 0, 1, 1 of one azimuth and a new alpha 1: both ones move up, the 0 stops the
  // loop, and the new set lands at index 1.
  for (; place > 0 && !Less(setStore[place - 1], set); --place) setStore[place] = setStore[place - 1];

  CoefficientSet& stored = setStore[place];
  stored = set;
  // Only the loop bound is clamped; the stored length stays as given. The stored gain stays too
  // although it is already applied, so a set copied from the store must not be scaled or inserted
  // again.
  const int32_t scaled = std::clamp(set.length, 0, CoefficientSetMaxLength);
  for (int32_t t = 0; t < scaled; ++t) {
    stored.responseA[t] = set.responseA[t] * set.gain;
    stored.responseB[t] = set.responseB[t] * set.gain;
  }
  ++setCount;
  return 0;
}

void CoefficientSetDatabase::BuildSetIndex() {
  if (!allocated_) return;
  speakerCount = 0;
  SpeakerEntry* speaker = nullptr;
  AzimuthEntry* azimuth = nullptr;
  const CoefficientSet* pending = nullptr;  // the speaker's azimuth -1 set
  // A pending set's speaker has ended: it goes into that speaker's azimuths,
  // when the speaker has any.
  auto spreadPending = [&] {
    // The key test matters when the pending set's speaker got no entry: `speaker` then still
    // points to an earlier speaker, which must not receive the set.
    if (pending != nullptr && speaker != nullptr && speaker->speakerKey == pending->speakerKey) {
      SpreadOverAzimuths(*pending, *speaker);
    }
    pending = nullptr;
  };

  for (int32_t i = 0; i < setCount; ++i) {
    const CoefficientSet& set = setStore[i];
    // This has to come before the new speaker's entry is opened, because `speaker` moves on there.
    if (pending != nullptr && pending->speakerKey != set.speakerKey) spreadPending();
    if (set.azimuthKey == -1) {
      pending = &set;
      continue;
    }

    // A refused set leaves `speaker` and `azimuth` on the last accepted entries, so further sets
    // with the refused key fail the same comparison and are refused one by one.
    if (speaker != nullptr && set.speakerKey == speaker->speakerKey) {
      if (set.azimuthKey == azimuth->azimuthKey) {
        // Another alpha of the azimuth.
        if (azimuth->alphaCount + 1 > azimuth->alphaCapacity) {
          Diagnose("Too small MAXALPHA_T!!!");
          continue;
        }
        azimuth->currentAlpha = 0;
        azimuth->sets[azimuth->alphaCount++] = set;
        continue;
      }
      // The speaker's next azimuth.
      if (speaker->azimuthCount + 1 > speaker->azimuthCapacity) {
        Diagnose("Too small MAXAZIM_T!!!");
        continue;
      }
      // Before the increment, azimuthCount is the index of the azimuth about to open. Opening
      // angles 30, 50 and 90 give index 1: the second azimuth sets it and the third leaves it.
      if (set.angle <= 60) speaker->currentAzimuth = speaker->azimuthCount;
      azimuth = &speaker->azimuths[speaker->azimuthCount++];
      OpenAzimuth(*azimuth, set);
      continue;
    }

    // The next speaker.
    if (speakerCount + 1 > speakerCapacity) {
      Diagnose("Too small MAXSPK_T!!!");
      continue;
    }
    speaker = &speakers[speakerCount++];
    speaker->azimuthCount = 1;
    speaker->speakerKey = set.speakerKey;
    speaker->currentAzimuth = 0;
    azimuth = &speaker->azimuths[0];
    OpenAzimuth(*azimuth, set);
  }
  spreadPending();
}

void CoefficientSetDatabase::SpreadOverAzimuths(const CoefficientSet& set, SpeakerEntry& speaker) {
  // Checking all azimuths before changing one is what makes the spread all or nothing.
  for (int32_t z = 0; z < speaker.azimuthCount; ++z) {
    const AzimuthEntry& azimuth = speaker.azimuths[z];
    if (azimuth.alphaCount + 1 > azimuth.alphaCapacity) {
      Diagnose("Too small MAXALPHA_T!!!");
      return;
    }
  }
  for (int32_t z = 0; z < speaker.azimuthCount; ++z) {
    AzimuthEntry& azimuth = speaker.azimuths[z];
    const int32_t g = azimuth.alphaCount++;
    // rand() may reach far beyond 32767; its low 15 bits do not.
    const int32_t r = std::rand() & 0x7FFF;
    // For g = 2, r = 20000 gives 1.22 and so place 1; place g, after the last set, comes up only
    // for r = 32767.
    const int32_t p = std::clamp(static_cast<int32_t>(r / 32767.0 * g), 0, g);
    CoefficientSet* sets = azimuth.sets.get();
    // The ranges overlap, so the copy runs from the end. Index g is within the capacity because of
    // the first loop.
    std::copy_backward(sets + p, sets + g, sets + g + 1);
    sets[p] = set;
  }
}

void CoefficientSetDatabase::LoadBuiltInSets() {
  for (const CoefficientSet& set : BuiltInCoefficientSets) InsertSet(set);
  BuildSetIndex();
}

// The check that a build of the module renders the committed fixture: the
// Linux module loaded by the host's loader, the Windows module through COM
// and through LoadLibrary.
#pragma once

#include <functional>

#include "effectlib/kzorvosurr/effect/surround_effect.h"

namespace host_render {

// Renders every case through a new object from `make` (null fails the case)
// and expects its output to be the fixture's: bit for bit when `tolerance`
// is 0, else within `tolerance` times the peak of the case's fixture output
// in every sample.
void ExpectRendersTheFixture(const std::function<ISurroundEffect*()>& make, double tolerance);

}  // namespace host_render

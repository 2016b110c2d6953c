#include "tools/render/removal_on_signal.h"

// The render tool is not built for Windows (it has no libsndfile there);
// the cross-build compiles the output file's code all the same. Windows
// would refuse to remove the temporary file while the render holds it open,
// and has no signal mask, so a stop there leaves the temporary file beside
// the output, which keeps its contents.
StopSignalsHeld::StopSignalsHeld() = default;
StopSignalsHeld::~StopSignalsHeld() = default;

void RemoveOnStop(const char*) {}

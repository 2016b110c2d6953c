// Planar audio as the effect's interface and its modules exchange it.
#pragma once

// One pointer per channel, each to the call's frame count of floats. Channel
// order: front left, front right, centre, low-frequency effects, back left,
// back right, side left, side right. Owned by the caller.
using ChannelArray = float* const*;

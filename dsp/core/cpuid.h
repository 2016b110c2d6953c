// The processor identification instruction.
#pragma once

#include <cstdint>

// Runs the instruction for leaf and subLeaf and stores EAX, EBX, ECX, EDX in
// out[0..3]. Every caller in the library goes through this one function; it
// lives in its own file so that a test build can link a scripted processor.
void CpuidQuery(int32_t out[4], int32_t leaf, int32_t subLeaf);

// The instruction itself, for CpuidQuery and for tests of the real processor.
void CpuidInstruction(int32_t out[4], int32_t leaf, int32_t subLeaf);

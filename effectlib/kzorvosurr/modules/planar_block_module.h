// The standard forms of a module that works on fixed blocks, the block
// counterpart of PlanarModule: ProcessBlockInPlace is ProcessBlock(buf, buf)
// and UpdateTree is the module's own Update (a leaf; owners of children
// override it). Both dispatch through the virtual table. Every block module
// derives from this rather than from BlockModule, and implements
// ProcessBlock and Update only.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/block_module.h"

class PlanarBlockModule : public BlockModule {
 public:
  int32_t ProcessBlockInPlace(ChannelArray buf) override { return ProcessBlock(buf, buf); }
  int32_t UpdateTree() override { return Update(); }
};

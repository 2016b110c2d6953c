// The fixture of every test that writes the registry: it starts and ends
// with the registry empty.
#pragma once

#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/platform/in_process_registry.h"

class EmptyRegistry : public ::testing::Test {
 protected:
  void SetUp() override { InProcessRegistryClear(); }
  void TearDown() override { InProcessRegistryClear(); }
};

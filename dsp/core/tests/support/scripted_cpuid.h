// The processor identification that test builds link in place of the real
// one. By default it runs the instruction; a test can install a scripted
// processor that answers from a list and counts the leaves asked for.
#pragma once

#include <cstdint>
#include <vector>

namespace scripted_cpuid {

struct Answer {
  int32_t leaf;
  int32_t subLeaf;
  int32_t regs[4];  // EAX, EBX, ECX, EDX
};

// Leaves missing from the list answer four zeros.
void Install(const std::vector<Answer>& answers);
void Remove();
// How often a leaf was asked for since Install.
int32_t Calls(int32_t leaf);

// A reference-vendor processor whose leaf 2 reports the given descriptor
// bytes (up to three, in EAX) and whose leaf 4 reports the core count.
std::vector<Answer> ReferenceVendor(const std::vector<uint8_t>& descriptors, int32_t cores);
// The same leaves under another vendor's name.
std::vector<Answer> OtherVendor(const std::vector<uint8_t>& descriptors, int32_t cores);

// answers with the answer for leaf's leaf and sub-leaf replaced, or added.
std::vector<Answer> With(std::vector<Answer> answers, const Answer& leaf);

class Scope {
 public:
  explicit Scope(const std::vector<Answer>& answers) { Install(answers); }
  ~Scope() { Remove(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace scripted_cpuid

#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "input/dot_line.h"

// Counts the allocations of this test program, to show that the common
// lines of a dot file pass through the parser without any.
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(DotLineAllocation, CommonLinesAllocateNothing) {
  const std::string lines[] = {
      // Fields longer than a short string keeps in place.
      "  1.50000000000000000 -2.0000000000000000 3e2 0.250000000000000000",
      "1\t2 3 4 5",
      "1.00000000000000000, 2.00000000000000000, 3.00000000000000000, 4",
      "1.5, -2, (3 + 4) * 2 + 1.00000000000000000, B ^ 2 ; tip",
      "A = 2 * 3",
      "; a comment",
      " \t ",
  };
  zelk::VariableTable variables{};
  zelk::DotPoint target;
  allocations = 0;
  counting = true;
  for (const std::string& line : lines) zelk::parseDotLine(line, target, variables);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

// Looking for misreadings allocates nothing either, on clean lines and on
// lines that misread: what it notes are views into the line.
TEST(DotLineAllocation, NotingMisreadingsAllocatesNothing) {
  const std::string lines[] = {
      "  1.50000000000000000 -2.0000000000000000 3e2 0.250000000000000000",
      "1.5, -2, (3 + 4) * 2 + 1.00000000000000000, B ^ 2 ; tip",
      "A = 2 * 3 ; a comment",
      "1 O 0 1.00000000000000000 and some words after it",
      "sin(T), cos(T), 2.5e-3, 2^0.5, and a fifth field",
      "Apple = 1 2",
  };
  zelk::VariableTable variables{};
  zelk::DotPoint target;
  allocations = 0;
  counting = true;
  for (const std::string& line : lines) {
    zelk::MisreadingFound found;
    zelk::parseDotLine(line, target, variables, found);
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace

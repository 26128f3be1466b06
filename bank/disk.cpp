/*
 * Builds an eight-character suffix from a generator seeded once, at the first call, so that later
 * calls continue the same random sequence.
 */
#include <random>
#include <string_view>

#include "bank/disk.h"

namespace bank {

std::string Disk::RandomSuffix() {
  static std::mt19937 random{std::random_device{}()};
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kLetters[pick(random)];
  return suffix;
}

}  // namespace bank

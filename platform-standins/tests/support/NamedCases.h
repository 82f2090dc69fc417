// Table-driven tests name each case. These two helpers show that name in the
// test's name and in failure messages, instead of the raw bytes of the case
// (padding included) that GoogleTest prints otherwise. Bring the operator
// into the namespace of the case types with `using kestrel::testing::named_cases::operator<<;`.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kestrel::testing::named_cases {

template <typename Case>
auto operator<<(std::ostream& out, const Case& c) -> decltype(out << c.name) {
  return out << c.name;
}

template <typename Case>
std::string byName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace kestrel::testing::named_cases

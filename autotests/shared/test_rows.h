#pragma once

// A row of a parameterised table prints as its name, in the test list and in failures, rather
// than as the bytes of its fields. A test file brings it in with `using test_rows::PrintTo;`
// in the namespace of its row types, where GoogleTest's printer finds it.

#include <ostream>
#include <string_view>

namespace test_rows {

template <class Row>
    requires requires(const Row& row) { std::string_view(row.name); }
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace test_rows

// The link policy of the help: what it hands to a browser or a mail program, and the host it
// checked, as the opener looks it up.

#include <gtest/gtest.h>

#include <string>

#include "help/link_policy.h"
#include "shared/link_cases.h"
#include "shared/test_rows.h"

namespace linkcases {
using test_rows::PrintTo;
}

namespace {

using linkcases::AddressCase;

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, onlyWellFormedWebAndMailAddressesAreLive) {
    EXPECT_EQ(help::isWebOrMailLink(GetParam().link), GetParam().live) << GetParam().link;
    const std::optional<std::string> host = help::linkHost(GetParam().link);
    EXPECT_EQ(host.has_value(), GetParam().live);
    if (GetParam().host) {
        EXPECT_EQ(host.value_or("<none>"), GetParam().host);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, Addresses, ::testing::ValuesIn(linkcases::Addresses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

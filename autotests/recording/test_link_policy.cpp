// The link policy of the help: what it hands to a browser or a mail program.

#include <gtest/gtest.h>

#include <string>

#include "help/link_policy.h"

namespace {

// What the help hands to a browser or a mail program, and what it keeps as plain text.
struct AddressCase {
    const char* name;
    const char* link;
    bool live;
};

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, onlyWellFormedWebAndMailAddressesAreLive) {
    EXPECT_EQ(help::isWebOrMailLink(GetParam().link), GetParam().live) << GetParam().link;
}

INSTANTIATE_TEST_SUITE_P(
    Links, Addresses,
    ::testing::Values(
        AddressCase{"https", "https://example.org/a?b=1#c", true},
        AddressCase{"http", "http://example.org", true},
        AddressCase{"upperCaseScheme", "HTTPS://EXAMPLE.ORG/", true},
        AddressCase{"port", "http://example.org:8080/", true},
        AddressCase{"ipv6", "http://[::1]:631/", true},
        AddressCase{"percentInPath", "https://example.org/%D0%B6", true},
        AddressCase{"cyrillicDomain", "https://пример.рф/страница", true},
        AddressCase{"atInPath", "https://example.org/@someone", true},
        AddressCase{"mail", "mailto:someone@example.org", true},
        AddressCase{"mailWithSubjectAndBody", "mailto:a@example.org?subject=%D0%A2%D0%B5%D1%81%D1%82&body=a%0D%0Ab", true},
        AddressCase{"bareHttp", "http://", false},
        AddressCase{"bareHttps", "https://", false},
        AddressCase{"bareMailto", "mailto:", false},
        AddressCase{"noHost", "http:///etc/passwd", false},
        AddressCase{"userAndPassword", "http://user:pw@127.0.0.1:631/admin", false},
        AddressCase{"userOnly", "https://example.org@evil.example/", false},
        AddressCase{"emptyPort", "http://example.org:/", false},
        AddressCase{"portTooLarge", "http://example.org:65536/", false},
        AddressCase{"emptyLabel", "http://example..org/", false},
        AddressCase{"hyphenLabel", "http://-example.org/", false},
        AddressCase{"backslash", "http://example.org\\@evil.example/", false},
        AddressCase{"quote", "https://example.org/\"onmouseover", false},
        AddressCase{"space", "https://example.org/ --flag", false},
        AddressCase{"encodedLineBreak", "https://example.org/%0Aa", false},
        AddressCase{"badPercent", "https://example.org/%zz", false},
        AddressCase{"noSlashes", "http:example.org", false},
        AddressCase{"attachment", "mailto:a@b.c?attach=/etc/passwd", false},
        AddressCase{"headerInAddress", "mailto:x@y.z%0ABcc:victim@example.org", false},
        AddressCase{"carbonCopy", "mailto:a@example.org?cc=b@example.org", false},
        AddressCase{"twoRecipients", "mailto:a@example.org,b@example.org", false},
        AddressCase{"subjectTwice", "mailto:a@example.org?subject=a&subject=b", false},
        AddressCase{"lineBreakInSubject", "mailto:a@example.org?subject=a%0D%0ABcc:b@example.org", false},
        AddressCase{"noRecipient", "mailto:?subject=a", false},
        AddressCase{"noDomain", "mailto:a@", false},
        AddressCase{"noLocalPart", "mailto:@example.org", false},
        AddressCase{"file", "file:///etc/passwd", false},
        AddressCase{"javascript", "javascript:alert(1)", false},
        AddressCase{"path", "/usr/bin/xterm", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

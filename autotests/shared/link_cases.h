#pragma once

// Addresses a help file may link to: which the help hands to a browser or a mail program, and
// the host each of those is looked up by. One table for the policy's own test and for the test
// that holds it against what Qt's opener makes of the same address.

#include <string>

namespace linkcases {

struct AddressCase {
    const char* name;
    std::string link;
    bool live;
    const char* host = nullptr;  // as looked up, where the row says
};

inline std::string repeated(char c, size_t n) { return std::string(n, c); }
inline std::string repeated(const std::string& text, size_t n) {
    std::string out;
    while (n-- > 0) out += text;
    return out;
}

inline const AddressCase Addresses[] = {
    {"https", "https://example.org/a?b=1#c", true, "example.org"},
    {"http", "http://example.org", true, "example.org"},
    {"upperCaseScheme", "HTTPS://EXAMPLE.ORG/", true, "example.org"},
    {"port", "http://example.org:8080/", true, "example.org"},
    {"trailingDot", "http://example.org./", true, "example.org."},
    {"ipv6", "http://[2001:db8::1]:8080/", true},
    {"percentInPath", "https://example.org/%D0%B6", true, "example.org"},
    {"cyrillicDomain", "https://пример.рф/страница", true, "xn--e1afmkfd.xn--p1ai"},
    {"cyrillicCapitals", "https://ПРИМЕР.РФ/", true, "xn--e1afmkfd.xn--p1ai"},
    {"latinAccent", "https://münchen.de/", true, "xn--mnchen-3ya.de"},
    {"atInPath", "https://example.org/@someone", true, "example.org"},
    {"publicAddress", "http://93.184.216.34/", true, "93.184.216.34"},
    {"publicAddressInHex", "http://0x5d.0xb8.0xd8.0x22/", true, "93.184.216.34"},
    {"longestLabel", "http://" + repeated('a', 63) + ".org/", true, nullptr},
    {"mail", "mailto:someone@example.org", true, "example.org"},
    {"mailWithSubjectAndBody", "mailto:a@example.org?subject=%D0%A2%D0%B5%D1%81%D1%82&body=a%0D%0Ab", true,
     "example.org"},
    {"bareHttp", "http://", false},
    {"bareHttps", "https://", false},
    {"bareMailto", "mailto:", false},
    {"noHost", "http:///etc/passwd", false},
    {"userAndPassword", "http://user:pw@127.0.0.1:631/admin", false},
    {"userOnly", "https://example.org@evil.example/", false},
    {"emptyPort", "http://example.org:/", false},
    {"portTooLarge", "http://example.org:65536/", false},
    {"emptyLabel", "http://example..org/", false},
    {"hyphenLabel", "http://-example.org/", false},
    {"backslash", "http://example.org\\@evil.example/", false},
    {"quote", "https://example.org/\"onmouseover", false},
    {"space", "https://example.org/ --flag", false},
    {"encodedLineBreak", "https://example.org/%0Aa", false},
    {"badPercent", "https://example.org/%zz", false},
    {"noSlashes", "http:example.org", false},
    // Hosts that read as one name and are looked up as another.
    {"ideographicFullStop", "https://evil。example/", false},
    {"fullwidthFullStop", "https://evil．example/", false},
    {"halfwidthFullStop", "https://evil｡example/", false},
    {"fullwidthAt", "https://example.org＠evil.example/", false},
    {"eszett", "https://straße.de/", false},
    {"combiningAccent", "https://e\u0301xample.org/", false},
    {"asciiFormWritten", "http://xn--e1afmkfd.xn--p1ai/", false},
    // Characters that show as nothing, or turn the text around, wherever they stand.
    {"zeroWidthJoiner", "https://exa\u200Dmple.org/", false},
    {"softHyphen", "https://exa\u00ADmple.org/", false},
    {"zeroWidthSpaceInPath", "https://example.org/a\u200Bb", false},
    {"rightToLeftOverride", "https://example.org/\u202Egpj.exe", false},
    {"byteOrderMark", "https://\uFEFFexample.org/", false},
    // Too long for the name system: the opener gives up on them without a word.
    {"labelTooLong", "http://" + repeated('a', 64) + ".org/", false},
    {"cyrillicLabelTooLong", "http://" + repeated(std::string("ж"), 60) + ".рф/", false},
    {"hostTooLong", "http://" + repeated('a', 60) + "." + repeated('b', 60) + "." + repeated('c', 60) + "." +
                        repeated('d', 60) + "." + repeated('e', 10) + ".org/", false},
    // This machine, by name or number.
    {"localhost", "http://localhost/", false},
    {"localhostCapitalsAndDot", "http://LocalHost./", false},
    {"underLocalhost", "http://app.localhost/", false},
    {"localdomain", "http://localhost.localdomain/", false},
    {"loopback", "http://127.0.0.1:631/admin", false},
    {"loopbackInHex", "http://0x7f.1/", false},
    {"loopbackInOctal", "http://0177.0.0.1/", false},
    {"loopbackAsOneNumber", "http://2130706433/", false},
    {"loopbackShort", "http://127.1/", false},
    {"anyAddress", "http://0.0.0.0/", false},
    {"zero", "http://0/", false},
    {"ipv6Loopback", "http://[::1]:631/", false},
    {"ipv6LoopbackInFull", "http://[0:0:0:0:0:0:0:1]/", false},
    {"ipv6Any", "http://[::]/", false},
    {"ipv6MappedLoopback", "http://[::ffff:127.0.0.1]/", false},
    {"ipv6MappedLoopbackInHex", "http://[::ffff:7f00:1]/", false},
    {"mailToLocalhost", "mailto:root@localhost", false},
    {"mailToLoopback", "mailto:a@127.0.0.1", false},
    // Numbers that are no address.
    {"addressPartTooLarge", "http://999.1.1.1/", false},
    {"fiveParts", "http://1.2.3.4.5/", false},
    {"numberAsLastLabel", "http://example.123/", false},
    {"ipv6TwoGaps", "http://[1::2::3]/", false},
    {"ipv6Zone", "http://[fe80::1%25eth0]/", false},
    {"attachment", "mailto:a@b.c?attach=/etc/passwd", false},
    {"headerInAddress", "mailto:x@y.z%0ABcc:victim@example.org", false},
    {"carbonCopy", "mailto:a@example.org?cc=b@example.org", false},
    {"twoRecipients", "mailto:a@example.org,b@example.org", false},
    {"subjectTwice", "mailto:a@example.org?subject=a&subject=b", false},
    {"lineBreakInSubject", "mailto:a@example.org?subject=a%0D%0ABcc:b@example.org", false},
    {"noRecipient", "mailto:?subject=a", false},
    {"noDomain", "mailto:a@", false},
    {"noLocalPart", "mailto:@example.org", false},
    {"file", "file:///etc/passwd", false},
    {"javascript", "javascript:alert(1)", false},
    {"path", "/usr/bin/xterm", false},
};

}  // namespace linkcases

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace help {

// All that the help ever hands to a browser or a mail program: an http or https address with a
// host, no name or password before it and no blank, control or unsafe character after it, or a
// mailto address with one recipient and at most a subject and a body. file:, javascript:, bare
// paths and anything else never leave the help.
//
// The host is checked as the opener will look it up (IDNA, as browsers and Qt map it): letters
// in lower case, each label in ASCII form; a host with characters that map to anything else
// ("。" for ".", a fullwidth "＠"), a label or name too long for DNS, or one that names this
// machine (loopback, "any", "localhost", in whatever numeric form: "0x7f.1" is 127.0.0.1)
// stays in the help. So does an address with a character that shows as nothing or turns the
// text around it, wherever it stands.
bool isWebOrMailLink(std::string_view link);

// The host such a link names, as it is looked up: "xn--e1afmkfd.xn--p1ai" for "ПРИМЕР.рф", an
// IPv4 address in dotted decimal; nothing for a link the help does not open.
std::optional<std::string> linkHost(std::string_view link);

}  // namespace help

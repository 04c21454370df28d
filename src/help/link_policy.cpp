#include "help/link_policy.h"

#include <algorithm>
#include <string>

namespace help {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// A host name of letters, digits and hyphens (or any other script's letters) in dot-separated
// labels, or an IPv6 address in brackets.
bool isHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string_view address = host.substr(1, host.size() - 2);
        return address.find(':') != std::string_view::npos &&
               address.find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
    }
    size_t label = 0;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            // An empty label, or one that starts or ends with a hyphen, is no host's; a single
            // trailing dot is allowed, as in DNS.
            if (label == 0 && !(i == host.size() && i > 0)) return false;
            if (label > 0 && (host[i - label] == '-' || host[i - 1] == '-')) return false;
            label = 0;
            continue;
        }
        const char c = host[i];
        if (!isAsciiLetter(c) && !isDigit(c) && c != '-' && static_cast<unsigned char>(c) < 0x80) return false;
        ++label;
    }
    return true;
}

// The characters an address may carry after its host, as written by hand: no blank, control,
// quote, angle bracket, backslash or brace; '%' only before two hex digits that do not spell a
// control character (a line break hidden in an address would start a new mail header).
bool isAddressText(std::string_view text, bool allowLineBreaks = false) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) continue;
        if (c <= 0x20 || c == 0x7F) return false;
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) return false;
        if (c != '%') continue;
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
        const int value = hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]);
        const bool lineBreak = value == '\r' || value == '\n';
        if ((value < 0x20 || value == 0x7F) && !(allowLineBreaks && lineBreak)) return false;
        i += 2;
    }
    return true;
}

bool isWebLink(std::string_view rest) {
    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    // Whoever is named before an '@' is not the host: such an address says one site and opens
    // another, or carries a password.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    const size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) > 65535)
            return false;
        host = authority.substr(0, colon);
    }
    return isHost(host) && isAddressText(rest.substr(authorityEnd));
}

// local@domain, one address, and no more than a subject and a body after '?'.
bool isMailLink(std::string_view rest) {
    const size_t question = rest.find('?');
    const std::string_view address = rest.substr(0, question);
    const size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    const std::string_view local = address.substr(0, at);
    for (char c : local)
        if (!isAsciiLetter(c) && !isDigit(c) && std::string_view("!#$&'*+-/=^_`{}~.").find(c) == std::string_view::npos)
            return false;
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    if (!isHost(address.substr(at + 1))) return false;
    if (question == std::string_view::npos) return true;

    bool seen[2] = {false, false};  // subject, body
    std::string_view fields = rest.substr(question + 1);
    if (fields.empty()) return false;
    for (;;) {
        const size_t amp = fields.find('&');
        const std::string_view field = fields.substr(0, amp);
        const size_t equals = field.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view name = field.substr(0, equals);
        const bool subject = name.size() == 7 && startsWithNoCase(name, "subject");
        const bool body = name.size() == 4 && startsWithNoCase(name, "body");
        if ((!subject && !body) || seen[body ? 1 : 0]) return false;
        seen[body ? 1 : 0] = true;
        const std::string_view value = field.substr(equals + 1);
        if (value.find_first_of("?=") != std::string_view::npos || !isAddressText(value, body)) return false;
        if (amp == std::string_view::npos) return true;
        fields = fields.substr(amp + 1);
    }
}

}  // namespace

bool isWebOrMailLink(std::string_view link) {
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(link, scheme)) return isWebLink(link.substr(scheme.size()));
    if (startsWithNoCase(link, "mailto:")) return isMailLink(link.substr(7));
    return false;
}

}  // namespace help

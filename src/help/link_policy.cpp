#include "help/link_policy.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// One code point of UTF-8 text from i on, i moved past it; false for malformed text.
bool decode(std::string_view s, size_t& i, char32_t& c) {
    const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char first = byte(i);
    const size_t length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    c = length == 1 ? first : first & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
    return true;
}

// Characters that show as nothing, or turn the text around them, yet stay in the address: the
// opener drops some of them and keeps others, so that a link reads as one address and opens
// another, or opens nothing. C1 controls and the line separators among them.
bool isInvisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// A character of a host name as the opener maps it (IDNA, as browsers and Qt do): letters in
// lower case. Only characters whose mapping is no more than that are taken: ASCII, Cyrillic and
// the Latin letters of Western languages; 0 for any other, whose mapping would make the host
// read as one name and resolve as another ("。" for ".", a fullwidth "＠" for "@", "ß").
char32_t hostCharacter(char32_t c) {
    if (c < 0x80) {
        const char a = static_cast<char>(c);
        if (a >= 'A' && a <= 'Z') return c - 'A' + 'a';
        return isAsciiLetter(a) || isDigit(a) || a == '-' || a == '.' ? c : 0;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x430 && c <= 0x45F) return c;
    return 0;
}

// A label's ASCII form (RFC 3492, with IDNA's "xn--" before it), as it goes to the name server.
std::string punycode(const std::u32string& label) {
    constexpr char32_t Base = 36, TMin = 1, TMax = 26, Skew = 38, Damp = 700, InitialBias = 72, InitialN = 0x80;
    const auto digit = [](char32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); };
    const auto adapt = [](char32_t delta, char32_t points, bool first) {
        delta = first ? delta / Damp : delta / 2;
        delta += delta / points;
        char32_t k = 0;
        while (delta > ((Base - TMin) * TMax) / 2) {
            delta /= Base - TMin;
            k += Base;
        }
        return k + (Base - TMin + 1) * delta / (delta + Skew);
    };
    std::string out;
    for (char32_t c : label)
        if (c < 0x80) out += static_cast<char>(c);
    const char32_t basic = static_cast<char32_t>(out.size());
    if (basic > 0) out += '-';
    char32_t n = InitialN, delta = 0, bias = InitialBias, handled = basic;
    while (handled < label.size()) {
        char32_t next = 0x10FFFF;
        for (char32_t c : label)
            if (c >= n) next = std::min(next, c);
        delta += (next - n) * (handled + 1);
        n = next;
        for (char32_t c : label) {
            if (c < n) ++delta;
            if (c != n) continue;
            char32_t q = delta;
            for (char32_t k = Base;; k += Base) {
                const char32_t t = k <= bias ? TMin : k >= bias + TMax ? TMax : k - bias;
                if (q < t) break;
                out += digit(t + (q - t) % (Base - t));
                q = (q - t) / (Base - t);
            }
            out += digit(q);
            bias = adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return "xn--" + out;
}

// A number of an IPv4 address as browsers and Qt read it: decimal, octal after "0", hex after
// "0x"; nothing when it is none of these.
std::optional<std::uint64_t> ipv4Part(std::string_view part) {
    int base = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        base = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        base = 8;
        part.remove_prefix(1);
    }
    if (part.empty()) return base == 10 ? std::nullopt : std::optional<std::uint64_t>(0);
    std::uint64_t value = 0;
    for (char c : part) {
        const int d = base == 16 ? (isHexDigit(c) ? hexValue(c) : -1) : (isDigit(c) ? c - '0' : -1);
        if (d < 0 || d >= base) return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return value;
}

// Whether a host's last label is a number, which makes the whole host an IPv4 address to the
// opener ("0x7f.1" is 127.0.0.1), or a failure.
bool endsInNumber(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    const std::string_view last = host.substr(host.rfind('.') == std::string_view::npos ? 0 : host.rfind('.') + 1);
    if (last.empty()) return false;
    if (last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
           last.substr(2).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// One to four numbers, the last filling the bytes the others leave.
std::optional<std::uint32_t> ipv4(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    std::vector<std::uint64_t> parts;
    for (size_t start = 0;;) {
        const size_t dot = host.find('.', start);
        const std::optional<std::uint64_t> part = ipv4Part(host.substr(start, dot - start));
        if (!part || parts.size() == 4) return std::nullopt;
        parts.push_back(*part);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    std::uint64_t address = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] > 255) return std::nullopt;
        address |= parts[i] << (8 * (3 - i));
    }
    const unsigned lastBits = 8 * static_cast<unsigned>(5 - parts.size());
    if (lastBits < 32 && parts.back() >= (std::uint64_t{1} << lastBits)) return std::nullopt;
    return static_cast<std::uint32_t>(address | parts.back());
}

// This machine's own addresses: loopback, and "any" (0.0.0.0), which reaches it too.
bool isThisMachine(std::uint32_t address) { return (address >> 24) == 127 || (address >> 24) == 0; }

std::string dotted(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) + "." +
           std::to_string(a & 255);
}

// An IPv6 address as eight groups; nothing when malformed or with a zone.
std::optional<std::array<std::uint16_t, 8>> ipv6(std::string_view text) {
    std::array<std::uint16_t, 8> groups{};
    std::vector<std::uint16_t> before, after;
    bool gap = false;
    std::vector<std::uint16_t>* into = &before;
    if (text.substr(0, 2) == "::") {
        gap = true;
        into = &after;
        text.remove_prefix(2);
    }
    while (!text.empty()) {
        const size_t colon = text.find(':');
        const std::string_view group = text.substr(0, colon);
        if (group.find('.') != std::string_view::npos) {
            // An IPv4 address in the last two groups.
            if (colon != std::string_view::npos || group.find_first_not_of("0123456789.") != std::string_view::npos)
                return std::nullopt;
            const std::optional<std::uint32_t> v4 = ipv4(group);
            if (!v4 || std::count(group.begin(), group.end(), '.') != 3) return std::nullopt;
            into->push_back(static_cast<std::uint16_t>(*v4 >> 16));
            into->push_back(static_cast<std::uint16_t>(*v4 & 0xFFFF));
            text = {};
            break;
        }
        if (group.empty() || group.size() > 4 || group.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return std::nullopt;
        std::uint16_t value = 0;
        for (char c : group) value = static_cast<std::uint16_t>(value * 16 + hexValue(c));
        into->push_back(value);
        if (colon == std::string_view::npos) {
            text = {};
            break;
        }
        text.remove_prefix(colon + 1);
        if (!text.empty() && text.front() == ':') {
            if (gap) return std::nullopt;
            gap = true;
            into = &after;
            text.remove_prefix(1);
        } else if (text.empty()) {
            return std::nullopt;  // a trailing single ':'
        }
    }
    const size_t count = before.size() + after.size();
    if (gap ? count > 7 : count != 8) return std::nullopt;
    std::copy(before.begin(), before.end(), groups.begin());
    std::copy(after.begin(), after.end(), groups.end() - static_cast<std::ptrdiff_t>(after.size()));
    return groups;
}

bool isThisMachine(const std::array<std::uint16_t, 8>& g) {
    const bool zeroFirstFive = std::all_of(g.begin(), g.begin() + 5, [](std::uint16_t v) { return v == 0; });
    if (zeroFirstFive && g[5] == 0 && g[6] == 0 && (g[7] == 0 || g[7] == 1)) return true;  // "::" and "::1"
    // An IPv4 address mapped or kept compatible inside: it names what that one does.
    if (zeroFirstFive && (g[5] == 0xFFFF || g[5] == 0)) return isThisMachine((std::uint32_t{g[6]} << 16) | g[7]);
    return false;
}

// The names that reach this machine on any system (and on Debian's own hosts file).
bool isLocalName(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    constexpr std::string_view Local = "localhost";
    if (host == Local || host == "localhost.localdomain" || host == "ip6-localhost" || host == "ip6-loopback")
        return true;
    return host.size() > Local.size() && host.substr(host.size() - Local.size() - 1) == ".localhost";
}

constexpr size_t MaxLabel = 63;
constexpr size_t MaxHost = 253;

// The host as the opener sends it to the name server: its labels in lower case and ASCII, an
// IPv4 address in dotted decimal, an IPv6 one in brackets; nothing for a host that is not one,
// that would read as another, or that names this machine.
std::optional<std::string> mappedHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const auto groups = ipv6(host.substr(1, host.size() - 2));
        if (!groups || isThisMachine(*groups)) return std::nullopt;
        std::string out(host);
        std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
        return out;
    }
    std::string ascii;
    std::u32string label;
    size_t labels = 0;
    // A single trailing dot is allowed, as in DNS.
    const bool trailingDot = !host.empty() && host.back() == '.';
    const std::string_view name = trailingDot ? host.substr(0, host.size() - 1) : host;
    for (size_t i = 0;;) {
        const bool end = i == name.size();
        char32_t c = 0;
        if (!end && !decode(name, i, c)) return std::nullopt;
        if (!end && c != '.') {
            const char32_t mapped = hostCharacter(c);
            if (!mapped) return std::nullopt;
            label += mapped;
            continue;
        }
        // An empty label, one that starts or ends with a hyphen, or one with two in the third
        // and fourth places (a name already in ASCII form, which reads as something else).
        if (label.empty() || label.front() == '-' || label.back() == '-') return std::nullopt;
        if (label.size() >= 4 && label[2] == '-' && label[3] == '-') return std::nullopt;
        const bool plain = std::all_of(label.begin(), label.end(), [](char32_t ch) { return ch < 0x80; });
        const std::string part = plain ? std::string(label.begin(), label.end()) : punycode(label);
        if (part.size() > MaxLabel) return std::nullopt;
        ascii += (labels++ ? "." : "") + part;
        label.clear();
        if (end) break;
    }
    if (ascii.size() > MaxHost) return std::nullopt;
    if (endsInNumber(ascii)) {
        const std::optional<std::uint32_t> address = ipv4(ascii);
        if (!address || isThisMachine(*address)) return std::nullopt;
        return dotted(*address);
    }
    if (isLocalName(ascii)) return std::nullopt;
    return trailingDot ? ascii + "." : ascii;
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

std::optional<std::string> webHost(std::string_view rest) {
    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    // Whoever is named before an '@' is not the host: such an address says one site and opens
    // another, or carries a password.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    const size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) > 65535)
            return std::nullopt;
        host = authority.substr(0, colon);
    }
    if (!isAddressText(rest.substr(authorityEnd))) return std::nullopt;
    return mappedHost(host);
}

// local@domain, one address, and no more than a subject and a body after '?'.
std::optional<std::string> mailHost(std::string_view rest) {
    const size_t question = rest.find('?');
    const std::string_view address = rest.substr(0, question);
    const size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return std::nullopt;
    const std::string_view local = address.substr(0, at);
    for (char c : local)
        if (!isAsciiLetter(c) && !isDigit(c) && std::string_view("!#$&'*+-/=^_`{}~.").find(c) == std::string_view::npos)
            return std::nullopt;
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return std::nullopt;
    std::optional<std::string> host = mappedHost(address.substr(at + 1));
    if (!host || question == std::string_view::npos) return host;

    bool seen[2] = {false, false};  // subject, body
    std::string_view fields = rest.substr(question + 1);
    if (fields.empty()) return std::nullopt;
    for (;;) {
        const size_t amp = fields.find('&');
        const std::string_view field = fields.substr(0, amp);
        const size_t equals = field.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view name = field.substr(0, equals);
        const bool subject = name.size() == 7 && startsWithNoCase(name, "subject");
        const bool body = name.size() == 4 && startsWithNoCase(name, "body");
        if ((!subject && !body) || seen[body ? 1 : 0]) return std::nullopt;
        seen[body ? 1 : 0] = true;
        const std::string_view value = field.substr(equals + 1);
        if (value.find_first_of("?=") != std::string_view::npos || !isAddressText(value, body)) return std::nullopt;
        if (amp == std::string_view::npos) return host;
        fields = fields.substr(amp + 1);
    }
}

}  // namespace

std::optional<std::string> linkHost(std::string_view link) {
    for (size_t i = 0; i < link.size();) {
        char32_t c = 0;
        if (!decode(link, i, c) || isInvisible(c)) return std::nullopt;
    }
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(link, scheme)) return webHost(link.substr(scheme.size()));
    if (startsWithNoCase(link, "mailto:")) return mailHost(link.substr(7));
    return std::nullopt;
}

bool isWebOrMailLink(std::string_view link) { return linkHost(link).has_value(); }

}  // namespace help

#pragma once

#include <string_view>

namespace help {

// All that the help ever hands to a browser or a mail program: an http or https address with a
// host, no name or password before it and no blank, control or unsafe character after it, or a
// mailto address with one recipient and at most a subject and a body. file:, javascript:, bare
// paths and anything else never leave the help.
bool isWebOrMailLink(std::string_view link);

}  // namespace help

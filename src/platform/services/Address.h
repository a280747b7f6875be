#pragma once
// Which addresses the game may hand to the desktop's browser: http and https only, written
// with the characters an address may hold (RFC 3986: letters, digits, -._~:/?#[]@!$&'()*+,;=
// and %-escapes), with a host. Anything else (file:, javascript:, mailto:, spaces, control
// characters, raw non-ASCII) is refused.
#include <string>
#include <string_view>

namespace shift::platform {

// Empty when address may be opened; otherwise why not ("not an http or https address", ...).
std::string_view addressFault(std::string_view address);
// True when addressFault(address) is empty.
inline bool isOpenableAddress(std::string_view address) { return addressFault(address).empty(); }
// The address for a log line: control characters, spaces and non-ASCII bytes shown as \xNN,
// cut after 200 characters.
std::string printableAddress(std::string_view address);

}  // namespace shift::platform

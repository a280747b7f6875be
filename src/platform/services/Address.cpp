/*
 * Decides whether an address may be opened and renders addresses for log lines. The checks run
 * from the whole text to its parts: length, characters and escapes, scheme, then host, and the
 * first failure is the one reported. The fault texts are string literals, so the returned views
 * stay valid.
 */
#include "platform/services/Address.h"

#include <fmt/format.h>

namespace shift::platform {
namespace {

constexpr size_t kMaxLength = 2048;

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAddressChar(char c) {
  if (isAlpha(c) || isDigit(c)) return true;
  constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
  return kAllowed.find(c) != std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

std::string_view addressFault(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (address.size() > kMaxLength) return "the address is too long";
  for (size_t i = 0; i < address.size(); ++i) {
    char c = address[i];
    if (!isAddressChar(c)) return "the address holds a space, a control character or a character addresses cannot hold";
    // Both digits must lie inside the text: "a%20" passes the bound with i + 2 = 3 and size 4,
    // while "a%2" fails it before a digit is read.
    if (c == '%' && (i + 2 >= address.size() || !isHex(address[i + 1]) || !isHex(address[i + 2])))
      return "the address holds a broken %-escape";
  }
  size_t colon = address.find(':');
  if (colon == std::string_view::npos) return "the address has no scheme";
  std::string_view scheme = address.substr(0, colon);
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https"))
    return "not an http or https address";
  std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the address has no host";
  rest.remove_prefix(2);
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // user@host: the host is what follows the last '@'.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A port alone is no host: an authority of "user@:80" is down to ":80" here and is refused.
  if (authority.empty() || authority.front() == ':') return "the address has no host";
  return {};
}

std::string printableAddress(std::string_view address) {
  constexpr size_t kShown = 200;
  std::string out;
  // The limit counts input bytes, so escapes, at four characters each, can make the result longer
  // than 200.
  for (size_t i = 0; i < address.size() && i < kShown; ++i) {
    // Where char is signed, a byte above 0x7f would be negative without the cast, and the range
    // test and hex output need 0 to 255.
    auto u = static_cast<unsigned char>(address[i]);
    if (u <= 0x20 || u >= 0x7f) out += fmt::format("\\x{:02x}", u);
    else out += address[i];
  }
  if (address.size() > kShown) out += "...";
  return out;
}

}  // namespace shift::platform

// The WIFI module's address and port as the network dialog takes them. An
// address is four decimal fields 0..255 with nothing blank; leading zeros
// are dropped, so "127.0.0.010" is 127.0.0.10 and never read as octal the
// way the system's ping tool would read it. A first field of 0 or of 224
// and above names no single host and is refused, so a slip of the keyboard
// never sends the program probing a broadcast or multicast group.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netaddress {

inline constexpr int kPortMin = 1;
inline constexpr int kPortMax = 65535;
inline constexpr int kMaxAddressChars = 15;

// The dotted-decimal form of an acceptable address; nothing otherwise.
std::optional<std::string> Canonical(std::string_view text);

// The leading integer of a port text (0 when it has none), capped at
// 65535 as the installer types.
int PortTyped(std::string_view text);

// The port a field keeps when it loses the focus: below 1 becomes 1.
int PortOnFocusLoss(std::string_view text);

// A port text that Apply takes: digits only, 1..65535.
std::optional<int> PortValid(std::string_view text);

// Only digits and dots enter the address field.
bool IsAddressChar(char c);

}  // namespace netaddress

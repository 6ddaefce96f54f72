#pragma once
// Numbers in text the same in every locale: a decimal point, never a comma.
// The host's runtime sets the process locale from the environment, and printf
// and strtod then read and write "0,7" under a decimal-comma locale; these
// read and write the C form whatever the locale says.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The number at the start of `text` (leading blanks and a '+' allowed, as
// strtod takes them); none when no number starts there. `used` gets the
// count of bytes read, blanks included.
std::optional<double> parseLeadingNumber(std::string_view text, std::size_t* used = nullptr);

// As printf's "%.<significant>g" writes it in the C locale.
std::string formatNumber(double value, int significant = 6);
// As printf's "%.<decimals>f" writes it in the C locale.
std::string formatFixed(double value, int decimals);

}  // namespace engine

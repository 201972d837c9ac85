// The one rule for every number a SORGENTI_… setting takes: blanks around it,
// a minus sign where the setting allows one, digits, and optionally a point
// followed by more digits. Nothing else: no plus sign, exponent, hexadecimal,
// infinity or bare point.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::optional<double> setting_number(const std::string& text, bool negative_allowed);

}  // namespace platform

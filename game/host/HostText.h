// HostText: reading numbers out of texts that come from outside (host messages, save members).
// Leading white space, an optional sign and the decimal digits that follow are read as `atoi`
// reads them; anything else ends the number and a text without digits reads as 0. Unlike `atoi`
// the result saturates at the int range instead of overflowing.
#pragma once

#include <string>

int HostTextToInt(const std::string& text);

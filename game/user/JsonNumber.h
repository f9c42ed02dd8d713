// JsonNumber: numbers written the way the C format "%g" writes them (at most six significant
// digits, no decimal point for whole numbers, "1e+06" style beyond), independent of the locale.
// JSON has no infinity or NaN, so a value that is not finite is written as 0 rather than spoil
// the whole document.
#pragma once

#include <rapidjson/rapidjson.h>

#include <string>

std::string ShortNumberText(double value);

template <typename Writer>
void WriteShortNumber(Writer& writer, double value) {
    std::string text = ShortNumberText(value);
    writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
}

// Small UI helpers: number formatting for labels and the endless action loop the JSON layout
// loader starts on animated pictures.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// The number as a standard string stream writes it: plain decimal, "-" for negative values,
// no grouping. Labels show counts and times this way.
template <typename T>
std::string NumberToStdString(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Decimal with a "," between groups of three digits: 1234567 -> "1,234,567". A negative value
// gets a leading "-" before its grouped magnitude.
std::string AddComma(int value);

// Runs `actions` on `node` one after another, over and over, starting after `delay` seconds
// (at once when the delay is not above 0). The actions are kept alive until the loop starts, so
// the caller's list may go away. A null node or an empty list runs nothing.
void myRunAction(engine::Node* node, float delay, const std::vector<engine::FiniteTimeAction*>& actions);

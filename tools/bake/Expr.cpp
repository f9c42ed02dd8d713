/*
 * Evaluates an arithmetic expression by recursive descent, computing the result while it reads
 * instead of building a tree. Control runs from sums down to products, signs and single values,
 * and a parenthesis or function argument starts again at the sum level, which is what gives * / %
 * their higher rank. The levels share one read position that only moves forward.
 */
#include "tools/bake/Expr.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace bake {

namespace {

// Keeps references to the text and the variables, so both must outlive it; evaluate uses a
// temporary for a single call.
class Parser {
public:
    Parser(const std::string& text, const Variables& variables) : text_(text), variables_(variables) {}

    double parse() {
        double value = sum();
        skip();
        // Text left over after a complete sum is an error, so "2 3" fails instead of yielding 2.
        if (at_ != text_.size()) fail("unexpected \"" + text_.substr(at_) + "\"");
        return value;
    }

private:
    void skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Consumes c only on a match, but skips leading blanks either way.
    bool take(char c) {
        skip();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("expression \"" + text_ + "\": " + why);
    }

    double sum() {
        double value = product();
        // Folding in a loop makes the operators left-associative: 8 - 3 - 2 is (8 - 3) - 2 = 3.
        for (;;) {
            if (take('+')) value += product();
            else if (take('-')) value -= product();
            else return value;
        }
    }
    double product() {
        double value = unary();
        for (;;) {
            if (take('*')) {
                value *= unary();
            } else if (take('/')) {
                double divisor = unary();
                if (divisor == 0) fail("division by zero");
                value /= divisor;
            } else if (take('%')) {
                double divisor = unary();
                if (divisor == 0) fail("division by zero");
                // fmod keeps the sign of the dividend, and the minus binds first, so -7 % 3 is -1.
                value = std::fmod(value, divisor);
            } else {
                return value;
            }
        }
    }
    double unary() {
        if (take('-')) return -unary();
        if (take('+')) return unary();
        return primary();
    }
    double primary() {
        skip();
        if (take('(')) {
            double value = sum();
            if (!take(')')) fail("missing )");
            return value;
        }
        if (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
            size_t used = 0;
            // stod takes the longest number it can read, exponent included; used tells how far to
            // advance.
            double value = std::stod(text_.substr(at_), &used);
            at_ += used;
            return value;
        }
        std::string name;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
            name += text_[at_++];
        if (name.empty()) fail("expected a value");
        // Only a following parenthesis makes a name a function, so a variable may be called min.
        if (take('(')) {
            double a = sum(), b = 0;
            bool two = take(',');
            if (two) b = sum();
            if (!take(')')) fail("missing )");
            if (name == "floor" && !two) return std::floor(a);
            if (name == "min" && two) return std::min(a, b);
            if (name == "max" && two) return std::max(a, b);
            fail("unknown function " + name);
        }
        auto found = variables_.find(name);
        if (found == variables_.end()) fail("unknown variable " + name);
        return found->second;
    }

    const std::string& text_;
    const Variables& variables_;
    size_t at_ = 0;
};

}  // namespace

double evaluate(const std::string& text, const Variables& variables) { return Parser(text, variables).parse(); }

}  // namespace bake

// Expr: the small arithmetic the scene-file sources use for computed values
// ("=x0 + (k - 1) % 3 * 190"): numbers, variables, + - * / %, parentheses, unary minus and the
// functions floor, min and max.
#pragma once

#include <map>
#include <string>

namespace bake {

using Variables = std::map<std::string, double>;

// Evaluates `text`; an unknown variable or a syntax error throws naming the expression.
double evaluate(const std::string& text, const Variables& variables);

}  // namespace bake

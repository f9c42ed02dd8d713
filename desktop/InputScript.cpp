/*
 * Turns a text of timed input steps into a list and hands the steps out as play time reaches them.
 * load reads the file and passes its text to parse, which yields a complete script or none at all.
 * take then moves a cursor through the list, so a step is given out once; this relies on the times
 * never decreasing, which parse enforces.
 */
#include "desktop/InputScript.h"

#include <cmath>
#include <sstream>

#include "engine/platform/FileUtils.h"

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The cut comes before the words are split, so an argument cannot hold a '#': "type a#b"
        // types just "a".
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        Step step;
        std::istringstream seconds(first);
        // eof shows that the number used up the whole word, so "1.5s" is refused.
        if (!(seconds >> step.at) || !seconds.eof() || !std::isfinite(step.at) || step.at < 0)
            return fail("'" + first + "' is not a time in seconds");
        // Equal times pass, and such steps keep their file order.
        if (!script.steps_.empty() && step.at < script.steps_.back().at) return fail("time goes backwards");
        std::string action, argument;
        words >> action;
        if (action == "click") {
            if (!(words >> step.point.x >> step.point.y)) return fail("click needs X and Y");
        } else if (action == "key") {
            words >> argument;
            if (argument == "back") step.kind = Kind::KeyBack;
            else if (argument == "enter") step.kind = Kind::KeyEnter;
            else if (argument == "tab") step.kind = Kind::KeyTab;
            else return fail("key needs back, enter or tab");
        } else if (action == "focus") {
            words >> argument;
            if (argument == "lost") step.kind = Kind::FocusLost;
            else if (argument == "gained") step.kind = Kind::FocusGained;
            else return fail("focus needs lost or gained");
        } else if (action == "type") {
            step.kind = Kind::Type;
            if (!(words >> step.text)) return fail("type needs a text");
        } else if (action == "close") {
            step.kind = Kind::Close;
        } else if (action == "shot") {
            step.kind = Kind::Shot;
            if (!(words >> step.file)) return fail("shot needs a file");
        } else {
            return fail("unknown action '" + action + "'");
        }
        // Leftover words fail for any action, so "close now" is refused.
        if (words >> argument) return fail("unexpected '" + argument + "'");
        script.steps_.push_back(step);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::string text, problem;
    if (engine::FileUtils::getInstance().readFile(path, text, &problem, kMaxBytes) !=
        engine::FileUtils::ReadStatus::Ok) {
        error = "cannot read '" + path + "': " + problem;
        return std::nullopt;
    }
    std::optional<InputScript> script = parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

// A long frame may pass several steps, which then come out together: with steps at 1.0, 1.2 and
// 3.0, take(2.0) returns the first two and leaves next_ at 2.
std::vector<InputScript::Step> InputScript::take(double elapsed) {
    std::vector<Step> due;
    while (next_ < steps_.size() && steps_[next_].at <= elapsed) due.push_back(steps_[next_++]);
    return due;
}

// LogCapture: collects every engine::log line written while it lives (test helper).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture() {
        // The hook captures this object's address, which is why copying is ruled out below; each
        // line logged is appended in order.
        previous_ = engine::setLogHook([this](const std::string& line) { lines_.push_back(line); });
    }
    // Puts back the hook found at construction, so nested captures must end in the reverse of the
    // order they began.
    ~LogCapture() { engine::setLogHook(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const {
        for (const std::string& line : lines_)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    engine::LogHook previous_;
};

}  // namespace testing_support

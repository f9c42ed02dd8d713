/*
 * Rotates printable characters by their byte position, undoes that rotation, and looks up short
 * resource names. A rotated character stays within 33 to 126, so decoding skips exactly the bytes
 * that encoding skipped. init() fills both name maps from one table and has to run before a lookup
 * can find anything.
 */
#include "game/user/DataEncode.h"

#include <utility>

namespace {

constexpr int kFirstPrintable = 33;
constexpr int kPrintableCount = 94;

// The signed parameter matters: bytes 0x80 to 0xFF are negative here and fail the first test.
bool isScrambled(signed char c) { return c > 32 && c != 127; }

// Resource name -> short name, one row per resource.
const std::pair<const char*, const char*> kFileNames[] = {
    {"image/character.plist", "r00"},      {"image/character2.plist", "r01"},    {"image/shared.plist", "r02"},
    {"image/loading.plist", "r03"},        {"image/common_ui.plist", "r04"},     {"image/common_ui2.plist", "r05"},
    {"image/common_ui3.plist", "r06"},     {"image/common_ui_cn.plist", "r07"},  {"image/common_ui2_cn.plist", "r08"},
    {"image/common_ui3_cn.plist", "r09"},  {"image/common_ui_eng.plist", "r10"}, {"image/common_ui2_eng.plist", "r11"},
    {"image/common_ui3_eng.plist", "r12"}, {"studio/Loading.csb", "r13"},        {"studio/MainScene.csb", "r14"},
};

}  // namespace

bool DataEncode::init() {
    for (const auto& [name, shortName] : kFileNames) {
        m_EncodeFileNameMap.emplace(name, shortName);
        m_DecodeFileNameMap.emplace(shortName, name);
    }
    return true;
}

std::string DataEncode::GetEncodeData(const std::string& text) const {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        signed char c = static_cast<signed char>(out[i]);
        if (!isScrambled(c)) continue;
        int shift = static_cast<int>(i % kPrintableCount);
        // At index 1, '~' (126) gives (1 + 93) % 94 + 33 = 33, which is '!'.
        out[i] = static_cast<char>((shift + (c - kFirstPrintable)) % kPrintableCount + kFirstPrintable);
    }
    return out;
}

std::string DataEncode::GetDecodeData(const std::string& text) const {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        signed char c = static_cast<signed char>(out[i]);
        if (!isScrambled(c)) continue;
        int d = c - static_cast<int>(i % kPrintableCount);
        // The lowest possible d is 33 - 93 = -60, so adding 94 once is enough; '!' at index 1
        // gives 32 and wraps to 126.
        if (d < kFirstPrintable) d += kPrintableCount;
        out[i] = static_cast<char>(d);
    }
    return out;
}

std::string DataEncode::GetEncodeFileName(const std::string& name) const {
    auto found = m_EncodeFileNameMap.find(name);
    return found == m_EncodeFileNameMap.end() ? std::string() : found->second;
}

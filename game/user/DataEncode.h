// DataEncode: the save-text scrambler. Every printable ASCII character (33 to 126) is rotated
// forward within the printable range by its byte position modulo 94; every other byte (controls,
// space, DEL, bytes 0x80-0xFF) is kept. Unscrambling is the exact inverse for every text and the
// length never changes. It also keeps a small table of resource names and their short names,
// which nothing in the game consults for loading.
#pragma once

#include <map>
#include <string>

#include "game/app/Singleton.h"

class DataEncode final : public Singleton<DataEncode> {
    friend class Singleton<DataEncode>;

public:
    bool init() override;

    std::string GetEncodeData(const std::string& text) const;
    std::string GetDecodeData(const std::string& text) const;
    // The short name of a resource, or "" when it has none.
    std::string GetEncodeFileName(const std::string& name) const;

private:
    DataEncode() = default;
    ~DataEncode() = default;

    std::map<std::string, std::string> m_EncodeFileNameMap;
    std::map<std::string, std::string> m_DecodeFileNameMap;
};

// The whole content of a file as bytes; empty where it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

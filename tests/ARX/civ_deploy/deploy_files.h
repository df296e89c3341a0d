#pragma once
// Files of the deployments the civ_deploy tests make, byte for byte.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline void Write(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

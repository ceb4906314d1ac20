/*
 * Keeps the argument strings out of the process list. MoveArgumentsOffTheProcessList moves them
 * into malloc'd copies, then ArgumentStrings owns another copy, zeroes argv's strings and lends a
 * null-terminated array. wipe later zeroes that copy.
 */
#include "platform/ArgumentStrings.h"

#include <cstdlib>
#include <cstring>

namespace cpq {

void MoveArgumentsOffTheProcessList(int argc, char** argv)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::size_t n = std::strlen(argv[i]);
        auto* copy = static_cast<char*>(std::malloc(n + 1));
        if (!copy)
            return; // ArgumentStrings overwrites what is left
        std::memcpy(copy, argv[i], n + 1);
        std::memset(argv[i], 0, n);
        argv[i] = copy;
    }
}

ArgumentStrings::ArgumentStrings(int argc, char** argv)
{
    for (int i = 0; i < argc && argv[i]; ++i)
        strings_.emplace_back(argv[i]);
    for (int i = 1; i < argc && argv[i]; ++i)
        std::memset(argv[i], 0, std::strlen(argv[i]));
    for (std::string& s : strings_)
        values_.push_back(s.data());
    // The closing null keeps values() terminated like argv, and wipe writes a null at index 1.
    values_.push_back(nullptr);
    count_ = static_cast<int>(strings_.size());
}

ArgumentStrings::~ArgumentStrings() { wipe(); }

void ArgumentStrings::wipe()
{
    for (std::size_t i = 1; i < strings_.size(); ++i)
        std::memset(strings_[i].data(), 0, strings_[i].size());
    if (count_ > 1) {
        count_ = 1;
        values_[1] = nullptr;
    }
}

} // namespace cpq

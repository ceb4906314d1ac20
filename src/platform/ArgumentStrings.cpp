#include "platform/ArgumentStrings.h"

#include <cstring>

namespace cpq {

ArgumentStrings::ArgumentStrings(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            strings_.push_back(argv[i]);
}

void ArgumentStrings::wipe(int& argc, char** argv)
{
    for (char* s : strings_)
        std::memset(s, 0, std::strlen(s));
    strings_.clear();
    if (argc > 1) {
        argc = 1;
        argv[1] = nullptr;
    }
}

} // namespace cpq

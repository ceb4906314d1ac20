#pragma once
// The program's argument strings stay readable by every local user in the process list
// (/proc/PID/cmdline) for as long as the program runs. The lobby's line among them carries
// the login ticket and the proxy password, so once the program holds its own copy of the
// line the strings are overwritten where they lie.
#include <vector>

namespace cpq {

class ArgumentStrings {
public:
    // Taken before the application sees the arguments: it may take some of its own out of
    // `argv`, and those strings are overwritten too.
    ArgumentStrings(int argc, char** argv);

    // Fills every argument string after the program name with zero bytes, and leaves the
    // application's count `argc` (the one it was made with) at the program name alone, so
    // nothing reads the emptied strings as arguments.
    void wipe(int& argc, char** argv);

private:
    std::vector<char*> strings_;
};

} // namespace cpq

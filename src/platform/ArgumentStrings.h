#pragma once
// The program's argument strings stay readable by every local user in the process list
// (/proc/PID/cmdline) for as long as they lie where the system put them. The lobby's line
// among them carries the login ticket and the proxy password, so the program takes a copy
// of its arguments first of all and overwrites the strings at once; everything after that,
// the application object included, reads the copy.
#include <string>
#include <vector>

namespace cpq {

// Moves the argument strings after the program name off the process list: each is copied
// to memory of the program's own, `argv` is pointed at the copies and the strings where
// they lay are filled with zero bytes. Made to run before anything else of the program
// (the libraries' initialisers included): the program registers it to run before them.
void MoveArgumentsOffTheProcessList(int argc, char** argv);

class ArgumentStrings {
public:
    // Copies the arguments, then fills every argument string after the program name with
    // zero bytes where it lies.
    ArgumentStrings(int argc, char** argv);
    ArgumentStrings(const ArgumentStrings&) = delete;
    ArgumentStrings& operator=(const ArgumentStrings&) = delete;
    ~ArgumentStrings();

    // The copy, as an application object takes it: a count it may lower and the strings it
    // may take some of its own out of.
    int& count() { return count_; }
    char** values() { return values_.data(); }

    // Once the program holds the lobby's line: the copy is filled with zero bytes too and
    // the count left at the program name alone, so nothing reads it as arguments.
    void wipe();

private:
    std::vector<std::string> strings_;
    std::vector<char*> values_;
    int count_ = 0;
};

} // namespace cpq

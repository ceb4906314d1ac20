#pragma once
// The one internal error type and checked access.
//
// A value from the server or from a file must never cause undefined behaviour: arrays
// and controls are reached through checked access, and a failed check throws
// InternalError. Handlers catch it where the program has its error traps and handle it
// as they would any other failure there (a message, the lobby restored, the process
// ended, all through the seams).
#include <cstddef>
#include <stdexcept>
#include <string>

namespace cpq {

// Error numbers follow the classic runtime's numbering so that handlers which branch
// on a number (the socket error texts, for one) keep working.
enum ErrorNumber : int {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrSubscript = 9,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrObjectMissing = 91,
};

class InternalError : public std::runtime_error {
public:
    InternalError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const noexcept { return number_; }

private:
    int number_;
};

[[noreturn]] inline void throwSubscript(long long index, long long lo, long long hi)
{
    throw InternalError(ErrSubscript, "index " + std::to_string(index) + " outside " +
                                          std::to_string(lo) + ".." + std::to_string(hi));
}

// Checked element access for anything with size() and operator[].
template <typename C>
auto& at(C& c, long long index)
{
    if (index < 0 || index >= static_cast<long long>(c.size()))
        throwSubscript(index, 0, static_cast<long long>(c.size()) - 1);
    return c[static_cast<std::size_t>(index)];
}

// Checked access for built-in arrays.
template <typename T, std::size_t N>
T& at(T (&a)[N], long long index)
{
    if (index < 0 || index >= static_cast<long long>(N))
        throwSubscript(index, 0, static_cast<long long>(N) - 1);
    return a[index];
}

// Checked conversion to a 16-bit signed integer (the classic CInt of a whole number).
inline short toInt16(long long v)
{
    if (v < -32768 || v > 32767)
        throw InternalError(ErrOverflow, "value " + std::to_string(v) + " overflows 16 bits");
    return static_cast<short>(v);
}

// Checked conversion to an unsigned byte.
inline unsigned char toByte(long long v)
{
    if (v < 0 || v > 255)
        throw InternalError(ErrOverflow, "value " + std::to_string(v) + " overflows a byte");
    return static_cast<unsigned char>(v);
}

} // namespace cpq

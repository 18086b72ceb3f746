#include "toolkit/compat/StandardInput.h"

#include <array>
#include <cerrno>
#include <streambuf>
#include <unistd.h>

namespace tk {

namespace {

struct ReadFailed {};

class InputBuffer : public std::streambuf {
protected:
    int_type underflow() override
    {
        ssize_t got;
        do {
            got = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        // The stream turns the exception into badbit; errno is left as the
        // read set it.
        if (got < 0)
            throw ReadFailed{};
        if (got == 0)
            return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::array<char, 65536> buffer_{};
};

}  // namespace

std::istream& StandardInput()
{
    static InputBuffer buffer;
    static std::istream stream(&buffer);
    return stream;
}

}  // namespace tk

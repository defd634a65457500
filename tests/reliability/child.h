#pragma once

// Runs a piece of work in a forked child and hands back the text it returned, so that a
// test can drop privileges or hold locks without touching the test process.

#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::reliability {

struct ChildResult {
    bool exitedNormally = false;
    int status = 0; // the exit code, or the signal that ended it
    std::string output;
};

inline void writeAll(int fd, const std::string &text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            ::_exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// A child started now and running alongside the caller until finish().
class Child {
public:
    explicit Child(const std::function<std::string()> &body)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::close(fds[0]);
            std::string output;
            try {
                output = body();
            } catch (const std::exception &e) {
                output = std::string("exception: ") + e.what();
            }
            writeAll(fds[1], output);
            ::_exit(0);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    ChildResult finish()
    {
        ChildResult result;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            result.output.append(buffer, static_cast<std::size_t>(n));
        ::close(fd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        result.exitedNormally = WIFEXITED(status);
        result.status = result.exitedNormally ? WEXITSTATUS(status) : WTERMSIG(status);
        return result;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

inline ChildResult inChild(const std::function<std::string()> &body)
{
    return Child(body).finish();
}

} // namespace zorv::reliability

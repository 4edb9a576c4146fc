/*
 * Forks a child and execs the program with execvp, after wiring its standard input, output and
 * error to three pipes. The parent writes all the input and closes that pipe, then reads both
 * output pipes through poll until each reaches end of file. A child that is still running at the
 * deadline is killed, and the parent reads on until the pipes close. The exit status is then
 * decoded into ProcessResult.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace pelk::test {

ProcessResult run(const std::vector<std::string>& argv, const std::string& input,
                  const std::map<std::string, std::string>& env, int timeoutSeconds) {
    int in[2], out[2], err[2];
    // Close-on-exec, so that a child started by another thread does not inherit these pipes.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The child copies the pipe ends onto descriptors 0, 1 and 2 and then closes every
        // original. The copies made by dup2 lose close-on-exec, so only they survive execvp.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // Adds to or overrides the inherited environment, in the child only.
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Uses _exit so that the child runs none of the parent's atexit handlers or stream
        // flushes; 127 is the usual code for a command that could not be run.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty()) {
        // A single write call; input larger than the pipe's buffer blocks here until the child
        // reads.
        ssize_t ignored = write(in[1], input.data(), input.size());
        (void)ignored;
    }
    // Closing the write end gives the child end of file on its input.
    close(in[1]);

    ProcessResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // Once past the deadline the child is killed only once, and polling continues in
        // one-second steps until both pipes close.
        if (left.count() <= 0 && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        if (poll(fds, 2, killed ? 1000 : static_cast<int>(left.count())) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is included so that a closed pipe is read once more to see end of file.
            // Entries already closed carry fd -1, which poll ignores.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            // End of file (0) or a read error closes that pipe and lowers the count of open pipes.
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // For example, a child killed at the deadline by SIGKILL (signal 9) gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace pelk::test

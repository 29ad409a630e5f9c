#pragma once
// Runs work in a forked child and kills it (SIGKILL) a while after it says it got going, as a
// crash or the system ending the app would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace gametest {

// `work` gets the descriptor to write one byte to once it is well under way, and never returns.
// True when the child was running and died of the kill.
inline bool killDuring(const std::function<void(int readyFd)>& work, int delayMs) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(ready[0]);
        work(ready[1]);
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return started && WIFSIGNALED(status);
}

}  // namespace gametest

#pragma once
// An X display for the window tests: the one in DISPLAY, or a private Xvfb server started for the test
// process (with Mesa's software OpenGL). available() is false only when neither exists.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tibbo::test {

class XvfbDisplay {
public:
    static XvfbDisplay& Get() {
        static XvfbDisplay display;
        return display;
    }
    bool available() const { return available_; }
    const std::string& why() const { return why_; }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    XvfbDisplay() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Mesa's software rasterizer draws on the calling thread: no driver threads are left for the leak
        // checker to stop at the end of a sanitized run.
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const char* d = std::getenv("DISPLAY");
        if (d != nullptr && *d != '\0') {
            available_ = true;
            return;
        }
        Start();
    }
    ~XvfbDisplay() { Stop(); }

    void Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no pipe for Xvfb";
            return;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            why_ = "cannot fork for Xvfb";
            return;
        }
        pid_ = pid;
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            Stop();
            why_ = "Xvfb could not be started (is the xvfb package installed?)";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        available_ = true;
    }

    bool available_ = false;
    std::string why_;
    pid_t pid_ = -1;
};

}  // namespace tibbo::test

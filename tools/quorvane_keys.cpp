// quorvane-keys: the command-line twin of the window. Each argument (or, without arguments, each
// line of standard input) is one button press, by caption ("7", "x^y", "Show Hex") or by control
// name ("cmdShowHex"); the display is printed after every press.
//
// Scripts read its exit status, so every failure is reported: a press that names no button (2),
// and any read or write error (1), the final flush of standard output included. Standard input
// is read in blocks and at most a short stretch of a line is kept, so memory stays bounded
// whatever the input, endless lines included.

#include <unistd.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#endif

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "buttons.hpp"
#include "calculator.hpp"
#include "input_text.hpp"
#include "printable.hpp"
#ifdef _WIN32
#include "windows_arguments.hpp"
#include "windows_console.hpp"
#endif

#ifndef QUORVANE_VERSION
#error "the build passes the package version as QUORVANE_VERSION"
#endif

namespace {

// One read(2) or write(2). Windows' C runtime counts in unsigned int and answers in int; a block
// here is never larger than 64 KiB. A Windows console is read as typed (windows_console.hpp).
ssize_t readSome(int fd, char* data, std::size_t size) {
#ifdef _WIN32
    return quorvane::tools::readInput(fd, data, size);
#else
    return ::read(fd, data, size);
#endif
}

ssize_t writeSome(int fd, const char* data, std::size_t size) {
#ifdef _WIN32
    return quorvane::tools::writeOutput(fd, data, size);
#else
    return ::write(fd, data, size);
#endif
}

enum class Waiting { toWrite, toRead };

// A parent may hand over standard output (or input) set non-blocking: a full pipe then answers
// EAGAIN, which means "not now", not an error. This waits until the descriptor can take more
// (or has more) and says whether to try again. On Windows a pipe in no-wait mode takes nothing
// instead of failing, and there is no poll for it: a short sleep stands for the wait.
bool waitedForRoom(int fd, Waiting waiting, ssize_t result, int error) {
    const bool notNow = result < 0 && (error == EAGAIN || error == EWOULDBLOCK);
#ifdef _WIN32
    (void)fd;
    if (notNow || (waiting == Waiting::toWrite && result == 0)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    return false;
#else
    if (!notNow) {
        return false;
    }
    pollfd ready{fd, static_cast<short>(waiting == Waiting::toWrite ? POLLOUT : POLLIN), 0};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
#endif
}

constexpr int kSuccess = 0;
constexpr int kIoError = 1;
constexpr int kUnknownPress = 2;

// The most of a line that is kept, well above the longest caption or control name (12 bytes):
// a line whose press runs longer cannot name a button and is reported as soon as that is clear.
constexpr std::size_t kLongestKept = 40;

// Standard output through one buffer; the first failed write is remembered and ends the run.
class Output {
public:
    bool put(std::string_view text) {
        while (!text.empty()) {
            if (used_ == buffer_.size() && !flush()) {
                return false;
            }
            const std::size_t n = std::min(text.size(), buffer_.size() - used_);
            text.copy(buffer_.data() + used_, n);
            used_ += n;
            text.remove_prefix(n);
        }
        return true;
    }

    bool flush() {
        std::size_t done = 0;
        while (done < used_) {
            const ssize_t n = writeSome(STDOUT_FILENO, buffer_.data() + done, used_ - done);
            if ((n < 0 && errno == EINTR) ||
                waitedForRoom(STDOUT_FILENO, Waiting::toWrite, n, errno)) {
                continue;
            }
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                used_ = 0;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        used_ = 0;
        return true;
    }

    int error() const noexcept { return error_; }

private:
    std::array<char, 65536> buffer_{};
    std::size_t used_ = 0;
    int error_ = 0;
};

// Messages go straight to standard error: if even that fails, there is no one left to tell.
void tell(std::string_view message) {
    std::string line = "quorvane-keys: ";
    line.append(message);
    line.push_back('\n');
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t n = writeSome(STDERR_FILENO, rest.data(), rest.size());
        if ((n < 0 && errno == EINTR) || waitedForRoom(STDERR_FILENO, Waiting::toWrite, n, errno)) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

int ioError(std::string_view what, int error) {
    tell(std::string(what) + " error: " + std::strerror(error));
    return kIoError;
}

int writeError(const Output& out) { return ioError("write", out.error()); }

// `where` is "line 3: " in standard-input mode; `cut` says the press went on beyond `press`.
int unknownPress(std::string_view where, std::string_view press, bool cut) {
    tell(std::string(where) + '"' + quorvane::tools::printable(press, cut) + '"' +
         (cut ? "..." : "") + " names no button (try --help)");
    return kUnknownPress;
}

void printUsage(Output& out) {
    out.put("usage: quorvane-keys [OPTION]... [--] [PRESS]...\n"
            "\n"
            "Presses calculator buttons on a freshly started calculator and prints the display\n"
            "after each press, one line per press (an empty display prints an empty line).\n"
            "A PRESS is a button's caption or its control name:\n ");
    for (const quorvane::ButtonInfo& info : quorvane::buttonTable()) {
        out.put(" \"");
        out.put(info.caption);
        out.put("\"");
    }
    out.put("\n  (or cmdZero, cmdPlus, cmdShowHex, ...)\n"
            "\n"
            "With PRESS arguments, every press is checked first: if one names no button,\n"
            "nothing is pressed and nothing is printed.\n"
            "Without PRESS arguments, presses are read from standard input, one per line;\n"
            "blanks around a press and blank lines are skipped. Each press runs as its line\n"
            "is read: at a line that names no button, or a read error, the presses before it\n"
            "have run and their displays are printed, and nothing after it is read.\n"
            "\n"
            "options:\n"
            "  -h, --help     print this help and exit\n"
            "  --version      print the version and exit\n"
            "  --             end the options: every word after it is a press\n"
            "Every other word, \"-\" and \"+/-\" included, is a press.\n"
            "\n"
            "exit status:\n"
            "  0  every press was pressed and its display printed\n"
            "  1  a read or write error, named on standard error\n"
            "  2  a press names no button\n"
            "\n"
            "example: quorvane-keys 2 + 3 x 4 =\n");
}

// Presses one button and queues the display for printing; false if printing failed.
bool press(quorvane::Calculator& calculator, quorvane::Button button, Output& out) {
    calculator.click(button);
    return out.put(calculator.displayText().str()) && out.put("\n");
}

int runArguments(quorvane::Calculator& calculator, const std::vector<std::string_view>& words,
                 Output& out) {
    std::vector<quorvane::Button> presses;
    for (std::string_view word : words) {
        const std::optional<quorvane::Button> button = quorvane::findButton(word);
        if (!button) {
            const bool cut = word.size() > kLongestKept;
            return unknownPress("", word.substr(0, kLongestKept), cut);
        }
        presses.push_back(*button);
    }
    for (quorvane::Button button : presses) {
        if (!press(calculator, button, out)) {
            return writeError(out);
        }
    }
    return out.flush() ? kSuccess : writeError(out);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of standard input as it arrives: blanks before the press are dropped, blanks after
// it are kept (a blank may be inside, "Show Hex") but not beyond kLongestKept.
class LineBuffer {
public:
    // False once the line can no longer be a press: the kept part is then all there is to show.
    bool add(char c) {
        if (isBlank(c)) {
            if (kept_.empty()) {
                return true;
            }
            if (kept_.size() < kLongestKept) {
                kept_.push_back(c);
            } else {
                blanksDropped_ = true;
            }
            return true;
        }
        if (kept_.size() == kLongestKept || blanksDropped_) {
            return false;
        }
        kept_.push_back(c);
        pressEnd_ = kept_.size();
        return true;
    }

    std::string_view press() const noexcept { return std::string_view(kept_).substr(0, pressEnd_); }
    std::string_view kept() const noexcept { return kept_; }

    void clear() {
        kept_.clear();
        pressEnd_ = 0;
        blanksDropped_ = false;
    }

private:
    std::string kept_;
    std::size_t pressEnd_ = 0;
    bool blanksDropped_ = false;
};

int runStandardInput(quorvane::Calculator& calculator, Output& out) {
    std::array<char, 65536> block{};
    LineBuffer line;
    std::size_t lineNumber = 1;
    const auto where = [&lineNumber] { return "line " + std::to_string(lineNumber) + ": "; };

    // Presses the finished line's button; returns an exit status when the run must end.
    const auto finishLine = [&]() -> std::optional<int> {
        const std::string_view name = line.press();
        if (name.empty()) {
            return std::nullopt;
        }
        const std::optional<quorvane::Button> button = quorvane::findButton(name);
        if (!button) {
            return out.flush() ? unknownPress(where(), name, false) : writeError(out);
        }
        if (!press(calculator, *button, out)) {
            return writeError(out);
        }
        return std::nullopt;
    };

    // Runs the lines of what was read; returns an exit status when the run must end.
    quorvane::tools::InputText text;
    const auto takeText = [&](std::string_view read) -> std::optional<int> {
        for (char c : read) {
            if (c == '\n') {
                if (const std::optional<int> status = finishLine()) {
                    return status;
                }
                line.clear();
                ++lineNumber;
            } else if (!line.add(c)) {
                return out.flush() ? unknownPress(where(), line.kept(), true) : writeError(out);
            }
        }
        return std::nullopt;
    };

    for (;;) {
        // What has run so far is shown before waiting for more, as a terminal user expects.
        if (!out.flush()) {
            return writeError(out);
        }
        const ssize_t n = readSome(STDIN_FILENO, block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR || waitedForRoom(STDIN_FILENO, Waiting::toRead, n, errno)) {
                continue;
            }
            const int error = errno;
            return out.flush() ? ioError("read", error) : writeError(out);
        }
        if (n == 0) {
            break;
        }
        if (const std::optional<int> status = takeText(
                text.decode(std::string_view(block.data(), static_cast<std::size_t>(n))))) {
            return *status;
        }
    }
    if (const std::optional<int> status = takeText(text.finish())) {
        return *status;
    }
    // The last line may lack its newline.
    if (const std::optional<int> status = finishLine()) {
        return *status;
    }
    return out.flush() ? kSuccess : writeError(out);
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Windows reads and writes the same bytes as everywhere else: no CR added or taken.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        _setmode(fd, _O_BINARY);
    }
    // The arguments as typed, in UTF-8, rather than in the ANSI code page's look-alikes; a
    // console's output in UTF-8 too (its input: readSome).
    quorvane::tools::Utf8Arguments utf8(argc, argv);
    const quorvane::tools::Utf8Console console;
    argc = utf8.count();
    argv = utf8.argv();
#endif
    Output out;
    std::vector<std::string_view> presses;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!optionsEnded) {
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            if (word == "-h" || word == "--help") {
                printUsage(out);
                return out.flush() ? kSuccess : writeError(out);
            }
            if (word == "--version") {
                out.put("quorvane-keys " QUORVANE_VERSION "\n");
                return out.flush() ? kSuccess : writeError(out);
            }
        }
        presses.push_back(word);
    }

    quorvane::Calculator calculator;
    return presses.empty() ? runStandardInput(calculator, out)
                           : runArguments(calculator, presses, out);
}
